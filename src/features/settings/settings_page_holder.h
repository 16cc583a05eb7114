#pragma once
// The settings menu's state holder: it reads the signed-in account the menu's entries depend on.
//
//   SettingsPageHolder holder([&] { return sync::currentAccount(local); });

#include <functional>
#include <optional>

#include "common/state_holder.h"
#include "data/sync/account_scope.h"

namespace kelvaro::settings {

enum class SettingsPageStatus { open, normal };

struct SettingsPageState {
    SettingsPageStatus status = SettingsPageStatus::open;
    std::optional<sync::AccountScope> account;
};

struct LoadSettingsPage {};

class SettingsPageHolder : public StateHolder<SettingsPageHolder, SettingsPageState, LoadSettingsPage> {
    Q_OBJECT
public:
    // Receives the load event at once unless told not to.
    explicit SettingsPageHolder(std::function<sync::AccountScope()> account, bool loadNow = true,
                                QObject *parent = nullptr);
    void handle(const LoadSettingsPage &);

private:
    std::function<sync::AccountScope()> account_;
};

}  // namespace kelvaro::settings
