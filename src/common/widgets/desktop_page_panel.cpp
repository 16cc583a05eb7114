/*
 * Keeps the list of open desktop pages, remembers each page's location and captions, and shows
 * every page as a layer above the desk and below the taskbar. A change edits the page records and
 * then calls notify; the pages' changed signal prunes the leftover routes, and the panel's own
 * changed signal makes the shell rebuild its hosts. The tab records and the routes are joined by
 * page id, so both must be in place before notify runs. Minimising goes round a loop: the rebuild
 * tells the host to follow its tab, the host plays its zoom, and the end of the zoom reports back
 * to the panel, which puts the desk in front.
 */
#include "common/widgets/desktop_page_panel.h"

#include <QApplication>
#include <QDebug>
#include <QEasingCurve>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/navigation.h"

namespace kelvaro {

namespace {

bool isDesk(const QString &id) {
    return id == QLatin1String(kDesktopPageName);
}

// Where a label is kept: the navigator's depth (a page may rewrite its own location while it
// stands), else the location.
QString labelKey(const DesktopPageRoute &r, const QString &location) {
    // A depth of 2 gives "#2" whatever the location is. The leading "#" lets recordLocation tell
    // depth keys from plain locations.
    return r.readDepth ? QStringLiteral("#") + QString::number(r.readDepth()) : location;
}

}  // namespace

// ---- DesktopPagePanel ----

DesktopPagePanel::DesktopPagePanel(QObject *parent) : QObject(parent) {
    // The desk is added before the connection is made, so building the panel emits nothing.
    addDeskPage();
    connect(&pages_, &DesktopPages::changed, this, [this] {
        // Pages may also be closed by the kit's header buttons: forget what they left.
        for (auto it = routes_.begin(); it != routes_.end();) {
            it = findTab(it->first) ? std::next(it) : routes_.erase(it);
        }
        // System back must act on an open page, so when the current one is gone the desk takes
        // over.
        if (!findTab(currentTab_)) currentTab_ = QString::fromLatin1(kDesktopPageName);
        emit changed();
    });
}

void DesktopPagePanel::addDeskPage() {
    DesktopTab desk;
    desk.name = QString::fromLatin1(kDesktopPageName);
    desk.title = kDesktopPageTitle;
    // The desk goes to the front of the list because the shell stacks the hosts in list order,
    // which puts it at the bottom.
    pages_.tabs.insert(pages_.tabs.begin(), std::move(desk));
    DesktopPageRoute route;
    route.kind = kDesktopPageKind;
    route.initialLocation = kDesktopInitialLocation;
    route.currentLocation = QStringLiteral("/");
    routes_[QString::fromLatin1(kDesktopPageName)] = std::move(route);
}

QStringList DesktopPagePanel::pageIds() const {
    QStringList ids;
    for (const DesktopTab &t : pages_.tabs) ids << t.name;
    return ids;
}

// Null for an unknown id. The pointer leads into the list itself, so do not keep it across a call
// that changes the list.
DesktopTab *DesktopPagePanel::findTab(const QString &id) {
    auto it = std::find_if(pages_.tabs.begin(), pages_.tabs.end(),
                           [&](const DesktopTab &t) { return t.name == id; });
    return it == pages_.tabs.end() ? nullptr : &*it;
}

const DesktopTab *DesktopPagePanel::tab(const QString &id) const {
    return const_cast<DesktopPagePanel *>(this)->findTab(id);
}

// Null for an unknown id, and unlike routes_[id] it never creates an entry. The routes live in a
// map, so the pointer survives other pages being added and lasts until this page's own entry is
// erased.
DesktopPageRoute *DesktopPagePanel::route(const QString &id) {
    auto it = routes_.find(id);
    return it == routes_.end() ? nullptr : &it->second;
}

const DesktopPageRoute *DesktopPagePanel::route(const QString &id) const {
    auto it = routes_.find(id);
    return it == routes_.end() ? nullptr : &it->second;
}

QString DesktopPagePanel::addDesktopPage(const QString &location, const QMap<QString, QString> &query,
                                         const QString &iconKey, const QString &kind, const QString &title,
                                         const QString &routeName, const std::function<void()> &callback) {
    const QString target = locationWithQuery(location, query);
    const QString id = routeName + QLatin1Char('_') + QString::number(nextNumber_);
    // The number only grows, even across initDesktopTabs, so a closed page's id does not come back
    // for a later page of the same route name.
    nextNumber_ += 1;
    DesktopTab page;
    page.name = id;
    page.title = title;
    page.iconName = iconKey;
    page.onClosing = [this, id] {
        // Freezing comes first: recordLocation ignores a frozen tab, so navigator moves during the
        // closing no longer change its caption.
        if (DesktopTab *t = findTab(id)) t->frozen = true;
        if (DesktopPageRoute *r = route(id); r && r->detach) {
            // The callback is moved out and the field cleared before the call, so a second closing
            // step finds nothing left to run.
            auto detach = std::move(r->detach);
            r->detach = nullptr;
            detach();
        }
    };
    pages_.tabs.push_back(std::move(page));
    DesktopPageRoute r;
    r.kind = kind;
    r.initialLocation = target;
    r.currentLocation = target;
    // No navigator is attached yet, so the first label is filed under the location. recordLocation
    // moves it to a depth key once readDepth is set.
    r.labels[target] = DesktopPageLabel{title, iconKey, kind};
    routes_[id] = std::move(r);
    // The active and current ids are set before notify, so the rebuild it leads to already shows
    // the new page, and the callback afterwards finds it open.
    pages_.activeName = id;
    currentTab_ = id;
    notify();
    if (callback) callback();
    return id;
}

void DesktopPagePanel::updateDesktopPage(const QString &id, const QString &title, const QString &iconKey,
                                         const QString &kind) {
    DesktopTab *t = findTab(id);
    if (!t) return;
    t->title = title;
    t->iconName = iconKey;
    // The tab was found above, so indexing the map cannot leave a route without a page.
    DesktopPageRoute &r = routes_[id];
    r.kind = kind;
    // The location is refreshed before the label is stored, because without readDepth the label's
    // key is that location.
    if (r.readLocation) {
        r.currentLocation = r.readLocation();
        r.isOnInitialPage = r.currentLocation == r.initialLocation;
    }
    r.labels[labelKey(r, r.currentLocation)] = DesktopPageLabel{title, iconKey, kind};
    notify();
}

void DesktopPagePanel::activateDesktopPage(const QString &id) {
    DesktopTab *t = findTab(id);
    if (!t) return;
    // Clearing the flag is what makes the host zoom back to full size at the next rebuild;
    // clearing frozen below lets recordLocation work on the page again.
    t->minimised = false;
    pages_.activeName = id;
    currentTab_ = id;
    t->frozen = false;
    notify();
}

void DesktopPagePanel::minimizeDesktopPage(const QString &id, QPointF target) {
    minimiseDesktopPage(pages_, id, target);
}

void DesktopPagePanel::minimizeFinished(const QString &id) {
    const DesktopTab *t = findTab(id);
    // A page activated again during its shrink is no longer minimised, so a late report must not
    // send it behind the desk.
    if (!t || !t->minimised || isDesk(id)) return;
    // Another page may have come in front meanwhile; only the shrinking page hands over.
    if (pages_.activeName != id) return;
    pages_.activeName = QString::fromLatin1(kDesktopPageName);
    notify();
}

int DesktopPagePanel::taskbarSlotOf(const QString &id) const {
    return desktopPageSlot(pages_, id);
}

void DesktopPagePanel::closeDesktopPage(const QString &id) {
    // The kit's close: `desktop` and unknown ids do nothing; the page's closing step detaches it.
    ::kelvaro::closeDesktopPage(pages_, id);
}

bool DesktopPagePanel::requestCloseDesktopPage(const QString &id) {
    // The qualified name is needed: inside the class the plain name would find this member, not
    // the kit's function.
    return ::kelvaro::requestCloseDesktopPage(pages_, id);
}

// The records are emptied without touching the active id, which may then name a page that is gone.
// The shell drops the hosts whose ids have left the list.
void DesktopPagePanel::initDesktopTabs() {
    pages_.tabs.clear();
    routes_.clear();
    addDeskPage();
    currentTab_ = QString::fromLatin1(kDesktopPageName);
    notify();
}

void DesktopPagePanel::showTaskbar() {
    taskbarVisible_ = true;
    notify();
}

void DesktopPagePanel::hideTaskbar() {
    taskbarVisible_ = false;
    notify();
}

// Going back inside the page is tried before closing it. A page opened at /file_list that has
// moved deeper first steps back; once it cannot go back and stands at its initial location, the
// next press asks to close it. Both cases return false, so the system does nothing more.
bool DesktopPagePanel::handleBackPress() {
    const DesktopTab *t = findTab(currentTab_);
    if (!t) return true;
    qInfo().noquote() << QStringLiteral("⚠️ KBackHandler → Current ID is: ") + t->name;
    if (isDesk(t->name)) {
        qInfo().noquote() << QStringLiteral("⚠️ KBackHandler → On desktop, allow system back");
        return true;
    }
    const DesktopPageRoute *r = route(t->name);
    if (r && r->canGoBack && r->canGoBack()) {
        qInfo().noquote() << QStringLiteral("🟡 KBackHandler → canPop = true → maybePop()");
        if (r->goBack) r->goBack();
        return false;
    }
    if (r && r->isOnInitialPage) {
        qInfo().noquote() << QStringLiteral("🔴 KBackHandler → isOnInitialPage = true → closing window");
        requestCloseDesktopPage(t->name);
        return false;
    }
    qInfo().noquote() << QStringLiteral("⚪ KBackHandler → Unknown state");
    return true;
}

// Called after the navigator has moved, so readDepth already gives the new depth.
void DesktopPagePanel::recordLocation(const QString &id, const QString &location) {
    const DesktopTab *t = findTab(id);
    if (!t || t->frozen) return;
    DesktopPageRoute &r = routes_[id];
    const QString before = labelKey(r, r.currentLocation);
    const bool moved = r.currentLocation != location;
    r.currentLocation = location;
    r.isOnInitialPage = location == r.initialLocation;
    const QString key = labelKey(r, location);
    if (r.readDepth) {
        // Pages that left the navigator take their labels along.
        const int depth = r.readDepth();
        // With a depth of 1, "#2" and "#3" are dropped while "#1" and the labels kept by location
        // stay. A page later opened at depth 2 then cannot inherit an old caption.
        for (auto it = r.labels.begin(); it != r.labels.end();)
            it = it->first.startsWith(QLatin1Char('#')) && it->first.mid(1).toInt() > depth ? r.labels.erase(it) : std::next(it);
    }
    // The label the page opened with was kept by its location before its navigator was there.
    if (r.readDepth && !r.labels.count(key)) {
        auto opened = r.labels.find(location);
        if (opened != r.labels.end()) {
            r.labels[key] = opened->second;
            r.labels.erase(opened);
        }
    }
    if (!moved && key == before) return;
    // A location without a label of its own leaves the present caption standing.
    auto label = r.labels.find(key);
    if (label == r.labels.end()) return;
    DesktopTab *page = findTab(id);
    if (page->title == label->second.title && page->iconName == label->second.iconKey && r.kind == label->second.kind)
        return;
    page->title = label->second.title;
    page->iconName = label->second.iconKey;
    r.kind = label->second.kind;
    notify();
}

// ---- DesktopTabHost ----

DesktopTabHost::DesktopTabHost(DesktopPagePanel &panel, const QString &id, QWidget *body, QWidget *parent)
    : PagePanelScope(&panel.pages(), id, parent), panel_(panel), body_(body) {
    setObjectName(QStringLiteral("desktopTabHost_") + id);
    // The body may be null, as the shell passes when it has no factory, so each use of it is
    // checked.
    if (body_) {
        body_->setParent(this);
        layout()->addWidget(body_);
    }
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(kZoomMs);
    animation_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        zoom_ = v.toDouble();
        update();
    });
    // The animation reports its end only when it runs out, not when follow stops it to turn round.
    // The live body returns only at full size, and only a finished shrink is reported to the
    // panel.
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        zoom_ = target_;
        if (body_) body_->setVisible(zoom_ >= 1.0);
        update();
        if (target_ <= 0.0) panel_.minimizeFinished(name());
    });
    const DesktopTab *t = panel_.tab(id);
    if (t && t->minimised) {
        // A host made for a page that is already minimised starts shrunk, with no animation.
        zoom_ = target_ = 0;
        if (body_) body_->hide();
    }
}

// Runs at every rebuild, so an unchanged target returns early and does not restart a running zoom.
void DesktopTabHost::follow() {
    const DesktopTab *t = panel_.tab(name());
    if (!t) return;
    const double target = t->minimised ? 0.0 : 1.0;
    if (target == target_) return;
    target_ = target;
    // The picture is taken only at full size. When the direction turns mid-zoom, say at 0.4, the
    // earlier picture is reused and the zoom goes on from 0.4.
    if (body_ && zoom_ >= 1.0) snapshot_ = body_->grab();
    if (body_) body_->hide();
    animation_->stop();
    animation_->setStartValue(zoom_);
    animation_->setEndValue(target);
    animation_->start();
}

void DesktopTabHost::paintEvent(QPaintEvent *) {
    if (zoom_ >= 1.0 && body_ && body_->isVisible()) return;
    if (snapshot_.isNull() || zoom_ <= 0.0) return;
    const DesktopTab *t = panel_.tab(name());
    // The taskbar point in the host's own coordinates; the top-left corner when none was set.
    QPointF about;
    if (t && !t->minimisedAt.isNull()) about = mapFrom(window(), t->minimisedAt.toPoint());
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(zoom_);
    // Moving to the point, scaling and moving back keeps that point still while the picture
    // shrinks towards it. With the point at (66, 700) and a zoom of 0.5, the picture's top-left
    // corner is drawn at (33, 350).
    p.translate(about);
    p.scale(zoom_, zoom_);
    p.translate(-about);
    p.drawPixmap(0, 0, snapshot_);
}

void DesktopTabHost::resizeEvent(QResizeEvent *event) {
    PagePanelScope::resizeEvent(event);
    // The picture has the old size. Without one, paintEvent draws nothing until follow grabs the
    // body again.
    snapshot_ = QPixmap();
}

// ---- TaskbarSlideIn ----

TaskbarSlideIn::TaskbarSlideIn(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("taskbarSlideIn"));
    // An empty or hidden slot lets clicks through to the page under it.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(kSlideMs);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        offset_ = v.toDouble();
        place();
    });
}

// Takes the widget over as a child and deletes the one before it. Null leaves the slot empty and
// open to clicks.
void TaskbarSlideIn::setTaskbar(QWidget *taskbar) {
    if (taskbar_) taskbar_->deleteLater();
    taskbar_ = taskbar;
    if (taskbar_) {
        taskbar_->setParent(this);
        taskbar_->show();
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, !taskbar_ || !shown_);
    place();
}

void TaskbarSlideIn::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    setAttribute(Qt::WA_TransparentForMouseEvents, !taskbar_ || !shown_);
    animation_->stop();
    // Starts from the present offset, so a slide reversed halfway does not jump.
    animation_->setStartValue(offset_);
    animation_->setEndValue(shown ? 0.0 : 1.0);
    // Sliding in waits for the frame that is being drawn; sliding out starts at once.
    if (shown) {
        // The animation is the timer's context, so the call is dropped if the slot is destroyed
        // first.
        QTimer::singleShot(0, animation_, [a = animation_] { a->start(); });
    } else {
        animation_->start();
    }
}

void TaskbarSlideIn::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    place();
}

void TaskbarSlideIn::place() {
    if (!taskbar_) return;
    // The slot stays put and the taskbar moves inside it: at an offset of 0.5 and a height of 45
    // it lies 22 pixels down, and the slot clips the rest.
    taskbar_->setGeometry(0, static_cast<int>(offset_ * height()), width(), height());
}

// ---- DesktopShell ----

DesktopShell::DesktopShell(DesktopPagePanel &panel, DesktopPageFactory factory, QWidget *parent)
    : QWidget(parent), panel_(panel), factory_(std::move(factory)) {
    setObjectName(QStringLiteral("desktopShell"));
    // Made before the first rebuild, which raises it above the hosts.
    taskbarSlot_ = new TaskbarSlideIn(this);
    connect(&panel_, &DesktopPagePanel::changed, this, [this] { rebuild(); });
    rebuild();
    // Made with the taskbar already wanted: it slides in after the first frame.
    if (panel_.taskbarVisible()) taskbarSlot_->setShown(true);
}

DesktopTabHost *DesktopShell::host(const QString &id) const {
    auto it = hosts_.find(id);
    return it == hosts_.end() ? nullptr : it->second.data();
}

void DesktopShell::rebuild() {
    const QStringList ids = panel_.pageIds();
    for (auto it = hosts_.begin(); it != hosts_.end();) {
        if (!ids.contains(it->first) || !it->second) {
            // Deletion is deferred because the change may come from a button inside the very page
            // that is closing.
            if (it->second) it->second->deleteLater();
            it = hosts_.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString &id : ids) {
        if (hosts_.count(id)) continue;
        const DesktopPageRoute *r = panel_.route(id);
        // The desk's body is built at "/", not at its initial location, /main.
        const QString location = isDesk(id) ? QStringLiteral("/") : (r ? r->initialLocation : QString());
        QWidget *body = factory_ ? factory_(panel_, id, location, nullptr) : nullptr;
        auto *h = new DesktopTabHost(panel_, id, body, this);
        hosts_[id] = h;
    }
    // Bottom to top in the order of the list; the taskbar above all.
    const QString active = panel_.activeId();
    // Raising each host in turn leaves the last one on top. A minimised page stays visible while
    // it is still the active one, which lets its shrink be seen.
    for (const QString &id : ids) {
        DesktopTabHost *h = host(id);
        if (!h) continue;
        h->raise();
        h->setVisible(isDesk(id) || id == active);
        h->follow();
    }
    taskbarSlot_->raise();
    taskbarSlot_->setShown(panel_.taskbarVisible());
    placeHosts();
    followFocus(active);
}

void DesktopShell::followFocus(const QString &active) {
    // Keys go to the page in front: when another page comes in front, the focus moves into it
    // (back to the control it had there), unless it already stands inside it.
    if (active == focusedPage_) return;
    DesktopTabHost *h = host(active);
    // The active id can name a page without a host, for example after the panel was reset, so the
    // desk takes the keys.
    if (h == nullptr) h = host(QString::fromLatin1(kDesktopPageName));
    if (h == nullptr) return;
    // Noted even when the focus is left alone below, so later rebuilds with the same page in front
    // do not take the focus from where the user put it.
    focusedPage_ = active;
    QWidget *focused = QApplication::focusWidget();
    if (focused != nullptr && (focused == h || h->isAncestorOf(focused))) return;
    // A control outside the shell (a sheet or dialog over the window) keeps the keys.
    if (focused != nullptr && !isAncestorOf(focused)) return;
    // The control that last had the focus in this page. During a zoom the body is hidden, so the
    // host itself takes the keys.
    QWidget *last = h->focusWidget();
    QWidget *target = last != nullptr && last->isVisibleTo(h) ? last : h;
    target->setFocus(Qt::OtherFocusReason);
}

namespace {
constexpr int kTaskbarHeight = 45;
}

QRect DesktopShell::pageArea() const {
    // While the taskbar is shown the pages end above it, so nothing of a page (a corner button,
    // the last row of a list) lies under the strip.
    QRect area = rect();
    // In a shell 600 high the last page row becomes 554 and the taskbar strip starts at 555.
    if (panel_.taskbarVisible()) area.setBottom(area.bottom() - kTaskbarHeight);
    return area;
}

// Hidden hosts are placed too, so a page has the right size when it comes forward. The rebuild
// calls this as well, since showing or hiding the taskbar changes the area.
void DesktopShell::placeHosts() {
    const QRect area = pageArea();
    for (auto &[id, h] : hosts_) {
        if (h && h->geometry() != area) h->setGeometry(area);
    }
}

void DesktopShell::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeHosts();
    taskbarSlot_->setGeometry(0, height() - kTaskbarHeight, width(), kTaskbarHeight);
}

void labelHostTab(DesktopPagePanel &panel, const QString &name, const QString &title,
                  const QString &iconValue, const QString &iconKind) {
    panel.updateDesktopPage(name, title, iconValue, iconKind);
}

void labelHostTabAfterFrame(QWidget *page, const QString &title, const QString &iconValue,
                            const QString &iconKind) {
    if (!inDesktopMode() || page == nullptr) return;
    // The page may be deleted before the timer fires, so it is held by a guarded pointer, and the
    // texts are copied into the callback.
    const QPointer<QWidget> guard(page);
    QTimer::singleShot(0, page, [guard, title, iconValue, iconKind] {
        if (!guard) return;
        // The cast gives null when the page stands in no desktop page.
        auto *host = qobject_cast<DesktopTabHost *>(panelScopeOf(guard));
        if (host == nullptr || host->name() == QLatin1String(kDesktopPageName)) return;
        labelHostTab(host->panel(), host->name(), title, iconValue, iconKind);
    });
}

}  // namespace kelvaro
