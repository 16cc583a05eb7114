/*
 * Draws the splash from the state of its holder and swaps in another page once that state names
 * one. Control runs in a circle: the holder signals a change, the page reads the state, the view
 * stacks and shows its layers, and the status panel sets its text, bar and buttons; a tap there
 * goes back as a call on the holder. The bar's fill, number and text colour come from one clamped
 * fraction, so they cannot disagree. The page for a store that does not open borrows the view as a
 * mere background and runs on a holder of its own, while the update prompt needs neither and only
 * opens a sheet.
 */
#include "features/splash/splash_page.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

#include "common/own_assets.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "platform/shell_links.h"

namespace kelvaro::splash {

namespace {

constexpr int kPanelHeight = 120;
// Added to the panel height while the ways on from an error are offered: 120 + 80 = 200.
constexpr int kActionsHeight = 80;
constexpr int kPanelBottom = 50;
// The failure card below derives its own limit from this width, so a change here moves both.
constexpr int kPanelMaxWidth = 700;
constexpr int kPanelInset = 10;

// The still logo, centred.
class LogoLayer : public QWidget {
public:
    explicit LogoLayer(QWidget *parent) : QWidget(parent) {
        // The layer spans the whole page, so mouse events have to pass through to whatever lies
        // beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("splash_logo"));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Loaded at the first paint and kept for the life of the process. A picture that failed to
        // load is remembered too, so the name is then drawn on later paints as well.
        static const QPixmap logo = ownAsset(QStringLiteral("assets/image/general/img_logo.png"));
        if (!logo.isNull()) {
            // Drawn at its own size, not scaled. On a page smaller than the picture the offsets
            // turn negative and the edges are cut evenly.
            const QPoint at((width() - logo.width()) / 2, (height() - logo.height()) / 2);
            p.drawPixmap(at, logo);
            return;
        }
        // Without the picture the name stands in for it.
        p.setPen(AppColors::accentText);
        p.setFont(appFont(40, true));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("کلوارو"));
    }
};

// The line pattern, repeated over the whole page.
class LineLayer : public QWidget {
public:
    explicit LineLayer(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("splash_line"));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        static const QPixmap line = ownAsset(QStringLiteral("assets/image/general/img_line.png"));
        if (!line.isNull()) {
            p.drawTiledPixmap(rect(), line);
            return;
        }
        // Without the picture a 48 by 48 tile is drawn once and reused. The first line is the
        // diagonal itself; the other two only touch the top left and bottom right corners. They
        // supply the slivers of stroke width that spill over from the diagonals of neighbouring
        // tiles, so the repeated lines do not look nicked where tiles meet.
        static const QPixmap drawn = [] {
            QPixmap tile(48, 48);
            tile.fill(Qt::transparent);
            QPainter t(&tile);
            t.setRenderHint(QPainter::Antialiasing);
            t.setPen(QPen(QColor(0x21, 0x96, 0xF3, 40), 1.2));
            t.drawLine(QPointF(0, 48), QPointF(48, 0));
            t.drawLine(QPointF(-24, 24), QPointF(24, -24));
            t.drawLine(QPointF(24, 72), QPointF(72, 24));
            return tile;
        }();
        p.drawTiledPixmap(rect(), drawn);
    }
};

// The "information" glyph: a ring with an i.
class InformationIcon : public QWidget {
public:
    InformationIcon(int size, QColor colour, QWidget *parent) : QWidget(parent), colour_(colour) {
        setFixedSize(size, size);
        setObjectName(QStringLiteral("splash_error_icon"));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The glyph is laid out on a grid of 24 units and scaled to the widget. At size 45 the
        // factor is 1.875, which makes the disc's radius 10 × 1.875 = 18.75 pixels.
        const double s = width() / 24.0;
        p.scale(s, s);
        QPainterPath path;
        path.addEllipse(QPointF(12, 12), 10, 10);
        QPainterPath hole;
        hole.addRect(QRectF(11, 11, 2, 6));
        hole.addRect(QRectF(11, 7, 2, 2));
        // The dot and the stem are cut out of a filled disc, not painted over it, so the i takes
        // the colour of whatever is behind the widget.
        p.fillPath(path.subtracted(hole), colour_);
    }

private:
    QColor colour_;
};

}  // namespace

double progressFraction(int received, int total) {
    // Has to come before the division: 0 / 0 would give NaN, which passes through the clamp and
    // has no defined value when percentText() casts it to int.
    if (total <= 0) return 0.0;
    const double f = static_cast<double>(received) / static_cast<double>(total);
    // A transfer can report more than its announced total; 120 of 100 stays at 1.0 and the fill
    // stays inside the bar.
    return std::clamp(f, 0.0, 1.0);
}

QString percentText(int received, int total) {
    const double percent = progressFraction(received, total) * 100.0;
    // The cast alone would cut the decimals off. 1 of 8 is 12.5, plus 0.5 is 13.0, shown as "13
    // %"; 1 of 3 is 33.3 and shows "33 %".
    return QString::number(static_cast<int>(std::floor(percent + 0.5))) + QStringLiteral(" %");
}

QColor percentTextColour(int received, int total) {
    // The number sits in the middle of the bar, so its colour switches as the fill passes behind
    // it. Exactly half, such as 50 of 100, still counts as not passed.
    return progressFraction(received, total) > 0.5 ? QColor(Qt::white) : AppColors::secondaryText;
}

// ---- PercentageBar ----

PercentageBar::PercentageBar(QWidget *parent) : QWidget(parent) {
    setFixedSize(400, 30);
    setObjectName(QStringLiteral("splash_percentage"));
}

void PercentageBar::setProgress(int received, int total) {
    received_ = received;
    total_ = total;
    update();
}

void PercentageBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double fraction = progressFraction(received_, total_);
    p.fillRect(rect(), AppColors::fieldFill);
    // The fill grows with the fraction: at 1 of 4 it covers 100 of the 400 pixels.
    p.fillRect(QRectF(0, 0, fraction * w, height()), kit_colors::blue);
    // Keeps the number in front of the percent sign even when the application runs right to left.
    p.setLayoutDirection(Qt::LeftToRight);
    p.setPen(percentTextColour(received_, total_));
    p.setFont(appFont(12, true));
    p.drawText(rect(), Qt::AlignCenter, percentText(received_, total_));
}

// ---- SplashStatusPanel ----

SplashStatusPanel::SplashStatusPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("splash_status_panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    column->addStretch();
    busy_ = new LoadingIndicator(IndicatorSize::small, kit_colors::darkBlue, 3, this);
    column->addWidget(busy_, 0, Qt::AlignHCenter);
    icon_ = new InformationIcon(45, kit_colors::red, this);
    column->addWidget(icon_, 0, Qt::AlignHCenter);
    text_ = new AppText(kFetchingText, TextOptions{}, this);
    text_->setAlignment(Qt::AlignCenter);
    column->addWidget(text_, 0, Qt::AlignHCenter);
    bar_ = new PercentageBar(this);
    column->addWidget(bar_, 0, Qt::AlignHCenter);
    actions_ = new QWidget(this);
    auto *row = new QHBoxLayout(actions_);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(10);
    AppButtonOptions retry;
    retry.height = 40;
    retry.text = kRetryText;
    // The hook is looked up at the tap, not here, so the owner can set it after construction;
    // without one the tap does nothing.
    retry.onTap = [this] {
        if (onRetry) onRetry();
    };
    retry_ = new AppButton(retry, actions_);
    retry_->setObjectName(QStringLiteral("splash_retry"));
    AppButtonOptions goOn;
    goOn.height = 40;
    goOn.text = kContinueText;
    goOn.colour = AppColors::fieldFill;
    goOn.textColour = AppColors::text;
    goOn.onTap = [this] {
        if (onContinue) onContinue();
    };
    continue_ = new AppButton(goOn, actions_);
    continue_->setObjectName(QStringLiteral("splash_continue"));
    row->addWidget(retry_, 1);
    row->addWidget(continue_, 1);
    column->addWidget(actions_);
    column->addStretch();
    // The panel starts in its fetching look: indicator and text only. render() switches the rest
    // on.
    icon_->hide();
    bar_->hide();
    actions_->hide();
}

// The bottom edge stays put and the panel grows upwards. On a page of 1000 by 800 it is at x 150,
// y 630, 700 wide and 120 high; with actions y becomes 550 and the height 200, and both end at
// 750. A page of 400 takes the narrow branch: x 10, width 380.
QRect SplashStatusPanel::placeIn(const QSize &page, bool withActions) {
    const int height = kPanelHeight + (withActions ? kActionsHeight : 0);
    const int top = page.height() - kPanelBottom - height;
    if (page.width() > kPanelMaxWidth)
        return QRect((page.width() - kPanelMaxWidth) / 2, top, kPanelMaxWidth, height);
    // A page narrower than both insets together gets width 0 instead of a negative one.
    return QRect(kPanelInset, top, std::max(0, page.width() - 2 * kPanelInset), height);
}

void SplashStatusPanel::render(const AppUpdateState &state) {
    error_ = state.status == AppUpdateStatus::error;
    busy_->setVisible(!error_);
    icon_->setVisible(error_);
    if (error_) {
        text_->setFullText(kErrorText);
        text_->setFont(appFont(defaultTextSize));
    } else {
        text_->setFullText(kFetchingText);
        text_->setFont(appFont(12));
    }
    // Shown only once something has arrived, so a step without progress has no empty bar. The
    // error status does not hide it: a count left in the state stays visible.
    bar_->setVisible(state.received != 0);
    bar_->setProgress(state.received, state.total);
    // The row needs the error status as well as a flag; a flag set in any other status shows
    // nothing. showsActions() reads this visibility, and the panel's height depends on it.
    actions_->setVisible(error_ && (state.canRetry || state.canContinue));
    retry_->setVisible(state.canRetry);
    continue_->setVisible(state.canContinue);
}

void SplashStatusPanel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

// ---- SplashView ----

SplashView::SplashView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SplashView"));
    logo_ = new LogoLayer(this);
    line_ = new LineLayer(this);
    panel_ = new SplashStatusPanel(this);
    // The line pattern stays visible from the start; the logo and the panel wait for a state that
    // asks for them.
    logo_->hide();
    panel_->hide();
}

void SplashView::render(const AppUpdateState &state, const QString &assetsRoot) {
    logo_->setVisible(state.showLogo);
    // The animations are created only when first asked for, because their files lie under the
    // assets folder, whose path is empty until the update step has set it. Views that already
    // exist keep the path they were built with.
    if (state.showAnimation && !rollDown_) {
        rollDown_ = new LottieView(assetsRoot + kRollDownAnimation, this);
        rollDown_->setObjectName(QStringLiteral("splash_roll_down"));
        roll_ = new LottieView(assetsRoot + kRollAnimation, this);
        roll_->setObjectName(QStringLiteral("splash_roll"));
    } else if (!state.showAnimation && rollDown_) {
        // Both views are created and deleted as a pair, so testing one is enough. The QPointers
        // turn null on deletion, which makes the checks below skip them and lets a later state
        // build new ones.
        delete rollDown_.data();
        delete roll_.data();
    }
    // Bottom to top: logo, falling logo, line pattern, rolling logo, status panel.
    logo_->lower();
    // A new child starts on top of its siblings, so the whole order is set again on each render.
    if (rollDown_) rollDown_->stackUnder(line_);
    line_->raise();
    if (roll_) roll_->raise();
    panel_->raise();
    // A child added to a parent that is already on screen stays hidden until it is shown
    // explicitly.
    if (rollDown_) rollDown_->setVisible(state.animate || state.showAnimation);
    if (roll_) roll_->setVisible(state.animate || state.showAnimation);
    panel_->setVisible(state.showProgress || state.status == AppUpdateStatus::error);
    panel_->render(state);
    // Must follow the panel's render(), which decides whether the action row takes room, and the
    // creation of the animation layers, which have no geometry yet.
    layoutLayers();
}

void SplashView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The page tone of the palette; the white status panel stands out on it.
    p.fillRect(rect(), AppColors::sheetBackground);
}

void SplashView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutLayers();
}

void SplashView::layoutLayers() {
    const QRect all = rect();
    logo_->setGeometry(all);
    line_->setGeometry(all);
    if (rollDown_) rollDown_->setGeometry(all);
    if (roll_) roll_->setGeometry(all);
    panel_->setGeometry(SplashStatusPanel::placeIn(size(), panel_->showsActions()));
}

// ---- SplashPage ----

SplashPage::SplashPage(SplashServices services, SplashPageHooks hooks, QWidget *parent)
    : QWidget(parent), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("SplashPage"));
    controller_ = std::make_unique<AppUpdateHolder>(std::move(services));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    view_ = new SplashView(this);
    stack_->addWidget(view_);
    // Connected before the holder's first event, which it adds on the next loop turn. The render()
    // at the end draws the state that exists already, since no signal announces it.
    connect(controller_.get(), &AppUpdateHolder::stateChanged, this, [this] { render(); });
    AppUpdateHolder *controller = controller_.get();
    view_->statusPanel()->onRetry = [controller] { controller->retry(); };
    view_->statusPanel()->onContinue = [controller] { controller->continueWithPresentAssets(); };
    render();
}

SplashPage::~SplashPage() {
    // The controller is destroyed right after this body, the child widgets later, in the QWidget
    // destructor. The view must therefore not use the controller while it is being deleted.
    controller_->close();
}

void SplashPage::render() {
    const AppUpdateState &state = controller_->state();
    switch (state.status) {
        case AppUpdateStatus::open:
        case AppUpdateStatus::error:
            view_->render(state, controller_->assetsRoot());
            return;
        case AppUpdateStatus::navigateToHome:
        case AppUpdateStatus::navigateToCloud:
        case AppUpdateStatus::navigateToLogin:
            break;
    }
    // One destination is enough: further changes in a navigate status build no second page.
    // Without a hook the splash stays in place.
    if (destination_ || !hooks_.buildDestination) return;
    QWidget *page = hooks_.buildDestination(state.status, this);
    // Nothing is recorded for a null page, so the next state change in a navigate status asks the
    // hook again.
    if (page == nullptr) return;
    destination_ = page;
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
}

// ---- StoreFailurePage ----

StoreFailurePage::StoreFailurePage(std::function<QCoro::Task<bool>()> startOver, StoreFailureKind kind,
                                   QWidget *parent)
    : QWidget(parent), holder_(new StoreFailureHolder(std::move(startOver), this)) {
    // Only the full disk has its own title, button and failure line; an unreadable version shares
    // those with a damaged store and differs in the explanation alone.
    const bool noRoom = kind == StoreFailureKind::noRoomOnDisk;
    QString explanationText = kStoreFailureText;
    if (noRoom) explanationText = kStoreNoRoomText;
    if (kind == StoreFailureKind::versionUnreadable) explanationText = kStoreVersionUnreadableText;
    setObjectName(QStringLiteral("StoreFailurePage"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *background = new SplashView(this);
    // A default state hides the logo, the panel and the animations, which leaves the line pattern
    // on the page tone. The empty path goes unused because no animation is created.
    background->render(AppUpdateState{}, QString());
    grid->addWidget(background, 0, 0);

    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("storeFailureCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector matches the object name set above, which keeps the style off the card's
    // children. Renaming one means renaming the other.
    card->setStyleSheet(QStringLiteral("#storeFailureCard{background:#FFFFFF;border-radius:16px;}"));
    // 700 − 2 × 50 = 600 at most.
    card->setMaximumWidth(kPanelMaxWidth - 2 * 50);
    card->setMinimumWidth(320);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(30, 24, 30, 24);
    column->setSpacing(14);
    column->addWidget(new InformationIcon(45, kit_colors::red, card), 0, Qt::AlignHCenter);
    const auto text = [card](const QString &words, double size, bool bold, QColor colour) {
        return centredParagraph(words, size, bold, colour, card);
    };
    // A white card in either palette, so its texts keep the day tones.
    auto *title = text(noRoom ? kStoreNoRoomTitle : kStoreFailureTitle, 20, true, QColor(0x21, 0x21, 0x21));
    title->setObjectName(QStringLiteral("storeFailureTitle"));
    column->addWidget(title);
    auto *explanation = text(explanationText, 15, false, QColor(0x42, 0x42, 0x42));
    explanation->setObjectName(QStringLiteral("storeFailureText"));
    column->addWidget(explanation);
    failure_ = text(noRoom ? kStoreStillNoRoomText : kStoreMoveFailedText, 14, false, kit_colors::red);
    failure_->setObjectName(QStringLiteral("storeFailureMoveFailed"));
    failure_->hide();
    column->addWidget(failure_);
    AppButtonOptions button;
    button.height = 50;
    button.text = noRoom ? kStoreNoRoomAction : kStoreFailureAction;
    // The tap only queues an event. The holder drops it while an earlier attempt is still running,
    // so repeated taps start nothing twice.
    button.onTap = [this] { holder_->add(StartOverAsked{}); };
    action_ = new AppButton(button, card);
    action_->setObjectName(QStringLiteral("storeFailureAction"));
    column->addWidget(action_);

    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(10, 10, 10, 10);
    centre->addStretch(1);
    centre->addWidget(card, 10);
    centre->addStretch(1);
    // Same cell as the background. The card was created after it and so lies on top.
    grid->addLayout(centre, 0, 0, Qt::AlignVCenter);
    connect(holder_, &StateHolderBase::stateChanged, this, &StoreFailurePage::render);
}

void StoreFailurePage::render() {
    const StoreFailureState &s = holder_->state();
    // A new attempt clears the failed flag, so the old message disappears while it runs. After a
    // success the holder emits nothing more and the button stays busy until the page is dropped.
    failure_->setVisible(s.failed && !s.running);
    action_->setBusy(s.running);
}

// Returns null when there is no page to show the sheet on, so callers have to check before using
// the route.
SheetRoute *showAppUpdatePrompt(QWidget *page, const QString &url) {
    if (page == nullptr) return nullptr;
    AppSheet sheet;
    sheet.title = kUpdateTitle;
    sheet.message = kUpdateMessage;
    sheet.confirmLabel = kUpdateAction;
    sheet.showSecond = false;
    sheet.showThird = false;
    // The start-up does not go on behind it.
    sheet.dismissible = false;
    sheet.confirmIcon = AppIcon::none;
    // The link is captured by value because the sheet, and with it this callback, outlives the
    // call.
    sheet.onConfirm = [url] { platform::openUrlText(url); };
    return showAppSheet(std::move(sheet), page);
}

}  // namespace kelvaro::splash
