/*
 * Builds shared media items and turns the small records into text or JSON. Each toText overload
 * makes its values into strings and hands the pairs to mapText, so the order written here is the
 * order printed. A picked item starts with a local path and waits for its upload; a stored one
 * starts with an address and counts as done.
 */
#include "common/value_records.h"

#include <QLocale>
#include <cmath>

#include "common/media_cache.h"
#include "common/text_format.h"

namespace kelvaro {

QString valueText(const std::optional<QString> &text) {
    return text ? *text : QStringLiteral("null");
}

// A bare string literal would land in this overload, because pointer to bool is preferred to
// building an optional; pass a QString instead.
QString valueText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString valueText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    // Infinity and NaN are dealt with before the formatting, as the ".0" step below would
    // otherwise add a fraction to their names.
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // The shortest form of 1.0 is "1", which becomes "1.0"; a text with an exponent such as
    // "1e+20" is left alone.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

MediaItemRef pickedMediaItem(const QString &path, bool isImage) {
    auto item = std::make_shared<MediaItem>();
    item->localUrl = path;
    item->isImage = isImage;
    item->removable = true;
    item->uploadStatus = mediaUploading;
    return item;
}

MediaItemRef storedMediaItem(const QString &address) {
    auto item = std::make_shared<MediaItem>();
    item->url = address;
    item->isImage = isImagePath(address);
    item->removable = true;
    item->uploadStatus = mediaUploadDone;
    return item;
}

nlohmann::ordered_json mediaItemToJson(const MediaItem &item) {
    const auto text = [](const std::optional<QString> &value) {
        return value ? nlohmann::ordered_json(value->toStdString()) : nlohmann::ordered_json(nullptr);
    };
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["placeHolder"] = text(item.placeHolder);
    out["localUrl"] = text(item.localUrl);
    out["url"] = text(item.url);
    out["isImage"] = item.isImage;
    return out;
}

QString toText(const MediaItem &item) {
    return mapText({{QStringLiteral("placeHolder"), valueText(item.placeHolder)},
                    {QStringLiteral("localUrl"), valueText(item.localUrl)},
                    {QStringLiteral("url"), valueText(item.url)},
                    {QStringLiteral("isImage"), valueText(item.isImage)}});
}

QString toText(const MapPoint &point) {
    return mapText({{QStringLiteral("lat"), valueText(point.lat)},
                    {QStringLiteral("lng"), valueText(point.lng)},
                    {QStringLiteral("id"), valueText(point.id)}});
}

QString toText(const GridLayoutInfo &grid) {
    // spanCount goes through QString::number because an int is ambiguous between the bool and
    // double overloads of valueText.
    return mapText({{QStringLiteral("spanCount"), QString::number(grid.spanCount)},
                    {QStringLiteral("width"), valueText(grid.width)},
                    {QStringLiteral("height"), valueText(grid.height)},
                    {QStringLiteral("aspectRatio"), valueText(grid.aspectRatio)}});
}

QString districtText(const std::optional<QString> &title, const std::optional<QString> &serverId) {
    return QStringLiteral("district ==> ") + valueText(title) + QLatin1Char('(') + valueText(serverId) +
           QLatin1Char(')');
}

}  // namespace kelvaro
