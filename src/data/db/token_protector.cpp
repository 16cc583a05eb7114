#include "data/db/token_protector.h"

#include <qt6keychain/keychain.h>
#include <sodium.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cstring>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelvaro::db {
namespace {

constexpr char kSealedPrefix[] = "kvt1:";
constexpr char kKeychainService[] = "Kelvaro";

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

QString keychainKeyName(const QString &storeFolder) {
    const QByteArray path = QDir::cleanPath(QFileInfo(storeFolder).absoluteFilePath()).toUtf8();
    return QStringLiteral("token-key-") +
           QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16));
}

// Without a session bus the keyring library tries to autolaunch one and fails slowly; skip it.
bool keyringReachable() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
#else
    return true;
#endif
}

// Runs a keychain job to its end. Only at store opening, and bounded, so the loop is not held.
bool runJob(QKeychain::Job &job) {
    if (!QCoreApplication::instance()) return false;
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    if (!finished) loop.exec();
    return finished;
}

std::optional<TokenProtector::Key> keyFromBytes(const QByteArray &bytes) {
    if (bytes.size() != static_cast<qsizetype>(TokenProtector::kKeySize)) return std::nullopt;
    TokenProtector::Key key{};
    std::memcpy(key.data(), bytes.constData(), key.size());
    return key;
}

std::optional<TokenProtector::Key> readKeyFile(const QString &path) {
    QFile file(path);
    if (!file.exists()) return std::nullopt;
    // A key file somebody widened is narrowed again before it is used.
    const auto wanted = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (file.permissions() & ~(wanted | QFileDevice::ReadUser | QFileDevice::WriteUser))
        file.setPermissions(wanted);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    auto key = keyFromBytes(file.readAll());
    if (!key) qWarning().noquote() << "Token key file is damaged; a new key is made:" << path;
    return key;
}

bool writeKeyFile(const QString &path, const TokenProtector::Key &key) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString temp = path + QStringLiteral(".tmp");
    QFile::remove(temp);
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(temp);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const ssize_t written = ::write(fd, key.data(), key.size());
    const bool ok = written == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        QFile::remove(temp);
        return false;
    }
#else
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool ok =
        file.write(reinterpret_cast<const char *>(key.data()), key.size()) == static_cast<qint64>(key.size());
    file.close();
    if (!ok) {
        QFile::remove(temp);
        return false;
    }
#endif
    QFile::remove(path);
    return QFile::rename(temp, path);
}

std::optional<TokenProtector::Key> keyFromKeyring(const QString &name, bool &reachable) {
    reachable = false;
    if (!keyringReachable()) return std::nullopt;
    QKeychain::ReadPasswordJob read(QString::fromLatin1(kKeychainService));
    read.setKey(name);
    if (!runJob(read)) return std::nullopt;
    if (read.error() == QKeychain::NoError) {
        reachable = true;
        return keyFromBytes(read.binaryData());
    }
    reachable = read.error() == QKeychain::EntryNotFound;
    return std::nullopt;
}

bool keyToKeyring(const QString &name, const TokenProtector::Key &key) {
    QKeychain::WritePasswordJob write(QString::fromLatin1(kKeychainService));
    write.setKey(name);
    write.setBinaryData(QByteArray(reinterpret_cast<const char *>(key.data()), key.size()));
    return runJob(write) && write.error() == QKeychain::NoError;
}

}  // namespace

TokenProtector::TokenProtector(const Key &key) : key_(key) {
    ensureSodium();
}

TokenProtector::~TokenProtector() {
    sodium_memzero(key_.data(), key_.size());
}

TokenProtector::Key TokenProtector::randomKey() {
    ensureSodium();
    Key key{};
    crypto_secretbox_keygen(key.data());
    return key;
}

QString TokenProtector::keyFilePath(const QString &storeFolder) {
    return QDir::cleanPath(QFileInfo(storeFolder).absoluteFilePath()) + QStringLiteral(".key");
}

std::shared_ptr<TokenProtector> TokenProtector::forStoreFolder(const QString &storeFolder) {
    const QString file = keyFilePath(storeFolder);
    if (auto key = readKeyFile(file)) return std::make_shared<TokenProtector>(*key);

    const QString name = keychainKeyName(storeFolder);
    bool reachable = false;
    if (auto key = keyFromKeyring(name, reachable)) return std::make_shared<TokenProtector>(*key);

    const Key key = randomKey();
    if (reachable && keyToKeyring(name, key)) return std::make_shared<TokenProtector>(key);
    if (!writeKeyFile(file, key))
        qWarning().noquote() << "Token key file could not be written; tokens last this session only:" << file;
    return std::make_shared<TokenProtector>(key);
}

std::string TokenProtector::protect(const std::string &plain) const {
    std::string packed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto *out = reinterpret_cast<unsigned char *>(packed.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.data()), plain.size(), out,
                          key_.data());
    const QByteArray text = QByteArray(packed.data(), static_cast<qsizetype>(packed.size())).toBase64();
    sodium_memzero(packed.data(), packed.size());
    return std::string(kSealedPrefix) + text.toStdString();
}

bool TokenProtector::isSealed(const std::string &text) {
    return text.compare(0, sizeof(kSealedPrefix) - 1, kSealedPrefix) == 0;
}

std::optional<std::string> TokenProtector::reveal(const std::string &sealed) const {
    const std::size_t prefix = sizeof(kSealedPrefix) - 1;
    if (sealed.compare(0, prefix, kSealedPrefix) != 0) return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromRawData(sealed.data() + prefix, static_cast<qsizetype>(sealed.size() - prefix)),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const QByteArray &bytes = *decoded;
    const std::size_t head = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (static_cast<std::size_t>(bytes.size()) < head) return std::nullopt;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    std::string plain(static_cast<std::size_t>(bytes.size()) - head, '\0');
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char *>(plain.data()), in + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(bytes.size()) - crypto_secretbox_NONCEBYTES, in,
            key_.data()) != 0)
        return std::nullopt;
    return plain;
}

}  // namespace kelvaro::db
