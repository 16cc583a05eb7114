// The local store's lines at several sizes in one run, each beside its goal and its SQLite peers
// measured in the same run: the import, the durable and the unsynced puts, a count with four
// conditions, the screens' counts (binder filters, quick search, home desk, an agent's binders),
// the six-field text search, a file by its code, a get by id against raw LMDB, and the anonymous
// memory of the app's reads. Every line runs the very benchmark of bench_store, bench_query or
// bench_import it reports (their stores and lines live in headers of bench/), median of 3.
//
// Each size runs in a process of its own (this program started again), so one size's gigabytes
// are gone before the next, and the memory line is read in a third process that only opens the
// kept store through LocalStore and runs what the desk, a binder list, the quick search and the
// filters run: its RssAnon is the app's heap, the store's mapped file left out.
//
// KELVARO_BENCH_SIZES sets the sizes (default 10000,100000,1000000); KELVARO_BENCH_SMOKE=1 runs
// small sizes for the CI smoke run. The data goes under TMPDIR (a 1M run writes several GB).
// Other arguments (--benchmark_min_time=…, --benchmark_filter=…) go to every size's run; the
// memory line is read whatever the filter.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_runs.h"
#include "bench_sizes.h"
#include "import/import_pages.h"
#include "query/app_store.h"
#include "store/store_peers.h"

namespace sp = kelvaro::bench::store_peers;
namespace ap = kelvaro::bench::app_store;
namespace ip = kelvaro::bench::import_pages;

namespace {

// ---- one size's run (a child process)

// Registers the lines under short names; each is the original benchmark with its own settings.
void registerLines() {
    using benchmark::RegisterBenchmark;
    using benchmark::kMicrosecond;
    using benchmark::kMillisecond;
    RegisterBenchmark("import", ip::BM_ImportFilePages)->Unit(kMillisecond)->Iterations(1)->UseRealTime();
    RegisterBenchmark("put.ours", sp::BM_Store_PutBatches)->Iterations(1)->Unit(kMillisecond);
    RegisterBenchmark("put.plain", sp::BM_Sqlite_PutBatches)->Iterations(1)->Unit(kMillisecond);
    RegisterBenchmark("put_nosync.ours", sp::BM_Store_PutBatchesNoSync)->Iterations(1)->Unit(kMillisecond);
    RegisterBenchmark("put_nosync.bulk", sp::BM_SqliteTuned_PutBatchesNoSync)->Iterations(1)->Unit(kMillisecond);
    // Its trigram table kept up row by row takes many minutes at 1M and no goal reads it.
    if (kelvaro::bench::fileCount() <= 100000)
        RegisterBenchmark("put.tuned", sp::BM_SqliteTuned_PutBatches)->Iterations(1)->Unit(kMillisecond);
    RegisterBenchmark("count4.ours", sp::BM_Store_Count4Conditions)->Unit(kMillisecond);
    RegisterBenchmark("count4.plain", sp::BM_Sqlite_Count4Conditions)->Unit(kMillisecond);
    RegisterBenchmark("count4.tuned", sp::BM_SqliteTuned_Count4Conditions)->Unit(kMillisecond);
    RegisterBenchmark("contains.ours", sp::BM_Store_ContainsSixTextFields)->Unit(kMillisecond);
    RegisterBenchmark("contains.plain", sp::BM_Sqlite_ContainsSixTextFields)->Unit(kMillisecond);
    RegisterBenchmark("contains.tuned", sp::BM_SqliteTuned_ContainsSixTextFields)->Unit(kMillisecond);
    RegisterBenchmark("get.ours", sp::BM_Store_GetById)->Unit(kMicrosecond);
    RegisterBenchmark("get.lmdb", sp::BM_RawLmdb_GetById)->Unit(kMicrosecond);
    RegisterBenchmark("get.plain", sp::BM_Sqlite_GetById)->Unit(kMicrosecond);
    RegisterBenchmark("get.tuned", sp::BM_SqliteTuned_GetById)->Unit(kMicrosecond);
    RegisterBenchmark("count_family", ap::BM_Count)->Apply(ap::binderArgs)->Unit(kMillisecond);
    RegisterBenchmark("quick_search_count", ap::BM_QuickSearchCount)->Apply(ap::searchArgs)->Unit(kMillisecond);
    RegisterBenchmark("home_desk", ap::BM_HomeDeskCounts)->Unit(kMillisecond);
    RegisterBenchmark("binder_keys", ap::BM_VisibleBinderKeys)->Unit(kMillisecond);
    RegisterBenchmark("file_by_code", ap::BM_FindFileByCodeAsManager)->Unit(kMillisecond);
}

// The usual console output on stderr; on stdout one "@ name value" line per figure (ms, µs for
// the gets), the worst of a family ("count_family/3" → "count_family"), and the matches counted
// by the text searches.
class ChildReporter : public benchmark::ConsoleReporter {
public:
    ChildReporter() { SetOutputStream(&std::cerr); }
    bool ReportContext(const Context &context) override {
        SetOutputStream(&std::cerr);
        return ConsoleReporter::ReportContext(context);
    }
    void ReportRuns(const std::vector<Run> &runs) override {
        figures_.add(runs);
        for (const Run &r : runs) {
            auto m = r.counters.find("matches");
            if (m != r.counters.end() && r.run_type == Run::RT_Iteration)
                matches_[r.run_name.str()] = double(m->second.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::map<std::string, double> out;
        for (const auto &[name, t] : figures_.figures()) {
            const std::string family = kelvaro::bench::RunFigures::family(name);
            out[family] = std::max(out[family], t);
        }
        for (const auto &[name, t] : out) std::printf("@ %s %.6g\n", name.c_str(), t);
        for (const auto &[name, n] : matches_) std::printf("@ %s.matches %.0f\n", name.c_str(), n);
        std::fflush(stdout);
    }

private:
    kelvaro::bench::RunFigures figures_;
    std::map<std::string, double> matches_;
};

int runSize(int argc, char **argv) {
    registerLines();
    benchmark::Initialize(&argc, argv);
    ChildReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Opens the kept store through LocalStore as the app does and runs once what its screens run:
// the home desk's 60 counts, each binder's first page and count, the quick search's page and
// count. Prints the anonymous memory before and after.
int measureMemory() {
    const double before = kelvaro::bench::anonymousMb();
    ap::Fixture &fx = ap::fixture();
    const double opened = kelvaro::bench::anonymousMb();
    std::uint64_t sum = 0;
    for (const ap::Binder &b : ap::binders()) {
        sum += kelvaro::sync::loadBinderProperties(fx.files(), b.filters, 1, b.property, b.trade).size();
        sum += kelvaro::sync::countFiles(fx.files(), b.filters, b.property, b.trade);
    }
    for (const ap::Binder &b : ap::homeDesk()) {
        sum += kelvaro::sync::countFiles(fx.files(), b.filters, b.property, b.trade);
        sum += kelvaro::sync::countFiles(fx.files(), b.filters, b.property, b.trade, true);
    }
    for (const char *text : ap::kSearches) {
        const QString keyword = QString::fromUtf8(text);
        sum += kelvaro::sync::sortFilesLocally(fx.files(), {}, keyword, std::nullopt, std::nullopt, 1, 0, 0).size();
        sum += kelvaro::sync::countFiles(fx.files(), {ap::entry("quick_search", text)}, 0, 0);
    }
    std::fprintf(stderr,
                 "memory: %.0f MB anonymous at the start, %.0f MB with the store open, %.0f MB after the reads, "
                 "%.0f MB of them the column caches (%llu)\n",
                 before, opened, kelvaro::bench::anonymousMb(),
                 double(fx.local.store()->raw().columnCacheBytes()) / (1 << 20), (unsigned long long)sum);
    std::printf("@ memory %.6g\n@ memory.open %.6g\n", kelvaro::bench::anonymousMb(), opened);
    std::fflush(stdout);
    return 0;
}

// ---- the whole run

using Figures = std::map<std::string, double>;

std::vector<int> sizes() {
    std::string list = "10000,100000,1000000";
    if (const char *s = std::getenv("KELVARO_BENCH_SIZES"); s && *s) {
        list = s;
    } else if (const char *smoke = std::getenv("KELVARO_BENCH_SMOKE"); smoke && *smoke && std::string(smoke) != "0") {
        list = "1000,3000";
    }
    std::vector<int> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        if (std::atoi(item.c_str()) > 0) out.push_back(std::atoi(item.c_str()));
    }
    return out;
}

std::string quoted(const std::string &s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs this program again in one mode, with the environment given, and reads its figures.
Figures runChild(const std::string &mode, const std::map<std::string, std::string> &env,
                 const std::vector<std::string> &args) {
    std::string command;
    for (const auto &[k, v] : env) command += k + "=" + quoted(v) + " ";
    command += "KELVARO_SCALE_CHILD=" + mode + " " + quoted(std::filesystem::read_symlink("/proc/self/exe").string());
    for (const std::string &a : args) command += " " + quoted(a);
    Figures out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        char name[256];
        double value;
        if (std::sscanf(line, "@ %255s %lf", name, &value) == 2) out[name] = value;
    }
    if (const int rc = pclose(pipe); rc != 0) std::fprintf(stderr, "bench_scale: the %s run ended with %d\n", mode.c_str(), rc);
    return out;
}

std::string sizeName(int n) {
    if (n >= 1000000 && n % 1000000 == 0) return std::to_string(n / 1000000) + "M";
    if (n >= 1000 && n % 1000 == 0) return std::to_string(n / 1000) + "k";
    return std::to_string(n);
}

std::optional<double> get(const Figures &f, const std::string &name) {
    auto it = f.find(name);
    if (it == f.end()) return std::nullopt;
    return it->second;
}

std::string number(double v) {
    char buf[64];
    if (v >= 100)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else if (v >= 10)
        std::snprintf(buf, sizeof buf, "%.1f", v);
    else if (v >= 0.1)
        std::snprintf(buf, sizeof buf, "%.2f", v);
    else
        std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// "1.4× ahead" or "1.2× behind": ours against a peer, both times.
std::string versus(double ours, double peer) {
    if (ours <= 0 || peer <= 0) return "-";
    char buf[64];
    if (ours <= peer)
        std::snprintf(buf, sizeof buf, "%.2f× ahead", peer / ours);
    else
        std::snprintf(buf, sizeof buf, "%.2f× behind", ours / peer);
    return buf;
}

// One line of the table: a cell per size, its goal, and whether every size the goal speaks of
// meets it (a size whose figure is missing does not count).
struct Line {
    std::string name, goal;
    std::function<std::optional<std::string>(const Figures &)> cell;
    // Whether the figures of one size meet the goal; nullopt where the goal says nothing of it.
    std::function<std::optional<bool>(int size, const Figures &)> meets;
    // For goals over all sizes at once (a flat line).
    std::function<std::optional<bool>(const std::vector<std::pair<int, Figures>> &)> meetsAll;
};

std::vector<Line> lines() {
    using F = const Figures &;
    const auto ms = [](const char *name) {
        return [name](F f) -> std::optional<std::string> {
            if (auto v = get(f, name)) return number(*v) + " ms";
            return std::nullopt;
        };
    };
    const auto ratio = [](const char *ours, const char *peer) {
        return [ours, peer](F f) -> std::optional<std::string> {
            auto a = get(f, ours), b = get(f, peer);
            if (!a || !b) return std::nullopt;
            return versus(*a, *b);
        };
    };
    const auto atMost = [](const char *name, double limit, int onlyAt) {
        return [=](int size, F f) -> std::optional<bool> {
            if (onlyAt && size != onlyAt) return std::nullopt;
            auto v = get(f, name);
            if (!v) return std::nullopt;
            return *v <= limit;
        };
    };
    std::vector<Line> out;
    out.push_back({"import of the records from JSON (`bench_import`)", "≤ 2 s wall at 100k",
                   [](F f) -> std::optional<std::string> {
                       if (auto v = get(f, "import")) return number(*v / 1000) + " s";
                       return std::nullopt;
                   },
                   atMost("import", 2000, 100000), nullptr});
    out.push_back({"durable batch put (commits of 500) vs plain SQLite WAL `synchronous=FULL`",
                   "≥ 2× ahead at 100k and 1M", ratio("put.ours", "put.plain"),
                   [](int size, F f) -> std::optional<bool> {
                       if (size != 100000 && size != 1000000) return std::nullopt;
                       auto a = get(f, "put.ours"), b = get(f, "put.plain");
                       if (!a || !b) return std::nullopt;
                       return *b >= 2 * *a;
                   },
                   nullptr});
    out.push_back({"count, four conditions, vs the tuned, bulk-built peer", "ahead at every size",
                   ratio("count4.ours", "count4.tuned"),
                   [](int, F f) -> std::optional<bool> {
                       auto a = get(f, "count4.ours"), b = get(f, "count4.tuned");
                       if (!a || !b) return std::nullopt;
                       return *a < *b;
                   },
                   nullptr});
    out.push_back({"`bench/query` count family (worst)", "≤ 5 ms at 1M", ms("count_family"),
                   atMost("count_family", 5, 1000000), nullptr});
    out.push_back({"quick-search count (worst)", "≤ 20 ms at 1M", ms("quick_search_count"),
                   atMost("quick_search_count", 20, 1000000), nullptr});
    out.push_back({"home desk, 60 counts", "≤ 20 ms at 1M", ms("home_desk"), atMost("home_desk", 20, 1000000),
                   nullptr});
    out.push_back({"agent's 20-binder keys", "≤ 30 ms at 1M", ms("binder_keys"), atMost("binder_keys", 30, 1000000),
                   nullptr});
    out.push_back({"six-field text search", "≤ 20 ms at 1M, results identical to the scan",
                   [](F f) -> std::optional<std::string> {
                       auto v = get(f, "contains.ours");
                       if (!v) return std::nullopt;
                       auto a = get(f, "contains.ours.matches"), b = get(f, "contains.plain.matches");
                       std::string same = a && b ? (*a == *b ? " (same matches)" : " (OTHER matches)") : "";
                       return number(*v) + " ms" + same;
                   },
                   [](int size, F f) -> std::optional<bool> {
                       auto a = get(f, "contains.ours.matches"), b = get(f, "contains.plain.matches");
                       if (a && b && *a != *b) return false;
                       if (size != 1000000) return std::nullopt;
                       auto v = get(f, "contains.ours");
                       if (!v) return std::nullopt;
                       return *v <= 20;
                   },
                   nullptr});
    out.push_back({"file by code", "flat (largest size ≤ 3× smallest)", ms("file_by_code"), nullptr,
                   [](const std::vector<std::pair<int, Figures>> &all) -> std::optional<bool> {
                       std::optional<double> first, last;
                       for (const auto &[size, f] : all) {
                           if (auto v = get(f, "file_by_code")) {
                               if (!first) first = v;
                               last = v;
                           }
                       }
                       if (!first || all.size() < 2) return std::nullopt;
                       return *last <= 3 * *first;
                   }});
    out.push_back({"get by id vs raw LMDB on the same bytes", "≤ 1.1× at 100k and 1M",
                   [](F f) -> std::optional<std::string> {
                       auto a = get(f, "get.ours"), b = get(f, "get.lmdb");
                       if (!a || !b || *b <= 0) return std::nullopt;
                       char buf[32];
                       std::snprintf(buf, sizeof buf, "%.2f×", *a / *b);
                       return std::string(buf);
                   },
                   [](int size, F f) -> std::optional<bool> {
                       if (size != 100000 && size != 1000000) return std::nullopt;
                       auto a = get(f, "get.ours"), b = get(f, "get.lmdb");
                       if (!a || !b) return std::nullopt;
                       return *a <= 1.1 * *b;
                   },
                   nullptr});
    out.push_back({"anonymous memory after the desk, lists, quick search and filters (RssAnon)", "≤ 300 MB at 1M",
                   [](F f) -> std::optional<std::string> {
                       if (auto v = get(f, "memory")) return number(*v) + " MB";
                       return std::nullopt;
                   },
                   atMost("memory", 300, 1000000), nullptr});
    return out;
}

// ours beside the peers: name, unit, figure names of ours and of the plain, tuned and bulk-built SQLite.
struct Detail {
    const char *line, *unit, *ours, *plain, *tuned, *bulk;
};
const Detail kDetails[] = {
    {"put, every commit flushed", "ms", "put.ours", "put.plain", "put.tuned", nullptr},
    {"put, commits not flushed", "ms", "put_nosync.ours", nullptr, nullptr, "put_nosync.bulk"},
    {"count, four conditions", "ms", "count4.ours", "count4.plain", "count4.tuned", nullptr},
    {"six-field text search", "ms", "contains.ours", "contains.plain", "contains.tuned", nullptr},
    {"get by id (raw LMDB in the bulk column)", "µs", "get.ours", "get.plain", "get.tuned", "get.lmdb"},
};

void printTables(const std::vector<std::pair<int, Figures>> &all) {
    std::printf("\n| line |");
    for (const auto &[size, f] : all) std::printf(" %s |", sizeName(size).c_str());
    std::printf(" goal | met |\n|---|");
    for (std::size_t i = 0; i < all.size(); ++i) std::printf("---|");
    std::printf("---|---|\n");
    for (const Line &line : lines()) {
        std::printf("| %s |", line.name.c_str());
        std::optional<bool> met;
        for (const auto &[size, f] : all) {
            const auto cell = line.cell(f);
            std::printf(" %s |", cell ? cell->c_str() : "");
            if (line.meets) {
                if (auto ok = line.meets(size, f)) met = met.value_or(true) && *ok;
            }
        }
        if (line.meetsAll) met = line.meetsAll(all);
        std::printf(" %s | %s |\n", line.goal.c_str(), met ? (*met ? "met" : "not met") : "-");
    }

    std::printf("\n| line | size | ours | plain SQLite | tuned SQLite | bulk-built SQLite |\n|---|---|---|---|---|---|\n");
    for (const Detail &d : kDetails) {
        for (const auto &[size, f] : all) {
            const auto cell = [&](const char *name) {
                if (!name) return std::string("-");
                auto v = get(f, name);
                return v ? number(*v) + " " + d.unit : std::string("-");
            };
            std::printf("| %s | %s | %s | %s | %s | %s |\n", d.line, sizeName(size).c_str(), cell(d.ours).c_str(),
                        cell(d.plain).c_str(), cell(d.tuned).c_str(), cell(d.bulk).c_str());
        }
    }
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3) std::printf("\nload average at the end: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
}

int runAll(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool repetitions = false, minTime = false;
    for (const std::string &a : args) {
        repetitions = repetitions || a.rfind("--benchmark_repetitions", 0) == 0;
        minTime = minTime || a.rfind("--benchmark_min_time", 0) == 0;
    }
    if (!repetitions) args.push_back("--benchmark_repetitions=3");
    if (!minTime) args.push_back("--benchmark_min_time=0.2");
    const char *tmp = std::getenv("TMPDIR");
    const std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelvaro-scale-" + std::to_string(getpid());
    std::vector<std::pair<int, Figures>> all;
    for (int size : sizes()) {
        const std::string folder = root + "/" + std::to_string(size);
        std::filesystem::create_directories(folder);
        std::map<std::string, std::string> env{{"KELVARO_BENCH_FILES", std::to_string(size)},
                                               {"KELVARO_BENCH_STORE_FOLDER", folder + "/app"},
                                               {"TMPDIR", folder}};
        std::fprintf(stderr, "bench_scale: %d files\n", size);
        Figures f = runChild("run", env, args);
        for (const auto &[k, v] : runChild("memory", env, {})) f[k] = v;
        std::filesystem::remove_all(folder);
        all.emplace_back(size, std::move(f));
    }
    std::filesystem::remove_all(root);
    printTables(all);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const char *child = std::getenv("KELVARO_SCALE_CHILD");
    const std::string mode = child ? child : "";
    if (mode == "run") return runSize(argc, argv);
    if (mode == "memory") return measureMemory();
    return runAll(argc, argv);
}
