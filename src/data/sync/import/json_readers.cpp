/*
 * Looks up a key in a decoded JSON object and turns its value into one C++ type, or throws
 * JsonTypeError through fail. The keyed readers start from jsonValue and then differ in whether an
 * absent key or a null gives none or an error. The view readers make the checks for texts and lend
 * bytes owned by the JSON document, while the QString readers convert those bytes into a text of
 * their own. List elements have separate readers that name the list in the error.
 */
#include "data/sync/import/json_readers.h"

#include <cmath>
#include <string>

namespace kelvaro::sync {
namespace {

// Being noreturn lets callers use the value straight after their check, and lets intOf end without
// a return.
[[noreturn]] void fail(std::string_view key, const char *wanted) {
    throw JsonTypeError("record key \"" + std::string(key) + "\" is not " + wanted);
}

// The caller must have checked that the value is a text, since get_ref throws the library's own
// error otherwise. The view borrows the string inside v, so it must not outlive that value or a
// change to it.
std::string_view bytesOf(const Json &v) {
    return v.get_ref<const std::string &>();
}

QString textOf(const Json &v) {
    const std::string_view s = bytesOf(v);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::int64_t intOf(const Json &v, std::string_view key) {
    if (v.is_number_integer()) {
        // An unsigned value above INT64_MAX, such as 9223372036854775808, would come out negative
        // from the conversion below, so it is refused.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            fail(key, "a 64-bit integer");
        return v.get<std::int64_t>();
    }
    fail(key, "an integer");
}

}  // namespace

const Json *jsonValue(const Json &object, std::string_view key) {
    // A non-object gives null like a missing key, so the optional readers see none and the
    // required ones fail. A key that holds JSON null still gives a pointer, to that null value.
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool jsonHas(const Json &object, std::string_view key) {
    return jsonValue(object, key) != nullptr;
}

std::optional<std::string_view> jsonStringView(const Json &object, std::string_view key) {
    const Json *v = jsonValue(object, key);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_string()) fail(key, "a text");
    return bytesOf(*v);
}

std::optional<QString> jsonString(const Json &object, std::string_view key) {
    const auto bytes = jsonStringView(object, key);
    if (!bytes) return std::nullopt;
    return QString::fromUtf8(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

std::string_view jsonRequiredStringView(const Json &object, std::string_view key) {
    const Json *v = jsonValue(object, key);
    if (!v || !v->is_string()) fail(key, "a text");
    return bytesOf(*v);
}

QString jsonRequiredString(const Json &object, std::string_view key) {
    const std::string_view bytes = jsonRequiredStringView(object, key);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<std::int64_t> jsonInt(const Json &object, std::string_view key) {
    const Json *v = jsonValue(object, key);
    if (!v || v->is_null()) return std::nullopt;
    return intOf(*v, key);
}

std::int64_t jsonGetInt(const Json &object, std::string_view key) {
    const Json *v = jsonValue(object, key);
    if (!v || v->is_null()) fail(key, "an integer");
    return intOf(*v, key);
}

std::int64_t jsonGetWholeNumber(const Json &object, std::string_view key) {
    const Json *v = jsonValue(object, key);
    if (!v || !v->is_number()) fail(key, "a number");
    if (!v->is_number_float()) return intOf(*v, key);
    // The cut comes before the range check: 3.9 gives 3 and -2.7 gives -2. Infinities and NaN pass
    // through trunc and are refused next.
    const double real = std::trunc(v->get<double>());
    // 2^63 itself is out of range; the cast of anything outside is undefined.
    if (!std::isfinite(real) || real < -9223372036854775808.0 || real >= 9223372036854775808.0)
        fail(key, "a 64-bit number");
    return static_cast<std::int64_t>(real);
}

bool jsonGetBool(const Json &object, std::string_view key) {
    const Json *v = jsonValue(object, key);
    if (!v || !v->is_boolean()) fail(key, "a truth value");
    return v->get<bool>();
}

std::optional<bool> jsonBool(const Json &object, std::string_view key) {
    const Json *v = jsonValue(object, key);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_boolean()) fail(key, "a truth value");
    return v->get<bool>();
}

std::optional<double> jsonGetDouble(const Json &object, std::string_view key) {
    const Json *v = jsonValue(object, key);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_number()) fail(key, "a number");
    return v->get<double>();
}

const Json &jsonGetList(const Json &object, std::string_view key) {
    const Json *v = jsonValue(object, key);
    if (!v || !v->is_array()) fail(key, "a list");
    return *v;
}

const Json *jsonList(const Json &object, std::string_view key) {
    const Json *v = jsonValue(object, key);
    if (!v || v->is_null()) return nullptr;
    if (!v->is_array()) fail(key, "a list");
    return v;
}

const Json &jsonMap(const Json &object, std::string_view key) {
    const Json *v = jsonValue(object, key);
    if (!v || !v->is_object()) fail(key, "an object");
    return *v;
}

const Json *jsonMapOrNull(const Json &object, std::string_view key) {
    const Json *v = jsonValue(object, key);
    if (!v || v->is_null()) return nullptr;
    if (!v->is_object()) fail(key, "an object");
    return v;
}

std::string_view jsonElementStringView(const Json &element, std::string_view listKey) {
    if (!element.is_string()) fail(listKey, "a list of texts");
    return bytesOf(element);
}

QString jsonElementString(const Json &element, std::string_view listKey) {
    const std::string_view bytes = jsonElementStringView(element, listKey);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::int64_t jsonElementInt(const Json &element, std::string_view listKey) {
    if (!element.is_number_integer()) fail(listKey, "a list of integers");
    return intOf(element, listKey);
}

// A text is returned directly because dump would put quotes round it. The number 5 becomes "5",
// and JSON null becomes the word null, not an empty text.
QString jsonValueText(const Json &value) {
    if (value.is_string()) return textOf(value);
    if (value.is_null()) return QStringLiteral("null");
    return QString::fromStdString(value.dump());
}

}  // namespace kelvaro::sync
