/*
 * Sets the window's title, smallest size and right-to-left direction when it is constructed.
 */
#include "app/main_window.h"

namespace kelvaro {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("کلوارو"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setLayoutDirection(Qt::RightToLeft);
}

}  // namespace kelvaro
