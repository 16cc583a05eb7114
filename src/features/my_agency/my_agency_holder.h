#pragma once
// The state of the agency's members table: the members read from the store with the search
// text and the sort in force, the member whose menu is due, and the member changes (status,
// removal, cabinet and binder access) that go to the service first.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/screen_lifecycle.h"
#include "common/state_holder.h"
#include "common/widgets/multi_select_sheet.h"
#include "data/db/entities.h"
#include "data/sync/account_scope.h"
#include "features/shared/routes/file_routes.h"
#include "network/api_client.h"

namespace kelvaro {
class ApiHub;
class EventEmitter;
}  // namespace kelvaro

namespace kelvaro::my_agency {

inline const QString kMyAgencyTitle = QStringLiteral("بنگاه من");
inline const QString kNewMemberButton = QStringLiteral("کاربر جدید");
inline const QString kAddToAgency = QStringLiteral("اضافه به بنگاه");
inline const QString kNameColumn = QStringLiteral("نام کاربر");
inline const QString kTypeColumn = QStringLiteral("نوع کاربر");
inline const QString kCabinetAccessTitle = QStringLiteral("دسترسی کمدها");
inline const QString kBinderAccessTitle = QStringLiteral("دسترسی کلوارو ها");
inline const QString kViceCabinetsToast = QStringLiteral("معاون به صورت پیش فرض به همه کمد ها دسترسی دارد");
inline const QString kViceBindersToast = QStringLiteral("معاون به صورت پیش فرض به همه کلوارو ها دسترسی دارد");
inline const QString kDeleteMemberTitle = QStringLiteral("حذف کاربر");
inline const QString kDeleteMemberText = QStringLiteral("پس از حذف، فایل های این کاربر به مدیر اختصاص پیدا می کند!");

enum class MyAgencyStatus { open, normal, newAgent, contextMenu };

// The search field's text as the page and the holder share it.
struct SearchController {
    QString text;
};

struct MyAgencyState {
    MyAgencyStatus status = MyAgencyStatus::open;
    std::optional<sync::AccountScope> scope;
    std::vector<db::User> members;
    std::optional<db::User> selected;
    int sort = -1;
    std::shared_ptr<SearchController> search;
    // Set anew by every emission: no two states are equal, so a second tap on the same row
    // reaches the page as a new state.
    std::uint64_t identity = 0;
    friend bool operator==(const MyAgencyState &a, const MyAgencyState &b) { return a.identity == b.identity; }
};

struct LoadMyAgency {};
struct RefreshMyAgency {};
struct SearchMembers {
    QString text;
};
struct SortMembers {
    int code = -1;
};
struct OpenNewMember {};
struct OpenMemberMenu {
    db::User member;
};
struct ToggleMemberStatus {};
struct DeleteMember {};
struct ReloadMembers {};
struct SetMemberKelvaroAccess {
    QStringList add;
    QStringList remove;
};
struct SetMemberShelvesAccess {
    QStringList add;
    QStringList remove;
};

// The sort code a tap on a column head moves to: ascending, then descending, then none.
int nextSortCode(int current, int ascending, int descending);

// The member editor's arguments as its query text: the member's type (agent when none), its
// access (960 when none), server id, name, mobile and picture.
Json agencyUserFormFor(const db::User &member, bool editing);
// The member's files: its own (by local id) of every trade, the recycle bin included.
routes::FileListArgs memberFilesListArgs(const db::User &member, const QString &assetsFolder);
// {"user_id": the member's local id}.
QString userIdQuery(const db::User &member);

// Which of the owner's records a member may see.
enum class AccessKind { cabinets, binders };
// One option per cabinet (in the cabinet tree's order) or per binder of the owner account (in
// store order), ticked at first exactly when the member's server id stands in its access list;
// the payload is the record's server id.
SelectOptions memberAccessOptions(sync::LocalStore &local, AccessKind kind, const QString &memberId);

class MyAgencyHolder
    : public StateHolder<MyAgencyHolder, MyAgencyState, LoadMyAgency, RefreshMyAgency, SearchMembers, SortMembers,
                         OpenNewMember, OpenMemberMenu, ToggleMemberStatus, DeleteMember, ReloadMembers,
                         SetMemberKelvaroAccess, SetMemberShelvesAccess> {
    Q_OBJECT
public:
    // Loads at once.
    MyAgencyHolder(ApiHub &hub, sync::LocalStore &local, EventEmitter &emitter, QObject *parent = nullptr);
    ~MyAgencyHolder() override;

    void handle(const LoadMyAgency &);
    void handle(const RefreshMyAgency &);
    void handle(const SearchMembers &e);
    void handle(const SortMembers &e);
    void handle(const OpenNewMember &);
    void handle(const OpenMemberMenu &e);
    QCoro::Task<> handle(const ToggleMemberStatus &);
    QCoro::Task<> handle(const DeleteMember &);
    void handle(const ReloadMembers &);
    QCoro::Task<> handle(const SetMemberKelvaroAccess &e);
    QCoro::Task<> handle(const SetMemberShelvesAccess &e);

    // Drops the page's listeners, then publishes nothing more.
    void closeHolder();
    // The state's account may add, change the status of, remove and grant access to members.
    bool mayManage() const;
    // The user search dialog's look-up of an agent; it outlasts the holder once started.
    QCoro::Task<std::optional<db::User>> findAgentByMobile(QString mobile) const;

    sync::LocalStore &local() const { return *local_; }
    ApiHub &hub() const { return *hub_; }

private:
    std::vector<db::User> reRead() const;
    void publish(MyAgencyState next, MyAgencyStatus status);
    QCoro::Task<> changeAccess(AccessKind kind, QStringList add, QStringList remove);

    ApiHub *hub_;
    sync::LocalStore *local_;
    PageSubscriptions subscriptions_;
    std::uint64_t emitted_ = 0;
    bool subscribed_ = false;
};

}  // namespace kelvaro::my_agency
