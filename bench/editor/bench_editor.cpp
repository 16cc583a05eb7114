// The property file editor over a store of 100k files, 20k contacts and 2k districts with the
// real form structure: the start of a new file and of an edit (with its replayed type choices)
// up to the loaded state, a customer mobile typed with its file count, and the customer
// suggestions filtered over all 20k contacts.
//
// KELVARO_BENCH_SMOKE=1 shrinks the store for the CI smoke run.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "common/widgets/filled_text_field.h"
#include "data/sync/local_store.h"
#include "data/sync/startup/form_structure.h"
#include "data/sync/store_access.h"
#include "features/file/file_editor_holder.h"
#include "features/shared/routes/file_routes.h"

using namespace kelvaro;
using namespace kelvaro::db;
using namespace kelvaro::sync;
using namespace kelvaro::file_editor;
using namespace kelvaro::routes;

namespace {

// Off when the variable is unset, empty or exactly "0"; any other value shrinks the store.
bool smoke() {
    const char *s = std::getenv("KELVARO_BENCH_SMOKE");
    return s && *s && std::string(s) != "0";
}

const char *const kNames[] = {"علی", "رضا", "مریم", "زهرا", "حسین", "محمد", "فاطمه", "سارا"};
const char *const kFamilies[] = {"احمدی", "محمدی", "رضایی", "کریمی", "حسینی", "موسوی", "جعفری"};

struct Fixture {
    // The store lives in this directory, so it is declared first and removed last.
    QTemporaryDir dir;
    LocalStore local;
    ApiHub hub;
    User owner;
    Id editedFile = 0;
    // What BM_MobileChanged types: two mobiles that contacts have and one that none has.
    std::vector<QString> mobiles;

    Fixture() {
        const int files = smoke() ? 2000 : 100000;
        const int contacts = smoke() ? 400 : 20000;
        const int districts = smoke() ? 40 : 2000;
        const auto t0 = std::chrono::steady_clock::now();
        local.open(dir.path() + "/obx");
        owner.serverId = "u-owner";
        owner.accountKind = AccountKind::user;
        owner.current = true;
        owner.loggedIn = true;
        local.store()->box<User>().put(owner);
        // Reads the current user back from the store, so the owner has to be put before it.
        loadCurrentUser(local);

        // The path is built on the source directory known at compile time, so the bench finds the
        // form from any working directory. Without the file the constructor throws, since an
        // editor without its form would measure little.
        QFile form(QStringLiteral(KELVARO_SOURCE_DIR "/tests/fixtures/form/database.json"));
        if (!form.open(QIODevice::ReadOnly)) throw std::runtime_error("no form structure");
        importFormCards(local.entityBox<FormRepository>(), Json::parse(form.readAll().toStdString()));

        std::mt19937_64 rng(11);
        // A number from 0 to n - 1, so 1 + pick(8) is a trade from 1 to 8 and 50 + pick(19) a
        // property type from 50 to 68. n must not be 0.
        auto pick = [&](int n) { return int(rng() % std::uint64_t(n)); };
        std::vector<District> ds;
        for (int i = 0; i < districts; ++i) {
            District d;
            d.serverId = QString("d-%1").arg(i);
            d.title = QString::fromUtf8("محله ") + QString::number(i);
            d.userId.setTargetId(owner.id);
            ds.push_back(d);
        }
        saveAllEntities(ds, local.entityBox<DistrictRepository>());
        std::vector<Contact> cs;
        for (int i = 0; i < contacts; ++i) {
            Contact c;
            c.serverId = QString("k-%1").arg(i);
            c.fullName = QString::fromUtf8(kNames[pick(8)]) + ' ' + QString::fromUtf8(kFamilies[pick(7)]) + ' ' +
                         QString::number(i);
            // Distinct and eleven digits long at both sizes: contact 7 has 09351000007. As they
            // all begin with 0935, the 09999999999 below matches no contact.
            c.mobile = QString("0935%1").arg(1000000 + i);
            c.userId.setTargetId(owner.id);
            cs.push_back(c);
        }
        saveAllEntities(cs, local.entityBox<ContactRepository>());
        std::vector<Id> contactIds;
        // The ids are read only after the save; the files link to their customers through them.
        for (const Contact &c : cs) contactIds.push_back(c.id);
        // Contact 7 is also the customer of the edited file below, so this mobile has at least one
        // file whatever the random links give.
        mobiles = {*cs[7].mobile, *cs[contacts / 2].mobile, QStringLiteral("09999999999")};

        std::vector<File> batch;
        for (int i = 0; i < files; ++i) {
            File f;
            f.userId.setTargetId(owner.id);
            f.serverId = QString("p-%1").arg(i);
            f.tradeType = 1 + pick(8);
            f.propertyType = 50 + pick(19);
            f.date = 1700000000000 + i;
            f.autoCode = i + 1;
            f.area = 40 + pick(400);
            f.price1 = 1000000 * (1 + pick(900));
            f.districts = QStringList{QString("d-%1").arg(pick(districts))};
            f.customerId.setTargetId(contactIds[std::size_t(pick(contacts))]);
            batch.push_back(std::move(f));
            // Saved 2,000 at a time so the whole list is never held in memory. Both sizes are
            // multiples of 2,000, so the save after the loop gets an empty batch; it matters once
            // a size is not.
            if (batch.size() == 2000) {
                saveAllEntities(batch, local.entityBox<FileRepository>());
                batch.clear();
            }
        }
        saveAllEntities(batch, local.entityBox<FileRepository>());
        // The file that the edit benchmark opens. Its trade, property type, customer and districts
        // are all set, and they refer to records saved above, so the editor has choices and links
        // to restore.
        File edited;
        edited.userId.setTargetId(owner.id);
        edited.serverId = "p-edited";
        edited.tradeType = 1;
        edited.propertyType = 50;
        edited.customerId.setTargetId(contactIds[7]);
        edited.districts = QStringList{"d-1", "d-2"};
        editedFile = local.store()->box<File>().put(edited);
        std::printf("store of %d files, %d contacts, %d districts made in %.1f s\n", files, contacts, districts,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }

    // The services point at the fixture's own store and hub, so the fixture has to outlive each
    // holder. Toasts are dropped and the clock stands still, so a run does not depend on the day.
    FileEditorServices services() {
        FileEditorServices s;
        s.local = &local;
        s.hub = &hub;
        s.showToast = [](const QString &) {};
        s.nowMs = [] { return std::int64_t{1767000000000}; };
        return s;
    }
};

// One store for all the benchmarks. The first to ask builds it ahead of its timed loop, so the
// "store of ..." line appears among the results and its time is in none of them.
Fixture &fixture() {
    static Fixture f;
    return f;
}

void BM_EditorStartedToNormal(benchmark::State &state) {
    Fixture &f = fixture();
    FileEditorArgs args;
    args.pageType = static_cast<int>(state.range(0));
    // Page type 2 edits a stored file and needs its id; type 0 starts a new one.
    if (args.pageType == 2) args.fileId = f.editedFile;
    const QString json = fileEditorArgsToJson(args);
    std::size_t contacts = 0;
    for (auto _ : state) {
        // Each iteration makes a holder and destroys it at the end of the body, so both are timed.
        // The state is checked straight after construction with no event loop between: loading has
        // to be finished by then, or the run is reported as an error instead of a time.
        FileEditorStateHolder h(f.services(), json);
        if (h.state().status == FileEditorStatus::open) state.SkipWithError("not loaded");
        contacts = h.state().contacts.size();
        benchmark::DoNotOptimize(contacts);
    }
    state.counters["contacts"] = double(contacts);
}

void BM_MobileChanged(benchmark::State &state) {
    Fixture &f = fixture();
    // One holder serves all the iterations, so its start is not measured and each mobile replaces
    // the one before. Neighbours in the list differ, so every step is a real change.
    FileEditorStateHolder h(f.services(), fileEditorArgsToJson({}));
    FormInput mobile;
    mobile.parentKey = QStringLiteral("customer");
    mobile.key = QStringLiteral("mobile_1");
    std::size_t i = 0;
    for (auto _ : state) {
        h.add(FormFieldChanged{f.mobiles[i++ % f.mobiles.size()], mobile});
        benchmark::DoNotOptimize(h.state().customerHasFiles);
    }
}

void BM_FilterContactSuggestions(benchmark::State &state) {
    Fixture &f = fixture();
    FileEditorStateHolder h(f.services(), fileEditorArgsToJson({}));
    std::vector<SuggestionOption> options;
    options.reserve(h.state().contacts.size());
    // The options are built once, off the clock, leaving only the filtering to be timed. A missing
    // name or mobile becomes an empty text.
    for (const Contact &c : h.state().contacts)
        options.push_back({c.fullName.value_or(QString()), c.mobile.value_or(QString()), QVariant()});
    // A common first name, a family name with the beginning of a number, and a letter that no
    // generated name or mobile contains. The figure is the mean over the three in turn.
    const QStringList queries{QString::fromUtf8("مریم"), QString::fromUtf8("احمدی 19"), QStringLiteral("x")};
    std::size_t i = 0, shown = 0;
    for (auto _ : state) {
        shown = filterSuggestions(options, queries[int(i++ % 3)]).size();
        benchmark::DoNotOptimize(shown);
    }
    // The number of options searched, not of those shown; it tells a smoke run from a full one.
    state.counters["options"] = double(options.size());
}

}  // namespace

// The argument is the page type: 0 for a new file, 2 for an edit.
BENCHMARK(BM_EditorStartedToNormal)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MobileChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterContactSuggestions)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
