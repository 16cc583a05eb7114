#include "data/sync/settings_service.h"

#include <memory>

#include "data/sync/store_access.h"

namespace kelvaro::sync {

void SettingsService::setFileItemTemplate(std::optional<db::FileItemTemplate> fileItemTemplate) {
    auto &settings = local_->entityBox<SettingsRepository>();
    db::Settings row = getSettings(settings);
    if (fileItemTemplate) {
        putInBoxByType(settings, *fileItemTemplate);
        row.fileItemTemplateId.setTarget(std::make_shared<db::FileItemTemplate>(std::move(*fileItemTemplate)));
    } else {
        row.fileItemTemplateId.clear();
    }
    saveSettingsAndNotify(std::move(row));
}

void SettingsService::saveSettingsAndNotify(db::Settings settings) {
    auto &repo = local_->entityBox<SettingsRepository>();
    storeEntity(repo, settings);
    // getSettings answers from this cache first.
    repo.cachedSettings = settings;
    if (changed_) changed_(settings);
}

db::Settings SettingsService::currentSettings() const {
    return getSettings(local_->entityBox<SettingsRepository>());
}

void SettingsService::setOpenStartingDoor(bool on) {
    db::Settings row = currentSettings();
    row.openStartingDoor = on;
    saveSettingsAndNotify(std::move(row));
}

void SettingsService::setOldFilesReminder(bool on) {
    db::Settings row = currentSettings();
    row.oldFiles = on;
    saveSettingsAndNotify(std::move(row));
}

void SettingsService::setFileColorByClip(bool on) {
    db::Settings row = currentSettings();
    row.fileColor = on;
    saveSettingsAndNotify(std::move(row));
}

void SettingsService::setAppLockSettingValue(bool locked) {
    db::Settings row = currentSettings();
    row.locked = locked;
    saveSettingsAndNotify(std::move(row));
}

void SettingsService::setAppLockPin(const QString &digest) {
    db::Settings row = currentSettings();
    row.lockPassword = digest;
    row.locked = true;
    saveSettingsAndNotify(std::move(row));
}

void SettingsService::setLockFailures(int failures) {
    db::Settings row = currentSettings();
    if (row.lockFailures == failures) return;
    row.lockFailures = failures;
    saveSettingsAndNotify(std::move(row));
}

void SettingsService::setFingerprintUnlock(bool on) {
    db::Settings row = currentSettings();
    row.canUnlockUsingFingerprint = on;
    saveSettingsAndNotify(std::move(row));
}

}  // namespace kelvaro::sync
