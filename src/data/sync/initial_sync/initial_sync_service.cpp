#include "data/sync/initial_sync/initial_sync_service.h"

#include <QDebug>
#include <exception>

#include "data/sync/store_access.h"

namespace kelvaro::sync {

namespace {

template <class Map>
void mergeInto(Map &running, const Map &page) {
    for (const auto &[key, value] : page) running.insert_or_assign(key, value);
}

}  // namespace

const std::array<SyncKind, 11> &syncKindOrder() {
    static const std::array<SyncKind, 11> order = {
        SyncKind::agents,    SyncKind::notes,        SyncKind::tasks,        SyncKind::contacts,
        SyncKind::districts, SyncKind::hashtags,     SyncKind::binders,      SyncKind::cabinets,
        SyncKind::files,     SyncKind::filesNotSeen, SyncKind::fileActivity,
    };
    return order;
}

QString syncKindPath(SyncKind kind) {
    switch (kind) {
        case SyncKind::agents:
            return QStringLiteral("initial/agent");
        case SyncKind::notes:
            return QStringLiteral("initial/note");
        case SyncKind::tasks:
            return QStringLiteral("initial/task");
        case SyncKind::contacts:
            return QStringLiteral("initial/contact");
        case SyncKind::districts:
            return QStringLiteral("initial/district");
        case SyncKind::hashtags:
            return QStringLiteral("initial/hashtag");
        case SyncKind::binders:
            return QStringLiteral("initial/kelvaro");
        case SyncKind::cabinets:
            return QStringLiteral("initial/shelf");
        case SyncKind::files:
            return QStringLiteral("initial/property");
        case SyncKind::filesNotSeen:
            return QStringLiteral("initial/property_seen");
        case SyncKind::fileActivity:
            return QStringLiteral("initial/property_activity");
    }
    return {};
}

// ---- Service -------------------------------------------------------------------------------

SessionTokens InitialSyncService::currentTokens() const {
    SessionTokens tokens;
    if (std::optional<db::User> me = currentUser(*local_, false)) {
        tokens.accessToken = me->accessToken.value_or(QString());
        tokens.refreshToken = me->refreshToken.value_or(QString());
    }
    return tokens;
}

QCoro::Task<qint64> InitialSyncService::fetchSyncCount() {
    const SessionTokens tokens = currentTokens();
    InitialSyncApi api(hub_->apiClient());
    auto task = api.getSyncCount(tokens);
    std::optional<Json> reply = co_await std::move(task);
    if (!reply) co_return -1;
    const auto data = reply->find("data");
    if (data == reply->end() || !data->is_object()) co_return -1;
    const auto count = data->find("count");
    if (count == data->end() || !count->is_number_integer()) co_return -1;
    const qint64 total = count->get<qint64>();
    co_return total;
}

QCoro::Task<SyncPageResult> InitialSyncService::fetchSyncPage(SyncKind kind, int page, SyncLookupMaps &maps) {
    const SessionTokens tokens = currentTokens();
    InitialSyncApi api(hub_->apiClient());
    auto task = api.getSyncPage(syncKindPath(kind), page, tokens);
    std::optional<Json> reply = co_await std::move(task);
    SyncPageResult result;
    if (!reply) {
        result.message = kSyncPageFailedText;
        co_return result;
    }
    if (reply->contains("ok")) {
        const auto error = reply->find("error");
        if (error != reply->end() && !error->is_null()) result.message = jsonValueText(*error);
        co_return result;
    }

    // The store may have been reopened while the request was out: a fresh source.
    InitialSyncLocalSource source(*local_);
    switch (kind) {
        case SyncKind::agents: {
            const auto map = source.importAgentsPage(*reply);
            mergeInto(maps.agents, map);
            result.count = int(map.size());
            break;
        }
        case SyncKind::notes:
            result.count = source.importNotesPage(*reply);
            break;
        case SyncKind::tasks:
            result.count = source.importTasksPage(*reply);
            break;
        case SyncKind::contacts: {
            const auto map = source.importContactsPage(*reply);
            mergeInto(maps.contacts, map);
            result.count = int(map.size());
            break;
        }
        case SyncKind::districts: {
            const auto map = source.importDistrictsPage(*reply);
            mergeInto(maps.districts, map);
            result.count = int(map.size());
            break;
        }
        case SyncKind::hashtags: {
            const auto map = source.importHashtagsPage(*reply);
            mergeInto(maps.hashtags, map);
            result.count = int(map.size());
            break;
        }
        case SyncKind::binders: {
            const auto map = source.importBindersPage(*reply);
            mergeInto(maps.binders, map);
            result.count = int(map.size());
            break;
        }
        case SyncKind::cabinets:
            result.count = source.importShelvesPage(*reply, maps.binders);
            break;
        case SyncKind::files:
            result.count =
                source.importFilesPage(*reply, maps.agents, maps.districts, maps.hashtags, maps.contacts);
            break;
        case SyncKind::filesNotSeen:
            result.count = source.importFilesNotSeenPage(*reply);
            break;
        case SyncKind::fileActivity:
            result.count = source.importFileActivityPage(*reply);
            result.timestamp = jsonInt(*reply, "timestamp");
            break;
    }
    result.ok = true;
    co_return result;
}

void InitialSyncService::markInitialSyncDone(qint64 startTime) {
    updateCurrentUserField(local_->entityBox<UserRepository>(), startTime, true);
}

qint64 lastSyncTime(LocalStore &local) {
    std::optional<db::User> me = currentUser(local, false);
    if (!me) return 0;
    if (me->parentId.targetId() != 0) {
        const std::optional<db::User> parent =
            local.entityBox<UserRepository>().box<db::User>().get(me->parentId.targetId());
        return parent ? parent->updatedDate : 0;
    }
    return me->updatedDate;
}

QCoro::Task<SyncCheckOutcome> InitialSyncService::runSyncCheck() {
    SessionTokens tokens;
    qint64 since = 0;
    try {
        tokens = currentTokens();
        since = lastSyncTime(*local_);
    } catch (const std::exception &e) {
        qWarning().noquote() << "sync check not started:" << e.what();
        co_return SyncCheckOutcome::failed;
    }
    InitialSyncApi api(hub_->apiClient());
    auto task = api.fetchSyncStatus(tokens, since);
    std::optional<Json> reply = co_await std::move(task);
    if (!reply) co_return SyncCheckOutcome::noReply;

    bool reset = false;
    try {
        const Json &data = jsonMap(*reply, "data");
        if (const Json *account = jsonMapOrNull(data, "account")) {
            if (jsonBool(*account, "login_popup").value_or(false) && hub_->requestLogin) hub_->requestLogin();
        }
        reset = jsonBool(data, "reset").value_or(false);
        if (!reset) applySyncPayload(*local_, *reply);
    } catch (const std::exception &e) {
        qWarning().noquote() << "sync check payload not applied:" << e.what();
        co_return SyncCheckOutcome::failed;
    }
    if (reset) {
        if (hub_->resetLocalDataAndRestart) hub_->resetLocalDataAndRestart();
        co_return SyncCheckOutcome::reset;
    }
    if (hub_->refreshInterface) hub_->refreshInterface();
    co_return SyncCheckOutcome::applied;
}

QCoro::Task<SyncCheckOutcome> runSyncCheck(ApiHub &hub, LocalStore &local) {
    InitialSyncService service(hub, local);
    const SyncCheckOutcome outcome = co_await service.runSyncCheck();
    co_return outcome;
}

}  // namespace kelvaro::sync
