#pragma once
// The one top-level window: right to left, 800×600 at the least, opened maximised.

#include <QMainWindow>

namespace kelvaro {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    static constexpr int kMinimumWidth = 800;
    static constexpr int kMinimumHeight = 600;
};

// Application-wide look: layout direction and the Persian font.
void applyApplicationLook();

}  // namespace kelvaro
