#include "features/district/district_list_holder.h"

#include <QPointer>

#include "data/db/filter_item.h"
#include "data/sync/local_store.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/repositories.h"
#include "data/sync/vocabulary_services.h"

namespace kelvaro::district {

DistrictListHolder::DistrictListHolder(sync::LocalStore &local, std::shared_ptr<sync::DistrictService> service,
                                       EventEmitter &emitter, Toast toast)
    : Base(std::move(service), emitter, QString::fromLatin1(listener_id::kDistrictPage), std::move(toast)),
      local_(&local) {
    add(LoadDistricts{});
}

std::uint64_t loadDistrictFileCount(sync::LocalStore &local, const db::District &district) {
    return sync::countDistrictFiles(local.entityBox<sync::FileRepository>(), district);
}

DistrictListCallbacks DistrictListHolder::rowCallbacks() {
    QPointer<DistrictListHolder> self(this);
    DistrictListCallbacks c;
    c.onEdit = editRowCallback();
    c.onDelete = deleteRowCallback();
    c.onMerge = [self](const QString &from, const QString &into) {
        if (self) self->add(MergeDistricts{from, into});
    };
    c.onCounted = countedCallback();
    c.count = [local = local_](const db::District &district) { return loadDistrictFileCount(*local, district); };
    return c;
}

std::vector<db::District> DistrictListHolder::loadAll(const sync::DistrictService &service) {
    return service.loadDistricts();
}

bool DistrictListHolder::nameTaken(const sync::DistrictService &service, const QString &title) {
    return service.findDistrictByName(title).has_value();
}

QCoro::Task<std::optional<db::District>> DistrictListHolder::save(sync::DistrictService &service, QString title,
                                                                  std::optional<QString> serverId) {
    return service.saveDistrict(std::move(title), std::move(serverId));
}

std::optional<db::District> DistrictListHolder::lookup(const sync::DistrictService &service,
                                                       const QString &serverId) {
    return service.getDistrict(serverId);
}

QCoro::Task<bool> DistrictListHolder::remove(sync::DistrictService &service, QString serverId) {
    return service.deleteDistrict(std::move(serverId));
}

std::optional<QString> DistrictListHolder::deleteRefusal(const db::District &district) const {
    db::FilterItem carried;
    carried.key = QStringLiteral("district_id");
    carried.value.value1 = QString::number(district.id);
    carried.enabled = true;
    const std::uint64_t files = sync::countFilesQuery(local_->entityBox<sync::FileRepository>(), {carried}, 0, 0);
    if (files >= 1) return kDistrictHasFiles;
    return std::nullopt;
}

void DistrictListHolder::heard(const Json &notification) {
    if (vocabulary::notificationText(notification, "type") == QLatin1String("merge")) {
        add(ReloadDistricts{});
    } else {
        add(DistrictChanged{notification});
    }
}

QCoro::Task<> DistrictListHolder::handle(const MergeDistricts &e) {
    QPointer<DistrictListHolder> self(this);
    std::shared_ptr<sync::DistrictService> service = service_;
    auto request = service->mergeDistricts(e.from, e.into);
    const bool merged = co_await std::move(request);
    if (self && !isClosed() && merged) add(ReloadDistricts{});
}

}  // namespace kelvaro::district
