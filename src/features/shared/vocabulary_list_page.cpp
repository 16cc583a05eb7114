/*
 * Builds and places the widgets of a searchable list screen. The body positions its search field,
 * list and add button by hand on each resize, with no layout, and lets the list run to the bottom
 * edge beneath the button. Rows live in a scroll area that is made once; a redraw swaps its whole
 * content widget and then restores the scroll offset.
 */
#include "features/shared/vocabulary_list_page.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "common/widgets/chrome.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"

namespace kelvaro {

namespace {

constexpr int kSearchTop = 10;
constexpr int kSearchHeight = 55;
constexpr int kListTop = 80;
constexpr int kAddBottom = 15;
const QColor kAddColour{13, 71, 161};

}  // namespace

int vocabularyListMargin(int width) {
    // Integer division drops an odd pixel: a width of 901 gives 100, and resizeEvent leaves the
    // spare pixel to the content, which becomes 701 wide.
    return width > kVocabularyContentWidth ? (width - kVocabularyContentWidth) / 2 : 0;
}

VocabularyListBody::VocabularyListBody(QWidget *list, std::function<void(const QString &)> onSearch,
                                       std::function<void()> onAdd, QWidget *parent)
    : QWidget(parent), list_(list) {
    // The body takes the list over as its child, so list must not be null.
    list_->setParent(this);
    SearchInput::Options so;
    so.hint = QStringLiteral("جستجو");
    so.onChanged = onSearch;
    search_ = new SearchInput(std::move(so), this);
    search_->setObjectName(QStringLiteral("vocabularySearch"));
    RoundIconButtonOptions plus;
    plus.radius = 28;
    plus.colour = kAddColour;
    plus.icon = AppIcon::plus;
    plus.iconSize = 22;
    plus.iconColour = Qt::white;
    plus.elevation = 4;
    plus.onTap = std::move(onAdd);
    add_ = new RoundIconButton(plus, this);
    add_->setObjectName(QStringLiteral("vocabularyAdd"));
    add_->raise();
}

void VocabularyListBody::resizeEvent(QResizeEvent *) {
    const int margin = vocabularyListMargin(width());
    const int inner = width() - 2 * margin;
    // At a width of 1000 the margin is 150 and the content 700, so the field starts at 160 and is
    // 680 wide. The clamps keep sizes from going negative in a tiny window.
    search_->setGeometry(margin + 10, kSearchTop, std::max(0, inner - 20), kSearchHeight);
    list_->setGeometry(margin, kListTop, inner, std::max(0, height() - kListTop));
    // Without a valid size hint the button gets 56, twice its radius of 28.
    const QSize button = add_->sizeHint().isValid() ? add_->sizeHint() : QSize(56, 56);
    add_->setGeometry((width() - button.width()) / 2, height() - kAddBottom - button.height(), button.width(),
                      button.height());
    add_->raise();
}

PageScaffold *fillWithVocabularyPage(QWidget *page, const QString &title, AppIcon icon, QWidget *body) {
    PageScaffoldOptions frame;
    frame.title = title;
    frame.actionIcon = icon;
    frame.showAction = true;
    frame.onAction = [] {};
    frame.body = body;
    frame.canGoBack = true;
    return fillWithPageScaffold(page, std::move(frame));
}

QScrollArea *addVocabularyScroll(QWidget *owner) {
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(owner);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(scrollListStyle());
    column->addWidget(scroll);
    return scroll;
}

QWidget *refillVocabularyRows(QScrollArea *scroll,
                              const std::function<void(QWidget *rows, QVBoxLayout *column)> &fill) {
    // Read before setWidget, which deletes the old rows and their offset with them. Pointers a
    // caller kept into the old rows dangle from then on.
    const int scrolled = scroll->verticalScrollBar()->value();
    auto *rows = new QWidget;
    rows->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, kVocabularyAddRoom);
    column->setSpacing(0);
    fill(rows, column);
    // Takes up the spare height so that a short list stays at the top.
    column->addStretch(1);
    scroll->setWidget(rows);
    scroll->viewport()->setAutoFillBackground(false);
    // The new rows get their height once the layout has run, and a scroll bar clamps a value to
    // its current range. The offset is therefore set on the next turn of the event loop.
    if (scrolled > 0) {
        QPointer<QScrollArea> area(scroll);
        QTimer::singleShot(0, scroll, [area, scrolled] {
            if (area) area->verticalScrollBar()->setValue(scrolled);
        });
    }
    return rows;
}

}  // namespace kelvaro
