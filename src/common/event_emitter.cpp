#include "common/event_emitter.h"

#include <algorithm>
#include <stdexcept>

namespace kelvaro {

EventEmitter &EventEmitter::on(const QString &name, EventCallback callback, const QString &listenerId) {
    if (name.isEmpty()) return *this;
    auto shared = std::make_shared<const EventCallback>(std::move(callback));
    listenersOf(name).callbacks.push_back(shared);
    m_listeners[listenerId].emplace_back(name, shared);
    return *this;
}

EventNotifier &EventEmitter::listenersOf(const QString &name) {
    if (name.isEmpty()) throw std::invalid_argument("The key can't be null or empty!");
    auto &slot = m_notifiers[name];
    if (!slot) slot = std::make_shared<EventNotifier>();
    return *slot;
}

void EventEmitter::emitEvent(const QString &name, std::optional<Json> value) {
    if (name.isEmpty()) return;
    listenersOf(name);
    // Held here so a callback that drops the key cannot pull the notifier away mid-pass.
    const std::shared_ptr<EventNotifier> notifier = m_notifiers[name];
    if (value) notifier->value = std::move(value);
    const auto pass = notifier->callbacks;
    for (const auto &callback : pass) {
        const auto &now = notifier->callbacks;
        if (std::find(now.begin(), now.end(), callback) == now.end()) continue;
        try {
            (*callback)(notifier->value);
        } catch (...) {
            // One listener's failure is its own; the others still hear the key.
        }
    }
}

void EventEmitter::offAll(const QString &listenerId) {
    auto it = m_listeners.find(listenerId);
    if (it == m_listeners.end()) return;
    const auto registrations = std::move(it->second);
    m_listeners.erase(it);
    for (const auto &[name, callback] : registrations) {
        auto found = m_notifiers.find(name);
        if (found != m_notifiers.end()) std::erase(found->second->callbacks, callback);
    }
    // Every key left without callbacks goes, with its last value; the notifiers are emptied
    // first, so a pass running over one of them calls nothing more.
    std::erase_if(m_notifiers, [](const auto &entry) { return entry.second->callbacks.empty(); });
}

}  // namespace kelvaro
