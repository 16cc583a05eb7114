/*
 * Runs the lock's passcode check, biometric prompt and recovery requests as coroutines and
 * publishes each answer through the state. A handler awaits its answer, confirms the holder still
 * exists, then raises the matching counter and stores the result beside it. The counter lets a
 * listener tell equal answers apart: two wrong passcodes both leave passcodeMatched false, but
 * passcodeChecks goes from 1 to 2.
 */
#include "features/lock/app_lock_holder.h"

#include <QPointer>

#include "features/lock/lock_passcode.h"
#include "platform/biometrics.h"

namespace kelvaro::lock {

AppLockHolder::AppLockHolder(std::shared_ptr<platform::Biometrics> biometrics, QObject *parent)
    : StateHolder(AppLockHolderState{}, parent), biometrics_(std::move(biometrics)) {}

// Taken by value so the callable and its captures live in this frame until the task it started has
// ended.
QCoro::Task<bool> AppLockHolder::answerOf(std::function<QCoro::Task<bool>()> request) {
    if (!request) co_return false;
    try {
        co_return co_await request();
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<> AppLockHolder::handle(const LockPasscodeEntered &e) {
    QPointer<AppLockHolder> self(this);
    bool match = false;
    try {
        match = co_await verifyLockPasscodeAsync(e.stored, e.code);
    } catch (...) {
        match = false;
    }
    if (!self) co_return;
    // Copied only after the await: a copy taken earlier would overwrite counts that another
    // handler raised meanwhile.
    AppLockHolderState next = state();
    next.passcodeChecks += 1;
    next.passcodeMatched = match;
    emitState(next);
}

// Unlike the other handlers this one may end without emitting: no service, no support or a throw
// leaves biometricChecks unchanged. A prompt that was answered counts even when recognised is
// false.
QCoro::Task<> AppLockHolder::handle(const LockBiometricsRequested &) {
    QPointer<AppLockHolder> self(this);
    // The frame keeps the service: the holder may go while the platform asks.
    std::shared_ptr<platform::Biometrics> service = biometrics_;
    if (!service) co_return;
    try {
        const bool canCheck = co_await service->canCheckBiometrics();
        if (!self) co_return;
        if (!canCheck) {
            const bool supported = co_await service->isDeviceSupported();
            if (!self || !supported) co_return;
        }
        platform::BiometricPrompt prompt{kBiometricReason, kBiometricCancel, kBiometricHint};
        const bool recognised = co_await service->authenticate(prompt);
        if (!self) co_return;
        AppLockHolderState next = state();
        next.biometricChecks += 1;
        next.recognised = recognised;
        emitState(next);
    } catch (...) {
        // The passcode stays in use.
    }
}

QCoro::Task<> AppLockHolder::handle(const LockRecoveryCodeRequested &) {
    QPointer<AppLockHolder> self(this);
    const bool sent = co_await answerOf(recovery_.requestCode);
    if (!self) co_return;
    AppLockHolderState next = state();
    next.codeRequests += 1;
    next.codeSent = sent;
    emitState(next);
}

QCoro::Task<> AppLockHolder::handle(const LockRecoveryCodeEntered &e) {
    QPointer<AppLockHolder> self(this);
    const auto signIn = recovery_.signIn;
    const QString code = e.code;
    std::function<QCoro::Task<bool>()> request;
    // Binds the code so the call fits answerOf; with no signIn set, request stays empty and the
    // answer is false.
    if (signIn) request = [signIn, code] { return signIn(code); };
    const bool in = co_await answerOf(std::move(request));
    if (!self) co_return;
    AppLockHolderState next = state();
    next.signIns += 1;
    next.signedIn = in;
    emitState(next);
}

QCoro::Task<> AppLockHolder::handle(const LockDataEraseRequested &) {
    QPointer<AppLockHolder> self(this);
    const bool erased = co_await answerOf(recovery_.eraseData);
    if (!self) co_return;
    AppLockHolderState next = state();
    next.erasures += 1;
    next.erased = erased;
    emitState(next);
}

}  // namespace kelvaro::lock
