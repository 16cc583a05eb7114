#pragma once
// The app's one ScreenContext over its services: made on first use, kept by the services, handed
// to every page the app builds.

#include "features/shared/listing/listing_editor_sheet.h"
#include "features/shared/screen_context.h"

namespace kelvaro::app {

class AppServices;

ScreenContextRef screenContext(AppServices &services);
// The listing sheets' services over the container, the context's dialogs with them.
ListingSheetServices listingSheetServices(AppServices &services);

}  // namespace kelvaro::app
