#pragma once
// The home-screen widget channel "kelvaro_widget" of the phone build. Nothing answers it on
// the desktop, so a refresh request reports "not available".

#include <QString>

namespace kelvaro::platform {

inline constexpr const char *kHomeWidgetChannel = "kelvaro_widget";

struct HomeWidgetAnswer {
    bool available = false;
    bool result = false;
    QString error;
};

// "updateWidget" with the widget's names; on the desktop: not available, false.
HomeWidgetAnswer invokeUpdateWidget();

// The platform's true or false.
bool updateHomeWidget();

}  // namespace kelvaro::platform
