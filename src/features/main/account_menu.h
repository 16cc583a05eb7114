#pragma once
// The home desk's side drawer: the logo, the day/night switch, the product line, the add-account
// button, the signed-in account and its entries by rank. Each entry opens the agent's own page
// (a desktop page on the desktop build, a pushed route on the phone build); sign-out asks
// first and starts the application over.
//
//   AccountMenu menu(currentAccount(local), services, hooks);
//   menu.runAction(4);   // "فایل های من" with the account's own-files filter

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "common/navigation.h"
#include "data/sync/account_scope.h"
#include "features/shared/routes/file_routes.h"
#include "features/shared/screen_context.h"

namespace kelvaro::sync {
class LocalStore;
class SocketHolder;
}  // namespace kelvaro::sync

namespace kelvaro {
class SheetRoute;
}

namespace kelvaro::main {

struct AccountMenuEntry {
    QString label;
    // The glyph's name in the Material Design Icons font ("folder-account").
    QString iconName;
    int action = 0;
};

// The entries of the account, in order, by its rank and its lock-device right.
std::vector<AccountMenuEntry> accountMenuEntries(const sync::AccountScope &scope);

// A page an action opens.
struct AccountMenuPage {
    QString title;
    QString route;
    QString iconKey;
    PageQuery query;
    // Its return sends the desk's reload; the settings page's clears the desk's status.
    bool reload = false;
    bool clearStatus = false;
};

// The page of the actions −1, 0, 2 to 8 and 15; none for the others and for action 4 with
// nobody signed in.
std::optional<AccountMenuPage> accountMenuPage(int action, const sync::AccountScope &scope,
                                               const QString &assetsRoot);
// The file lists of actions 4 to 6.
std::optional<routes::FileListArgs> ownFileListArgs(int action, const sync::AccountScope &scope,
                                                  const QString &assetsRoot);
// The channel's own posts (action 1 once the account has a channel).
routes::FileListArgs channelFileListArgs(const sync::AccountScope &scope);

// "حساب شخصی" for a personal account, else the title of its agent type.
QString accountKindLine(const db::User &account);

inline const QString kProductName = QStringLiteral("کلوارو");
inline const QString kProductVersion = QStringLiteral("7.2.7");
inline const QString kSignOutText = QStringLiteral(
    "در صورت تایید، از حساب خود خارج خواهید شد.\n(اطلاعات شما داخل حساب کاربری شما محفوط خواهد ماند.)");

struct AccountMenuServices {
    sync::LocalStore *localStore = nullptr;
    sync::SocketHolder *socketHolder = nullptr;
    // Whether the service container holds the user's channel.
    std::function<bool()> hasChannel;
    QString assetsRoot;
    // Before the channel list of an account whose identity is not verified yet.
    IdentityCheckDialog identityCheck;
};

struct AccountMenuHooks {
    // The desk's HomeReloadRequested and HomeStatusCleared.
    std::function<void()> reload;
    std::function<void()> statusCleared;
    std::function<void()> closeDrawer;
    // The desk's night-mode switch from the switch's place, and whether one runs.
    std::function<void(QWidget *switchView)> toggleNightMode;
    std::function<bool()> switchRunning;
};

class AccountMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 350;

    AccountMenu(sync::AccountScope scope, AccountMenuServices services, AccountMenuHooks hooks,
                QWidget *parent = nullptr);

    const std::vector<AccountMenuEntry> &entries() const { return entries_; }
    QWidget *entryRow(int action) const;
    QWidget *addAccountButton() const { return addAccount_; }
    QWidget *accountRow() const { return accountRow_; }
    QWidget *nightSwitch() const { return nightSwitch_; }
    // The day/night animation file for the mode and whether a switch runs.
    static QString nightSwitchAnimation(const QString &assetsRoot, bool night, bool switching);

    // Runs an entry's action (the drawer closes first).
    void runAction(int action);
    void addAnotherAccount();
    // The sign-out question; its confirmation signs out and starts over.
    SheetRoute *askSignOut();

private:
    void openMenuPage(const AccountMenuPage &page);
    void openMyChannel();
    void openChannelList(const db::User &account);
    void signOut();

    sync::AccountScope scope_;
    AccountMenuServices services_;
    AccountMenuHooks hooks_;
    std::vector<AccountMenuEntry> entries_;
    std::vector<std::pair<int, QWidget *>> rows_;
    QWidget *addAccount_ = nullptr;
    QWidget *accountRow_ = nullptr;
    QWidget *nightSwitch_ = nullptr;
};

}  // namespace kelvaro::main
