#pragma once
// The application-lock settings page (route `lock`) and its two-step passcode dialog. With the
// lock on, the page first stands behind the application lock's own prompt.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "common/widgets/search_dialog.h"
#include "features/lock/app_lock_dialog.h"
#include "features/lock/lock_settings_holder.h"

namespace kelvaro {
class AppSwitch;
class AppText;
class DigitCodeBoxes;
}  // namespace kelvaro

namespace kelvaro::db {
struct Settings;
}

namespace kelvaro::lock {

inline const QString kLockSettingsTitle = QStringLiteral("تنظیمات قفل برنامه");
inline const QString kLockNote = QStringLiteral(
    "تذکر: در صورتی که رمز عبور خود را فراموش کنید، لازم است که برنامه را پاک کرده و دوباره نصب نمایید.");

// The open passcode dialog's view over its record.
class PasscodeEntryView : public QWidget {
    Q_OBJECT
public:
    PasscodeEntryView(std::shared_ptr<PasscodeDialog> record, std::function<void()> close, QWidget *parent = nullptr);
    const PasscodeDialog &record() const { return *record_; }
    DigitCodeBoxes *boxes() const { return boxes_; }
    AppText *errorView() const { return error_; }
    // The completion step, as the fourth box's digit runs it.
    void complete();

private:
    void refresh();

    std::shared_ptr<PasscodeDialog> record_;
    std::function<void()> close_;
    AppText *heading_ = nullptr;
    AppText *instruction_ = nullptr;
    DigitCodeBoxes *boxes_ = nullptr;
    AppText *error_ = nullptr;
    QWidget *errorGap_ = nullptr;
    int errorSerial_ = 0;
};

// Opens the dialog over the context; onDone gets a passcode entered twice alike.
SearchDialog *showPasscodeDialog(QWidget *context, const QString &title, std::function<void(const QString &)> onDone);

struct LockPageHooks {
    // The application's current settings row (for the prompt's digest and fingerprint flag).
    std::function<std::optional<db::Settings>()> currentSettings;
    // The signed-in account's picture.
    std::function<QString()> picture;
    // The biometrics the prompt checks with (none: this machine's).
    std::shared_ptr<platform::Biometrics> biometrics;
};

class AppLockSettingsPage : public QWidget {
    Q_OBJECT
public:
    AppLockSettingsPage(sync::SettingsService settings, LockPageHooks hooks,
                        std::function<void(const QString &)> showError, QWidget *parent = nullptr);
    ~AppLockSettingsPage() override;

    AppLockSettingsHolder *holder() const { return holder_.get(); }
    AppSwitch *lockSwitch() const { return lockSwitch_; }
    QWidget *changePasscodeRow() const { return changeRow_; }
    QWidget *fingerprintCard() const { return fingerprintCard_; }
    AppSwitch *fingerprintSwitch() const { return fingerprintSwitch_; }
    QWidget *content() const { return content_; }
    // The open passcode dialog, none when none is open.
    SearchDialog *passcodeDialog() const { return dialog_ && !dialog_->isClosing() ? dialog_.data() : nullptr; }
    // The gate's prompt while it stands.
    AppLockDialog *gate() const { return gate_; }

    // The lock row tapped: switching on asks for a passcode, switching off turns the lock off.
    void flipLock();
    // The change row tapped: asks for a new passcode while the lock is on.
    void changePasscode();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void stateChanged();
    void openGate();
    void openPasscodeDialog();

    std::unique_ptr<AppLockSettingsHolder> holder_;
    LockPageHooks hooks_;
    QWidget *content_ = nullptr;
    AppSwitch *lockSwitch_ = nullptr;
    QWidget *changeRow_ = nullptr;
    QWidget *fingerprintCard_ = nullptr;
    QWidget *fingerprintGap_ = nullptr;
    AppSwitch *fingerprintSwitch_ = nullptr;
    QPointer<SearchDialog> dialog_;
    QPointer<AppLockDialog> gate_;
    bool gateWanted_ = false;
};

}  // namespace kelvaro::lock
