#pragma once
// The agent's two vocabularies on the service and in the store: districts and hashtags. The
// services call the service first and then bring the store into line; the local sources are the
// store side alone (the live handlers and the list screens share them).
//
//   DistrictService districts(hub, local);
//   auto renamed = co_await districts.saveDistrict(QStringLiteral("ونک"), district.serverId);
//   bool merged = co_await districts.mergeDistricts(fromId, intoId);

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

#include "common/picker_items.h"
#include "data/db/entities.h"
#include "network/api_client.h"

namespace kelvaro {
class ApiHub;
}

namespace kelvaro::sync {

class LocalStore;

class DistrictLocalSource {
public:
    explicit DistrictLocalSource(LocalStore &local) : local_(&local) {}

    // The owner account's districts, in store order.
    std::vector<db::District> loadDistricts() const;
    // Any stored district with the server id; none for a null id.
    std::optional<db::District> getDistrict(const QString &serverId) const;
    // The owner account's first district of exactly this title.
    std::optional<db::District> findDistrictByName(const QString &title) const;
    // Stores the server record {_id, title}: a known district's files are renamed first. None
    // (nothing stored) when the record fails the read.
    std::optional<db::District> saveDistrictFromServer(const Json &record) const;
    // Every district row with the server id; true when one went.
    bool removeDistrictByServerId(const QString &serverId) const;
    void relinkDistrictInFiles(const QString &from, const QString &into) const;

private:
    LocalStore *local_;
};

class DistrictService {
public:
    DistrictService(ApiHub &hub, LocalStore &local) : hub_(&hub), local_(&local), source_(local) {}

    const DistrictLocalSource &local() const { return source_; }
    std::vector<db::District> loadDistricts() const { return source_.loadDistricts(); }
    std::optional<db::District> getDistrict(const QString &serverId) const { return source_.getDistrict(serverId); }
    std::optional<db::District> findDistrictByName(const QString &title) const {
        return source_.findDistrictByName(title);
    }
    // Creates (no server id) or renames the district; the stored record, none when the request
    // or its record failed (the store is then as it was).
    QCoro::Task<std::optional<db::District>> saveDistrict(QString title, std::optional<QString> serverId = {});
    // Removes the district on the service, then its rows; false when the service refused.
    QCoro::Task<bool> deleteDistrict(QString serverId);
    // Merges `from` into `into` on the service, then relinks the stored files.
    QCoro::Task<bool> mergeDistricts(QString from, QString into);

private:
    ApiHub *hub_;
    LocalStore *local_;
    DistrictLocalSource source_;
};

class HashtagLocalSource {
public:
    explicit HashtagLocalSource(LocalStore &local) : local_(&local) {}

    std::vector<db::Hashtag> getHashtags() const;
    std::optional<db::Hashtag> getHashtag(const QString &serverId) const;
    std::optional<db::Hashtag> findHashtagByName(const QString &title) const;
    std::optional<db::Hashtag> saveHashtagFromServer(const Json &record) const;
    // The hashtag leaves every file that carries it (its title entry and the first occurrence of
    // its id), then its rows go. Nothing when it is not stored.
    void removeHashtagFromFiles(const QString &serverId) const;

private:
    LocalStore *local_;
};

class HashtagService {
public:
    HashtagService(ApiHub &hub, LocalStore &local) : hub_(&hub), local_(&local), source_(local) {}

    const HashtagLocalSource &local() const { return source_; }
    std::vector<db::Hashtag> getHashtags() const { return source_.getHashtags(); }
    std::optional<db::Hashtag> getHashtag(const QString &serverId) const { return source_.getHashtag(serverId); }
    std::optional<db::Hashtag> findHashtagByName(const QString &title) const {
        return source_.findHashtagByName(title);
    }
    QCoro::Task<std::optional<db::Hashtag>> saveHashtag(QString title, std::optional<QString> serverId = {});
    // The service alone: the caller then runs removeHashtagFromFiles.
    QCoro::Task<bool> deleteHashtag(QString serverId);

private:
    ApiHub *hub_;
    LocalStore *local_;
    HashtagLocalSource source_;
};

// The picker's entries of stored records, and back.
PickerItem districtItem(const db::District &district);
PickerItem hashtagItem(const db::Hashtag &hashtag);
PickerItems districtItems(const std::vector<db::District> &districts);
PickerItems hashtagItems(const std::vector<db::Hashtag> &hashtags);
// The records of the entries, looked up in the given list by local id, in the entries' order.
std::vector<db::District> districtsOfItems(const PickerItems &items, const std::vector<db::District> &all);
std::vector<db::Hashtag> hashtagsOfItems(const PickerItems &items, const std::vector<db::Hashtag> &all);

}  // namespace kelvaro::sync
