#pragma once
// The plain values the thread views show (file notes, channels): a message of one of four
// kinds with its author, time (milliseconds since the epoch), id, optional metadata and the
// message it quotes.

#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <memory>
#include <optional>

namespace kelvaro {

enum class ThreadRole { admin, agent };
enum class ThreadMessageKind { text, audio, image, video };

struct ThreadAuthor {
    QString name;
    QString id;
    QString picture;
    QString secondName;
    std::optional<ThreadRole> role;

    bool operator==(const ThreadAuthor &) const = default;
};

struct ThreadMessage {
    ThreadMessageKind kind = ThreadMessageKind::text;
    ThreadAuthor author;
    std::int64_t createdAt = 0;
    QString id;
    std::optional<QVariantMap> metadata;
    // Shared, never changed after it is made.
    std::shared_ptr<const ThreadMessage> repliedMessage;
    // Text messages.
    QString text;
    // Audio, image and video messages.
    QString name;
    std::int64_t size = 0;
    QString address;
    // Audio messages: duration in milliseconds (−1: unknown) and mime type.
    std::int64_t durationMs = -1;
    std::optional<QString> mimeType;

    // The metadata's "message" text, empty when there is none.
    QString caption() const { return metadata ? metadata->value(QStringLiteral("message")).toString() : QString(); }
};

bool operator==(const ThreadMessage &a, const ThreadMessage &b);

// A copy of a text message with a new text; author, time, id and metadata stay.
ThreadMessage copyTextMessage(const ThreadMessage &message, const QString &text);

}  // namespace kelvaro
