#pragma once
// The steps the district and hashtag list holders share, over the record type: load, search,
// the rows' file counts, picking the row to rename, adding or renaming through the name dialog,
// taking a deleted record out, and the changes other devices make. Each holder keeps its own
// events and calls these from its handlers.

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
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

template <class Derived, class Record, class... Events>
class VocabularyListHolder : public StateHolder<Derived, VocabularyListState<Record>, Events...> {
public:
    using State = VocabularyListState<Record>;
    using Toast = std::function<void(const QString &text, bool error)>;

    // Drops the page's listeners, then stops publishing.
    void closePage() {
        subscriptions_.close();
        this->close();
    }

protected:
    VocabularyListHolder(EventEmitter &emitter, const QString &pageKey, Toast toast)
        : subscriptions_(emitter, pageKey), toast_(std::move(toast)) {}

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

private:
    Toast toast_;
};

}  // namespace kelvaro::vocabulary
