#pragma once
// The agent's two vocabularies on the service and in the store: districts and hashtags. The
// district and hashtag screens grow these services; the pickers reach creation through them.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

#include "common/picker_items.h"
#include "data/db/entities.h"

namespace kelvaro {
class ApiHub;
}

namespace kelvaro::sync {

class LocalStore;

class DistrictService {
public:
    DistrictService(ApiHub &hub, LocalStore &local) : hub_(&hub), local_(&local) {}

    // Every stored district of the account, in store order.
    std::vector<db::District> loadDistricts() const;
    std::optional<db::District> getDistrict(const QString &serverId) const;
    // POST "district" {title}; the answer's data stored through districtFromJson. None when the
    // request gave nothing or the record failed the read (one log line, nothing stored).
    QCoro::Task<std::optional<db::District>> createDistrict(QString title);

private:
    ApiHub *hub_;
    LocalStore *local_;
};

class HashtagService {
public:
    HashtagService(ApiHub &hub, LocalStore &local) : hub_(&hub), local_(&local) {}

    std::vector<db::Hashtag> loadHashtags() const;
    // POST "hashtag" {title}; stored through labelFromJson; none as for districts.
    QCoro::Task<std::optional<db::Hashtag>> createHashtag(QString title);

private:
    ApiHub *hub_;
    LocalStore *local_;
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
