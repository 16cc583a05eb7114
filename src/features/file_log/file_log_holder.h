#pragma once
// The file history screen's state holder: one request for the file's change history when the
// page opens; nothing refreshes it afterwards.
//
//   FileLogHolder controller(hub, local);
//   controller.add(FileLogOpened{R"({"file_id":"f1"})"});

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

#include "common/state_holder.h"
#include "data/sync/local_store.h"
#include "features/file_log/file_log_entry.h"
#include "network/api_hub.h"

namespace kelvaro::file_log {

enum class FileLogStatus { open, normal };

struct FileLogState {
    FileLogStatus status = FileLogStatus::open;
    std::vector<FileLogEntry> entries;
    bool loading = true;
};

struct FileLogOpened {
    QString query;
};

// GET property/logs/<id> with the signed-in user's tokens: no answer gives an empty list, an
// answer without "data" none. Throws JsonTypeError on an answer it cannot read.
QCoro::Task<std::optional<std::vector<FileLogEntry>>> fetchFileLogs(ApiHub &hub, sync::LocalStore &local,
                                                                    QString fileId);

class FileLogHolder : public StateHolder<FileLogHolder, FileLogState, FileLogOpened> {
    Q_OBJECT
public:
    FileLogHolder(ApiHub &hub, sync::LocalStore &local, QObject *parent = nullptr);

    QCoro::Task<> handle(const FileLogOpened &e);

private:
    ApiHub *hub_;
    sync::LocalStore *local_;
};

}  // namespace kelvaro::file_log
