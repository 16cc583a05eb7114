#pragma once
// The requests the file views make to change property files (bin, restore, delete for good,
// archive with its day, pin, label, the channel's ad, the registration date, assigning) and the one
// place that carries them out over FileService and the store. The views build a FileRequest under
// its word; the holders hand it to FileRequests::run and apply the outcome to their own state.
//
//   FileRequests requests(local, hub, &myChannel);
//   const FileRequestOutcome out = co_await requests.run(request.action, {request.id}, request.value,
//   request.date); if (out.ok && out.leaves) dropFromList(request.id);

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "data/db/filter_item.h"
#include "data/sync/local_store.h"
#include "network/api_hub.h"
#include "network/channel_api.h"

namespace kelvaro::sync {

// The value a request carries: a flag, a whole number (a trade code, a label, a date) or a text
// (an agent's server id); none for emptying the bin.
using FileRequestValue = std::variant<std::monostate, bool, std::int64_t, QString>;

enum class FileRequestKind { bin, die, archive, emptyBin, pin, adStatus, label, registerDate, assignTo };

// The word a request travels under in the holders' events: "bin", "delete", "archive" (value the
// new trade code, with the day), "empty", "pin", "status.ad", "label", "date.register" (value in
// milliseconds) and "assignTo".
QString fileRequestWord(FileRequestKind kind);
std::optional<FileRequestKind> fileRequestKindOf(const QString &word);

// One request on one file.
struct FileRequest {
    QString action;  // its word
    QString id;      // the file's server id
    FileRequestValue value;
    std::optional<std::int64_t> date;
};

struct FileRequestOutcome {
    std::optional<FileRequestKind> kind;  // none: no request has the word, or the value is not of its kind
    bool ok = false;                      // the service said yes and the store follows
    bool leaves = false;   // the files leave the lists they stood in (bin, restore, die, archive)
    bool emptied = false;  // the recycle bin was emptied
    QString doneText;      // "فایل با موفقیت …" where the list tells it; empty otherwise
};

// What emptying the bin empties: the list's conditions and its two types (0 for any).
struct BinScope {
    std::vector<db::FilterItem> filters;
    std::int64_t propertyType = 0;
    std::int64_t tradeType = 0;
};

class FileRequests {
public:
    // `myChannel` is the user's channel record as last fetched; only "status.ad" reads it.
    FileRequests(LocalStore &local, ApiHub &hub, std::optional<Channel> *myChannel = nullptr)
        : local_(&local), hub_(&hub), myChannel_(myChannel) {}
    // Told with each stored batch, so the page that acted passes over its own notice.
    void setOrigin(QString origin) { origin_ = std::move(origin); }

    // "status.ad" with false takes the file off the user's channel; with another value the ad
    // editor has already saved, and nothing is sent. A "delete" without a flag destroys.
    QCoro::Task<FileRequestOutcome> run(QString action, QStringList ids, FileRequestValue value,
                                        std::optional<std::int64_t> date = std::nullopt, BinScope bin = {});

private:
    LocalStore *local_;
    ApiHub *hub_;
    std::optional<Channel> *myChannel_;
    QString origin_;
};

}  // namespace kelvaro::sync
