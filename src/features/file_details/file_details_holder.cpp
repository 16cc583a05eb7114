/*
 * Keeps the state of a file details pager and changes it in answer to page events. Starting reads
 * the route, rebuilds the list the file was opened from and finds the tapped file in it; later
 * events replace single entries or change the status. Most handlers copy the state, alter the copy
 * and emit it once, while a few write in place without emitting. Handlers that wait for the
 * service check afterwards that the holder still exists and is open, and only then take the
 * current state, so changes made during the wait are kept.
 */
#include "features/file_details/file_details_holder.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <chrono>

#include "data/sync/file_requests.h"
#include "data/sync/file_rules.h"
#include "data/sync/property_actions.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/repositories.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::file_details {

namespace {

// Suspends the coroutine rather than blocking the thread, so the page stays responsive during the
// wait.
QCoro::Task<> pause(int millis) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(millis));
}

// Tags 1 to 3 each keep one exact result, so an item without a result fails them. Any other tag
// keeps the items with no result or an unknown one: tag 2 keeps a visited file, tag 0 drops it.
bool keepsVisitResult(std::int64_t tag, const std::optional<db::VisitResult> &result) {
    switch (tag) {
        case 1: return result == db::VisitResult::notSuitable;
        case 2: return result == db::VisitResult::visited;
        case 3: return result == db::VisitResult::partPaid;
        default: return !result || *result == db::VisitResult::unknown;
    }
}

}  // namespace

std::vector<db::FileItem> rebuildPagerFiles(sync::LocalStore &local, const routes::FileDetailsArgs &args,
                                            const std::optional<sync::AccountScope> &account) {
    auto &files = local.entityBox<sync::FileRepository>();
    std::vector<db::FileItem> out;
    // A route naming one file skips the list loader. The result is that file, or an empty list
    // when it is not stored.
    if (args.fileId) {
        if (auto one = sync::getFileById(files, db::Id(*args.fileId))) out.push_back(std::move(*one));
        return out;
    }
    sync::BinderPageOptions options;
    // Empty strings are turned into absent options, so the loader sees no difference between a
    // blank keyword or order and one not given.
    options.keyword = args.keyword && !args.keyword->isEmpty() ? args.keyword : std::nullopt;
    options.orderField = args.orderField && !args.orderField->isEmpty() ? args.orderField : std::nullopt;
    options.orderType = args.orderType && !args.orderType->isEmpty() ? args.orderType : std::nullopt;
    // Every kind goes through the list's own loader, so an agent never pages onto a file the
    // list would have hidden.
    const std::int64_t pages = std::max<std::int64_t>(1, args.page);
    // Loads every page up to the one the user had reached, so the pager has the earlier files too.
    // For page 3 it loads 1, 2 and 3, but stops after 2 if that one is not full. A page below 1
    // counts as 1.
    for (std::int64_t page = 1; page <= pages; ++page) {
        sync::BinderPageMerge loaded =
            sync::loadFileListPage(local, args.pageType, account, args.filters, int(page),
                                   args.propertyType.value_or(-1), args.tradeType.value_or(-1), options);
        out.insert(out.end(), std::make_move_iterator(loaded.items.begin()),
                   std::make_move_iterator(loaded.items.end()));
        if (!loaded.hasFullPage) break;
    }
    if (args.matchTag) {
        const QString other = args.matchFileId.value_or(QString());
        std::vector<db::FileItem> kept;
        for (db::FileItem &item : out) {
            // A result already on the item wins; the lookup against the other file of the match
            // only fills a gap. It must come before the filter, which judges by the result.
            if (!item.visitResult) item.visitResult = sync::matchVisitResult(files, item.file, other);
            if (keepsVisitResult(*args.matchTag, item.visitResult)) kept.push_back(std::move(item));
        }
        out = std::move(kept);
    }
    return out;
}

FileDetailsStateHolder::FileDetailsStateHolder(FileDetailsServices services, QObject *parent)
    : StateHolder(FileDetailsState{}, parent), services_(std::move(services)) {
    // The state keeps a pointer into the store's form repository, so the store must outlive the
    // state.
    if (services_.local) mutableState().forms = &services_.local->entityBox<sync::FormRepository>();
}

// In place: the page opens the editor or shows the refusal at once.
void FileDetailsStateHolder::handle(const FileEditAsked &e) {
    // Written without emitting, so the caller has to read the refusal from the state after this
    // call.
    mutableState().editRefusal =
        sync::checkFileEditAccess(services_.local->entityBox<sync::UserRepository>(), e.file);
}

void FileDetailsStateHolder::handle(const FileHashtagsRequested &) {
    mutableState().hashtags = sync::HashtagLocalSource(*services_.local).getHashtags();
}

sync::FileRepository &FileDetailsStateHolder::files() const {
    return services_.local->entityBox<sync::FileRepository>();
}

std::optional<db::FileItem> FileDetailsStateHolder::reload(db::Id id) const {
    return sync::getFileById(files(), id);
}

void FileDetailsStateHolder::handle(const FileDetailsStarted &e) {
    // Built on the current state, so the forms and anything loaded earlier survive a start.
    FileDetailsState next = state();
    next.status = FileDetailsStatus::normal;
    const std::optional<routes::FileDetailsArgs> read = routes::readFileDetailsRoute(e.params);
    if (!read) {
        // An empty pager with its close button rather than a page that never loads.
        emitState(std::move(next));
        return;
    }
    const routes::FileDetailsArgs &args = *read;
    next.account = sync::currentAccount(*services_.local);
    next.pageType = args.pageType;
    next.files = rebuildPagerFiles(*services_.local, args, next.account);
    next.currentIndex = 0;
    // A negative id means no particular file was tapped, and the pager opens at the first.
    // Otherwise the position is searched: in a list with ids 11, 12 and 13, id 12 gives index 1.
    bool found = args.currentId < 0;
    for (std::size_t i = 0; !found && i < next.files.size(); ++i) {
        if (std::int64_t(next.files[i].file.id) == args.currentId) {
            next.currentIndex = int(i);
            found = true;
        }
    }
    if (!found) {
        // The tapped file left the list (archived, binned or deleted meanwhile): never a neighbour
        // in its place, or the next action would hit another file. Still stored, it shows alone.
        if (auto tapped = reload(db::Id(args.currentId))) {
            next.files = {std::move(*tapped)};
        } else {
            next.files.clear();
            next.status = FileDetailsStatus::gone;
        }
    }
    next.kelvaroName = args.kelvaroName;
    next.kelvaroColor = args.kelvaroColor;
    emitState(std::move(next));
}

void FileDetailsStateHolder::handle(const FilePageSettled &e) {
    FileDetailsState next = state();
    next.currentIndex = e.position;
    emitState(std::move(next));
}

QCoro::Task<> FileDetailsStateHolder::handle(const FileActionRequested &e) {
    // The holder can be destroyed while the request runs. The guarded pointer is tested before any
    // member is touched, as a plain this would dangle.
    QPointer<FileDetailsStateHolder> self(this);
    const file_views::FileBatchAction a = e.action;
    sync::FileRequestOutcome out;
    // The details card asks for one file's bin, restore, delete, archive, pin and label only.
    if (const auto kind = sync::fileRequestKindOf(a.action);
        kind == sync::FileRequestKind::bin || kind == sync::FileRequestKind::die ||
        kind == sync::FileRequestKind::archive || kind == sync::FileRequestKind::pin ||
        kind == sync::FileRequestKind::label) {
        sync::FileRequests requests(*services_.local, *services_.hub);
        auto task = requests.run(a.action, {a.id}, a.value, a.date);
        out = co_await std::move(task);
    }
    // The outcome picks one of two paths: a file that leaves the list ends in the removed status,
    // and one that stays is read again from the store. An action outside the kinds above leaves
    // the outcome at its defaults.
    const bool ok = out.ok;
    const bool removes = out.leaves;
    const bool reloads = out.kind && !out.leaves;
    if (!self || isClosed()) co_return;
    if (ok && removes) {
        // The removed status is held back for the configured delay, and the state is copied after
        // it, not before.
        co_await pause(services_.removalDelayMs);
        // The page may have gone meanwhile: then nothing is left to close.
        if (!self || isClosed()) co_return;
        FileDetailsState next = state();
        next.status = FileDetailsStatus::removed;
        next.lastAction = a;
        emitState(std::move(next));
        co_return;
    }
    FileDetailsState next = state();
    if (ok && reloads) {
        for (db::FileItem &item : next.files) {
            // The action carries the service's id, while the store is read by local id, so the
            // entry is matched on one and reloaded by the other.
            if (item.file.serverId != a.id) continue;
            if (auto fresh = reload(item.file.id)) {
                // The visit result is carried over, so refreshing the file does not lose what a
                // match list was filtered by. If the file is no longer stored, the old entry
                // stays.
                fresh->visitResult = item.visitResult;
                item = std::move(*fresh);
            }
            break;
        }
    }
    emitState(std::move(next));
}

void FileDetailsStateHolder::handle(const FileEditReturned &e) {
    FileDetailsState next = state();
    // The index may be out of date by the time the editor returns. With three files 0 to 2 are
    // accepted, and -1 or 3 changes nothing.
    if (e.index < 0 || e.index >= int(next.files.size())) return;
    std::optional<db::FileItem> item = e.item;
    // The item handed back by the editor is preferred, and the store is asked only without one. If
    // neither has the file, nothing is emitted.
    if (!item) item = reload(next.files[std::size_t(e.index)].file.id);
    if (!item) return;
    next.files[std::size_t(e.index)] = std::move(*item);
    next.status = FileDetailsStatus::normal;
    emitState(std::move(next));
}

QCoro::Task<> FileDetailsStateHolder::handle(const FileHashtagsChanged &e) {
    QPointer<FileDetailsStateHolder> self(this);
    sync::FileService service(*services_.local, *services_.hub);
    bool ok = false;
    {
        auto task = service.saveFileHashtags(e.added, e.fileId, e.removed);
        ok = co_await std::move(task);
    }
    if (!ok || !self || isClosed()) co_return;
    FileDetailsState next = state();
    // Read back from the store after the save. A position outside the list, or a file not found,
    // leaves the entries as they are, but the state is still emitted.
    if (auto fresh = sync::findFileItem(files(), e.fileId);
        fresh && e.position >= 0 && e.position < int(next.files.size()))
        next.files[std::size_t(e.position)] = std::move(*fresh);
    next.status = FileDetailsStatus::normal;
    emitState(std::move(next));
}

QCoro::Task<> FileDetailsStateHolder::handle(const FileSendRequested &e) {
    QPointer<FileDetailsStateHolder> self(this);
    sync::FileService service(*services_.local, *services_.hub);
    bool ok = false;
    {
        auto task = service.sendFilesToColleagues(QStringList{e.fileId}, e.receivers);
        ok = co_await std::move(task);
    }
    // A failed send ends here without a message from this handler. Success changes no state and
    // shows only the toast, when one was provided.
    if (!ok || !self || isClosed()) co_return;
    if (services_.toast) services_.toast(QStringLiteral("ارسال فایل با موفقیت انجام شد."), ToastStatus::success);
}

QCoro::Task<> FileDetailsStateHolder::handle(const FileSeen &e) {
    QPointer<FileDetailsStateHolder> self(this);
    sync::FileService service(*services_.local, *services_.hub);
    bool ok = false;
    {
        auto task = service.markFileSeen(e.item.file.autoCode);
        ok = co_await std::move(task);
    }
    if (!ok || !self || isClosed()) co_return;
    // The not-seen list holds account ids, so only the signed-in account's own entry is taken out,
    // and only after the service accepted the mark.
    const QString me = state().account ? state().account->account.serverId.value_or(QString()) : QString();
    // The list in memory only: nothing is emitted for a seen mark.
    for (db::FileItem &item : mutableState().files) {
        // Entries are matched by local id, and a file without a not-seen list is passed over
        // before the list is used.
        if (item.file.id != e.item.file.id || !item.file.notSeen) continue;
        item.file.notSeen->removeAll(me);
    }
}

}  // namespace kelvaro::file_details
