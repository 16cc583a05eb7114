/*
 * Lays out two stacked scenes, rain and after rain, with a door panel above them, and lets the
 * holder's stage decide what shows. State changes and show events both run render(), which picks
 * the scene, sets the door, swaps the waiting text for the error and retry button, and fades in
 * the start button. shownStage_ and firstRender_ remember the previous pass, so the toast and the
 * fade start on entering a stage and not on a repeated render. Button presses go to the holder as
 * a retry event, or through its services to openHomeDesk.
 */
#include "features/initial_sync/initial_sync_page.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/app_folders.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"

namespace kelvaro::initial_sync {

namespace {

// The retry and start buttons use this as their width too, which lines them up with the animation.
constexpr int kSceneSide = 500;

// A 500 by 500 area holding the animation, centred across the page.
QWidget *sceneRow(QWidget *scene) {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(scene);
    layout->addStretch(1);
    return row;
}

AppText *centredText(const QString &text, double size) {
    TextOptions options;
    options.size = size;
    options.alignment = Qt::AlignCenter;
    auto *label = new AppText(text, options);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The services are moved into the holder, so later code reaches them through
// controller_->services().
InitialSyncPage::InitialSyncPage(SyncScreenServices services, QWidget *parent)
    : QWidget(parent), controller_(std::make_unique<SyncProgressHolder>(std::move(services))) {
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    followTheme(this, [this] {
        // The palette is copied, changed and set back so its other roles keep their colours; the
        // auto fill above paints the page with the Window role.
        QPalette p = palette();
        p.setColor(QPalette::Window, AppColors::surface);
        setPalette(p);
    });
    const QString lottieFolder = assetsFolder() + QStringLiteral("/lottie/");

    // Rain: the animation with the percentage over it, the waiting text, a gap of 80.
    rainView_ = new QWidget;
    {
        auto *scene = new QWidget;
        scene->setFixedSize(kSceneSide, kSceneSide);
        rain_ = new LottieView(lottieFolder + QStringLiteral("anim_cloud.json"), scene);
        rain_->setGeometry(0, 0, kSceneSide, kSceneSide);
        progress_ = centredText(progressText(std::nullopt), 22);
        // The scene has no layout, so the label is placed by hand; as a later sibling of the
        // animation it is drawn on top of it.
        progress_->setParent(scene);
        progress_->setGeometry(0, 80, kSceneSide, progress_->sizeHint().height());

        auto *column = new QVBoxLayout(rainView_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addStretch(1);
        column->addWidget(sceneRow(scene));
        column->addStretch(1);
        wait_ = centredText(kRainWaitText, 26);
        column->addWidget(wait_);
        TextOptions errorOptions;
        errorOptions.size = 20;
        errorOptions.alignment = Qt::AlignCenter;
        errorOptions.colour = kit_colors::red;
        error_ = new AppText(QString(), errorOptions);
        error_->setWordWrap(true);
        error_->hide();
        column->addWidget(error_);
        AppButtonOptions retryOptions;
        retryOptions.width = kSceneSide;
        retryOptions.height = 60;
        retryOptions.text = kRetryButtonText;
        retryOptions.margin = QMargins(0, 16, 0, 0);
        retryOptions.onTap = [this] { controller_->add(SyncRetryRequested{}); };
        retry_ = new AppButton(retryOptions);
        retry_->hide();
        column->addWidget(sceneRow(retry_));
        column->addSpacing(80);
    }

    // After the rain: the animation, the text, the start button (faded in at the end).
    afterRainView_ = new QWidget;
    {
        auto *scene = new QWidget;
        scene->setFixedSize(kSceneSide, kSceneSide);
        afterRain_ = new LottieView(lottieFolder + QStringLiteral("anim_after_rain.json"), scene);
        afterRain_->setGeometry(0, 0, kSceneSide, kSceneSide);

        auto *column = new QVBoxLayout(afterRainView_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addStretch(1);
        column->addWidget(sceneRow(scene));
        column->addStretch(1);
        column->addWidget(centredText(kAfterRainText, 26));
        AppButtonOptions startOptions;
        startOptions.width = kSceneSide;
        startOptions.height = 80;
        startOptions.text = kStartButtonText;
        // Pressable while still transparent.
        startOptions.onTap = [this] { startPressed(); };
        start_ = new AppButton(startOptions);
        startOpacity_ = new QGraphicsOpacityEffect(start_);
        startOpacity_->setOpacity(0.0);
        start_->setGraphicsEffect(startOpacity_);
        fadeIn_ = new QPropertyAnimation(startOpacity_, "opacity", this);
        fadeIn_->setDuration(1000);
        // There is no start value here because render() sets it from the opacity of the moment,
        // just before each start.
        fadeIn_->setEndValue(1.0);
        column->addWidget(sceneRow(start_));
    }

    auto *stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(rainView_);
    stack->addWidget(afterRainView_);

    // The door is a child of the page but not of the stack, so it can lie over either scene.
    // Without a screen, 1280 by 800 stands in for the size.
    door_ = new StartingDoorPanel(true, screen() ? screen()->size() : QSize(1280, 800), this);
    door_->raise();

    connect(controller_.get(), &StateHolderBase::stateChanged, this, [this] { render(); });
    render();
    // Sent last, when the widgets, the signal connection and the first render with the closed door
    // are in place.
    controller_->add(SyncScreenOpened{});
}

InitialSyncPage::~InitialSyncPage() {
    // A pause still waiting in the holder checks isClosed() when it ends, so it emits nothing
    // more.
    controller_->close();
}

double InitialSyncPage::startButtonOpacity() const {
    return startOpacity_->opacity();
}

void InitialSyncPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // render() holds the door closed while the page is hidden. If openDoor was reached before the
    // page was shown, this pass is the one that opens it.
    render();
}

void InitialSyncPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The door covers the page while closed and waits above it once open.
    const bool closed = door_->closed();
    // In a page 800 high, a closed door starts at y 0 and an open one at -800, just outside the
    // view.
    door_->setGeometry(closed ? QRect(0, 0, width(), height()) : QRect(0, -height(), width(), height()));
}

void InitialSyncPage::render() {
    const SyncProgressState &s = controller_->state();
    auto *stack = static_cast<QStackedLayout *>(layout());
    // The failed stage stays with the rain view, because the error text and the retry button live
    // there.
    const bool afterRain = s.stage == SyncStage::finishRain || s.stage == SyncStage::end;
    stack->setCurrentWidget(afterRain ? afterRainView_ : rainView_);

    // From loading on the door is hidden; the holder gets there only after its door pause.
    const bool withDoor = s.stage == SyncStage::opened || s.stage == SyncStage::openDoor;
    door_->setVisible(withDoor);
    if (withDoor) {
        door_->raise();
        // The door opens once the page is on screen, so the slide is seen from its start.
        door_->setClosed(s.stage == SyncStage::opened || !isVisible());
    }

    progress_->setFullText(progressText(s.progress));
    const bool failed = s.stage == SyncStage::failed;
    wait_->setVisible(!failed);
    error_->setVisible(failed);
    retry_->setVisible(failed);
    if (failed) {
        const QString message = s.errorMessage.value_or(QString());
        error_->setFullText(message);
        // Only the step into failed shows the toast. A repeated render, such as one from a show
        // event, finds shownStage_ already at failed and just refreshes the label.
        if (shownStage_ != SyncStage::failed && !firstRender_) showToast(message, true);
    }

    // Entering end fades from the current opacity, normally 0, to 1 within a second. A further
    // render in end matches neither branch, so a running fade is not restarted; every other stage
    // resets the button to transparent.
    if (s.stage == SyncStage::end && shownStage_ != SyncStage::end) {
        fadeIn_->stop();
        fadeIn_->setStartValue(startOpacity_->opacity());
        fadeIn_->start();
    } else if (s.stage != SyncStage::end) {
        fadeIn_->stop();
        startOpacity_->setOpacity(0.0);
    }
    // Stored last, since the checks above compare the new stage with the previous one.
    shownStage_ = s.stage;
    firstRender_ = false;
}

void InitialSyncPage::startPressed() {
    const SyncStage stage = controller_->state().stage;
    // The button already works in finishRain, before the fade begins; in earlier stages and after
    // a failure a press is ignored.
    if (stage != SyncStage::finishRain && stage != SyncStage::end) return;
    if (controller_->services().openHomeDesk) controller_->services().openHomeDesk();
}

}  // namespace kelvaro::initial_sync
