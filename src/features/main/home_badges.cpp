/*
 * Draws the desk's count views and builds the file list that one of them opens. CountBadge derives
 * its bubble from the stored count while painting, so a new count needs no more than a repaint.
 * OldFilesReminder is a fixed-size chip that moves itself along x: its constructor parks it and
 * starts the timeline, and setStage runs one shared animation towards the x that oldFilesChipX
 * gives. A tap counts the month back from the moment of that tap, not from when the chip was made.
 */
#include "features/main/home_badges.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include "common/app_folders.h"
#include "common/navigation.h"
#include "common/screen_lifecycle.h"
#include "common/widgets/app_text.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/palette.h"
#include "data/sync/home_desk.h"
#include "data/sync/repositories.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::main {

// Absent, zero and negative counts give no text, which paintEvent takes as no bubble; 1200 gives
// "1200", as nothing is shortened here.
std::optional<QString> countBadgeText(std::optional<std::int64_t> count) {
    if (!count || *count < 1) return std::nullopt;
    return QString::number(*count);
}

CountBadge::CountBadge(QWidget *child, std::optional<std::int64_t> count, std::function<void()> tap,
                       std::optional<QColor> bubble, std::optional<QColor> text, QWidget *parent)
    : Tappable(parent),
      child_(child),
      count_(count),
      bubble_(bubble.value_or(QColor(0xF4, 0x43, 0x36))),
      text_(text.value_or(Qt::white)) {
    onTap = std::move(tap);
    if (child_) {
        // The badge becomes the child's parent and so owns it. Presses pass through the child to
        // the badge, which carries onTap.
        child_->setParent(this);
        child_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setMinimumSize(40, 40);
}

void CountBadge::setCount(std::optional<std::int64_t> count) {
    count_ = count;
    update();
}

void CountBadge::resizeEvent(QResizeEvent *) {
    if (child_) {
        // A valid size hint wins over the child's present size. A child 24 wide in a badge 60 wide
        // gets x 18; a wider child than badge gets a negative x and is cut on both sides.
        const QSize s = child_->sizeHint().isValid() ? child_->sizeHint() : child_->size();
        child_->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
    }
}

void CountBadge::paintEvent(QPaintEvent *) {
    const std::optional<QString> text = bubbleText();
    if (!text) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Ten pixels per character and no less than 18: "7" gives 18, "12" gives 20, "123" gives 30.
    // The bubble's centre stays at width() - 33, so a longer count grows evenly to both sides.
    const double w = std::max(18.0, 10.0 * text->size());
    // The bubble stands 42 in from the right and 23 up from the bottom of the badge's box.
    const QRectF r(width() - 42 - w / 2 + 9, height() - 23 - 18, w, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(bubble_);
    p.drawRoundedRect(r, 10, 10);
    QFont f(QStringLiteral("Roboto"));
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(text_);
    p.drawText(r, Qt::AlignCenter, *text);
}

routes::FileListArgs oldFilesArgs(const sync::AccountScope &account, std::int64_t nowMillis,
                                const QString &assetsFolder) {
    const auto filter = [](const QString &key, const QString &v1, std::optional<QString> v2) {
        db::FilterItem f;
        f.key = key;
        f.value.value1 = v1;
        f.value.value2 = std::move(v2);
        f.enabled = true;
        return f;
    };
    routes::FileListArgs args;
    args.filters.push_back(filter(QStringLiteral("trade_ref"), QStringLiteral("1"), QStringLiteral("8")));
    // An independent account is matched by agent_id 0, any other account by its own id.
    args.filters.push_back(filter(
        QStringLiteral("agent_id"),
        sync::isIndependentAccount(account) ? QStringLiteral("0") : QString::number(account.account.id),
        std::nullopt));
    args.filters.push_back(
        filter(QStringLiteral("date"), QStringLiteral("0"), QString::number(nowMillis - sync::kMonthMillis)));
    args.pageTitle = QStringLiteral("فایل های قدیمی");
    args.lottieAnimation = assetsFolder + QStringLiteral("/image/placeholder/kelvaro_empty.webp");
    args.channelPage = false;
    args.removeWhenDelete = true;
    args.isSearch = false;
    args.isFiltered = true;
    args.canSetArchiveDate = false;
    return args;
}

QString oldFilesCountText(std::int64_t count) {
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

// The chip is 120 wide, so -150 hides it with 30 to spare, -40 shows 80 of it and -70 shows 50. A
// stage outside 0 to 2 gives 0, the whole chip.
int oldFilesChipX(int stage) {
    switch (stage) {
        case 0:
            return -150;
        case 1:
            return -40;
        case 2:
            return -70;
        default:
            return 0;
    }
}

OldFilesReminder::OldFilesReminder(std::int64_t count, sync::AccountScope account, QWidget *parent)
    : Tappable(parent), account_(std::move(account)) {
    setObjectName(QStringLiteral("oldFilesReminder"));
    setFixedSize(120, 40);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#oldFilesReminder { background: #4A148C; border-top-right-radius: 20px; "
                       "border-bottom-right-radius: 20px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    auto *bell = new LottieView(assetsFolder() + kBellAnimation, this);
    bell->setFixedSize(35, 35);
    TextOptions t;
    t.colour = Qt::white;
    t.size = 16;
    auto *number = new AppText(oldFilesCountText(count), t, this);
    number->setObjectName(QStringLiteral("oldFilesCount"));
    row->addWidget(bell);
    row->addWidget(number, 1);
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(300);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    // A tick changes x and keeps the present y. Position comes from move(), so a layout managing
    // the chip would work against the slide.
    connect(slide_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { move(v.toInt(), y()); });
    move(oldFilesChipX(0), 70);
    onTap = [this] { openOldFiles(); };
    // The timeline of one appearance: in, a little further out, and there it stays.
    runLaterWhileAlive(this, 3000, [this] {
        // The first move comes 3 seconds after construction and the second at 4.5; the 300 ms
        // slide between them has long ended by then.
        setStage(1);
        runLaterWhileAlive(this, 1500, [this] { setStage(2); });
    });
}

void OldFilesReminder::setStage(int stage) {
    stage_ = stage;
    slide_->stop();
    // Starting from the present x lets a stage set in mid-slide carry on from there without a
    // jump.
    slide_->setStartValue(x());
    slide_->setEndValue(oldFilesChipX(stage));
    slide_->start();
}

void OldFilesReminder::openOldFiles() {
    const routes::FileListArgs args =
        oldFilesArgs(account_, QDateTime::currentMSecsSinceEpoch(), assetsFolder());
    // Turned into a query once, so the desktop page and the pushed page get the same filters.
    const PageQuery query = routes::fileListQuery(args);
    if (inDesktopMode()) {
        openDesktopPage(this, DesktopPageRequest{QStringLiteral("فایلهای قدیمی"), QStringLiteral("file_list"),
                                                 QStringLiteral("icon"), QStringLiteral("oldFiles"), query});
    } else {
        openPage(this, QStringLiteral("file_list"), query);
    }
}

}  // namespace kelvaro::main
