#pragma once
// The pop-in of the overlay menus that open beside a tile or card.

namespace kelvaro {

// The menu's scale at a time since it opened: 0.8 up to 1.05 over the first 90 ms, then down by
// 0.95 over the next 90, both eased in and out (cubic).
double overlayMenuPopScale(double elapsedMs);

}  // namespace kelvaro
