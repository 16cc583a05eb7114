#pragma once
// The key-value preference store: an INI file in the application-support folder, holding
// the keys the app names (db_version, app_build, form_version, assets_version,
// wallpapers_version, multiWindowMode, night_mode, taskbarColor …).

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace kelvaro {

class Preferences {
public:
    // Opens the store in the application-support folder (made when missing).
    Preferences();
    // Opens the store at an explicit file (tests).
    explicit Preferences(const QString &filePath);

    // Integer keys read as -1 when absent.
    int readInt(const QString &key) const;
    // None when absent.
    std::optional<bool> readBool(const QString &key) const;
    std::optional<QString> readString(const QString &key) const;
    bool contains(const QString &key) const;

    void writeInt(const QString &key, int value);
    void writeBool(const QString &key, bool value);
    void writeString(const QString &key, const QString &value);
    void remove(const QString &key);
    // Writes pending changes to disk now.
    void sync();

    QString filePath() const;

    // The application-support folder (made when missing).
    static QString appSupportFolder();
    // Makes the folder when missing and keeps it to its owner (0700).
    static void makePrivateFolder(const QString &path);

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace kelvaro
