#pragma once
// The wide bottom sheet: any content from the bottom edge, growing up to the full height, at
// most 500 wide, with rounded top corners on the theme's sheet background.

#include <QWidget>
#include <functional>

namespace kelvaro {

class SheetRoute;

inline constexpr double kWideSheetMaxWidth = 500;
inline constexpr double kWideSheetTopRadius = 15;

SheetRoute *showWideBottomSheet(const std::function<QWidget *(SheetRoute *)> &frame, QWidget *context);

}  // namespace kelvaro
