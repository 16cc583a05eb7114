#include "app/main_window.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("kelvaro"));
    QCoreApplication::setApplicationVersion(QStringLiteral("7.2.7"));
    kelvaro::applyApplicationLook();
    kelvaro::MainWindow window;
    window.showMaximized();
    return QApplication::exec();
}
