#pragma once
// Where media copies live and how they are named. Every cached picture is named by
// imageCacheName of its address, whoever downloads, saves or shares it.

#include <QString>

namespace kelvaro {

// The lower-case hexadecimal MD5 of the address's UTF-8 bytes.
QString imageCacheName(const QString &address);
// "cacheimage" in the user's own cache location, made when missing; only the user may enter it
// (mode 0700), so no one else reads the customers' media or plants a file under a known name.
QString imageCacheFolder();
// imageCacheFolder() + "/" + imageCacheName(address).
QString imageCachePath(const QString &address);
// The cache name of any other medium (attachments, voice messages, videos): imageCacheName of
// the whole address followed by its checked fileExtension, so two addresses that end in the same
// segment never share a file, and a name is never "", "." or "..".
QString mediaCacheName(const QString &address);
// "cachevideo" beside imageCacheFolder(), made and kept private the same way.
QString videoCacheFolder();

// Whether a local file may be played or shown as a medium that came from outside: an existing
// file whose real path (links resolved) lies inside the application's cache or temp folder
// (application support + "/cache" or "/temp") or the picture and video caches. Anything else,
// an address with a scheme included, is never opened.
bool isAppMediaFile(const QString &path);

// The folder "kelvaro" in the user's Documents (copies made for sharing) or Downloads (saved
// media) folder, made when missing; "" when it cannot be made.
QString kelvaroDocumentsFolder();
QString kelvaroDownloadsFolder();

// The text after the last "/" ("\" counts as "/"), without a query or fragment.
QString fileBaseName(const QString &path);
// "." and the base name's extension when that is 1 to 5 ASCII letters or digits, else "":
// an extension never carries a folder, a query or another name into a file name.
QString fileExtension(const QString &path);
// The extension, in lower case, is .jpg, .png, .bmp, .jpeg, .gif, .heic, .heif or .webp.
bool isImagePath(const QString &address);

}  // namespace kelvaro
