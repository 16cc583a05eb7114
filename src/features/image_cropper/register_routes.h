#pragma once
// The routes of this feature, as the app registers them at start-up.

#include "features/shared/route_table.h"
#include "features/shared/screen_context.h"

namespace kelvaro::image_cropper {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context);
// The cropper page for the route's argument, the picture's path.
QWidget *buildCropperPage(const RouteArgument &argument);

}  // namespace kelvaro::image_cropper
