#pragma once
// The routes whose pages need the shell's own parts (its restart, window mode, start pages),
// and what the home desk takes from the shell.

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>

#include "features/main/register_routes.h"
#include "features/shared/route_table.h"

namespace kelvaro::app {

class AppServices;
struct RouteState;

// `login`, over the service at that base address.
void registerLoginRoutes(RouteTable &routes, AppServices &services, const QString &baseAddress);
// `settings` and `settings_design`: they restart the shell and switch its window mode.
void registerSettingsShellRoutes(RouteTable &routes, AppServices &services);
main::HomeShellHooks homeShellHooks(AppServices &services);
// The shell's quick search (its key and the taskbar's field) over the local store.
void installQuickSearch(AppServices &services);

// The page of the route `image_cropper`.
QWidget *buildImageCropperPage(const RouteState &state);
// Opens the image cropper for the picture at the path over `from`; the callback gets the
// cropped JPEG bytes, and is not called when the user leaves or the picture cannot be read.
bool openImageCropper(QWidget *from, const QString &path, std::function<void(QByteArray)> onCropped);

}  // namespace kelvaro::app
