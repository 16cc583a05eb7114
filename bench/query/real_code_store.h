#pragma once
// A generated store with the codes the service really uses: trade types 1–16 (8 live kinds and
// their archived twins), property types 50–68 with their 19 "property" form toggles, 200
// binders over those kinds in ten cabinets of twenty, the first cabinet shared with the agent.
// Shared by the list benchmarks; each store lives in a temporary folder of its own.

#include <QTemporaryDir>
#include <vector>

#include "data/sync/local_store.h"

namespace kelvaro::bench {

struct RealCodeStore {
    QTemporaryDir dir;
    sync::LocalStore local;
    db::User owner, agent;
    std::vector<db::Id> agentBinders;  // the 20 of the 200 binders the agent sees

    explicit RealCodeStore(int fileCount);
    sync::FileRepository &files() { return local.entityBox<sync::FileRepository>(); }
    void signInAsOwner() { local.currentUser = owner; }
    void signInAsAgent() { local.currentUser = agent; }
};

}  // namespace kelvaro::bench
