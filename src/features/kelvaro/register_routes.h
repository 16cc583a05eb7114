#pragma once
// The routes of this feature, as the app registers them at start-up.

#include "features/shared/route_table.h"
#include "features/shared/screen_context.h"

namespace kelvaro::kelvaro_page {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context);

}  // namespace kelvaro::kelvaro_page
