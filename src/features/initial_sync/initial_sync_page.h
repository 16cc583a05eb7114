#pragma once
// The synchronisation screen: a door opens onto rain, the rain goes on while the percentage
// counts up, then an after-rain scene with the start button. A failed run shows its message
// with a retry button in place of the waiting text. The splash and login screens show this
// page in their own place while the owner account is not yet synchronised.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "features/initial_sync/sync_progress_holder.h"

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace kelvaro {
class AppButton;
class AppText;
class LottieView;
class StartingDoorPanel;
}  // namespace kelvaro

namespace kelvaro::initial_sync {

inline const QString kRainWaitText = QStringLiteral("لطفا تا پایان بارندگی صبر کنید...");
inline const QString kAfterRainText = QStringLiteral("پس از باران رنگ ها تازه تر می شوند.");
inline const QString kStartButtonText = QStringLiteral("شروع");
inline const QString kRetryButtonText = QStringLiteral("تلاش دوباره");

class InitialSyncPage : public QWidget {
    Q_OBJECT
public:
    explicit InitialSyncPage(SyncScreenServices services, QWidget *parent = nullptr);
    ~InitialSyncPage() override;

    SyncProgressHolder &controller() const { return *controller_; }

    // The parts tests and the shell look at.
    QWidget *rainView() const { return rainView_; }
    QWidget *afterRainView() const { return afterRainView_; }
    StartingDoorPanel *door() const { return door_; }
    AppText *progressLabel() const { return progress_; }
    AppText *waitLabel() const { return wait_; }
    AppText *errorLabel() const { return error_; }
    AppButton *retryButton() const { return retry_; }
    AppButton *startButton() const { return start_; }
    double startButtonOpacity() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void startPressed();

    std::unique_ptr<SyncProgressHolder> controller_;
    QWidget *rainView_ = nullptr;
    QWidget *afterRainView_ = nullptr;
    LottieView *rain_ = nullptr;
    LottieView *afterRain_ = nullptr;
    AppText *progress_ = nullptr;
    AppText *wait_ = nullptr;
    AppText *error_ = nullptr;
    AppButton *retry_ = nullptr;
    AppButton *start_ = nullptr;
    QGraphicsOpacityEffect *startOpacity_ = nullptr;
    QPropertyAnimation *fadeIn_ = nullptr;
    StartingDoorPanel *door_ = nullptr;
    SyncStage shownStage_ = SyncStage::opened;
    bool firstRender_ = true;
};

}  // namespace kelvaro::initial_sync
