#pragma once
// Opening links that come from the service or from other users with the system's default
// handler: web links, phone numbers and e-mail addresses, each through its own opener, so a
// text can never start a local program or open a local file.

#include <QString>
#include <QUrl>
#include <optional>

#include "common/link_spans.h"

namespace kelvaro::platform {

// http or https with a host.
bool isWebLink(const QUrl &url);

// Opens the text as a link when it is a web link; false (and nothing opened) otherwise.
bool openUrlText(const QString &text);

// "tel:" and the number, for a text of digits and hyphens with an optional leading "+".
bool openPhoneText(const QString &text);

// "mailto:" and the address, for a text with one "@" and no ":", "/" or blank; characters
// that would start the address's headers or fragment are escaped.
bool openMailText(const QString &text);

// "geo:<lat>,<lng>" from the two numbers alone (finite, latitude within ±90, longitude within
// ±180); none otherwise.
std::optional<QString> geoLinkText(double lat, double lng);
// Opens the place with the system's map handler; false when the numbers make no place.
bool openGeoLocation(double lat, double lng);

// Opens an existing local folder in the file manager (never a file: nothing is run); false
// when the path is no folder.
bool openLocalFolder(const QString &path);

// Opens an existing local file with the system's handler of its kind (a workbook, a contact
// card); false for anything that is no regular file or that may be run.
bool openLocalFile(const QString &path);

// The folder part of a file path: up to, not including, its last "/"; none without a "/".
std::optional<QString> containingFolderOf(const QString &filePath);
// Opens the folder that holds the saved file in the file manager; false when the path has no
// folder part or that folder does not exist.
bool openContainingFolder(const QString &filePath);

// The opener of the link's kind.
bool openLinkText(LinkKind kind, const QString &text);

}  // namespace kelvaro::platform
