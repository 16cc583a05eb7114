#include "app/main_window.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvaro {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Kelvaro"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setLayoutDirection(Qt::RightToLeft);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *title = new QLabel(QStringLiteral("کلوارو، دستیار مشاور املاک"), central);
    title->setObjectName(QStringLiteral("welcomeTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSize(24);
    title->setFont(big);
    layout->addWidget(title);
    setCentralWidget(central);
}

void applyApplicationLook() {
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // Noto Sans Arabic shapes Persian; fontconfig falls back per glyph for Latin text.
    const QStringList preferred{QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Naskh Arabic"),
                                QStringLiteral("Noto Sans Arabic UI")};
    const QStringList families = QFontDatabase::families();
    for (const QString &family : preferred) {
        if (families.contains(family)) {
            QFont font(family);
            font.setPointSize(11);
            QApplication::setFont(font);
            break;
        }
    }
}

}  // namespace kelvaro
