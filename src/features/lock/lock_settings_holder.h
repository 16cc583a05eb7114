#pragma once
// The application-lock settings (route `lock`): the state holder, its events and the two-step
// passcode entry's record. Everything is local: the settings row and nothing else.
//
//   AppLockSettingsHolder lock(settingsService, biometrics, toast);   // loads at once
//   lock.add(SetAppLockPasscode{"1234"});   // stores only the digest, hashed off the UI thread

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>

#include "common/state_holder.h"
#include "data/sync/settings_service.h"
#include "platform/biometrics.h"

namespace kelvaro::lock {

enum class AppLockSettingsStatus { open, normal, lock };

struct AppLockSettingsState {
    AppLockSettingsStatus status = AppLockSettingsStatus::open;
    bool locked = false;
    bool fingerprintUnlock = false;
    int autoLockCode = 0;
    QString autoLockCaption = QStringLiteral("غیر فعال");
    // Whether a passcode digest is stored; the passcode itself is never held.
    bool passcodeSet = false;
};

struct LoadAppLockSettings {};
struct ToggleFingerprintUnlock {
    bool value = false;
};
struct SetAppLockPasscode {
    QString passcode;
};
struct AppLockSettingsUnlocked {};
struct DisableAppLock {};

// 0 "غیر فعال", 1 "هر 1 دقیقه", 2 "هر 5 دقیقه", 3 "هر 10 دقیقه", any other code empty.
QString autoLockCaption(int code);
// The stored text as a decimal whole number; unset, empty or not a number give 0.
int autoLockCodeOf(const std::optional<QString> &stored);

inline const QString kNoBiometricsText = QStringLiteral("دستگاه شما قادر به پشتیبانی از این قابلیت نمی باشد!");

class AppLockSettingsHolder
    : public StateHolder<AppLockSettingsHolder, AppLockSettingsState, LoadAppLockSettings,
                         ToggleFingerprintUnlock, SetAppLockPasscode, AppLockSettingsUnlocked, DisableAppLock> {
    Q_OBJECT
public:
    AppLockSettingsHolder(sync::SettingsService settings, std::shared_ptr<platform::Biometrics> biometrics,
                              std::function<void(const QString &)> showError, QObject *parent = nullptr);

    void handle(const LoadAppLockSettings &);
    QCoro::Task<> handle(const ToggleFingerprintUnlock &e);
    QCoro::Task<> handle(const SetAppLockPasscode &e);
    void handle(const AppLockSettingsUnlocked &);
    void handle(const DisableAppLock &);

    // True while a new passcode is being hashed.
    bool savingPasscode() const { return hashing_; }

private:
    AppLockSettingsState normalState() const;

    sync::SettingsService settings_;
    std::shared_ptr<platform::Biometrics> biometrics_;
    std::function<void(const QString &)> showError_;
    bool hashing_ = false;
};

// ---- The two-step passcode entry ----

inline const QString kEnableLockTitle = QStringLiteral("فعال کردن قفل برنامه");
inline const QString kChangePasscodeTitle = QStringLiteral("تغییر رمز عبور");
inline const QString kNewPasscodeHeading = QStringLiteral("رمز عبور جدید");
inline const QString kNewPasscodeInstruction = QStringLiteral("لطفا یک رمز عبور 4 رقمی برای قفل برنامه وارد کنید.");
inline const QString kRepeatHeading = QStringLiteral("تکرار رمز عبور");
inline const QString kRepeatInstruction = QStringLiteral(" در صورت فراموش کردن رمز باید برنامه را حذف و مجددا نصب کنید.");
inline const QString kTooShortText = QStringLiteral("رمز عبور نمیتواند کمتر از 4 عدد باشد");
inline const QString kMismatchText = QStringLiteral("رمز عبور و تکرار آن یکسان نمی باشند");

struct PasscodeDialog {
    QString title;
    QString heading = kNewPasscodeHeading;
    QString instruction = kNewPasscodeInstruction;
    std::function<void(const QString &)> onDone;
    QString firstEntry;
    QString secondEntry;
    bool errorShown = false;
    QString errorText;
    bool firstStep = true;
};

enum class PasscodeStep {
    repeat,  // the first entry was taken: clear the boxes for the repeat
    error,   // errorText is shown; the boxes keep their digits
    done,    // onDone was called with the passcode: close
};

// The completion step on the four boxes' joined text.
PasscodeStep completePasscodeEntry(PasscodeDialog &dialog, const QString &entered);

}  // namespace kelvaro::lock
