/*
 * Builds a repeatable set of JSON page texts once, on first use, and times their way into a fresh
 * store. Generator and benchmark are tied by shared ids: the records name one owner, 50 districts
 * and 20 hashtags, and the benchmark stores exactly these before its own clocks start. Each text
 * then passes through the bounded reader into the import source, together with the district and
 * hashtag maps from the setup. A count of the stored files ends each iteration, and the totals
 * feed the rate counter and the printed line.
 */
#pragma once
// The bulk import of the initial synchronisation as bench_import times it (bench_scale runs the
// same): one server record per file, with its info, meter, tenant, visit and location, in pages
// of 500 from JSON text to the store (parse included).

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_sizes.h"
#include "common/json_reader.h"
#include "data/sync/import/record_import.h"
#include "data/sync/local_store.h"
#include "data/sync/store_access.h"

namespace kelvaro::bench::import_pages {

using namespace kelvaro::sync;

// One record per file: the store benches' size knob sets the import's too.
inline int recordCount() {
    return bench::fileCount();
}
constexpr int kPage = 500;

// Processor time of the calling thread alone, so work done on another thread would not show here.
// Seconds and nanoseconds are joined into one number: 2 s and 500,000,000 ns give 2.5.
inline double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The page replies as the service sends them.
const std::vector<std::string> &pages() {
    static const std::vector<std::string> out = [] {
        // The fixed seed gives the same records on every run, which keeps timings comparable. The
        // draws form one sequence, so adding, removing or moving one changes the values that
        // follow it.
        std::mt19937_64 rng(7);
        std::vector<std::string> list;
        const int n = recordCount();
        // The inner bound cuts the last page short: 1,100 records give pages starting at 0, 500
        // and 1000, the last with 100 records.
        for (int start = 0; start < n; start += kPage) {
            Json page = {{"data", Json::array()}};
            for (int i = start; i < std::min(n, start + kPage); ++i) {
                const int trade = int(rng() % 16 + 1);
                // The index makes each _id distinct, and the stored count checked after the import
                // relies on that. Starting at 1000000 also keeps the ids equally long for the
                // first nine million records.
                Json r = {
                    {"_id", "64f0c2a9e1b7" + std::to_string(1000000 + i)},
                    {"type", int(rng() % 10 + 1)},
                    {"trade_ref", trade},
                    {"label", int(rng() % 4)},
                    {"view", int(rng() % 100)},
                    {"user_ref", "u-owner"},
                    {"created_at", 1700000000000 + i},
                    {"status",
                     {{"pin", false}, {"delete", false}, {"is_private", rng() % 5 == 0}, {"ad", 0}}},
                    {"dates", {{"register", 1700000000000 + i * 1000}, {"create", 1700000000000 + i * 1000}}},
                    {"district", Json::array({"d-" + std::to_string(rng() % 50)})},
                    {"hashtag", Json::array({"h-" + std::to_string(rng() % 20)})},
                    {"code", {{"auto", i + 1}, {"manual", "M-" + std::to_string(i)}}},
                    {"info",
                     {{"desc",
                       "آپارتمان " + std::to_string(rng() % 5 + 1) + " خوابه، نورگیر، با پارکینگ و انباری"},
                      {"address", "تهران، خیابان ولیعصر، کوچه " + std::to_string(rng() % 300)},
                      {"room", int(rng() % 5)},
                      {"floor_one", int(rng() % 12)},
                      {"floor_all", 12},
                      {"build_year", 1380 + int(rng() % 25)},
                      {"num_parking", 1}}},
                    {"meter", {{"area", double(rng() % 40000) / 100.0}, {"home", 80.5}, {"crossing", 12}}},
                    {"price",
                     {{"price_1", int64_t(rng() % 50000) * 1000000},
                      {"price_2", int64_t(rng() % 1000) * 100000}}},
                    {"tenant",
                     {{"name", "مستاجر"},
                      {"phone", "0912000" + std::to_string(i % 10000)},
                      {"rent", 20000000}}},
                    {"visit_hour",
                     {{"days", 5}, {"morning_from", "9"}, {"morning_to", "12"}, {"free", false}}},
                    {"map", {{"lat", 35.7 + double(rng() % 1000) / 10000.0}, {"lng", 51.4}}},
                    {"wc", Json::array({1, 3})},
                    {"parking", Json::array({2})},
                    {"media_links", Json::array({"https://cdn.example/" + std::to_string(i) + ".webp"})},
                };
                page["data"].push_back(std::move(r));
            }
            list.push_back(page.dump());
        }
        return list;
    }();
    return out;
}

inline void BM_ImportFilePages(benchmark::State &state) {
    const auto &texts = pages();
    std::int64_t records = 0;
    double seconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        // Every iteration gets its own folder and an empty store, so the import never meets
        // records of an earlier round.
        state.PauseTiming();
        QTemporaryDir dir;
        auto local = std::make_unique<LocalStore>(dir.path());
        local->open(local->storeFolder());
        db::User owner;
        // The same id as the records' user_ref. The user has to be in the store before
        // loadCurrentUser runs.
        owner.serverId = QStringLiteral("u-owner");
        owner.accountKind = db::AccountKind::user;
        owner.current = true;
        owner.loggedIn = true;
        local->store()->box<db::User>().put(owner);
        loadCurrentUser(*local);
        InitialSyncLocalSource source(*local);
        std::map<QString, db::District> districts;
        std::map<QString, db::Hashtag> hashtags;
        {
            // The loop bounds match the generator's modulo: rng() % 50 yields d-0 to d-49 and
            // rng() % 20 yields h-0 to h-19, so each reference in a record has its entry in the
            // maps.
            Json d = {{"data", Json::array()}}, h = {{"data", Json::array()}};
            for (int i = 0; i < 50; ++i)
                d["data"].push_back(
                    {{"_id", "d-" + std::to_string(i)}, {"title", "محله " + std::to_string(i)}});
            for (int i = 0; i < 20; ++i)
                h["data"].push_back(
                    {{"_id", "h-" + std::to_string(i)}, {"title", "برچسب " + std::to_string(i)}});
            districts = source.importDistrictsPage(d);
            hashtags = source.importHashtagsPage(h);
        }
        state.ResumeTiming();

        // These clocks enclose just the page loop and add up over the iterations, apart from the
        // library's own timer.
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        for (const std::string &text : texts) {
            // The reader every reply of the service goes through.
            const Json page = parseJsonBounded(text);
            records += source.importFilesPage(page, {}, districts, hashtags, {});
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += threadCpuSeconds() - cpuStart;

        state.PauseTiming();
        if (local->store()->box<db::File>().count() != std::uint64_t(recordCount()))
            state.SkipWithError("not every record was stored");
        // The store is closed while the timer is paused, and before its temporary folder goes. The
        // timer must run again by the end of the body, since the library stops it itself after the
        // last iteration.
        local.reset();
        state.ResumeTiming();
    }
    // The library divides this counter by the time it measured itself, whereas the printed rate
    // uses the seconds summed around the page loop, so the two can differ a little.
    state.counters["records_per_second"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
    // The processor time shows what a busy machine hides in the wall time.
    std::printf("bench_import: %lld records in %.3f s (%.3f s of processor time), %.0f records per second\n",
                (long long)records, seconds, cpuSeconds, seconds > 0 ? double(records) / seconds : 0.0);
}

}  // namespace kelvaro::bench::import_pages
