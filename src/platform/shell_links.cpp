/*
 * Checks texts and numbers, turns them into a URL and passes it to the desktop's default handler
 * through QDesktopServices. The openers share one pattern: a narrow test for the expected form,
 * false when it fails, then a URL whose scheme is fixed or already checked. openLinkText() chooses
 * an opener by link kind, and openContainingFolder() goes through openLocalFolder() so that the
 * folder test applies there too.
 */
#include "platform/shell_links.h"

#include <cmath>

#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <algorithm>

namespace kelvaro::platform {

namespace {

bool refuse(const QString &text) {
    qWarning().noquote() << "link not opened:" << text;
    return false;
}

bool isPhoneText(const QString &text) {
    if (text.isEmpty()) return false;
    const qsizetype from = text.startsWith(QLatin1Char('+')) ? 1 : 0;
    // A lone "+" has nothing to dial.
    if (from == text.size()) return false;
    // The plain range test takes ASCII digits only; QChar::isDigit() would also accept the digits
    // of other scripts.
    return std::all_of(text.begin() + from, text.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'-'; });
}

bool isMailText(const QString &text) {
    // One "@" with text on both sides: "a@b" passes this test, while "@b", "a@" and "a@b@c" do
    // not.
    if (text.count(QLatin1Char('@')) != 1 || text.startsWith(QLatin1Char('@')) ||
        text.endsWith(QLatin1Char('@')))
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == u':' || c == u'/' || c == u'\\' || c.isSpace() || c.category() == QChar::Other_Control;
    });
}

}  // namespace

bool isWebLink(const QUrl &url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

bool openUrlText(const QString &text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!isWebLink(url)) return refuse(text);
    return QDesktopServices::openUrl(url);
}

bool openPhoneText(const QString &text) {
    if (!isPhoneText(text)) return refuse(text);
    return QDesktopServices::openUrl(QUrl(QStringLiteral("tel:") + text, QUrl::StrictMode));
}

std::optional<QString> geoLinkText(double lat, double lng) {
    // The finiteness test is needed for NaN, which would slip past both range comparisons. The
    // limits themselves, 90 and 180, are accepted.
    if (!std::isfinite(lat) || !std::isfinite(lng) || std::abs(lat) > 90 || std::abs(lng) > 180) return std::nullopt;
    QString out = QStringLiteral("geo:");
    // QString::number() writes a "." whatever the locale, so the comma stays a clear separator:
    // 35.5 and 51.25 give "geo:35.5,51.25".
    out += QString::number(lat, 'g', 12);
    out += QLatin1Char(',');
    out += QString::number(lng, 'g', 12);
    return out;
}

bool openGeoLocation(double lat, double lng) {
    const std::optional<QString> text = geoLinkText(lat, lng);
    if (!text) return false;
    return QDesktopServices::openUrl(QUrl(*text, QUrl::StrictMode));
}

bool openMailText(const QString &text) {
    if (!isMailText(text)) return refuse(text);
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Decoded: a "?", "#" or "%" of the address is escaped, never read as headers or a fragment.
    url.setPath(text, QUrl::DecodedMode);
    if (!url.isValid()) return refuse(text);
    return QDesktopServices::openUrl(url);
}

bool openLocalFolder(const QString &path) {
    if (path.isEmpty() || !QFileInfo(path).isDir()) return refuse(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool openLocalFile(const QString &path) {
    const QFileInfo info(path);
    // isFile() turns folders away, and isExecutable() keeps a program from being launched by its
    // own handler.
    if (path.isEmpty() || !info.isFile() || info.isExecutable()) return refuse(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

std::optional<QString> containingFolderOf(const QString &filePath) {
    // "/a/b.pdf" gives "/a", "/b.pdf" gives "/", and "b.pdf" gives none.
    const qsizetype slash = filePath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return std::nullopt;
    // A file right under the root lies in "/".
    return slash == 0 ? QStringLiteral("/") : filePath.left(slash);
}

bool openContainingFolder(const QString &filePath) {
    const std::optional<QString> folder = containingFolderOf(filePath);
    if (!folder) return refuse(filePath);
    return openLocalFolder(*folder);
}

bool openLinkText(LinkKind kind, const QString &text) {
    switch (kind) {
        case LinkKind::web:
            return openUrlText(text);
        case LinkKind::phone:
            return openPhoneText(text);
        case LinkKind::email:
            return openMailText(text);
    }
    return false;
}

}  // namespace kelvaro::platform
