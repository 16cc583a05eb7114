/*
 * Holds the state of the application-lock settings: it loads the stored row on construction,
 * writes each change through the settings service, then emits an updated copy of the state. The
 * state starts behind the lock when the stored row has a working lock, and each completed change
 * moves it to normal. Slow work, the passcode digest and the biometric queries, is awaited, so
 * those handlers check that the holder still exists before touching it. Separate helpers read the
 * auto-lock code and drive the two-step entry of a new passcode.
 */
#include "features/lock/lock_settings_holder.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoro/QCoroFuture>

#include "data/db/entities.h"
#include "features/lock/lock_passcode.h"

namespace kelvaro::lock {

QString autoLockCaption(int code) {
    switch (code) {
        case 0:
            return QStringLiteral("غیر فعال");
        case 1:
            return QStringLiteral("هر 1 دقیقه");
        case 2:
            return QStringLiteral("هر 5 دقیقه");
        case 3:
            return QStringLiteral("هر 10 دقیقه");
        default:
            return QString();
    }
}

// Missing or non-numeric text falls back to 0, the code captioned as off. Numbers are not
// range-checked: " 2 " gives 2, while "7" gives 7, for which autoLockCaption returns an empty
// string.
int autoLockCodeOf(const std::optional<QString> &stored) {
    bool ok = false;
    const int code = stored.value_or(QString()).trimmed().toInt(&ok, 10);
    return ok ? code : 0;
}

AppLockSettingsHolder::AppLockSettingsHolder(sync::SettingsService settings,
                                                     std::shared_ptr<platform::Biometrics> biometrics,
                                                     std::function<void(const QString &)> showError, QObject *parent)
    : StateHolder(AppLockSettingsState{}, parent),
      settings_(std::move(settings)),
      biometrics_(std::move(biometrics)),
      showError_(std::move(showError)) {
    add(LoadAppLockSettings{});
}

// Starts from the current state, so a handler sets just the fields it changed and the rest carry
// over. Handlers that await call it afterwards, which keeps changes made in the meantime.
AppLockSettingsState AppLockSettingsHolder::normalState() const {
    AppLockSettingsState next = state();
    next.status = AppLockSettingsStatus::normal;
    return next;
}

void AppLockSettingsHolder::handle(const LoadAppLockSettings &) {
    const db::Settings row = settings_.currentSettings();
    AppLockSettingsState next = state();
    // A lock without a usable digest guards nothing: asking for a passcode no entry can match
    // would shut the user out of the page for good.
    next.status = isAppLockOn(row) ? AppLockSettingsStatus::lock : AppLockSettingsStatus::normal;
    // This is the raw flag, not the result of isAppLockOn: a row with locked set but no
    // lockPassword loads as locked with status normal.
    next.locked = row.locked;
    next.fingerprintUnlock = row.canUnlockUsingFingerprint;
    next.passcodeSet = isUsableLockDigest(row.lockPassword.value_or(QString()));
    next.autoLockCode = autoLockCodeOf(row.autoLockTime);
    next.autoLockCaption = autoLockCaption(next.autoLockCode);
    emitState(std::move(next));
}

void AppLockSettingsHolder::handle(const DisableAppLock &) {
    settings_.setAppLockSettingValue(false);
    AppLockSettingsState next = normalState();
    next.locked = false;
    emitState(std::move(next));
}

void AppLockSettingsHolder::handle(const AppLockSettingsUnlocked &) {
    settings_.setAppLockSettingValue(true);
    AppLockSettingsState next = normalState();
    next.locked = true;
    emitState(std::move(next));
}

QCoro::Task<> AppLockSettingsHolder::handle(const SetAppLockPasscode &e) {
    // One digest at a time: a passcode sent while another is being hashed is dropped, not queued.
    if (hashing_) co_return;
    hashing_ = true;
    QPointer<AppLockSettingsHolder> self(this);
    // The slow digest runs on a worker; only the digest comes back.
    auto future = QtConcurrent::run([](QString passcode) -> std::optional<QString> {
        // The scratch row lets enableAppLock apply its four-digit rule on the worker without
        // touching the real settings there.
        db::Settings scratch;
        if (!enableAppLock(scratch, passcode)) return std::nullopt;
        return scratch.lockPassword;
    }, e.passcode);
    const std::optional<QString> digest = co_await future;
    if (!self) co_return;
    // Cleared before the digest is examined, so a refused passcode does not block the next
    // attempt.
    hashing_ = false;
    if (!digest) co_return;
    settings_.setAppLockPin(*digest);
    AppLockSettingsState next = normalState();
    next.locked = true;
    next.passcodeSet = true;
    emitState(std::move(next));
}

QCoro::Task<> AppLockSettingsHolder::handle(const ToggleFingerprintUnlock &e) {
    QPointer<AppLockSettingsHolder> self(this);
    // Copied before the first await, as the event reference may not outlive the suspension.
    const bool value = e.value;
    bool usable = false;
    if (biometrics_) {
        auto supported = biometrics_->isDeviceSupported();
        bool available = co_await std::move(supported);
        if (!available) {
            auto canCheck = biometrics_->canCheckBiometrics();
            available = co_await std::move(canCheck);
        }
        auto kinds = biometrics_->availableBiometrics();
        const QStringList list = co_await std::move(kinds);
        // Either device support or canCheckBiometrics is enough, but the strong kind must also be
        // listed. A supported device with an empty list still ends in the error text, with the
        // setting unwritten.
        usable = available && list.contains(platform::kStrongBiometric);
    }
    if (!self) co_return;
    if (!usable) {
        if (showError_) showError_(kNoBiometricsText);
        co_return;
    }
    settings_.setFingerprintUnlock(value);
    AppLockSettingsState next = normalState();
    next.fingerprintUnlock = value;
    emitState(std::move(next));
}

PasscodeStep completePasscodeEntry(PasscodeDialog &dialog, const QString &entered) {
    if (dialog.firstStep) {
        dialog.firstEntry = entered;
        dialog.heading = kRepeatHeading;
        dialog.instruction = kRepeatInstruction;
        dialog.firstStep = false;
        return PasscodeStep::repeat;
    }
    dialog.secondEntry = entered;
    // Length is judged only at the second step, before the comparison: "123" entered twice reports
    // too short, not a match. Digits are not checked here; enableAppLock refuses anything but four
    // of them.
    if (dialog.firstEntry.size() < 4) {
        dialog.errorShown = true;
        dialog.errorText = kTooShortText;
        return PasscodeStep::error;
    }
    if (dialog.firstEntry == dialog.secondEntry) {
        if (dialog.onDone) dialog.onDone(dialog.firstEntry);
        return PasscodeStep::done;
    }
    // firstStep stays false and firstEntry is kept, so after a mismatch another call compares its
    // entry with the same first one.
    dialog.errorShown = true;
    dialog.errorText = kMismatchText;
    return PasscodeStep::error;
}

}  // namespace kelvaro::lock
