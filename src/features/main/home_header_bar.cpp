/*
 * Draws the header's five tappable parts and holds the functions that open pages from them. The
 * bar reports a tap through partTapped and opens nothing itself; its picture and counts come in
 * through setValues. On the opening side, openHomePage chooses between a desktop page and a pushed
 * route, and openColleagues goes through it once hasWorkplacePoint has found a point, or else
 * shows a sheet about the workplace. rentDueListArgs works out the date range of the rent list.
 */
#include "features/main/home_header_bar.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QMap>
#include <QPainter>
#include <QPainterPath>

#include "common/navigation.h"
#include "common/widgets/icon_font.h"
#include "common/widgets/info_sheet.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/small_controls.h"
#include "data/sync/repositories.h"

namespace kelvaro::main {

QPainterPath homeGlyphPath(const QString &name) {
    static const QMap<QString, QStringList> nearest{
        {QStringLiteral("chat-sleep"), {QStringLiteral("forum")}},
        {QStringLiteral("update"), {QStringLiteral("history"), QStringLiteral("calendar-clock")}},
        {QStringLiteral("handshake"), {QStringLiteral("account-multiple")}},
        {QStringLiteral("television-classic"), {QStringLiteral("television")}},
        {QStringLiteral("notebook-edit"), {QStringLiteral("pencil-box")}},
        {QStringLiteral("application-settings-outline"), {QStringLiteral("settings")}},
    };
    QPainterPath path = materialIconPath(name);
    for (const QString &other : nearest.value(name)) {
        if (!path.isEmpty()) break;
        path = materialIconPath(other);
    }
    return path;
}

HeaderCountIcon::HeaderCountIcon(const QString &iconName, QWidget *parent)
    : QWidget(parent), iconName_(iconName) {
    setFixedSize(44, 44);
    // Lets taps through to the Tappable around the icon, which carries onTap.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HeaderCountIcon::setCount(std::optional<int> count) {
    count_ = count;
    update();
}

QString HeaderCountIcon::badgeText() const {
    if (!count_ || *count_ < 1) return QString();
    return QString::number(*count_);
}

void HeaderCountIcon::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath glyph = homeGlyphPath(iconName_);
    constexpr double kIcon = 22;
    if (!glyph.isEmpty()) {
        p.save();
        // Moving comes before scaling, or the offset would be scaled as well. In the 44 wide icon
        // the glyph starts at 11, and its 24 units are drawn 22 wide. The restore below puts the
        // badge back into plain widget coordinates.
        p.translate((width() - kIcon) / 2.0, (height() - kIcon) / 2.0);
        p.scale(kIcon / 24.0, kIcon / 24.0);
        p.fillPath(glyph, AppColors::iconColor);
        p.restore();
    }
    const QString text = badgeText();
    if (text.isEmpty()) return;
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    // Measured with the badge's own font, so f must have its size and weight by now. Text 7 wide
    // gives the least width, 18, and text 21 wide gives 29; the badge grows to the left, as its
    // right edge stays 1 in from the icon's.
    const int w = std::max(18, QFontMetrics(f).horizontalAdvance(text) + 8);
    const QRectF badge(width() - w - 1, 1, w, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::statusRed);
    p.drawRoundedRect(badge, 9, 9);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, text);
}

HomeHeaderBar::HomeHeaderBar(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homeHeaderBar"));
    setFixedHeight(kHeight);
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_StyledBackground);
    followTheme(this, [this] {
        // The colour is written into the style sheet as text, so a changed palette shows only
        // after the sheet is built again.
        setStyleSheet(QStringLiteral("#homeHeaderBar { background: %1; }").arg(cssColor(AppColors::surface)));
        update();
    });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    static const char *const names[] = {"", "chat-sleep", "update", "handshake", "calendar-text"};
    static const char *const objectNames[] = {"headerAvatar", "headerConversations", "headerRentDue",
                                              "headerColleagues", "headerNotes"};
    // The index ties both name tables, parts_, icons_ and HeaderPart together: a new or moved part
    // has to change in all of them alike. Part 0 is the avatar, so its glyph name is empty and it
    // gets a picture where the others get a count icon.
    for (int i = 0; i < 5; ++i) {
        auto *part = new Tappable(this);
        part->setObjectName(QString::fromLatin1(objectNames[i]));
        part->setCursor(Qt::PointingHandCursor);
        auto *inside = new QHBoxLayout(part);
        inside->setContentsMargins(0, 0, 0, 0);
        if (i == 0) {
            ProfilePictureOptions o;
            o.width = o.height = 42;
            o.shape = PictureShape::circle;
            o.placeholderIcon = AppIcon::accountCircle;
            o.iconSize = 42;
            avatar_ = new ProfilePicture(o, part);
            avatar_->setFixedSize(42, 42);
            inside->addWidget(avatar_, 0, Qt::AlignCenter);
        } else {
            icons_[i] = new HeaderCountIcon(QString::fromLatin1(names[i]), part);
            inside->addWidget(icons_[i], 0, Qt::AlignCenter);
        }
        // Captured by value below, since the tap comes long after the loop has ended.
        const auto which = HeaderPart(i);
        part->onTap = [this, which] { emit partTapped(which); };
        parts_[i] = part;
        row->addWidget(part, 1);
    }
}

HeaderCountIcon *HomeHeaderBar::countIcon(HeaderPart which) const {
    return icons_[int(which)];
}

void HomeHeaderBar::setValues(const HomeHeaderValues &values) {
    icons_[int(HeaderPart::conversations)]->setCount(values.unreadConversations);
    icons_[int(HeaderPart::rentDue)]->setCount(values.rentDueCount);
    icons_[int(HeaderPart::notes)]->setCount(values.notesAndTasks);
    // The colleagues part counts nothing.
    icons_[int(HeaderPart::colleagues)]->setCount(std::nullopt);
    // A change of counts comes through here as well, with the same picture; returning early keeps
    // the present picture view instead of making another.
    if (values.picture == picture_ && avatar_) return;
    picture_ = values.picture;
    // A new address needs a new picture view.
    auto *part = parts_[int(HeaderPart::avatar)];
    ProfilePictureOptions o;
    o.pictureUrl = picture_;
    o.width = o.height = 42;
    o.shape = PictureShape::circle;
    o.placeholderIcon = AppIcon::accountCircle;
    o.iconSize = 42;
    auto *fresh = new ProfilePicture(o, part);
    fresh->setFixedSize(42, 42);
    part->layout()->replaceWidget(avatar_, fresh);
    delete avatar_;
    avatar_ = fresh;
}

routes::FileListArgs rentDueListArgs(qint64 nowMs, const QString &assetsRoot) {
    routes::FileListArgs args;
    args.tradeType = 10;
    db::FilterItem date;
    date.key = QStringLiteral("date");
    // The larger offset gives the earlier end, so value1 is the lower bound. The range runs from
    // about 395.7 to 334.8 days before nowMs, some 60.9 days wide: 1700000000000 gives
    // 1665813341000 to 1671072827000.
    date.value.value1 = QString::number(nowMs - 34186659000LL);
    date.value.value2 = QString::number(nowMs - 28927173000LL);
    date.enabled = true;
    args.filters = {date};
    args.channelPage = false;
    args.pageTitle = QStringLiteral("سررسید اجاره");
    args.removeWhenDelete = false;
    args.isSearch = false;
    args.isFiltered = true;
    args.canSetArchiveDate = true;
    args.lottieAnimation = assetsRoot + QStringLiteral("/image/placeholder/kelvaro_empty.webp");
    return args;
}

namespace {

std::optional<db::Location> pointOf(const sync::AccountScope &scope, const db::User &account) {
    // A target id of 0 means that no location is linked, so the store is not asked. A failed read
    // is logged and counts as no point, which leads openColleagues to the sheet and not to an
    // error.
    if (scope.users == nullptr || account.locationId.targetId() == 0) return std::nullopt;
    try {
        return scope.users->box<db::Location>().get(account.locationId.targetId());
    } catch (const std::exception &e) {
        qWarning().noquote() << "the workplace point was not read:" << e.what();
        return std::nullopt;
    }
}

}  // namespace

bool hasWorkplacePoint(const sync::AccountScope &scope) {
    // The account's own point is tried only when the managing account has no location record. A
    // record at 0, 0 is still a record: it ends the search and the answer is false. One coordinate
    // other than 0 is enough, and a missing one counts as 0.
    std::optional<db::Location> point = pointOf(scope, sync::managingAccountOf(scope));
    if (!point) point = pointOf(scope, scope.account);
    if (!point) return false;
    return point->lat.value_or(0) != 0 || point->lng.value_or(0) != 0;
}

void openHomePage(QWidget *from, const QString &title, const QString &route, const QString &iconKey,
                  const QMap<QString, QString> &query, std::function<void()> onReturn) {
    // Title and icon key matter on the desktop alone. There onReturn runs right after a successful
    // opening and not at all after a failed one; otherwise it is handed to openPage as a callback.
    if (inDesktopMode()) {
        if (openDesktopPage(from, DesktopPageRequest{title, route, QStringLiteral("icon"), iconKey, query}) &&
            onReturn)
            onReturn();  // a desktop page's opener hears back at once
        return;
    }
    openPage(from, route, query, PageCallbacks{{}, std::move(onReturn)});
}

SheetRoute *openColleagues(QWidget *from, const sync::AccountScope &scope, std::function<void()> reload) {
    // With a point the page opens, reload goes unused and the result is null; the caller gets a
    // sheet only on the other way.
    if (hasWorkplacePoint(scope)) {
        openHomePage(from, QStringLiteral("همکاران اطراف"), QStringLiteral("colleagues"),
                     QStringLiteral("colleagues"));
        return nullptr;
    }
    InfoSheet sheet;
    sheet.title = kWorkplaceTitle;
    // An independent account gets a button that leads to its own profile, with reload run on
    // return. Another account gets a text and a button without an action of its own.
    if (sync::isIndependentAccount(scope)) {
        sheet.text = kWorkplaceIndependentText;
        sheet.buttonText = QStringLiteral("مشخصات من");
        // The button may be pressed long after this call, when the widget behind the sheet has
        // gone.
        QPointer<QWidget> origin(from);
        sheet.onButton = [origin, reload] {
            if (origin)
                openHomePage(origin, QStringLiteral("مشخصات من"), QStringLiteral("profile"),
                             QStringLiteral("profile"), {}, reload);
        };
    } else {
        sheet.text = kWorkplaceMemberText;
        sheet.buttonText = QStringLiteral("خُب!");
    }
    return showInfoSheet(std::move(sheet), from);
}

}  // namespace kelvaro::main
