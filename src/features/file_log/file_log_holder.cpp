/*
 * Loads a file's change history once per FileLogOpened event and publishes it as a single new
 * state. The route text gives the file id, fetchFileLogs makes the request, and a query without a
 * result, a missing list and a caught exception all end in the same loaded state with no entries.
 */
#include "features/file_log/file_log_holder.h"

#include <QDebug>
#include <QPointer>

#include "data/sync/account_scope.h"
#include "features/shared/routes/open_routes.h"
#include "network/property_api.h"

namespace kelvaro::file_log {

QCoro::Task<std::optional<std::vector<FileLogEntry>>> fetchFileLogs(ApiHub &hub, sync::LocalStore &local,
                                                                    QString fileId) {
    PropertyApi api(hub.apiClient());
    auto pending = api.fileLogs(std::move(fileId), sync::signedInTokens(local));
    const std::optional<Json> answer = co_await std::move(pending);
    if (!answer) co_return std::vector<FileLogEntry>{};
    co_return fileLogListFromJson(*answer);
}

FileLogHolder::FileLogHolder(ApiHub &hub, sync::LocalStore &local, QObject *parent)
    : StateHolder(FileLogState{}, parent), hub_(&hub), local_(&local) {}

QCoro::Task<> FileLogHolder::handle(const FileLogOpened &e) {
    // The holder can be destroyed while the request is pending; this pointer then turns null, and
    // the check after the wait stops before emitState touches a dead object.
    QPointer<FileLogHolder> self(this);
    std::optional<std::vector<FileLogEntry>> entries;
    try {
        // An unreadable query asks for nothing.
        if (const std::optional<routes::FileLogQuery> query = routes::readFileLogRoute(e.query)) {
            // A readable query that names no file still makes the request, with an empty id.
            auto pending = fetchFileLogs(*hub_, *local_, query->fileId.value_or(QString()));
            entries = co_await std::move(pending);
        }
    } catch (const std::exception &error) {
        // An unreadable query or answer ends in the empty card rather than an endless wait.
        qWarning().noquote() << "file log: cannot read" << error.what();
    }
    if (!self) co_return;
    FileLogState next;
    next.status = FileLogStatus::normal;
    next.entries = entries.value_or(std::vector<FileLogEntry>{});
    next.loading = false;
    emitState(std::move(next));
}

}  // namespace kelvaro::file_log
