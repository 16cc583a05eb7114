/*
 * Lets one process own a data folder and lets later starts signal it. The lock file decides who
 * owns the folder; the local socket, named after the same folder, only carries the request to
 * raise the window. claim() therefore takes the lock first, and the server is opened only once the
 * lock is held. A process that loses tries to send one word and gets null.
 */
#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QLocalSocket>

namespace kelvaro::platform {

namespace {
constexpr char kRaiseWord[] = "raise\n";
constexpr int kReachMs = 2000;
}  // namespace

QString instanceServerName(const QString &dataFolder) {
    // The absolute path makes relative and absolute spellings of a folder agree. The hash keeps
    // the name at 32 characters (8 of prefix, 24 hex digits) however long the path is.
    const QByteArray digest =
        QCryptographicHash::hash(QDir(dataFolder).absolutePath().toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("kelvaro-") + QString::fromLatin1(digest.left(24));
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const QString &dataFolder) {
    QDir().mkpath(dataFolder);
    auto lock = std::make_unique<QLockFile>(QDir(dataFolder).filePath(QStringLiteral("kelvaro.lock")));
    // A lock whose process is gone is stale and taken over at once.
    lock->setStaleLockTime(0);
    const QString name = instanceServerName(dataFolder);
    if (lock->tryLock(0)) return std::unique_ptr<SingleInstance>(new SingleInstance(std::move(lock), name));

    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(kReachMs)) {
        socket.write(kRaiseWord);
        socket.waitForBytesWritten(kReachMs);
        socket.disconnectFromServer();
    } else {
        qWarning().noquote() << "the running copy did not answer:" << socket.errorString();
    }
    return nullptr;
}

SingleInstance::SingleInstance(std::unique_ptr<QLockFile> lock, const QString &serverName) : lock_(std::move(lock)) {
    // Only this user's processes may ask; a socket left by a copy that died goes first.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // Removing the name is right only because the lock is held: no living copy that owns this
    // folder can be listening on it.
    QLocalServer::removeServer(serverName);
    if (!server_.listen(serverName))
        qWarning().noquote() << "later starts cannot reach this copy:" << server_.errorString();
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

// Members go in reverse order: the server closes before the lock is released, so a successor finds
// the name free.
SingleInstance::~SingleInstance() = default;

void SingleInstance::onConnection() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A short fixed word; anything else is ignored.
            if (socket->readAll().startsWith("raise")) emit raiseRequested();
        });
    }
}

}  // namespace kelvaro::platform
