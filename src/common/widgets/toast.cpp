#include "common/widgets/toast.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/kit_host.h"
#include "common/widgets/app_text.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"

namespace kelvaro {

namespace {

std::vector<QPointer<QWidget>> &topToastWidgets() {
    static std::vector<QPointer<QWidget>> widgets;
    return widgets;
}

bool toastsAtTopIn(const QWidget *host) {
    auto &widgets = topToastWidgets();
    widgets.erase(
        std::remove_if(widgets.begin(), widgets.end(), [](const QPointer<QWidget> &w) { return w.isNull(); }),
        widgets.end());
    for (const QPointer<QWidget> &w : widgets) {
        if (w->isVisible() && w->window() == host->window()) return true;
    }
    return false;
}

QEasingCurve cubic(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

constexpr int kPadding = 15;
constexpr int kIconSize = 40;
constexpr int kGap = 5;
}  // namespace

QColor toastColour(ToastStatus kind) {
    switch (kind) {
        case ToastStatus::success:
            return kit_colors::toastSuccess;
        case ToastStatus::error:
            return kit_colors::toastError;
        case ToastStatus::message:
            break;
    }
    return kit_colors::toastMessage;
}

AppIcon toastIcon(ToastStatus kind) {
    switch (kind) {
        case ToastStatus::success:
            return AppIcon::checkCircle;
        case ToastStatus::error:
            return AppIcon::exclamationThick;
        case ToastStatus::message:
            break;
    }
    return AppIcon::messageBulleted;
}

ToastOverlay::ToastOverlay(QString text, ToastStatus kind, bool persistent)
    : text_(std::move(text)), kind_(kind), persistent_(persistent) {
    setLayoutDirection(Qt::RightToLeft);
    TextOptions t;
    t.colour = QColor(Qt::white);
    t.size = 22;
    label_ = new AppText(text_, t, this);
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(200);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        offset_ = v.toDouble();
        place();
    });
}

double ToastOverlay::targetOffset() const {
    if (!started_ || closing_) {
        return -90;
    }
    return isDesktop ? 50 : 30;
}

bool ToastOverlay::showOn(QWidget *host) {
    if (!host || host->width() <= 0 || host->height() <= 0) {
        deleteLater();
        return false;
    }
    hostSize_ = host->size();
    countdown_ = 2;
    started_ = false;
    closing_ = false;
    offset_ = -90;
    atTop_ = toastsAtTopIn(host);
    // A card of another size under this one would show through around it as garbled text:
    // the toasts before it at the same edge give way at once. A persistent one stays, and
    // this one sits above it.
    for (ToastOverlay *earlier : host->findChildren<ToastOverlay *>(Qt::FindDirectChildrenOnly)) {
        if (earlier == this || earlier->atTop_ != atTop_ || earlier->closing_ || earlier->isHidden()) continue;
        if (earlier->persistent_) {
            lift_ += earlier->height() + 10;
            continue;
        }
        earlier->leaveAtOnce();
    }
    setParent(host);
    place();
    show();
    raise();
    QPointer<ToastOverlay> self(this);
    QTimer::singleShot(100, this, [this] {
        started_ = true;
        startSlide(targetOffset(), true);
    });
    if (!persistent_) {
        QTimer::singleShot(500, this, [this] { countdownStep(); });
    }
    return true;
}

void ToastOverlay::leaveAtOnce() {
    closing_ = true;
    slide_->stop();
    hide();
    QTimer::singleShot(200, this, [this] { deleteLater(); });
}

void ToastOverlay::startSlide(double target, bool entering) {
    slide_->stop();
    slide_->setEasingCurve(entering ? cubic(0, 0, 0.58, 1) : cubic(0.42, 0, 1, 1));
    slide_->setStartValue(offset_);
    slide_->setEndValue(target);
    slide_->start();
}

void ToastOverlay::countdownStep() {
    if (!parentWidget()) {
        return;
    }
    if (countdown_ > 0) {
        --countdown_;
        QTimer::singleShot(1000, this, [this] { countdownStep(); });
        return;
    }
    closing_ = true;
    startSlide(targetOffset(), false);
    QTimer::singleShot(200, this, [this] {
        hide();
        deleteLater();
    });
}

void ToastOverlay::place() {
    const int maxWidth = std::max(0, hostSize_.width() - 65);
    const int inner = std::max(0, maxWidth - 2 * kPadding - kIconSize - kGap);
    const QFontMetrics m(label_->font());
    const int textWidth = std::min(inner, m.horizontalAdvance(text_) + 2);
    const int textHeight = label_->heightForWidth(std::max(1, textWidth));
    const int w = 2 * kPadding + kIconSize + kGap + textWidth;
    const int h = 2 * kPadding + std::max(kIconSize, textHeight);
    resize(w, h);
    // Right to left: the icon at the right edge of the row, the text to its left.
    label_->setGeometry(kPadding, kPadding + (h - 2 * kPadding - textHeight) / 2, textWidth, textHeight);
    const int x = hostSize_.width() - 20 - w;
    const double offset = offset_ + (started_ && !closing_ ? lift_ : 0);
    const int y = atTop_ ? int(std::lround(offset)) : int(std::lround(hostSize_.height() - offset - h));
    move(x, y);
    update();
}

void ToastOverlay::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(card, cardColour());
    const QRectF icon(width() - kPadding - kIconSize, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    paintIcon(p, icon, toastIcon(kind_), Qt::white);
}

void keepToastsAtTop(QWidget *widget) {
    if (widget) topToastWidgets().emplace_back(widget);
}

QWidget *toastHost() {
    return kitHost().toastHost.data();
}

ToastOverlay *showToast(const QString &text, bool error, bool persistent) {
    QWidget *host = toastHost();
    if (!host) {
        return nullptr;
    }
    auto *toast = new ToastOverlay(text, error ? ToastStatus::error : ToastStatus::message, persistent);
    if (!toast->showOn(host)) {
        return nullptr;
    }
    return toast;
}

void copyTextWithToast(const QString &text, const QString &message, QWidget *context,
                       std::function<void()> onCopied) {
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text);
    }
    if (onCopied) {
        onCopied();
    }
    if (context) {
        showToast(message);
    }
}

}  // namespace kelvaro
