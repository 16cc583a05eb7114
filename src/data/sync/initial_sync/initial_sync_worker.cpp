#include "data/sync/initial_sync/initial_sync_worker.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QThread>
#include <exception>
#include <utility>

#include "data/sync/initial_sync/initial_sync_service.h"
#include "data/sync/startup/startup_data.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

namespace {

// Closing the page waits this long for the request in flight before the thread is left to end alone.
constexpr int kStopWaitMs = 15000;

QString jsonText(const Json &message) {
    return QString::fromStdString(message.dump());
}

enum class RunEnd { finished, failed, cancelled };

struct RunOutcome {
    RunEnd end = RunEnd::failed;
    QString message;
};

bool cancelled(const std::shared_ptr<const std::atomic<bool>> &cancel) {
    return cancel && cancel->load();
}

// A token pair the client renewed during the run goes to the stored account at once, so the next
// page goes out with it and the interface finds it when it opens the store again.
void writeBackTokens(LocalStore &local, const QString &accessToken, const QString &refreshToken) {
    try {
        auto &users = local.entityBox<UserRepository>();
        std::optional<db::User> me = queryCurrentUser(users);
        if (!me) return;
        me->accessToken = accessToken;
        me->refreshToken = refreshToken;
        users.box<db::User>().put(*me);
        local.currentUser = *me;
    } catch (const std::exception &e) {
        qWarning().noquote() << "initial sync: the renewed tokens were not stored:" << e.what();
    }
}

RunOutcome failure(QString text) {
    return RunOutcome{RunEnd::failed, std::move(text)};
}

// By reference: the caller awaits it, so its locals outlive this frame.
QCoro::Task<RunOutcome> runSteps(LocalStore &local, ApiHub &hub, const InitialSyncStart &start,
                                 qint64 startTime, const SyncMessageSink &send,
                                 const std::shared_ptr<const std::atomic<bool>> &cancel) {
    try {
        openLocalStore(local, false);
    } catch (const std::exception &e) {
        qWarning().noquote() << "initial sync: the store did not open:" << e.what();
        co_return failure(isNoRoomOnDisk(e) ? kSyncNoRoomOnDiskText : kSyncStoreFailedText);
    }

    // No texts shown, no sign-out, no time stamps and no login prompt from the worker.
    LocalStore *store = &local;
    initApiClient(
        hub, {}, {}, {}, {},
        [store](const QString &access, const QString &refresh) { writeBackTokens(*store, access, refresh); },
        [] { return false; }, {}, start.baseAddress);
    InitialSyncService service(hub, local);

    QString stage = QStringLiteral("clear");
    try {
        // From here on the owner's records become the signed-in account's view.
        markStoreSyncedForCurrentUser(local);
        service.localSource().clearOwnerData();

        auto countTask = service.fetchSyncCount();
        const qint64 total = co_await std::move(countTask);
        if (total == -1) co_return failure(kSyncCountFailedText);
        send(syncProgressMessage(0.0));

        qint64 done = 0;
        SyncLookupMaps maps;
        for (SyncKind kind : syncKindOrder()) {
            stage = syncKindPath(kind);
            for (int page = 1;; ++page) {
                if (cancelled(cancel)) co_return RunOutcome{RunEnd::cancelled, {}};
                auto pageTask = service.fetchSyncPage(kind, page, maps);
                SyncPageResult result = co_await std::move(pageTask);
                if (!result.ok) {
                    qWarning().noquote()
                        << "initial sync:" << stage << "page" << page << "failed:" << result.message;
                    co_return failure(result.message.isEmpty() ? kSyncPageFailedText : result.message);
                }
                done += result.count;
                send(syncProgressMessage(total == 0 ? 0.0 : double(done) / double(total) * 100.0));
                if (kind == SyncKind::fileActivity) {
                    qInfo().noquote() << QStringLiteral("FINALTIMESTAMP++++++++") +
                                             (result.timestamp ? QString::number(*result.timestamp)
                                                               : QStringLiteral("null"));
                }
                if (result.count < kSyncPageSize) break;
            }
        }

        stage = QStringLiteral("mark");
        service.markInitialSyncDone(startTime);
    } catch (const std::exception &e) {
        qWarning().noquote() << "initial sync stopped at" << stage << ":" << e.what();
        co_return failure(isNoRoomOnDisk(e) ? kSyncNoRoomOnDiskText : kSyncImportFailedText);
    }

    if (cancelled(cancel)) co_return RunOutcome{RunEnd::cancelled, {}};
    // Its own failures are logged inside; the run is complete either way.
    auto checkTask = service.runSyncCheck();
    const SyncCheckOutcome checked = co_await std::move(checkTask);
    (void)checked;
    co_return RunOutcome{RunEnd::finished, {}};
}

// Lives on the worker's thread; its signal is the reply channel.
class SyncRelay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void send(const QString &message);
};

QCoro::Task<> driveRun(SyncRelay *relay, InitialSyncStart start,
                       std::shared_ptr<const std::atomic<bool>> cancel) {
    SyncMessageSink sink = [relay](const QString &message) { emit relay->send(message); };
    auto task = runInitialSyncWorker(std::move(start), std::move(sink), std::move(cancel));
    co_await std::move(task);
    QThread::currentThread()->quit();
}

}  // namespace

QString syncProgressMessage(double progress) {
    return jsonText(Json{{"type", "progress"}, {"progress", progress}});
}

QString syncFinishMessage() {
    return jsonText(Json{{"type", "finish"}});
}

QString syncErrorMessage(const QString &text) {
    return jsonText(Json{{"type", "error"}, {"message", text.toStdString()}});
}

QCoro::Task<> runInitialSyncWorker(InitialSyncStart start, SyncMessageSink send,
                                   std::shared_ptr<const std::atomic<bool>> cancel) {
    // Whole milliseconds, the fraction dropped.
    const qint64 startTime = QDateTime::currentMSecsSinceEpoch();
    RunOutcome outcome;
    {
        auto local = std::make_unique<LocalStore>(start.appSupportFolder, start.preferencesFile);
        auto hub = std::make_unique<ApiHub>();
        try {
            auto task = runSteps(*local, *hub, start, startTime, send, cancel);
            outcome = co_await std::move(task);
        } catch (const std::exception &e) {
            qWarning().noquote() << "initial sync failed:" << e.what();
            outcome = failure(isNoRoomOnDisk(e) ? kSyncNoRoomOnDiskText : kSyncImportFailedText);
        } catch (...) {
            outcome = failure(kSyncImportFailedText);
        }
        // Closed before anyone hears of the end: the interface opens the same folder next.
        hub.reset();
        try {
            local->close();
        } catch (...) {
        }
        local.reset();
    }
    switch (outcome.end) {
        case RunEnd::finished:
            send(syncFinishMessage());
            break;
        case RunEnd::failed:
            send(syncErrorMessage(outcome.message));
            break;
        case RunEnd::cancelled:
            break;
    }
}

// ---- InitialSyncWorker ---------------------------------------------------------------------

InitialSyncWorker::InitialSyncWorker(QObject *parent) : QObject(parent) {}

InitialSyncWorker::~InitialSyncWorker() {
    if (!thread_) return;
    cancel();
    disconnect(thread_, nullptr, this, nullptr);
    if (thread_->wait(QDeadlineTimer(kStopWaitMs))) {
        delete thread_;
    } else {
        // Still waiting on the network: the thread cleans up after itself when it ends.
        QObject::connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    }
    thread_ = nullptr;
}

bool InitialSyncWorker::isRunning() const {
    return thread_ != nullptr;
}

void InitialSyncWorker::cancel() {
    if (cancel_) cancel_->store(true);
}

bool InitialSyncWorker::start(InitialSyncStart start) {
    if (thread_) {
        // A run that has sent its last message ends at once; one that is still going keeps going.
        if (!thread_->wait(QDeadlineTimer(1000))) return false;
        disconnect(thread_, nullptr, this, nullptr);
        delete thread_;
        thread_ = nullptr;
    }
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("initial-sync"));
    auto *relay = new SyncRelay;
    relay->moveToThread(thread_);
    connect(relay, &SyncRelay::send, this, &InitialSyncWorker::messageReceived, Qt::QueuedConnection);
    std::shared_ptr<const std::atomic<bool>> flag = cancel_;
    connect(thread_, &QThread::started, relay,
            [relay, start = std::move(start), flag]() mutable { driveRun(relay, std::move(start), flag); });
    connect(thread_, &QThread::finished, relay, &QObject::deleteLater);
    QThread *thread = thread_;
    connect(
        thread_, &QThread::finished, this, [this, thread] { onThreadFinished(thread); },
        Qt::QueuedConnection);
    thread_->start();
    return true;
}

void InitialSyncWorker::onThreadFinished(QThread *thread) {
    if (thread_ != thread) return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    emit runEnded();
}

}  // namespace kelvaro::sync

#include "initial_sync_worker.moc"
