#pragma once
// The application lock's state holder: the passcode check, the platform's fingerprint or face
// check and the recovery's requests, each awaited here. The lock (app_lock_dialog.h) sends the
// events and acts once on each finished check the state counts.
//
//   AppLockHolder holder(biometrics);
//   holder.add(LockPasscodeEntered{storedDigest, "1234"});   // then passcodeChecks += 1

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>

#include "common/state_holder.h"

namespace kelvaro::platform {
class Biometrics;
}

namespace kelvaro::lock {

inline const QString kBiometricReason = QStringLiteral("احراز هویت توسط اثر انگشت");
inline const QString kBiometricCancel = QStringLiteral("با رمز عبور وارد می شوم");
inline const QString kBiometricHint = QStringLiteral("لطفا انگشت خود را روی حسگر قرار دهید");

// The way back in when the lock's settings cannot be read or the passcode is forgotten: a
// one-time code to the account's mobile and the login of that account with it, which also
// switches the lock off. With no such account kept, the local data can only be erased (nothing
// of it is shown). Without either the lock only says what happened.
struct LockRecovery {
    QString mobile;
    QString picture;
    // True when the code was sent.
    std::function<QCoro::Task<bool>()> requestCode;
    // True when the code was right and the account is signed in again (the lock is off then).
    std::function<QCoro::Task<bool>(QString code)> signIn;
    // True when the local data is gone (the lock with it) and the start runs again; offered
    // only when the code login is not usable.
    std::function<QCoro::Task<bool>()> eraseData;
    // Runs once the lock has closed after signIn.
    std::function<void()> afterRecovery;

    bool usable() const { return !mobile.isEmpty() && requestCode && signIn; }
};

// Each count goes up by one when a check of its kind has ended, with that check's answer beside it.
struct AppLockHolderState {
    int passcodeChecks = 0;
    bool passcodeMatched = false;
    int biometricChecks = 0;
    bool recognised = false;
    int codeRequests = 0;
    bool codeSent = false;
    int signIns = 0;
    bool signedIn = false;
    int erasures = 0;
    bool erased = false;
};

struct LockPasscodeEntered {
    QString stored;  // the stored digest
    QString code;
};
struct LockBiometricsRequested {};
struct LockRecoveryCodeRequested {};
struct LockRecoveryCodeEntered {
    QString code;
};
struct LockDataEraseRequested {};

class AppLockHolder
    : public StateHolder<AppLockHolder, AppLockHolderState, LockPasscodeEntered, LockBiometricsRequested,
                         LockRecoveryCodeRequested, LockRecoveryCodeEntered, LockDataEraseRequested> {
    Q_OBJECT
public:
    explicit AppLockHolder(std::shared_ptr<platform::Biometrics> biometrics, QObject *parent = nullptr);

    // The recovery the requests go to (none set: each request fails).
    void setRecovery(LockRecovery recovery) { recovery_ = std::move(recovery); }

    QCoro::Task<> handle(const LockPasscodeEntered &e);
    QCoro::Task<> handle(const LockBiometricsRequested &);
    QCoro::Task<> handle(const LockRecoveryCodeRequested &);
    QCoro::Task<> handle(const LockRecoveryCodeEntered &e);
    QCoro::Task<> handle(const LockDataEraseRequested &);

private:
    // Awaits the answer; a failure, a throw or no such request gives false.
    static QCoro::Task<bool> answerOf(std::function<QCoro::Task<bool>()> request);

    std::shared_ptr<platform::Biometrics> biometrics_;
    LockRecovery recovery_;
};

}  // namespace kelvaro::lock
