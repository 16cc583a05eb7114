/*
 * Lays out the send-to page and keeps it in step with its holder. Controls do not change the page
 * directly: they add events to the holder, and each state it emits comes back through onState,
 * which either rebuilds the rows or closes the page. Row taps are the exception, as they write the
 * mark straight into the shared record. Callbacks handed to dialogs, rows and the holder go
 * through QPointers, because they can be called after the page has gone.
 */
#include "features/friend/send_to_colleagues_page.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/form_rows.h"
#include "common/widgets/icons.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/small_views.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/titled_page.h"
#include "features/friend/colleague_row.h"
#include "features/shared/user_search_dialog.h"

namespace kelvaro::friends {

namespace {

constexpr int kColumnWidth = 700;


}  // namespace

// The order matters: render() uses both the widgets and the holder, so the widgets are built
// first, then the holder, then the connection. The control callbacks read holder_ only when they
// run, so they can be set up before it exists.
SendToColleaguesPage::SendToColleaguesPage(ApiHub &hub, sync::LocalStore &local, QString query, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sendToColleaguesPage"));
    area_ = new QWidget;
    area_->setLayoutDirection(Qt::RightToLeft);
    auto *outer = new QVBoxLayout(area_);
    outer->setSpacing(0);
    // The card behind the page's controls: the theme's card colour, corners of 10.
    card_ = new RoundedBox(10, AppColors::surface, area_);
    card_->setObjectName(QStringLiteral("colleaguesCard"));
    outer->setContentsMargins(0, 10, 0, 10);
    outer->addWidget(contentRow(card_, kColumnWidth, 10));
    auto *column = new QVBoxLayout(card_);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);

    AppButtonOptions add;
    add.height = 45;
    // Half of the height of 45, which makes the button's ends full half circles.
    add.cornerRadius = 22.5;
    add.text = kAddColleaguesText;
    add.onTap = [this] { openUserSearch(); };
    add_ = new AppButton(add, card_);
    add_->setObjectName(QStringLiteral("addColleagues"));
    column->addWidget(add_);
    column->addSpacing(15);

    SearchInput::Options search;
    search.hint = QStringLiteral("جستجو");
    search.onChanged = [this](const QString &text) {
        // The controller is shared with the state, so the typed text can be read there without a
        // new state for it.
        if (shownController_) shownController_->text = text;
        holder_->add(FilterColleagues{text});
    };
    search_ = new SearchInput(search, card_);
    search_->setObjectName(QStringLiteral("colleagueSearch"));
    column->addWidget(search_);
    column->addSpacing(5);

    TextOptions label;
    label.size = 18;
    selectAll_ = new TapCheckRow(kSelectAllText, label, 40, false,
                                 [this](bool value) { holder_->add(SelectAllColleagues{value}); }, card_);
    selectAll_->setObjectName(QStringLiteral("selectAllColleagues"));
    column->addWidget(selectAll_);
    column->addSpacing(5);

    scroll_ = new QScrollArea(card_);
    // The list widget follows the viewport's width, so long rows are fitted to it and no
    // horizontal bar is needed.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(scrollListStyle());
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("colleagueList"));
    list_->setAttribute(Qt::WA_TranslucentBackground);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    scroll_->setWidget(list_);
    // Together with the translucent list widget this lets the card's colour show through behind
    // the rows.
    scroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);
    column->addSpacing(15);

    AppButtonOptions send;
    send.height = 45;
    send.cornerRadius = 22.5;
    send.text = kSendText;
    send.onTap = [this] { holder_->add(SendToSelectedColleagues{}); };
    send_ = new AppButton(send, card_);
    send_->setObjectName(QStringLiteral("sendToColleagues"));
    column->addWidget(send_);

    PageScaffoldOptions frame;
    frame.title = kSendToTitle;
    frame.actionIcon = AppIcon::accountArrowLeft;
    frame.showAction = true;
    frame.onAction = [] {};
    frame.body = area_;
    frame.canGoBack = true;
    scaffold_ = fillWithPageScaffold(this, std::move(frame));

    QPointer<SendToColleaguesPage> self(this);
    // Returns false without trying to deliver once the page is gone.
    auto deliver = [self](const QVariant &result) { return self && deliverPageResult(self, result); };
    holder_ = std::make_unique<SendToColleaguesHolder>(hub, local, std::move(query), std::move(deliver));
    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { onState(); });
    // Draws the holder's starting state, for which no stateChanged can have reached the page, as
    // the connection was made after the holder was built.
    render();
}

SendToColleaguesPage::~SendToColleaguesPage() {
    if (holder_) holder_->close();
}

QList<ColleagueRow *> SendToColleaguesPage::rows() const {
    // From the layout: rows of an older state may still wait for their deletion.
    QList<ColleagueRow *> out;
    // The closing stretch is a layout item without a widget; the cast yields null for it, so it is
    // skipped.
    for (int i = 0; i < listLayout_->count(); ++i)
        if (auto *row = qobject_cast<ColleagueRow *>(listLayout_->itemAt(i)->widget())) out << row;
    return out;
}

SearchDialog *SendToColleaguesPage::openUserSearch() {
    UserSearchDialog record;
    record.addLabel = kAddFriendLabel;
    record.friendMode = true;
    QPointer<SendToColleaguesHolder> holder(holder_.get());
    record.lookUp = [holder](QString mobile) {
        // The search dialog can outlast the holder; a look-up started after that answers with
        // noUserFound() instead of calling into it.
        return holder ? holder->findUserByMobile(std::move(mobile)) : noUserFound();
    };
    QPointer<SendToColleaguesPage> self(this);
    record.onAdd = [self](const db::User &user) {
        if (self) self->holder_->add(AddColleague{user});
    };
    return showUserSearchDialog(std::move(record), this);
}

void SendToColleaguesPage::onState() {
    const SendToColleaguesState &state = holder_->state();
    if (state.status == FriendStatus::close) {
        // Closing is scheduled once: a second close state, say from a second press on the send
        // button, ends here.
        if (closing_) return;
        closing_ = true;
        // After this turn: the state's handler is still on the stack.
        QPointer<SendToColleaguesPage> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) closeHostingPage(self);
        });
        return;
    }
    render();
}

void SendToColleaguesPage::render() {
    const SendToColleaguesState &state = holder_->state();
    // A new controller (a load) starts the box empty.
    if (state.searchController && state.searchController != shownController_) {
        shownController_ = state.searchController;
        if (!search_->text().isEmpty()) search_->clear();
    }
    if (selectAll_->value() != state.selectAll) selectAll_->checkBox()->setValue(state.selectAll);

    // Read before the rows go, because emptying the layout can shrink the scroll range and lose
    // the position.
    const int scrollAt = scroll_->verticalScrollBar() ? scroll_->verticalScrollBar()->value() : 0;
    // Deletion is put off because a row may still be running its own handler when a render
    // replaces it.
    clearLayout(listLayout_, LayoutWidgets::hideAndDeleteLater);
    QPointer<SendToColleaguesPage> self(this);
    for (const ColleagueRef &colleague : state.shown) {
        // The row only borrows the record, which lives as long as some ColleagueRef to it does; a
        // row must not be used beyond that.
        auto *row = new ColleagueRow(
            colleague.get(),
            [self](const db::User &user) {
                if (self) self->holder_->add(RemoveColleague{user});
            },
            list_);
        listLayout_->addWidget(row);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading its rows
    // over the viewport.
    listLayout_->addStretch(1);
    // Waits one event loop turn so that the new rows can be laid out and the scroll range updated.
    // The bar limits the value to its range: a saved 300 becomes 120 if the shorter list scrolls
    // only to 120.
    QTimer::singleShot(0, scroll_, [scroll = QPointer<QScrollArea>(scroll_), scrollAt] {
        if (scroll) scroll->verticalScrollBar()->setValue(scrollAt);
    });
}

}  // namespace kelvaro::friends
