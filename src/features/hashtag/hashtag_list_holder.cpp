#include "features/hashtag/hashtag_list_holder.h"

#include <QPointer>

#include "data/sync/vocabulary_services.h"

namespace kelvaro::hashtag {

using namespace vocabulary;

HashtagListHolder::HashtagListHolder(std::shared_ptr<sync::HashtagService> service, EventEmitter &emitter,
                                     Toast toast)
    : VocabularyListHolder(emitter, QString::fromLatin1(listener_id::kHashtagPage), std::move(toast)),
      service_(std::move(service)) {
    add(LoadHashtags{});
}

HashtagListHolder::~HashtagListHolder() {
    closePage();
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

void HashtagListHolder::handle(const LoadHashtags &) {
    std::vector<db::Hashtag> loaded = service_->getHashtags();
    if (!subscriptions_.closed()) {
        QPointer<HashtagListHolder> self(this);
        subscriptions_.on(QString::fromLatin1(notify::kHashtag), [self](const std::optional<Json> &value) {
            if (self && value) self->add(HashtagChanged{*value});
        });
    }
    showLoaded(std::move(loaded));
}

void HashtagListHolder::handle(const SearchHashtags &e) {
    search(e.text);
}

void HashtagListHolder::handle(const SetHashtagFileCount &e) {
    setFileCount(e.hashtagId, e.count);
}

QCoro::Task<> HashtagListHolder::handle(const SubmitHashtagName &e) {
    const SubmitHashtagName submit = e;
    const bool taken = service_->findHashtagByName(submit.title).has_value();
    std::shared_ptr<sync::HashtagService> service = service_;
    auto step = submitName(submit.title, submit.index, taken, kHashtagNameTaken,
                           [service](const QString &title, const std::optional<QString> &serverId) {
                               return service->saveHashtag(title, serverId);
                           });
    co_await std::move(step);
}

void HashtagListHolder::handle(const HashtagNameDialogClosed &) {
    leaveEdit();
}

void HashtagListHolder::handle(const EditHashtag &e) {
    selectForEdit(e.index);
}

QCoro::Task<> HashtagListHolder::handle(const DeleteHashtag &e) {
    const int index = e.index;
    if (!hasRow(index)) co_return;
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
    dropRecord(hashtag.id);
}

void HashtagListHolder::handle(const HashtagChanged &e) {
    applyNotification(e.notification, [this](const QString &id) { return service_->getHashtag(id); });
}

}  // namespace kelvaro::hashtag
