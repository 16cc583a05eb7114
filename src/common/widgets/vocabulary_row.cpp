#include "common/widgets/vocabulary_row.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"

namespace kelvaro {

namespace {

constexpr int kSlideMs = 150;
constexpr int kButtonSide = 40;

QFont badgeFont() {
    QFont f(QStringLiteral("roboto"));
    f.setPixelSize(14);
    return f;
}

}  // namespace

FileCountBadge::FileCountBadge(std::uint64_t count, QWidget *parent) : QWidget(parent), count_(count) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FileCountBadge::setCount(std::uint64_t count) {
    count_ = count;
    updateGeometry();
    update();
}

QSize FileCountBadge::sizeHint() const {
    const double text = QFontMetricsF(badgeFont()).horizontalAdvance(QString::number(count_));
    return QSize(std::max(25, int(std::ceil(text + 16))), 25);
}

void FileCountBadge::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12.5, 12.5);
    p.fillPath(path, kit_colors::darkBlue);
    p.setPen(Qt::white);
    p.setFont(badgeFont());
    p.drawText(rect(), Qt::AlignCenter, QString::number(count_));
}

VocabularyRow::VocabularyRow(VocabularyRowOptions options, QWidget *parent)
    : Tappable(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("vocabularyRow"));
    setFixedHeight(options_.height);
    setCursor(Qt::PointingHandCursor);
    if (options_.background) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, *options_.background);
        setPalette(pal);
    }
    onTap = [this] {
        if (options_.onTap) options_.onTap();
    };
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addSpacing(5);
    line->addWidget(new IconView(options_.icon, 22, options_.iconColour, this));
    line->addSpacing(5);
    TextOptions text;
    text.size = 18;
    text.colour = options_.titleColour;
    text.maxLines = 1;
    text.ellipsis = true;
    line->addWidget(new AppText(options_.title, text, this), 1);
    badge_ = new FileCountBadge(0, this);
    badge_->hide();
    line->addWidget(badge_);
    badgeGap_ = new QWidget(this);
    badgeGap_->setFixedSize(0, 1);
    line->addWidget(badgeGap_);

    strip_ = new QWidget(this);
    auto *strip = new QHBoxLayout(strip_);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->addSpacing(10);
    stripFull_ = 10;
    for (std::size_t i = 0; i < options_.actions.size(); ++i) {
        const VocabularyRowAction &action = options_.actions[i];
        RoundIconButtonOptions o;
        o.radius = kButtonSide / 2.0;
        o.colour = Qt::transparent;
        o.icon = action.icon;
        o.iconColour = action.colour;
        o.onTap = [this, i] {
            if (options_.actions[i].onTap) options_.actions[i].onTap();
        };
        auto *button = new RoundIconButton(o, strip_);
        buttons_.push_back(button);
        strip->addWidget(button);
        strip->addSpacing(20);
        stripFull_ += kButtonSide + 20;
    }
    strip_->setFixedWidth(0);
    line->addWidget(strip_);

    RoundIconButtonOptions menu;
    menu.radius = 25;
    menu.colour = Qt::transparent;
    menu.icon = AppIcon::dotsVertical;
    menu.iconColour = options_.menuColour;
    menu.width = 32;
    menu.height = 32;
    menu.onTap = [this] { toggle(); };
    menu_ = new RoundIconButton(menu, this);
    line->addWidget(menu_);
    line->addSpacing(5);

    slide_ = new QVariantAnimation(this);
    slide_->setDuration(kSlideMs);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        strip_->setFixedWidth(int(std::lround(v.toDouble() * stripFull_)));
    });

    // Counted once, after the row is in its list, so a long list paints before it counts.
    QTimer::singleShot(0, this, [this] {
        if (needsCount_ && !counting_) runCount();
    });
}

RoundIconButton *VocabularyRow::actionButton(int index) const {
    if (index < 0 || index >= int(buttons_.size())) return nullptr;
    return buttons_[std::size_t(index)];
}

void VocabularyRow::setActionHandler(int index, std::function<void()> handler) {
    if (index >= 0 && index < int(options_.actions.size()))
        options_.actions[std::size_t(index)].onTap = std::move(handler);
}

void VocabularyRow::setTapHandler(std::function<void()> handler) {
    options_.onTap = std::move(handler);
}

int VocabularyRow::stripWidth() const {
    return strip_->width();
}

void VocabularyRow::runCount() {
    counting_ = true;
    showCount();
    std::uint64_t n = 0;
    try {
        if (options_.count) n = options_.count();
    } catch (const std::exception &error) {
        qWarning().noquote() << "row count failed:" << error.what();
    }
    count_ = n;
    if (options_.onCounted) options_.onCounted(n);
    needsCount_ = false;
    counting_ = false;
    showCount();
}

void VocabularyRow::showCount() {
    badge_->setCount(count_);
    badge_->setVisible(count_ > 0 && !counting_);
    badgeGap_->setFixedWidth(count_ > 0 || counting_ ? 10 : 0);
}

void VocabularyRow::animate(bool open) {
    const double now = stripFull_ > 0 ? strip_->width() / double(stripFull_) : 0.0;
    slide_->stop();
    slide_->setStartValue(now);
    slide_->setEndValue(open ? 1.0 : 0.0);
    slide_->start();
}

void VocabularyRow::toggle(std::optional<bool> open) {
    const bool next = open.value_or(!expanded_);
    const bool changed = next != expanded_;
    expanded_ = next;
    menu_->setIcon(expanded_ ? AppIcon::close : AppIcon::dotsVertical);
    if (changed) animate(expanded_);
    if (expanded_ && options_.onExpanded) options_.onExpanded(this);
}

void OneOpenRow::opened(VocabularyRow *row) {
    if (row == current_) return;
    if (current_) current_->toggle(false);
    current_ = row;
}

}  // namespace kelvaro
