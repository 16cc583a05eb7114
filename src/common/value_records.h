#pragma once
// Small shared value records that compare by their fields and print as map text.

#include <QByteArray>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace kelvaro {

// Text of a value as the records print it: "null" for none, "true"/"false", and reals always
// with a decimal point ("1.0").
QString valueText(const std::optional<QString> &text);
QString valueText(bool value);
QString valueText(double value);

// The numbers stored in MediaItem::uploadStatus. Other numbers are allowed (a chat attachment
// preview uses -2); a tile shows them with neither progress nor failure.
enum MediaUploadStatus : int {
    mediaUploading = 0,  // uploading, or waiting to be uploaded
    mediaUploadDone = 1,
    mediaUploadFailed = 2,
};

// A photo or video of something being edited. The list that holds it owns it; tiles and the
// upload queue change the upload fields in place, so holders keep items behind a shared
// pointer (MediaItemRef) and copies of a state see the same item.
struct MediaItem {
    // Asset path of a substitute picture, shown when there is neither a local file nor bytes.
    std::optional<QString> placeHolder;
    // A picked local file.
    std::optional<QString> localUrl;
    // The address on the server; an item with one counts as uploaded.
    std::optional<QString> url;
    // A picture held in memory, sent when there is no local file.
    std::optional<QByteArray> bytes;
    bool isImage = true;
    bool removable = false;
    int uploadStatus = mediaUploading;
    // An upload of this item is running; no second one starts meanwhile.
    bool uploading = false;
    // Removed while uploading: the failure that follows is not shown.
    bool cancelRequested = false;

    // Equal when both addresses are equal; the placeholder, the kind and the upload fields do not count.
    friend bool operator==(const MediaItem &a, const MediaItem &b) {
        return a.localUrl == b.localUrl && a.url == b.url;
    }
};

using MediaItemRef = std::shared_ptr<MediaItem>;

inline bool mediaItemEquals(const MediaItem &a, const MediaItem &b) {
    return a == b;
}

// A picked photo or video: not yet uploaded, removable.
MediaItemRef pickedMediaItem(const QString &path, bool isImage);
// A document the server already holds: done, removable, a picture by its address's extension.
MediaItemRef storedMediaItem(const QString &address);

// {placeHolder, localUrl, url, isImage} in that order, none as null; the bytes are left out.
nlohmann::ordered_json mediaItemToJson(const MediaItem &item);

// The text of mediaItemToJson: "{placeHolder: …, localUrl: …, url: …, isImage: …}".
QString toText(const MediaItem &item);

// A point on the map.
struct MapPoint {
    std::optional<QString> id;
    double lat = 0;
    double lng = 0;

    friend bool operator==(const MapPoint &, const MapPoint &) = default;
};

// "{lat: …, lng: …, id: …}".
QString toText(const MapPoint &point);

// The column count and tile size a grid lays out with.
struct GridLayoutInfo {
    int spanCount = 0;
    double width = 0;
    double height = 0;
    double aspectRatio = 0;

    friend bool operator==(const GridLayoutInfo &, const GridLayoutInfo &) = default;
};

// "{spanCount: …, width: …, height: …, aspectRatio: …}".
QString toText(const GridLayoutInfo &grid);

// How a district prints: "district ==> " + title + "(" + serverId + ")", "null" for a missing one.
QString districtText(const std::optional<QString> &title, const std::optional<QString> &serverId);

}  // namespace kelvaro
