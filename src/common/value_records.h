#pragma once
// Small shared value records that compare by their fields and print as map text.

#include <QString>
#include <optional>

namespace kelvaro {

// Text of a value as the records print it: "null" for none, "true"/"false", and reals always
// with a decimal point ("1.0").
QString valueText(const std::optional<QString> &text);
QString valueText(bool value);
QString valueText(double value);

// A picture or video of a property file.
struct MediaItem {
    std::optional<QString> placeHolder;
    std::optional<QString> localUrl;
    std::optional<QString> url;
    bool isImage = true;

    // Equal when both addresses are equal; the placeholder and the kind do not count.
    friend bool operator==(const MediaItem &a, const MediaItem &b) {
        return a.localUrl == b.localUrl && a.url == b.url;
    }
};

// "{placeHolder: …, localUrl: …, url: …, isImage: …}".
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
