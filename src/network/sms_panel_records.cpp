/*
 * Converts the SMS panel's JSON to plain structs and back, and puts up with incomplete data. A
 * number or list that is missing, null or of the wrong type is read as none rather than failing
 * the whole record. SmsPanel reads and writes its nested lists through the templates listOf and
 * listJson, and numbers pass through wholeNumberOf. Keys without a field in the structs are
 * dropped, so writing a record back does not restore them.
 */
#include "network/sms_panel_records.h"

#include "common/json_fields.h"

#include <cmath>
#include <limits>

namespace kelvaro {

namespace {

// Folds three cases into nullptr: not a map, no such key, and a null value. The pointer leads into
// `map` and is good only while that lives unchanged.
const Json *field(const Json &map, const char *key) {
    if (!map.is_object()) return nullptr;
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return nullptr;
    return &*it;
}

std::optional<std::int64_t> numberOf(const Json &map, const char *key) {
    const Json *v = field(map, key);
    return v ? wholeNumberOf(*v) : std::nullopt;
}

// None means there was no list; an empty vector means a list without usable entries. Entries that
// are not maps are skipped, so [{}, 3] gives one element.
template <class T>
std::optional<std::vector<T>> listOf(const Json &map, const char *key) {
    const Json *v = field(map, key);
    if (!v || !v->is_array()) return std::nullopt;
    std::vector<T> out;
    for (const Json &entry : *v) {
        if (entry.is_object()) out.push_back(T::fromJson(entry));
    }
    return out;
}

template <class T>
Json listJson(const std::optional<std::vector<T>> &list) {
    // Keeps none apart from empty: none is written as null, an empty list as [].
    if (!list) return Json(nullptr);
    Json out = Json::array();
    for (const T &entry : *list) out.push_back(entry.toJson());
    return out;
}

}  // namespace

std::optional<std::int64_t> wholeNumberOf(const Json &value) {
    if (value.is_number_integer()) {
        // The JSON library counts unsigned numbers as integers too, so they are tested separately:
        // a value above the signed maximum would turn negative if read as int64.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
            return std::int64_t(u);
        }
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        // trunc cuts toward zero: 2.9 gives 2 and -2.9 gives -2. The bound 9.2e18 lies just below
        // 2^63 (about 9.223e18), because casting a double beyond the target's range is undefined.
        const double d = std::trunc(value.get<double>());
        // Out of range or not finite: no whole number can stand for it.
        if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

SmsTemplate SmsTemplate::fromJson(const Json &map) {
    // The values are matched to the fields by position, so their order must follow the struct; two
    // swapped texts would still compile.
    return {optionalJsonText(map, "id"), optionalJsonText(map, "subject"), optionalJsonText(map, "content"), numberOf(map, "type")};
}

Json SmsTemplate::toJson() const {
    Json out = Json::object();
    out["id"] = jsonOrNull(id);
    out["subject"] = jsonOrNull(subject);
    out["content"] = jsonOrNull(content);
    out["type"] = jsonOrNull(type);
    return out;
}

SmsProviderSettings SmsProviderSettings::fromJson(const Json &map) {
    return {numberOf(map, "provider"), optionalJsonText(map, "token"),  optionalJsonText(map, "username"),
            optionalJsonText(map, "password"),   optionalJsonText(map, "sender"), numberOf(map, "updatedAt")};
}

Json SmsProviderSettings::toJson() const {
    Json out = Json::object();
    out["provider"] = jsonOrNull(provider);
    out["token"] = jsonOrNull(token);
    out["username"] = jsonOrNull(username);
    out["password"] = jsonOrNull(password);
    out["sender"] = jsonOrNull(sender);
    out["updatedAt"] = jsonOrNull(updatedAt);
    return out;
}

SmsProvider SmsProvider::fromJson(const Json &map) {
    return {numberOf(map, "id"), optionalJsonText(map, "type"), optionalJsonText(map, "name")};
}

Json SmsProvider::toJson() const {
    Json out = Json::object();
    out["id"] = jsonOrNull(id);
    out["type"] = jsonOrNull(type);
    out["name"] = jsonOrNull(name);
    return out;
}

std::optional<SmsPanel> SmsPanel::fromJson(const Json &map) {
    const std::optional<QString> id = optionalJsonText(map, "_id");
    // A panel cannot exist without its id; the other parts may be absent and stay none.
    if (!id) return std::nullopt;
    SmsPanel panel;
    panel.id = *id;
    panel.userRef = optionalJsonText(map, "user_ref");
    panel.config = listOf<SmsProviderSettings>(map, "config");
    panel.templates = listOf<SmsTemplate>(map, "template");
    return panel;
}

Json SmsPanel::toJson() const {
    Json out = Json::object();
    out["_id"] = id.toStdString();
    out["user_ref"] = jsonOrNull(userRef);
    out["config"] = listJson(config);
    out["template"] = listJson(templates);
    return out;
}

std::optional<std::vector<SmsProvider>> providersFromAnswer(const Json &answer) {
    const Json *data = field(answer, "data");
    if (!data || !data->is_array()) return std::nullopt;
    std::vector<SmsProvider> out;
    for (const Json &entry : *data) {
        if (entry.is_object()) out.push_back(SmsProvider::fromJson(entry));
    }
    return out;
}

}  // namespace kelvaro
