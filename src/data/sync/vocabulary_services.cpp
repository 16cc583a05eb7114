#include "data/sync/vocabulary_services.h"

#include <QDebug>

#include "data/sync/account_scope.h"
#include "data/sync/import/json_readers.h"
#include "data/sync/import/record_import.h"
#include "data/sync/local_store.h"
#include "data/sync/repositories.h"
#include "data/sync/store_access.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

namespace {

// POST the path with {title}; the answer's data map, none without one.
QCoro::Task<std::optional<Json>> postTitle(ApiHub &hub, LocalStore &local, QString path, QString title) {
    const SessionTokens tokens = signedInTokens(local);
    ApiRequestOptions o;
    o.accessToken = tokens.accessToken;
    o.refreshToken = tokens.refreshToken;
    o.method = QStringLiteral("POST");
    o.data = Json{{"title", title.toStdString()}};
    auto answer = co_await hub.apiClient().apiRequest(std::move(path), std::move(o));
    if (!answer) co_return std::nullopt;
    co_return *answer;
}

template <class Record, class Import>
std::optional<Record> storeAnswer(const std::optional<Json> &answer, const char *what, Import import) {
    if (!answer) return std::nullopt;
    try {
        const Json *data = jsonMapOrNull(*answer, "data");
        if (!data) {
            qWarning().noquote() << what << "answer without data";
            return std::nullopt;
        }
        return import(*data);
    } catch (const std::exception &error) {
        qWarning().noquote() << what << "record not stored:" << error.what();
    }
    return std::nullopt;
}

}  // namespace

std::vector<db::District> DistrictService::loadDistricts() const {
    return local_->entityBox<DistrictRepository>().box<db::District>().getAll();
}

std::optional<db::District> DistrictService::getDistrict(const QString &serverId) const {
    return findByServerIdInOtherBox(local_->entityBox<DistrictRepository>(), serverId);
}

QCoro::Task<std::optional<db::District>> DistrictService::createDistrict(QString title) {
    auto answer = co_await postTitle(*hub_, *local_, QStringLiteral("district"), std::move(title));
    LocalStore *local = local_;
    co_return storeAnswer<db::District>(answer, "district", [local](const Json &data) {
        return districtFromJson(local->entityBox<DistrictRepository>(), data);
    });
}

std::vector<db::Hashtag> HashtagService::loadHashtags() const {
    return local_->entityBox<HashtagRepository>().box<db::Hashtag>().getAll();
}

QCoro::Task<std::optional<db::Hashtag>> HashtagService::createHashtag(QString title) {
    auto answer = co_await postTitle(*hub_, *local_, QStringLiteral("hashtag"), std::move(title));
    LocalStore *local = local_;
    co_return storeAnswer<db::Hashtag>(answer, "hashtag", [local](const Json &data) {
        return labelFromJson(local->entityBox<HashtagRepository>(), data);
    });
}

PickerItem districtItem(const db::District &district) {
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
