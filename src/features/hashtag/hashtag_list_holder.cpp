/*
 * Fits the shared vocabulary list holder to hashtags. The base takes this class as a template
 * argument and is its friend, so it can reach the private static functions here, which forward to
 * HashtagService, without virtual calls. Beyond that, the code supplies the file count per hashtag
 * and the clean-up of files after a deletion.
 */
#include "features/hashtag/hashtag_list_holder.h"

#include "data/sync/local_store.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/repositories.h"
#include "data/sync/vocabulary_services.h"

namespace kelvaro::hashtag {

// A hashtag without a server id is counted under an empty text.
std::uint64_t countHashtagFiles(sync::LocalStore &local, const db::Hashtag &hashtag) {
    return sync::countFilesReferring(local.entityBox<sync::FileRepository>(), "hashtag_ref",
                                     hashtag.serverId.value_or(QString()));
}

HashtagListHolder::HashtagListHolder(sync::LocalStore &local, std::shared_ptr<sync::HashtagService> service,
                                     EventEmitter &emitter, Toast toast)
    : Base(std::move(service), emitter, QString::fromLatin1(listener_id::kHashtagPage), std::move(toast)),
      local_(&local) {
    add(LoadHashtags{});
}

// Edit, delete and counted callbacks are the base's own; only the count is added here.
HashtagListCallbacks HashtagListHolder::rowCallbacks() {
    HashtagListCallbacks c;
    c.onEdit = editRowCallback();
    c.onDelete = deleteRowCallback();
    c.onCounted = countedCallback();
    // Captures the store's pointer rather than the holder, so counting does not depend on the
    // holder's lifetime, but the store must outlive the callback.
    c.count = [local = local_](const db::Hashtag &hashtag) { return countHashtagFiles(*local, hashtag); };
    return c;
}

std::vector<db::Hashtag> HashtagListHolder::loadAll(const sync::HashtagService &service) {
    return service.getHashtags();
}

bool HashtagListHolder::nameTaken(const sync::HashtagService &service, const QString &title) {
    return service.findHashtagByName(title).has_value();
}

QCoro::Task<std::optional<db::Hashtag>> HashtagListHolder::save(sync::HashtagService &service, QString title,
                                                                std::optional<QString> serverId) {
    return service.saveHashtag(std::move(title), std::move(serverId));
}

std::optional<db::Hashtag> HashtagListHolder::lookup(const sync::HashtagService &service, const QString &serverId) {
    return service.getHashtag(serverId);
}

QCoro::Task<bool> HashtagListHolder::remove(sync::HashtagService &service, QString serverId) {
    return service.deleteHashtag(std::move(serverId));
}

void HashtagListHolder::removed(sync::HashtagService &service, const QString &serverId) {
    service.local().removeHashtagFromFiles(serverId);
}

}  // namespace kelvaro::hashtag
