#pragma once
// The composer's events both thread holders take: their pages send these, their cores run them.

#include <QString>

#include "common/widgets/chat/thread_message.h"

namespace kelvaro::thread {

struct TextSent {
    QString text;
};
// A picture or video already uploaded by the media composer.
struct MediaSent {
    QString address;
    QString caption;
};
struct VoiceRecorded {
    QString path;
};
struct EditStarted {
    ThreadMessage message;
};
struct ReplyStarted {
    ThreadMessage message;
};
// Ends the edit and the reply under way; the typed text stays.
struct ComposeCancelled {};
// The view enriched a message (a link preview): it takes the position's place.
struct MessageReplaced {
    int position = 0;
    ThreadMessage message;
};

}  // namespace kelvaro::thread
