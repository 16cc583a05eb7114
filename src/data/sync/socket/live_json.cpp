#include "data/sync/socket/live_json.h"

namespace kelvaro::sync::live {

namespace {

const Json &nullJson() {
    static const Json n = nullptr;
    return n;
}

[[noreturn]] void wrongType(const char *key, const char *expected) {
    throw LiveInputError(std::string("\"") + key + "\" is not " + expected);
}

}  // namespace

const Json &valueAt(const Json &object, const char *key) {
    if (!object.is_object()) return nullJson();
    auto it = object.find(key);
    return it == object.end() ? nullJson() : *it;
}

bool has(const Json &object, const char *key) {
    return !valueAt(object, key).is_null();
}

std::optional<QString> optText(const Json &object, const char *key) {
    const Json &v = valueAt(object, key);
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) wrongType(key, "a text");
    return QString::fromStdString(v.get<std::string>());
}

QString text(const Json &object, const char *key) {
    auto v = optText(object, key);
    if (!v) wrongType(key, "a text");
    return *v;
}

std::optional<std::int64_t> optInt(const Json &object, const char *key) {
    const Json &v = valueAt(object, key);
    if (v.is_null()) return std::nullopt;
    if (!v.is_number_integer()) wrongType(key, "an integer");
    return v.get<std::int64_t>();
}

std::int64_t integer(const Json &object, const char *key) {
    auto v = optInt(object, key);
    if (!v) wrongType(key, "an integer");
    return *v;
}

std::optional<bool> optBool(const Json &object, const char *key) {
    const Json &v = valueAt(object, key);
    if (v.is_null()) return std::nullopt;
    if (!v.is_boolean()) wrongType(key, "a truth value");
    return v.get<bool>();
}

const Json *optObject(const Json &object, const char *key) {
    const Json &v = valueAt(object, key);
    if (v.is_null()) return nullptr;
    if (!v.is_object()) wrongType(key, "an object");
    return &v;
}

const Json &object(const Json &object, const char *key) {
    const Json *v = optObject(object, key);
    if (v == nullptr) wrongType(key, "an object");
    return *v;
}

const Json *optList(const Json &object, const char *key) {
    const Json &v = valueAt(object, key);
    if (v.is_null()) return nullptr;
    if (!v.is_array()) wrongType(key, "a list");
    return &v;
}

const Json &list(const Json &object, const char *key) {
    const Json *v = optList(object, key);
    if (v == nullptr) wrongType(key, "a list");
    return *v;
}

QString textOf(const Json &value, const char *what) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    wrongType(what, "a text");
}

std::optional<QStringList> optTextList(const Json &object, const char *key) {
    const Json *v = optList(object, key);
    if (v == nullptr) return std::nullopt;
    QStringList out;
    for (const Json &item : *v) out.push_back(textOf(item, key));
    return out;
}

}  // namespace kelvaro::sync::live
