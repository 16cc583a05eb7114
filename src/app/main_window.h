#pragma once
// The one top-level window: right to left, 800×600 at the least; the root view fills it.

#include <QMainWindow>

namespace kelvaro {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    static constexpr int kMinimumWidth = 800;
    static constexpr int kMinimumHeight = 600;
};

}  // namespace kelvaro
