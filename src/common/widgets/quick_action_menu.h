#pragma once
// `QuickActionMenu`: a round menu button near the bottom-right corner of a page that grows into a
// full-width panel of actions, 130 high, at the page's bottom; a transparent area over the rest
// of the page closes it. A back action while it is open closes the menu and the page stays.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "common/widgets/icons.h"

class QVariantAnimation;

namespace kelvaro {

class Tappable;

struct QuickAction {
    QString label;
    AppIcon icon = AppIcon::none;
    std::function<void()> onTap;
};

class QuickActionMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonSide = 60;
    static constexpr int kMargin = 25;
    static constexpr int kPanelHeight = 130;
    static constexpr int kDurationMs = 300;

    // Lives over the page, which must be its parent.
    QuickActionMenu(std::vector<QuickAction> actions, QWidget *page);

    bool isOpen() const { return open_; }
    bool animating() const;
    void setOpen(bool open);
    // The page's back request: false (the page stays) when it closed the open menu.
    bool handleBackRequest();

    // The box of the button or the panel, in the menu's own coordinates.
    QRect boxRect() const;
    Tappable *menuButton() const { return button_; }
    // The actions' tap targets, in the actions' order; shown only while open.
    const std::vector<Tappable *> &actionTiles() const { return tiles_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void place();
    void layoutBox();

    std::vector<QuickAction> actions_;
    bool open_ = false;
    double progress_ = 0;  // 0 closed, 1 open
    bool pressedOutside_ = false;
    Tappable *button_;
    QWidget *panel_;
    std::vector<Tappable *> tiles_;
    QVariantAnimation *grow_;
};

}  // namespace kelvaro
