#pragma once
// What the taskbar reads from the store: the signed-in account its shortcuts follow, and the
// quick search of its field. The taskbar only asks.
//
//   TaskbarHolder holder(&local);
//   const TaskbarSearchResult r = holder.search(kSearchModeCode, "۱۲۳");

#include <QString>

#include "data/sync/account_scope.h"
#include "features/desktop/quick_search.h"

namespace kelvaro::sync {
class LocalStore;
}

namespace kelvaro::desktop {

class TaskbarHolder {
public:
    // No store: nobody is signed in and nothing is found.
    explicit TaskbarHolder(sync::LocalStore *local) : local_(local) {}

    // The signed-in account; an empty one before the store is open.
    sync::AccountScope accountScope() const;
    // The field submitted in a mode; an empty text or a closed store finds nothing.
    TaskbarSearchResult search(const QString &mode, const QString &text) const;

private:
    sync::LocalStore *local_;
};

}  // namespace kelvaro::desktop
