#pragma once
// The application-lock passcode at rest: only a salted, slow digest (Argon2id through
// libsodium) is stored, and a typed passcode is checked against it in constant time.

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace kelvaro::db {
struct Settings;
}

namespace kelvaro::lock {

// Exactly four digits (Persian and Arabic-Indic digits count as their ASCII forms).
bool isValidLockPasscode(const QString &passcode);

// The digest to store as `lockPassword`; none when the passcode is not four digits.
// Slow on purpose (hundreds of milliseconds): call it off the interface thread.
std::optional<QString> hashLockPasscode(const QString &passcode);

// Whether the stored value holds something a passcode can match: a digest, or a four-digit
// value left by an older build.
bool isUsableLockDigest(const QString &stored);

// True when `typed` matches the stored digest. A passcode of another length never matches.
// Slow like hashLockPasscode.
bool verifyLockPasscode(const QString &stored, const QString &typed);

// The same check on a worker thread.
QCoro::Task<bool> verifyLockPasscodeAsync(QString stored, QString typed);

// Switches the lock on with a new passcode: refused (false, the row untouched) unless the
// passcode is four digits. Stores only its digest.
bool enableAppLock(db::Settings &settings, const QString &passcode);

// Switches the lock off and forgets the passcode (a forgotten one is no use to anybody).
void disableAppLock(db::Settings &settings);

// Whether the lock applies to this row: switched on and holding a usable passcode digest.
bool isAppLockOn(const db::Settings &settings);

// The wait before the next try, given the number of wrong tries so far.
using UnlockDelaySchedule = std::function<std::chrono::milliseconds(int failures)>;

// None for the first two wrong tries, then 1 s, doubling up to 30 s.
std::chrono::milliseconds defaultUnlockDelay(int failures);

}  // namespace kelvaro::lock
