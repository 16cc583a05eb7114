#pragma once
// The settings row and its file card template, stored and then handed to whoever shows them
// (the app makes the row current and rebuilds its views).
//
//   SettingsService settings(local, services.settingsChanged);
//   settings.setFileItemTemplate(chosenTemplate);

#include <functional>
#include <optional>

#include "data/sync/local_store.h"

namespace kelvaro::sync {

class SettingsService {
public:
    using Changed = std::function<void(const db::Settings &)>;
    SettingsService(LocalStore &local, Changed settingsChanged)
        : local_(&local), changed_(std::move(settingsChanged)) {}

    // The current row takes the template (stored first when given) or none, then is saved and
    // announced.
    void setFileItemTemplate(std::optional<db::FileItemTemplate> fileItemTemplate);
    // Stores the row (its template with it), makes it the cached row and calls the callback.
    void saveSettingsAndNotify(db::Settings settings);

    // Each reads the current row, sets its field(s) and saves it as saveSettingsAndNotify does.
    void setOpenStartingDoor(bool on);
    void setOldFilesReminder(bool on);
    void setFileColorByClip(bool on);
    void setAppLockSettingValue(bool locked);
    // Takes the salted digest of the new passcode (never the passcode) and turns the lock on.
    void setAppLockPin(const QString &digest);
    // The wrong passcode tries since the last unlock.
    void setLockFailures(int failures);
    void setFingerprintUnlock(bool on);

    db::Settings currentSettings() const;

private:
    LocalStore *local_;
    Changed changed_;
};

}  // namespace kelvaro::sync
