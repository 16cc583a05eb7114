/*
 * Keeps settings in an INI file through QSettings, with typed reads that have a set answer for a
 * missing key. The default constructor first makes the folder and limits it to its owner, then
 * opens the file in it; the other one opens the given path as it is. Writes change the QSettings
 * object and reach the disk at sync() or when QSettings saves by itself.
 */
#include "common/preferences.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace kelvaro {

QString Preferences::appSupportFolder() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    makePrivateFolder(dir);
    return dir;
}

void Preferences::makePrivateFolder(const QString &path) {
    QDir().mkpath(path);
    // The account's tokens and records are in it: only the owner looks in, also in a folder an
    // earlier build made open to all.
    constexpr QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile folder(path);
    // Only bits beyond the owner's count. The User bits describe the current user and may be
    // reported beside the Owner ones, so they are masked out too. A 0755 folder has group and
    // other bits left and is set to 0700; a 0700 one is not touched.
    if ((folder.permissions() & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser |
                                  QFileDevice::ExeUser)) != QFileDevice::Permissions())
        folder.setPermissions(ownerOnly);
}

Preferences::Preferences() : Preferences(appSupportFolder() + QStringLiteral("/preferences.ini")) {}

Preferences::Preferences(const QString &filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

// Text that is no number also gives -1, so a stored -1 cannot be told from a missing key.
int Preferences::readInt(const QString &key) const {
    const QVariant v = settings_->value(key);
    bool ok = false;
    const int n = v.toInt(&ok);
    return v.isValid() && ok ? n : -1;
}

std::optional<bool> Preferences::readBool(const QString &key) const {
    const QVariant v = settings_->value(key);
    if (!v.isValid()) {
        return std::nullopt;
    }
    // Values loaded from an INI file are text: "false" and "0" read as false, a word such as "yes"
    // as true.
    return v.toBool();
}

std::optional<QString> Preferences::readString(const QString &key) const {
    const QVariant v = settings_->value(key);
    if (!v.isValid()) {
        return std::nullopt;
    }
    return v.toString();
}

bool Preferences::contains(const QString &key) const { return settings_->contains(key); }

void Preferences::writeInt(const QString &key, int value) { settings_->setValue(key, value); }

void Preferences::writeBool(const QString &key, bool value) { settings_->setValue(key, value); }

void Preferences::writeString(const QString &key, const QString &value) { settings_->setValue(key, value); }

// QSettings also removes the keys grouped below this one, such as key/child.
void Preferences::remove(const QString &key) { settings_->remove(key); }

void Preferences::sync() { settings_->sync(); }

QString Preferences::filePath() const { return settings_->fileName(); }

}  // namespace kelvaro
