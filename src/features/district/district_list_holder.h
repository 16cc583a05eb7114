#pragma once
// The district list screen's state holder: the account's districts with a search over them,
// adding and renaming through the name dialog, the delete guard (no live file may carry the
// district), the merge of one district into another, and the changes other devices make, heard
// under the page key "district_page".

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

struct LoadDistricts {};
struct SearchDistricts {
    QString text;
};
struct SetDistrictFileCount {
    std::uint64_t count = 0;
    db::Id districtId = 0;
};
struct SubmitDistrictName {
    QString title;
    std::optional<int> index;
};
// The name dialog has closed, whichever way.
struct DistrictNameDialogClosed {};
struct EditDistrict {
    int index = -1;
};
struct DeleteDistrict {
    int index = -1;
};
struct DistrictChanged {
    Json notification;
};
struct MergeDistricts {
    QString from;
    QString into;
};
struct ReloadDistricts {};

class DistrictListHolder
    : public vocabulary::VocabularyListHolder<DistrictListHolder, db::District, LoadDistricts,
                                              SearchDistricts, SetDistrictFileCount, SubmitDistrictName,
                                              EditDistrict, DistrictNameDialogClosed, DeleteDistrict, DistrictChanged, MergeDistricts,
                                              ReloadDistricts> {
public:

    // Loads at once and listens for "district_notify" until closed.
    DistrictListHolder(sync::LocalStore &local, std::shared_ptr<sync::DistrictService> service,
                       EventEmitter &emitter, Toast toast = {});
    ~DistrictListHolder() override;

    // What the rows send: this holder's events.
    DistrictListCallbacks rowCallbacks();

    void handle(const LoadDistricts &);
    void handle(const SearchDistricts &e);
    void handle(const SetDistrictFileCount &e);
    QCoro::Task<> handle(const SubmitDistrictName &e);
    void handle(const EditDistrict &e);
    void handle(const DistrictNameDialogClosed &);
    QCoro::Task<> handle(const DeleteDistrict &e);
    void handle(const DistrictChanged &e);
    QCoro::Task<> handle(const MergeDistricts &e);
    void handle(const ReloadDistricts &);

private:
    sync::LocalStore *local_;
    std::shared_ptr<sync::DistrictService> service_;
};

}  // namespace kelvaro::district
