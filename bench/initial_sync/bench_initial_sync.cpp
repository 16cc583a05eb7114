// The initial synchronisation of 20k property files and 5k contacts from the stand-in service
// on loopback, worker thread and all, while a 10 ms timer on the interface thread measures the
// longest time the interface loop was kept from running. Also prints both figures.
//
// Starts its own stand-in (node tests/service/server.js --port 0 --port-file F).
// KELVARO_BENCH_SMOKE=1 shrinks the data set to 200 files and 50 contacts.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/sync/initial_sync/initial_sync_worker.h"
#include "data/sync/local_store.h"
#include "data/sync/store_access.h"

using namespace kelvaro;
using namespace kelvaro::db;
using namespace kelvaro::sync;

namespace {

// Unset, empty and "0" mean the full size; any other text, even "no", turns the small data set on.
// The pointer is tested first because getenv returns null for an unset variable.
bool smoke() {
    const char *s = std::getenv("KELVARO_BENCH_SMOKE");
    return s && *s && std::string(s) != "0";
}

// Owns the service process and the folder of its port file. The folder is declared first and
// therefore outlives the process object.
struct StandIn {
    QTemporaryDir dir;
    QProcess process;
    QString origin;

    // Port 0 lets the system pick a free port, so the real number has to come back through the
    // port file. False means that node could not be started or that no port appeared in time; a
    // child still running then is ended by the destructor.
    bool start() {
        const QString portFile = dir.filePath(QStringLiteral("port"));
        process.setProgram(QStringLiteral("node"));
        process.setArguments({QStringLiteral(KELVARO_SOURCE_DIR "/tests/service/server.js"),
                              QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"),
                              portFile, QStringLiteral("--quiet")});
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForStarted(10000)) return false;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 15000) {
            QFile f(portFile);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray port = f.readAll().trimmed();
                if (!port.isEmpty()) {
                    origin = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(port);
                    return true;
                }
            }
            QThread::msleep(20);
        }
        return false;
    }
    ~StandIn() {
        if (process.state() != QProcess::NotRunning) {
            // Asks politely first and kills after 3 s. The last wait collects the killed process
            // and returns at once if it has already ended.
            process.terminate();
            if (!process.waitForFinished(3000)) process.kill();
            process.waitForFinished(3000);
        }
    }
};

// Makes the asynchronous post synchronous by running a local event loop until the reply finishes.
// An HTTP error status counts as failure too, since Qt reports it through error().
bool postState(const QString &origin, const QString &scope, const Json &body) {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(origin + QStringLiteral("/t/") + scope + QStringLiteral("/__state")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = network.post(request, QByteArray::fromStdString(body.dump()));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const bool ok = reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return ok;
}

// Benchmark functions receive nothing but their State, so main passes the service through this
// pointer. It is set before the benchmarks run and points to an object on main's stack.
StandIn *standIn = nullptr;

void BM_InitialSync(benchmark::State &state) {
    const int files = smoke() ? 200 : 20000;
    const int contacts = smoke() ? 50 : 5000;
    double worstGapMs = 0;
    double seconds = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        // Each iteration has its own scope on the service, such as bench-1 with the token
        // access-bench-1. The same tokens are posted here and stored with the user below, so both
        // sides must stay in step.
        const QString scope = QStringLiteral("bench-%1").arg(++run);
        const QString access = QStringLiteral("access-") + scope;
        const QString refresh = QStringLiteral("refresh-") + scope;
        if (!postState(standIn->origin, scope,
                       Json{{"tokens", Json::array({{{"access_token", access.toStdString()},
                                                     {"refresh_token", refresh.toStdString()}}})},
                            {"data",
                             {{"initial",
                               {{"counts",
                                 {{"contact", contacts},
                                  {"property", files},
                                  {"district", 120},
                                  {"hashtag", 60},
                                  {"agent", 12}}}}}}}})) {
            state.SkipWithError("the stand-in did not take the data set");
            return;
        }
        LocalStore local(dir.path(), dir.path() + QStringLiteral("/preferences.ini"));
        openLocalStore(local, false);
        User me;
        me.serverId = QStringLiteral("owner-1");
        me.mobile = QStringLiteral("09120000000");
        me.accountKind = AccountKind::user;
        me.current = me.loggedIn = true;
        me.accessToken = access;
        me.refreshToken = refresh;
        local.store()->box<User>().put(me);
        loadCurrentUser(local);
        state.ResumeTiming();

        // The interface's side of the hand-over, as the screen does it, under the gap timer.
        QElapsedTimer clock;
        clock.start();
        // The first gap is measured from here, so the hand-over and the worker's start count as
        // well.
        qint64 lastTick = clock.elapsed();
        qint64 worstGap = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        // The gap is the time between two ticks: ticks at 10, 20 and 95 ms give a worst gap of 75.
        // An idle loop already shows about 10, the timer's interval, so that is the floor and not
        // 0.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            worstGap = std::max(worstGap, now - lastTick);
            lastTick = now;
        });
        ticker.start(10);

        // Two separate facts: finished says that the closing message was a success, ended says
        // that the worker's run is over, whatever its result.
        bool finished = false;
        bool ended = false;
        InitialSyncWorker worker;
        QObject::connect(&worker, &InitialSyncWorker::messageReceived, [&](const QString &text) {
            const Json m = Json::parse(text.toStdString());
            // Both closing messages give the store back to this side, an error included; other
            // messages are ignored. The counts further down read the store and depend on this.
            if (m.at("type") == "finish" || m.at("type") == "error") {
                finished = m.at("type") == "finish";
                setLocalStoreOpen(local, true);
            }
        });
        QObject::connect(&worker, &InitialSyncWorker::runEnded, [&] { ended = true; });
        QEventLoop loop;
        QObject::connect(&worker, &InitialSyncWorker::runEnded, &loop, &QEventLoop::quit);
        // The store is given up before the worker receives its folder. Swapping the two calls
        // would let both sides hold it at once.
        setLocalStoreOpen(local, false);
        worker.start(
            {local.appSupportFolder(), local.preferencesFile(), standIn->origin + "/t/" + scope + "/"});
        // If the run ended inside start, its quit signal has already passed and exec would wait
        // forever; the flag prevents that.
        if (!ended) loop.exec();
        // One more tick, so a stall at the very end is counted too.
        QEventLoop settle;
        QTimer::singleShot(20, &settle, &QEventLoop::quit);
        settle.exec();
        ticker.stop();
        // Includes the 20 ms of settling. This keeps the last iteration's time, while the gap is
        // the maximum over all of them.
        seconds = clock.elapsed() / 1000.0;

        state.PauseTiming();
        if (!finished) {
            state.SkipWithError("the synchronisation did not finish");
            return;
        }
        // A finish message alone is not enough: the stored numbers must equal the counts posted to
        // the service, or the figures would describe a partial run.
        const auto storedFiles = local.store()->box<File>().count();
        const auto storedContacts = local.store()->box<Contact>().count();
        if (storedFiles != std::uint64_t(files) || storedContacts != std::uint64_t(contacts)) {
            state.SkipWithError("the store does not hold the data set");
            return;
        }
        worstGapMs = std::max(worstGapMs, double(worstGap));
        local.close();
        state.ResumeTiming();
    }
    state.counters["files"] = files;
    state.counters["contacts"] = contacts;
    state.counters["run_s"] = seconds;
    state.counters["max_ui_gap_ms"] = worstGapMs;
    std::printf("initial sync of %d files + %d contacts: %.2f s, longest interface gap %.0f ms\n", files,
                contacts, seconds, worstGapMs);
    // Output to a pipe or a file is buffered, so the line is pushed out at once.
    std::fflush(stdout);
}

// A single iteration, since the library would otherwise choose the number of full synchronisations
// itself.
BENCHMARK(BM_InitialSync)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared after the application object, so the service is stopped while that object still
    // exists. The process and the event loops in the benchmark need it.
    StandIn service;
    if (!service.start()) {
        std::fprintf(stderr, "the stand-in service did not start\n");
        return 1;
    }
    standIn = &service;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    standIn = nullptr;
    return 0;
}
