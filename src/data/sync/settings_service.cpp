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

}  // namespace kelvaro::sync
