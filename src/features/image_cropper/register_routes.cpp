/*
 * Registers the cropper page under its route name and builds it from the route argument; an
 * argument that is not text gives an empty path.
 */
#include "features/image_cropper/register_routes.h"

#include "features/image_cropper/image_cropper_page.h"

namespace kelvaro::image_cropper {

QWidget *buildCropperPage(const RouteArgument &argument) {
    QString path;
    if (const auto *text = std::get_if<QString>(&argument)) path = *text;
    return new ImageCropperPage(path);
}

void registerRoutes(RouteTable &routes, const ScreenContextRef &) {
    routes.add(QStringLiteral("image_cropper"), buildCropperPage);
}

}  // namespace kelvaro::image_cropper
