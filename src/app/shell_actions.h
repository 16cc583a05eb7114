#pragma once
// The shell's actions that the home view and the desktop shell call: the application update,
// the announcement report, the day/night switch, opening a page as a new desktop tab and the
// links of the home-screen widget.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/routes.h"
#include "common/kit_host.h"
#include "data/sync/common_service.h"
#include "network/downloads/app_update.h"
#include "platform/updater_launcher.h"

namespace kelvaro::app {

class AppServices;

// Downloads the new version's archive and hands over to the updater program. With no page
// on screen nothing happens. The application ends with 0 only once the updater has started;
// otherwise it keeps running and says why (a failed download says nothing). Gives whether it ended.
QCoro::Task<bool> downloadAppUpdate(AppServices &services, QString link,
                                    platform::UpdaterLauncher *launcher = nullptr,
                                    std::optional<downloads::UpdateLinkAllowance> allowance = std::nullopt);

// The general requests (the announcement report among them) are the one service of the data
// layer; the shell makes it over its container.
using CommonService = sync::CommonService;
sync::CommonService commonService(AppServices &services);

// Opens "/" + route name with the query as a new page of the desktop panel, active and current;
// gives its id, empty when there is no panel.
QString openNamedPage(QWidget *page, const QString &title, const QString &routeName, const QString &iconKind,
                      const QString &iconValue, const QueryMap &query = {},
                      const std::function<void()> &callback = {});

// The home view's day/night switch: a capture of the view, 200 ms, the flip with the palette,
// then the switch animation forward (towards night) or backward (towards day).
class NightModeSwitch : public QObject {
    Q_OBJECT
public:
    explicit NightModeSwitch(QWidget *view, QObject *parent = nullptr);

    bool running() const { return running_; }
    bool toDay() const { return toDay_; }
    bool toNight() const { return toNight_; }
    bool reveal() const { return reveal_; }
    const QByteArray &capturedImage() const { return captured_; }
    QVariantAnimation &animation() { return animation_; }

    // Does nothing while a switch runs.
    QCoro::Task<> toggleNightMode();

signals:
    // A rebuild of the view.
    void changed();

private:
    QPointer<QWidget> view_;
    QVariantAnimation animation_;
    QByteArray captured_;
    bool running_ = false;
    bool toDay_ = false;
    bool toNight_ = false;
    bool reveal_ = false;
};

// The switch the kit's night-mode reveal gets through the KitHost.
NightSwitchFactory nightSwitchFactory();

// A link of the home-screen widget: "<n>#<scheme>://<action>". With n 0 the action waits for
// the home dashboard; otherwise it runs over the current page for the signed-in account.
void widgetCallback(const std::optional<QString> &link);
// The action of a link; none for a link that is not of that form.
struct WidgetLink {
    qint64 number = 0;
    QString action;
};
std::optional<WidgetLink> parseWidgetLink(const QString &link);
// Performs a launch action over the page (the home dashboard calls it for the waiting one).
void performLaunchAction(QWidget *page, const QString &action);

}  // namespace kelvaro::app
