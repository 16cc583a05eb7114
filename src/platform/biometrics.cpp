/*
 * Supplies a biometrics implementation that answers no to every query and attempt, without
 * suspending. Callers get it through createBiometrics as the abstract interface, so they need no
 * separate case for this desktop.
 */
#include "platform/biometrics.h"

namespace kelvaro::platform {

QCoro::Task<QStringList> Biometrics::availableBiometrics() {
    co_return QStringList();
}

namespace {

class UnavailableBiometrics final : public Biometrics {
public:
    QCoro::Task<bool> canCheckBiometrics() override { co_return false; }
    QCoro::Task<bool> isDeviceSupported() override { co_return false; }
    QCoro::Task<bool> authenticate(BiometricPrompt) override { co_return false; }
};

}  // namespace

std::unique_ptr<Biometrics> createBiometrics() {
    return std::make_unique<UnavailableBiometrics>();
}

}  // namespace kelvaro::platform
