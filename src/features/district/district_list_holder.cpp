#include "features/district/district_list_holder.h"

#include <QPointer>

#include "data/db/filter_item.h"
#include "data/sync/local_store.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/repositories.h"
#include "data/sync/vocabulary_services.h"

namespace kelvaro::district {

using namespace vocabulary;

namespace {

QString textAt(const Json &map, const char *key) {
    if (!map.is_object() || !map.contains(key) || !map[key].is_string()) return QString();
    return QString::fromStdString(map[key].get<std::string>());
}

}  // namespace

DistrictListHolder::DistrictListHolder(sync::LocalStore &local, std::shared_ptr<sync::DistrictService> service,
                                       EventEmitter &emitter, Toast toast)
    : local_(&local),
      service_(std::move(service)),
      subscriptions_(emitter, QString::fromLatin1(listener_id::kDistrictPage)),
      toast_(std::move(toast)) {
    add(LoadDistricts{});
}

DistrictListHolder::~DistrictListHolder() {
    closePage();
}

void DistrictListHolder::closePage() {
    subscriptions_.close();
    close();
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

void DistrictListHolder::publish(DistrictListState next) {
    if (next == state()) return;
    emitState(std::move(next));
}

void DistrictListHolder::handle(const LoadDistricts &) {
    std::vector<db::District> loaded = service_->loadDistricts();
    if (!subscriptions_.closed()) {
        QPointer<DistrictListHolder> self(this);
        subscriptions_.on(QString::fromLatin1(notify::kDistrict), [self](const std::optional<Json> &value) {
            if (!self || !value) return;
            if (textAt(*value, "type") == QLatin1String("merge")) {
                self->add(ReloadDistricts{});
            } else {
                self->add(DistrictChanged{*value});
            }
        });
    }
    DistrictListState next = state();
    next.status = VocabularyListStatus::normal;
    next.shown = loaded;
    next.all = std::move(loaded);
    next.searchText = QString();
    publish(std::move(next));
}

void DistrictListHolder::handle(const SearchDistricts &e) {
    DistrictListState next = state();
    next.searchText = e.text;
    next.shown = searchRecords(next.all, e.text);
    publish(std::move(next));
}

void DistrictListHolder::handle(const SetDistrictFileCount &e) {
    mutableState().fileCounts[e.districtId] = e.count;
}

QCoro::Task<> DistrictListHolder::handle(const SubmitDistrictName &e) {
    const SubmitDistrictName submit = e;
    if (service_->findDistrictByName(submit.title)) {
        if (toast_) toast_(kDistrictNameTaken, true);
        co_return;
    }
    std::optional<db::District> renamed;
    if (submit.index) {
        if (*submit.index < 0 || *submit.index >= int(state().shown.size())) co_return;
        renamed = state().shown[std::size_t(*submit.index)];
    }
    QPointer<DistrictListHolder> self(this);
    std::shared_ptr<sync::DistrictService> service = service_;
    std::optional<QString> serverId;
    if (renamed) serverId = renamed->serverId.value_or(QString());
    auto request = service->saveDistrict(submit.title, serverId);
    const std::optional<db::District> saved = co_await std::move(request);
    if (!self || isClosed() || !saved) co_return;
    DistrictListState next = state();
    if (renamed) {
        // The row stays where it was; in the full list the district moves to the end.
        int at = *submit.index;
        if (at >= int(next.shown.size()) || next.shown[std::size_t(at)].id != renamed->id)
            at = positionOfId(next.shown, renamed->id);
        if (at >= 0) next.shown.erase(next.shown.begin() + at);
        if (const int inAll = positionOfId(next.all, renamed->id); inAll >= 0)
            next.all.erase(next.all.begin() + inAll);
        next.all.push_back(*saved);
        insertAt(next.shown, at < 0 ? *submit.index : at, *saved);
    } else {
        next.all.push_back(*saved);
        next.shown.push_back(*saved);
    }
    next.status = VocabularyListStatus::normal;
    publish(std::move(next));
}

void DistrictListHolder::handle(const EditDistrict &e) {
    if (e.index < 0 || e.index >= int(state().shown.size())) return;
    DistrictListState next = state();
    next.status = VocabularyListStatus::edit;
    next.selectedIndex = e.index;
    publish(std::move(next));
}

QCoro::Task<> DistrictListHolder::handle(const DeleteDistrict &e) {
    const int index = e.index;
    if (index < 0 || index >= int(state().shown.size())) co_return;
    const db::District district = state().shown[std::size_t(index)];
    // Live files only: those in the recycle bin do not hold the district back.
    db::FilterItem carried;
    carried.key = QStringLiteral("district_id");
    carried.value.value1 = QString::number(district.id);
    carried.enabled = true;
    const std::uint64_t files =
        sync::countFilesQuery(local_->entityBox<sync::FileRepository>(), {carried}, 0, 0);
    if (files >= 1) {
        if (toast_) toast_(kDistrictHasFiles, true);
        co_return;
    }
    QPointer<DistrictListHolder> self(this);
    std::shared_ptr<sync::DistrictService> service = service_;
    auto request = service->deleteDistrict(district.serverId.value_or(QString()));
    const bool removed = co_await std::move(request);
    if (!self || isClosed() || !removed) co_return;
    DistrictListState next = state();
    if (const int at = positionOfId(next.shown, district.id); at >= 0) next.shown.erase(next.shown.begin() + at);
    if (const int at = positionOfId(next.all, district.id); at >= 0) next.all.erase(next.all.begin() + at);
    next.status = VocabularyListStatus::normal;
    publish(std::move(next));
}

void DistrictListHolder::handle(const DistrictChanged &e) {
    const QString id = textAt(e.notification, "id");
    const QString type = textAt(e.notification, "type");
    if (auto next = applyLiveChange(state(), type, id, service_->getDistrict(id))) publish(std::move(*next));
}

QCoro::Task<> DistrictListHolder::handle(const MergeDistricts &e) {
    QPointer<DistrictListHolder> self(this);
    std::shared_ptr<sync::DistrictService> service = service_;
    auto request = service->mergeDistricts(e.from, e.into);
    const bool merged = co_await std::move(request);
    if (self && !isClosed() && merged) add(ReloadDistricts{});
}

void DistrictListHolder::handle(const ReloadDistricts &) {
    DistrictListState next = state();
    next.all = service_->loadDistricts();
    next.shown = searchRecords(next.all, next.searchText.value_or(QString()));
    publish(std::move(next));
}

}  // namespace kelvaro::district
