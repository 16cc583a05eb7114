#pragma once
// Access and refresh tokens never sit in the store in the clear: the User binding seals them
// with a secret key (XSalsa20-Poly1305) before they are written and opens them when read.
// The key lives in the operating system's keyring where one is reachable, else in a key file
// with mode 0600 beside the store folder.

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>

namespace kelvaro::db {

class TokenProtector {
public:
    static constexpr std::size_t kKeySize = 32;
    using Key = std::array<unsigned char, kKeySize>;

    explicit TokenProtector(const Key &key);
    ~TokenProtector();
    TokenProtector(const TokenProtector &) = delete;
    TokenProtector &operator=(const TokenProtector &) = delete;

    // A fresh random key.
    static Key randomKey();

    // The key of the store in `storeFolder`: an existing key file beside the folder, else the
    // keyring's entry, else a new key (kept in the keyring, or in a new 0600 key file when the
    // keyring cannot be reached).
    static std::shared_ptr<TokenProtector> forStoreFolder(const QString &storeFolder);

    // Where the key file of a store folder lies ("<folder>.key" in the same parent folder).
    static QString keyFilePath(const QString &storeFolder);

    // The sealed text form of a token: a fixed prefix and the base64 of nonce and box.
    std::string protect(const std::string &plain) const;

    // Whether the text has the sealed form (under whatever key).
    static bool isSealed(const std::string &text);

    // The plain token again; none when the text was not sealed with this key or is damaged.
    std::optional<std::string> reveal(const std::string &sealed) const;

private:
    Key key_;
};

}  // namespace kelvaro::db
