// The store against SQLite on the same File workload: 100k files put in batches of 500,
// get by id, and a count by trade type + property type + a price range. Each line prints
// its time per operation; the summary at the end gives store / SQLite ratios, against a plain
// SQLite (the store's own indexes) and against a tuned one (the indexes each query wants, and
// the file held as a desktop app that owns it holds it). The get by id is also set against
// LMDB itself, over the same record bytes.
//
// The puts compare like work: the durable put against the plain SQLite, both flushing every
// commit to the disk; the unsynced put against a tuned SQLite that flushes nothing either and
// builds its indexes and trigram table once after the load. (A durable commit of the store is two
// flushes, its pages and then its meta page; SQLite's WAL with synchronous=FULL is one.)
//
// KELVARO_BENCH_FILES sets another size (10000, 1000000); KELVARO_BENCH_SMOKE=1 shrinks the
// data to ~2k files for the CI smoke run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_runs.h"
#include "bench_sizes.h"
#include "store/store_peers.h"

using namespace kelvaro::bench::store_peers;

namespace {

BENCHMARK(BM_Store_PutBatches)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store_PutBatchesNoSync)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_PutBatches)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteTuned_PutBatches)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteTuned_PutBatchesNoSync)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store_GetById)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawLmdb_GetById)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sqlite_GetById)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteTuned_GetById)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Store_Count4Conditions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_Count4Conditions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteTuned_Count4Conditions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store_ContainsSixTextFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_ContainsSixTextFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteTuned_ContainsSixTextFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store_FirstPageByDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_FirstPageByDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteTuned_FirstPageByDate)->Unit(benchmark::kMillisecond);

// Prints store / SQLite per line after the run, against the plain and the tuned SQLite
// (below 1: the store is faster). Times are in each line's own unit (GetById in µs, put in ms).
// A put is set against its like only: the durable one against the plain SQLite (both flush
// every commit), the unsynced one against the tuned bulk load (neither flushes).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        figures_.add(runs);
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nfiles: %d; resident memory at the end %.0f MB\n", fileCount(), residentMb());
        for (const auto &[line, seconds] : results())
            std::printf("%-48s %10.2f ms\n", line.c_str(), seconds * 1000);

        std::map<std::string, double> per;
        for (const auto &[name, t] : figures_.figures()) per[kelvaro::bench::RunFigures::family(name)] = t;
        const auto figure = [&](const std::string &name) {
            auto it = per.find(name);
            return it == per.end() ? kNone : it->second;
        };
        const auto result = [&](const char *line) {
            auto it = results().find(line);
            return it == results().end() ? kNone : it->second * 1000;
        };
        std::printf("\n%-28s %14s %14s %14s %12s %12s\n", "line", "store", "sqlite", "sqlite tuned",
                    "store/sqlite", "store/tuned");
        row("PutBatches, synced", result("put all in batches of 500"),
            result("sqlite: put all in batches of 500"), kNone);
        row("PutBatches, not synced", result("put all in batches of 500, commits not synced"), kNone,
            result("sqlite tuned: put all, then indexes, not synced"));
        for (const char *line : {"GetById", "Count4Conditions", "ContainsSixTextFields", "FirstPageByDate"}) {
            row(line, figure(std::string("BM_Store_") + line), figure(std::string("BM_Sqlite_") + line),
                figure(std::string("BM_SqliteTuned_") + line));
        }
        const double ours = figure("BM_Store_GetById"), raw = figure("BM_RawLmdb_GetById");
        if (raw > 0 && ours > 0) std::printf("%-28s %14.4f %14.4f (raw LMDB) %12.3f\n", "GetById vs raw LMDB", ours, raw, ours / raw);
    }

private:
    static constexpr double kNone = -1;

    static void row(const char *line, double ours, double plain, double tuned) {
        const auto cell = [](double v, int width, const char *format) {
            if (v < 0) return std::printf(" %*s", width, "-");
            return std::printf(format, v);
        };
        std::printf("%-28s", line);
        cell(ours, 14, " %14.4f");
        cell(plain, 14, " %14.4f");
        cell(tuned, 14, " %14.4f");
        cell(ours >= 0 && plain > 0 ? ours / plain : kNone, 12, " %12.3f");
        cell(ours >= 0 && tuned > 0 ? ours / tuned : kNone, 12, " %12.3f");
        std::printf("\n");
    }

    kelvaro::bench::RunFigures figures_;
};

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
