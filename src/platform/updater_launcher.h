#pragma once
// Starting the separate updater program in the application's place. The caller decides
// what happens next (the application ends only once the updater has been started).

#include <QString>

namespace kelvaro::platform {

struct LaunchResult {
    bool started = false;
    QString error;
};

class UpdaterLauncher {
public:
    virtual ~UpdaterLauncher() = default;
    // Starts the updater with the parameter "p1"; the update archive already lies in place.
    virtual LaunchResult startUpdater() = 0;
};

// The program "kelvaro_updater.exe" in the folder "updater" beside the running program,
// started detached.
class DetachedUpdaterLauncher final : public UpdaterLauncher {
public:
    // Empty: the folder of the running program's executable.
    explicit DetachedUpdaterLauncher(QString programFolder = {});

    QString updaterProgramPath() const;
    LaunchResult startUpdater() override;

private:
    QString programFolder_;
};

}  // namespace kelvaro::platform
