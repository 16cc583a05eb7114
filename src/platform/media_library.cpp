#include "platform/media_library.h"

#include <mpv/client.h>

#include <clocale>

namespace kelvaro::platform {

std::optional<QString> initMediaLibrary() {
    // libmpv refuses to start under any numeric locale but "C".
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle *handle = mpv_create();
    if (handle == nullptr) return QStringLiteral("mpv_create failed");
    mpv_set_option_string(handle, "vo", "null");
    mpv_set_option_string(handle, "ao", "null");
    const int rc = mpv_initialize(handle);
    std::optional<QString> error;
    if (rc < 0) error = QString::fromUtf8(mpv_error_string(rc));
    // Players make their own handles; this one only proves the library works here.
    mpv_terminate_destroy(handle);
    return error;
}

}  // namespace kelvaro::platform
