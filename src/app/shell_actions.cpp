#include "app/shell_actions.h"

#include <QApplication>
#include <QBuffer>
#include <QCoroTimer>
#include <QDebug>
#include <QPixmap>
#include <QTimer>

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/root_view.h"
#include "common/await_signal.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/night_mode_reveal.h"
#include "common/widgets/palette.h"
#include "common/widgets/toast.h"

namespace kelvaro::app {

QCoro::Task<bool> downloadAppUpdate(AppServices &services, QString link, platform::UpdaterLauncher *launcher,
                                    std::optional<downloads::UpdateLinkAllowance> allowance) {
    if (currentPage() == nullptr) co_return false;
    platform::DetachedUpdaterLauncher detached;
    platform::UpdaterLauncher &use = launcher ? *launcher : detached;
    const downloads::UpdateLinkAllowance admitted =
        allowance ? *allowance : downloads::serviceUpdateLinkAllowance();
    const downloads::AppUpdateResult result =
        co_await downloads::downloadAppUpdate(services.network, link, use, admitted);
    if (result.started) {
        if (appState().exitApplication) appState().exitApplication(0);
        co_return true;
    }
    if (!result.downloadFailed && !result.error.isEmpty()) showToast(result.error, true);
    co_return false;
}

sync::CommonService commonService(AppServices &services) {
    return sync::CommonService(services.hub, services.localStore);
}

QString openNamedPage(QWidget *page, const QString &title, const QString &routeName, const QString &iconKind,
                      const QString &iconValue, const QueryMap &query,
                      const std::function<void()> &callback) {
    if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
    DesktopPagePanel *panel = appState().multiWindowMode ? desktopPanelOf(page) : nullptr;
    if (panel == nullptr) return {};
    // Encoded as the routers encode their locations, so the page's start reads back equal.
    const QString location = locationWithQuery(QLatin1Char('/') + routeName, query);
    // The phone build's system-bar style has nothing to re-apply here.
    return panel->addDesktopPage(location, {}, iconValue, iconKind, title, routeName, callback);
}

NightModeSwitch::NightModeSwitch(QWidget *view, QObject *parent) : QObject(parent), view_(view) {
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    animation_.setDuration(600);
}

QCoro::Task<> NightModeSwitch::toggleNightMode() {
    if (running_) co_return;
    running_ = true;
    QPointer<NightModeSwitch> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    if (!self) co_return;
    captured_.clear();
    if (view_) {
        QBuffer buffer(&captured_);
        buffer.open(QIODevice::WriteOnly);
        if (!view_->grab().save(&buffer, "PNG")) captured_.clear();
    }
    const bool wasNight = nightMode();
    (wasNight ? toDay_ : toNight_) = true;
    emit changed();
    co_await QCoro::sleepFor(std::chrono::milliseconds(200));
    if (!self) co_return;
    const bool night = !nightMode();
    setNightMode(night);
    if (view_) {
        if (AppServices *services = appServicesOf(view_)) {
            services->preferences->writeBool(QStringLiteral("night_mode"), night);
            services->preferences->sync();
        }
    }
    applyThemeColors();
    if (night) reveal_ = true;
    emit changed();
    animation_.setDirection(night ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    animation_.setCurrentTime(night ? 0 : animation_.duration());
    animation_.start();
    // The animation goes with the switch; a switch torn down meanwhile ends the toggle here.
    co_await awaitSignal(&animation_, &QVariantAnimation::finished);
    if (!self) co_return;
    if (night) {
        toNight_ = toDay_ = reveal_ = false;
    } else {
        toDay_ = false;
    }
    running_ = false;
    emit changed();
}

namespace {

// The shell's switch as the kit's reveal reads it.
class RevealSwitch : public NightSwitch {
public:
    RevealSwitch(QWidget *view, QObject *parent) : NightSwitch(parent), inner_(view, this) {
        connect(&inner_, &NightModeSwitch::changed, this, &NightSwitch::changed);
    }
    bool running() const override { return inner_.running(); }
    bool oldScreenBelow() const override { return inner_.toNight(); }
    bool oldScreenAbove() const override { return inner_.toDay(); }
    bool clipLiveScreen() const override { return inner_.reveal(); }
    const QByteArray &capturedImage() const override { return inner_.capturedImage(); }
    QVariantAnimation &animation() override { return inner_.animation(); }
    QCoro::Task<> toggleNightMode() override { return inner_.toggleNightMode(); }

private:
    NightModeSwitch inner_;
};

}  // namespace

NightSwitchFactory nightSwitchFactory() {
    return [](QWidget *view, QObject *parent) -> NightSwitch * { return new RevealSwitch(view, parent); };
}

std::optional<WidgetLink> parseWidgetLink(const QString &link) {
    const QStringList pieces = link.split(QLatin1Char('#'));
    if (pieces.size() < 2) return std::nullopt;
    bool ok = false;
    const qint64 number = pieces.at(0).toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    const QStringList parts = pieces.at(1).split(QStringLiteral("://"));
    if (parts.size() < 2) return std::nullopt;
    return WidgetLink{number, parts.at(1)};
}

void performLaunchAction(QWidget *page, const QString &action) {
    (void)page;
    Router *router = currentNavigator();
    if (router == nullptr) return;
    if (action == QLatin1String("start_new_file") || action == QLatin1String("start_new_request")) {
        const int pageType = action == QLatin1String("start_new_file") ? 0 : 1;
        const QString args = QString::fromStdString(Json{{"page_type", pageType}}.dump());
        router->pushNamed(QStringLiteral("file"), {{QStringLiteral("query"), args}});
    } else if (action == QLatin1String("start_search")) {
        if (appState().openQuickSearch) appState().openQuickSearch(page);
    }
}

void widgetCallback(const std::optional<QString> &link) {
    const std::optional<WidgetLink> parsed = parseWidgetLink(link.value_or(QString()));
    if (!parsed) return;
    if (parsed->number == 0) {
        appState().pendingLaunchAction = parsed->action;
        return;
    }
    QWidget *page = currentPage();
    if (page == nullptr) return;
    AppServices *services = appServicesOf(page);
    if (services == nullptr || !services->localStore.currentUser || services->localStore.currentUser->id <= 0)
        return;
    performLaunchAction(page, parsed->action);
}

}  // namespace kelvaro::app
