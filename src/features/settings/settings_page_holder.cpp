/*
 * Answers each load event by calling the given account function and publishing the result with
 * status normal.
 */
#include "features/settings/settings_page_holder.h"

namespace kelvaro::settings {

SettingsPageHolder::SettingsPageHolder(std::function<sync::AccountScope()> account, bool loadNow,
                                       QObject *parent)
    : StateHolder(SettingsPageState{}, parent), account_(std::move(account)) {
    if (loadNow) add(LoadSettingsPage{});
}

void SettingsPageHolder::handle(const LoadSettingsPage &) {
    SettingsPageState next;
    next.status = SettingsPageStatus::normal;
    // Without a function a default account is stored, so the optional is set after every load.
    next.account = account_ ? account_() : sync::AccountScope{};
    emitState(std::move(next));
}

}  // namespace kelvaro::settings
