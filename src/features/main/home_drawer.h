#pragma once
// The page's side drawer: its content slides in from the start edge (the right, right to left)
// over a dimmed page; a click on the dim or Escape closes it.

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace kelvaro::main {

class HomeDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 250;

    // Covers the parent; hidden until opened.
    explicit HomeDrawer(QWidget *parent);

    // The drawer's content, owned by the drawer; replacing it deletes the old one.
    void setContent(QWidget *content);
    QWidget *content() const { return content_; }
    bool isOpen() const { return open_; }

public slots:
    void openDrawer();
    void closeDrawer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QPointer<QWidget> content_;
    QVariantAnimation *slide_;
    double shown_ = 0;
    bool open_ = false;
};

}  // namespace kelvaro::main
