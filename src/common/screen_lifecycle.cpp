/*
 * Ties callbacks, timers and owned objects to the life of a page or view. PageSubscriptions groups
 * listeners under one id so that a single offAll drops them, and ViewResources collects release
 * steps and runs them once; both do this from their destructors if it has not been done before.
 * The two free functions at the end hang their work on a QObject, so Qt drops it when that object
 * goes first.
 */
#include "common/screen_lifecycle.h"

#include <QDateTime>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <utility>

namespace kelvaro {
namespace {

// Never repeats and never runs backwards, even when the clock gives the same value twice.
qint64 nextUnique(qint64 now, qint64 &last) {
    // With last at 100, a clock value of 100 gives 101, and a clock set back to 90 then gives 102.
    last = std::max(now, last + 1);
    return last;
}

// A child of the watched widget, so it goes with the widget, and a call still queued for it goes
// too. Otherwise it deletes itself once it has fired.
class FirstFrameHook : public QObject {
public:
    FirstFrameHook(QWidget *widget, std::function<void()> callback)
        : QObject(widget), widget_(widget), callback_(std::move(callback)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == widget_ && event->type() == QEvent::Paint && !queued_) {
            queued_ = true;
            widget_->removeEventFilter(this);
            // After the paint has finished, on the next turn of the loop.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The callback may destroy the widget and this hook with it. It is therefore
                    // moved to a local first, and no member is used after it starts.
                    auto callback = std::move(callback_);
                    deleteLater();
                    if (callback) {
                        callback();
                    }
                },
                Qt::QueuedConnection);
        }
        // The event is only watched, so the widget still paints.
        return false;
    }

private:
    QPointer<QWidget> widget_;
    std::function<void()> callback_;
    bool queued_ = false;
};

}  // namespace

QString timedListenerId(const QString &prefix) {
    // One counter for all prefixes, separate from the one in shellListenerId. It has no lock and
    // relies on calls from a single thread.
    static qint64 last = 0;
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    return prefix + QString::number(nextUnique(micros, last));
}

QString shellListenerId() {
    static qint64 last = 0;
    return QString::number(nextUnique(QDateTime::currentMSecsSinceEpoch(), last));
}

PageSubscriptions::PageSubscriptions(EventEmitter &emitter, QString listenerId)
    : emitter_(emitter), listenerId_(std::move(listenerId)) {}

PageSubscriptions::~PageSubscriptions() {
    close();
}

PageSubscriptions &PageSubscriptions::on(const QString &key, EventCallback callback) {
    // A listener added after close() would stay in the emitter, since offAll runs only once.
    if (!closed_) {
        emitter_.on(key, std::move(callback), listenerId_);
    }
    return *this;
}

PageSubscriptions &PageSubscriptions::on(std::initializer_list<QString> keys, const EventCallback &callback) {
    for (const QString &key : keys) {
        on(key, callback);
    }
    return *this;
}

void PageSubscriptions::close() {
    if (closed_) {
        return;
    }
    // Set before offAll, so a nested call returns at once.
    closed_ = true;
    emitter_.offAll(listenerId_);
}

ViewResources::~ViewResources() {
    tearDown();
}

void ViewResources::addListenerRemoval(std::function<void()> remove) {
    listenerRemovals_.push_back(std::move(remove));
}

// Only remembered, not owned: tear-down stops the timer but leaves its deletion to its owner.
QTimer *ViewResources::addTimer(QTimer *timer) {
    timers_.push_back(QPointer<QTimer>(timer));
    return timer;
}

void ViewResources::addTickerCleanup(std::function<void()> cleanup) {
    tickerCleanups_.push_back(std::move(cleanup));
}

void ViewResources::tearDown() {
    if (tornDown_) {
        return;
    }
    tornDown_ = true;
    // Each list is moved out before its loop, so a step that adds an entry cannot disturb the
    // iteration. Entries have to be added before tear-down, as the lists are run through once.
    for (auto &remove : std::exchange(listenerRemovals_, {})) {
        if (remove) {
            remove();
        }
    }
    for (const QPointer<QTimer> &timer : std::exchange(timers_, {})) {
        if (timer) {
            timer->stop();
        }
    }
    // Added as A, B, C, the objects go as C, B, A. One already deleted, perhaps by its parent,
    // left a null QPointer, and deleting null does nothing.
    auto owned = std::exchange(owned_, {});
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        delete it->data();
    }
    // The owned objects are gone by now, so a clean-up must not use them.
    for (auto &cleanup : std::exchange(tickerCleanups_, {})) {
        if (cleanup) {
            cleanup();
        }
    }
}

// Only the context is watched; other objects the work captures need their own guard. Without a
// context the work is dropped, not run.
void runLaterWhileAlive(QObject *context, int delayMillis, std::function<void()> work) {
    if (!context) {
        return;
    }
    // The context carries the call: when it is destroyed first, Qt drops the call with it.
    QTimer::singleShot(delayMillis, context, std::move(work));
}

void afterFirstFrame(QWidget *widget, std::function<void()> callback) {
    if (widget) {
        new FirstFrameHook(widget, std::move(callback));
    }
}

}  // namespace kelvaro
