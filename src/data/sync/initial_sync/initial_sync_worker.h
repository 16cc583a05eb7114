#pragma once
// The initial synchronisation in a thread of its own.
//
//   InitialSyncWorker worker;                       // lives on the interface thread
//   connect(&worker, &InitialSyncWorker::messageReceived, ...);   // queued, one JSON text each
//   setLocalStoreOpen(local, false);                // the worker opens the same folder itself
//   worker.start({local.appSupportFolder(), local.preferencesFile(), baseAddress});
//
// Messages: {"type": "progress", "progress": <percentage>}, {"type": "finish"}, and, when the
// run stops early, {"type": "error", "message": <Persian text>}. The worker's store is closed
// before "finish" or "error" is sent, so the receiver may open its own store at once.
//
// The worker shares no object with the interface: it makes its own LocalStore, ApiHub and
// ApiClient on its thread and never touches a widget. One folder holds one open store per
// process, so the two sides take turns: the interface closes its store before the start and
// opens it again on "finish" or "error".

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace kelvaro::sync {

// What the worker needs to find the store and the service.
struct InitialSyncStart {
    // Holds the store folder "obx"; the interface's LocalStore::appSupportFolder().
    QString appSupportFolder;
    // The interface's LocalStore::preferencesFile().
    QString preferencesFile;
    // The service's base address; empty: the configured one.
    QString baseAddress;
};

// Shown when the count request fails.
inline const QString kSyncCountFailedText =
    QStringLiteral("ارتباط با سرور برقرار نشد. لطفا اتصال اینترنت را بررسی کنید و دوباره تلاش کنید.");
// Shown when the worker cannot open the store.
inline const QString kSyncStoreFailedText = QStringLiteral("پایگاه داده باز نشد. لطفا دوباره تلاش کنید.");
// Shown when the store could not be opened or written for want of room on the disk.
inline const QString kSyncNoRoomOnDiskText = QStringLiteral(
    "فضای خالی دیسک این دستگاه تمام شده است و اطلاعات دریافت شده ذخیره نشد. "
    "کمی فضا آزاد کنید و سپس دوباره تلاش کنید.");
// Shown when a page cannot be stored.
inline const QString kSyncImportFailedText =
    QStringLiteral("ذخیره اطلاعات دریافت شده انجام نشد. لطفا دوباره تلاش کنید.");

QString syncProgressMessage(double progress);
QString syncFinishMessage();
QString syncErrorMessage(const QString &text);

using SyncMessageSink = std::function<void(const QString &message)>;

// The run on the calling thread's event loop (the worker's thread): the store, the clearing,
// the count, every kind page by page, the synchronised mark, one sync check. Ends with
// "finish", or "error" at a failure, or nothing once `cancel` is set; the store it opened is
// closed before that in every case. Never throws.
QCoro::Task<> runInitialSyncWorker(InitialSyncStart start, SyncMessageSink send,
                                   std::shared_ptr<const std::atomic<bool>> cancel = nullptr);

class InitialSyncWorker : public QObject {
    Q_OBJECT
public:
    explicit InitialSyncWorker(QObject *parent = nullptr);
    // Asks a run in progress to stop after its current step and waits for it (a bounded time).
    ~InitialSyncWorker() override;

    // Starts a run in a new thread; false while one is still running.
    bool start(InitialSyncStart start);
    bool isRunning() const;
    // Asks the run to stop after its current step; it then sends nothing more.
    void cancel();

signals:
    // One worker message, delivered on this object's thread.
    void messageReceived(const QString &message);
    // The worker's thread has ended (after its last message).
    void runEnded();

private:
    void onThreadFinished(QThread *thread);

    QThread *thread_ = nullptr;
    std::shared_ptr<std::atomic<bool>> cancel_;
};

}  // namespace kelvaro::sync
