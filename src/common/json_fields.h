#pragma once
// Lenient field access for outside records whose fields are all optional: a missing field or
// one of another type reads as none, and none is not written back.

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace kelvaro {

inline std::optional<QString> optionalJsonText(const nlohmann::ordered_json &json, const char *key) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// A list of texts as a JSON array, in its order.
inline nlohmann::ordered_json textListJson(const QStringList &list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const QString &t : list) out.push_back(t.toStdString());
    return out;
}

inline void putOptionalText(nlohmann::ordered_json &json, const char *key,
                            const std::optional<QString> &value) {
    if (value) json[key] = value->toStdString();
}

}  // namespace kelvaro
