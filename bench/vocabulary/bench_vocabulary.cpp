// A district's rename and its merge over a generated store of 100k property files of which one
// in ten (10k) carries the district beside one of twenty others: the files' name texts and id
// lists are rewritten and put back in one write.
//
// KELVARO_BENCH_SMOKE=1 shrinks the store to 2k files for the CI smoke run.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench_sizes.h"
#include "data/sync/local_store.h"
#include "data/sync/repositories.h"
#include "data/sync/vocabulary_services.h"

using namespace kelvaro;
using namespace kelvaro::db;
using namespace kelvaro::sync;

namespace {

const QString kSep = QStringLiteral("#,#,#,#");

struct Fixture {
    QTemporaryDir dir;
    LocalStore local;
    User owner;

    Fixture() {
        local.open(dir.path() + "/obx");
        owner.serverId = "u-owner";
        owner.accountKind = AccountKind::user;
        owner.current = true;
        local.store()->box<User>().put(owner);
        local.currentUser = owner;
        DistrictLocalSource districts(local);
        for (int i = 0; i < 20; ++i) {
            std::string id = "other-";
            id += std::to_string(i);
            std::string title = "محله ";
            title += std::to_string(i);
            districts.saveDistrictFromServer(Json{{"_id", id}, {"title", title}});
        }
        districts.saveDistrictFromServer(Json{{"_id", "vanak"}, {"title", "ونک"}});
        const int n = bench::fileCount();
        std::vector<File> files;
        files.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            File f;
            f.serverId = QStringLiteral("f%1").arg(i);
            f.tradeType = 1 + i % 8;
            f.propertyType = 1 + i % 4;
            f.userId.setTargetId(owner.id);
            const QString other = QStringLiteral("other-%1").arg(i % 20);
            const QString otherTitle = QStringLiteral("محله %1").arg(i % 20);
            if (i % 10 == 0) {
                f.districts = QStringList{other, QStringLiteral("vanak")};
                f.districtNames = otherTitle + kSep + QStringLiteral("ونک") + kSep;
            } else {
                f.districts = QStringList{other};
                f.districtNames = otherTitle + kSep;
            }
            files.push_back(std::move(f));
        }
        local.store()->box<File>().putMany(files);
    }
};

Fixture &fixture() {
    static Fixture f;
    return f;
}

void BM_RenameDistrict(benchmark::State &state) {
    Fixture &f = fixture();
    DistrictLocalSource districts(f.local);
    int turn = 0;
    for (auto _ : state) {
        const std::string title = (++turn % 2) ? "ونک بالا" : "ونک";
        auto stored = districts.saveDistrictFromServer(Json{{"_id", "vanak"}, {"title", title}});
        benchmark::DoNotOptimize(stored);
    }
}
BENCHMARK(BM_RenameDistrict)->Unit(benchmark::kMillisecond);

// The district moves back and forth between two ids; the one merged away is stored again
// between the timed runs.
void BM_MergeDistrict(benchmark::State &state) {
    Fixture &f = fixture();
    DistrictLocalSource districts(f.local);
    districts.saveDistrictFromServer(Json{{"_id", "vanak-2"}, {"title", "ونک دو"}});
    QString from = QStringLiteral("vanak");
    QString into = QStringLiteral("vanak-2");
    for (auto _ : state) {
        districts.relinkDistrictInFiles(from, into);
        state.PauseTiming();
        const std::string gone = from.toStdString();
        districts.saveDistrictFromServer(Json{{"_id", gone}, {"title", gone == "vanak" ? "ونک" : "ونک دو"}});
        std::swap(from, into);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeDistrict)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
