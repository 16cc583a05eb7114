#include "platform/shell_links.h"

#include <QDebug>
#include <QDesktopServices>

namespace kelvaro::platform {

bool isWebLink(const QUrl &url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

bool openUrlText(const QString &text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!isWebLink(url)) {
        qWarning().noquote() << "link not opened:" << text;
        return false;
    }
    return QDesktopServices::openUrl(url);
}

}  // namespace kelvaro::platform
