// The settings menu's exports over a generated store: 100k contacts as the vCard and as the
// phones workbook, 100k property files (six property kinds, eight trades, a form of 14 inputs
// and 20 features per trade) as the files workbook. Each run writes a fresh file; the resident
// memory after the run is reported as a counter.
//
// KELVARO_BENCH_SMOKE=1 shrinks the store to 2k for the CI smoke run.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <random>

#include "bench_sizes.h"
#include "data/sync/local_store.h"
#include "data/sync/store_access.h"
#include "features/settings/spreadsheet_export.h"
#include "features/settings/vcard_export.h"

using namespace kelvaro;
using namespace kelvaro::db;
using namespace kelvaro::sync;

namespace {

const char *const kNames[] = {"علی", "رضا", "مریم", "زهرا", "حسین", "محمد", "فاطمه", "سارا", "امید", "نگار"};
const char *const kFamilies[] = {"احمدی", "محمدی", "رضایی", "کریمی", "حسینی", "موسوی", "جعفری", "صادقی"};
// The codes a contact's kind is drawn from, one for each contact.
const char *const kKinds[] = {"1", "2", "5", "6", "17", "18"};

struct Fixture {
    // The store is constructed from this path, so the directory has to be declared first; it is
    // then also removed last.
    QTemporaryDir dir;
    LocalStore local{dir.path()};
    User owner;

    Fixture() {
        local.open(dir.path() + "/obx");
        owner.serverId = "u-owner";
        owner.accountKind = AccountKind::user;
        owner.loggedIn = true;
        setCurrentUser(local.entityBox<UserRepository>(), owner);
        // The owner is saved before loadCurrentUser reads the user back, and before the contacts
        // and files take owner.id as their target.
        saveEntityWithRelations(local.entityBox<UserRepository>(), owner);
        loadCurrentUser(local);
        // Sets the number of contacts and of files alike: KELVARO_BENCH_FILES=10000 makes 10,000
        // of each.
        const int n = kelvaro::bench::fileCount();
        // A fixed seed, so the exports of a build get the same records on each run.
        std::mt19937_64 rng(7);
        auto forms = local.store()->box<FormToggle>();
        std::vector<FormToggle> features;
        for (int k = 0; k < 20; ++k) {
            FormToggle t;
            // Keys 100 to 119 under "facility". The files below name their features as
            // "facility.100" to "facility.119", so both ranges have to change together.
            t.key = 100 + k;
            t.parentKey = "facility";
            t.title = QStringLiteral("ویژگی %1").arg(k);
            t.requestTitle = QStringLiteral("ویژگی خواسته %1").arg(k);
            // The id is kept in the copy, so that the cards made later refer to this stored
            // toggle.
            t.id = forms.put(t);
            features.push_back(t);
        }
        // Each row is a key, its parent key and the title, which serves for requests too.
        static const char *const kInputs[][3] = {
            {"auto", "code", "کد"},          {"area", "meter", "متراژ"},        {"home", "meter", "زیربنا"},
            {"room", "info", "اتاق"},        {"floor_one", "info", "طبقه"},     {"build_year", "info", "سال ساخت"},
            {"price_1", "price", "قیمت متری"}, {"price_2", "price", "قیمت کل"}, {"district", "district", "محله"},
            {"address", "info", "آدرس"},     {"name_family", "customer", "نام مالک"},
            {"mobile_1", "customer", "موبایل مالک"}, {"mobile_2", "customer", "موبایل دوم"},
            {"phone_1", "customer", "تلفن مالک"}};
        std::vector<FormInput> inputs;
        for (const auto &row : kInputs) {
            FormInput in;
            in.key = QString::fromUtf8(row[0]);
            in.parentKey = QString::fromUtf8(row[1]);
            in.title = QString::fromUtf8(row[2]);
            in.requestTitle = QString::fromUtf8(row[2]);
            in.id = local.store()->box<FormInput>().put(in);
            inputs.push_back(in);
        }
        // Six kinds by eight trades are 48 pairs. Each pair gets two cards, an untitled one with
        // the 14 inputs and a titled one with the 20 features, 96 cards in all. The files draw
        // kind and trade from the same ranges, so none is without a form.
        for (int kind = 50; kind < 56; ++kind) {
            FormToggle t;
            t.key = kind;
            t.parentKey = "property";
            t.title = QStringLiteral("نوع %1").arg(kind);
            forms.put(t);
            for (int trade = 1; trade <= 8; ++trade) {
                FormCard plain;
                plain.tradeType = trade;
                plain.propertyType = kind;
                for (const auto &in : inputs) plain.inputs.add(in);
                local.store()->box<FormCard>().put(plain);
                FormCard titled;
                titled.title = "امکانات";
                titled.tradeType = trade;
                titled.propertyType = kind;
                for (const auto &t : features) titled.toggles.add(t);
                local.store()->box<FormCard>().put(titled);
            }
        }
        std::vector<Contact> contacts;
        contacts.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            Contact c;
            c.serverId = QStringLiteral("c%1").arg(i);
            c.userId.setTargetId(owner.id);
            c.fullName = QString::fromUtf8(kNames[rng() % 10]) + ' ' + QString::fromUtf8(kFamilies[rng() % 8]) + ' ' +
                         QString::number(i);
            c.mobile = QStringLiteral("0912%1").arg(int(rng() % 10000000), 7, 10, QChar('0'));
            // About a third of the contacts have a landline, so the exports meet both filled and
            // empty ones. It is padded like the mobile: a draw of 5 gives 0210000005.
            if (rng() % 3 == 0) c.phone = QStringLiteral("021%1").arg(int(rng() % 10000000), 7, 10, QChar('0'));
            c.typeList = QStringList{QString::fromLatin1(kKinds[rng() % 6])};
            contacts.push_back(std::move(c));
        }
        // The contacts are stored first because each file takes one of these ids as its customer.
        const std::vector<Id> contactIds = local.store()->box<Contact>().putMany(contacts);
        std::vector<File> files;
        files.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            File f;
            f.serverId = QStringLiteral("f%1").arg(i);
            f.userId.setTargetId(owner.id);
            f.tradeType = std::int64_t(1 + rng() % 8);
            f.propertyType = 50 + std::int64_t(rng() % 6);
            f.autoCode = i + 1;
            // One minute apart, so file 1440 is a day after file 0. The index is widened first: a
            // 32-bit product would overflow from i = 35,792, well inside the full size.
            f.date = 1'700'000'000'000 + std::int64_t(i) * 60'000;
            f.area = double(50 + rng() % 200);
            f.price1 = std::int64_t(rng() % 100000000);
            f.districtNames = "ونک#,#,#,#";
            f.description = QStringLiteral("توضیح فایل شماره %1").arg(i);
            QStringList toggles;
            // Five draws out of twenty that may repeat, so a file can have fewer than five
            // different features.
            for (int k = 0; k < 5; ++k) toggles << QStringLiteral("facility.%1").arg(100 + int(rng() % 20));
            f.toggles = toggles;
            f.customerId.setTargetId(contactIds[rng() % contactIds.size()]);
            files.push_back(std::move(f));
        }
        local.store()->box<File>().putMany(files);
    }
};

Fixture &fixture() {
    static Fixture f;
    return f;
}

// A fixed time for all three exports, so nothing they derive from the date changes from run to
// run.
const QDateTime kNow(QDate(2024, 3, 20), QTime(9, 5));

void BM_VcardExport(benchmark::State &state) {
    Fixture &f = fixture();
    for (auto _ : state) {
        // waitFor runs an event loop until the export's task is done, so the whole export falls
        // inside the iteration. It needs the application object that main makes. This export takes
        // a clock to call, the workbooks below take the time itself.
        auto result = QCoro::waitFor(settings::exportContactsVcard(
            f.local, f.dir.path() + "/Documents", [] { return kNow; }, {}));
        // A result without a path means no file came out; the run is then marked as an error, so a
        // quick failure cannot pass for a quick export.
        if (!result.path) state.SkipWithError("nothing written");
    }
    // Read after the timed loop. It is the memory of the whole process, with the store's mapped
    // pages and what earlier benchmarks left behind, so compare it between runs of the same set of
    // benchmarks.
    state.counters["residentMb"] = kelvaro::bench::residentMb();
}
// One iteration over the whole store; for a median over several, use --benchmark_repetitions.
BENCHMARK(BM_VcardExport)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PhonesWorkbook(benchmark::State &state) {
    Fixture &f = fixture();
    for (auto _ : state) {
        auto result =
            QCoro::waitFor(settings::exportPhonesSpreadsheet(f.local, f.dir.path() + "/Documents", kNow, {}));
        if (!result.path) state.SkipWithError("nothing written");
    }
    state.counters["residentMb"] = kelvaro::bench::residentMb();
}
BENCHMARK(BM_PhonesWorkbook)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FilesWorkbook(benchmark::State &state) {
    Fixture &f = fixture();
    for (auto _ : state) {
        // Goes over the files rather than the contacts. Each generated file has a customer, and
        // its trade and kind have both cards, so there are owner columns and features to fill.
        auto result = QCoro::waitFor(settings::exportFilesSpreadsheet(f.local, f.dir.path() + "/Documents", kNow, {}));
        if (!result.path) state.SkipWithError("nothing written");
    }
    state.counters["residentMb"] = kelvaro::bench::residentMb();
}
BENCHMARK(BM_FilesWorkbook)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char **argv) {
    // Made before the fixture and the benchmarks, since waitFor's event loop depends on it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The store is made before any timing starts.
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
