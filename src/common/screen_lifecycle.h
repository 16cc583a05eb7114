#pragma once
// Lifecycle glue shared by the pages and stateful views: the notification subscriptions a
// page's state holder makes when it loads and drops when it closes, the listener ids they are
// grouped under, the ordered release of what a view owns, and delayed work that never touches a
// view that has gone. Interface thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "common/event_emitter.h"

class QTimer;
class QWidget;

namespace kelvaro {

// Fixed listener ids of pages of which only one is open at a time.
namespace listener_id {
inline constexpr const char *kDistrictPage = "district_page";
inline constexpr const char *kHashtagPage = "hashtag_page";
inline constexpr const char *kMainPage = "main_page";
inline constexpr const char *kMyAgency = "my_agency";
inline constexpr const char *kNoteTaskPage = "note_task_page";
inline constexpr const char *kKelvaroList = "kelvaro_list";
inline constexpr const char *kFileListPagePrefix = "file_list_page_";
inline constexpr const char *kFileNotePagePrefix = "file_note_page_";
}  // namespace listener_id

// The prefix followed by the current time in microseconds since the epoch, for pages that can be
// open twice ("file_list_page_1735600000123456"). Two ids made in the same microsecond still
// differ: the number never repeats within the process.
QString timedListenerId(const QString &prefix);
// The page shell's id: the current time in whole milliseconds since the epoch, as text; also
// never repeated within the process.
QString shellListenerId();

// The notification listeners of one page's state holder, all under one listener id. The holder
// subscribes in its load handler and calls close() when it closes with its page; destroying the
// object closes it too, so no listener outlives its page. Closing a holder that never loaded is
// harmless: the emitter knows no such id and nothing happens.
class PageSubscriptions {
public:
    // The emitter is the app-wide one, which outlives every page.
    PageSubscriptions(EventEmitter &emitter, QString listenerId);
    ~PageSubscriptions();
    PageSubscriptions(const PageSubscriptions &) = delete;
    PageSubscriptions &operator=(const PageSubscriptions &) = delete;

    const QString &listenerId() const { return listenerId_; }

    // Registers the callback for the key under the page's id.
    PageSubscriptions &on(const QString &key, EventCallback callback);
    // One callback serving several keys: the same callback is registered under each.
    PageSubscriptions &on(std::initializer_list<QString> keys, const EventCallback &callback);

    // EventEmitter.offAll with the page's id, once; later calls do nothing.
    void close();
    bool closed() const { return closed_; }

private:
    EventEmitter &emitter_;
    QString listenerId_;
    bool closed_ = false;
};

// What one view owns, released on tear-down in a fixed order: listeners on other objects are
// removed first, then timers are cancelled, then controllers and other owned objects are
// disposed (the newest first), then the ticker clean-ups run. Things handed in by a view's
// configuration are never added here: the view uses them and does not own them.
class ViewResources {
public:
    ViewResources() = default;
    ~ViewResources();
    ViewResources(const ViewResources &) = delete;
    ViewResources &operator=(const ViewResources &) = delete;

    // A listener on someone else's notifier, given as the step that removes it.
    void addListenerRemoval(std::function<void()> remove);
    // A timer the view started; tear-down stops it and forgets it.
    QTimer *addTimer(QTimer *timer);
    // An object the view made and owns (an animation, a controller): deleted on tear-down.
    template <class T>
    T *own(T *object) {
        owned_.push_back(QPointer<QObject>(object));
        return object;
    }
    void addTickerCleanup(std::function<void()> cleanup);

    void tearDown();
    bool tornDown() const { return tornDown_; }

private:
    std::vector<std::function<void()>> listenerRemovals_;
    std::vector<QPointer<QTimer>> timers_;
    std::vector<QPointer<QObject>> owned_;
    std::vector<std::function<void()>> tickerCleanups_;
    bool tornDown_ = false;
};

// Runs the work after the delay unless the context has gone by then.
void runLaterWhileAlive(QObject *context, int delayMillis, std::function<void()> work);
// Runs the callback once, after the widget's next frame has been drawn; nothing when the widget
// goes first. Only the desktop build uses it.
void afterFirstFrame(QWidget *widget, std::function<void()> callback);

}  // namespace kelvaro
