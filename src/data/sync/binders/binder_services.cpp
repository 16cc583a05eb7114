#include "data/sync/binders/binder_services.h"

#include <QDebug>

#include "common/json_fields.h"
#include "data/db/filter_item.h"
#include "data/db/store_model.h"
#include "data/sync/account_scope.h"
#include "data/sync/import/record_import.h"
#include "data/sync/query/file_query.h"
#include "data/sync/record_helpers.h"
#include "data/sync/repositories.h"
#include "data/sync/socket/live_store_ops.h"
#include "data/sync/store_access.h"
#include "network/shelves_api.h"

namespace kelvaro::sync {

namespace {

struct PositionProps {
    store::RelationProperty shelvesId{db::modelEntity("KelvaroPosition"), "shelvesId"};
    store::RelationProperty kelvaroId{db::modelEntity("KelvaroPosition"), "kelvaroId"};
};

const PositionProps &positionProps() {
    static const PositionProps p;
    return p;
}

QStringList withoutAll(QStringList list, const QStringList &removed) {
    for (const QString &id : removed) list.removeAll(id);
    return list;
}

}  // namespace

Json binderPlacementToJson(const KelvaroListItem &item) {
    const db::Kelvaro &k = item.kelvaro;
    if (k.serverId && !k.serverId->isEmpty()) return Json{{"kelvaro_id", k.serverId->toStdString()}};
    Json binder = Json::object();
    binder["trade_ref"] = k.tradeType;
    binder["property_ref"] = k.propertyType;
    binder["color"] = k.color;
    return Json{{"kelvaro", std::move(binder)}};
}

// ---- KelvaroService ------------------------------------------------------------------------

bool KelvaroService::mergeServerBinders(const QStringList &added, const Json &records,
                                        const QStringList &removed, const QString &shelfServerId) {
    return sync::mergeServerBinders(*local_, added, records, removed, shelfServerId);
}

bool KelvaroService::applyBinderAccess(const QStringList &added, const QString &kelvaroServerId,
                                       const QStringList &removed) {
    const auto &repo = local_->entityBox<KelvaroRepository>();
    auto binder = findKelvaroByServerId(repo, kelvaroServerId);
    if (!binder) return false;
    QStringList access = withoutAll(binder->access.value_or(QStringList()), removed);
    for (const QString &id : added) {
        if (!access.contains(id)) access.push_back(id);
    }
    binder->access = access;
    repo.box<db::Kelvaro>().put(*binder);
    return true;
}

std::optional<db::KelvaroPosition> KelvaroService::findBinderPosition(Id kelvaroId, Id shelfId) const {
    const auto &p = positionProps();
    return local_->entityBox<KelvaroPositionRepository>().box<db::KelvaroPosition>().findFirst(
        p.kelvaroId.equals(kelvaroId) && p.shelvesId.equals(shelfId));
}

bool KelvaroService::reorderBinderPositions(int to, int from, Id shelfId) {
    const std::vector<db::Kelvaro> list = visibleKelvarosOfShelf(shelfId);
    const int n = int(list.size());
    if (from < 0 || to < 0 || from >= n || to >= n || from == to) return true;
    std::vector<db::KelvaroPosition> changed;
    auto move = [&](const db::Kelvaro &binder, std::int64_t position) {
        if (auto row = findBinderPosition(binder.id, shelfId)) {
            row->position = position;
            changed.push_back(std::move(*row));
        }
    };
    if (from < to) {
        for (int i = from; i < to; ++i) move(list[std::size_t(i + 1)], i);
    } else {
        for (int i = from; i > to; --i) move(list[std::size_t(i - 1)], i);
    }
    move(list[std::size_t(from)], to);
    saveAllEntities(changed, local_->entityBox<KelvaroPositionRepository>());
    return true;
}

void KelvaroService::countBinderFiles(std::vector<db::Kelvaro> &binders) const {
    const auto &files = local_->entityBox<FileRepository>();
    local_->store()->raw().read([&](store::Transaction &txn) {
        for (db::Kelvaro &k : binders) {
            if (k.id == 0 || k.tradeType <= 0 || k.propertyType <= 0) continue;
            const std::vector<db::FilterItem> items = binderFilterItems(k);
            k.count = std::int64_t(countFiles(txn, files, items, k.propertyType, k.tradeType));
            k.unseenCount = std::int64_t(countFiles(txn, files, items, k.propertyType, k.tradeType, true));
        }
    });
}

std::vector<db::Kelvaro> KelvaroService::visibleKelvarosOfShelf(Id shelfId) const {
    return loadBindersOfShelf(local_->entityBox<ShelvesRepository>(), shelfId);
}

std::vector<KelvaroListItem> KelvaroService::bindersOfShelf(Id shelfId) const {
    std::vector<db::Kelvaro> binders = visibleKelvarosOfShelf(shelfId);
    countBinderFiles(binders);
    const auto &repo = local_->entityBox<KelvaroRepository>();
    std::vector<KelvaroListItem> items;
    items.reserve(binders.size());
    for (db::Kelvaro &k : binders) items.push_back({std::move(k), &repo});
    return items;
}

bool KelvaroService::unlinkBinderFromShelf(const QString &kelvaroServerId, const QString &shelfServerId) {
    return detachKelvaroFromShelf(*local_, kelvaroServerId, shelfServerId);
}

bool KelvaroService::deleteStoredBinder(const QString &kelvaroServerId) {
    return deleteStoredKelvaro(*local_, kelvaroServerId);
}

std::optional<db::Kelvaro> KelvaroService::updateStoredBinder(std::optional<std::int64_t> color,
                                                              std::optional<QString> name,
                                                              const QString &kelvaroServerId) {
    return updateStoredKelvaro(*local_, color, std::move(name), kelvaroServerId);
}

std::optional<KelvaroListItem> KelvaroService::loadBinderWithBox(const QString &kelvaroServerId) const {
    const auto &repo = local_->entityBox<KelvaroRepository>();
    auto binder = findKelvaroByServerId(repo, kelvaroServerId);
    if (!binder) return std::nullopt;
    return KelvaroListItem{std::move(*binder), &repo};
}

// ---- ShelvesService ------------------------------------------------------------------------

std::optional<db::Shelves> ShelvesService::getShelfById(Id shelfId) const {
    if (shelfId == 0) return std::nullopt;
    auto box = local_->entityBox<ShelvesRepository>().box<db::Shelves>();
    return local_->store()->raw().read([&](store::Transaction &txn) { return box.get(txn, shelfId); });
}

SessionTokens ShelvesService::tokens() const {
    return signedInTokens(*local_);
}

std::optional<CabinetSlot> ShelvesService::storeShelf(const std::optional<Json> &answer) {
    if (!answer) return std::nullopt;
    const auto data = answer->find("data");
    if (data == answer->end() || !data->is_object()) return std::nullopt;
    const auto &repo = local_->entityBox<ShelvesRepository>();
    db::Shelves shelf;
    try {
        shelf = importShelves(repo, *data);
    } catch (const std::exception &e) {
        qWarning().noquote() << "cabinet not stored:" << e.what();
        return std::nullopt;
    }
    // Read back as the desk reads a cabinet, with the tiles the account may use.
    return loadShelfSlot(shelf.id);
}

QCoro::Task<std::optional<CabinetSlot>> ShelvesService::saveShelf(std::optional<QStringList> access,
                                                                  std::int64_t boardColor, std::int64_t style,
                                                                  std::optional<Id> shelfId, QString name) {
    if (hub_ == nullptr) co_return std::nullopt;
    ShelvesApi api(hub_->apiClient());
    if (!shelfId) {
        auto request = api.createShelf(style, boardColor, name, access.value_or(QStringList()), tokens());
        const std::optional<Json> answer = co_await std::move(request);
        std::optional<CabinetSlot> slot = storeShelf(answer);
        // After the store: a desk that reloads at once finds the new cabinet.
        if (hub_->refreshInterface) hub_->refreshInterface();
        co_return slot;
    }
    const auto stored = readRecordById<db::Shelves>(local_->entityBox<ShelvesRepository>(), *shelfId);
    const QString serverId = stored ? stored->serverId.value_or(QString()) : QString();
    auto request = api.updateShelf(serverId, style, boardColor, name, tokens());
    const std::optional<Json> answer = co_await std::move(request);
    co_return storeShelf(answer);
}

// ---- KelvaroListService --------------------------------------------------------------------

KelvaroListService::KelvaroListService(LocalStore &local, ApiHub &hub)
    : local_(&local), hub_(&hub), kelvaros_(local), shelves_(local, &hub) {}

SessionTokens KelvaroListService::tokens() const {
    return signedInTokens(*local_);
}

QCoro::Task<std::vector<KelvaroListItem>> KelvaroListService::bindersOfShelf(Id shelfId) {
    co_return kelvaros_.bindersOfShelf(shelfId);
}

QCoro::Task<bool> KelvaroListService::removeBinderFromShelf(QString kelvaroServerId, QString shelfServerId) {
    KelvaroApi api(hub_->apiClient());
    auto request = api.removeFromShelf(shelfServerId, kelvaroServerId, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    // The service made the change; a row already gone locally changes nothing of that.
    kelvaros_.unlinkBinderFromShelf(kelvaroServerId, shelfServerId);
    co_return true;
}

QCoro::Task<bool> KelvaroListService::deleteBinder(QString kelvaroServerId) {
    KelvaroApi api(hub_->apiClient());
    auto request = api.deleteBinder(kelvaroServerId, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    kelvaros_.deleteStoredBinder(kelvaroServerId);
    co_return true;
}

QCoro::Task<std::optional<KelvaroListItem>> KelvaroListService::updateBinder(std::int64_t color, QString name,
                                                                             QString kelvaroServerId) {
    KelvaroApi api(hub_->apiClient());
    auto request = api.updateBinder(color, name, kelvaroServerId, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return std::nullopt;
    auto binder = kelvaros_.updateStoredBinder(color, name, kelvaroServerId);
    if (!binder) co_return std::nullopt;
    co_return KelvaroListItem{std::move(*binder), &local_->entityBox<KelvaroRepository>()};
}

QCoro::Task<bool> KelvaroListService::setBinderAccess(QStringList added, QString kelvaroServerId,
                                                      QStringList removed) {
    KelvaroApi api(hub_->apiClient());
    auto request = api.setBinderAccess(added, kelvaroServerId, removed, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    co_return kelvaros_.applyBinderAccess(added, kelvaroServerId, removed);
}

QCoro::Task<bool> KelvaroListService::moveBinder(int to, int from, Id shelfId) {
    co_return kelvaros_.reorderBinderPositions(to, from, shelfId);
}

QCoro::Task<bool> KelvaroListService::setShelfBinders(Json add, QStringList removed, QString shelfServerId) {
    auto save = saveShelfBinders(std::move(add), std::move(removed), std::move(shelfServerId));
    const ShelfBindersSave result = co_await std::move(save);
    co_return result == ShelfBindersSave::saved;
}

QCoro::Task<ShelfBindersSave> KelvaroListService::saveShelfBinders(Json add, QStringList removed,
                                                                   QString shelfServerId) {
    // Elements that carry "kelvaro" name a binder the service makes; it comes back as a record.
    QStringList added;
    for (const Json &element : add) {
        if (!element.is_object() || !element.contains("kelvaro_id") || !element["kelvaro_id"].is_string())
            continue;
        added.push_back(QString::fromStdString(element["kelvaro_id"].get<std::string>()));
    }
    KelvaroApi api(hub_->apiClient());
    auto request = api.setShelfBinders(std::move(add), removed, shelfServerId, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return ShelfBindersSave::refused;
    const auto data = answer->find("data");
    if (data == answer->end() || !data->is_object()) co_return ShelfBindersSave::unusable;
    const auto records = data->find("kelvaros");
    if (records == data->end()) co_return ShelfBindersSave::unusable;
    bool merged = false;
    try {
        merged = kelvaros_.mergeServerBinders(added, *records, removed, shelfServerId);
    } catch (const std::exception &e) {
        qWarning().noquote() << "cabinet binders not merged:" << e.what();
        co_return ShelfBindersSave::unusable;
    }
    // After the merge is stored, so a page that reloads at once reads the new binders.
    if (hub_->refreshInterface) hub_->refreshInterface();
    co_return merged ? ShelfBindersSave::saved : ShelfBindersSave::unusable;
}

QCoro::Task<std::optional<KelvaroListItem>> KelvaroListService::loadBinderWithBox(QString kelvaroServerId) {
    co_return kelvaros_.loadBinderWithBox(kelvaroServerId);
}

Json binderCreateBody(const QStringList &access, std::int64_t color, const std::vector<db::FilterItem> &filters,
                      const QString &name, std::int64_t propertyCode, const QString &shelfServerId,
                      std::int64_t tradeCode) {
    Json filter = Json::array();
    for (const db::FilterItem &item : filters)
        filter.push_back(Json{{"key", item.key.toStdString()}, {"value", db::filterValuesToJson(item.value)}});
    Json body = Json::object();
    body["shelf_id"] = shelfServerId.toStdString();
    body["name"] = name.toStdString();
    body["trade_id"] = tradeCode;
    body["property_id"] = propertyCode;
    body["access"] = textListJson(access);
    body["color"] = color;
    body["filter"] = std::move(filter);
    return body;
}

QCoro::Task<std::optional<KelvaroListItem>> KelvaroListService::createBinder(
    QStringList access, std::int64_t color, std::vector<db::FilterItem> filters, QString name,
    std::int64_t propertyCode, QString shelfServerId, std::int64_t tradeCode) {
    Json body = binderCreateBody(access, color, filters, name, propertyCode, shelfServerId, tradeCode);
    KelvaroApi api(hub_->apiClient());
    auto request = api.postBinder(std::move(body), tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return std::nullopt;
    const auto data = answer->find("data");
    if (data == answer->end() || !data->is_object()) co_return std::nullopt;
    const auto record = data->find("result");
    if (record == data->end() || !record->is_object()) co_return std::nullopt;
    auto &repo = local_->entityBox<KelvaroRepository>();
    try {
        const std::optional<QString> shelf =
            shelfServerId.isEmpty() ? std::nullopt : std::optional<QString>(shelfServerId);
        db::Kelvaro stored = importKelvaro(repo, *record, shelf);
        co_return KelvaroListItem{std::move(stored), &repo};
    } catch (const std::exception &e) {
        qWarning().noquote() << "created binder not stored:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<> KelvaroListService::saveCabinetBinderChoice(Id shelfId, std::vector<KelvaroListItem> items,
                                                          std::function<void(ShelfBindersSave)> done) {
    const auto shelf = shelves_.getShelfById(shelfId);
    QStringList removed;
    Json add = Json::array();
    for (const KelvaroListItem &item : items) {
        const db::Kelvaro &k = item.kelvaro;
        if (k.onShelf && !k.selected) removed.push_back(k.serverId.value_or(QString()));
        if (!k.onShelf && k.selected) add.push_back(binderPlacementToJson(item));
    }
    const QString shelfServerId = shelf ? shelf->serverId.value_or(QString()) : QString();
    auto request = saveShelfBinders(std::move(add), removed, shelfServerId);
    const ShelfBindersSave result = co_await std::move(request);
    if (done) done(result);
}

void loadCabinetPickerTiles(CabinetPickerTiles &picker, KelvaroListService &service, Id shelfId) {
    const std::optional<db::Shelves> cabinet = service.shelvesService().getShelfById(shelfId);
    std::vector<KelvaroListItem> tiles = buildShelfBinderTiles(service.kelvaroService().localStore(), cabinet);
    picker.all.insert(picker.all.end(), std::make_move_iterator(tiles.begin()), std::make_move_iterator(tiles.end()));
    picker.shown = picker.all;
    picker.loading = false;
}

}  // namespace kelvaro::sync

