// The notes page's store queries over 20,000 notes and 5,000 tasks of one agency: today's and
// all notes, open and done tasks for the manager and for an agent (assigned tasks only), each
// with and without a search, and the four counts. Targets: a list 30 ms, a count 10 ms.
//
// KELVARO_BENCH_SMOKE=1 shrinks the store to a tenth for the CI smoke run.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "data/sync/home_desk.h"
#include "data/sync/local_store.h"
#include "data/sync/notes/note_task_service.h"

using namespace kelvaro;
using namespace kelvaro::db;
using namespace kelvaro::sync;

namespace {

// Divisor for the store's size. Set to anything but nothing or "0", the variable counts as a smoke
// run, so even "false" shrinks 20,000 notes to 2,000 and 5,000 tasks to 500.
int scale() {
    const char *smoke = std::getenv("KELVARO_BENCH_SMOKE");
    return (smoke && *smoke && std::string(smoke) != "0") ? 10 : 1;
}

// Indexed by rng() % 8 below, so the list and that 8 must change together.
const char *const kWords[] = {"بازدید", "قرارداد", "تماس", "پیگیری", "مالک", "مستاجر", "کارشناسی", "سند"};

// dir stands before local, so it is made first and removed last, after the store inside it has
// gone. now is read once: the alarm dates and the queries share it, so a run that crosses midnight
// still asks about the day the notes were made around.
struct Fixture {
    QTemporaryDir dir;
    LocalStore local;
    User owner;
    User agent;
    std::int64_t now = QDateTime::currentMSecsSinceEpoch();

    Fixture() {
        local.open(dir.path() + QStringLiteral("/obx"));
        auto users = local.store()->box<User>();
        owner.serverId = QStringLiteral("owner");
        owner.accountKind = AccountKind::user;
        owner.current = true;
        // put fills in owner.id, which the agents and tasks below point at, so the owner goes in
        // first.
        users.put(owner);
        std::vector<User> agents;
        for (int i = 0; i < 20; ++i) {
            User a;
            a.serverId = QStringLiteral("agent-%1").arg(i);
            a.accountKind = AccountKind::agent;
            a.agencyUserType = AgencyUserType::agent;
            a.parentId.setTargetId(owner.id);
            users.put(a);
            agents.push_back(a);
        }
        agent = agents[3];
        std::mt19937 rng(7);
        const int notes = 20000 / scale(), tasks = 5000 / scale();
        std::vector<Note> ns;
        for (int i = 0; i < notes; ++i) {
            Note n;
            n.serverId = QStringLiteral("n%1").arg(i);
            n.userServerId = QStringLiteral("owner");
            n.title = QString::fromUtf8(kWords[rng() % 8]);
            n.body = QString::fromUtf8(kWords[rng() % 8]) + QStringLiteral(" کد %1").arg(rng() % 5000);
            // The offset is -100 to 99 whole days, so about one note in 200 is dated today, some
            // 100 of 20,000. The cast comes before the subtraction because rng() is unsigned: 5 -
            // 100 would wrap to a huge number instead of giving -95.
            n.alarmDate = now + (std::int64_t(rng() % 200) - 100) * 86400000LL;
            ns.push_back(std::move(n));
        }
        local.store()->box<Note>().putMany(ns);
        std::vector<Task> ts;
        for (int i = 0; i < tasks; ++i) {
            Task t;
            t.serverId = QStringLiteral("t%1").arg(i);
            t.title = QString::fromUtf8(kWords[rng() % 8]);
            t.body = QStringLiteral("کار %1").arg(rng() % 5000);
            // Tasks lie one minute apart going back from now, so 5,000 of them cover about three
            // and a half days and no two share a create time.
            t.create = now - i * 60000LL;
            t.isDone = rng() % 3 == 0;
            t.userId.setTargetId(owner.id);
            // Both draws may hit the same agent. A given agent is on about 1 - 0.95 × 0.95 of the
            // tasks, near 490 of 5,000.
            for (int k = 0; k < 2; ++k) t.assignedTo.add(std::make_shared<User>(agents[rng() % 20]));
            ts.push_back(std::move(t));
        }
        local.store()->box<Task>().putMany(ts);
        local.currentUser = owner;
    }
};

// Built on the first call. The benchmarks reach it through asManager or asAgent before their
// loops, so making the store is not timed.
Fixture &fixture() {
    static Fixture f;
    return f;
}

// The fixture is shared, so each benchmark sets its user first; without that it would run as
// whoever the one before it left signed in.
void asManager() {
    fixture().local.currentUser = fixture().owner;
}
void asAgent() {
    fixture().local.currentUser = fixture().agent;
}

void BM_NotesToday(benchmark::State &s) {
    asManager();
    for (auto _ : s) benchmark::DoNotOptimize(queryNotes(fixture().local, true, std::nullopt, fixture().now));
}
void BM_NotesAll(benchmark::State &s) {
    asManager();
    for (auto _ : s) benchmark::DoNotOptimize(queryNotes(fixture().local, false, std::nullopt, fixture().now));
}
void BM_NotesAllSearch(benchmark::State &s) {
    asManager();
    // The keyword has Persian digits while the numbers in the bodies are written in ASCII ones, so
    // a match needs both forms treated alike.
    for (auto _ : s)
        benchmark::DoNotOptimize(queryNotes(fixture().local, false, QStringLiteral("۱۲"), fixture().now));
}
void BM_TasksOpenManager(benchmark::State &s) {
    asManager();
    for (auto _ : s) benchmark::DoNotOptimize(queryTasks(fixture().local, false, std::nullopt));
}
void BM_TasksDoneSearchManager(benchmark::State &s) {
    asManager();
    for (auto _ : s) benchmark::DoNotOptimize(queryTasks(fixture().local, true, QStringLiteral("12")));
}
void BM_TasksOpenAgent(benchmark::State &s) {
    asAgent();
    // The same call as the manager's: currentUser alone makes the difference.
    for (auto _ : s) benchmark::DoNotOptimize(queryTasks(fixture().local, false, std::nullopt));
}
void BM_TasksOpenSearchAgent(benchmark::State &s) {
    asAgent();
    for (auto _ : s) benchmark::DoNotOptimize(queryTasks(fixture().local, false, QStringLiteral("12")));
}
void BM_CountNotesToday(benchmark::State &s) {
    asManager();
    for (auto _ : s) benchmark::DoNotOptimize(countNotes(fixture().local, fixture().now, true));
}
void BM_CountNotesAll(benchmark::State &s) {
    asManager();
    for (auto _ : s) benchmark::DoNotOptimize(countNotes(fixture().local, fixture().now, false));
}
void BM_CountTasksManager(benchmark::State &s) {
    asManager();
    for (auto _ : s) benchmark::DoNotOptimize(countTasks(fixture().local, false));
}
void BM_CountTasksAgent(benchmark::State &s) {
    asAgent();
    for (auto _ : s) benchmark::DoNotOptimize(countTasks(fixture().local, true));
}

}  // namespace

BENCHMARK(BM_NotesToday)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesAllSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TasksOpenManager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TasksDoneSearchManager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TasksOpenAgent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TasksOpenSearchAgent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountNotesToday)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountNotesAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountTasksManager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountTasksAgent)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
