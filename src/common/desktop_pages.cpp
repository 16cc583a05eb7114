/*
 * Changes the list of open pages and works out where a page's taskbar button sits. Pages are found
 * by name, the first match counting, and a change ends in a single notify(); a name that matches
 * no page leaves the list alone and sends no signal. The user's close asks the page first, then
 * goes through the plain close.
 */
#include "common/desktop_pages.h"

#include <algorithm>

namespace kelvaro {

namespace {
bool isDesktopName(const QString &name) {
    return name == QLatin1String(kDesktopPageName);
}
}  // namespace

void minimiseDesktopPage(DesktopPages &pages, const QString &name, QPointF position) {
    if (isDesktopName(name)) {
        return;
    }
    auto it = std::find_if(pages.tabs.begin(), pages.tabs.end(),
                           [&](const DesktopTab &tab) { return tab.name == name; });
    if (it == pages.tabs.end()) {
        return;
    }
    it->minimised = true;
    it->minimisedAt = position;
    it->frozen = true;
    pages.notify();
}

// With tabs a, desktop, b the slot of b is 1, since desktop takes no place in the count.
int desktopPageSlot(const DesktopPages &pages, const QString &name) {
    int slot = 0;
    for (const DesktopTab &tab : pages.tabs) {
        if (isDesktopName(tab.name)) {
            continue;
        }
        if (tab.name == name) {
            return slot;
        }
        ++slot;
    }
    return -1;
}

QPointF taskbarPosition(int slot, double screenHeight) {
    return QPointF(slot * 140.0 + 5 + 65, screenHeight - 22.5);
}

void closeDesktopPage(DesktopPages &pages, const QString &name) {
    if (isDesktopName(name)) {
        return;
    }
    auto it = std::find_if(pages.tabs.begin(), pages.tabs.end(),
                           [&](const DesktopTab &tab) { return tab.name == name; });
    if (it == pages.tabs.end()) {
        return;
    }
    // Runs while the tab is still in the list and before the active name changes.
    if (it->onClosing) {
        it->onClosing();
    }
    pages.tabs.erase(it);
    if (pages.activeName == name) {
        pages.activeName = QString::fromLatin1(kDesktopPageName);
    }
    pages.notify();
}

// A name that matches no page also returns true, though nothing is closed.
bool requestCloseDesktopPage(DesktopPages &pages, const QString &name) {
    auto it = std::find_if(pages.tabs.begin(), pages.tabs.end(),
                           [&](const DesktopTab &tab) { return tab.name == name; });
    if (it != pages.tabs.end() && it->mayClose && !it->mayClose()) return false;
    closeDesktopPage(pages, name);
    return true;
}

}  // namespace kelvaro
