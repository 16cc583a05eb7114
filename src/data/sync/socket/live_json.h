#pragma once
// Typed reads of the live-update messages' JSON. A missing optional value (or null) reads as
// none; a value of another type throws LiveInputError naming the key, before anything is written.

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace kelvaro::sync::live {

using Json = nlohmann::ordered_json;

class LiveInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value under the key, or null when the object has none (or is no object).
const Json &valueAt(const Json &object, const char *key);
bool has(const Json &object, const char *key);

std::optional<QString> optText(const Json &object, const char *key);
QString text(const Json &object, const char *key);
std::optional<std::int64_t> optInt(const Json &object, const char *key);
std::int64_t integer(const Json &object, const char *key);
std::optional<bool> optBool(const Json &object, const char *key);
// An object; an absent optional one reads as none.
const Json *optObject(const Json &object, const char *key);
const Json &object(const Json &object, const char *key);
const Json *optList(const Json &object, const char *key);
const Json &list(const Json &object, const char *key);
// A list of texts; none when the key is absent.
std::optional<QStringList> optTextList(const Json &object, const char *key);
// The value, which must be a text.
QString textOf(const Json &value, const char *what);

}  // namespace kelvaro::sync::live
