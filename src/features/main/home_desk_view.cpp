/*
 * Lays the wall out below the header bar and turns taps on the header into pages or the account
 * drawer. setAccount and setCounts each fill their own part of the shared values_ and hand the
 * whole to the header, so neither wipes what the other set. Hooks are read at the tap, so setHooks
 * works for later taps, while a menu already built keeps the copies it was given.
 */
#include "features/main/home_desk_view.h"

#include <QDateTime>
#include <QResizeEvent>

#include "features/main/home_drawer.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::main {

HomeDeskView::HomeDeskView(QWidget *wall, AccountMenuServices services, HomeDeskHooks hooks, QWidget *parent)
    : QWidget(parent), wall_(wall), services_(std::move(services)), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("homeDeskView"));
    setLayoutDirection(Qt::RightToLeft);
    if (wall_) {
        wall_->setParent(this);
        // setParent() hides a widget, so the wall has to be shown again.
        wall_->show();
    }
    header_ = new HomeHeaderBar(this);
    connect(header_, &HomeHeaderBar::partTapped, this, &HomeDeskView::runHeaderPart);
    drawer_ = new HomeDrawer(this);
}

AccountMenu *HomeDeskView::accountMenu() const {
    // isOpen() turns false as soon as closing starts, so there is no menu here while it still
    // slides out. Content of another type gives null too.
    return drawer_->isOpen() ? qobject_cast<AccountMenu *>(drawer_->content()) : nullptr;
}

void HomeDeskView::setAccount(const sync::AccountScope &scope) {
    scope_ = scope;
    values_.picture = scope.account.image.value_or(QString());
    header_->setValues(values_);
}

void HomeDeskView::setCounts(std::optional<int> unreadConversations, std::optional<int> rentDueCount,
                             std::optional<int> notesAndTasks) {
    values_.unreadConversations = unreadConversations;
    values_.rentDueCount = rentDueCount;
    values_.notesAndTasks = notesAndTasks;
    header_->setValues(values_);
}

void HomeDeskView::openAccountMenu() {
    AccountMenuHooks menu;
    menu.reload = hooks_.reload;
    menu.statusCleared = hooks_.statusCleared;
    menu.toggleNightMode = hooks_.toggleNightMode;
    menu.switchRunning = hooks_.switchRunning;
    QPointer<HomeDrawer> drawer(drawer_);
    menu.closeDrawer = [drawer] {
        if (drawer) drawer->closeDrawer();
    };
    // Its entries follow the account as it is now.
    drawer_->setContent(new AccountMenu(scope_, services_, std::move(menu)));
    // Does nothing when the drawer is already open; then the new menu has just replaced the old
    // one in place.
    drawer_->openDrawer();
}

void HomeDeskView::runHeaderPart(HeaderPart part) {
    switch (part) {
        case HeaderPart::avatar:
            openAccountMenu();
            return;
        case HeaderPart::conversations:
            openHomePage(this, QStringLiteral("پیام ها"), QStringLiteral("chat_list"),
                         QStringLiteral("messages"));
            return;
        case HeaderPart::rentDue: {
            // Read at the tap, so the list's date range follows the day on a desk left open.
            const qint64 now = hooks_.now ? hooks_.now() : QDateTime::currentMSecsSinceEpoch();
            const routes::FileListArgs args = rentDueListArgs(now, services_.assetsRoot);
            openHomePage(this, QStringLiteral("سررسید اجاره"), QStringLiteral("file_list"),
                         QStringLiteral("rentDue"),
                         routes::fileListQuery(args));
            return;
        }
        case HeaderPart::colleagues:
            openColleagues(this, scope_, hooks_.reload);
            return;
        case HeaderPart::notes:
            // Passes reload, so the desk can read its counts again after the notes were changed.
            openHomePage(this, QStringLiteral("یادداشت و وظایف"), QStringLiteral("notes"),
                         QStringLiteral("notes"), {}, hooks_.reload);
            return;
    }
}

void HomeDeskView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The wall keeps clear of the header.
    if (wall_)
        wall_->setGeometry(0, HomeHeaderBar::kHeight, width(),
                           std::max(0, height() - HomeHeaderBar::kHeight));
    header_->setGeometry(0, 0, width(), HomeHeaderBar::kHeight);
    // The order matters: the header goes above the wall and then a visible drawer above the
    // header, which would otherwise cover the top of the menu.
    header_->raise();
    if (drawer_->isVisible()) {
        drawer_->setGeometry(rect());
        drawer_->raise();
    }
}

}  // namespace kelvaro::main
