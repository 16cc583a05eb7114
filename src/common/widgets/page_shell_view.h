#pragma once
// The frame every screen wraps itself in: the page body over its background, and the wifi-off
// badge while the live-update connection is down.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvaro {

class ConnectionIndicator;
class KeyedSwitcher;

class PageShellView : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QColor> barColour;
        std::optional<bool> lightStyle;
        QColor background = Qt::white;
        QWidget *body = nullptr;
        QWidget *extraA = nullptr;
        QWidget *extraB = nullptr;
        bool desktop = true;
        // The host already ends the frame above the desktop taskbar (the desktop shell's panes
        // do), so the body takes the whole frame and the badge keeps its place over the strip.
        bool hostClearsTaskbar = false;
    };
    explicit PageShellView(Options options, QWidget *parent = nullptr);

    bool online() const { return online_; }
    bool offlineShown() const { return offlineShown_; }
    QColor barColour() const { return barColour_; }
    QWidget *body() const { return options_.body; }
    KeyedSwitcher *badge() const { return badge_; }
    // Follows the shell's connection indicator (online_changed with its 350 ms delay).
    void attachIndicator(ConnectionIndicator *indicator);
    void setOfflineShown(bool shown);

    // The body's, so that a layout holding the shell keeps the page's own sizes.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutChildren();
    int bodyInset() const;

    Options options_;
    QColor barColour_;
    bool online_ = true;
    bool offlineShown_ = false;
    KeyedSwitcher *badge_;
    QPointer<ConnectionIndicator> indicator_;
};

}  // namespace kelvaro
