// Record import: one record of the service read by every importer into a real store. A
// malformed record may only end its import with an error the callers catch.


#include "common/json_reader.h"
#include "data/sync/import/record_import.h"
#include "fuzz_support.h"

using kelvaro::fuzz::tryImport;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    kelvaro::fuzz::startProcess(argc, argv);
    // The store is built on its first use; asking for it here keeps that work out of the first
    // input's run.
    kelvaro::fuzz::fuzzStore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace kelvaro::sync;
    const auto record = kelvaro::tryParseJsonBounded(kelvaro::fuzz::textOf(data, size));
    if (!record) return 0;
    LocalStore &local = kelvaro::fuzz::fuzzStore();
    // The same record goes to each importer whatever its shape, so a record that suits one is a
    // malformed one for others. Each has its own guard, and a failure leaves the rest to run. What
    // one import stores is there for the next and for later inputs, so a result can depend on the
    // inputs that ran before.
    tryImport([&] { importFileAndSave(local.entityBox<FileRepository>(), *record); });
    tryImport([&] { storeFileNoteFromJson(local.entityBox<FileNoteRepository>(), *record); });
    tryImport([&] { importTask(local.entityBox<TaskRepository>(), *record); });
    // Runs after importTask has had the same record, so it meets whatever that import left in the
    // store.
    tryImport([&] { newTaskFromRecord(local.entityBox<TaskRepository>(), *record); });
    tryImport([&] { importNote(local.entityBox<NoteRepository>(), *record); });
    tryImport([&] { importShelves(local.entityBox<ShelvesRepository>(), *record); });
    tryImport([&] { importKelvaro(local.entityBox<KelvaroRepository>(), *record); });
    tryImport([&] { newKelvaroFromRecord(local.entityBox<KelvaroRepository>(), *record); });
    tryImport([&] { contactFromJson(local.entityBox<ContactRepository>(), *record); });
    tryImport([&] { districtFromJson(local.entityBox<DistrictRepository>(), *record); });
    tryImport([&] { labelFromJson(local.entityBox<HashtagRepository>(), *record); });
    tryImport([&] { userFromJson(local.entityBox<UserRepository>(), *record); });
    tryImport([&] { importProvincesAndCities(local.entityBox<CityRepository>(), *record); });
    return 0;
}
