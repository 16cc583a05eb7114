#pragma once
// What the file-note thread and the chat thread holders share: the scroll and input controllers
// their states hand the thread view, the count of sends still under way, and the list steps on
// the thread's messages (newest first).

#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

#include "common/widgets/chat/thread_message.h"

namespace kelvaro {

// Made once per load and handed to the view, which binds it to its list; a holder may name a
// message to scroll to.
struct ThreadScrollController {
    QString requestedId;
};

// The composer's text, made once per load; the page keeps it as the user types.
struct ThreadInputController {
    QString text;
};

// Counts one send while it runs; the count outlives the holder.
class PendingSend {
public:
    explicit PendingSend(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
    ~PendingSend() { --*count_; }
    PendingSend(const PendingSend &) = delete;
    PendingSend &operator=(const PendingSend &) = delete;

private:
    std::shared_ptr<int> count_;
};

// The position of the message with the id; -1 when none.
inline int threadPositionOf(const std::vector<ThreadMessage> &list, const QString &id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return int(i);
    return -1;
}

inline void removeThreadMessages(std::vector<ThreadMessage> &list, const QString &id) {
    std::erase_if(list, [&id](const ThreadMessage &m) { return m.id == id; });
}

// A message just sent goes to the top, in place of any copy of it already shown (a live
// notification may have answered first).
inline void putOnTop(std::vector<ThreadMessage> &list, ThreadMessage message) {
    removeThreadMessages(list, message.id);
    list.insert(list.begin(), std::move(message));
}

}  // namespace kelvaro
