/*
 * Starts the process: names the application, claims the single instance, runs the first start-up
 * stage and leaves the second to the event loop. A second copy ends with 0 before any store is
 * opened; a first stage that reports failure ends with 1.
 */
#include <QApplication>
#include <QDebug>
#include <exception>

#include "app/bootstrap.h"
#include "app/main_window.h"
#include "common/preferences.h"
#include "platform/single_instance.h"

namespace {
// The second stage is not awaited by anybody; what stops it is at least told.
QCoro::Task<> runSecondStage(kelvaro::app::AppInstance &app) {
    try {
        co_await kelvaro::app::bootstrapMain(app);
    } catch (const std::exception &e) {
        qCritical().noquote() << "start-up stopped:" << e.what();
    }
}
}  // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    // Qt derives its standard folders from these names, so they are set before the support folder
    // is asked for.
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("kelvaro"));
    QCoreApplication::setApplicationVersion(QStringLiteral("7.2.7"));
    kelvaro::app::applyApplicationLook();

    // Before anything reads the store: a second copy only brings the first one forward.
    const std::unique_ptr<kelvaro::platform::SingleInstance> instance =
        kelvaro::platform::SingleInstance::claim(kelvaro::Preferences::appSupportFolder());
    if (!instance) {
        qInfo().noquote() << "Kelvaro is already open: its window was asked to come to the front.";
        return 0;
    }

    kelvaro::app::AppInstance app;
    if (kelvaro::app::startApplication(app)) return 1;
    QObject::connect(instance.get(), &kelvaro::platform::SingleInstance::raiseRequested, app.window.data(),
                     [window = app.window] {
                         if (!window) return;
                         // raise alone does not bring back a minimized window.
                         if (window->isMinimized()) window->showNormal();
                         window->raise();
                         window->activateWindow();
                     });
    // The coroutine runs up to its first wait right here and goes on inside exec; app lives until
    // exec has returned.
    QCoro::Task<> second = runSecondStage(app);
    return QApplication::exec();
}
