#pragma once
// What the app hands the kit, in one explicit step: the shell's navigation, the overlay toasts go
// on, the opener of link runs, the observer of state-holder errors, the night-mode switch and the
// share sheet (and the profile pictures' loader, which AppServices scopes). The app installs it
// once at start-up; a test installs its own and puts the one
// before back. Nothing else in the tree keeps a process-wide hook: screens get what they need
// through their ScreenContext.
//
//   KitHost host;
//   host.navigation = &shellNavigation();
//   host.toastHost = window;
//   installKitHost(std::move(host));

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "common/image_loader.h"
#include "common/link_spans.h"
#include "common/share_sheet.h"

class QObject;

namespace kelvaro {

class PageNavigation;
class NightSwitch;

// The app-wide observer of state-holder errors: (holder type name, error text, trace).
using StateErrorObserver = std::function<void(const QString &, const QString &, const QString &)>;
// Makes the night-mode switch over the view it captures.
using NightSwitchFactory = std::function<NightSwitch *(QWidget *view, QObject *parent)>;

struct KitHost {
    // None: every navigation call does nothing and gives false.
    PageNavigation *navigation = nullptr;
    // None: no toasts.
    QPointer<QWidget> toastHost;
    // None: a tap on a link run opens nothing.
    LinkOpener openLink;
    // None: the error goes to the log as "onError(<holder>, <error>, <trace>)".
    StateErrorObserver stateErrors;
    // None: the night-mode reveal has no switch and its toggle does nothing.
    NightSwitchFactory nightSwitch;
    // None: the clipboard sheet. The installer keeps the sheet alive while installed.
    ShareSheet *share = nullptr;
    // Where every ProfilePicture gets its web pictures (a ProfilePictureLoaderScope sets it);
    // none: the fallback picture.
    ImageLoader pictures;
};

// Replaces the whole host; gives the one it replaced.
KitHost installKitHost(KitHost host);
const KitHost &kitHost();

}  // namespace kelvaro
