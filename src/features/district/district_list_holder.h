#pragma once
// The district list screen's state holder: the vocabulary list over the account's districts,
// with the delete guard (no live file may carry the district) and the merge of one district into
// another, heard under the page key "district_page".

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "common/screen_lifecycle.h"
#include "common/state_holder.h"
#include "features/district/district_tile.h"
#include "features/shared/vocabulary_list_holder.h"

namespace kelvaro::sync {
class DistrictService;
class LocalStore;
}  // namespace kelvaro::sync

namespace kelvaro::district {

using vocabulary::VocabularyListStatus;
using DistrictListState = vocabulary::VocabularyListState<db::District>;

inline const QString kDistrictNameTaken = QStringLiteral("نام وارد شده در لیست محلات شما قرار دارد!");
inline const QString kDistrictHasFiles = QStringLiteral(
    "برای این محله تعدادی فایل ثبت شده است\nلطفا قبل از حذف با ویرایش فایل ها آنها را به محله ای دیگر منتقل نمایید.");

using LoadDistricts = vocabulary::LoadRows<db::District>;
using SearchDistricts = vocabulary::SearchRows<db::District>;
using SetDistrictFileCount = vocabulary::SetRowFileCount<db::District>;
using SubmitDistrictName = vocabulary::SubmitRowName<db::District>;
using DistrictNameDialogClosed = vocabulary::NameDialogClosed<db::District>;
using EditDistrict = vocabulary::EditRow<db::District>;
using DeleteDistrict = vocabulary::DeleteRow<db::District>;
using DistrictChanged = vocabulary::RowsChanged<db::District>;
using ReloadDistricts = vocabulary::ReloadRows<db::District>;
struct MergeDistricts {
    QString from;
    QString into;
};

// The files of a district its tile counts: district_ref = its server id, the recycle bin too.
std::uint64_t loadDistrictFileCount(sync::LocalStore &local, const db::District &district);

class DistrictListHolder
    : public vocabulary::VocabularyListHolder<DistrictListHolder, db::District, sync::DistrictService, MergeDistricts> {
    using Base = vocabulary::VocabularyListHolder<DistrictListHolder, db::District, sync::DistrictService, MergeDistricts>;
    friend Base;

public:
    // Loads at once and listens for "district_notify" until closed.
    DistrictListHolder(sync::LocalStore &local, std::shared_ptr<sync::DistrictService> service,
                       EventEmitter &emitter, Toast toast = {});

    // What the tiles send: this holder's events.
    DistrictListCallbacks rowCallbacks();

    using Base::handle;
    QCoro::Task<> handle(const MergeDistricts &e);

private:
    static constexpr const char *kNotifyKey = notify::kDistrict;
    static inline const QString kNameTakenText = kDistrictNameTaken;

    static std::vector<db::District> loadAll(const sync::DistrictService &service);
    static bool nameTaken(const sync::DistrictService &service, const QString &title);
    static QCoro::Task<std::optional<db::District>> save(sync::DistrictService &service, QString title,
                                                         std::optional<QString> serverId);
    static std::optional<db::District> lookup(const sync::DistrictService &service, const QString &serverId);
    static QCoro::Task<bool> remove(sync::DistrictService &service, QString serverId);
    // Live files only: those in the recycle bin do not hold the district back.
    std::optional<QString> deleteRefusal(const db::District &district) const;
    // A merge reloads the list; any other change reads the district again.
    void heard(const Json &notification);

    sync::LocalStore *local_;
};

}  // namespace kelvaro::district
