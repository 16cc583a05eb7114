#pragma once
// Opening links that come from the service with the system's default handler: only web
// links, so a link can never start a local program or open a local file.

#include <QString>
#include <QUrl>

namespace kelvaro::platform {

// http or https with a host.
bool isWebLink(const QUrl &url);

// Opens the text as a link when it is a web link; false (and nothing opened) otherwise.
bool openUrlText(const QString &text);

}  // namespace kelvaro::platform
