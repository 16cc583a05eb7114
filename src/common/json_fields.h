#pragma once
// Lenient field access for outside records whose fields are all optional: a missing field or
// one of another type reads as none, and none is not written back.

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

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

// A value as JSON: texts as UTF-8, text lists as arrays, numbers and truth values as they are.
template <class T>
nlohmann::ordered_json jsonFromValue(const T &value) {
    if constexpr (std::is_same_v<T, QString>)
        return value.toStdString();
    else if constexpr (std::is_same_v<T, QStringList>)
        return textListJson(value);
    else
        return value;
}

// Writes a set value and leaves an unset one out.
template <class T>
void putOptional(nlohmann::ordered_json &json, const char *key, const std::optional<T> &value) {
    if (value) json[key] = jsonFromValue(*value);
}

// A set value as JSON, an unset one as null.
template <class T>
nlohmann::ordered_json jsonOrNull(const std::optional<T> &value) {
    return value ? jsonFromValue(*value) : nlohmann::ordered_json(nullptr);
}

inline void putOptionalText(nlohmann::ordered_json &json, const char *key,
                            const std::optional<QString> &value) {
    putOptional(json, key, value);
}

}  // namespace kelvaro
