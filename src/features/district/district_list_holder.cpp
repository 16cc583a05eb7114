#include "features/district/district_list_holder.h"

#include <QPointer>

#include "data/db/filter_item.h"
#include "data/sync/local_store.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/repositories.h"
#include "data/sync/vocabulary_services.h"

namespace kelvaro::district {

using namespace vocabulary;

DistrictListHolder::DistrictListHolder(sync::LocalStore &local, std::shared_ptr<sync::DistrictService> service,
                                       EventEmitter &emitter, Toast toast)
    : VocabularyListHolder(emitter, QString::fromLatin1(listener_id::kDistrictPage), std::move(toast)),
      local_(&local),
      service_(std::move(service)) {
    add(LoadDistricts{});
}

DistrictListHolder::~DistrictListHolder() {
    closePage();
}

DistrictListCallbacks DistrictListHolder::rowCallbacks() {
    QPointer<DistrictListHolder> self(this);
    DistrictListCallbacks c;
    c.onEdit = [self](int index) {
        if (self) self->add(EditDistrict{index});
    };
    c.onDelete = [self](int index) {
        if (self) self->add(DeleteDistrict{index});
    };
    c.onMerge = [self](const QString &from, const QString &into) {
        if (self) self->add(MergeDistricts{from, into});
    };
    c.onCounted = [self](std::uint64_t count, db::Id id) {
        if (self) self->add(SetDistrictFileCount{count, id});
    };
    return c;
}

void DistrictListHolder::handle(const LoadDistricts &) {
    std::vector<db::District> loaded = service_->loadDistricts();
    if (!subscriptions_.closed()) {
        QPointer<DistrictListHolder> self(this);
        subscriptions_.on(QString::fromLatin1(notify::kDistrict), [self](const std::optional<Json> &value) {
            if (!self || !value) return;
            if (notificationText(*value, "type") == QLatin1String("merge")) {
                self->add(ReloadDistricts{});
            } else {
                self->add(DistrictChanged{*value});
            }
        });
    }
    showLoaded(std::move(loaded));
}

void DistrictListHolder::handle(const SearchDistricts &e) {
    search(e.text);
}

void DistrictListHolder::handle(const SetDistrictFileCount &e) {
    setFileCount(e.districtId, e.count);
}

QCoro::Task<> DistrictListHolder::handle(const SubmitDistrictName &e) {
    const SubmitDistrictName submit = e;
    const bool taken = service_->findDistrictByName(submit.title).has_value();
    std::shared_ptr<sync::DistrictService> service = service_;
    auto step = submitName(submit.title, submit.index, taken, kDistrictNameTaken,
                           [service](const QString &title, const std::optional<QString> &serverId) {
                               return service->saveDistrict(title, serverId);
                           });
    co_await std::move(step);
}

void DistrictListHolder::handle(const DistrictNameDialogClosed &) {
    leaveEdit();
}

void DistrictListHolder::handle(const EditDistrict &e) {
    selectForEdit(e.index);
}

QCoro::Task<> DistrictListHolder::handle(const DeleteDistrict &e) {
    const int index = e.index;
    if (!hasRow(index)) co_return;
    const db::District district = state().shown[std::size_t(index)];
    // Live files only: those in the recycle bin do not hold the district back.
    db::FilterItem carried;
    carried.key = QStringLiteral("district_id");
    carried.value.value1 = QString::number(district.id);
    carried.enabled = true;
    const std::uint64_t files =
        sync::countFilesQuery(local_->entityBox<sync::FileRepository>(), {carried}, 0, 0);
    if (files >= 1) {
        toast(kDistrictHasFiles);
        co_return;
    }
    QPointer<DistrictListHolder> self(this);
    std::shared_ptr<sync::DistrictService> service = service_;
    auto request = service->deleteDistrict(district.serverId.value_or(QString()));
    const bool removed = co_await std::move(request);
    if (!self || isClosed() || !removed) co_return;
    dropRecord(district.id);
}

void DistrictListHolder::handle(const DistrictChanged &e) {
    applyNotification(e.notification, [this](const QString &id) { return service_->getDistrict(id); });
}

QCoro::Task<> DistrictListHolder::handle(const MergeDistricts &e) {
    QPointer<DistrictListHolder> self(this);
    std::shared_ptr<sync::DistrictService> service = service_;
    auto request = service->mergeDistricts(e.from, e.into);
    const bool merged = co_await std::move(request);
    if (self && !isClosed() && merged) add(ReloadDistricts{});
}

void DistrictListHolder::handle(const ReloadDistricts &) {
    showReloaded(service_->loadDistricts());
}

}  // namespace kelvaro::district
