// The bulk import of the initial synchronisation: 100k server records of property files, each
// with its info, meter, tenant, visit and location, in pages of 500 from JSON text to the store
// (parse included). Prints the records per second.
//
// KELVARO_BENCH_FILES sets another number of records; KELVARO_BENCH_SMOKE=1 shrinks the data to
// ~2k records for the CI smoke run.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "bench_sizes.h"
#include "import/import_pages.h"
#include "common/json_reader.h"
#include "data/sync/import/record_import.h"
#include "data/sync/local_store.h"
#include "data/sync/store_access.h"

using namespace kelvaro;
using namespace kelvaro::sync;
using namespace kelvaro::bench::import_pages;

namespace {

BENCHMARK(BM_ImportFilePages)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The parse alone, every page: 0 the library's own parser, 1 the reader the service's replies
// go through (nesting bound checked first).
void BM_ParseFilePages(benchmark::State &state) {
    const auto &texts = pages();
    std::size_t members = 0;
    for (auto _ : state) {
        for (const std::string &text : texts) {
            const Json page = state.range(0) == 0 ? Json::parse(text) : parseJsonBounded(text);
            members += page["data"].size();
        }
    }
    benchmark::DoNotOptimize(members);
    state.SetLabel(state.range(0) == 0 ? "library parser" : "bounded reader");
}
BENCHMARK(BM_ParseFilePages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    pages();  // the JSON text is made before anything is timed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
