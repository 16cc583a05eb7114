#pragma once
// The routes whose pages the features build: start-up registers their builders once the
// services exist, each feature's through its register_routes.h over the ScreenContext, the few
// that need the shell's own parts here. A route without a builder keeps its placeholder page.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvaro::db {
struct Settings;
}
namespace kelvaro::lock {
class AppLockDialog;
}

namespace kelvaro::app {

class AppServices;

// baseAddress: the service's base address the app runs against (empty: the configured one).
// A list of calls, one per feature.
void registerFeaturePages(AppServices &services, const QString &baseAddress);

// Covers the window with the application lock when locking is on; call once the store is
// open and before the desk is shown. With no open store there is no desk to guard. Gives the
// lock that covers the window (one already standing is kept), none when locking is off.
lock::AppLockDialog *guardWindowWithLock(AppServices &services, QWidget *window);

// The pages the login and the splash show in their own place, and where they lead.
QWidget *makeLoginPage(AppServices &services, const QString &baseAddress, bool addAccount,
                       QWidget *parent = nullptr);
QWidget *makeInitialSyncPage(AppServices &services, const QString &baseAddress, QWidget *parent);
// The router that hosts `from` (else the one in front) replaces its pages by the home desk.
void openHomeDesk(QPointer<QWidget> from, bool openDoor);
// The page of the route `kelvaro` over the cabinet with that local id (0 when none).
QWidget *makeKelvaroPage(AppServices &services, std::optional<qint64> shelvesId);
struct RouteState;
// The page of the route `image_cropper`.
QWidget *buildImageCropperPage(const RouteState &state);
// Opens the image cropper for the picture at the path over `from`; the callback gets the
// cropped JPEG bytes, and is not called when the user leaves or the picture cannot be read.
bool openImageCropper(QWidget *from, const QString &path, std::function<void(QByteArray)> onCropped);
// The home desk of the route `main`, over its own holder.
QWidget *makeHomePage(AppServices &services, bool openDoor);
// Makes the row the app-wide settings.
void publishSettings(AppServices &services, const db::Settings &row);

}  // namespace kelvaro::app
