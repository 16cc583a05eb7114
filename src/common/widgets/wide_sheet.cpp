#include "common/widgets/wide_sheet.h"

#include "common/widgets/app_sheet.h"
#include "common/widgets/palette.h"

namespace kelvaro {

SheetRoute *showWideBottomSheet(const std::function<QWidget *(SheetRoute *)> &frame, QWidget *context) {
    SheetRouteOptions options;
    options.topRadius = kWideSheetTopRadius;
    options.maxWidth = kWideSheetMaxWidth;
    return pushSheetRoute(AppColors::sheetBackground, frame, context, options);
}

}  // namespace kelvaro
