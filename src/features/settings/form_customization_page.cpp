/*
 * Builds the page once and then redraws its cards from the holder's state on each state or theme
 * change. Search text and the save button go to the holder as events, while a tap on a tile writes
 * straight into the toggle object the holder's cards share. The redraw therefore reads the user's
 * choices back from those objects and not from the old widgets. When the holder reports the close
 * status, the page leaves once and draws nothing more.
 */
#include "features/settings/form_customization_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/titled_page.h"
#include "common/widgets/form_toggle_chip.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "data/sync/form_customization.h"

namespace kelvaro::settings {


// ---- FormCardView ---------------------------------------------------------------------------

FormCardView::FormCardView(std::shared_ptr<db::FormCard> card, QWidget *parent)
    : QWidget(parent), card_(std::move(card)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(10);
    TextOptions title;
    title.size = 20;
    title.bold = true;
    title.colour = AppColors::accentText;
    column->addWidget(new AppText(card_->title.value_or(QString()), title, this));
    // Decides where the rows break below: with 3 per row, 7 toggles give rows of 3, 3 and 1.
    const int perRow = sync::formTilesPerRow(*card_);
    QHBoxLayout *row = nullptr;
    int inRow = 0;
    for (const auto &toggle : card_->toggles.items()) {
        if (row == nullptr || inRow == perRow) {
            // A full row is counted when the next one starts, so the last row is still open when
            // the loop ends and is counted after it.
            if (row != nullptr) rowSizes_ << inRow;
            row = new QHBoxLayout;
            row->setSpacing(8);
            column->addLayout(row);
            inRow = 0;
        }
        // The tile's callback owns a share of the toggle, so the write stays valid however long
        // the tile lives. No event is sent for it: the save reads the flag from the same object.
        std::shared_ptr<db::FormToggle> held = toggle;
        auto *tile = new FormToggleChip(toggle->title.value_or(QString()), toggle->hidden,
                                        [held](bool on) { held->hidden = on; }, this);
        // Equal stretch makes the tiles of a row share its width, so a single tile left in the
        // last row takes the full width.
        row->addWidget(tile, 1);
        tiles_ << tile;
        ++inRow;
    }
    if (row != nullptr) rowSizes_ << inRow;
    followTheme(this, [this] { update(); });
}

void FormCardView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(path, AppColors::surface);
}

// ---- FormCustomizationPage ------------------------------------------------------------------

FormCustomizationPage::FormCustomizationPage(FormCustomizationServices services, QWidget *parent)
    : QWidget(parent), holder_(std::make_unique<FormCustomizationHolder>(std::move(services))) {
    setObjectName(QStringLiteral("formCustomizationPage"));
    setLayoutDirection(Qt::RightToLeft);
    content_ = new QWidget;
    auto *column = new QVBoxLayout(content_);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    TextOptions hint;
    hint.size = 16;
    column->addWidget(new AppText(kFormCustomizationHint, hint, content_));
    column->addSpacing(10);
    // The widgets' callbacks hold a guarded pointer, since they do not own the holder and must do
    // nothing once it is gone.
    QPointer<FormCustomizationHolder> holder(holder_.get());
    SearchInput::Options search;
    search.hint = QStringLiteral("جستجو");
    search.onChanged = [holder](const QString &text) {
        if (!holder) return;
        // The text has to be stored first: the search event carries none, and its handler reads it
        // from this controller.
        if (const auto &controller = holder->state().searchController) controller->text = text;
        holder->add(FormFieldSearch{});
    };
    search_ = new SearchInput(search, content_);
    search_->setObjectName(QStringLiteral("formSearch"));
    column->addWidget(search_);
    auto *scroll = new QScrollArea(content_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(scrollListStyle());
    list_ = new QWidget;
    list_->setAutoFillBackground(false);
    listColumn_ = new QVBoxLayout(list_);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(0);
    scroll->setWidget(list_);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    AppButtonOptions save;
    save.text = kSaveChangesText;
    save.height = 65;
    save.cornerRadius = 22.5;
    save.onTap = [holder] {
        if (holder) holder->add(SaveFormCustomization{});
    };
    save_ = new AppButton(save, content_);
    save_->setObjectName(QStringLiteral("formSave"));
    column->addWidget(save_);

    fillWithTitledPage(this, kFormCustomizationTitle, AppIcon::fileSettings, contentRow(content_, kSettingsContentWidth));
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &FormCustomizationPage::stateChanged);
    // The cards take the colours of the moment.
    connect(ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &FormCustomizationPage::stateChanged);
    // Draws the state the holder already has; a change published before the connections above
    // would not have reached this page.
    stateChanged();
}

FormCustomizationPage::~FormCustomizationPage() {
    if (holder_) holder_->close();
}

void FormCustomizationPage::stateChanged() {
    const FormCustomizationState &s = holder_->state();
    if (s.status == FormCustomizationStatus::close) {
        // Later state or theme changes can call this again while the page is still closing, so the
        // flag lets the close request go out once.
        if (!left_) {
            left_ = true;
            closeHostingPage(this);
        }
        return;
    }
    // The form stays hidden until the holder has loaded its cards and left the open status.
    content_->setVisible(s.status != FormCustomizationStatus::open);
    for (FormCardView *view : cards_) {
        // deleteLater waits for the event loop, so the old cards are hidden now to keep them from
        // showing beside the new ones.
        view->hide();
        view->deleteLater();
    }
    cards_.clear();
    clearLayout(listColumn_, LayoutWidgets::keep);
    for (const auto &card : s.shownCards) {
        listColumn_->addSpacing(10);
        auto *view = new FormCardView(card, list_);
        listColumn_->addWidget(view);
        cards_ << view;
    }
    listColumn_->addSpacing(10);
    // Takes up the spare height, which keeps a short list of cards at the top.
    listColumn_->addStretch(1);
}

}  // namespace kelvaro::settings
