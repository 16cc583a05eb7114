/*
 * Carries out a change to property files that arrives as a word, a list of ids and a loosely typed
 * value. The word is matched against a table to find the kind, and the kind decides which service
 * call runs and which type the value must have. The outcome is filled along the way, and its kind
 * is set last, so an unknown word or a value of the wrong type returns with no kind and ok false.
 * Texts and list flags are set whether or not the service agreed, so callers must check ok before
 * using them.
 */
#include "data/sync/file_requests.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/sync/channel_service.h"
#include "data/sync/property_actions.h"

namespace kelvaro::sync {

namespace {

struct Word {
    FileRequestKind kind;
    const char *word;
};
// The one table behind both lookups, read in either direction. A new kind needs a row here as well
// as a case in run; without the row its word is empty and run never reaches the case.
constexpr std::array<Word, 9> kWords{{
    {FileRequestKind::bin, "bin"},
    {FileRequestKind::die, "delete"},
    {FileRequestKind::archive, "archive"},
    {FileRequestKind::emptyBin, "empty"},
    {FileRequestKind::pin, "pin"},
    {FileRequestKind::adStatus, "status.ad"},
    {FileRequestKind::label, "label"},
    {FileRequestKind::registerDate, "date.register"},
    {FileRequestKind::assignTo, "assignTo"},
}};

// Ends in a blank because the closing words are appended directly.
const QString kSuccess = QStringLiteral("فایل با موفقیت ");

}  // namespace

QString fileRequestWord(FileRequestKind kind) {
    for (const Word &w : kWords)
        if (w.kind == kind) return QString::fromLatin1(w.word);
    return {};
}

// The match is exact and case-sensitive: "assignTo" is found, "assignto" is not.
std::optional<FileRequestKind> fileRequestKindOf(const QString &word) {
    for (const Word &w : kWords)
        if (word == QLatin1String(w.word)) return w.kind;
    return std::nullopt;
}

// The arguments are taken by value because the coroutine still uses them after it suspends. The
// FileRequests object, and the store and hub it points to, must stay alive until the task
// finishes.
QCoro::Task<FileRequestOutcome> FileRequests::run(QString action, QStringList ids, FileRequestValue value,
                                                  std::optional<std::int64_t> date, BinScope bin) {
    FileRequestOutcome out;
    const std::optional<FileRequestKind> kind = fileRequestKindOf(action);
    if (!kind) co_return out;
    // get_if matches the exact alternative, so a bool is never read as a number, and each pointer
    // is null when the value holds something else.
    const bool *flag = std::get_if<bool>(&value);
    const std::int64_t *number = std::get_if<std::int64_t>(&value);
    FileService service(*local_, *hub_);
    // Set before any request, so that the batches stored by the calls below carry the origin.
    service.setOrigin(origin_);
    switch (*kind) {
        case FileRequestKind::bin: {
            // The flag picks the direction, true for the bin and false for restoring, so without
            // it there is nothing to guess from.
            if (!flag) co_return out;
            auto task = service.deletePropertiesAndStore(ids, *flag);
            out.ok = co_await std::move(task);
            out.leaves = true;
            out.doneText = kSuccess + (*flag ? QStringLiteral("به سطل آشغال انتقال یافت.")
                                             : QStringLiteral("بازیابی شد."));
            break;
        }
        case FileRequestKind::die: {
            auto task = service.markDeadAndStore(ids, flag ? *flag : true);
            out.ok = co_await std::move(task);
            out.leaves = true;
            out.doneText = kSuccess + QStringLiteral("حذف شد.");
            break;
        }
        case FileRequestKind::archive: {
            if (!number) co_return out;
            auto task = service.archivePropertiesAndStore(date.value_or(0), ids, *number);
            out.ok = co_await std::move(task);
            out.leaves = true;
            // The number is the new trade code: 10 archives a rental, while 2 brings it back among
            // the live files. The closing text follows the same boundary at 8.
            out.doneText = kSuccess + (*number > 8 ? QStringLiteral("بایگانی شد.")
                                                   : QStringLiteral("به کلوارو اصلی منتقل شد."));
            break;
        }
        case FileRequestKind::emptyBin: {
            // Negative types are raised to 0, which stands for any type, so -1 widens the emptying
            // to all types instead of matching none.
            auto task = service.emptyBin(std::move(bin.filters), std::max<std::int64_t>(0, bin.propertyType),
                                         std::max<std::int64_t>(0, bin.tradeType));
            out.ok = co_await std::move(task);
            out.emptied = true;
            break;
        }
        case FileRequestKind::pin: {
            if (!flag) co_return out;
            auto task = service.pinPropertiesAndStore(ids, *flag);
            out.ok = co_await std::move(task);
            break;
        }
        case FileRequestKind::adStatus: {
            // Only the presence of a flag is tested here, not whether it is true or false. Just
            // the first id is used, and an empty list gives an empty id.
            if (flag) {
                ChannelService channels(*hub_, *local_, myChannel_);
                auto task = channels.removeFileFromChannelAndMark(channels.myChannelId(), ids.value(0));
                out.ok = co_await std::move(task);
            } else {
                out.ok = true;  // the ad editor saved: the file is only read again
            }
            break;
        }
        case FileRequestKind::label: {
            if (!number) co_return out;
            auto task = service.saveFileLabel(ids.value(0), *number);
            out.ok = co_await std::move(task);
            break;
        }
        case FileRequestKind::registerDate: {
            if (!number) co_return out;
            auto task = service.setRegisterDate(ids.value(0), *number);
            out.ok = co_await std::move(task);
            out.doneText = kSuccess + QStringLiteral("بایگانی شد.");
            break;
        }
        case FileRequestKind::assignTo: {
            const QString *agent = std::get_if<QString>(&value);
            // A value that is not text is passed on as an empty agent id, not refused.
            auto task = service.assignFiles(agent ? *agent : QString(), ids);
            out.ok = co_await std::move(task);
            break;
        }
    }
    out.kind = kind;
    co_return out;
}

}  // namespace kelvaro::sync
