// The contact book over a generated store of 100k contacts (kinds spread over the six columns
// and the request codes, Persian names, mobiles) and 100k property files naming them as
// customer or guard: page 3 of the sellers with and without a search text, and one contact's
// file count as the delete guard asks for it.
//
// KELVARO_BENCH_SMOKE=1 shrinks both to 2k for the CI smoke run.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <random>
#include <string>

#include "data/db/filter_item.h"
#include "data/sync/contact_service.h"
#include "data/sync/local_store.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/repositories.h"

using namespace kelvaro;
using namespace kelvaro::db;
using namespace kelvaro::sync;

namespace {

// How many contacts and, equally, how many files to make.
int recordCount() {
    const char *smoke = std::getenv("KELVARO_BENCH_SMOKE");
    return (smoke && *smoke && std::string(smoke) != "0") ? 2000 : 100000;
}

const char *const kNames[] = {"علی", "رضا", "مریم", "زهرا", "حسین", "محمد", "فاطمه", "سارا", "امید", "نگار"};
const char *const kFamilies[] = {"احمدی", "محمدی", "رضایی", "کریمی", "حسینی", "موسوی", "جعفری", "صادقی"};
const char *const kKinds[] = {"1", "2", "5", "6", "17", "18", "3", "4", "13", "11"};

struct Fixture {
    QTemporaryDir dir;
    LocalStore local;
    User owner;
    // In the order of the generated contacts; the files' links and BM_ContactFileCount both draw
    // from it.
    std::vector<Id> contactIds;

    Fixture() {
        local.open(dir.path() + "/obx");
        owner.serverId = "u-owner";
        owner.accountKind = AccountKind::user;
        owner.current = true;
        // Put first, because the current user's copy and the records below all use owner.id.
        local.store()->box<User>().put(owner);
        local.currentUser = owner;
        // A fixed seed, so a build fills the store alike on each run and its times can be
        // compared.
        std::mt19937_64 rng(11);
        const int n = recordCount();
        std::vector<Contact> contacts;
        contacts.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            Contact c;
            c.serverId = QStringLiteral("c%1").arg(i);
            c.userId.setTargetId(owner.id);
            c.fullName = QString::fromUtf8(kNames[rng() % 10]) + ' ' + QString::fromUtf8(kFamilies[rng() % 8]) +
                         ' ' + QString::number(i);
            // Padded to seven digits, so a mobile has eleven: a draw of 42 gives 09120000042.
            // Draws can repeat, so mobiles are not unique; the names are, through the trailing
            // index.
            c.mobile = QStringLiteral("0912%1").arg(int(rng() % 10000000), 7, 10, QChar('0'));
            QStringList kinds{QString::fromLatin1(kKinds[rng() % 10])};
            // One contact in four draws a second kind, which may equal the first.
            if (rng() % 4 == 0) kinds << QString::fromLatin1(kKinds[rng() % 10]);
            c.typeList = kinds;
            contacts.push_back(std::move(c));
        }
        // Contacts go in before the files, which need their ids as link targets.
        contactIds = local.store()->box<Contact>().putMany(contacts);
        std::vector<File> files;
        files.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            File f;
            f.serverId = QStringLiteral("f%1").arg(i);
            f.userId.setTargetId(owner.id);
            f.tradeType = std::int64_t(1 + rng() % 8);
            f.propertyType = 50;
            // About one file in twenty lies in the recycle bin and one in five also names a guard,
            // so a guard count finds far fewer files than a customer count.
            f.recycleBin = rng() % 20 == 0;
            f.customerId.setTargetId(contactIds[rng() % contactIds.size()]);
            if (rng() % 5 == 0) f.guardId.setTargetId(contactIds[rng() % contactIds.size()]);
            files.push_back(std::move(f));
        }
        local.store()->box<File>().putMany(files);
    }
};

// Made on the first call and shared by both benchmarks. The library may call a benchmark function
// several times while it settles the iteration count; a local Fixture would refill the store each
// time. Callers fetch it before their timed loop.
Fixture &fixture() {
    static Fixture fx;
    return fx;
}

void BM_SellersPage3(benchmark::State &state) {
    Fixture &fx = fixture();
    ContactLocalSource source(fx.local);
    // Argument 1 searches by the start of a mobile typed in Persian digits, while the stored
    // mobiles have Latin ones. The rows counter tells whether the page held anything.
    const std::optional<QString> search =
        state.range(0) ? std::optional<QString>(QStringLiteral("۰۹۱۲۳")) : std::nullopt;
    std::size_t got = 0;
    for (auto _ : state) {
        const auto page = source.getContacts(3, 1, search);
        got = page.size();
        benchmark::DoNotOptimize(got);
    }
    state.counters["rows"] = double(got);
}

void BM_ContactFileCount(benchmark::State &state) {
    Fixture &fx = fixture();
    const auto &files = fx.local.entityBox<FileRepository>();
    std::size_t i = 0;
    for (auto _ : state) {
        FilterItem f;
        f.key = state.range(0) ? QStringLiteral("guard_id") : QStringLiteral("customer_id");
        // Strides through the contacts rather than asking for neighbours: positions 0, 7919, 15838
        // and so on. 7919 shares no factor with 100,000 or 2,000, so each contact comes up once
        // before one repeats.
        f.value.value1 = QString::number(fx.contactIds[(i++ * 7919) % fx.contactIds.size()]);
        const std::uint64_t n = countFilesQuery(files, {f}, state.range(0) ? -1 : 1, 0);
        benchmark::DoNotOptimize(n);
    }
}

}  // namespace

BENCHMARK(BM_SellersPage3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContactFileCount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
