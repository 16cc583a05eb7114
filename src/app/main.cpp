#include <QApplication>

#include "app/bootstrap.h"

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("kelvaro"));
    QCoreApplication::setApplicationVersion(QStringLiteral("7.2.7"));
    kelvaro::app::applyApplicationLook();

    kelvaro::app::AppInstance app;
    if (kelvaro::app::startApplication(app)) return 1;
    // Kept until the loop ends; nothing awaits it.
    QCoro::Task<> second = kelvaro::app::bootstrapMain(app);
    return QApplication::exec();
}
