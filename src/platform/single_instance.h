#pragma once
// One running copy per data folder. A second start finds the folder's lock held, asks the
// running copy to bring its window to the front and ends without touching the store: two copies
// would share one store and one rotating refresh token, and the second would sign the user out.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace kelvaro::platform {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // This process holds the folder from now on; none when another running copy holds it (that
    // copy has been asked to come to the front).
    static std::unique_ptr<SingleInstance> claim(const QString &dataFolder);
    ~SingleInstance() override;

signals:
    // A later start asked for the window.
    void raiseRequested();

private:
    SingleInstance(std::unique_ptr<QLockFile> lock, const QString &serverName);
    void onConnection();

    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

// The local socket name the copy holding the folder listens on.
QString instanceServerName(const QString &dataFolder);

}  // namespace kelvaro::platform
