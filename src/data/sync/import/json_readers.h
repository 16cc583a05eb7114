#pragma once
// Typed readers of one key of a decoded JSON object. Every record import reads the service's
// records through them: a value of another type (or null where none is allowed) fails with a
// JsonTypeError naming the key, so a malformed record ends its import cleanly.

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace kelvaro::sync {

using Json = nlohmann::ordered_json;

class JsonTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value under `key`, or null when the key is absent (or `object` is no object).
const Json *jsonValue(const Json &object, std::string_view key);
bool jsonHas(const Json &object, std::string_view key);

// Text or none (absent or null).
std::optional<QString> jsonString(const Json &object, std::string_view key);
// Text; absent or null fails.
QString jsonRequiredString(const Json &object, std::string_view key);
// The same as UTF-8 bytes inside `object`, with the same errors.
std::optional<std::string_view> jsonStringView(const Json &object, std::string_view key);
std::string_view jsonRequiredStringView(const Json &object, std::string_view key);
// Integer or none.
std::optional<std::int64_t> jsonInt(const Json &object, std::string_view key);
// Integer; absent or null fails.
std::int64_t jsonGetInt(const Json &object, std::string_view key);
// Any number, cut toward zero; absent, null, another type or a real outside 64 bits fails.
std::int64_t jsonGetWholeNumber(const Json &object, std::string_view key);
// Truth value; absent or null fails.
bool jsonGetBool(const Json &object, std::string_view key);
// Truth value or none.
std::optional<bool> jsonBool(const Json &object, std::string_view key);
// A number of either kind as a real, or none.
std::optional<double> jsonGetDouble(const Json &object, std::string_view key);
// List; absent or null fails.
const Json &jsonGetList(const Json &object, std::string_view key);
// List or none (null pointer).
const Json *jsonList(const Json &object, std::string_view key);
// Object; absent or null fails.
const Json &jsonMap(const Json &object, std::string_view key);
// Object or none (null pointer).
const Json *jsonMapOrNull(const Json &object, std::string_view key);

// One element of a list as text / integer (a wrong type fails).
QString jsonElementString(const Json &element, std::string_view listKey);
std::int64_t jsonElementInt(const Json &element, std::string_view listKey);
std::string_view jsonElementStringView(const Json &element, std::string_view listKey);
// Any value as the text the service means by it: a text as it is, a number in decimal.
QString jsonValueText(const Json &value);

}  // namespace kelvaro::sync
