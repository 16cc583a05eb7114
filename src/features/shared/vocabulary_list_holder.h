#pragma once
// The district and hashtag list holder, over the record type: load, search, the rows' file
// counts, picking the row to rename, adding or renaming through the name dialog, deleting, and the
// changes other devices make. The events are one set per record type; a kind adds its own (the
// district merge), posts LoadRows once built, and gives the few steps that differ as static hooks of `Derived`:
//
//   static std::vector<Record> loadAll(const Service &);
//   static bool nameTaken(const Service &, const QString &title);
//   static QCoro::Task<std::optional<Record>> save(Service &, QString title, std::optional<QString> serverId);
//   static std::optional<Record> lookup(const Service &, const QString &serverId);
//   static QCoro::Task<bool> remove(Service &, QString serverId);
//   static void removed(Service &, const QString &serverId);   // after the service removed it
//   std::optional<QString> deleteRefusal(const Record &) const;  // a toast that stops the delete
//   void heard(const Json &notification);                         // a change notification
//   static const char *const kNotifyKey; static const QString kNameTakenText;

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/screen_lifecycle.h"
#include "common/state_holder.h"
#include "features/shared/vocabulary_list.h"

namespace kelvaro::vocabulary {

// A string field of a change notification; empty when missing or not a string.
inline QString notificationText(const Json &map, const char *key) {
    if (!map.is_object() || !map.contains(key) || !map[key].is_string()) return QString();
    return QString::fromStdString(map[key].get<std::string>());
}

// The events of a record type's list screen.
template <class Record>
struct LoadRows {};
template <class Record>
struct SearchRows {
    QString text;
};
template <class Record>
struct SetRowFileCount {
    std::uint64_t count = 0;
    db::Id recordId = 0;
};
template <class Record>
struct SubmitRowName {
    QString title;
    std::optional<int> index;
};
template <class Record>
struct EditRow {
    int index = -1;
};
// The name dialog has closed, whichever way.
template <class Record>
struct NameDialogClosed {};
template <class Record>
struct DeleteRow {
    int index = -1;
};
template <class Record>
struct RowsChanged {
    Json notification;
};
// The records anew from the store, the search kept.
template <class Record>
struct ReloadRows {};

template <class Derived, class Record, class Service, class... Extra>
class VocabularyListHolder
    : public StateHolder<Derived, VocabularyListState<Record>, LoadRows<Record>, SearchRows<Record>,
                         SetRowFileCount<Record>, SubmitRowName<Record>, EditRow<Record>, NameDialogClosed<Record>,
                         DeleteRow<Record>, RowsChanged<Record>, ReloadRows<Record>, Extra...> {
public:
    using State = VocabularyListState<Record>;
    using Toast = std::function<void(const QString &text, bool error)>;
    using Search = SearchRows<Record>;
    using SubmitName = SubmitRowName<Record>;
    using NameClosed = NameDialogClosed<Record>;

    // Drops the page's listeners, then stops publishing.
    void closePage() {
        subscriptions_.close();
        this->close();
    }

    // Reads the records and listens under the kind's notification key until closed.
    void handle(const LoadRows<Record> &) {
        std::vector<Record> loaded = Derived::loadAll(*service_);
        if (!subscriptions_.closed()) {
            QPointer<Derived> self(static_cast<Derived *>(this));
            subscriptions_.on(QString::fromLatin1(Derived::kNotifyKey), [self](const std::optional<Json> &value) {
                if (self && value) self->heard(*value);
            });
        }
        showLoaded(std::move(loaded));
    }
    void handle(const SearchRows<Record> &e) { search(e.text); }
    void handle(const SetRowFileCount<Record> &e) { setFileCount(e.recordId, e.count); }
    void handle(const EditRow<Record> &e) { selectForEdit(e.index); }
    void handle(const NameDialogClosed<Record> &) { leaveEdit(); }
    void handle(const RowsChanged<Record> &e) {
        applyNotification(e.notification, [this](const QString &id) { return Derived::lookup(*service_, id); });
    }
    void handle(const ReloadRows<Record> &) { showReloaded(Derived::loadAll(*service_)); }

    QCoro::Task<> handle(const SubmitRowName<Record> &e) {
        const SubmitRowName<Record> submit = e;
        const bool taken = Derived::nameTaken(*service_, submit.title);
        std::shared_ptr<Service> service = service_;
        auto step = submitName(submit.title, submit.index, taken, Derived::kNameTakenText,
                               [service](const QString &title, const std::optional<QString> &serverId) {
                                   return Derived::save(*service, title, serverId);
                               });
        co_await std::move(step);
    }

    QCoro::Task<> handle(const DeleteRow<Record> &e) {
        const int index = e.index;
        if (!hasRow(index)) co_return;
        const Record record = this->state().shown[std::size_t(index)];
        if (const std::optional<QString> refusal = static_cast<const Derived *>(this)->deleteRefusal(record)) {
            toast(*refusal);
            co_return;
        }
        const QString serverId = record.serverId.value_or(QString());
        QPointer<Derived> self(static_cast<Derived *>(this));
        std::shared_ptr<Service> service = service_;
        auto request = Derived::remove(*service, serverId);
        const bool removed = co_await std::move(request);
        if (!removed) co_return;
        // Even when the page has closed meanwhile: the service has removed the record.
        Derived::removed(*service, serverId);
        if (!self || this->isClosed()) co_return;
        dropRecord(record.id);
    }

    // What the rows send, as this holder's events.
    std::function<void(int)> editRowCallback() { return post<EditRow<Record>>(); }
    std::function<void(int)> deleteRowCallback() { return post<DeleteRow<Record>>(); }
    std::function<void(std::uint64_t, db::Id)> countedCallback() {
        QPointer<Derived> self(static_cast<Derived *>(this));
        return [self](std::uint64_t count, db::Id id) {
            if (self) self->add(SetRowFileCount<Record>{count, id});
        };
    }

protected:
    VocabularyListHolder(std::shared_ptr<Service> service, EventEmitter &emitter, const QString &pageKey, Toast toast)
        : subscriptions_(emitter, pageKey), service_(std::move(service)), toast_(std::move(toast)) {}
    ~VocabularyListHolder() override { closePage(); }

    // A change notification: by default the record it names is read again.
    void heard(const Json &notification) { this->add(RowsChanged<Record>{notification}); }
    // Nothing holds a delete back unless the kind says so.
    std::optional<QString> deleteRefusal(const Record &) const { return std::nullopt; }
    static void removed(Service &, const QString &) {}
    // Emits unless the state is equal to the present one.
    void publish(State next) {
        if (next == this->state()) return;
        this->emitState(std::move(next));
    }

    void toast(const QString &text) {
        if (toast_) toast_(text, true);
    }

    // Every record shown, the search cleared.
    void showLoaded(std::vector<Record> loaded) {
        State next = this->state();
        next.status = VocabularyListStatus::normal;
        next.shown = loaded;
        next.all = std::move(loaded);
        next.searchText = QString();
        publish(std::move(next));
    }

    // The records anew from the store, the search kept.
    void showReloaded(std::vector<Record> loaded) {
        State next = this->state();
        next.all = std::move(loaded);
        next.shown = searchRecords(next.all, next.searchText.value_or(QString()));
        publish(std::move(next));
    }

    void search(const QString &text) {
        State next = this->state();
        next.searchText = text;
        next.shown = searchRecords(next.all, text);
        publish(std::move(next));
    }

    void setFileCount(db::Id id, std::uint64_t count) { this->mutableState().fileCounts[id] = count; }

    void selectForEdit(int index) {
        if (!hasRow(index)) return;
        State next = this->state();
        next.status = VocabularyListStatus::edit;
        next.selectedIndex = index;
        publish(std::move(next));
    }

    // The name dialog went (submitted or not): the row may be picked for renaming again.
    void leaveEdit() {
        if (this->state().status != VocabularyListStatus::edit) return;
        State next = this->state();
        next.status = VocabularyListStatus::normal;
        publish(std::move(next));
    }

    bool hasRow(int index) const { return index >= 0 && index < int(this->state().shown.size()); }

    // Adds a record (no index) or renames the shown row at the index. `save(title, serverId)` is
    // the service's awaitable save; it must not hold on to this holder.
    template <class Save>
    QCoro::Task<> submitName(QString title, std::optional<int> index, bool taken, QString takenText, Save save) {
        if (taken) {
            toast(takenText);
            co_return;
        }
        std::optional<Record> renamed;
        if (index) {
            if (!hasRow(*index)) co_return;
            renamed = this->state().shown[std::size_t(*index)];
        }
        QPointer<Derived> self(static_cast<Derived *>(this));
        std::optional<QString> serverId;
        if (renamed) serverId = renamed->serverId.value_or(QString());
        auto request = save(title, serverId);
        const std::optional<Record> saved = co_await std::move(request);
        if (!self || this->isClosed() || !saved) co_return;
        State next = this->state();
        if (renamed) {
            // The row stays where it was; in the full list the record moves to the end.
            int at = *index;
            if (at >= int(next.shown.size()) || next.shown[std::size_t(at)].id != renamed->id)
                at = positionOfId(next.shown, renamed->id);
            if (at >= 0) next.shown.erase(next.shown.begin() + at);
            if (const int inAll = positionOfId(next.all, renamed->id); inAll >= 0)
                next.all.erase(next.all.begin() + inAll);
            next.all.push_back(*saved);
            insertAt(next.shown, at < 0 ? *index : at, *saved);
        } else {
            next.all.push_back(*saved);
            next.shown.push_back(*saved);
        }
        next.status = VocabularyListStatus::normal;
        publish(std::move(next));
    }

    // The record the service has deleted leaves both lists.
    void dropRecord(db::Id id) {
        State next = this->state();
        if (const int at = positionOfId(next.shown, id); at >= 0) next.shown.erase(next.shown.begin() + at);
        if (const int at = positionOfId(next.all, id); at >= 0) next.all.erase(next.all.begin() + at);
        next.status = VocabularyListStatus::normal;
        publish(std::move(next));
    }

    // A change notification; `lookup(serverId)` reads the record as the store now has it.
    template <class Lookup>
    void applyNotification(const Json &notification, Lookup lookup) {
        const QString id = notificationText(notification, "id");
        const QString type = notificationText(notification, "type");
        if (auto next = applyLiveChange(this->state(), type, id, lookup(id))) publish(std::move(*next));
    }

    PageSubscriptions subscriptions_;
    std::shared_ptr<Service> service_;

private:
    template <class Event>
    std::function<void(int)> post() {
        QPointer<Derived> self(static_cast<Derived *>(this));
        return [self](int index) {
            if (self) self->add(Event{index});
        };
    }

    Toast toast_;
};

}  // namespace kelvaro::vocabulary
