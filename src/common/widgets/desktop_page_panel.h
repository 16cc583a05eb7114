#pragma once
// The desktop build's panel of open pages: the desk page `desktop` first and always there,
// every other page opened by route name, title and query with a navigator of its own, kept
// alive while it is not in front; activate, minimise onto the taskbar, close; and the shell
// that layers the pages under the taskbar.
//
//   DesktopPagePanel panel;                               // the desk page alone
//   QString id = panel.addDesktopPage("/file_list", {{"query", "{}"}}, "5", "icon", "فایل‌ها",
//   "file_list");
//   // id == "file_list_1"; it is active and the current page
//   panel.minimizeDesktopPage(id, {66, 700});             // shrinks, then the desk is in front
//   panel.activateDesktopPage(id);                        // back at full size, stack intact
//
// The pages' records are the kit's DesktopPages (the page header's close and minimise buttons
// work on them through PagePanelScope); what else a page carries sits beside them here.

#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

#include "common/desktop_pages.h"
#include "common/widgets/chrome.h"

namespace kelvaro {

inline const QString kDesktopPageTitle = QStringLiteral("دسکتاپ");
inline const QString kDesktopPageKind = QStringLiteral("Desktop");
inline const QString kDesktopInitialLocation = QStringLiteral("/main");

// A page button's caption and illustration.
struct DesktopPageLabel {
    QString title;
    QString iconKey;
    QString kind;
};

// What a page carries beyond its DesktopTab.
struct DesktopPageRoute {
    QString kind;
    QString initialLocation;
    QString currentLocation;
    bool isOnInitialPage = true;
    // Its navigator, filled by whoever builds the page.
    std::function<bool()> canGoBack;
    std::function<void()> goBack;
    std::function<QString()> readLocation;
    // How many pages its navigator holds; unset: labels go by location alone.
    std::function<int()> readDepth;
    // Removes the listener on the page's navigator; cleared once run.
    std::function<void()> detach;
    // The label the page's button had at each page of its navigator (by depth where the
    // navigator tells it, else by location): going back shows that page's label again (a print
    // page's caption does not outlive it).
    std::map<QString, DesktopPageLabel> labels;
};

class DesktopPagePanel : public QObject {
    Q_OBJECT
public:
    explicit DesktopPagePanel(QObject *parent = nullptr);

    // The kit's records of the open pages (`tabs`, `activeName`).
    DesktopPages &pages() { return pages_; }
    const DesktopPages &pages() const { return pages_; }

    QStringList pageIds() const;
    const DesktopTab *tab(const QString &id) const;
    DesktopPageRoute *route(const QString &id);
    const DesktopPageRoute *route(const QString &id) const;
    QString activeId() const { return pages_.activeName; }
    int nextNumber() const { return nextNumber_; }
    bool taskbarVisible() const { return taskbarVisible_; }
    // The page system back acts on.
    QString currentTab() const { return currentTab_; }

    // Opens a page: the location with the query (when one is given and not empty), id route name
    // + "_" + the running number; it becomes active and current; the callback runs at once.
    QString addDesktopPage(const QString &location, const QMap<QString, QString> &query,
                           const QString &iconKey, const QString &kind, const QString &title,
                           const QString &routeName, const std::function<void()> &callback = {});
    // New caption and illustration of an open page's taskbar button; its location is read again.
    void updateDesktopPage(const QString &id, const QString &title, const QString &iconKey,
                           const QString &kind);
    void activateDesktopPage(const QString &id);
    void minimizeDesktopPage(const QString &id, QPointF target);
    // The shrink of a page ended; while it is still minimised the desk comes in front.
    void minimizeFinished(const QString &id);
    int taskbarSlotOf(const QString &id) const;
    void closeDesktopPage(const QString &id);
    // The user's close (close button, system back, taskbar menu): the page is asked first.
    bool requestCloseDesktopPage(const QString &id);
    // Back to the desk page alone; the active id and the running number stay as they are.
    void initDesktopTabs();
    void showTaskbar();
    void hideTaskbar();
    // Asked before every system back; true when the system may go back.
    bool handleBackPress();

    // The page's navigator moved: its current location and whether it stands at its start; a
    // location the page had a label at brings that label back.
    void recordLocation(const QString &id, const QString &location);

signals:
    void changed();

private:
    DesktopTab *findTab(const QString &id);
    void addDeskPage();
    void notify() { pages_.notify(); }

    DesktopPages pages_;
    std::map<QString, DesktopPageRoute> routes_;
    int nextNumber_ = 1;
    bool taskbarVisible_ = false;
    QString currentTab_ = QString::fromLatin1(kDesktopPageName);
};

// Builds the body of a page: its own navigator starting at the location.
using DesktopPageFactory = std::function<QWidget *(DesktopPagePanel &panel, const QString &id,
                                                   const QString &location, QWidget *parent)>;

// One page in its scope, with the scale-and-fade toward its taskbar button.
class DesktopTabHost : public PagePanelScope {
    Q_OBJECT
public:
    static constexpr int kZoomMs = 300;

    DesktopTabHost(DesktopPagePanel &panel, const QString &id, QWidget *body, QWidget *parent = nullptr);

    QWidget *body() const { return body_; }
    DesktopPagePanel &panel() const { return panel_; }
    // 1 at full size, 0 shrunk into the taskbar button.
    double zoom() const { return zoom_; }
    bool animating() const { return animation_->state() == QAbstractAnimation::Running; }
    // Runs the zoom toward 0 when the page is minimised and back toward 1 when it is not.
    void follow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    DesktopPagePanel &panel_;
    QPointer<QWidget> body_;
    QVariantAnimation *animation_;
    double zoom_ = 1;
    double target_ = 1;
    QPixmap snapshot_;
};

// Retitles the open page of that name: its title, icon value and icon kind, its location read
// again from its navigator, one redraw of the taskbar. An unknown name (the page has closed)
// changes nothing.
void labelHostTab(DesktopPagePanel &panel, const QString &name, const QString &title, const QString &iconValue,
                  const QString &iconKind);
// The pattern a page follows before it opens another page in its own desktop page: while the
// multi-window mode is on, after the next frame (a zero timer) the desktop page hosting `page`
// is relabelled, unless `page` is gone by then or stands outside a desktop page. The desk page
// keeps its own caption. Outside the multi-window mode nothing is relabelled.
void labelHostTabAfterFrame(QWidget *page, const QString &title, const QString &iconValue,
                            const QString &iconKind);

// Slides the taskbar in from below and out again.
class TaskbarSlideIn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 300;
    explicit TaskbarSlideIn(QWidget *parent = nullptr);
    void setTaskbar(QWidget *taskbar);
    QWidget *taskbar() const { return taskbar_; }
    void setShown(bool shown);
    bool shown() const { return shown_; }
    // 0 in place, 1 a full height below it.
    double offset() const { return offset_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QPointer<QWidget> taskbar_;
    QVariantAnimation *animation_;
    double offset_ = 1;
    bool shown_ = false;
};

// The layers of the window: the desk page's host always at the bottom, one host per other open
// page above it (only the active one shown; the others stay alive), the taskbar on top.
class DesktopShell : public QWidget {
    Q_OBJECT
public:
    DesktopShell(DesktopPagePanel &panel, DesktopPageFactory factory, QWidget *parent = nullptr);

    DesktopTabHost *host(const QString &id) const;
    TaskbarSlideIn *taskbarSlot() const { return taskbarSlot_; }
    DesktopPagePanel &panel() { return panel_; }
    // Where the pages lie: the whole shell, less the taskbar's strip while it is shown.
    QRect pageArea() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void placeHosts();
    void followFocus(const QString &active);

    DesktopPagePanel &panel_;
    DesktopPageFactory factory_;
    std::map<QString, QPointer<DesktopTabHost>> hosts_;
    TaskbarSlideIn *taskbarSlot_;
    QString focusedPage_;
};

}  // namespace kelvaro
