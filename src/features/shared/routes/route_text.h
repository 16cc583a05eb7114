#pragma once
// The one way a route's text is read: the bounded JSON reader, an object, then the route's own
// reader of that object. Any step that refuses gives none and a log line naming the route, so
// the page's holder stays at its start instead of throwing into the event loop.
//
//   if (auto args = readRoute<MatchFilterArgs>("match_filter", text, matchFilterArgsFromJson)) …

#include <QByteArray>
#include <QDebug>
#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "common/json_reader.h"

namespace kelvaro::routes {

// The compact text a route's writer gives for its JSON object.
inline QString routeJsonText(const nlohmann::ordered_json &json) {
    return QString::fromStdString(json.dump());
}

template <typename Args, typename Read>
std::optional<Args> readRoute(const char *route, const QString &text, Read read) {
    try {
        const QByteArray bytes = text.toUtf8();
        const auto map = parseJsonBounded(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        if (!map.is_object()) throw std::runtime_error("not a JSON object");
        return read(map);
    } catch (const std::exception &error) {
        qWarning().noquote() << route << "route: unreadable arguments:" << error.what();
        return std::nullopt;
    }
}

}  // namespace kelvaro::routes
