#pragma once
// The home wall: a tiled wallpaper with its border strip and floor, and on it the row of slots
// (cabinet cards with their menu, and announcements), scrolling sideways together. The wall
// is a self-contained view over the page's HomeHolder.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "common/image_loader.h"
#include "common/navigation.h"
#include "common/widgets/small_controls.h"
#include "features/main/home_holder.h"
#include "features/shared/binders/binders_holder.h"

class QScrollArea;
class QVariantAnimation;

namespace kelvaro {
class SheetRoute;
class SearchDialog;
}  // namespace kelvaro

namespace kelvaro::main {

struct HomeWallGeometry {
    double a = 0;  // usable height
    double e = 0;  // slot height
    double w = 0;  // slot width
    bool tallTiles = true;
    bool fits = true;      // the row fits the width: centred
    double wallWidth = 0;  // the screen's width, or the row's when wider
    double leading = 0;    // where the first slot starts
};
HomeWallGeometry homeWallGeometry(const QSizeF &screen, int slotCount);

// Rows and columns of the wallpaper grid covering the wall.
struct WallpaperGrid {
    int rows = 1;
    int columns = 1;
    double tile = 0;
};
WallpaperGrid wallpaperGrid(double slotHeight, double wallWidth);

// What a tap on an announcement does besides removing it.
enum class AnnouncementAction { none, update, openLink, conversations };
struct AnnouncementTap {
    AnnouncementAction action = AnnouncementAction::none;
    QString link;  // the announcement's url, or the site's address when it has none
};
AnnouncementTap announcementTap(const sync::Announcement &announcement, const QString &siteAddress);
// http or https with a host: the only addresses banners and animations are fetched from.
bool isWebAddress(const QString &text);

// The menu entries a rank sees (0 choose binders, 1 edit, 2 access, 3 delete, 4 wallpaper, 5 move).
std::vector<MenuEntry> cabinetMenuEntries(bool managerLevel, bool agencyHasMembers);

// What the wall asks of the shell.
struct WallHooks {
    // The new version's download under the updater's allowance.
    std::function<void(const QString &link)> downloadUpdate;
    // The media cache: an announcement's picture or animation is fetched once, not again by
    // every new desk. Empty: pictures and animations at web addresses are not shown.
    ImageLoader loadFile;
};

class CabinetSlotView;
class AnnouncementSlotView;

class HomeWall : public QWidget {
    Q_OBJECT
public:
    HomeWall(HomeHolder *holder, binders::BindersServices binderServices, WallHooks hooks,
             QWidget *parent = nullptr);
    ~HomeWall() override;

    HomeHolder *holder() const { return holder_; }
    const HomeWallGeometry &geometryNow() const { return geometry_; }
    int slotCount() const { return int(slots_.size()); }
    QWidget *slotAt(int index) const;
    CabinetSlotView *cabinetAt(int index) const;
    QScrollArea *scrollArea() const { return scroll_; }
    bool decorated() const;
    const binders::BindersServices &binderServices() const { return binderServices_; }
    const WallHooks &hooks() const { return hooks_; }
    // A banner or animation over http(s), fetched once for the wall's life: the slots are made
    // again on every change of the row and on a day/night switch.
    void fetchWebFile(const QString &url, std::function<void(const QByteArray &)> done);

    // The tap on an announcement slot.
    void handleNotificationTap(int index);
    // The menu's wallpaper picker and reorder dialog.
    SheetRoute *openWallpaperPicker();
    SearchDialog *openReorderDialog();
    // The slot whose menu opens now; the one open before closes.
    void takeOpenMenu(CabinetSlotView *slot);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void rebuildSlots();
    void placeSlots();
    QString signatureOf(const HomeState &state) const;

    QPointer<HomeHolder> holder_;
    binders::BindersServices binderServices_;
    WallHooks hooks_;
    QScrollArea *scroll_;
    QWidget *row_;
    std::vector<QWidget *> slots_;
    HomeWallGeometry geometry_;
    QString signature_;
    std::map<QString, QByteArray> downloads_;
    std::map<QString, std::vector<std::function<void(const QByteArray &)>>> waiting_;
    QPointer<SheetRoute> picker_;
    QPointer<CabinetSlotView> openMenu_;
};

// One cabinet: the decorated or the plain card, with the menu that slides up over it.
class CabinetSlotView : public QWidget {
    Q_OBJECT
public:
    CabinetSlotView(HomeWall *wall, int index, const CabinetSlot &slot, QSizeF size, bool tallTiles,
                    QWidget *parent = nullptr);
    ~CabinetSlotView() override;

    const CabinetSlot &slot() const { return slot_; }
    int index() const { return index_; }
    bool menuOpen() const { return menuOpen_; }
    bool plainCard() const { return plain_; }
    const std::vector<MenuEntry> &menuEntries() const { return entries_; }
    QWidget *menuPanel() const { return panel_; }
    int previewCount() const { return previews_; }

    void openMenu();
    void closeMenu();
    // Runs a menu entry (closing the menu first).
    void runAction(int action);
    void openCabinet();
    void openWithRefresh(const DesktopPageRequest &request);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePanel(bool animate);
    void chooseBinders();
    void editCabinet();
    void confirmDelete();

    HomeWall *wall_;
    int index_;
    CabinetSlot slot_;
    SlotRef ref_;
    bool tallTiles_;
    bool plain_ = false;
    bool menuOpen_ = false;
    int previews_ = 0;
    Tappable *card_ = nullptr;
    Tappable *shade_ = nullptr;
    QWidget *panel_ = nullptr;
    QVariantAnimation *slide_ = nullptr;
    std::vector<MenuEntry> entries_;
};

}  // namespace kelvaro::main
