#pragma once
// The application update: the new version's archive is downloaded (resumed when a partial
// one of the same source lies there) into "<temp>/kelvaro/latest_downloaded_app.zip" (the
// updater program looks there), checked to open as a ZIP and, when the version answer gave
// one, against its SHA-256, and the updater program is started. Only links the allowance
// admits are fetched: by default https on the service's own host.

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/updater_launcher.h"

namespace kelvaro::downloads {

struct UpdateLinkAllowance {
    QStringList schemes;
    QString host;
    // -1: the scheme's default port.
    int port = -1;
};

// https on the host (and port) of the service's base address.
UpdateLinkAllowance serviceUpdateLinkAllowance();

// True when the link's scheme, host and port are those the allowance names.
bool isAllowedUpdateLink(const QUrl &link, const UpdateLinkAllowance &allowance);

// QDir::tempPath() + "/kelvaro", made when missing and open to this user only (0700); ""
// when it cannot be a private folder of this user (a link, or another user's folder).
QString updateArchiveFolder();

// The SHA-256 (hexadecimal) the version answer gave for the archive at `link`: an archive of
// that link whose bytes do not match is removed and never run. An empty checksum forgets it.
void expectUpdateChecksum(const QString &link, const QString &sha256);
inline constexpr const char *kUpdateArchiveName = "latest_downloaded_app.zip";

struct AppUpdateResult {
    bool started = false;
    // Persian text for the user when the update could not be started.
    QString error;
    // The download itself failed (nothing is shown for that; the partial archive stays).
    bool downloadFailed = false;
};

// Downloads the archive and starts the updater. started true: the caller ends the
// application with exit code 0; otherwise it keeps running.
QCoro::Task<AppUpdateResult> downloadAppUpdate(QNetworkAccessManager &nam, QString link,
                                               platform::UpdaterLauncher &launcher,
                                               UpdateLinkAllowance allowance = serviceUpdateLinkAllowance());

}  // namespace kelvaro::downloads
