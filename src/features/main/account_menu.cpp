/*
 * Builds the home desk's drawer and turns a tap in it into a page, a dialog or a sign-out. Action
 * numbers tie it together: accountMenuEntries picks them by rank, the constructor gives each a
 * row, and runAction sends a tapped one on. Actions 1 and 9 have paths of their own; the others go
 * through accountMenuPage, which takes its file filters from ownFileListArgs. openMenuPage then
 * opens the page by desktop or phone navigation and calls the desk's hooks afterwards. Pages are
 * built from the scope given at construction, apart from the channel list, whose account is read
 * from the store again.
 */
#include "features/main/account_menu.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/icon_font.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/night_mode_reveal.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/small_controls.h"
#include "data/db/agency_rights.h"
#include "data/sync/local_store.h"
#include "data/sync/repositories.h"
#include "data/sync/socket_holder.h"
#include "data/sync/store_access.h"
#include "features/main/home_header_bar.h"
#include "features/shared/identity_check.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::main {

namespace {

// Filter values travel as text, so flags are passed as "true" and ids as their digits. Without the
// enabled mark set here an item would keep whatever default FilterItem has.
db::FilterItem enabledFilter(const QString &key, const QString &value) {
    db::FilterItem item;
    item.key = key;
    item.value.value1 = value;
    item.enabled = true;
    return item;
}

PageQuery queryOf(const routes::FileListArgs &args) {
    return routes::fileListQuery(args);
}

// One glyph of the Material Design Icons font, by its name (or a near one an older font has).
class GlyphView : public QWidget {
public:
    GlyphView(const QString &name, int glyphSize, QSize box, QWidget *parent = nullptr)
        : QWidget(parent), path_(homeGlyphPath(name)), glyphSize_(glyphSize) {
        // The box may be larger than the glyph, and paintEvent centres the glyph in it. Mouse
        // events pass through, so a press on the glyph reaches the Tappable around it instead of
        // stopping here.
        setFixedSize(box);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        if (path_.isEmpty()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The path is laid out on a 24-unit square. A size of 30 in a 40 by 40 box gives a scale
        // of 1.25 and an offset of (40 - 30) / 2 = 5 on both sides. The translation comes before
        // the scaling so that the offset stays in widget pixels.
        const double scale = glyphSize_ / 24.0;
        p.translate((width() - glyphSize_) / 2.0, (height() - glyphSize_) / 2.0);
        p.scale(scale, scale);
        // The colour is read at each paint and not stored, so a repaint after a theme change picks
        // up the new one.
        p.fillPath(path_, AppColors::iconColor);
    }

private:
    QPainterPath path_;
    int glyphSize_;
};

QWidget *gap(int height, QWidget *parent) {
    auto *w = new QWidget(parent);
    w->setFixedHeight(height);
    return w;
}

}  // namespace

// The push order is the order on screen, so the numbers need not ascend: a manager gets 0, 1, 2,
// 3, 15, 4 to 9. Other accounts get 1 and 4 to 9, without the 9 when the lock-device right is set.
// A new number also needs a case in accountMenuPage or a branch in runAction, otherwise its row
// only closes the drawer.
std::vector<AccountMenuEntry> accountMenuEntries(const sync::AccountScope &scope) {
    const bool manager = sync::isManagerLevel(scope);
    const bool lockedToDevice = db::hasRight(db::AgencyAccessRight::lockDevice, scope.account.access);
    std::vector<AccountMenuEntry> entries;
    if (manager) entries.push_back({QStringLiteral("بنگاه من"), QStringLiteral("store"), 0});
    entries.push_back({QStringLiteral("کانال من"), QStringLiteral("television-classic"), 1});
    if (manager) {
        entries.push_back({QStringLiteral("برچسب ها"), QStringLiteral("pound-box"), 2});
        entries.push_back({QStringLiteral("محلات"), QStringLiteral("map"), 3});
        // The Material Icons glyph U+E5C9 is not in this font; its nearest face.
        entries.push_back({QStringLiteral("سامانه پیامکی"), QStringLiteral("message-processing"), 15});
    }
    entries.push_back({QStringLiteral("فایل های من"), QStringLiteral("folder-account"), 4});
    entries.push_back({QStringLiteral("سنجاق شده ها"), QStringLiteral("pin"), 5});
    entries.push_back({QStringLiteral("پیش نویس ها"), QStringLiteral("notebook-edit"), 6});
    entries.push_back({QStringLiteral("گزارش کار"), QStringLiteral("file-chart"), 7});
    entries.push_back({QStringLiteral("تنظیمات"), QStringLiteral("application-settings-outline"), 8});
    // A member bound to this device cannot sign out here.
    if (manager || !lockedToDevice)
        entries.push_back({QStringLiteral("خروج از حساب کاربری"), QStringLiteral("logout"), 9});
    return entries;
}

std::optional<routes::FileListArgs> ownFileListArgs(int action, const sync::AccountScope &scope,
                                                  const QString &assetsRoot) {
    // These flags are common to the three lists; each case adds its filter, title, delete
    // behaviour and empty-list picture.
    routes::FileListArgs args;
    args.channelPage = false;
    args.isSearch = false;
    args.canSetArchiveDate = false;
    args.isFiltered = true;
    switch (action) {
        case 4: {
            // An id of zero or less means there is no account to filter by. The empty result
            // passes through accountMenuPage to runAction, which then opens nothing.
            if (scope.account.id <= 0) return std::nullopt;
            const bool personal = scope.account.accountKind == db::AccountKind::user;
            // A personal account is matched by the fixed value "-1" and not by its server id. An
            // agency member is matched by the server id, which becomes an empty string when the
            // account has none.
            args.filters = {
                enabledFilter(QStringLiteral("agent_ref"),
                              personal ? QStringLiteral("-1") : scope.account.serverId.value_or(QString()))};
            args.pageTitle = QStringLiteral("فایل های من");
            args.removeWhenDelete = false;
            args.lottieAnimation = assetsRoot + QStringLiteral("/image/placeholder/kelvaro_empty.webp");
            return args;
        }
        case 5:
            args.filters = {enabledFilter(QStringLiteral("status.pin"), QStringLiteral("true"))};
            args.pageTitle = QStringLiteral("فایل های سنجاق شده");
            args.removeWhenDelete = false;
            args.lottieAnimation = assetsRoot + QStringLiteral("/image/placeholder/kelvaro_empty.webp");
            return args;
        case 6:
            args.filters = {enabledFilter(QStringLiteral("draft"), QStringLiteral("true"))};
            args.pageTitle = QStringLiteral("پیش نویس");
            args.removeWhenDelete = true;
            args.lottieAnimation = assetsRoot + QStringLiteral("/image/placeholder/draft_empty.webp");
            return args;
        default:
            return std::nullopt;
    }
}

routes::FileListArgs channelFileListArgs(const sync::AccountScope &scope) {
    const bool manager = sync::isManagerLevel(scope);
    routes::FileListArgs args;
    args.filters = {enabledFilter(QStringLiteral("channel"), QStringLiteral("true"))};
    // A manager sees every post that passes the channel filter; anyone else gets a second filter
    // on their own id, so account 12 adds agent_id = "12". This is the local id, unlike the server
    // id that ownFileListArgs puts under agent_ref.
    if (!manager)
        args.filters.push_back(enabledFilter(QStringLiteral("agent_id"), QString::number(scope.account.id)));
    args.channelPage = true;
    args.pageTitle = QStringLiteral("آگهی های ") +
                     (manager ? QStringLiteral("کانال") : scope.account.fullName.value_or(QString()));
    args.removeWhenDelete = true;
    args.isSearch = false;
    args.isFiltered = false;
    args.canSetArchiveDate = false;
    args.lottieAnimation = QString();
    return args;
}

namespace {
// Covers the pages that need no more than these fields. clearStatus keeps its default of false, so
// the settings case sets it after the call.
AccountMenuPage menuPage(const QString &title, const QString &route, const QString &iconKey,
                         PageQuery query = {}, bool reload = false) {
    AccountMenuPage page;
    page.title = title;
    page.route = route;
    page.iconKey = iconKey;
    page.query = std::move(query);
    page.reload = reload;
    return page;
}
}  // namespace

// Only builds a description and opens nothing, so it can be called without a widget. Actions 1 and
// 9 fall to the default because runAction handles them before it asks here; −1 is the account row,
// which is not among the menu entries.
std::optional<AccountMenuPage> accountMenuPage(int action, const sync::AccountScope &scope,
                                               const QString &assetsRoot) {
    AccountMenuPage page;
    switch (action) {
        case -1:
            page = menuPage(QStringLiteral("مشخصات من"), QStringLiteral("profile"), QStringLiteral("profile"),
                            {}, true);
            break;
        case 0:
            page = menuPage(QStringLiteral("بنگاه من"), QStringLiteral("my_agency"),
                            QStringLiteral("my_agency"), {}, true);
            break;
        case 2:
            page =
                menuPage(QStringLiteral("برچسب ها"), QStringLiteral("hashtag"), QStringLiteral("hashtags"));
            break;
        case 3:
            page = menuPage(QStringLiteral("محلات"), QStringLiteral("district"), QStringLiteral("districts"));
            break;
        case 4:
        case 5:
        case 6: {
            // ownFileListArgs knows the same three actions, so the only empty result to expect
            // here is action 4 without an account.
            const std::optional<routes::FileListArgs> args = ownFileListArgs(action, scope, assetsRoot);
            if (!args) return std::nullopt;
            static const char *const keys[] = {"myFiles", "pinFiles", "draftFiles"};
            page.title = action == 4   ? QStringLiteral("فایلهای من")
                         : action == 5 ? QStringLiteral("سنجاق شده ها")
                                       : QStringLiteral("پیش نویس ها");
            page.route = QStringLiteral("file_list");
            // The keys stand in action order from 4 on: action 5 reads keys[1], "pinFiles".
            // Another action joining this group must extend the array and follow on directly, or
            // the index runs past its end.
            page.iconKey = QString::fromLatin1(keys[action - 4]);
            page.query = queryOf(*args);
            break;
        }
        case 7:
            page = menuPage(QStringLiteral("گزارش کار"), QStringLiteral("report"), QStringLiteral("report"),
                            {{QStringLiteral("query"), QStringLiteral("{}")}});
            break;
        case 8:
            page =
                menuPage(QStringLiteral("تنظیمات"), QStringLiteral("settings"), QStringLiteral("settings"));
            page.clearStatus = true;
            break;
        case 15:
            page = menuPage(QStringLiteral("سامانه پیامکی"), QStringLiteral("sms_provider"),
                            QStringLiteral("sms"));
            break;
        default:
            return std::nullopt;
    }
    return page;
}

// The personal kind is tested first, so an agency type left on such an account has no effect. A
// missing type counts as unknown and gives an empty line, which the account row shows as its
// second text.
QString accountKindLine(const db::User &account) {
    if (account.accountKind == db::AccountKind::user) return QStringLiteral("حساب شخصی");
    switch (account.agencyUserType.value_or(db::AgencyUserType::unknown)) {
        case db::AgencyUserType::agent:
            return QStringLiteral("مشاور");
        case db::AgencyUserType::secretary:
            return QStringLiteral("منشی دفتر");
        case db::AgencyUserType::viceManager:
            return QStringLiteral("معاون");
        case db::AgencyUserType::unknown:
            break;
    }
    return QString();
}

QString AccountMenu::nightSwitchAnimation(const QString &assetsRoot, bool night, bool switching) {
    // While a switch runs the two files trade places.
    return dayNightAnimationPath(assetsRoot, night != switching);
}

AccountMenu::AccountMenu(sync::AccountScope scope, AccountMenuServices services, AccountMenuHooks hooks,
                         QWidget *parent)
    : QWidget(parent), scope_(std::move(scope)), services_(std::move(services)), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("accountMenu"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    followTheme(this, [this] {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, AppColors::sheetBackground);
        setPalette(pal);
    });
    // The arguments were moved into the members above, so the body has to read scope_, services_
    // and hooks_; the parameters no longer hold their values. The row loop below relies on this
    // list being filled first.
    entries_ = accountMenuEntries(scope_);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(scrollListStyle());
    outer->addWidget(scroll);
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 50);
    column->setSpacing(0);

    column->addWidget(gap(20, list));
    auto *logo = new QLabel(list);
    logo->setObjectName(QStringLiteral("accountMenuLogo"));
    logo->setFixedSize(150, 150);
    const QPixmap picture = themedAssetImage(QStringLiteral("general/img_logo"), false);
    if (!picture.isNull())
        logo->setPixmap(picture.scaled(150, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    column->addWidget(logo, 0, Qt::AlignHCenter);

    auto *night = new Tappable(list);
    night->setObjectName(QStringLiteral("nightSwitch"));
    night->setFixedSize(50, 50);
    auto *nightLayout = new QVBoxLayout(night);
    nightLayout->setContentsMargins(5, 5, 5, 5);
    // The hook may be unset, which counts as no switch running. The answer is taken once, while
    // the menu is built, and selects the file the icon starts with.
    const bool switching = hooks_.switchRunning && hooks_.switchRunning();
    auto *animation =
        new DayNightIcon(nightSwitchAnimation(services_.assetsRoot, nightMode(), switching), false, night);
    if (animation->player()->isLoaded()) {
        nightLayout->addWidget(animation);
    } else {
        // Without the animation file: the mode's glyph.
        delete animation;
        // The unloaded icon was deleted before it entered the layout, so this glyph takes its
        // place alone. Its 40 by 40 box fills the 50 by 50 switch inside the margins of 5.
        nightLayout->addWidget(new GlyphView(
            nightMode() ? QStringLiteral("weather-night") : QStringLiteral("white-balance-sunny"), 30,
            QSize(40, 40), night));
    }
    // Shared by the tap callbacks below. It turns null when the menu is destroyed, so a late
    // callback does nothing instead of reaching a dead object.
    QPointer<AccountMenu> self(this);
    night->onTap = [self] {
        if (self && self->hooks_.toggleNightMode) self->hooks_.toggleNightMode(self->nightSwitch_);
    };
    nightSwitch_ = night;
    column->addWidget(night, 0, Qt::AlignHCenter);

    auto *product = new QWidget(list);
    auto *productRow = new QHBoxLayout(product);
    productRow->setContentsMargins(0, 0, 0, 0);
    productRow->setSpacing(8);
    TextOptions name;
    name.size = 18;
    name.bold = true;
    productRow->addStretch(1);
    productRow->addWidget(new AppText(kProductName, name, product));
    TextOptions version;
    version.size = 16;
    auto *versionText = new AppText(kProductVersion, version, product);
    // Overrides the right-to-left direction the menu hands down to its children, so the version
    // reads from left to right.
    versionText->setLayoutDirection(Qt::LeftToRight);
    productRow->addWidget(versionText);
    productRow->addStretch(1);
    column->addWidget(product);
    column->addWidget(gap(30, list));

    auto *add = new Tappable(list);
    add->setObjectName(QStringLiteral("addAccountButton"));
    add->setFixedSize(40, 40);
    add->setToolTip(QStringLiteral("افزودن حساب"));
    auto *addLayout = new QVBoxLayout(add);
    addLayout->setContentsMargins(0, 0, 0, 0);
    addLayout->addWidget(new GlyphView(QStringLiteral("account-plus"), 30, QSize(40, 40), add));
    add->onTap = [self] {
        if (self) self->addAnotherAccount();
    };
    addAccount_ = add;
    auto *addRow = new QHBoxLayout;
    addRow->setContentsMargins(25, 0, 25, 0);
    addRow->addWidget(add);
    addRow->addStretch(1);
    column->addLayout(addRow);
    column->addWidget(gap(10, list));

    auto *account = new Tappable(list);
    account->setObjectName(QStringLiteral("accountRow"));
    auto *accountLayout = new QHBoxLayout(account);
    accountLayout->setContentsMargins(15, 8, 15, 8);
    accountLayout->setSpacing(10);
    ProfilePictureOptions avatar;
    avatar.pictureUrl = scope_.account.image.value_or(QString());
    avatar.width = avatar.height = 45;
    avatar.shape = PictureShape::circle;
    avatar.placeholderIcon = AppIcon::accountCircle;
    avatar.iconSize = 45;
    auto *picture45 = new ProfilePicture(avatar, account);
    picture45->setFixedSize(45, 45);
    accountLayout->addWidget(picture45);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    TextOptions full;
    full.size = 18;
    full.maxLines = 1;
    full.ellipsis = true;
    lines->addWidget(new AppText(scope_.account.fullName.value_or(QString()), full, account));
    TextOptions kind;
    kind.size = 16;
    kind.colour = AppColors::secondaryText;
    lines->addWidget(new AppText(accountKindLine(scope_.account), kind, account));
    accountLayout->addLayout(lines, 1);
    account->onTap = [self] {
        if (self) self->runAction(-1);
    };
    accountRow_ = account;
    column->addWidget(account);

    for (const AccountMenuEntry &entry : entries_) {
        auto *row = new Tappable(list);
        row->setObjectName(QStringLiteral("accountMenuEntry_") + QString::number(entry.action));
        row->setCursor(Qt::PointingHandCursor);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(10, 0, 10, 0);
        rowLayout->setSpacing(6);
        rowLayout->addWidget(new GlyphView(entry.iconName, 24, QSize(45, 45), row));
        TextOptions label;
        label.size = 17;
        rowLayout->addWidget(new AppText(entry.label, label, row), 1);
        // The callback runs long after the loop, so it keeps its own copy of the number and not
        // the reference to the entry.
        const int action = entry.action;
        row->onTap = [self, action] {
            if (self) self->runAction(action);
        };
        // Kept for entryRow only; the row itself belongs to the widget tree, and the pointer stays
        // usable as long as the menu's list lives.
        rows_.emplace_back(entry.action, row);
        column->addWidget(row);
    }
    column->addStretch(1);
    // The scroll area takes ownership of the list, which was created without a parent. This comes
    // last because Qt wants the layout in place before setWidget.
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
}

// Gives null for a number without a row, such as 9 for a locked member or −1, whose row is reached
// through accountRow().
QWidget *AccountMenu::entryRow(int action) const {
    for (const auto &[a, row] : rows_)
        if (a == action) return row;
    return nullptr;
}

// A number that leads to no page still closes the drawer and then does nothing more.
void AccountMenu::runAction(int action) {
    if (hooks_.closeDrawer) hooks_.closeDrawer();
    if (action == 1) {
        openMyChannel();
        return;
    }
    if (action == 9) {
        askSignOut();
        return;
    }
    const std::optional<AccountMenuPage> page = accountMenuPage(action, scope_, services_.assetsRoot);
    if (page) openMenuPage(*page);
}

void AccountMenu::openMenuPage(const AccountMenuPage &page) {
    // The hooks and flags are copied because the callback can run when the phone page returns. By
    // then the page description, a local of runAction, is gone, and the menu may be too, so the
    // callback captures neither.
    const std::function<void()> reload = hooks_.reload;
    const std::function<void()> cleared = hooks_.statusCleared;
    const bool wantsReload = page.reload;
    const bool clears = page.clearStatus;
    auto afterwards = [reload, cleared, wantsReload, clears] {
        if (wantsReload && reload) reload();
        if (clears && cleared) cleared();
    };
    if (inDesktopMode()) {
        // When the desktop page does not open, the desk is neither reloaded nor cleared.
        if (!openDesktopPage(this, DesktopPageRequest{page.title, page.route, QStringLiteral("icon"),
                                                      page.iconKey, page.query}))
            return;
        // A desktop page's opener hears back at once, with no result.
        afterwards();
        return;
    }
    openPage(this, page.route, page.query, PageCallbacks{{}, afterwards});
}

// A missing store, a failed read or no signed-in user ends the action quietly. A verified account
// goes straight to its channel; otherwise the identity dialog decides whether openChannelList is
// reached.
void AccountMenu::openMyChannel() {
    if (services_.localStore == nullptr) return;
    std::optional<db::User> account;
    try {
        // From the store, not the copy held in memory: a verification may have landed since.
        account = sync::currentUser(*services_.localStore, false);
    } catch (const std::exception &e) {
        qWarning().noquote() << "the account was not read for its channel:" << e.what();
        return;
    }
    if (!account) return;
    if (account->identityVerified.value_or(false)) {
        openChannelList(*account);
        return;
    }
    QPointer<AccountMenu> self(this);
    // The dialog's callback outlives this function, so it holds its own copy of the account, and
    // the pointer above tells it whether the menu still exists.
    const db::User checked = *account;
    showIdentityCheckDialog(services_.identityCheck, this, checked, [self, checked] {
        if (self) self->openChannelList(checked);
    });
}

void AccountMenu::openChannelList(const db::User &account) {
    // An unset hasChannel counts as having no channel, which leads to the channel page and not to
    // the list of posts.
    if (!(services_.hasChannel && services_.hasChannel())) {
        openPage(this, QStringLiteral("channel"));
        return;
    }
    // Only this copy gets the freshly read account, so the rank check, the agent filter and the
    // title see its current values while scope_ stays as it was.
    sync::AccountScope scope = scope_;
    scope.account = account;
    const PageQuery query = queryOf(channelFileListArgs(scope));
    if (inDesktopMode()) {
        openDesktopPage(this,
                        DesktopPageRequest{QStringLiteral("آگهی های کانال"), QStringLiteral("file_list"),
                                           QStringLiteral("icon"), QStringLiteral("channel"), query});
    } else {
        openPage(this, QStringLiteral("file_list"), query);
    }
}

void AccountMenu::addAnotherAccount() {
    // The login page's showTaskbar hook is the counterpart that brings the taskbar back when the
    // user returns from the account choice.
    setTaskbarShown(this, false);
    goToLoginScreen(this, {{QStringLiteral("add_account"), QStringLiteral("true")}});
}

// Returns at once with the open sheet, or null if none was shown; the sign-out itself happens
// later, from the confirm callback.
SheetRoute *AccountMenu::askSignOut() {
    AppSheet sheet;
    sheet.title = kSureTitle;
    sheet.message = kSignOutText;
    sheet.confirmLabel = kSureConfirm;
    sheet.confirmIcon = AppIcon::checkCircle;
    sheet.secondLabel = kSureCancel;
    sheet.secondIcon = AppIcon::closeCircle;
    sheet.thirdIcon = iconFromMaterialCodePoint(0xE043);
    sheet.animationPath = services_.assetsRoot + QStringLiteral("/lottie/anim_log_out.json");
    QPointer<AccountMenu> self(this);
    sheet.onConfirm = [self] {
        if (self) self->signOut();
    };
    // The sheet is moved away here, so nothing may read it afterwards and the object name goes on
    // the returned route.
    SheetRoute *route = showAppSheet(std::move(sheet), this);
    if (route) route->setObjectName(QStringLiteral("signOutSheet"));
    return route;
}

void AccountMenu::signOut() {
    sync::LocalStore *local = services_.localStore;
    if (local != nullptr && local->currentUser) {
        // The socket service drops the user before the store does. Both steps are skipped when
        // nobody is signed in.
        if (services_.socketHolder && services_.socketHolder->service)
            services_.socketHolder->service->forgetUser();
        try {
            sync::signOutCurrentUser(*local);
        } catch (const std::exception &e) {
            // A store failure is only logged: the socket reconnect and the restart below still
            // run, as they do with no store at all.
            qWarning().noquote() << "sign-out in the store failed:" << e.what();
        }
    }
    if (services_.socketHolder) sync::reconnectSocketIfPresent(*services_.socketHolder);
    // Then the start over, while this page is still there.
    QTimer::singleShot(200, this, [this] { resetApp(this); });
}

}  // namespace kelvaro::main
