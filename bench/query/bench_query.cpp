// The local query engine over a generated store of 100k property files with the spreads an
// agency's store has (trade and property types, prices, districts, hashtags, Persian texts):
// the first page of typical binder filters, their counts, the quick search over the six text
// fields, the home desk's counts of 30 binders (count and unseen badge each), a 30-binder
// cabinet read with its counts (bindersOfShelf), the title lines of 300 binders, the binder
// chooser of a cabinet: its list with title lines, and its tab and search on a keystroke, and a
// file by its automatic code as a manager and as an agent (who sees it only through the binders
// shared with them). Over a second store with the service's real codes (real_code_store.h): one
// list's 19 property-type tab counts, and the distinct files of the 20 binders an agent sees.
// A binder list's scroll place saved among 2k scroll rows. A card's count of a file's
// counterparts (countMatchingFiles).
//
// KELVARO_BENCH_SMOKE=1 shrinks the store to ~2k files for the CI smoke run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>

#include "bench_runs.h"
#include "bench_sizes.h"
#include "data/db/query_properties.h"
#include "data/sync/binders/binder_services.h"
#include "data/sync/binders/binder_titles.h"
#include "data/sync/home_desk.h"
#include "data/sync/local_store.h"
#include "data/sync/query/binder_choices.h"
#include "data/sync/query/binder_pages.h"
#include "data/sync/query/file_query.h"
#include "data/sync/query/activity_report.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/quick_search.h"
#include "common/widgets/chat/thread_look.h"
#include "data/sync/store_access.h"
#include "query/app_store.h"

using namespace kelvaro;
using namespace kelvaro::db;
using namespace kelvaro::sync;

using namespace kelvaro::bench::app_store;

namespace {

using kelvaro::bench::fileCount;
using kelvaro::bench::residentMb;

// An agent sees colleagues' private files only when assigned to them: one more OR per query.
void BM_FirstPageAsAgent(benchmark::State &state) {
    Fixture &fx = fixture();
    const Binder &b = binders()[std::size_t(state.range(0))];
    fx.local.currentUser = fx.agent;
    for (auto _ : state)
        benchmark::DoNotOptimize(loadBinderProperties(fx.files(), b.filters, 1, b.property, b.trade));
    fx.local.currentUser = fx.owner;
    state.SetLabel(b.name);
}

void BM_CountAsAgent(benchmark::State &state) {
    Fixture &fx = fixture();
    const Binder &b = binders()[std::size_t(state.range(0))];
    fx.local.currentUser = fx.agent;
    for (auto _ : state) benchmark::DoNotOptimize(countFiles(fx.files(), b.filters, b.property, b.trade));
    fx.local.currentUser = fx.owner;
    state.SetLabel(b.name);
}

// The desk's 30 binders standing in one cabinet, as the cabinet page reads them.
void BM_BindersOfShelf(benchmark::State &state) {
    Fixture &fx = fixture();
    static const Id shelfId = [&] {
        Shelves cabinet;
        cabinet.serverId = "s-desk";
        cabinet.userId.setTargetId(fx.owner.id);
        fx.local.store()->box<Shelves>().put(cabinet);
        std::vector<KelvaroPosition> rows;
        for (int i = 0; i < 30; ++i) {
            const Kelvaro k = storeBinder(fx, binders()[std::size_t(i) % binders().size()], i);
            cabinet.kelvaros.add(k);
            KelvaroPosition row;
            row.position = i;
            row.shelvesId.setTargetId(cabinet.id);
            row.kelvaroId.setTargetId(k.id);
            rows.push_back(std::move(row));
        }
        fx.local.store()->box<Shelves>().put(cabinet);
        saveAllEntities(rows, fx.local.entityBox<KelvaroPositionRepository>());
        return cabinet.id;
    }();
    KelvaroService service(fx.local);
    std::size_t got = 0;
    for (auto _ : state) {
        auto tiles = service.bindersOfShelf(shelfId);
        got = tiles.size();
        benchmark::DoNotOptimize(tiles);
    }
    state.SetLabel(std::to_string(got) + " binders, 60 counts");
}

// The home desk's load reads: the tree of 20 cabinets holding 300 binders, then the rent-due,
// old-files, notes and tasks counts.
void BM_DeskLoad(benchmark::State &state) {
    Fixture &fx = fixture();
    static const bool stored = [&] {
        std::vector<KelvaroPosition> rows;
        for (int c = 0; c < 20; ++c) {
            Shelves cabinet;
            cabinet.serverId = QString("s-load-%1").arg(c);
            cabinet.title = QString("کمد %1").arg(c);
            cabinet.position = c;
            cabinet.userId.setTargetId(fx.owner.id);
            fx.local.store()->box<Shelves>().put(cabinet);
            for (int i = 0; i < 15; ++i) {
                const int n = c * 15 + i;
                const Kelvaro k = storeBinder(fx, binders()[std::size_t(n) % binders().size()], 5000 + n);
                cabinet.kelvaros.add(k);
                KelvaroPosition row;
                row.position = i;
                row.shelvesId.setTargetId(cabinet.id);
                row.kelvaroId.setTargetId(k.id);
                rows.push_back(std::move(row));
            }
            fx.local.store()->box<Shelves>().put(cabinet);
        }
        saveAllEntities(rows, fx.local.entityBox<KelvaroPositionRepository>());
        return true;
    }();
    (void)stored;
    const std::int64_t now = 1767000000000LL;
    std::size_t binderTiles = 0;
    for (auto _ : state) {
        const std::vector<ShelfNode> tree = buildShelfTree(fx.local);
        binderTiles = 0;
        for (const ShelfNode &node : tree) binderTiles += node.items.size();
        std::uint64_t counts = countRentDue(fx.local, now) + countOldFiles(fx.local, now) +
                               countNotes(fx.local, now) + countTasks(fx.local);
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(binderTiles);
    }
    state.SetLabel(std::to_string(binderTiles) + " tiles, 4 counts");
}

// Title lines of 300 binders: kinds, names and filters naming districts, hashtags, options and ranges.
void BM_TitleLines(benchmark::State &state) {
    Fixture &fx = fixture();
    static const std::vector<KelvaroListItem> tiles = [&] {
        std::vector<Binder> kinds = binders();
        kinds.push_back(
            {"district and hashtag", 1, 1, {entry("district_ref", "d-17"), entry("hashtag_ref", "h-4")}});
        kinds.push_back(
            {"options", 2, 1, {entry("parking", "2"), entry("elevator", "1"), entry("rooms", "3")}});
        kinds.push_back({"dates", 1, 1, {entry("date", "1700000000000", "1710000000000")}});
        kinds.push_back({"a deleted hashtag", 1, 1, {entry("hashtag_ref", "h-999")}});
        std::vector<KelvaroListItem> out;
        for (int i = 0; i < 300; ++i) {
            Kelvaro k = storeBinder(fx, kinds[std::size_t(i) % kinds.size()], 1000 + i);
            if (i % 10 == 0) k.name = QString::fromUtf8("کلوارو ") + QString::number(i);
            out.push_back({std::move(k), &fx.local.entityBox<KelvaroRepository>()});
        }
        return out;
    }();
    std::size_t chars = 0;
    for (auto _ : state) {
        chars = 0;
        for (const KelvaroListItem &tile : tiles) chars += std::size_t(binderTitleLine(tile).size());
        benchmark::DoNotOptimize(chars);
    }
    state.SetLabel("300 binders");
}

// The binder chooser of a cabinet: 300 binders of the account (standard kinds, names and
// filters naming districts, hashtags, options and ranges) and a ready-made binder for every
// other trade and property kind of 16 trades, read with their title lines once.
const Shelves &chooserCabinet() {
    Fixture &fx = fixture();
    static const Shelves cabinet = [&] {
        std::vector<FormCard> cards;
        for (std::int64_t trade = 1; trade <= 8; ++trade) {
            FormCard card;
            card.tradeType = trade;
            card.propertyType = trade <= 4 ? -1 : -2;
            for (std::int64_t key = 50; key <= 68; ++key) {
                FormToggle t;
                t.key = key;
                card.toggles.add(t);
            }
            cards.push_back(std::move(card));
        }
        for (FormCard &card : cards) fx.local.store()->box<FormCard>().put(card);
        std::vector<Binder> kinds = binders();
        kinds.push_back(
            {"district and hashtag", 1, 50, {entry("district_ref", "d-17"), entry("hashtag_ref", "h-4")}});
        kinds.push_back(
            {"options", 2, 51, {entry("parking", "2"), entry("elevator", "1"), entry("rooms", "3")}});
        Shelves s;
        s.serverId = "s-chooser";
        s.userId.setTargetId(fx.owner.id);
        fx.local.store()->box<Shelves>().put(s);
        for (int i = 0; i < 300; ++i) {
            Binder b = kinds[std::size_t(i) % kinds.size()];
            if (b.filters.empty()) {
                // The standard kinds spread over the trades and properties.
                b.trade = 1 + i % 16;
                b.property = 50 + i % 19;
            }
            Kelvaro k = storeBinder(fx, b, 3000 + i);
            if (i % 10 == 0) {
                k.name = QString::fromUtf8("کلوارو ") + QString::number(i);
                fx.local.store()->box<Kelvaro>().put(k);
            }
            if (i % 10 == 1) s.kelvaros.add(k);
        }
        fx.local.store()->box<Shelves>().put(s);
        return *fx.local.store()->box<Shelves>().get(s.id);
    }();
    return cabinet;
}

void BM_ChooserList(benchmark::State &state) {
    Fixture &fx = fixture();
    const Shelves &cabinet = chooserCabinet();
    std::size_t items = 0;
    for (auto _ : state) {
        CabinetBinderChoices choices = readCabinetBinderChoices(fx.local, cabinet);
        items = choices.allItems.size();
        benchmark::DoNotOptimize(choices);
    }
    state.SetLabel(std::to_string(items) + " items of 300 binders");
}

// One keystroke: the chosen tab filtered by the text against the lines made when the list loaded.
void BM_ChooserFilter(benchmark::State &state) {
    Fixture &fx = fixture();
    static const CabinetBinderChoices choices = readCabinetBinderChoices(fx.local, chooserCabinet());
    const int kind = int(state.range(0));
    const QString text = state.range(1) ? QString::fromUtf8("آپارتمان") : QString::fromUtf8("ز");
    std::size_t shown = 0;
    for (auto _ : state) {
        shown = filterCabinetBinders(choices, kind, text).size();
        benchmark::DoNotOptimize(shown);
    }
    state.SetLabel("tab " + std::to_string(kind) + ", " + std::to_string(shown) + " shown");
}

void BM_MergedPage(benchmark::State &state) {
    Fixture &fx = fixture();
    std::vector<KelvaroListItem> tiles;
    for (int i = 0; i < 3; ++i) {
        KelvaroListItem t;
        t.kelvaro.tradeType = binders()[std::size_t(i)].trade;
        t.kelvaro.propertyType = binders()[std::size_t(i)].property;
        tiles.push_back(std::move(t));
    }
    BinderPageOptions options;
    options.orderField = "price.price_1";
    options.orderType = "desc";
    const int page = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(refreshBinderProperties(fx.files(), tiles, {}, page, options));
    state.SetLabel("three binders, page " + std::to_string(page));
}


// The details pager's list rebuilt as the opening list loads it, k pages of 100: a manager's
// binder list (0) and an agent's search merged over the 20 binders the agent sees (1). The
// figure is per page.
void BM_PagerRebuild(benchmark::State &state) {
    bench::RealCodeStore &rc = realCodes();
    const bool agent = state.range(0) == 1;
    const int pages = int(state.range(1));
    agent ? rc.signInAsAgent() : rc.signInAsOwner();
    const std::optional<AccountScope> account = currentAccount(rc.local);
    FileListPageType kind = FileListPageType::search;
    std::vector<db::FilterItem> filters;
    std::int64_t trade = -1, property = -1;
    if (!agent) {
        // The owner's first binder.
        std::vector<KelvaroListItem> tiles = visibleBindersOfTypes(rc.local, -1, -1);
        if (tiles.empty()) {
            state.SkipWithError("no binders");
            return;
        }
        const db::Kelvaro &k = tiles.front().kelvaro;
        kind = FileListPageType::kelvaro;
        filters = binderFilterItems(k);
        trade = k.tradeType;
        property = k.propertyType;
    }
    BinderPageOptions options;
    std::size_t shown = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<db::FileItem> all;
        for (int p = 1; p <= pages; ++p) {
            BinderPageMerge page = loadFileListPage(rc.local, kind, account, filters, p, property, trade, options);
            all.insert(all.end(), page.items.begin(), page.items.end());
            if (!page.hasFullPage) break;
        }
        shown = all.size();
        benchmark::DoNotOptimize(all);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / pages);
    }
    rc.signInAsOwner();
    state.SetLabel(std::string(agent ? "agent search, " : "manager binder, ") + std::to_string(pages) +
                   " pages, " + std::to_string(shown) + " files");
}

// One list's tabs: the 19 property types of a trade, each counted, in one read transaction.
void BM_ListTabCounts(benchmark::State &state) {
    bench::RealCodeStore &rc = realCodes();
    rc.signInAsOwner();
    const std::int64_t trade = state.range(0);
    std::vector<FilterItem> filters;
    if (state.range(1)) filters.push_back(entry("price.price_2", "0", "3000000000"));
    std::uint64_t total = 0;
    std::size_t tabs = 0;
    for (auto _ : state) {
        const auto list = loadPropertyTypeTabs(rc.local, filters, trade);
        tabs = list.size();
        total = 0;
        for (const PropertyTypeTab &t : list) total += t.count;
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel(std::to_string(tabs) + " tabs, trade " + std::to_string(trade) + ", " + std::to_string(total) +
                   " files");
}

}  // namespace

// A note bubble's file references: its text cut at every "#code#", each code looked up as a
// visible file (the bubble repeats this on every rebuild). One reference to a file near the
// end of the store and one to a code no file has, per note.
void noteReferences(benchmark::State &state, bool asAgent) {
    Fixture &fx = fixture();
    const QString code = codeNearTheEnd(fx);
    const QString text = QStringLiteral("قیمت این فایل را با #") + code + QStringLiteral("# و #999999999# مقایسه کن");
    if (asAgent) fx.local.currentUser = fx.agent;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto spans = noteTextSpans(text, [&](const QString &c) {
            return findRecordByIdText(fx.files(), c).has_value();
        });
        for (const auto &span : spans) found += span.reference;
        benchmark::DoNotOptimize(spans);
    }
    fx.local.currentUser = fx.owner;
    // Two references per note: the time per reference is half the time per iteration.
    state.counters["references"] = 2;
    state.SetLabel(found > 0 ? "card shown" : "no card");
}
void BM_NoteReferencesAsManager(benchmark::State &state) {
    noteReferences(state, false);
}
void BM_NoteReferencesAsAgent(benchmark::State &state) {
    noteReferences(state, true);
}

void BM_FindFileByCodeAsAgent(benchmark::State &state) {
    Fixture &fx = fixture();
    const QString code = codeNearTheEnd(fx);
    fx.local.currentUser = fx.agent;
    std::size_t found = 0;
    for (auto _ : state) {
        auto file = findFileByCode(fx.files(), code);
        found += file.has_value();
        benchmark::DoNotOptimize(file);
    }
    fx.local.currentUser = fx.owner;
    state.SetLabel(code.toStdString() + (found > 0 ? " found" : " hidden"));
}

// A card's counterpart count: a file of the trade kind (0 sale, 1 rent, 2 request) with prices
// and districts, counted afresh each time (the count a card keeps is dropped first).
void BM_CountMatchingFiles(benchmark::State &state) {
    Fixture &fx = fixture();
    static const std::int64_t kTrades[] = {1, 2, 5};
    const std::int64_t trade = kTrades[state.range(0)];
    const auto &fp = fileProps();
    std::optional<File> sample;
    for (File &f : fx.local.store()->box<File>().find(fp.tradeType.equals(trade))) {
        if ((f.price1 || f.price2) && f.districts && !f.districts->isEmpty() && !f.recycleBin) {
            sample = std::move(f);
            break;
        }
    }
    if (!sample) {
        state.SkipWithError("no sample file");
        return;
    }
    std::int64_t n = 0;
    for (auto _ : state) {
        File f = *sample;
        f.matchCount.reset();
        benchmark::DoNotOptimize(n = countMatchingFiles(fx.files(), f));
    }
    state.SetLabel("trade " + std::to_string(trade) + " (" + std::to_string(n) + " counterparts)");
}

// The activity report over a year: a full recomputation (two totals and, per each of the 19
// property-type options, its offers and requests) and a kind change (the rows alone), for the
// owner's own report (0) and an agent's (1).
void BM_ActivityReport(benchmark::State &state) {
    bench::RealCodeStore &rc = realCodes();
    rc.signInAsOwner();
    const std::optional<User> account = state.range(0) ? rc.agent : rc.owner;
    const std::int64_t start = 1660000000000, end = start + 365ll * 86400000;
    std::uint64_t files = 0;
    for (auto _ : state) {
        const ReportTotals totals = countReportTotals(rc.files(), start, end, account);
        const auto rows = countPropertyTypeRows(rc.local, start, end, 0, account);
        files = totals.registered + totals.archived;
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetLabel(std::to_string(files) + " files in the period");
}

void BM_ActivityReportKind(benchmark::State &state) {
    bench::RealCodeStore &rc = realCodes();
    rc.signInAsOwner();
    const std::optional<User> account = state.range(0) ? rc.agent : rc.owner;
    const std::int64_t start = 1660000000000, end = start + 365ll * 86400000;
    std::size_t n = 0;
    for (auto _ : state) {
        const auto rows = countPropertyTypeRows(rc.local, start, end, 1, account);
        n = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetLabel(std::to_string(n) + " rows");
}

// A binder list's place saved while it scrolls: the binder's row among 2k scroll rows (chats'
// rows among them) found and put again, one write each call.
void BM_UpsertScrollPosition(benchmark::State &state) {
    Fixture &fx = fixture();
    constexpr int kRows = 2000;
    static const bool seeded = [&fx] {
        std::vector<ScrollPosition> rows;
        for (int i = 1; i <= kRows; ++i) {
            ScrollPosition p;
            p.entityId = (i + 1) / 2;
            p.listKind = i % 2 ? ScrollListKind::kelvaro : ScrollListKind::chat;
            p.position = i;
            rows.push_back(p);
        }
        fx.local.store()->box<ScrollPosition>().putMany(rows);
        return true;
    }();
    benchmark::DoNotOptimize(seeded);
    const FileRepository &repo = fx.files();
    std::int64_t binder = 0;
    double offset = 0;
    for (auto _ : state) {
        binder = binder % (kRows / 2) + 1;
        offset += 37.5;
        upsertScrollPosition(repo, binder, offset);
    }
    state.SetLabel(std::to_string(fx.local.store()->box<ScrollPosition>().count()) + " scroll rows");
}

BENCHMARK(BM_FirstPage)->Apply(binderArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Count)->Apply(binderArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageAsAgent)->Arg(0)->Arg(4)->Arg(8)->Arg(14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountAsAgent)->Arg(0)->Arg(4)->Arg(8)->Arg(14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchFirstPage)->Apply(searchArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchCount)->Apply(searchArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchCountNewKeyword)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeDeskCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergedPage)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountMatchingFiles)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BindersOfShelf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserFilter)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFileByCodeAsManager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFileByCodeAsAgent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteReferencesAsManager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteReferencesAsAgent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTabCounts)->ArgsProduct({{1, 2, 9}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisibleBinderKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivityReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivityReportKind)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpsertScrollPosition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagerRebuild)->ArgsProduct({{0, 1}, {1, 5}})->UseManualTime()->Unit(benchmark::kMillisecond);

namespace {

// Prints the worst figure of each family against its target after the usual table.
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
        // The unit of every family is ms.
        for (const auto &[name, ms] : figures_.figures()) {
            const std::string family = bench::RunFigures::family(name);
            worst[family] = std::max(worst[family], ms);
        }
        const std::pair<const char *, double> targets[] = {{"BM_FirstPage", 20},
                                                           {"BM_Count", 10},
                                                           {"BM_FirstPageAsAgent", 20},
                                                           {"BM_CountAsAgent", 10},
                                                           {"BM_QuickSearchFirstPage", 50},
                                                           {"BM_QuickSearchCount", 50},
                                                           {"BM_HomeDeskCounts", 150},
                                                           {"BM_MergedPage", 0},
                                                           {"BM_BindersOfShelf", 150},
                                                           {"BM_DeskLoad", 50},
                                                           {"BM_TitleLines", 20},
                                                           {"BM_ChooserList", 100},
                                                           {"BM_ChooserFilter", 5},
                                                           {"BM_FindFileByCodeAsManager", 5},
                                                           {"BM_FindFileByCodeAsAgent", 10},
                                                           {"BM_ListTabCounts", 25},
                                                           {"BM_VisibleBinderKeys", 60},
                                                           {"BM_ActivityReport", 400},
                                                           {"BM_ActivityReportKind", 350},
                                                           {"BM_UpsertScrollPosition", 1},
                                                           {"BM_PagerRebuild", 100}};
        std::printf("\nworst figure of each (ms), target in brackets:\n");
        for (const auto &[family, target] : targets) {
            auto it = worst.find(family);
            if (it == worst.end()) continue;
            if (target > 0)
                std::printf("  %-26s %8.2f  [<= %.0f] %s\n", family, it->second, target,
                            it->second <= target ? "ok" : "OVER");
            else
                std::printf("  %-26s %8.2f\n", family, it->second);
        }
    }

private:
    bench::RunFigures figures_;
};

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
