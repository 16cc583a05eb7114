/*
 * Compares thread messages by value and makes a copy with a replaced text.
 */
#include "common/widgets/chat/thread_message.h"

namespace kelvaro {

bool operator==(const ThreadMessage &a, const ThreadMessage &b) {
    // The same pointer, or two nulls, settles it at once; otherwise the quoted messages are
    // compared by value, down the whole chain of quotes.
    const bool quotes = a.repliedMessage == b.repliedMessage ||
                        (a.repliedMessage && b.repliedMessage && *a.repliedMessage == *b.repliedMessage);
    return a.kind == b.kind && a.author == b.author && a.createdAt == b.createdAt && a.id == b.id &&
           a.metadata == b.metadata && quotes && a.text == b.text && a.name == b.name && a.size == b.size &&
           a.address == b.address && a.durationMs == b.durationMs && a.mimeType == b.mimeType;
}

ThreadMessage copyTextMessage(const ThreadMessage &message, const QString &text) {
    // The copy shares the quoted message with the original.
    ThreadMessage copy = message;
    copy.text = text;
    return copy;
}

}  // namespace kelvaro
