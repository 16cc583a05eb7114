#pragma once
// The application lock: an opaque cover over a whole top-level window (its taskbar included)
// that asks for the four-digit passcode, or the fingerprint or face where the platform can
// check one. While it stands, no input reaches any other widget of the application.
//
//   // before window.show(), so the first frame is already covered:
//   lock::lockWindowBeforeDesk(&window, [&] { return lock::lockSettingsOf(getSettings(...), user); });

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/lock/app_lock_holder.h"
#include "features/lock/lock_passcode.h"

class QLineEdit;
class QLabel;
class QVariantAnimation;
class QVBoxLayout;

namespace kelvaro {
class AppButton;
class AppText;
class DigitCodeBoxes;
}  // namespace kelvaro

namespace kelvaro::db {
struct Settings;
struct User;
}  // namespace kelvaro::db
namespace kelvaro::platform {
class Biometrics;
}

namespace kelvaro::lock {

inline const QString kLockTitle = QStringLiteral("غیر فعال کردن قفل برنامه");
inline const QString kBiometricButtonText = QStringLiteral("ورود با اثر انگشت یا تشخیص چهره");

// A lock whose settings could not be read.
inline const QString kSettingsUnreadableText = QStringLiteral("تنظیمات قفل برنامه خوانده نشد.");
inline const QString kRecoveryHintText = QStringLiteral(
    "برای باز کردن برنامه، دوباره با کد تایید شماره همراه حساب خود وارد شوید؛ پس از ورود، قفل "
    "برنامه خاموش می‌شود.");
inline const QString kRequestCodeText = QStringLiteral("دریافت کد تایید");
inline const QString kSignInText = QStringLiteral("ورود به حساب");
inline const QString kResendCodeText = QStringLiteral("ارسال مجدد کد");
// The passcode form's way out when the passcode is forgotten.
inline const QString kForgotPasscodeText = QStringLiteral("رمز عبور را فراموش کرده‌ام");
// No account is kept on this machine that a code could sign in again: only starting afresh.
inline const QString kEraseDataHintText = QStringLiteral(
    "حسابی روی این دستگاه نمانده که با کد تایید دوباره وارد آن شوید. برای ادامه، داده‌های برنامه روی "
    "این دستگاه پاک می‌شود و برنامه از صفحه ورود شروع می‌شود؛ آنچه روی سرور است می‌ماند.");
inline const QString kEraseDataText = QStringLiteral("پاک کردن داده‌های این دستگاه");
// Before the code is asked for: where it goes.
QString recoveryMobileLine(const QString &mobile);
// Once the code was sent.
QString recoveryCodeSentLine(const QString &mobile);

// What initAppLockState fills.
struct AppLockState {
    QString passcode;  // the stored digest; empty when unset (nothing matches)
    QString picture;
    bool biometricsAllowed = false;
    std::function<void()> afterUnlock;  // after a correct passcode only
    // The settings could not be read: no passcode row, the recovery in its place.
    bool settingsUnreadable = false;
    LockRecovery recovery;
    // Wrong tries so far, as kept across starts: the wait they earn applies from the start.
    int failures = 0;
};

AppLockState initAppLockState(bool biometricsAllowed, QString passcode, QString picture,
                              std::function<void()> afterUnlock = {});

struct AppLockOptions {
    // None: this machine's service (never available).
    std::shared_ptr<platform::Biometrics> biometrics;
    UnlockDelaySchedule delaySchedule = defaultUnlockDelay;
    // Asked only when the settings cannot be read.
    std::function<LockRecovery()> recovery;
    // Told the count after each wrong try, and 0 once unlocked, so it can be kept.
    std::function<void(int failures)> failuresChanged;
};

class AppLockDialog : public QWidget {
    Q_OBJECT
public:
    AppLockDialog(QWidget *window, AppLockState state, AppLockOptions options = {});
    ~AppLockDialog() override;

    const AppLockState &lockState() const { return state_; }
    const QList<QLineEdit *> &boxes() const { return boxes_; }
    bool isWrong() const { return wrong_; }
    int failures() const { return failures_; }
    // True while a check or the wait after wrong tries runs; the boxes take nothing then.
    bool isBusy() const { return busy_; }
    QWidget *biometricButton() const { return biometricButton_; }
    QWidget *passcodeRow() const { return row_; }
    // The recovery of unreadable settings; none in the passcode form.
    QWidget *recoveryPanel() const { return recoveryPanel_; }
    AppButton *requestCodeButton() const { return requestButton_; }
    DigitCodeBoxes *recoveryCodeBoxes() const { return codeBoxes_; }
    AppButton *signInButton() const { return signInButton_; }
    // The passcode form's forgotten-passcode link; none when the lock offers no recovery.
    QWidget *forgotLink() const { return forgotLink_; }
    AppButton *eraseDataButton() const { return eraseButton_; }
    // The forgotten-passcode path: the passcode form gives way to the recovery.
    void forgotPasscode();

    // True once unlocked; the lock is on its way out then.
    bool isUnlocked() const { return done_; }

    // Asks the platform for a fingerprint or face; success closes the lock (afterUnlock not run).
    void unlockWithBiometrics();

signals:
    void unlocked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildContent();
    void coverWindow();
    void hideCoveredFromAccessibility();
    void restoreAccessibility();
    void boxChanged(int index, const QString &text);
    void checkAppLockPasscode();
    // What the holder's finished checks ask of the lock.
    void onHolderState();
    void passcodeChecked(bool match);
    void shakeAppLockRow();
    void holdBoxes(std::chrono::milliseconds wait);
    void reportFailures();
    void setWrong(bool wrong);
    void close(bool runAfterUnlock);
    bool isOwnWidget(QObject *object) const;
    QWidget *focusEntry() const;
    void buildRecovery(QVBoxLayout *body);
    void requestRecoveryCode();
    void submitRecoveryCode(QString code);
    void eraseLocalData();
    void codeRequested(bool sent);
    void signInAnswered(bool in);
    void eraseAnswered(bool erased);

    QPointer<QWidget> window_;
    QList<QPointer<QWidget>> covered_;
    AppLockState state_;
    AppLockOptions options_;
    std::unique_ptr<AppLockHolder> holder_;
    // The holder's counts this lock has acted on.
    AppLockHolderState seen_;
    QList<QLineEdit *> boxes_;
    QWidget *card_ = nullptr;
    QWidget *row_ = nullptr;
    QWidget *biometricButton_ = nullptr;
    QWidget *recoveryPanel_ = nullptr;
    AppButton *requestButton_ = nullptr;
    AppText *mobileLine_ = nullptr;
    QWidget *codeStep_ = nullptr;
    AppText *codeSentLine_ = nullptr;
    DigitCodeBoxes *codeBoxes_ = nullptr;
    AppButton *signInButton_ = nullptr;
    QWidget *resendLink_ = nullptr;
    QWidget *forgotLink_ = nullptr;
    AppButton *eraseButton_ = nullptr;
    QWidget *avatar_ = nullptr;
    QVBoxLayout *body_ = nullptr;
    bool recovering_ = false;
    QVariantAnimation *shake_ = nullptr;
    bool wrong_ = false;
    bool busy_ = false;
    bool done_ = false;
    int failures_ = 0;
    int rowHome_ = 0;
};

// The lock that covers the window now; none when the window is open.
AppLockDialog *standingAppLock(QWidget *window);

// Opens the lock over the window (algorithm of the dialog: boxes, focus after 200 ms, the
// biometric prompt at once when allowed). The window owns the lock; it deletes itself on unlock.
// A lock that already covers the window stays the only one: it is given back instead.
AppLockDialog *showAppLock(QWidget *window, AppLockState state, AppLockOptions options = {});

// The lock's inputs as the settings row and the signed-in account give them.
struct LockSettings {
    bool locked = false;
    QString lockPassword;
    bool canUnlockUsingFingerprint = false;
    QString picture;
    int failures = 0;
};
LockSettings lockSettingsOf(const db::Settings &settings, const std::optional<db::User> &user);

// Called by start-up before the window is first shown and before the desk is built. When the
// settings say the lock is on, the lock covers the window from its first frame. When reading
// the settings fails the lock covers it anyway (fails closed): it says the settings could not
// be read and offers the recovery of the options, the only way to open it then.
// Gives the lock, or none when locking is off.
AppLockDialog *lockWindowBeforeDesk(QWidget *window, const std::function<LockSettings()> &readSettings,
                                    AppLockOptions options = {});

}  // namespace kelvaro::lock
