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

private:
    LocalStore *local_;
    Changed changed_;
};

}  // namespace kelvaro::sync
