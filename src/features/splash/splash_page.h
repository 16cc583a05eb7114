#pragma once
// The page of the splash route "/": the still logo, the two logo animations over the line
// pattern and the status panel; once the controller decides, the page it names takes the
// splash's place (the location stays "/").

#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "common/widgets/lottie_view.h"
#include "features/splash/app_update_holder.h"
#include "features/splash/store_failure_holder.h"

class QStackedLayout;

namespace kelvaro {
class AppButton;
class AppText;
class SheetRoute;
class LoadingIndicator;
}  // namespace kelvaro

namespace kelvaro::splash {

inline const QString kFetchingText = QStringLiteral("در حال دریافت ساختار برنامه ...");
inline const QString kErrorText = QStringLiteral("خطایی در اجرای برنامه رخ داد. (خطای 600)");
inline const QString kRetryText = QStringLiteral("تلاش دوباره");
inline const QString kContinueText = QStringLiteral("ادامه با اطلاعات موجود");
inline const QString kUpdateTitle = QStringLiteral("کلوارو 7.0.0 منتشر شد!");
inline const QString kUpdateMessage = QStringLiteral("لطفا برنامه را به آخرین نسخه ارتقا دهید.");
inline const QString kUpdateAction = QStringLiteral("دریافت");

inline const QString kRollAnimation = QStringLiteral("/lottie/anim_logo_roll.json");
inline const QString kRollDownAnimation = QStringLiteral("/lottie/anim_logo_roll_down.json");

// The fraction of the bar, 0 … 1 (0 for a total that is not positive).
double progressFraction(int received, int total);
// "NN %": the fraction in whole percents, halves up.
QString percentText(int received, int total);
// Secondary text while the fill has not passed half of the bar, white after.
QColor percentTextColour(int received, int total);

// What the page asks of the shell around it.
struct SplashPageHooks {
    // The page for a navigate status: the home desk with its door, the initial
    // synchronisation, or the login page not in add-account mode.
    std::function<QWidget *(AppUpdateStatus status, QWidget *parent)> buildDestination;
};

// A box 400 by 30: the track, the fill from the left and the percentage.
class PercentageBar : public QWidget {
    Q_OBJECT
public:
    explicit PercentageBar(QWidget *parent = nullptr);
    void setProgress(int received, int total);
    int received() const { return received_; }
    int total() const { return total_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int received_ = 0;
    int total_ = 1;
};

// The white box 120 high, 50 above the bottom edge, at most 700 wide.
class SplashStatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit SplashStatusPanel(QWidget *parent = nullptr);
    void render(const AppUpdateState &state);
    // Its place in a page of that size; taller while it offers the ways on from an error.
    static QRect placeIn(const QSize &page, bool withActions = false);
    bool showsActions() const { return actions_ && !actions_->isHidden(); }

    // Run by the error's two buttons.
    std::function<void()> onRetry;
    std::function<void()> onContinue;

    bool showsError() const { return error_; }
    AppText *textLabel() const { return text_; }
    PercentageBar *bar() const { return bar_; }
    QWidget *busyIndicator() const { return busy_; }
    QWidget *errorIcon() const { return icon_; }
    AppButton *retryButton() const { return retry_; }
    AppButton *continueButton() const { return continue_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool error_ = false;
    QWidget *busy_ = nullptr;
    QWidget *icon_ = nullptr;
    AppText *text_ = nullptr;
    PercentageBar *bar_ = nullptr;
    QWidget *actions_ = nullptr;
    AppButton *retry_ = nullptr;
    AppButton *continue_ = nullptr;
};

// The layers of the splash, drawn from the state only.
class SplashView : public QWidget {
    Q_OBJECT
public:
    explicit SplashView(QWidget *parent = nullptr);
    void render(const AppUpdateState &state, const QString &assetsRoot);

    QWidget *logoLayer() const { return logo_; }
    QWidget *lineLayer() const { return line_; }
    LottieView *rollDown() const { return rollDown_; }
    LottieView *roll() const { return roll_; }
    SplashStatusPanel *statusPanel() const { return panel_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLayers();

    QWidget *logo_;
    QWidget *line_;
    QPointer<LottieView> rollDown_;
    QPointer<LottieView> roll_;
    SplashStatusPanel *panel_;
};

class SplashPage : public QWidget {
    Q_OBJECT
public:
    SplashPage(SplashServices services, SplashPageHooks hooks = {}, QWidget *parent = nullptr);
    ~SplashPage() override;

    AppUpdateHolder &controller() const { return *controller_; }
    SplashView *splashView() const { return view_; }
    // The page that took the splash's place, none before.
    QWidget *destination() const { return destination_; }

private:
    void render();

    std::unique_ptr<AppUpdateHolder> controller_;
    SplashPageHooks hooks_;
    QStackedLayout *stack_;
    SplashView *view_;
    QPointer<QWidget> destination_;
};

// A store that cannot be opened: what happened, and the one way on.
inline const QString kStoreFailureTitle = QStringLiteral("اطلاعات ذخیره شده برنامه باز نشد.");
inline const QString kStoreFailureText = QStringLiteral(
    "پوشه اطلاعات برنامه روی این دستگاه آسیب دیده است. با «شروع دوباره» این پوشه با تاریخ و ساعت "
    "کنونی در نامش کنار گذاشته می‌شود (پاک نمی‌شود) و برنامه از ابتدا شروع می‌شود؛ "
    "پس از ورود، اطلاعات شما دوباره از سرور دریافت می‌شود.");
inline const QString kStoreFailureAction = QStringLiteral("شروع دوباره");
inline const QString kStoreMoveFailedText =
    QStringLiteral("پوشه اطلاعات کنار گذاشته نشد. برنامه را ببندید و دوباره باز کنید.");
// The store is there but the settings file no longer says which version of the data it holds.
inline const QString kStoreVersionUnreadableText = QStringLiteral(
    "پرونده تنظیمات برنامه روی این دستگاه آسیب دیده است و معلوم نیست اطلاعات ذخیره شده با این نسخه "
    "برنامه خوانده شود. اطلاعات پاک نشده است: با «شروع دوباره» پوشه اطلاعات با تاریخ و ساعت کنونی در "
    "نامش کنار گذاشته می‌شود و برنامه از ابتدا شروع می‌شود؛ پس از ورود، اطلاعات شما دوباره از سرور "
    "دریافت می‌شود.");
// The disk has no room for what opening the store writes.
inline const QString kStoreNoRoomTitle = QStringLiteral("فضای خالی دیسک تمام شده است.");
inline const QString kStoreNoRoomText = QStringLiteral(
    "اطلاعات برنامه باز نشد، چون روی دیسک این دستگاه جایی برای نوشتن نمانده است. اطلاعات شما سالم "
    "است. کمی فضا آزاد کنید و سپس «تلاش دوباره» را بزنید.");
inline const QString kStoreNoRoomAction = QStringLiteral("تلاش دوباره");
inline const QString kStoreStillNoRoomText =
    QStringLiteral("اطلاعات برنامه هنوز باز نشد. فضای بیشتری آزاد کنید و دوباره تلاش کنید.");

// Why the store did not open; each reason has its own words and action.
enum class StoreFailureKind { damaged, versionUnreadable, noRoomOnDisk };

// The splash's page while the local store cannot be opened: the line pattern, and a card with
// the message and its one action.
class StoreFailurePage : public QWidget {
    Q_OBJECT
public:
    // startOver moves the damaged store aside and starts again (on a full disk: opens the store
    // again); false when that failed.
    explicit StoreFailurePage(std::function<QCoro::Task<bool>()> startOver,
                              StoreFailureKind kind = StoreFailureKind::damaged, QWidget *parent = nullptr);

    AppButton *actionButton() const { return action_; }
    // Shown only after a start-over that failed.
    AppText *failureLine() const { return failure_; }
    StoreFailureHolder *holder() const { return holder_; }

private:
    void render();

    StoreFailureHolder *holder_;
    AppButton *action_ = nullptr;
    AppText *failure_ = nullptr;
};

// The sheet that asks for the new build on the page; its one action opens the link (web
// links only). Nothing without a page.
SheetRoute *showAppUpdatePrompt(QWidget *page, const QString &url);

}  // namespace kelvaro::splash
