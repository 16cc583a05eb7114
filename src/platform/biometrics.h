#pragma once
// The fingerprint/face check. This desktop has none: every query says "not available" and an
// authentication attempt reports that nobody was recognised.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>

namespace kelvaro::platform {

struct BiometricPrompt {
    QString reason;
    QString cancelText;
    QString hint;
};

class Biometrics {
public:
    virtual ~Biometrics() = default;
    // Whether biometrics are enrolled and usable now.
    virtual QCoro::Task<bool> canCheckBiometrics() = 0;
    // Whether the device can authenticate the user at all.
    virtual QCoro::Task<bool> isDeviceSupported() = 0;
    // True only when the user was recognised; cancel and errors give false.
    virtual QCoro::Task<bool> authenticate(BiometricPrompt prompt) = 0;
    // The kinds of check enrolled now ("strong", "weak", "fingerprint", "face"); none by default.
    virtual QCoro::Task<QStringList> availableBiometrics();
};

inline const QString kStrongBiometric = QStringLiteral("strong");

// The check of this machine: never available.
std::unique_ptr<Biometrics> createBiometrics();

}  // namespace kelvaro::platform
