#pragma once
// What the two thread pages do alike with their MessageThreadView: the composer's send, voice,
// cancel and the view's link previews go to the holder as the shared thread events, a picked
// file opens the media composer, and the input bar follows the state's input controller.
//
//   MessageThreadOptions o = ...;
//   thread::wireThreadComposer(o, this, hooks_, thread::gesturesTo(holder_));
//   ... on every state: thread::syncThreadInput(view, [this] { return holder_->state().input; });

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <variant>

#include "common/navigation.h"
#include "common/widgets/chat/message_thread_view.h"
#include "features/shared/screen_context.h"
#include "features/shared/thread/thread_events.h"
#include "features/shared/thread_messages.h"
#include "features/shared/thread_upload.h"

namespace kelvaro {
class SearchDialog;
}

namespace kelvaro::thread {

using ThreadGesture = std::variant<TextSent, MediaSent, VoiceRecorded, ComposeCancelled, MessageReplaced>;
using ThreadGestures = std::function<void(ThreadGesture)>;

// The gestures as events of the holder, while it lives.
template <class Holder>
ThreadGestures gesturesTo(Holder *holder) {
    QPointer<Holder> h(holder);
    return [h](ThreadGesture gesture) {
        if (h) std::visit([&h](auto &&event) { h->add(std::move(event)); }, std::move(gesture));
    };
}

// The hooks of a thread page from the screen context: its players, recorder and pictures, and
// `fetchVoice` for its voices (the upload stays the signed-in user's).
ThreadPageHooks threadPageHooks(const ScreenContext &context, VoiceFetcher fetchVoice);

// Hands the page's hooks to the thread and its composer's gestures to `send`.
void wireThreadComposer(MessageThreadOptions &options, QWidget *page, const ThreadPageHooks &hooks,
                        ThreadGestures send);
// The media composer over `page` for a picked file: the hooks' upload, then the address and
// caption to `send`.
SearchDialog *openThreadMediaComposer(QWidget *page, const QString &path, const ThreadPageHooks &hooks,
                                      ThreadGestures send);
// The input bar shows the text of the state's input controller, and the controller keeps what
// the user types (the controller asked for at each key, as a reload makes a new one).
void syncThreadInput(MessageThreadView *view,
                     std::function<std::shared_ptr<ThreadInputController>()> current);

// What both thread pages stand on: their services and hooks (the upload the signed-in user's when
// none was given), their holder made with them, and their thread view once the page made it.
template <class Holder, class Services>
class ThreadPageBase : public QWidget {
public:
    // Closed with the page: no state reaches the page's views while they go.
    ~ThreadPageBase() override { holder_->close(); }

    Holder &holder() { return *holder_; }
    MessageThreadView *threadView() const { return thread_; }
    // The back action: closes the page (the hosting pane takes back the label it had).
    void goBack() { closeHostingPage(this); }

protected:
    ThreadPageBase(Services services, ThreadPageHooks hooks, QWidget *parent)
        : QWidget(parent), services_(std::move(services)), hooks_(std::move(hooks)) {
        setLayoutDirection(Qt::RightToLeft);
        useSignedInUpload(hooks_, services_.hub, services_.local);
        holder_ = new Holder(services_, this);
    }

    // The composer's gestures to the holder, a picked file to the media composer.
    void wireComposer(MessageThreadOptions &options) {
        wireThreadComposer(options, this, hooks_, gesturesTo(holder_));
    }
    SearchDialog *showMediaComposer(const QString &path) {
        return openThreadMediaComposer(this, path, hooks_, gesturesTo(holder_));
    }

    Services services_;
    ThreadPageHooks hooks_;
    Holder *holder_ = nullptr;
    MessageThreadView *thread_ = nullptr;
};

}  // namespace kelvaro::thread
