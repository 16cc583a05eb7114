// The pages of the initial synchronisation and the change payload of the sync check, read
// into a real store. A malformed page may only end its import with an error the callers catch.

#include <map>

#include "common/json_reader.h"
#include "data/sync/import/record_import.h"
#include "data/sync/initial_sync/initial_sync_service.h"
#include "fuzz_support.h"

using kelvaro::fuzz::tryImport;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    kelvaro::fuzz::startProcess(argc, argv);
    kelvaro::fuzz::fuzzStore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace kelvaro;
    using namespace kelvaro::sync;
    const auto page = tryParseJsonBounded(fuzz::textOf(data, size));
    if (!page) return 0;
    LocalStore &local = fuzz::fuzzStore();
    InitialSyncLocalSource source(local);
    // The maps are declared outside the guarded calls because later imports read them. An import
    // that throws never reaches its assignment, so its map stays empty and the pages that depend
    // on it still run, with nothing to look up.
    std::map<QString, Id> agents;
    std::map<QString, db::Contact> contacts;
    std::map<QString, db::District> districts;
    std::map<QString, db::Hashtag> hashtags;
    std::map<QString, db::Kelvaro> binders;
    tryImport([&] { agents = source.importAgentsPage(*page); });
    tryImport([&] { source.importNotesPage(*page); });
    tryImport([&] { source.importTasksPage(*page); });
    tryImport([&] { contacts = source.importContactsPage(*page); });
    tryImport([&] { districts = source.importDistrictsPage(*page); });
    tryImport([&] { hashtags = source.importHashtagsPage(*page); });
    tryImport([&] { binders = source.importBindersPage(*page); });
    // Has to follow the binders import, whose map it takes.
    tryImport([&] { source.importShelvesPage(*page, binders); });
    // Takes four of the maps, so the agents, contacts, districts and hashtags imports must all
    // come before it. Run earlier, it would only ever see empty maps.
    tryImport([&] { source.importFilesPage(*page, agents, districts, hashtags, contacts); });
    tryImport([&] { source.importFilesNotSeenPage(*page); });
    tryImport([&] { source.importFileActivityPage(*page); });
    // Goes to the store directly and comes last, so the payload is applied over whatever the page
    // imports have just written.
    tryImport([&] { applySyncPayload(local, *page); });
    return 0;
}
