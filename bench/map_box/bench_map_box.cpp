// The map page's load after a tap: 100k files with locations spread over one city (about
// 55 × 55 km), so a ±2 km box holds about 500; findFilesInBox and the markers built from them
// (owner names read through the customer link), around random points near the city centre.
//
// KELVARO_BENCH_FILES sets another size (the box holds the share of it); KELVARO_BENCH_SMOKE=1
// shrinks the store to ~2k files for the CI smoke run.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <random>

#include "bench_sizes.h"
#include "data/sync/local_store.h"
#include "features/map/map_view_holder.h"

using namespace kelvaro;
using namespace kelvaro::db;

namespace {

constexpr double kCentreLat = 35.7;
constexpr double kCentreLng = 51.4;
constexpr double kHalfLat = 0.25;  // about 27.8 km
constexpr double kHalfLng = 0.31;  // about 28 km at this latitude

using kelvaro::bench::fileCount;

struct Fixture {
    QTemporaryDir dir;
    sync::LocalStore local{dir.path()};
    User owner;

    Fixture() {
        local.open(dir.path() + "/obx");
        owner.serverId = "u-owner";
        owner.accountKind = AccountKind::user;
        owner.current = true;
        local.store()->box<User>().put(owner);
        local.currentUser = owner;
        std::mt19937_64 rng(11);
        std::uniform_real_distribution<double> lat(kCentreLat - kHalfLat, kCentreLat + kHalfLat);
        std::uniform_real_distribution<double> lng(kCentreLng - kHalfLng, kCentreLng + kHalfLng);
        std::vector<Contact> contacts(200);
        for (std::size_t i = 0; i < contacts.size(); ++i) {
            contacts[i].fullName = QString::fromUtf8("مالک ") + QString::number(i);
            contacts[i].userId.setTargetId(owner.id);
            local.store()->box<Contact>().put(contacts[i]);
        }
        const int n = fileCount();
        std::vector<Location> locations;
        locations.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) locations.emplace_back(lat(rng), lng(rng));
        const std::vector<Id> locationIds = local.store()->box<Location>().putMany(locations);
        std::vector<File> batch;
        for (int i = 0; i < n; ++i) {
            File f;
            f.userId.setTargetId(owner.id);
            f.tradeType = 1 + int(rng() % 4);  // offers, which the map shows
            f.propertyType = 50 + int(rng() % 19);
            f.price1 = std::int64_t(rng() % 10000000000ull);
            f.price2 = std::int64_t(rng() % 100000000ull);
            f.locationId.setTargetId(locationIds[std::size_t(i)]);
            if (rng() % 2) f.customerId.setTargetId(contacts[rng() % contacts.size()].id);
            batch.push_back(std::move(f));
            if (batch.size() == 2000) {
                local.store()->box<File>().putMany(batch);
                batch.clear();
            }
        }
        if (!batch.empty()) local.store()->box<File>().putMany(batch);
    }
};

Fixture &fixture() {
    static Fixture f;
    return f;
}

void BM_LoadMapFiles(benchmark::State &state) {
    Fixture &f = fixture();
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> near(-0.05, 0.05);
    std::size_t markers = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        const MapPoint centre = mapPointAt(kCentreLat + near(rng), kCentreLng + near(rng));
        const auto list = map::loadMapFiles(f.local, {}, centre, std::nullopt, std::nullopt);
        markers += list.size();
        ++runs;
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["markers"] = double(markers) / double(std::max<std::int64_t>(runs, 1));
}

}  // namespace

BENCHMARK(BM_LoadMapFiles)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
