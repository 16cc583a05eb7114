/*
 * Builds the file history page with three stacked parts (waiting, empty, list) and switches
 * between them from the holder's state. The constructor lays out the widgets, connects the
 * holder's stateChanged signal to render and only then adds the event that starts the request.
 * render picks the part and rebuilds the entry cards, while resizeEvent keeps the column centred.
 */
#include "features/file_log/file_log_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/icons.h"
#include "common/widgets/inert_rich_text.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"

namespace kelvaro::file_log {

namespace {

// A rounded card in the theme's surface colour.
class RoundedCard : public QWidget {
public:
    explicit RoundedCard(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::surface);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

}  // namespace

FileLogPage::FileLogPage(ApiHub &hub, sync::LocalStore &local, QString query, QWidget *parent)
    : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("fileLogContent"));
    auto *outer = new QVBoxLayout(content_);
    outer->setContentsMargins(10, 10, 10, 10);
    stack_ = new QStackedWidget(content_);
    outer->addWidget(stack_);

    // Waiting: the kit's row in the middle.
    auto *waitPage = new QWidget(stack_);
    auto *waitColumn = new QVBoxLayout(waitPage);
    waitColumn->addStretch(1);
    wait_ = new WaitRow(waitPage);
    waitColumn->addWidget(wait_, 0, Qt::AlignHCenter);
    waitColumn->addStretch(1);
    // This page has to be added first, because render selects it by index 0.
    stack_->addWidget(waitPage);

    // No history: the sad face and the sentence on a card in the middle.
    emptyPage_ = new QWidget(stack_);
    auto *emptyColumn = new QVBoxLayout(emptyPage_);
    emptyColumn->addStretch(1);
    empty_ = new RoundedCard(emptyPage_);
    empty_->setObjectName(QStringLiteral("fileLogEmpty"));
    auto *card = new QVBoxLayout(empty_);
    card->setContentsMargins(24, 24, 24, 24);
    card->setSpacing(12);
    card->addWidget(new IconView(AppIcon::emoticonSad, 120, AppColors::iconColor, empty_), 0, Qt::AlignHCenter);
    TextOptions sentence;
    sentence.size = 16;
    sentence.alignment = Qt::AlignCenter;
    auto *text = new AppText(kNoFileLogText, sentence, empty_);
    text->setWordWrap(true);
    card->addWidget(text);
    emptyColumn->addWidget(empty_);
    emptyColumn->addStretch(1);
    stack_->addWidget(emptyPage_);

    // The entries, in the order received.
    scroll_ = new QScrollArea(stack_);
    // The list follows the width of the viewport, so cards wrap their content and the page scrolls
    // only vertically.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(scrollListStyle());
    list_ = new QWidget;
    list_->setAttribute(Qt::WA_TranslucentBackground);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(8);
    scroll_->setWidget(list_);
    scroll_->viewport()->setAutoFillBackground(false);
    stack_->addWidget(scroll_);

    PageScaffoldOptions frame;
    frame.title = kFileLogTitle;
    frame.actionIcon = AppIcon::history;
    frame.showAction = true;
    frame.onAction = [] {};
    frame.body = content_;
    frame.canGoBack = true;
    fillWithPageScaffold(this, std::move(frame));

    controller_ = std::make_unique<FileLogHolder>(hub, local);
    // Connected before the event below is added, so the state with the loaded entries cannot be
    // missed. The direct render call shows the waiting part, since a fresh state has loading set.
    connect(controller_.get(), &StateHolderBase::stateChanged, this, [this] { render(); });
    render();
    controller_->add(FileLogOpened{std::move(query)});
}

FileLogPage::~FileLogPage() {
    // The holder is closed before its unique_ptr deletes it; both happen before the QWidget base
    // deletes the child widgets that render uses.
    if (controller_) controller_->close();
}

// The stack holds whole pages, but callers get the visible piece inside: the card rather than
// emptyPage_, the waiting row rather than its page.
QWidget *FileLogPage::shownPart() const {
    QWidget *current = stack_->currentWidget();
    if (current == emptyPage_) return empty_;
    if (current == scroll_) return scroll_;
    return wait_;
}

QList<InertRichText *> FileLogPage::entryTexts() const {
    QList<InertRichText *> out;
    for (int i = 0; i < listLayout_->count(); ++i) {
        QWidget *w = listLayout_->itemAt(i)->widget();
        // The stretch at the end of the layout is an item without a widget.
        if (w == nullptr) continue;
        if (auto *text = w->findChild<InertRichText *>()) out << text;
    }
    return out;
}

void FileLogPage::render() {
    const FileLogState &state = controller_->state();
    if (state.loading) {
        stack_->setCurrentIndex(0);
        return;
    }
    if (state.entries.empty()) {
        stack_->setCurrentWidget(emptyPage_);
        return;
    }
    // Old cards and the trailing stretch must go first, or a second render would add the entries
    // again below the first ones.
    clearLayout(listLayout_, LayoutWidgets::hideAndDeleteLater);
    for (const FileLogEntry &entry : state.entries) {
        auto *card = new RoundedCard(list_);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(16, 12, 16, 12);
        auto *text = new InertRichText(card);
        text->setFont(appFont(15));
        QPalette colours = text->palette();
        colours.setColor(QPalette::Text, AppColors::text);
        text->setPalette(colours);
        // An entry without a description still gets its card, with empty text.
        text->setHtmlText(entry.desc.value_or(QString()));
        column->addWidget(text);
        listLayout_->addWidget(card);
    }
    // Takes up the spare height, so a few cards stay at the top at their natural size.
    listLayout_->addStretch(1);
    stack_->setCurrentWidget(scroll_);
}

void FileLogPage::placeContent() {
    const int w = width();
    // Half of the width beyond 700 goes to each side. At 1000 the side is 150 and the margin 160,
    // which leaves 680 for the content; at 600 the side is 0 and just the margin of 10 remains.
    const int side = w > kContentWidth ? (w - kContentWidth) / 2 : 0;
    content_->layout()->setContentsMargins(side + 10, 10, side + 10, 10);
}

void FileLogPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeContent();
}

}  // namespace kelvaro::file_log
