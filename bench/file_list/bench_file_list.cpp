// The file list's state holder, driven as the page drives it, over the shared store of 100k
// files with the service's real codes (real_code_store.h; the agent sees the 20 binders of the
// first cabinet): from the start event to the first state of a binder's list and of a filtered
// list with its 19 tab counts, the next page (2 and 10), the title count of a search result, one
// live "edit" in a list of 1,000 loaded files and a pushed batch of 100 ids. The last family is
// the longest stretch the interface thread spent without a turn of its event loop while an
// agent's filtered list started.
//
// countFilteredFiles is the search filter's count of a search over sale apartments with an area
// range and a colour label: the plain count for the owner, the binders' one for the agent.
//
// KELVARO_BENCH_FILES sets another size (10000, 1000000); KELVARO_BENCH_SMOKE=1 shrinks the store to
// ~2k files for the CI smoke run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include "bench_runs.h"
#include "bench_sizes.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/query/binder_pages.h"
#include "features/file_list/file_list_holder.h"
#include "features/filter/file_filter_holder.h"
#include "real_code_store.h"

using namespace kelvaro;
using namespace kelvaro::file_list;
using namespace kelvaro::file_views;

namespace {

using bench::fileCount;

struct Env {
    bench::RealCodeStore store{fileCount()};
    EventEmitter emitter;
    Env() {
        std::printf("store of %d files, the agent sees %zu binders\n", fileCount(), store.agentBinders.size());
    }
};

Env &env() {
    static Env *e = new Env();
    return *e;
}

void signIn(bool agent) {
    if (agent)
        env().store.signInAsAgent();
    else
        env().store.signInAsOwner();
}

std::unique_ptr<FileListStateHolder> newHolder() {
    FileListServices s;
    s.local = &env().store.local;
    s.emitter = &env().emitter;
    s.cardGrid = [] { return FileListGrid{3, 364}; };
    return std::make_unique<FileListStateHolder>(std::move(s));
}

// Runs the event loop until the list has its first state.
void start(FileListStateHolder &holder, const routes::FileListArgs &args) {
    holder.add(FileListStarted{QString::fromStdString(args.toRouteMap().dump())});
    while (holder.state().status == FileListStatus::open) QCoreApplication::processEvents();
}

routes::FileListArgs binderArgs() {
    const db::Kelvaro binder = *env().store.local.store()->box<db::Kelvaro>().get(env().store.agentBinders.front());
    routes::FileListArgs a;
    a.kelvaroId = std::int64_t(binder.id);
    a.kelvaroColor = binder.color;
    a.actionBarColor = binder.color;
    a.tradeType = binder.tradeType;
    a.propertyType = binder.propertyType;
    a.filters = sync::binderFilterItems(binder);
    a.pageTitle = QStringLiteral("آپارتمان فروش");
    return a;
}

routes::FileListArgs filteredArgs() {
    routes::FileListArgs a;
    a.isFiltered = true;
    a.tradeType = 1;
    a.pageTitle = QStringLiteral("فروش");
    return a;
}

routes::FileListArgs searchArgs() {
    routes::FileListArgs a;
    a.isSearch = true;
    a.tradeType = 1;
    a.propertyType = 50;
    db::FilterItem area;
    area.key = QStringLiteral("meter.area");
    area.value.value1 = QStringLiteral("80");
    area.value.value2 = QStringLiteral("300");
    a.filters = {area};
    a.pageTitle = QStringLiteral("جستجو");
    return a;
}

void BM_StartBinderList(benchmark::State &state) {
    signIn(false);
    for (auto _ : state) {
        auto holder = newHolder();
        start(*holder, binderArgs());
        benchmark::DoNotOptimize(holder->state().files.size());
    }
}

void BM_StartFilteredList(benchmark::State &state) {
    signIn(state.range(0) == 1);
    std::size_t tabs = 0;
    for (auto _ : state) {
        auto holder = newHolder();
        start(*holder, filteredArgs());
        tabs = holder->state().tabs.size();
    }
    signIn(false);
    state.SetLabel((state.range(0) ? std::string("agent, ") : std::string("manager, ")) + std::to_string(tabs) +
                   " tabs");
}

// Page n of the filtered list's first tab, the pages before it loaded untimed.
void BM_NextPage(benchmark::State &state) {
    const bool agent = state.range(1) == 1;
    signIn(agent);
    const int page = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto holder = newHolder();
        start(*holder, filteredArgs());
        while (holder->state().page < page - 1 && holder->state().hasMore) holder->add(FileListNextPageRequested{});
        state.ResumeTiming();
        holder->add(FileListNextPageRequested{});
        benchmark::DoNotOptimize(holder->state().files.size());
    }
    signIn(false);
    state.SetLabel(agent ? "agent" : "manager");
}

// The search result's title after its filters are cleared: page 1 and the count of the rest.
void BM_SearchTitleCount(benchmark::State &state) {
    const bool agent = state.range(0) == 1;
    signIn(agent);
    QString title;
    for (auto _ : state) {
        state.PauseTiming();
        auto holder = newHolder();
        start(*holder, searchArgs());
        state.ResumeTiming();
        holder->add(FileListFiltersCleared{});
        title = holder->state().title;
    }
    signIn(false);
    state.SetLabel((agent ? "agent: " : "manager: ") + title.toStdString());
}

// A binder's list with 1,000 files loaded.
std::unique_ptr<FileListStateHolder> thousandLoaded() {
    routes::FileListArgs a = filteredArgs();
    auto holder = newHolder();
    start(*holder, a);
    while (holder->state().files.size() < 1000 && holder->state().hasMore) holder->add(FileListNextPageRequested{});
    return holder;
}

void BM_LiveEdit(benchmark::State &state) {
    signIn(false);
    auto holder = thousandLoaded();
    const QString id = holder->state().files[holder->state().files.size() / 2].file.serverId.value_or(QString());
    int emitted = 0;
    QObject::connect(holder.get(), &StateHolderBase::stateChanged, [&] { ++emitted; });
    for (auto _ : state) holder->add(FileListFileChanged{id, false});
    state.SetLabel(std::to_string(holder->state().files.size()) + " files loaded, " + std::to_string(emitted) +
                   " states");
}

void BM_PushedBatch(benchmark::State &state) {
    signIn(false);
    auto holder = thousandLoaded();
    std::vector<db::Json> actions;
    for (std::size_t i = 0; i < 100 && i * 10 < holder->state().files.size(); ++i)
        actions.push_back(db::Json{{"file_id", holder->state().files[i * 10].file.serverId.value_or(QString()).toStdString()},
                                   {"value", true}});
    for (auto _ : state) holder->add(FileListActionsPushed{actions, QStringLiteral("status.pin")});
    state.SetLabel(std::to_string(actions.size()) + " ids");
}

// The longest time between two turns of the event loop while the agent's filtered list starts.
void BM_LongestSlice(benchmark::State &state) {
    signIn(true);
    for (auto _ : state) {
        auto holder = newHolder();
        QElapsedTimer clock;
        qint64 last = 0, longest = 0;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        tick.start();
        // The event is posted, so the start too begins on a turn of the loop.
        QTimer::singleShot(0, holder.get(), [&] {
            holder->add(FileListStarted{QString::fromStdString(filteredArgs().toRouteMap().dump())});
        });
        while (holder->state().status == FileListStatus::open) QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        longest = std::max(longest, clock.nsecsElapsed() - last);
        state.SetIterationTime(double(longest) / 1e9);
    }
    signIn(false);
}

}  // namespace

void BM_CountFilteredFiles(benchmark::State &state) {
    signIn(state.range(0) == 1);
    std::vector<db::FilterItem> conditions = searchArgs().filters;
    db::FilterItem label;
    label.key = QStringLiteral("label");
    label.value.value1 = QStringLiteral("4");
    conditions.push_back(label);
    std::uint64_t n = 0;
    for (auto _ : state) {
        n = filter::countFilteredFiles(env().store.local, conditions, 1, 50);
        benchmark::DoNotOptimize(n);
    }
    state.counters["files"] = double(n);
}

BENCHMARK(BM_StartBinderList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartFilteredList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextPage)->ArgsProduct({{2, 10}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTitleCount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountFilteredFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushedBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestSlice)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

namespace {

// Prints the worst figure of each family (the agent's separately) against its target.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    TargetReporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        figures_.add(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::map<std::string, double> worst;
        for (const auto &[name, ms] : figures_.figures()) {
            std::string family = bench::RunFigures::family(name);
            // The agent's runs of the families that have one end in "/1".
            static const std::set<std::string> withAgent{"BM_StartFilteredList", "BM_NextPage",
                                                         "BM_SearchTitleCount", "BM_CountFilteredFiles"};
            const bool agent = withAgent.count(family) != 0 && name.size() > 2 &&
                               name.compare(name.size() - 2, 2, "/1") == 0;
            if (agent) family += " (agent)";
            worst[family] = std::max(worst[family], ms);
        }
        const std::pair<const char *, double> targets[] = {{"BM_StartBinderList", 15},
                                                           {"BM_StartFilteredList", 40},
                                                           {"BM_StartFilteredList (agent)", 120},
                                                           {"BM_NextPage", 10},
                                                           {"BM_NextPage (agent)", 25},
                                                           {"BM_SearchTitleCount", 15},
                                                           {"BM_SearchTitleCount (agent)", 100},
                                                           {"BM_CountFilteredFiles", 15},
                                                           {"BM_CountFilteredFiles (agent)", 100},
                                                           {"BM_LiveEdit", 3},
                                                           {"BM_PushedBatch", 50},
                                                           {"BM_LongestSlice", 50}};
        std::printf("\nworst figure of each (ms), target in brackets:\n");
        for (const auto &[family, target] : targets) {
            auto it = worst.find(family);
            if (it == worst.end()) continue;
            std::printf("  %-30s %8.2f  [<= %.0f] %s\n", family, it->second, target,
                        it->second <= target ? "ok" : "OVER");
        }
    }

private:
    bench::RunFigures figures_;
};

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
