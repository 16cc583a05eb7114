#pragma once
// The open pages of the desktop shell: the main tab "desktop" first, each tab with its own
// router over the route table, and the tab in front.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "app/routes.h"

namespace kelvaro::app {

inline constexpr const char *kMainTabId = "desktop";

struct DesktopTab {
    QString identifier;
    QString title;
    QString iconKind;
    QString iconValue;
    QString initialLocation;
    QString currentPath;
    bool closed = false;
    bool onInitialPage = true;
    bool secondFlag = false;
    // The tab's navigator; the shell shows it, the tab list owns it.
    QPointer<Router> router;
    QMetaObject::Connection locationListener;
};

class DesktopTabs : public QObject {
    Q_OBJECT
public:
    explicit DesktopTabs(QObject *parent = nullptr);
    ~DesktopTabs() override;

    std::vector<std::unique_ptr<DesktopTab>> tabs;
    QString activeId = QString::fromLatin1(kMainTabId);
    int counter = 1;
    bool firstFlag = false;
    bool secondFlag = false;
    int number = 0;

    DesktopTab *find(const QString &identifier) const;
    DesktopTab *mainTab() const { return find(QString::fromLatin1(kMainTabId)); }
    void notify() { emit changed(); }

signals:
    void changed();
};

// Fills a new tab: its own router (buildRoutes) and the listener that tracks its location.
void initDesktopTab(DesktopTab &tab, const QString &currentPath, const QString &iconValue,
                    const QString &identifier, const QString &initialLocation, const QString &title,
                    const QString &iconKind);
std::unique_ptr<DesktopTab> makeMainDesktopTab();

// Keeps the tab's current path and its on-initial-page flag up to date with its router.
void trackTabLocation(DesktopTab &tab);

// Empties the list, puts a new main tab in it, makes it the front tab and notifies.
void initDesktopTabs(DesktopTabs &tabs);

// Opens the location as a new front tab named route name + "_" + counter; the callback runs at once.
DesktopTab *openDesktopTab(DesktopTabs &tabs, const QString &location, const QString &title,
                           const QString &routeName, const QString &iconKind, const QString &iconValue,
                           const std::function<void()> &callback = {});

// Brings the tab to the front (its closed flag is cleared); unknown identifiers: nothing.
void selectDesktopTab(DesktopTabs &tabs, const QString &identifier);

// Closes a tab other than "desktop"; the main tab comes to the front when the closed one was.
void closeDesktopPage(DesktopTabs &tabs, const QString &identifier);

}  // namespace kelvaro::app
