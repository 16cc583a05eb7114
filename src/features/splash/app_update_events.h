#pragma once
// The splash controller's events; each step adds the next at its end.

namespace kelvaro::splash {

struct AppUpdateStarted {};
// The update step: reachability, the version check, the packs, the wallpapers, the build rule.
struct CheckForUpdates {};
// The local-data step: the form import, the settings row, the place list.
struct PrepareLocalData {};
// The decision: login, initial synchronisation or the home desk.
struct ContinueStartup {
    bool delay = false;
};

}  // namespace kelvaro::splash
