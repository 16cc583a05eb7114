#pragma once
// The media player library (libmpv), initialised once at start-up before any window.

#include <QString>
#include <optional>

namespace kelvaro::platform {

// None when the library initialised; else the library's own error text.
std::optional<QString> initMediaLibrary();

}  // namespace kelvaro::platform
