/*
 * Turns a four-digit passcode into an Argon2id digest, checks typed passcodes against the stored
 * value, and switches the lock on or off in a settings row. Every path brings digits to ASCII
 * first, so the keyboard's digit script does not affect a match. Hashing and checking block the
 * calling thread; the async variant moves the check to a worker.
 */
#include "features/lock/lock_passcode.h"

#include <sodium.h>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <stdexcept>

#include "common/digits.h"
#include "data/db/entities.h"

namespace kelvaro::lock {

namespace {

void ensureSodium() {
    // The static is initialised once, even when several workers arrive together, and its result is
    // kept: after a failed start each later call throws too.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

QByteArray normalised(const QString &passcode) {
    return toAsciiDigits(passcode).toUtf8();
}

bool isDigest(const QString &stored) {
    return stored.startsWith(QLatin1String("$argon2"));
}

}  // namespace

// Counting bytes works because normalised digits take one byte each: "۱۲۳۴" becomes "1234", size
// 4. Text such as "12é" is also 4 bytes in UTF-8 but fails the digit test.
bool isValidLockPasscode(const QString &passcode) {
    const QByteArray code = normalised(passcode);
    return code.size() == 4 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<QString> hashLockPasscode(const QString &passcode) {
    if (!isValidLockPasscode(passcode)) return std::nullopt;
    ensureSodium();
    QByteArray code = normalised(passcode);
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, code.constData(), static_cast<unsigned long long>(code.size()),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Wiped before rc is looked at, so this copy of the passcode is cleared on the throwing path
    // too.
    sodium_memzero(code.data(), static_cast<size_t>(code.size()));
    if (rc != 0) throw std::runtime_error("passcode digest failed (out of memory)");
    return QString::fromLatin1(out);
}

bool isUsableLockDigest(const QString &stored) {
    // A digest this device cannot open keeps the lock on; nothing matches it.
    return isDigest(stored) || isValidLockPasscode(stored) || stored == QLatin1String(db::kUnopenableLockDigest);
}

// A stored value that is neither a digest nor four digits reaches no comparison, so the answer
// stays false.
bool verifyLockPasscode(const QString &stored, const QString &typed) {
    if (!isValidLockPasscode(typed)) return false;
    ensureSodium();
    QByteArray code = normalised(typed);
    bool match = false;
    if (isDigest(stored)) {
        const QByteArray digest = stored.toLatin1();
        match = crypto_pwhash_str_verify(digest.constData(), code.constData(),
                                         static_cast<unsigned long long>(code.size())) == 0;
    } else if (isValidLockPasscode(stored)) {
        // A plain value of an older build; compared without an early exit.
        const QByteArray plain = normalised(stored);
        // The fixed length 4 stays in bounds because both sides have passed isValidLockPasscode.
        match = sodium_memcmp(plain.constData(), code.constData(), 4) == 0;
    }
    sodium_memzero(code.data(), static_cast<size_t>(code.size()));
    return match;
}

QCoro::Task<bool> verifyLockPasscodeAsync(QString stored, QString typed) {
    auto future = QtConcurrent::run(
        [](QString digest, QString code) { return verifyLockPasscode(digest, code); }, stored, typed);
    const bool match = co_await future;
    co_return match;
}

bool enableAppLock(db::Settings &settings, const QString &passcode) {
    // The digest is made before the row is touched, so a refusal or a throw leaves the old
    // passcode and flag in place.
    const auto digest = hashLockPasscode(passcode);
    if (!digest) return false;
    settings.lockPassword = *digest;
    settings.locked = true;
    return true;
}

void disableAppLock(db::Settings &settings) {
    settings.locked = false;
    settings.lockPassword.reset();
}

bool isAppLockOn(const db::Settings &settings) {
    return settings.locked && settings.lockPassword && isUsableLockDigest(*settings.lockPassword);
}

std::chrono::milliseconds defaultUnlockDelay(int failures) {
    if (failures < 3) return std::chrono::milliseconds(0);
    // The cap on step bounds the shift. 3 failures give 1000 << 0 = 1 s, 7 give 16 s, and 8 or
    // more give 32 s, cut to 30 s.
    const int step = std::min(failures - 3, 5);
    return std::min(std::chrono::milliseconds(1000 << step), std::chrono::milliseconds(30000));
}

}  // namespace kelvaro::lock
