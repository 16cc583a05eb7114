#include <QApplication>
#include <QDebug>
#include <exception>

#include "app/bootstrap.h"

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
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("kelvaro"));
    QCoreApplication::setApplicationVersion(QStringLiteral("7.2.7"));
    kelvaro::app::applyApplicationLook();

    kelvaro::app::AppInstance app;
    if (kelvaro::app::startApplication(app)) return 1;
    QCoro::Task<> second = runSecondStage(app);
    return QApplication::exec();
}
