#pragma once
// The page of the route message_list: a conversation's header (picture, name, member count,
// back), its thread on the tinted wallpaper, and for the conversation's admins the composer,
// the edit and delete menu of messages and the media composer. Every gesture goes to the
// page's MessageListStateHolder.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "common/media/audio_recorder.h"
#include "common/media/viewer_media.h"
#include "common/widgets/chat/message_thread_view.h"
#include "features/message_list/message_list_holder.h"
#include "features/shared/thread/thread_page_core.h"

namespace kelvaro {
class AppText;
class ProfilePicture;
class SearchDialog;
class Tappable;
}  // namespace kelvaro

namespace kelvaro::message_list {

inline const QString kMembersLabel = QStringLiteral("تعداد اعضاء");
inline const QString kEmptyChannelText = QStringLiteral("هیچ پیامی در کانال ارسال نشده است!");
inline const QString kThreadWallpaper = QStringLiteral("img_wall_19");
inline constexpr int kThreadColorCode = 0;

// "تعداد اعضاء", a space and the count with thousands commas (the label and the space alone
// without a count).
QString membersText(std::optional<qint64> count);

using MessageListPageHooks = ThreadPageHooks;

// The wallpaper behind the thread: the picture repeated from the centre at its own size, the
// palette colour of code 2 added over it at 0.9.
class ThreadWallpaper : public QWidget {
    Q_OBJECT
public:
    explicit ThreadWallpaper(QWidget *parent = nullptr);
    // The tinted tile, null when the picture is missing.
    const QPixmap &tile();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPixmap tile_;
    bool night_ = false;
};

class MessageListPage : public thread::ThreadPageBase<MessageListStateHolder, MessageListServices> {
    Q_OBJECT
public:
    MessageListPage(MessageListServices services, const QString &query, MessageListPageHooks hooks = {},
                    QWidget *parent = nullptr);

    QWidget *headerBar() const { return header_; }
    AppText *nameView() const { return name_; }
    AppText *membersView() const { return members_; }
    ProfilePicture *picture() const { return picture_; }
    Tappable *backButton() const { return back_; }
    ThreadWallpaper *wallpaper() const { return wallpaper_; }

    // The message menu of a bubble: edit and delete for the conversation's admins, else nothing.
    SearchDialog *openMessageMenu(QWidget *context, const ThreadMessage &message);
    // The media composer for a picked file; none for readers.
    SearchDialog *openMediaComposer(const QString &path);

private:
    void render();
    MessageThreadOptions threadOptions();
    void renderHeader();

    QWidget *header_ = nullptr;
    QWidget *pictureSlot_ = nullptr;
    ProfilePicture *picture_ = nullptr;
    QString pictureAddress_;
    AppText *name_ = nullptr;
    AppText *members_ = nullptr;
    Tappable *back_ = nullptr;
    ThreadWallpaper *wallpaper_ = nullptr;
};

}  // namespace kelvaro::message_list
