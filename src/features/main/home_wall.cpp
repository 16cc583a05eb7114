/*
 * Draws the home wall as one horizontally scrolled row of cabinets and announcements, and turns
 * taps and menu choices into events for the holder. A state change reaches render, which compares
 * a text signature of the slots and makes the slot views again only when it differs; the row
 * behind them is repainted either way. Events about one cabinet start from a SlotRef, so they
 * still find it after the list has moved. Sizes come from homeWallGeometry, and the cards fix
 * their children's places when made, so a new height needs new views. Web pictures pass through
 * fetchWebFile, which shares one download among its waiters.
 */
#include "features/main/home_wall.h"

#include <QDir>
#include <QEasingCurve>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

#include "common/app_folders.h"
#include "common/config.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/modal_route.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/toast.h"
#include "features/shared/binders/binder_tiles.h"
#include "features/shared/binders/cabinet_binder_grid.h"
#include "features/shared/routes/home_routes.h"
#include "platform/shell_links.h"

namespace kelvaro::main {

namespace {

inline const QString kUpdateToast = QStringLiteral("در حال دریافت نسخه جدید ...");
// The geometry takes this same offset out of the height, so a slot's top plus its height e comes
// to exactly the wall's height; changing it moves both.
constexpr double kSlotTop = 85;
// Banners and animations are small files; a larger answer is cut off (and fails to load).
constexpr qint64 kMaxDownloadBytes = 8 * 1024 * 1024;
constexpr double kHeaderHeight = 55;
constexpr double kMenuHandleWidth = 80;

// The active wallpaper's picture, tinted when its kind takes a tint; null when it may not be read.
QPixmap wallpaperPicture(const db::Wallpapers &row, std::int64_t tint) {
    const QString name = row.name.value_or(QString());
    // The name comes from a stored row and leads to a file, so it is checked against the assets
    // folder before anything is loaded. A refused or missing picture comes back null, which the
    // callers skip.
    if (!sync::isSafeWallpaperName(name, assetsFolder())) return {};
    QPixmap picture = themedAssetImage(wallpaperImageName(name));
    if (picture.isNull() || row.type < 2) return picture;
    QPainter p(&picture);
    // SourceAtop colours only where the picture already has pixels, so transparent parts stay
    // transparent. Alpha 110 of 255 lets about 57 percent of the picture show through.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor c = wallpaperTintColour(int(tint));
    c.setAlpha(110);
    p.fillRect(picture.rect(), c);
    return picture;
}

// Stretches the picture to the box without keeping its proportions; a caller that wants them kept
// works out a matching box first. A null picture draws nothing, so the tile loops need no check of
// their own.
void drawFitted(QPainter &p, const QRectF &box, const QPixmap &picture) {
    if (picture.isNull()) return;
    p.drawPixmap(box, picture, QRectF(picture.rect()));
}

// The wall behind the slots: wallpaper tiles, the border strip and the floor.
class WallRow : public QWidget {
public:
    // The wall is the parent only until the scroll area takes the row as its widget; wall_ keeps
    // the link that painting needs.
    explicit WallRow(HomeWall *wall) : QWidget(wall), wall_(wall) {}

protected:
    // Paints in the decorated style only. An active id with no row in the list leaves the tiles
    // out but still draws the border and the floor. Wallpaper and tint are read from the holder at
    // paint time, which is why render can show a new choice with an update alone.
    void paintEvent(QPaintEvent *) override {
        HomeHolder *holder = wall_->holder();
        if (holder == nullptr || !wall_->decorated()) return;
        const HomeState &s = holder->state();
        const HomeWallGeometry &g = wall_->geometryNow();
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const auto active =
            std::find_if(s.wallpapers.begin(), s.wallpapers.end(),
                         [&](const db::Wallpapers &w) { return std::int64_t(w.id) == s.activeWallpaperId; });
        if (active != s.wallpapers.end()) {
            const QPixmap picture = wallpaperPicture(*active, s.wallpaperColour);
            const WallpaperGrid grid = wallpaperGrid(g.e, width());
            for (int r = 0; r < grid.rows; ++r)
                for (int c = 0; c < grid.columns; ++c)
                    drawFitted(p, QRectF(c * grid.tile, r * grid.tile, grid.tile, grid.tile), picture);
        }
        const double h = height();
        const QPixmap border = themedAssetImage(kWallBorderImage);
        if (!border.isNull()) {
            // The bottom 2 percent of the height is floor and the 3 percent above it is border: at
            // 1080 that is 21.6 and 32.4, so the border starts at 1026. The step of at least 1
            // keeps the loop moving when the scaled picture is very narrow.
            const double bh = 0.03 * h;
            const double bw = border.width() * bh / std::max(1, border.height());
            for (double x = 0; x < width(); x += std::max(1.0, bw))
                p.drawPixmap(QRectF(x, h - 0.02 * h - bh, bw, bh), border, QRectF(border.rect()));
        }
        p.fillRect(QRectF(0, h - 0.02 * h, width(), 0.02 * h), QColor(0x26, 0x32, 0x38));
    }

private:
    HomeWall *wall_;
};

// The decorated card's interior: shelves under, the first 16 binders over them, right to left.
class CardInterior : public QWidget {
public:
    // w is the interior's planned width and fixes the tile size; the widget's real width is used
    // later only to centre the columns. The previews are four rows of four at most, and they let
    // the mouse through so that a press lands on the card beneath.
    CardInterior(const CabinetSlot &slot, double w, bool tallTiles, QWidget *parent)
        : QWidget(parent), style_(int(slot.shelf.type.value_or(0))), w_(w), tall_(tallTiles) {
        const int n = std::min<int>(int(slot.binders.size()), 16);
        for (int i = 0; i < n; ++i) {
            binders::BinderTileInputs in;
            in.item = slot.binders[std::size_t(i)];
            in.width = tile();
            in.height = tileHeight();
            in.inert = true;
            in.index = i;
            auto *t = new binders::BinderTile(binders::BinderTileKind::choice, in, this);
            t->setAttribute(Qt::WA_TransparentForMouseEvents);
            t->setObjectName(QStringLiteral("cardPreview_%1").arg(in.item.kelvaro.id));
            tiles_.push_back(t);
        }
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    int previews() const { return int(tiles_.size()); }

protected:
    // With a card 376 wide, w_ is 270.72, a tile is about 57.5 wide and, when tall, 143.8 high;
    // inset then leaves about 20.3 on each side of the four columns.
    double tile() const { return 0.85 * w_ / 4; }
    double tileHeight() const { return (tall_ ? 2.5 : 2.4) * tile(); }
    double inset() const { return std::max(0.0, (width() - 4 * tile()) / 2); }
    void resizeEvent(QResizeEvent *) override {
        for (int i = 0; i < int(tiles_.size()); ++i) {
            const int col = i % 4, row = i / 4;
            // Right to left, the four columns centred.
            const double x = width() - inset() - (col + 1) * tile();
            // Index 0 lands in the rightmost column and index 4 starts the second row at the right
            // again. paintEvent places the shelves with the same arithmetic; the two must change
            // together or the binders leave their shelves.
            tiles_[std::size_t(i)]->setGeometry(QRectF(x, row * tileHeight(), tile(), tileHeight()).toRect());
        }
    }
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        QPainterPath clip;
        // w_ is 0.72 of the card, so dividing by 0.72 gives a corner radius of a tenth of the
        // whole card's width.
        clip.addRoundedRect(QRectF(rect()), 0.1 * w_ / 0.72, 0.1 * w_ / 0.72);
        p.setClipPath(clip);
        const QPixmap shelf = themedAssetImage(shelfImageByIndex(style_), false);
        // Twenty cells make five rows, one more than the previews can fill. At a slot height of
        // 995 and a card 376 wide, five tall rows come to 719 of the interior's 725.
        for (int i = 0; i < 20; ++i) {
            const int col = i % 4, row = i / 4;
            drawFitted(
                p, QRectF(width() - inset() - (col + 1) * tile(), row * tileHeight(), tile(), tileHeight()),
                shelf);
        }
    }

private:
    int style_;
    double w_;
    bool tall_;
    std::vector<binders::BinderTile *> tiles_;
};

// The door picture laid over the interior. It lets the mouse through, so the card itself gets the
// press.
class DoorLayer : public QWidget {
public:
    DoorLayer(int style, QWidget *parent) : QWidget(parent), style_(style) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        drawFitted(p, QRectF(rect()), themedAssetImage(cabinetDoorImageByStyle(style_), false));
    }

private:
    int style_;
};

// The decorated card: the board on top (1 part), the body with its interior and door (5 parts).
class DecoratedCard : public Tappable {
public:
    // The children are placed once, from the size passed in, and nothing here moves them on a
    // resize; HomeWall makes new cards when the slot size changes. Interior first, door second,
    // title last is also the stacking order, because a later child lies over an earlier one.
    DecoratedCard(const CabinetSlot &slot, QSizeF size, bool tallTiles, QWidget *parent)
        : Tappable(parent), slot_(slot) {
        setObjectName(QStringLiteral("decoratedCard"));
        const double w = size.width(), h = size.height();
        const double top = h / 6;
        // The interior's own width sizes its tiles: four columns of 0.85 of it.
        interior_ = new CardInterior(slot, w - 0.28 * w, tallTiles, this);
        interior_->setGeometry(
            QRectF(0.14 * w, top + 0.04 * h, w - 0.28 * w, h - top - 0.04 * h - 0.065 * h).toRect());
        door_ = new DoorLayer(int(slot.shelf.type.value_or(0)), this);
        door_->setGeometry(QRectF(0, top, w, h - top).toRect());
        TextOptions t;
        t.colour = Qt::white;
        t.size = 0.065 * w;
        t.maxLines = 2;
        t.ellipsis = true;
        t.alignment = Qt::AlignHCenter | Qt::AlignTop;
        title_ = new AppText(slot.shelf.title.value_or(QString()), t, this);
        title_->setObjectName(QStringLiteral("cardTitle"));
        title_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The title starts 0.02 of the height above the board's lower 35 percent and ends as far
        // below the board. For a height of 995 the board is about 166 high and the title runs from
        // about 88 to 186.
        title_->setGeometry(QRectF(0.2 * w, 0.65 * top - 0.02 * h, 0.6 * w, 0.35 * top + 0.04 * h).toRect());
    }
    int previews() const { return interior_->previews(); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const double h = height(), top = h / 6;
        const QPixmap sign = themedAssetImage(cabinetSignImage(int(slot_.shelf.bannerColor.value_or(0))));
        if (!sign.isNull()) {
            // The sign takes the board's height and a width in its own proportions, capped at the
            // card's width: a 600 by 200 picture on a board 166 high would want 498 and is held to
            // 376.
            const double sw = std::min(double(width()), sign.width() * top / std::max(1, sign.height()));
            drawFitted(p, QRectF((width() - sw) / 2, 0, sw, top), sign);
        } else {
            p.fillRect(QRectF(0.1 * width(), 0.3 * top, 0.8 * width(), 0.7 * top),
                       cabinetBannerColour(int(slot_.shelf.bannerColor.value_or(0))));
        }
        const QPixmap body = themedAssetImage(cabinetImageByStyle(int(slot_.shelf.type.value_or(0))));
        if (!body.isNull()) {
            drawFitted(p, QRectF(0, top, width(), h - top), body);
        } else {
            p.setBrush(cabinetBodyColour(int(slot_.shelf.type.value_or(0))));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(QRectF(0, top, width(), h - top), 12, 12);
        }
    }

private:
    CabinetSlot slot_;
    CardInterior *interior_;
    DoorLayer *door_;
    AppText *title_;
};

// The plain card: the banner (1 part) over the body with the cabinet's binder grid (12 parts).
class PlainCard : public Tappable {
public:
    // The banner's share of one thirteenth is used here to place the title and the grid, and again
    // in paintEvent to colour them, so both have to change together.
    PlainCard(HomeWall *wall, const CabinetSlot &slot, QSizeF size, bool tallTiles, QWidget *parent)
        : Tappable(parent), slot_(slot) {
        setObjectName(QStringLiteral("plainCard"));
        const double w = size.width(), h = size.height();
        const double banner = h / 13;
        TextOptions t;
        t.colour = Qt::white;
        t.size = 0.065 * w;
        t.maxLines = 1;
        t.ellipsis = true;
        t.alignment = Qt::AlignCenter;
        auto *title = new AppText(slot.shelf.title.value_or(QString()), t, this);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        title->setGeometry(QRectF(0.2 * w, 0, 0.6 * w, banner).toRect());
        body_ = new QWidget(this);
        body_->setGeometry(QRectF(0, banner, w, h - banner).toRect());
        // Points into the holder's state, not to a copy, and is null when there is no holder or
        // the state has no account.
        const sync::AccountScope *account =
            wall->holder() && wall->holder()->state().account ? &*wall->holder()->state().account : nullptr;
        grid_ = new binders::CabinetBinderGrid(wall->binderServices(), account, slot.shelf, slot.binders,
                                               tallTiles, body_, body_);
        grid_->setGeometry(QRectF(0.05 * w, 0.01 * h, w - 0.1 * w, h - banner - 0.05 * h).toRect());
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double banner = height() / 13.0;
        QColor b = cabinetBannerColour(int(slot_.shelf.bannerColor.value_or(0)));
        b.setAlpha(220);
        p.fillRect(QRectF(0, 0, width(), banner), b);
        QPainterPath body;
        const QRectF r(0, banner, width(), height() - banner);
        body.addRoundedRect(r, 8, 8);
        // The added strip squares the two upper corners. simplified joins the overlapping shapes
        // first; filled as they are, the overlap would count twice and stay empty under the path's
        // odd-even rule.
        body.addRect(QRectF(r.left(), r.top(), r.width(), 10));
        p.fillPath(body.simplified(), cabinetBodyColour(int(slot_.shelf.type.value_or(0))));
    }

private:
    CabinetSlot slot_;
    QWidget *body_;
    binders::CabinetBinderGrid *grid_;
};

}  // namespace

// ---- Arithmetic ----

HomeWallGeometry homeWallGeometry(const QSizeF &screen, int slotCount) {
    // For a 1920 by 1080 wall a is 1050, e is 995 and w is about 386. Three slots take 1158, fit,
    // and start at 381; five take 1930, so the wall grows to that width, leading becomes 0 and the
    // row scrolls.
    HomeWallGeometry g;
    // The slots stand 85 below the top, under the 55 of the header, and are 55 shorter than a:
    // a leaves out the 30 between the header and the slots, so they end on the wall's bottom
    // edge. Measured from the whole height they would reach 30 past it and lose their feet.
    g.a = screen.height() - kSlotTop + kHeaderHeight;
    g.e = g.a - 55;
    g.w = 0.388 * g.e;
    // Tests whether four rows of tall tiles, 2.5 times as high as wide, fit in the card's
    // interior. As w is a fixed 0.388 of e, that is 0.698 e against 0.728 e, so any positive e
    // gives tall tiles; changing one of the factors can flip this.
    g.tallTiles = !(0.72 * g.w / 4 * 2.5 * 4 > (5.0 / 6.0) * g.e - 0.105 * g.e);
    const double row = slotCount * g.w;
    g.fits = row < screen.width();
    g.wallWidth = g.fits ? screen.width() : row;
    g.leading = g.fits ? (screen.width() - row) / 2 : 0;
    return g;
}

// Rows are chosen so that a square tile is at most 300 high and whole rows fill the slot height:
// 995 gives 4 rows of 248.75, and a wall 1920 wide takes 8 columns, the last one partly outside. A
// zero height gives one row, one column and a tile of 0, without dividing by it.
WallpaperGrid wallpaperGrid(double slotHeight, double wallWidth) {
    WallpaperGrid grid;
    grid.rows = std::max(1, int(std::ceil(slotHeight / 300.0)));
    grid.tile = slotHeight / grid.rows;
    grid.columns = grid.tile > 0 ? std::max(1, int(std::ceil(wallWidth / grid.tile))) : 1;
    return grid;
}

// A missing url is replaced by the site address, so link is filled for any type. An update needs
// the announcement's own url, though: type 1 without one opens the site even if that address ended
// in .zip. A missing type counts as 0 and does nothing.
AnnouncementTap announcementTap(const sync::Announcement &a, const QString &siteAddress) {
    AnnouncementTap tap;
    tap.link = a.url.value_or(siteAddress);
    switch (a.type.value_or(0)) {
        case 1:
            tap.action = tap.link.endsWith(QStringLiteral(".zip")) && a.url ? AnnouncementAction::update
                                                                            : AnnouncementAction::openLink;
            break;
        case 2:
        case 4:
            tap.action = AnnouncementAction::openLink;
            break;
        case 3:
            tap.action = AnnouncementAction::conversations;
            break;
        default:
            tap.action = AnnouncementAction::none;
    }
    return tap;
}

bool isWebAddress(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// The numbers are the actions CabinetSlotView::runAction switches on, not positions, so they stay
// the same when entries are left out. A manager in an agency without members sees 0, 1, 3, 4 and
// 5; a user below that level sees 4 and 5.
std::vector<MenuEntry> cabinetMenuEntries(bool managerLevel, bool agencyHasMembers) {
    const auto entry = [](const QString &label, int index, AppIcon icon) {
        MenuEntry m;
        m.label = label;
        m.index = index;
        m.icon = icon;
        m.labelSize = 16;
        return m;
    };
    std::vector<MenuEntry> out;
    if (managerLevel) {
        out.push_back(entry(QStringLiteral("انتخاب کلوارو ها"), 0, AppIcon::viewWeek));
        out.push_back(entry(QStringLiteral("ویرایش"), 1, AppIcon::pencil));
        if (agencyHasMembers) out.push_back(entry(QStringLiteral("دسترسی کاربران"), 2, AppIcon::security));
        out.push_back(entry(QStringLiteral("حذف"), 3, AppIcon::deleteEmpty));
    }
    out.push_back(entry(QStringLiteral("کاغذ دیواری"), 4, AppIcon::wallpaper));
    out.push_back(entry(QStringLiteral("جابجایی"), 5, AppIcon::arrowLeftRight));
    return out;
}

// ---- Announcement slot ----

class AnnouncementSlotView : public Tappable {
public:
    // Both fetches can outlive this view, because a rebuild replaces the slot views while a
    // download runs; the guarded pointers turn a late answer into nothing. A fetch may also answer
    // before it returns, when the wall already holds the bytes.
    AnnouncementSlotView(HomeWall *wall, const CabinetSlot &slot, QWidget *parent) : Tappable(parent) {
        setObjectName(QStringLiteral("announcementSlot"));
        const QString image = slot.announcement ? slot.announcement->image.value_or(QString()) : QString();
        const QString lottie = slot.announcement ? slot.announcement->lottie.value_or(QString()) : QString();
        if (isWebAddress(lottie)) {
            // Over the banner; fetched from the web only, never a local path.
            animation_ = new LottieView(QString(), this);
            animation_->setObjectName(QStringLiteral("announcementAnimation"));
            animation_->setAttribute(Qt::WA_TransparentForMouseEvents);
            QPointer<LottieView> view(animation_);
            wall->fetchWebFile(lottie, [view, lottie](const QByteArray &bytes) {
                if (view) view->setData(bytes, lottie);
            });
        }
        if (isWebAddress(image)) {
            QPointer<AnnouncementSlotView> self(this);
            wall->fetchWebFile(image, [self](const QByteArray &bytes) {
                QPixmap p;
                if (self && p.loadFromData(bytes)) {
                    self->banner_ = p;
                    self->update();
                }
            });
        }
    }
    bool hasBanner() const { return !banner_.isNull(); }
    LottieView *animation() const { return animation_; }

protected:
    void resizeEvent(QResizeEvent *) override {
        // The top sixth stays free, level with the board of a decorated cabinet, so the animation
        // starts where the cabinets' bodies do.
        if (animation_)
            animation_->setGeometry(QRectF(0, height() / 6.0, width(), height() * 5.0 / 6.0).toRect());
    }
    void paintEvent(QPaintEvent *) override {
        if (banner_.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(0, height() / 6.0, width(), height() * 5.0 / 6.0);
        // Fits the whole banner in the box, centred sideways and aligned to its top: an 800 by
        // 1200 banner in a 376 by 829 box becomes 376 by 564.
        const QSizeF s = QSizeF(banner_.size()).scaled(box.size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRectF(box.center().x() - s.width() / 2, box.top(), s.width(), s.height()), banner_,
                     QRectF(banner_.rect()));
    }

private:
    QPixmap banner_;
    LottieView *animation_ = nullptr;
};

// ---- Wall ----

HomeWall::HomeWall(HomeHolder *holder, binders::BindersServices binderServices, WallHooks hooks,
                   QWidget *parent)
    : QWidget(parent), holder_(holder), binderServices_(std::move(binderServices)), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("homeWall"));
    // Fixed left to right, so slot positions and the scroll bar's value count from the left
    // whatever the application's direction.
    setLayoutDirection(Qt::LeftToRight);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("homeWallScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar would take its height from the slots' feet; the wheel scrolls the row instead.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wheel events over the row arrive at the viewport, so they are caught there; eventFilter
    // turns them into sideways scrolling.
    scroll_->viewport()->installEventFilter(this);
    // The row keeps the size placeSlots gives it; a resizable widget would be fitted to the
    // viewport instead.
    scroll_->setWidgetResizable(false);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    row_ = new WallRow(this);
    scroll_->setWidget(row_);
    if (holder_) connect(holder_, &StateHolderBase::stateChanged, this, &HomeWall::render);
    // The cards take the palette when they are made: a day/night switch makes them again.
    connect(ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, [this] {
        // The signature says nothing about colours, so without this render would keep the old
        // cards. A real signature starts with d or p and can never equal an empty one.
        signature_.clear();
        render();
    });
    render();
}

HomeWall::~HomeWall() = default;

bool HomeWall::eventFilter(QObject *watched, QEvent *event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint delta = wheel->angleDelta();
        // Takes the axis that moved most, so an ordinary wheel and a sideways one both work. A
        // usual notch away from the user gives 120 and moves the row 120 back toward its start;
        // the bar stops at its own limits.
        const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar *bar = scroll_->horizontalScrollBar();
        bar->setValue(bar->value() - step);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// done may run at once, later or not at all: with kept bytes it runs before the call returns,
// after a download it runs with the others waiting, and for a bad address, a missing hook or a
// failed load it is dropped. Callers have to manage without an answer.
void HomeWall::fetchWebFile(const QString &url, std::function<void(const QByteArray &)> done) {
    // Pictures come only through the application's media cache.
    if (!isWebAddress(url) || !hooks_.loadFile) return;
    if (const auto kept = downloads_.find(url); kept != downloads_.end()) {
        done(kept->second);
        return;
    }
    // One request per address, however many slot views wait for it.
    auto &waiting = waiting_[url];
    waiting.push_back(std::move(done));
    // A second waiter means a request is already running, and its answer will serve this one too.
    if (waiting.size() > 1) return;
    QPointer<HomeWall> self(this);
    hooks_.loadFile(url, this, [self, url](const QString &path) {
        if (!self) return;
        // The waiters are taken out before the result is checked, so a failed load clears the
        // address and a later call starts a new request. It also keeps the list steady if a
        // callback fetches again.
        auto node = self->waiting_.extract(url);
        QFile file(path);
        if (path.isEmpty() || node.empty() || !file.open(QIODevice::ReadOnly)) return;
        const QByteArray bytes = file.read(kMaxDownloadBytes);
        // Kept for slot views made by a later rebuild, which then get their picture without a new
        // request.
        self->downloads_[url] = bytes;
        for (const auto &callback : node.mapped()) callback(bytes);
    });
}

// Without a holder the wall counts as decorated.
bool HomeWall::decorated() const {
    return !(holder_ && holder_->state().largeFileItems);
}

// Null for an index outside the current views. cabinetAt relies on that, and also gives null where
// an announcement stands.
QWidget *HomeWall::slotAt(int index) const {
    return index >= 0 && index < int(slots_.size()) ? slots_[std::size_t(index)] : nullptr;
}

CabinetSlotView *HomeWall::cabinetAt(int index) const {
    return qobject_cast<CabinetSlotView *>(slotAt(index));
}

// A decorated wall with cabinet 4, title A, type 2, banner 1 and binder 9 of colour 3 named B
// gives d|s:4:A:2:1:9.3.B, with the comma at the end. Slots are joined in order, so a move counts
// as a change. An announcement counts by its id alone, and the wallpaper is left out because the
// row reads it when painting.
QString HomeWall::signatureOf(const HomeState &s) const {
    // What the slot views show; a state that changes none of it keeps them (and an open menu).
    QString out = decorated() ? QStringLiteral("d") : QStringLiteral("p");
    for (const CabinetSlot &slot : s.shelfSlots) {
        if (slot.holdsAnnouncement()) {
            out += QStringLiteral("|a:") +
                   (slot.announcement ? slot.announcement->_id.value_or(QString()) : QString());
            continue;
        }
        out += QStringLiteral("|s:%1:%2:%3:%4:")
                   .arg(slot.shelf.id)
                   .arg(slot.shelf.title.value_or(QString()))
                   .arg(slot.shelf.type.value_or(0))
                   .arg(slot.shelf.bannerColor.value_or(0));
        for (const auto &b : slot.binders)
            out += QStringLiteral("%1.%2.%3,")
                       .arg(b.kelvaro.id)
                       .arg(b.kelvaro.color)
                       .arg(b.kelvaro.name.value_or(QString()));
    }
    return out;
}

void HomeWall::render() {
    if (!holder_) return;
    const QString signature = signatureOf(holder_->state());
    if (signature != signature_) {
        signature_ = signature;
        rebuildSlots();
    }
    // Needed even when the slots stay, since wallpaper and tint are not in the signature.
    row_->update();
}

void HomeWall::rebuildSlots() {
    // deleteLater leaves the old views alive until the event loop runs again, so a rebuild that
    // starts inside a view's own tap handler does not pull the view from under the call.
    for (QWidget *w : slots_) w->deleteLater();
    slots_.clear();
    const HomeState &s = holder_->state();
    // Set before the views are made, because the cabinet cards lay out their insides from these
    // sizes in their constructors. placeSlots works them out again from the same numbers and gives
    // the announcements their size.
    geometry_ = homeWallGeometry(QSizeF(size()), int(s.shelfSlots.size()));
    for (int i = 0; i < int(s.shelfSlots.size()); ++i) {
        const CabinetSlot &slot = s.shelfSlots[std::size_t(i)];
        QWidget *view = nullptr;
        if (slot.holdsAnnouncement()) {
            auto *a = new AnnouncementSlotView(this, slot, row_);
            QPointer<HomeWall> self(this);
            const SlotRef ref = slotRefAt(s, i);
            a->onTap = [self, ref] {
                // The ref is turned into an index at the moment of the tap, not when the view was
                // made; a negative index ends at the range check in handleNotificationTap.
                if (self && self->holder_) self->handleNotificationTap(self->holder_->currentIndexOf(ref));
            };
            view = a;
        } else {
            view = new CabinetSlotView(this, i, slot, QSizeF(geometry_.w - 10, geometry_.e),
                                       geometry_.tallTiles, row_);
        }
        // A child added to a parent that is already visible stays hidden until it is shown.
        view->show();
        slots_.push_back(view);
    }
    placeSlots();
}

void HomeWall::placeSlots() {
    const int n = int(slots_.size());
    geometry_ = homeWallGeometry(QSizeF(size()), n);
    // Rounded up so the last slot is not cut by a fraction: 1930.3 becomes 1931. The height is the
    // whole wall's, since the row also paints what lies above and behind the slots.
    row_->resize(int(std::ceil(geometry_.wallWidth)), height());
    for (int i = 0; i < n; ++i) {
        // 5 apart on each side.
        slots_[std::size_t(i)]->setGeometry(
            QRectF(geometry_.leading + i * geometry_.w + 5, kSlotTop, geometry_.w - 10, geometry_.e)
                .toRect());
    }
}

void HomeWall::resizeEvent(QResizeEvent *) {
    scroll_->setGeometry(rect());
    const HomeWallGeometry next = homeWallGeometry(QSizeF(size()), int(slots_.size()));
    // Slot width and height follow from the wall's height alone. A change in width only moves the
    // existing views, and an open menu survives it; a change in height clears the signature to
    // force new cards, whose insides are laid out just once.
    if (std::abs(next.w - geometry_.w) > 0.5 || std::abs(next.e - geometry_.e) > 0.5) {
        signature_.clear();
        render();
    } else {
        placeSlots();
    }
}

void HomeWall::handleNotificationTap(int index) {
    if (!holder_ || index < 0 || index >= int(holder_->state().shelfSlots.size())) return;
    // Copies, not references: the event sent next asks for the removal of this very slot, and
    // references would point into the state that changes.
    const CabinetSlot slot = holder_->state().shelfSlots[std::size_t(index)];
    if (!slot.holdsAnnouncement() || !slot.announcement) return;
    const sync::Announcement a = *slot.announcement;
    // The announcement is taken off the desk whatever its action, even one that does nothing. The
    // removal goes first, then the seen mark, then the action, which may open another page.
    holder_->add(CabinetSlotRemoved{slotRefAt(holder_->state(), index)});
    if (a.unseen.value_or(false) && holder_) {
        holder_->add(AnnouncementSeen{a._id.value_or(QString())});
    }
    const AnnouncementTap tap = announcementTap(a, config::siteAddress());
    switch (tap.action) {
        case AnnouncementAction::update:
            showToast(kUpdateToast);
            if (hooks_.downloadUpdate) hooks_.downloadUpdate(tap.link);
            break;
        case AnnouncementAction::openLink:
            platform::openUrlText(tap.link);
            break;
        case AnnouncementAction::conversations:
            openPage(this, QStringLiteral("chat_list"));
            break;
        case AnnouncementAction::none:
            break;
    }
}

// closeMenu does nothing on a menu that is already shut, so openMenu_ need not be cleared when a
// menu closes by itself.
void HomeWall::takeOpenMenu(CabinetSlotView *slot) {
    if (openMenu_ && openMenu_ != slot) openMenu_->closeMenu();
    openMenu_ = slot;
}

namespace {

// One wallpaper of the picker: the picture, the check on the chosen one, and for a tintable
// wallpaper the six tint circles.
class WallpaperTile : public Tappable {
public:
    // The handlers hold the guarded holder and plain values and only send events. The tile's look
    // changes when a new state repaints it, not at the tap.
    WallpaperTile(QPointer<HomeHolder> holder, const db::Wallpapers &row, int index, QSize size,
                  QWidget *parent)
        : Tappable(parent), holder_(holder), row_(row), index_(index) {
        setObjectName(QStringLiteral("wallpaperTile_%1").arg(row.id));
        setFixedSize(size);
        const db::Id id = row.id;
        onTap = [holder, id] {
            if (holder) holder->add(WallpaperChosen{std::int64_t(id)});
        };
        if (row.type >= 2) {
            for (int tint = 1; tint <= 6; ++tint) {
                auto *circle = new Tappable(this);
                circle->setObjectName(QStringLiteral("wallpaperTint_%1").arg(tint));
                // Six circles, 30 wide and 29 apart, run from 15 to 190, which is the right end of
                // the bar paintEvent draws behind them (10 plus 180).
                circle->setGeometry(10 + 5 + (tint - 1) * 29, 5, 30, 30);
                circle->onTap = [holder, tint] {
                    if (holder) holder->add(WallpaperColourChosen{tint});
                };
                circles_.push_back(circle);
            }
        }
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath card;
        // The card's lower edge lies 10 below the widget, so the cut leaves the bottom corners
        // flatter than the top ones.
        card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, 10), 25, 25);
        p.fillPath(card, AppColors::surface);
        p.setClipPath(card);
        const std::int64_t tint = holder_ ? holder_->state().wallpaperColour : 1;
        db::Wallpapers shown = row_;
        // The first 17 tiles by position show their own colours: capping the type at 1 makes
        // wallpaperPicture skip the tint. The copy is changed, not row_, and the circles follow
        // the stored type.
        if (index_ < 17) shown.type = std::min<std::int64_t>(shown.type, 1);
        const QPixmap picture = wallpaperPicture(shown, tint);
        if (!picture.isNull()) {
            // Comes down to the tile's width times the picture's height over its width: a 400 by
            // 300 picture on a tile 200 wide is 150 high and repeats downward.
            const double h = 400.0 * width() / std::max(1, picture.width()) * picture.height() / 400.0;
            for (double y = 0; y < height(); y += std::max(1.0, h))
                p.drawPixmap(QRectF(0, y, width(), h), picture, QRectF(picture.rect()));
        }
        p.setClipping(false);
        const std::int64_t chosen = holder_ ? holder_->state().chosenWallpaper : 17;
        if (std::int64_t(row_.id) == chosen)
            paintIcon(p, QRectF(width() / 2.0 - 25, height() / 2.0 - 25, 50, 50), AppIcon::checkCircle,
                      QColor(0x17, 0xA8, 0x1A));
        if (!circles_.empty()) {
            QPainterPath bar;
            bar.addRoundedRect(QRectF(10, 0, 180, 40), 25, 25);
            p.fillPath(bar, AppColors::surface);
            for (int i = 0; i < int(circles_.size()); ++i) {
                // A circle's colour and mark are drawn here at the child's geometry, so they stay
                // on the area that takes the tap.
                const QRectF r = QRectF(circles_[std::size_t(i)]->geometry());
                p.setPen(QPen(AppColors::white, 2));
                p.setBrush(wallpaperTintColour(i + 1));
                p.drawEllipse(r.adjusted(1, 1, -1, -1));
                if (tint == i + 1) paintIcon(p, r.adjusted(6, 6, -6, -6), AppIcon::check, Qt::white);
            }
        }
    }

private:
    QPointer<HomeHolder> holder_;
    db::Wallpapers row_;
    int index_;
    std::vector<Tappable *> circles_;
};

}  // namespace

SheetRoute *HomeWall::openWallpaperPicker() {
    if (!holder_) return nullptr;
    QPointer<HomeHolder> holder(holder_);
    const double screenH = window() ? window()->height() : height();
    // The wallpapers are read once, when the sheet's content is built; later states only repaint
    // the tiles, and each connection ends with its tile.
    auto build = [holder, screenH](SheetRoute *) -> QWidget * {
        auto *list = new QScrollArea;
        list->setObjectName(QStringLiteral("wallpaperPicker"));
        list->setFrameShape(QFrame::NoFrame);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // At a window height of 1080 the tiles are 162 high and the list 192, which covers the
        // layout's 8 above and below and leaves 14 over.
        list->setFixedHeight(int(0.15 * screenH + 30));
        auto *strip = new QWidget;
        strip->setLayoutDirection(Qt::LeftToRight);
        auto *row = new QHBoxLayout(strip);
        row->setContentsMargins(4, 8, 4, 8);
        row->setSpacing(2);
        if (holder) {
            const HomeState &s = holder->state();
            for (int i = 0; i < int(s.wallpapers.size()); ++i) {
                auto *tile = new WallpaperTile(holder, s.wallpapers[std::size_t(i)], i,
                                               QSize(200, int(0.15 * screenH)), strip);
                row->addWidget(tile);
                // The marks follow the choice.
                QObject::connect(holder, &StateHolderBase::stateChanged, tile, [tile] { tile->update(); });
            }
        }
        // Holds a short strip of tiles to the left instead of spreading them out.
        row->addStretch(1);
        list->setWidget(strip);
        list->setWidgetResizable(true);
        return list;
    };
    SheetRouteOptions options;
    options.topRadius = 15;
    picker_ = pushSheetRoute(AppColors::sheetBackground, build, this, options);
    return picker_;
}

SearchDialog *HomeWall::openReorderDialog() {
    if (!holder_) return nullptr;
    QPointer<HomeHolder> holder(holder_);
    // The dialog works on a copy of the cabinets with the announcements left out, so the saved
    // order names cabinets only.
    std::vector<db::Shelves> cabinets;
    for (const CabinetSlot &slot : holder_->state().shelfSlots)
        if (!slot.holdsAnnouncement()) cabinets.push_back(slot.shelf);
    const double screenH = window() ? window()->height() : height();
    QPointer<SearchDialog> dialog;
    // Has no parent until body puts it into box, which then owns it. body fills this one list, so
    // running it twice would add the rows twice.
    auto *list = new QListWidget;
    auto body = [list, cabinets, screenH, holder]() -> QWidget * {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(10, 0, 10, 10);
        list->setParent(box);
        list->setObjectName(QStringLiteral("cabinetOrderList"));
        list->setLayoutDirection(Qt::RightToLeft);
        list->setDragDropMode(QAbstractItemView::InternalMove);
        list->setDefaultDropAction(Qt::MoveAction);
        list->setFrameShape(QFrame::NoFrame);
        QFont font = list->font();
        font.setPixelSize(20);
        list->setFont(font);
        for (const db::Shelves &s : cabinets) {
            auto *item = new QListWidgetItem(QIcon(iconPixmap(AppIcon::menu, 25, AppColors::textMuted)),
                                             s.title.value_or(QString()));
            // The id travels with the row while it is dragged, so the order can be read back even
            // when two cabinets share a title.
            item->setData(Qt::UserRole, QVariant::fromValue<qint64>(qint64(s.id)));
            item->setSizeHint(QSize(0, 50));
            item->setForeground(AppColors::secondaryText);
            list->addItem(item);
        }
        // A row is 50 high and the list stops at three quarters of the window: 6 cabinets give
        // 304, while 20 at a window height of 1080 give 814 and scroll.
        list->setFixedHeight(int(std::min(cabinets.size() * 50.0, 0.75 * screenH)) + 4);
        column->addWidget(list);
        column->addSpacing(10);
        AppButtonOptions save;
        save.text = QStringLiteral("ذخیره تغییرات");
        save.height = 55;
        save.cornerRadius = 10;
        QPointer<QListWidget> guard(list);
        save.onTap = [guard, holder, box] {
            if (!guard || !holder) return;
            // The order is read before the route is popped, since closing can destroy the list.
            // holder is asked again afterwards in case the closing took it too.
            std::vector<db::Id> order;
            for (int i = 0; i < guard->count(); ++i)
                order.push_back(db::Id(guard->item(i)->data(Qt::UserRole).toLongLong()));
            popNearestRoute(box);
            if (holder) holder->add(CabinetOrderSaved{std::move(order)});
        };
        auto *button = new AppButton(save, box);
        button->setObjectName(QStringLiteral("cabinetOrderSave"));
        column->addWidget(button);
        return box;
    };
    dialog = showFramedDialog(this, 550, QStringLiteral("جابجایی کمد ها"), AppIcon::wardrobe, true, body);
    return dialog;
}

// ---- Cabinet slot ----

CabinetSlotView::CabinetSlotView(HomeWall *wall, int index, const CabinetSlot &slot, QSizeF size,
                                 bool tallTiles, QWidget *parent)
    : QWidget(parent), wall_(wall), index_(index), slot_(slot), tallTiles_(tallTiles) {
    setObjectName(QStringLiteral("cabinetSlot_%1").arg(slot.shelf.id));
    // Index and cabinet id together name this slot in later events; the announcement id stays
    // empty because this view is made for cabinets only.
    ref_ = SlotRef{index, slot.shelf.id, {}};
    plain_ = !wall->decorated();
    if (plain_) {
        card_ = new PlainCard(wall, slot, size, tallTiles, this);
    } else {
        auto *decorated = new DecoratedCard(slot, size, tallTiles, this);
        previews_ = decorated->previews();
        card_ = decorated;
    }
    QPointer<CabinetSlotView> self(this);
    card_->onTap = [self] {
        if (self) self->openCabinet();
    };
    card_->onLongPress = [self] {
        if (self) self->openMenu();
    };

    // While the menu is open the shade lies over the card, so a tap outside the panel closes the
    // menu and does not open the cabinet.
    shade_ = new Tappable(this);
    shade_->setObjectName(QStringLiteral("cabinetMenuShade"));
    shade_->onTap = [self] {
        if (self) self->closeMenu();
    };
    shade_->hide();

    // Membership is asked only for a manager, so the access entry cannot appear for anyone else.
    // Without an account both stay false and the menu holds just wallpaper and reorder.
    bool manager = false, members = false;
    if (HomeHolder *h = wall->holder(); h && h->state().account) {
        manager = sync::isManagerLevel(*h->state().account);
        members = manager && sync::agencyHasMembers(*h->state().account);
    }
    entries_ = cabinetMenuEntries(manager, members);
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("cabinetMenu"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    // The selector names the panel, so the background and the round corners do not spread to the
    // rows inside it.
    panel_->setStyleSheet(QStringLiteral("#cabinetMenu { background: %1; border-top-left-radius: 15px; "
                                         "border-top-right-radius: 15px; }")
                              .arg(AppColors::raisedPanel.name()));
    panel_->setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(panel_);
    column->setContentsMargins(0, 5, 0, 0);
    column->setSpacing(0);
    auto *handle = new QWidget(panel_);
    handle->setFixedSize(int(kMenuHandleWidth), 4);
    handle->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 2px;").arg(AppColors::divider.name()));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    for (const MenuEntry &entry : entries_) {
        // An entry without an index becomes -1, for which runAction closes the menu and does
        // nothing more.
        const int action = entry.index.value_or(-1);
        auto *row = new MenuRow(
            [self, action] {
                if (self) self->runAction(action);
            },
            entry, panel_);
        row->setObjectName(QStringLiteral("cabinetMenuEntry_%1").arg(action));
        column->addWidget(row);
    }
    panel_->adjustSize();
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(200);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // An ease-out curve: quick at first, slowing toward its end.
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    slide_->setEasingCurve(curve);
    connect(slide_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { panel_->move(panel_->x(), v.toInt()); });
    // Comes after the card, shade, panel and animation exist, because resizeEvent and placePanel
    // use them.
    resize(size.toSize());
    placePanel(false);
}

CabinetSlotView::~CabinetSlotView() = default;

void CabinetSlotView::resizeEvent(QResizeEvent *) {
    card_->setGeometry(rect());
    shade_->setGeometry(rect());
    placePanel(false);
}

// menuOpen_ chooses the target, so callers set it first. In a slot 995 high a panel of 300 opens
// at 610, leaving 85 free beneath it, and closes to 1055, below the slot's edge, where the parent
// clips it. The animated path starts from the present y, so a menu reversed halfway does not jump.
// It moves y only and keeps the x of 35 from the last direct placement, half of the 70 taken off
// the width.
void CabinetSlotView::placePanel(bool animate) {
    const int w = std::max(0, width() - 70);
    const int h = panel_->sizeHint().height();
    const int open = height() - 85 - h;
    const int closed = height() + 360 - h;
    const int target = menuOpen_ ? open : closed;
    panel_->setFixedWidth(w);
    panel_->resize(w, h);
    if (animate) {
        slide_->stop();
        slide_->setStartValue(panel_->y());
        slide_->setEndValue(target);
        slide_->start();
    } else {
        panel_->move(35, target);
    }
    panel_->raise();
}

void CabinetSlotView::openMenu() {
    // At most one menu is open on the wall.
    wall_->takeOpenMenu(this);
    // The state comes first, then the shade over the card, then placePanel, which raises the panel
    // over the shade; with the shade raised last it would take the menu's taps.
    menuOpen_ = true;
    shade_->show();
    shade_->raise();
    placePanel(true);
}

void CabinetSlotView::closeMenu() {
    if (!menuOpen_) return;
    menuOpen_ = false;
    shade_->hide();
    placePanel(true);
}

void CabinetSlotView::runAction(int action) {
    closeMenu();
    // The entry opens a sheet, a dialog or a page next: the menu is out of sight before that one
    // is drawn (or takes its picture of the window), not sliding away beneath it.
    slide_->stop();
    // Comes after the stop, because a slide still running would go on moving the panel from its
    // old place.
    placePanel(false);
    HomeHolder *holder = wall_->holder();
    if (holder == nullptr) return;
    switch (action) {
        case 0:
            chooseBinders();
            break;
        case 1:
            editCabinet();
            break;
        case 2:
            holder->add(CabinetAccessRequested{ref_});
            break;
        case 3:
            confirmDelete();
            break;
        case 4:
            wall_->openWallpaperPicker();
            break;
        case 5:
            wall_->openReorderDialog();
            break;
        default:
            break;
    }
}

// The refresh holds the holder and the ref, not this view, because a rebuild may delete the view
// while the page is open; the event then still names the same cabinet.
void CabinetSlotView::openWithRefresh(const DesktopPageRequest &request) {
    QPointer<HomeHolder> holder(wall_->holder());
    const SlotRef ref = ref_;
    auto refresh = [holder, ref] {
        if (holder) holder->add(CabinetSlotRefreshed{ref});
    };
    // A desktop page stands beside the desk: the slot is read again at once; a pushed page
    // re-reads it when it closes.
    if (inDesktopMode()) {
        openDesktopPage(this, request);
        refresh();
    } else {
        openPage(this, request.routeName, request.query, PageCallbacks{{}, refresh});
    }
}

void CabinetSlotView::openCabinet() {
    const PageQuery query{{QStringLiteral("shelves_id"), QString::number(slot_.shelf.id)}};
    // The page's picture is passed as the cabinet's type number in text, with 0 for a cabinet that
    // has none.
    openWithRefresh(DesktopPageRequest{slot_.shelf.title.value_or(QString()), QStringLiteral("kelvaro"),
                                       QStringLiteral("image"), QString::number(slot_.shelf.type.value_or(0)),
                                       query});
}

void CabinetSlotView::chooseBinders() {
    const PageQuery query{{QStringLiteral("shelves_id"), QString::number(slot_.shelf.id)}};
    openWithRefresh(DesktopPageRequest{QStringLiteral("انتخاب کلوارو کمد"), QStringLiteral("kelvaro_select"),
                                       QStringLiteral("icon"), QStringLiteral("wardrobe"), query});
}

void CabinetSlotView::editCabinet() {
    QPointer<HomeHolder> holder(wall_->holder());
    const SlotRef ref = ref_;
    const routes::FirstCabinetQuery args{false, std::int64_t(slot_.shelf.id)};
    PageCallbacks callbacks;
    // The replace event goes by index, so the ref is looked up when the result arrives. A result
    // of another type, or a cabinet no longer on the desk, replaces nothing.
    callbacks.onResult = [holder, ref](const QVariant &result) {
        if (!holder || !result.canConvert<sync::CabinetSlot>()) return;
        const int index = holder->currentIndexOf(ref);
        if (index >= 0) holder->add(CabinetSlotReplaced{result.value<sync::CabinetSlot>(), index});
    };
    // Whatever the editor hands back, the slot is read again once it has closed.
    callbacks.onClosed = [holder, ref] {
        if (holder) holder->add(CabinetSlotRefreshed{ref});
    };
    if (inDesktopMode()) {
        openDesktopPage(this, DesktopPageRequest{QStringLiteral("ویرایش کمد"), QStringLiteral("shelves"),
                                                 QStringLiteral("icon"), QStringLiteral("wardrobe"),
                                                 routes::cabinetEditorQuery(args)});
    } else {
        routes::openCabinetEditor(this, args, std::move(callbacks));
    }
}

void CabinetSlotView::confirmDelete() {
    QPointer<HomeHolder> holder(wall_->holder());
    const SlotRef ref = ref_;
    AppSheet sheet;
    sheet.title = kSureTitle;
    sheet.message = QStringLiteral("در صورت تایید فایل ها و کلوارو های داخل این کمد از بین نمی رود!");
    sheet.confirmLabel = kSureConfirm;
    // The second button gets no handler here, so cancelling sends no event.
    sheet.secondLabel = kSureCancel;
    sheet.animationPath = assetsFolder() + kDeleteShelfAnimation;
    // The sheet names the cabinet it was opened for, not whatever stands at its index later.
    sheet.onConfirm = [holder, ref] {
        // The same event takes a tapped announcement off the desk; what the ref carries tells the
        // two apart.
        if (holder) holder->add(CabinetSlotRemoved{ref});
    };
    showAppSheet(std::move(sheet), this);
}

}  // namespace kelvaro::main
