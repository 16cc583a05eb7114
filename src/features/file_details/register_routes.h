#pragma once
// The routes of this feature, as the app registers them at start-up.

#include "features/shared/route_table.h"
#include "features/shared/screen_context.h"

#include <cstdint>
#include <functional>

#include "data/db/entities.h"

namespace kelvaro::file_details {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context,
                    std::function<QString(db::Id, std::int64_t pageType)> editorQuery);

}  // namespace kelvaro::file_details
