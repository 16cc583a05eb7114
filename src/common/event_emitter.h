#pragma once
// The app-wide keyed event emitter: the live-update handlers fire a key after they have
// written a change, pages listen for the keys they show, and the socket publishes its
// connection state under "online_changed". Callbacks are grouped by a listener id so a
// page drops all of its own at once when it closes. Interface thread only.

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace kelvaro {

using Json = nlohmann::ordered_json;

namespace notify {
inline constexpr const char *kOnlineChanged = "online_changed";
inline constexpr const char *kTask = "task_notify";
inline constexpr const char *kNote = "note_notify";
inline constexpr const char *kActivity = "activity_notify";
inline constexpr const char *kProperty = "property_notify";
inline constexpr const char *kShelf = "shelf_notify";
inline constexpr const char *kKelvaro = "kelvaro_notify";
inline constexpr const char *kDistrict = "district_notify";
inline constexpr const char *kHashtag = "hashtag_notify";
inline constexpr const char *kAccount = "account_notify";
inline constexpr const char *kPayment = "payment_notify";
}  // namespace notify

// Called with the key's value (none before the first value was emitted).
using EventCallback = std::function<void(const std::optional<Json> &value)>;

struct EventNotifier {
    // The last value emitted under the key.
    std::optional<Json> value;
    // In registration order; the same callback registered twice is called twice.
    std::vector<std::shared_ptr<const EventCallback>> callbacks;
};

class EventEmitter {
public:
    EventEmitter() = default;
    EventEmitter(const EventEmitter &) = delete;
    EventEmitter &operator=(const EventEmitter &) = delete;

    // Registers the callback for the key under the listener id; an empty key registers nothing.
    EventEmitter &on(const QString &name, EventCallback callback, const QString &listenerId);

    // The key's notifier, made when absent. An empty key throws std::invalid_argument
    // with "The key can't be null or empty!".
    EventNotifier &listenersOf(const QString &name);

    // Stores the value (when given) and calls the key's callbacks, each once, in order.
    // A callback that throws is skipped. An empty key does nothing.
    void emitEvent(const QString &name, std::optional<Json> value = std::nullopt);

    // Removes every callback registered under the id, then drops every key left without
    // callbacks (with its value). An unknown id changes nothing.
    void offAll(const QString &listenerId);

private:
    std::map<QString, std::shared_ptr<EventNotifier>> m_notifiers;
    // Per listener id: the key and the callback of each of its registrations.
    std::map<QString, std::vector<std::pair<QString, std::shared_ptr<const EventCallback>>>> m_listeners;
};

}  // namespace kelvaro
