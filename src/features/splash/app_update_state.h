#pragma once
// What the splash page shows: its status and the flags of its layers.

namespace kelvaro::splash {

enum class AppUpdateStatus { open, error, navigateToHome, navigateToCloud, navigateToLogin };

struct AppUpdateState {
    AppUpdateStatus status = AppUpdateStatus::open;
    // The two logo animations play.
    bool animate = false;
    // The two logo animation layers are present.
    bool showAnimation = false;
    // The still logo layer is present.
    bool showLogo = false;
    // The status panel is present.
    bool showProgress = false;
    // The running transfer: bytes of a download, or entries of an archive being unpacked.
    int total = 1;
    int received = 0;
    // On the error status: the update step can be run again.
    bool canRetry = false;
    // On the error status: assets of an earlier start are in place and the start can go on
    // with them.
    bool canContinue = false;

    bool operator==(const AppUpdateState &) const = default;
};

}  // namespace kelvaro::splash
