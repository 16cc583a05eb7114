#include "features/desktop/taskbar_holder.h"

#include "data/sync/local_store.h"

namespace kelvaro::desktop {

sync::AccountScope TaskbarHolder::accountScope() const {
    if (local_ == nullptr) return {};
    try {
        return sync::currentAccount(*local_);
    } catch (const std::exception &) {
        // Before a store is open nobody is signed in.
        return {};
    }
}

TaskbarSearchResult TaskbarHolder::search(const QString &mode, const QString &text) const {
    if (text.isEmpty() || local_ == nullptr) return {};
    try {
        return runTaskbarQuickSearch(mode, text, local_->entityBox<sync::FileRepository>());
    } catch (const std::exception &) {
        // No open store: nothing to search.
        return {};
    }
}

}  // namespace kelvaro::desktop
