#pragma once
// The conversation list page "پیام ها": one card per conversation with its picture, name, last
// message, the Jalali date of that message and the unseen badge, at most 700 wide and centred.
// A tap opens the conversation's thread with the whole record as its query.

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "features/chat_list/chat_list_holder.h"
#include "features/shared/routes/thread_routes.h"

class QScrollArea;
class QVBoxLayout;

namespace kelvaro {
class AppText;
class ProfilePicture;
}  // namespace kelvaro

namespace kelvaro::chat_list {

inline const QString kChatListTitle = QStringLiteral("پیام ها");

// The text the list shows of a conversation.
struct ConversationRowTexts {
    QString name;
    QString lastMessage;
    // The Jalali date of the last message; none without one or without its time.
    std::optional<QString> date;
    // The badge's count; none when there is no badge (absent or 0).
    std::optional<QString> badge;
    QString picture;
};
ConversationRowTexts conversationRowTexts(const Conversation &conversation);

// The side inset of a row in a page of the width: (width − 700) / 2 when wider than 700.
int chatListInset(int width);

// The query the thread is opened with: {"query": the conversation written as JSON text}.
QMap<QString, QString> conversationQuery(const Conversation &conversation);

class ConversationRow : public QWidget {
    Q_OBJECT
public:
    explicit ConversationRow(const Conversation &conversation, QWidget *parent = nullptr);
    const Conversation &conversation() const { return conversation_; }
    AppText *nameView() const { return name_; }
    AppText *lastMessageView() const { return last_; }
    AppText *dateView() const { return date_; }
    QWidget *badge() const { return badge_; }
    QWidget *badgeSpace() const { return space_; }
    ProfilePicture *picture() const { return picture_; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Conversation conversation_;
    ProfilePicture *picture_;
    AppText *name_;
    AppText *last_;
    AppText *date_ = nullptr;
    QWidget *badge_ = nullptr;
    QWidget *space_ = nullptr;
};

class ChatListPage : public QWidget {
    Q_OBJECT
public:
    explicit ChatListPage(std::unique_ptr<ChatListHolder> holder, QWidget *parent = nullptr);
    ~ChatListPage() override;

    ChatListHolder *holder() const { return holder_.get(); }
    QList<ConversationRow *> rows() const { return rows_; }
    // Opening a thread; the page opener by default.
    std::function<void(QWidget *from, const routes::ChatThreadArgs &args)> openThread;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void fitInset();

    std::unique_ptr<ChatListHolder> holder_;
    QScrollArea *area_;
    QWidget *content_;
    QVBoxLayout *column_;
    QList<ConversationRow *> rows_;
};

}  // namespace kelvaro::chat_list
