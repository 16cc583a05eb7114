#pragma once
// The chat thread's side of the shared thread core: one conversation's messages sent, edited
// and deleted through ChatClient. Only texts are edited; pictures, videos and voices always go
// as new messages and leave an edit under way pending. There are no replies.

#include <memory>

#include "features/shared/thread/thread_core.h"
#include "network/chat_api.h"

namespace kelvaro::message_list {

// The thread message of a record read at load (seen counts kept) or answered to a send (without
// them, a voice as "audio/mp4"); none for a kind that is not shown. The author is the record's
// user_ref, empty when it has none.
std::optional<ThreadMessage> threadMessageOf(const ChatMessage &record, bool fromLoad);

class ChatThread : public thread::ThreadChannel {
public:
    explicit ChatThread(std::shared_ptr<ChatClient> chat) : chat_(std::move(chat)) {}

    // The conversation the messages go to; until then the thread takes no sends.
    void open(const QString &conversationId) { conversationId_ = conversationId; }

    bool isOpen() const override { return !conversationId_.isEmpty(); }
    bool acceptsText(const QString &text) const override { return !text.trimmed().isEmpty(); }
    bool canEdit(const ThreadMessage &message) const override {
        return message.kind == ThreadMessageKind::text;
    }
    // Replies are not sent: the service's messages have none.
    QCoro::Task<std::optional<ThreadMessage>> send(std::optional<QString> editId,
                                                   thread::ThreadPost post) override;
    QCoro::Task<bool> remove(QString id) override;

private:
    std::shared_ptr<ChatClient> chat_;
    QString conversationId_;
};

}  // namespace kelvaro::message_list
