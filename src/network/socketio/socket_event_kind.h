#pragma once
// The twenty kinds of live-update messages, in the order the dispatch goes by.

#include <QString>
#include <array>
#include <optional>

namespace kelvaro {

enum class SocketEventKind : int {
    offline = 0,
    online,
    refresh,
    tokenExpired,
    kickUser,
    kelvaro,
    shelves,
    file,
    district,
    hashtag,
    account,
    note,
    fileNote,
    payment,
    upload,
    media,
    contact,
    chat,
    channel,
    task,
};

inline constexpr int kSocketEventKindCount = 20;

// Every kind, in enumeration order.
const std::array<SocketEventKind, kSocketEventKindCount> &allSocketEventKinds();

// The Socket.IO event the client listens to for the kind ("file_note", "kick_user", …).
QString socketEventName(SocketEventKind kind);

std::optional<SocketEventKind> socketEventKindByName(const QString &name);

// Positions 0 to 4: the connection's own notices, applied by nothing.
inline bool isNoticeKind(SocketEventKind kind) {
    return static_cast<int>(kind) <= 4;
}

}  // namespace kelvaro
