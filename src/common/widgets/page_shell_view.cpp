/*
 * Frames a page: it paints the background, adopts the body and two optional corner views as
 * children and places them by hand, without a layout. layoutChildren does the placing, at the end
 * of construction, on each resize and on each badge change. An attached ConnectionIndicator drives
 * the badge through its changed signal, which leads to a switch between OfflineBadge and an empty
 * placeholder.
 */
#include "common/widgets/page_shell_view.h"

#include <QPainter>
#include <QEvent>
#include <QLayoutItem>

#include "common/connection_indicator.h"
#include "common/widgets/app_text.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_views.h"

namespace kelvaro {

namespace {
// A circle 38 across in the surface colour holding the wifi-off icon.
class OfflineBadge : public QWidget {
public:
    OfflineBadge() {
        setObjectName(QStringLiteral("offline"));
        setFixedSize(38, 38);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::surface);
        p.drawEllipse(QRectF(0, 0, 38, 38));
        paintIcon(p, QRectF(8, 8, 22, 22), AppIcon::wifiOff, AppColors::iconColor);
    }
};

QWidget *emptyBadge() {
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("offline_empty"));
    w->setFixedSize(0, 0);
    return w;
}
}  // namespace

PageShellView::PageShellView(Options options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)) {
    // Children inherit this direction, but setGeometry and move in layoutChildren use plain
    // coordinates, which aren't mirrored.
    setLayoutDirection(Qt::RightToLeft);
    barColour_ = options_.barColour.value_or(AppColors::systemBar);
    setSystemBarsStyle(barColour_, options_.lightStyle.value_or(true));
    if (options_.body) {
        options_.body->setParent(this);
    }
    for (QWidget *extra : {options_.extraA, options_.extraB}) {
        if (extra) {
            extra->setParent(this);
        }
    }
    // layoutChildren uses badge_ unchecked, so the badge has to exist before the first call.
    badge_ = new KeyedSwitcher(this);
    badge_->setChild(QStringLiteral("offline_empty"), emptyBadge());
    // The badge keeps its 38 by 38 area while it is empty, so clicks there have to reach the view
    // beneath.
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutChildren();
}

void PageShellView::attachIndicator(ConnectionIndicator *indicator) {
    if (indicator_) {
        disconnect(indicator_, nullptr, this, nullptr);
    }
    indicator_ = indicator;
    // Passing null detaches the shell and leaves online_ and offlineShown_ at their last values.
    if (!indicator) {
        return;
    }
    auto follow = [this] {
        if (!indicator_) {
            return;
        }
        online_ = indicator_->online();
        // setOfflineShown builds a new badge widget on each call, so it runs just when the state
        // differs.
        if (indicator_->offlineShown() != offlineShown_) {
            setOfflineShown(indicator_->offlineShown());
        }
        update();
    };
    connect(indicator, &ConnectionIndicator::changed, this, follow);
    // Takes over the present state at once instead of waiting for the next signal.
    follow();
}

void PageShellView::setOfflineShown(bool shown) {
    offlineShown_ = shown;
    if (shown) {
        badge_->setChild(QStringLiteral("offline"), new OfflineBadge);
    } else {
        badge_->setChild(QStringLiteral("offline_empty"), emptyBadge());
    }
    layoutChildren();
}

bool PageShellView::event(QEvent *event) {
    // The body is in no layout of ours: its changed sizes go on to whatever holds the shell.
    if (event->type() == QEvent::LayoutRequest) updateGeometry();
    return QWidget::event(event);
}

void PageShellView::resizeEvent(QResizeEvent *) {
    layoutChildren();
}

namespace {
constexpr int kTaskbarStrip = 45;
}

int PageShellView::bodyInset() const {
    return options_.desktop && !options_.hostClearsTaskbar ? kTaskbarStrip : 0;
}

QSize PageShellView::sizeHint() const {
    if (!options_.body) return QWidget::sizeHint();
    // QWidgetItem applies the body's size policy and limits and normally counts a hidden body as
    // zero. It doesn't own the widget, so a temporary item can be dropped.
    return QWidgetItem(options_.body).sizeHint() + QSize(0, bodyInset());
}

QSize PageShellView::minimumSizeHint() const {
    if (!options_.body) return QWidget::minimumSizeHint();
    return QWidgetItem(options_.body).minimumSize() + QSize(0, bodyInset());
}

void PageShellView::layoutChildren() {
    const int bottomInset = bodyInset();
    if (options_.body) {
        options_.body->setGeometry(0, 0, width(), std::max(0, height() - bottomInset));
    }
    // The home dashboard's two extra views sit over the body's top corners.
    if (options_.extraA) {
        options_.extraA->adjustSize();
        options_.extraA->move(width() - options_.extraA->width(), 0);
        options_.extraA->raise();
    }
    if (options_.extraB) {
        options_.extraB->adjustSize();
        options_.extraB->move(0, 0);
        options_.extraB->raise();
    }
    // At the left edge, 12 in from it, 60 above the bottom (10 on the phone).
    int above = options_.desktop ? 60 : 10;
    // The shell then ends 45 higher, so the distance shrinks by as much and the badge stays at the
    // same spot: 700 - 60 - 38 = 602 in a full frame, 655 - 15 - 38 = 602 in a shortened one.
    if (options_.desktop && options_.hostClearsTaskbar) above -= kTaskbarStrip;
    badge_->setGeometry(12, height() - above - 38, 38, 38);
    badge_->raise();
}

void PageShellView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), options_.background);
}

}  // namespace kelvaro
