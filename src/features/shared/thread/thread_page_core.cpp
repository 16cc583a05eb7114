/*
 * Turns what happens in a thread's composer into events for the page's holder, and keeps the input
 * bar and the state's input controller on the same text. Gestures go one way, through `send`; text
 * goes both ways, from state to bar on a sync and from bar to controller on an edit.
 */
#include "features/shared/thread/thread_page_core.h"

#include "common/widgets/search_dialog.h"

namespace kelvaro::thread {

// uploadMedia is not set here; useSignedInUpload fills it when the page base is built.
ThreadPageHooks threadPageHooks(const ScreenContext &context, VoiceFetcher fetchVoice) {
    ThreadPageHooks hooks;
    hooks.media = context.viewerMedia;
    hooks.recorder = context.recorder;
    hooks.fetchVoice = std::move(fetchVoice);
    return hooks;
}

void wireThreadComposer(MessageThreadOptions &o, QWidget *page, const ThreadPageHooks &hooks,
                        ThreadGestures send) {
    applyThreadPageHooks(o, hooks);
    // A guarded pointer, so a file picked after the page has gone opens nothing.
    QPointer<QWidget> host(page);
    o.onSend = [send](const QString &text) { send(TextSent{text}); };
    o.onAttachmentPicked = [host, hooks, send](const QString &path) {
        if (host) openThreadMediaComposer(host, path, hooks, send);
    };
    o.onMessageReplaced = [send](int position, const ThreadMessage &message) {
        send(MessageReplaced{position, message});
    };
    o.onCancel = [send] { send(ComposeCancelled{}); };
    o.onVoiceRecorded = [send](const QString &path) { send(VoiceRecorded{path}); };
}

SearchDialog *openThreadMediaComposer(QWidget *page, const QString &path, const ThreadPageHooks &hooks,
                                      ThreadGestures send) {
    MediaSendDialog dialog;
    dialog.path = path;
    dialog.upload = hooks.uploadMedia;
    dialog.loadImage = hooks.media.loadImage;
    dialog.onSent = [send](const QString &address, const QString &caption) {
        send(MediaSent{address, caption});
    };
    return showMediaSendDialog(std::move(dialog), page);
}

void syncThreadInput(MessageThreadView *view,
                     std::function<std::shared_ptr<ThreadInputController>()> current) {
    NoteInputBar *bar = view->inputBar();
    if (!bar) return;
    if (const auto input = current(); input && bar->text() != input->text) bar->setText(input->text);
    // The sync runs again and again on the same bar, so the mark on the bar itself keeps it to one
    // textEdited connection; a new bar carries no mark and gets its own.
    if (bar->property("wired").toBool()) return;
    bar->setProperty("wired", true);
    QObject::connect(bar, &NoteInputBar::textEdited, view, [current](const QString &text) {
        if (const auto input = current()) input->text = text;
    });
}

}  // namespace kelvaro::thread
