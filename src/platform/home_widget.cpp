/*
 * Answers a widget refresh with a fixed failure, which updateHomeWidget reduces to its false
 * result.
 */
#include "platform/home_widget.h"

namespace kelvaro::platform {

HomeWidgetAnswer invokeUpdateWidget() {
    HomeWidgetAnswer answer;
    answer.error = QStringLiteral("not available");
    return answer;
}

bool updateHomeWidget() {
    return invokeUpdateWidget().result;
}

}  // namespace kelvaro::platform
