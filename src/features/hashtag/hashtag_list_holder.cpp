#include "features/hashtag/hashtag_list_holder.h"

#include <QPointer>

#include "data/sync/vocabulary_services.h"

namespace kelvaro::hashtag {

using namespace vocabulary;

namespace {

QString textAt(const Json &map, const char *key) {
    if (!map.is_object() || !map.contains(key) || !map[key].is_string()) return QString();
    return QString::fromStdString(map[key].get<std::string>());
}

}  // namespace

HashtagListHolder::HashtagListHolder(std::shared_ptr<sync::HashtagService> service, EventEmitter &emitter,
                                     Toast toast)
    : service_(std::move(service)),
      subscriptions_(emitter, QString::fromLatin1(listener_id::kHashtagPage)),
      toast_(std::move(toast)) {
    add(LoadHashtags{});
}

HashtagListHolder::~HashtagListHolder() {
    closePage();
}

void HashtagListHolder::closePage() {
    subscriptions_.close();
    close();
}

HashtagListCallbacks HashtagListHolder::rowCallbacks() {
    QPointer<HashtagListHolder> self(this);
    HashtagListCallbacks c;
    c.onEdit = [self](int index) {
        if (self) self->add(EditHashtag{index});
    };
    c.onDelete = [self](int index) {
        if (self) self->add(DeleteHashtag{index});
    };
    c.onCounted = [self](std::uint64_t count, db::Id id) {
        if (self) self->add(SetHashtagFileCount{count, id});
    };
    return c;
}

void HashtagListHolder::publish(HashtagListState next) {
    if (next == state()) return;
    emitState(std::move(next));
}

void HashtagListHolder::handle(const LoadHashtags &) {
    std::vector<db::Hashtag> loaded = service_->getHashtags();
    if (!subscriptions_.closed()) {
        QPointer<HashtagListHolder> self(this);
        subscriptions_.on(QString::fromLatin1(notify::kHashtag), [self](const std::optional<Json> &value) {
            if (self && value) self->add(HashtagChanged{*value});
        });
    }
    HashtagListState next = state();
    next.status = VocabularyListStatus::normal;
    next.shown = loaded;
    next.all = std::move(loaded);
    next.searchText = QString();
    publish(std::move(next));
}

void HashtagListHolder::handle(const SearchHashtags &e) {
    HashtagListState next = state();
    next.searchText = e.text;
    next.shown = searchRecords(next.all, e.text);
    publish(std::move(next));
}

void HashtagListHolder::handle(const SetHashtagFileCount &e) {
    mutableState().fileCounts[e.hashtagId] = e.count;
}

QCoro::Task<> HashtagListHolder::handle(const SubmitHashtagName &e) {
    const SubmitHashtagName submit = e;
    if (service_->findHashtagByName(submit.title)) {
        if (toast_) toast_(kHashtagNameTaken, true);
        co_return;
    }
    std::optional<db::Hashtag> renamed;
    if (submit.index) {
        if (*submit.index < 0 || *submit.index >= int(state().shown.size())) co_return;
        renamed = state().shown[std::size_t(*submit.index)];
    }
    QPointer<HashtagListHolder> self(this);
    std::shared_ptr<sync::HashtagService> service = service_;
    std::optional<QString> serverId;
    if (renamed) serverId = renamed->serverId.value_or(QString());
    auto request = service->saveHashtag(submit.title, serverId);
    const std::optional<db::Hashtag> saved = co_await std::move(request);
    if (!self || isClosed() || !saved) co_return;
    HashtagListState next = state();
    if (renamed) {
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

void HashtagListHolder::handle(const EditHashtag &e) {
    if (e.index < 0 || e.index >= int(state().shown.size())) return;
    HashtagListState next = state();
    next.status = VocabularyListStatus::edit;
    next.selectedIndex = e.index;
    publish(std::move(next));
}

QCoro::Task<> HashtagListHolder::handle(const DeleteHashtag &e) {
    const int index = e.index;
    if (index < 0 || index >= int(state().shown.size())) co_return;
    const db::Hashtag hashtag = state().shown[std::size_t(index)];
    const QString serverId = hashtag.serverId.value_or(QString());
    QPointer<HashtagListHolder> self(this);
    std::shared_ptr<sync::HashtagService> service = service_;
    auto request = service->deleteHashtag(serverId);
    const bool removed = co_await std::move(request);
    if (!removed) co_return;
    // The files lose the label even when the page has closed meanwhile: the service has removed it.
    service->local().removeHashtagFromFiles(serverId);
    if (!self || isClosed()) co_return;
    HashtagListState next = state();
    if (const int at = positionOfId(next.shown, hashtag.id); at >= 0) next.shown.erase(next.shown.begin() + at);
    if (const int at = positionOfId(next.all, hashtag.id); at >= 0) next.all.erase(next.all.begin() + at);
    next.status = VocabularyListStatus::normal;
    publish(std::move(next));
}

void HashtagListHolder::handle(const HashtagChanged &e) {
    const QString id = textAt(e.notification, "id");
    const QString type = textAt(e.notification, "type");
    if (auto next = applyLiveChange(state(), type, id, service_->getHashtag(id))) publish(std::move(*next));
}

}  // namespace kelvaro::hashtag
