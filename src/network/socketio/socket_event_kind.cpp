/*
 * Maps event kinds to their wire names and back through one table indexed by the enumeration
 * value, so both directions agree.
 */
#include "network/socketio/socket_event_kind.h"

namespace kelvaro {

namespace {

// The order must match SocketEventKind, since nothing but position ties a name to its kind:
// "file_note" is at index 12, the value of fileNote.
constexpr std::array<const char *, kSocketEventKindCount> kNames = {
    "offline_event", "online_event", "refresh_event", "token_expired_event",
    "kick_user",     "kelvaro",      "shelves",       "file",
    "district",      "hashtag",      "account",       "note",
    "file_note",     "payment",      "upload",        "media",
    "contact",       "chat",         "channel",       "task",
};

}  // namespace

const std::array<SocketEventKind, kSocketEventKindCount> &allSocketEventKinds() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const std::array<SocketEventKind, kSocketEventKindCount> kinds = [] {
        std::array<SocketEventKind, kSocketEventKindCount> out{};
        for (int i = 0; i < kSocketEventKindCount; ++i)
            out[static_cast<size_t>(i)] = static_cast<SocketEventKind>(i);
        return out;
    }();
    return kinds;
}

QString socketEventName(SocketEventKind kind) {
    return QString::fromLatin1(kNames[static_cast<size_t>(kind)]);
}

// The match is exact and case-sensitive; an unknown name gives none.
std::optional<SocketEventKind> socketEventKindByName(const QString &name) {
    for (int i = 0; i < kSocketEventKindCount; ++i) {
        if (name == QLatin1String(kNames[static_cast<size_t>(i)])) return static_cast<SocketEventKind>(i);
    }
    return std::nullopt;
}

}  // namespace kelvaro
