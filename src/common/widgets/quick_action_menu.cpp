/*
 * A round button in the page's bottom right corner that grows into a full-width panel of actions
 * along the bottom edge. One number, progress_, runs from 0 to 1 and drives the shape: boxRect
 * blends the two rectangles by it, layoutBox moves the children to the result and paintEvent draws
 * it. setOpen starts the animation towards the wanted end, and its finished handler settles which
 * child is visible. The menu also filters the page's events, to follow its size and to close on
 * Escape.
 */
#include "common/widgets/quick_action_menu.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"

namespace kelvaro {

namespace {

// An ease-out curve: it starts steeply and flattens towards the end. The segment has to finish at
// (1, 1), as QEasingCurve expects of a complete spline.
QEasingCurve growCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.46), QPointF(0.45, 0.94), QPointF(1, 1));
    return curve;
}

// Gives a at t 0 and b at t 1; mix(60, 100, 0.25) is 70. t is not clamped.
double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace

QuickActionMenu::QuickActionMenu(std::vector<QuickAction> actions, QWidget *page)
    : QWidget(page), actions_(std::move(actions)) {
    setLayoutDirection(Qt::RightToLeft);
    // The widget can be larger than the box it paints, and the page has to show through around it.
    setAttribute(Qt::WA_NoSystemBackground);
    button_ = new Tappable(this);
    button_->setFixedSize(kButtonSide, kButtonSide);
    button_->onTap = [this] { setOpen(true); };
    auto *glyph = new IconView(AppIcon::plus, 30, Qt::white, button_);
    glyph->move((kButtonSide - 30) / 2, (kButtonSide - 30) / 2);
    // Lets presses on the plus sign through to the button beneath it, which holds the tap handler.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);

    panel_ = new QWidget(this);
    auto *row = new QHBoxLayout(panel_);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        auto *tile = new Tappable;
        auto *column = new QVBoxLayout(tile);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(6);
        column->addWidget(new IconView(actions_[i].icon, 36, Qt::white), 0, Qt::AlignHCenter);
        TextOptions t;
        t.colour = QColor(Qt::white);
        t.size = 15;
        t.alignment = Qt::AlignCenter;
        t.maxLines = 2;
        column->addWidget(new AppText(actions_[i].label, t));
        tile->onTap = [this, i] {
            // The panel closes first; the action may leave the page.
            auto action = actions_[i].onTap;
            setOpen(false);
            // The handler was copied before closing, so it is called without reading the menu's
            // members again. An action without a handler just closes the panel.
            if (action) {
                action();
            }
        };
        row->addWidget(tile, 1);
        tiles_.push_back(tile);
    }
    panel_->hide();

    grow_ = new QVariantAnimation(this);
    grow_->setDuration(kDurationMs);
    grow_->setEasingCurve(growCurve());
    connect(grow_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        progress_ = v.toDouble();
        layoutBox();
    });
    connect(grow_, &QVariantAnimation::finished, this, [this] {
        panel_->setVisible(open_);
        button_->setVisible(!open_);
        place();
    });
    page->installEventFilter(this);
    // Has to come after the button, panel and animation exist, since place reads the animation's
    // state and moves both children.
    place();
    show();
    raise();
}

bool QuickActionMenu::animating() const {
    return grow_->state() == QAbstractAnimation::Running;
}

// Asking for the current state does nothing, so repeated taps don't restart the animation. The
// button is hidden for the whole movement and comes back in the finished handler once closed.
void QuickActionMenu::setOpen(bool open) {
    if (open == open_) {
        return;
    }
    open_ = open;
    if (!open_) {
        panel_->hide();
    }
    button_->hide();
    place();
    grow_->stop();
    // Starting from the present progress lets a change of direction continue without a jump:
    // closing at 0.4 runs from 0.4 to 0.
    grow_->setStartValue(progress_);
    grow_->setEndValue(open_ ? 1.0 : 0.0);
    grow_->start();
}

// Returns true when there was nothing to close, and false when the request was used up by closing
// the panel.
bool QuickActionMenu::handleBackRequest() {
    if (!open_) {
        return true;
    }
    setOpen(false);
    return false;
}

QRect QuickActionMenu::boxRect() const {
    // In page coordinates while the menu covers the page; the closed menu is the box itself.
    const QWidget *page = parentWidget();
    const int w = page ? page->width() : width();
    const int h = page ? page->height() : height();
    const QRectF closed(w - kMargin - kButtonSide, h - kMargin - kButtonSide, kButtonSide, kButtonSide);
    const QRectF opened(0, h - kPanelHeight, w, kPanelHeight);
    const QRectF box(mix(closed.left(), opened.left(), progress_), mix(closed.top(), opened.top(), progress_),
                     mix(closed.width(), opened.width(), progress_), mix(closed.height(), opened.height(), progress_));
    // Turns page coordinates into the widget's own. When the widget covers the page its position
    // is (0, 0) and nothing moves; when it has shrunk to the button, the box lands at its origin.
    return box.toRect().translated(-pos());
}

void QuickActionMenu::place() {
    QWidget *page = parentWidget();
    if (!page) {
        return;
    }
    // Open or moving, the menu covers the page so that a tap beside the panel reaches it.
    const bool covering = open_ || animating();
    if (covering) {
        setGeometry(page->rect());
    } else {
        setGeometry(page->width() - kMargin - kButtonSide, page->height() - kMargin - kButtonSide, kButtonSide,
                    kButtonSide);
    }
    raise();
    // Must follow setGeometry, because boxRect subtracts the widget's position.
    layoutBox();
}

void QuickActionMenu::layoutBox() {
    const QRect box = boxRect();
    button_->move(box.topLeft());
    panel_->setGeometry(box);
    // The tiles appear at full size only, so their labels aren't seen squeezed into a half-grown
    // box.
    if (open_ && progress_ >= 1.0) {
        panel_->show();
    }
    update();
}

// A resize is passed on so the page still handles it; its new size is already in force when the
// event arrives. Escape is swallowed only while the menu is open, otherwise the page gets it as
// usual.
bool QuickActionMenu::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            place();
        } else if (event->type() == QEvent::KeyPress && open_ &&
                   static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            setOpen(false);
            return true;
        }
    }
    return false;
}

void QuickActionMenu::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    // Half the button's side makes a circle at progress 0, and the corners are square by progress
    // 1.
    const double radius = mix(kButtonSide / 2.0, 0, progress_);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    // Drawn first and 2 pixels lower, so the box covers all of the shadow but its lower rim.
    p.fillPath(path.translated(0, 2), kit_colors::shadow);
    p.fillPath(path, kit_colors::darkBlue);
}

// Closing takes a press and a release that are both outside the box, so a drag that begins on the
// panel and ends beside it leaves the menu open. Accepting both events keeps them from travelling
// on to the page.
void QuickActionMenu::mousePressEvent(QMouseEvent *event) {
    pressedOutside_ = !boxRect().contains(event->position().toPoint());
    event->accept();
}

void QuickActionMenu::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    if (pressedOutside_ && !boxRect().contains(event->position().toPoint())) {
        setOpen(false);
    }
    pressedOutside_ = false;
}

}  // namespace kelvaro
