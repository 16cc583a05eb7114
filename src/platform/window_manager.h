#pragma once
// The window-manager channel over the one main window: start-up asks the window to keep a
// minimum size, to ask before it closes and to open maximised; the close request is handed
// to the listeners (the root view), and the window goes only when told to destroy itself.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace kelvaro::platform {

class WindowListener {
public:
    virtual ~WindowListener() = default;
    // The user asked to close the window while closing is prevented.
    virtual void onWindowClose() {}
    // The window was resized, moved, maximised, restored, shown or hidden.
    virtual void onWindowEvent(QEvent::Type type) { (void)type; }
};

class WindowManager : public QObject {
    Q_OBJECT
public:
    explicit WindowManager(QWidget *window, QObject *parent = nullptr);
    ~WindowManager() override;

    // "ensureInitialized": starts watching the window's close requests.
    void ensureInitialized();
    // "setMinimumSize": logical pixels; the ratio is that of the window's screen.
    void setMinimumSize(double devicePixelRatio, double width, double height);
    // "setPreventClose": while on, a close request goes to the listeners and the window stays.
    void setPreventClose(bool isPreventClose);
    bool isPreventClose() const { return preventClose_; }
    // "maximize"; the vertical-only form has no meaning on this desktop.
    void maximize(bool vertically = false);
    // "isMaximized": false without a window.
    bool isMaximized() const;
    // "setFullScreen"
    void setFullScreen(bool isFullScreen);
    bool isFullScreen() const;
    // "destroy": closes the window for good, then runs the destroyed hook (default: quit).
    void destroy();
    bool isDestroyed() const { return destroyed_; }

    void addListener(WindowListener *listener);
    void removeListener(WindowListener *listener);

    QWidget *window() const { return window_; }
    // The manager of that top-level window; none when it has none.
    static WindowManager *forWindow(const QWidget *window);
    // Run after the window has been destroyed (tests keep the process).
    std::function<void()> onDestroyed;

    double screenDevicePixelRatio() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> window_;
    std::vector<WindowListener *> listeners_;
    bool initialized_ = false;
    bool preventClose_ = false;
    bool destroyed_ = false;
};

}  // namespace kelvaro::platform
