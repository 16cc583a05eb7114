/*
 * Controls one top-level widget and stands between it and its close requests. An event filter
 * installed by ensureInitialized() sees the window's events; with preventClose_ on, a close is
 * swallowed and passed to the listeners, and destroy() then ends the window. The widget is held in
 * a QPointer, so methods test whether it still exists before touching it. A registry of live
 * managers lets forWindow() find the one for a widget; it has no locking and belongs to the GUI
 * thread.
 */
#include "platform/window_manager.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace kelvaro::platform {

namespace {
std::vector<WindowManager *> &managers() {
    static std::vector<WindowManager *> all;
    return all;
}
}  // namespace

WindowManager::WindowManager(QWidget *window, QObject *parent) : QObject(parent), window_(window) {
    onDestroyed = [] { QCoreApplication::exit(0); };
    managers().push_back(this);
}

WindowManager::~WindowManager() {
    if (window_ && initialized_) window_->removeEventFilter(this);
    auto &all = managers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

WindowManager *WindowManager::forWindow(const QWidget *window) {
    // Without this test null would match a manager whose widget has already been deleted.
    if (window == nullptr) return nullptr;
    for (WindowManager *manager : managers())
        if (manager->window_ == window) return manager;
    return nullptr;
}

void WindowManager::ensureInitialized() {
    // Until the filter is installed, closes are not held back and listeners hear nothing.
    if (initialized_ || !window_) return;
    window_->installEventFilter(this);
    initialized_ = true;
}

double WindowManager::screenDevicePixelRatio() const {
    if (window_ && window_->screen()) return window_->screen()->devicePixelRatio();
    return 1.0;
}

void WindowManager::setMinimumSize(double devicePixelRatio, double width, double height) {
    if (!window_) return;
    // Qt widgets take logical pixels already; the ratio only tells how the caller measured.
    (void)devicePixelRatio;
    // Rounded up so that the minimum is never below the request: 799.2 becomes 800.
    window_->setMinimumSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void WindowManager::setPreventClose(bool isPreventClose) {
    preventClose_ = isPreventClose;
}

bool WindowManager::isMaximized() const {
    return window_ && window_->isMaximized();
}

void WindowManager::maximize(bool vertically) {
    (void)vertically;
    if (!window_) return;
    window_->showMaximized();
    // Without a window manager (a bare X server) nobody honours the request: an undecorated
    // window that is not at the screen's size takes the screen's free area itself.
    QTimer::singleShot(300, this, [this] {
        if (!window_ || !window_->isVisible() || window_->isFullScreen() || !window_->screen()) return;
        const QRect free = window_->screen()->availableGeometry();
        // Equal frame and client rectangles mean no decoration; a title bar makes the frame
        // taller, and the window is then left alone.
        if (window_->frameGeometry() == window_->geometry() && window_->geometry() != free)
            window_->setGeometry(free);
    });
}

void WindowManager::setFullScreen(bool isFullScreen) {
    if (!window_) return;
    if (isFullScreen) {
        if (!window_->isFullScreen()) window_->showFullScreen();
    } else if (window_->isFullScreen()) {
        // Leaving full screen ends in the maximised state, whatever the window was before.
        window_->showNormal();
        window_->showMaximized();
    }
}

bool WindowManager::isFullScreen() const {
    return window_ && window_->isFullScreen();
}

void WindowManager::destroy() {
    if (destroyed_) return;
    // Set before close(), so that a nested call returns at once.
    destroyed_ = true;
    if (window_) {
        // With the filter gone, the close below is not held back or reported to the listeners.
        window_->removeEventFilter(this);
        window_->close();
        window_->deleteLater();
    }
    if (onDestroyed) {
        // After the caller's own last line.
        QTimer::singleShot(0, this, [this] {
            // Tested again because the public hook may have been cleared in the meantime.
            if (onDestroyed) onDestroyed();
        });
    }
}

void WindowManager::addListener(WindowListener *listener) {
    // Null and repeated listeners are dropped. The pointers are not owned, so a listener must be
    // removed before it is deleted.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void WindowManager::removeListener(WindowListener *listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool WindowManager::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window_ && event->type() == QEvent::Close && preventClose_ && !destroyed_) {
        event->ignore();
        // A copy: a listener may remove itself while it is told.
        const auto listeners = listeners_;
        for (WindowListener *listener : listeners) listener->onWindowClose();
        // True stops the event here, so the widget's own close handling never sees it.
        return true;
    }
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::Resize:
            case QEvent::Move:
            case QEvent::WindowStateChange:
            case QEvent::Show:
            case QEvent::Hide: {
                const auto listeners = listeners_;
                // One that left meanwhile (its page closed) is not told.
                for (WindowListener *listener : listeners)
                    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
                        listener->onWindowEvent(event->type());
                break;
            }
            default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kelvaro::platform
