#pragma once
// What happens to the synchronisation screen: the page opens, the run starts, the worker reports.

#include <QString>

namespace kelvaro::initial_sync {

struct SyncScreenOpened {};
struct SyncRunRequested {};
struct SyncProgressed {
    double progress = 0;
};
struct SyncRunFinished {};
// The worker stopped early, or its store could not be taken over or given back.
struct SyncRunFailed {
    QString message;
};
// The user asks for another run after a failure.
struct SyncRetryRequested {};

}  // namespace kelvaro::initial_sync
