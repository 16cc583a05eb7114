/*
 * Reads and changes districts and hashtags in the local store and carries creations, renames,
 * deletions and merges to the service. A change made through a service object goes out with the
 * signed-in tokens first, and any change to the store waits for an answer, so a failed request
 * leaves the stored rows alone. A record inside an answer passes through storeAnswer to the local
 * source's save method, which imports it under importGuarded. The free functions at the end turn
 * records into picker entries and map chosen entries back by local id.
 */
#include "data/sync/vocabulary_services.h"

#include <QDebug>

#include "data/db/query_properties.h"
#include "data/sync/account_scope.h"
#include "data/sync/import/json_readers.h"
#include "data/sync/import/record_import.h"
#include "data/sync/local_store.h"
#include "data/sync/repositories.h"
#include "data/sync/socket/live_store_ops.h"
#include "data/sync/store_access.h"
#include "network/api_hub.h"
#include "network/vocabulary_api.h"

namespace kelvaro::sync {

namespace {

// Record, Repo and props must describe the same entity: Repo supplies the owner account and the
// box, props the userId column that is compared with the owner's local id.
template <class Record, class Repo>
std::vector<Record> ownedRows(LocalStore &local, const db::VocabularyProps &props) {
    const auto &repo = local.entityBox<Repo>();
    const auto owner = repo.ownerAccountOf();
    // Without an owner account the result is empty, not the rows of every account.
    if (!owner) return {};
    return repo.template box<Record>().find(props.userId.equals(owner->id));
}

// Compares titles exactly, case included. A row without a title is passed over, and among equal
// titles the first in the given order wins.
template <class Record>
std::optional<Record> byTitle(const std::vector<Record> &rows, const QString &title) {
    for (const Record &r : rows)
        if (r.title && *r.title == title) return r;
    return std::nullopt;
}

// The answer's data record through the import; none, with a log line, when it has none or fails
// the read: then nothing is stored.
template <class Record, class Import>
std::optional<Record> storeAnswer(const std::optional<Json> &answer, const char *what, Import import) {
    // No answer ends here silently; an answer without a data map is logged below. Only a found
    // data record reaches the import, whose own result is handed on, so none can also mean that
    // the import refused it.
    if (!answer) return std::nullopt;
    const Json *data = jsonMapOrNull(*answer, "data");
    if (!data) {
        qWarning().noquote() << what << "answer without data";
        return std::nullopt;
    }
    return import(*data);
}

template <class Record, class Import>
std::optional<Record> importGuarded(const char *what, const Json &record, Import import) {
    // An import that throws a std::exception becomes a log line and an empty result, so one bad
    // record does not throw into the caller.
    try {
        return import(record);
    } catch (const std::exception &error) {
        qWarning().noquote() << what << "record not stored:" << error.what();
    }
    return std::nullopt;
}

}  // namespace

// ---- Districts ----

std::vector<db::District> DistrictLocalSource::loadDistricts() const {
    return ownedRows<db::District, DistrictRepository>(*local_, db::districtProps());
}

std::optional<db::District> DistrictLocalSource::getDistrict(const QString &serverId) const {
    // The lookup takes an optional, and a null QString would arrive there as a set value, so it is
    // stopped here. An empty but non-null id still goes on to the lookup.
    if (serverId.isNull()) return std::nullopt;
    return findByServerIdInOtherBox(local_->entityBox<DistrictRepository>(), serverId);
}

std::optional<db::District> DistrictLocalSource::findDistrictByName(const QString &title) const {
    // Searches the owner account's rows only, unlike getDistrict, which applies no owner
    // condition.
    return byTitle(loadDistricts(), title);
}

std::optional<db::District> DistrictLocalSource::saveDistrictFromServer(const Json &record) const {
    LocalStore *local = local_;
    return importGuarded<db::District>("district", record, [local](const Json &r) {
        return districtFromJson(local->entityBox<DistrictRepository>(), r);
    });
}

bool DistrictLocalSource::removeDistrictByServerId(const QString &serverId) const {
    // Removes by condition without loading the rows, and with no owner condition, so rows of
    // several accounts sharing the id go together. The result is their count: two rows removed
    // give true, none gives false.
    const std::uint64_t removed = local_->entityBox<DistrictRepository>().box<db::District>().remove(
        db::districtProps().serverId.equals(serverId.toStdString()));
    return removed > 0;
}

void DistrictLocalSource::relinkDistrictInFiles(const QString &from, const QString &into) const {
    // The sync:: prefix is needed: inside the class the bare name would find this method itself,
    // not the free function.
    sync::relinkDistrictInFiles(*local_, from, into);
}

QCoro::Task<std::optional<db::District>> DistrictService::saveDistrict(QString title, std::optional<QString> serverId) {
    DistrictApi api(hub_->apiClient());
    // Tokens are taken before the wait, so the request belongs to the account signed in when the
    // call began.
    const SessionTokens tokens = signedInTokens(*local_);
    std::optional<Json> answer;
    // A server id selects the rename, its absence the creation; both branches leave their answer
    // in the same variable, so storing is shared.
    if (serverId) {
        auto request = api.updateDistrict(*serverId, std::move(title), tokens);
        answer = co_await std::move(request);
    } else {
        auto request = api.createDistrict(std::move(title), tokens);
        answer = co_await std::move(request);
    }
    // source_ is read after the wait, so the service object must outlive the request.
    const DistrictLocalSource source = source_;
    co_return storeAnswer<db::District>(answer, "district",
                                        [&source](const Json &data) { return source.saveDistrictFromServer(data); });
}

QCoro::Task<bool> DistrictService::deleteDistrict(QString serverId) {
    DistrictApi api(hub_->apiClient());
    // serverId is copied into the request, not moved, because the row removal after the wait needs
    // it again.
    auto request = api.deleteDistrict(serverId, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer) co_return false;
    // The result is that of the local removal: true needs both an answer from the service and at
    // least one stored row with the id.
    co_return source_.removeDistrictByServerId(serverId);
}

QCoro::Task<bool> DistrictService::mergeDistricts(QString from, QString into) {
    DistrictApi api(hub_->apiClient());
    auto request = api.mergeDistricts(from, into, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    // Files are relinked only after the service has answered; relinking earlier would leave them
    // pointing at `into` even if the merge failed.
    if (!answer) co_return false;
    source_.relinkDistrictInFiles(from, into);
    co_return true;
}

// ---- Hashtags ----

std::vector<db::Hashtag> HashtagLocalSource::getHashtags() const {
    return ownedRows<db::Hashtag, HashtagRepository>(*local_, db::hashtagProps());
}

std::optional<db::Hashtag> HashtagLocalSource::getHashtag(const QString &serverId) const {
    // As in getDistrict, a null id must not reach the lookup as a set optional.
    if (serverId.isNull()) return std::nullopt;
    return findByServerIdInBox(local_->entityBox<HashtagRepository>(), serverId);
}

std::optional<db::Hashtag> HashtagLocalSource::findHashtagByName(const QString &title) const {
    return byTitle(getHashtags(), title);
}

std::optional<db::Hashtag> HashtagLocalSource::saveHashtagFromServer(const Json &record) const {
    LocalStore *local = local_;
    return importGuarded<db::Hashtag>("hashtag", record, [local](const Json &r) {
        return labelFromJson(local->entityBox<HashtagRepository>(), r);
    });
}

void HashtagLocalSource::removeHashtagFromFiles(const QString &serverId) const {
    sync::removeHashtagFromFiles(*local_, serverId);
}

// Follows the same course as saveDistrict: tokens first, then update or create, then the answer's
// record into the store.
QCoro::Task<std::optional<db::Hashtag>> HashtagService::saveHashtag(QString title, std::optional<QString> serverId) {
    HashtagApi api(hub_->apiClient());
    const SessionTokens tokens = signedInTokens(*local_);
    std::optional<Json> answer;
    if (serverId) {
        auto request = api.updateHashtag(*serverId, std::move(title), tokens);
        answer = co_await std::move(request);
    } else {
        auto request = api.createHashtag(std::move(title), tokens);
        answer = co_await std::move(request);
    }
    const HashtagLocalSource source = source_;
    co_return storeAnswer<db::Hashtag>(answer, "hashtag",
                                       [&source](const Json &data) { return source.saveHashtagFromServer(data); });
}

QCoro::Task<bool> HashtagService::deleteHashtag(QString serverId) {
    HashtagApi api(hub_->apiClient());
    // The id can be moved away here because nothing after the wait uses it, unlike in
    // deleteDistrict.
    auto request = api.deleteHashtag(std::move(serverId), signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    // Any answer counts as success and its content is not read. The store is still unchanged at
    // this point.
    co_return answer.has_value();
}

// ---- Picker entries ----

PickerItem districtItem(const db::District &district) {
    // The entry carries the local row id, not the server id; recordsOf relies on that to find the
    // record again.
    return PickerItem{std::int64_t(district.id), district.title};
}

PickerItem hashtagItem(const db::Hashtag &hashtag) {
    return PickerItem{std::int64_t(hashtag.id), hashtag.title};
}

PickerItems districtItems(const std::vector<db::District> &districts) {
    PickerItems out;
    out.reserve(districts.size());
    for (const auto &d : districts) out.push_back(districtItem(d));
    return out;
}

PickerItems hashtagItems(const std::vector<db::Hashtag> &hashtags) {
    PickerItems out;
    out.reserve(hashtags.size());
    for (const auto &h : hashtags) out.push_back(hashtagItem(h));
    return out;
}

namespace {

// Scans the whole list for each entry, so the result follows the order of the entries. With
// entries 7, 3, 9 and records 3 and 7, it gives records 7, 3: the entry without a record is
// dropped. An entry listed twice gives its record twice.
template <class Record>
std::vector<Record> recordsOf(const PickerItems &items, const std::vector<Record> &all) {
    std::vector<Record> out;
    for (const PickerItem &item : items) {
        for (const Record &r : all) {
            if (std::int64_t(r.id) == item.id) {
                out.push_back(r);
                break;
            }
        }
    }
    return out;
}

}  // namespace

std::vector<db::District> districtsOfItems(const PickerItems &items, const std::vector<db::District> &all) {
    return recordsOf(items, all);
}

std::vector<db::Hashtag> hashtagsOfItems(const PickerItems &items, const std::vector<db::Hashtag> &all) {
    return recordsOf(items, all);
}

}  // namespace kelvaro::sync
