#pragma once
// The home desk's body: the wall filling the page, the header bar across its top edge, and
// the account menu in the side drawer behind the header's avatar. The header's parts open
// their pages the desk's way (a desktop page, or a pushed route on the phone build).

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "data/sync/account_scope.h"
#include "features/main/account_menu.h"
#include "features/main/home_header_bar.h"

namespace kelvaro::main {

class HomeDrawer;

struct HomeDeskHooks {
    // The desk's HomeReloadRequested and HomeStatusCleared.
    std::function<void()> reload;
    std::function<void()> statusCleared;
    // The night-mode switch and whether one runs.
    std::function<void(QWidget *switchView)> toggleNightMode;
    std::function<bool()> switchRunning;
    // The time of a tap, in milliseconds since the epoch (the clock when unset).
    std::function<qint64()> now;
};

class HomeDeskView : public QWidget {
    Q_OBJECT
public:
    HomeDeskView(QWidget *wall, AccountMenuServices services, HomeDeskHooks hooks, QWidget *parent = nullptr);

    void setHooks(HomeDeskHooks hooks) { hooks_ = std::move(hooks); }
    QWidget *wall() const { return wall_; }
    HomeHeaderBar *header() const { return header_; }
    HomeDrawer *drawer() const { return drawer_; }
    // The menu in the open drawer; none while it is closed.
    AccountMenu *accountMenu() const;

    void setAccount(const sync::AccountScope &scope);
    const sync::AccountScope &account() const { return scope_; }
    void setCounts(std::optional<int> unreadConversations, std::optional<int> rentDueCount,
                   std::optional<int> notesAndTasks);

    // The avatar: the account menu, built afresh for the account.
    void openAccountMenu();
    void runHeaderPart(HeaderPart part);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> wall_;
    HomeHeaderBar *header_;
    HomeDrawer *drawer_;
    AccountMenuServices services_;
    HomeDeskHooks hooks_;
    sync::AccountScope scope_;
    HomeHeaderValues values_;
};

}  // namespace kelvaro::main
