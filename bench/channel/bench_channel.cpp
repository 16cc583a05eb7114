// Deleting a channel takes the owner's published files off locally: 10,000 of them in a store of
// 100,000 files, in passes of 100 with the event loop free between passes. Reports the whole run
// and the longest pass (the longest the interface loop waits). Targets: 3 s and 100 ms.
//
// KELVARO_BENCH_SMOKE=1 shrinks the store to a tenth for the CI smoke run.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "data/db/enums.h"
#include "data/sync/channel_service.h"
#include "data/sync/local_store.h"

using namespace kelvaro;
using namespace kelvaro::db;
using namespace kelvaro::sync;

namespace {

// The divisor for the fixture's counts: 10 for a smoke run, else 1. Unset, empty and exactly "0"
// mean a full run; any other text, even "false", shrinks it.
int scale() {
    const char *smoke = std::getenv("KELVARO_BENCH_SMOKE");
    return (smoke && *smoke && std::string(smoke) != "0") ? 10 : 1;
}

struct Fixture {
    // Declared before the store so that it is destroyed after it: the directory must not go while
    // LocalStore still lives in it.
    QTemporaryDir dir;
    LocalStore local;
    User owner;

    Fixture() {
        local.open(dir.path() + QStringLiteral("/obx"));
        auto users = local.store()->box<User>();
        owner.serverId = QStringLiteral("owner");
        owner.accountKind = AccountKind::user;
        owner.current = true;
        users.put(owner);
        User other;
        other.serverId = QStringLiteral("other");
        other.accountKind = AccountKind::user;
        users.put(other);
        auto files = local.store()->box<File>();
        const int total = 100000 / scale(), published = 10000 / scale();
        std::vector<File> batch;
        for (int i = 0; i < total; ++i) {
            File f;
            // Of every ten files the owner has two, one published and one not: file 20 is the
            // owner's and published, 25 the owner's but unpublished, 21 the other user's. The
            // delete therefore has to pick 10,000 files out of the owner's 20,000.
            const bool mine = i % 10 == 0;
            f.userId.setTargetId(mine || i % 10 == 5 ? owner.id : other.id);
            f.tradeType = 1 + i % 16;
            f.propertyType = 50 + i % 19;
            // The code carries the file's index, which republish() reads back as autoCode - 1000
            // to find the files that began published. Change both together.
            f.autoCode = 1000 + i;
            f.adStatus = mine && i / 10 < published ? AdStatus::published : AdStatus::unpublished;
            f.viewCount = i % 50;
            batch.push_back(std::move(f));
            if (batch.size() == 5000) {
                files.putMany(batch);
                batch.clear();
            }
        }
        if (!batch.empty()) files.putMany(batch);
    }

    // Every file published again for the next run.
    void republish() {
        auto files = local.store()->box<File>();
        std::vector<File> all = files.getAll();
        std::vector<File> changed;
        int seen = 0;
        for (File &f : all) {
            // Skips other users' files and the owner's that never were published: code 1025 gives
            // 25 % 10 = 5.
            if (f.userId.targetId() != owner.id || (f.autoCode - 1000) % 10 != 0) continue;
            if (seen++ >= 10000 / scale()) break;
            f.adStatus = AdStatus::published;
            changed.push_back(f);
        }
        files.putMany(changed);
    }
};

void BM_UnpublishOwnFiles(benchmark::State &state) {
    Fixture fx;
    double longestPass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fx.republish();
        state.ResumeTiming();
        // Started before the task, so the first pass includes whatever unpublishOwnFiles does
        // ahead of its first pause.
        QElapsedTimer pass;
        pass.start();
        double longest = 0;
        bool finished = false;
        // The closure needs its own name: the coroutine reads its captures through it after
        // suspending, so it has to outlive the task.
        auto run = [&]() -> QCoro::Task<> {
            auto task = unpublishOwnFiles(fx.local, 100, [&]() -> QCoro::Task<> {
                // Runs between passes. The time is taken before the sleep and the clock restarted
                // after it, so the event loop's own turn is not counted as part of a pass.
                longest = std::max(longest, double(pass.nsecsElapsed()) / 1e6);
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                pass.restart();
            });
            const std::size_t done = co_await std::move(task);
            benchmark::DoNotOptimize(done);
            finished = true;
        };
        auto task = run();
        QEventLoop loop;
        while (!finished) loop.processEvents(QEventLoop::AllEvents, 5);
        longestPass = std::max(longestPass, longest);
    }
    // The worst pass over all the iterations, not an average.
    state.counters["longest_pass_ms"] = longestPass;
}
BENCHMARK(BM_UnpublishOwnFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
