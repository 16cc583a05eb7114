#pragma once
// The open pages of the desktop shell and the two page operations the kit's pane buttons run.

#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>
#include <vector>

namespace kelvaro {

inline constexpr const char *kDesktopPageName = "desktop";

struct DesktopTab {
    QString name;
    QString title;
    QString subtitle;
    QString iconName;
    bool minimised = false;
    QPointF minimisedAt;
    // While set the page's route listener stops recording the current location.
    bool frozen = false;
    // The page's closing step, run by closeDesktopPage.
    std::function<void()> onClosing;
    // Asked before a close the user asks for (a page that must not be left yet says no); unset
    // agrees. A reset closes without asking.
    std::function<bool()> mayClose;
};

class DesktopPages : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::vector<DesktopTab> tabs;
    QString activeName = QString::fromLatin1(kDesktopPageName);
    bool reveal = false;

    void notify() { emit changed(); }

signals:
    void changed();
};

// Minimises the first open page of that name at the position; `desktop` and unknown names: nothing.
void minimiseDesktopPage(DesktopPages &pages, const QString &name, QPointF position);

// The page's index among the open pages other than `desktop`; −1 when it is not open.
int desktopPageSlot(const DesktopPages &pages, const QString &name);

// The centre of the taskbar button of a page slot: buttons 130 wide with 5 on each side run from
// the window's left edge, so x = slot × 140 + 70; y = screen height − 22.5.
QPointF taskbarPosition(int slot, double screenHeight);

// Runs the page's closing step and removes it; `desktop` and unknown names: nothing.
void closeDesktopPage(DesktopPages &pages, const QString &name);
// The user's close: the page is asked first; false when it stays open.
bool requestCloseDesktopPage(DesktopPages &pages, const QString &name);

}  // namespace kelvaro
