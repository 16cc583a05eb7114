/*
 * Converts account JSON to typed records and back. Reading goes through small helpers that treat a
 * missing key and null alike and throw on a value of the wrong kind; the record readers combine
 * them and recurse into nested objects and lists. Writing goes through the overloads of out,
 * chosen by field type, which turn an absent value into null. Because the JSON type keeps
 * insertion order, the order of statements in a writer is the order of its keys.
 */
#include "data/sync/account_records.h"

#include <cmath>

#include "common/json_fields.h"

namespace kelvaro::login {

namespace {

// Being noreturn lets a reader such as integer end on this call without a return value.
[[noreturn]] void fail(std::string_view key, const char *expected) {
    throw AccountRecordError("account record: \"" + std::string(key) + "\" is not " + expected);
}

// Gives a pointer into the map, valid only while that map lives unchanged. The object check comes
// first because find on a non-object simply reports nothing found, and a wrong value would then
// read as a record with every field absent.
const Json *present(const Json &map, std::string_view key) {
    if (!map.is_object()) throw AccountRecordError("account record: not an object");
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return nullptr;
    return &*it;
}

OptText textOf(const Json &map, std::string_view key) {
    const Json *v = present(map, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) fail(key, "a text");
    return QString::fromStdString(v->get<std::string>());
}

// Only absence or null is refused; an empty string counts as present.
QString requiredText(const Json &map, std::string_view key) {
    OptText v = textOf(map, key);
    if (!v) fail(key, "present");
    return *v;
}

// Any number, cut towards zero.
OptInt integer(const Json &map, std::string_view key) {
    const Json *v = present(map, key);
    if (!v) return std::nullopt;
    // Integers are taken before floats so they never pass through a double, which cannot hold
    // every whole number above 2^53: 9007199254740993 would become 9007199254740992.
    if (v->is_number_integer()) return v->get<std::int64_t>();
    // Cuts rather than rounds: 2.9 gives 2 and -2.9 gives -2.
    if (v->is_number_float()) return static_cast<std::int64_t>(std::trunc(v->get<double>()));
    fail(key, "a number");
}

std::optional<bool> boolean(const Json &map, std::string_view key) {
    const Json *v = present(map, key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) fail(key, "a truth value");
    return v->get<bool>();
}

// T must be named by the caller, since it appears only in the result; Read is deduced. Absent or
// null gives no value without calling the reader.
template <class T, class Read>
std::optional<T> nested(const Json &map, std::string_view key, Read read) {
    const Json *v = present(map, key);
    if (!v) return std::nullopt;
    if (!v->is_object()) fail(key, "an object");
    try {
        return read(*v);
    } catch (const sync::JsonTypeError &error) {
        // A shared record reader: the account's own error, so one kind reaches the callers.
        throw AccountRecordError(std::string("account record: ") + error.what());
    }
}

// An empty array yields an empty vector, which differs from an absent list: it is written back as
// [] and not null. One element that the reader rejects throws away the whole list.
template <class T, class Read>
std::optional<std::vector<T>> list(const Json &map, std::string_view key, Read read) {
    const Json *v = present(map, key);
    if (!v) return std::nullopt;
    if (!v->is_array()) fail(key, "a list");
    std::vector<T> out;
    out.reserve(v->size());
    for (const Json &e : *v) out.push_back(read(e));
    return out;
}

// Copies the element whole, so keys unknown to this code survive reading and writing, in their
// order.
Json objectElement(const Json &e) {
    if (!e.is_object()) throw AccountRecordError("account record: a list element is not an object");
    return e;
}

// Elements follow the same cut as integer, but null is an error here, as a list has no place for a
// missing number.
std::int64_t intElement(const Json &e) {
    if (e.is_number_integer()) return e.get<std::int64_t>();
    if (e.is_number_float()) return static_cast<std::int64_t>(std::trunc(e.get<double>()));
    throw AccountRecordError("account record: a list element is not a number");
}

Json out(const OptText &v) {
    return jsonOrNull(v);
}
Json out(const QString &v) {
    return Json(v.toStdString());
}
Json out(const OptInt &v) {
    return jsonOrNull(v);
}
Json out(const std::optional<bool> &v) {
    return jsonOrNull(v);
}
// Serves the record types that have a toJson. The plain overloads for text, numbers and truth
// values win over it because a non-template is preferred on an equal match.
template <class T>
Json out(const std::optional<T> &v) {
    return v ? v->toJson() : Json(nullptr);
}
// GeoPoint has no place in the template above, as its JSON is made by a free function.
Json out(const std::optional<GeoPoint> &v) {
    return v ? sync::geoPointToJson(*v) : Json(nullptr);
}
// Without this overload and the next, the vector template below would be chosen and would call
// toJson on elements that lack it.
Json out(const std::optional<std::vector<Json>> &v) {
    return jsonOrNull(v);
}
Json out(const std::optional<std::vector<std::int64_t>> &v) {
    return jsonOrNull(v);
}
// More specialised than the optional template above, so it is picked for optional vectors of
// records.
template <class T>
Json out(const std::optional<std::vector<T>> &v) {
    if (!v) return nullptr;
    Json a = Json::array();
    for (const T &e : *v) a.push_back(e.toJson());
    return a;
}

}  // namespace

// The values fill the struct by position, so their order must match the declaration in the header.
// All ten are the same type, and a swapped pair would compile and put texts in the wrong fields.
ContactInfo ContactInfo::fromJson(const Json &m) {
    return {textOf(m, "email"),     textOf(m, "site"),    textOf(m, "address"), textOf(m, "mobile_1"),
            textOf(m, "mobile_2"),  textOf(m, "phone_1"), textOf(m, "phone_2"), textOf(m, "telegram"),
            textOf(m, "instagram"), textOf(m, "whatsapp")};
}
Json ContactInfo::toJson() const {
    return Json{{"email", out(email)},       {"site", out(site)},         {"address", out(address)},
                {"mobile_1", out(mobile_1)}, {"mobile_2", out(mobile_2)}, {"phone_1", out(phone_1)},
                {"phone_2", out(phone_2)},   {"telegram", out(telegram)}, {"instagram", out(instagram)},
                {"whatsapp", out(whatsapp)}};
}

AccountFormSettings AccountFormSettings::fromJson(const Json &m) {
    return {textOf(m, "form"), integer(m, "rent_rate")};
}
Json AccountFormSettings::toJson() const {
    return Json{{"form", out(form)}, {"rent_rate", out(rent_rate)}};
}

TypedText TypedText::fromJson(const Json &m) {
    return {integer(m, "type"), textOf(m, "text")};
}
Json TypedText::toJson() const {
    return Json{{"type", out(type)}, {"text", out(text)}};
}

// Again by position: three integers of one type, in the order create, edit, colleague.
AccountDates AccountDates::fromJson(const Json &m) {
    return {integer(m, "create"), integer(m, "edit"), integer(m, "colleague")};
}
Json AccountDates::toJson() const {
    return Json{{"create", out(create)}, {"edit", out(edit)}, {"colleague", out(colleague)}};
}

// The record is a local until the end, so any throw discards what was read so far. Only "_id" and
// "mobile" are required, and that holds for nested accounts as well: a managing account without a
// mobile fails the outer account too. Apart from the device objects, keys not named here are
// dropped and do not come back on writing.
UserAccount UserAccount::fromJson(const Json &m) {
    UserAccount a;
    a._id = requiredText(m, "_id");
    a.localId = integer(m, "localId");
    a.profile_image = textOf(m, "profile_image");
    a.mobile = requiredText(m, "mobile");
    a.city_ref = textOf(m, "city_ref");
    a.province_ref = textOf(m, "province_ref");
    a.name_family = textOf(m, "name_family");
    a.business_name = textOf(m, "business_name");
    a.union_code = textOf(m, "union_code");
    a.map = nested<GeoPoint>(m, "map", sync::readGeoPoint);
    a.info = nested<ContactInfo>(m, "info", ContactInfo::fromJson);
    a.desc = textOf(m, "desc");
    a.device = list<Json>(m, "device", objectElement);
    a.type = integer(m, "type");
    // A missing owner leaves the pointer null. The pointed-to account is const, so copies of this
    // record can share it.
    if (auto owner = nested<UserAccount>(m, "user_ref", UserAccount::fromJson)) {
        a.user_ref = std::make_shared<const UserAccount>(std::move(*owner));
    }
    a.status = nested<TypedText>(m, "status", TypedText::fromJson);
    a.country_code = integer(m, "country_code");
    a.setting = nested<AccountFormSettings>(m, "setting", AccountFormSettings::fromJson);
    a.access = integer(m, "access");
    a.offline = boolean(m, "offline");
    a.date = nested<AccountDates>(m, "date", AccountDates::fromJson);
    a.wallet = integer(m, "wallet");
    a.reset = list<std::int64_t>(m, "reset", intElement);
    a.login_popup = boolean(m, "login_popup");
    a.national_code = textOf(m, "national_code");
    a.email_verified = integer(m, "email_verified");
    return a;
}

// A field added to the reader must be added here as well, or it is lost on a round trip.
Json UserAccount::toJson() const {
    Json m = Json::object();
    m["_id"] = out(_id);
    m["localId"] = out(localId);
    m["profile_image"] = out(profile_image);
    m["mobile"] = out(mobile);
    m["city_ref"] = out(city_ref);
    m["province_ref"] = out(province_ref);
    m["name_family"] = out(name_family);
    m["business_name"] = out(business_name);
    m["union_code"] = out(union_code);
    m["map"] = out(map);
    m["info"] = out(info);
    m["desc"] = out(desc);
    m["device"] = out(device);
    m["type"] = out(type);
    // Written by hand because no overload of out takes a shared pointer. The call recurses through
    // the chain of managing accounts until one has none.
    m["user_ref"] = user_ref ? user_ref->toJson() : Json(nullptr);
    m["status"] = out(status);
    m["country_code"] = out(country_code);
    m["setting"] = out(setting);
    m["access"] = out(access);
    m["offline"] = out(offline);
    m["date"] = out(date);
    m["wallet"] = out(wallet);
    m["reset"] = out(reset);
    m["login_popup"] = out(login_popup);
    m["national_code"] = out(national_code);
    m["email_verified"] = out(email_verified);
    return m;
}

// No field is required: {} reads as a membership with nothing set and is written back as nine keys
// holding null. The two accounts inside are still strict when present.
AgencyMembership AgencyMembership::fromJson(const Json &m) {
    AgencyMembership a;
    a.type = integer(m, "type");
    a.access = integer(m, "access");
    a.status = nested<TypedText>(m, "status", TypedText::fromJson);
    a.date = nested<AccountDates>(m, "date", AccountDates::fromJson);
    a.checked = boolean(m, "checked");
    a.agent_ref = nested<UserAccount>(m, "agent_ref", UserAccount::fromJson);
    a.user_ref = nested<UserAccount>(m, "user_ref", UserAccount::fromJson);
    a.device = list<Json>(m, "device", objectElement);
    a.reset = list<std::int64_t>(m, "reset", intElement);
    return a;
}

Json AgencyMembership::toJson() const {
    Json m = Json::object();
    m["type"] = out(type);
    m["access"] = out(access);
    m["status"] = out(status);
    m["date"] = out(date);
    m["checked"] = out(checked);
    m["agent_ref"] = out(agent_ref);
    m["user_ref"] = out(user_ref);
    m["device"] = out(device);
    m["reset"] = out(reset);
    return m;
}

// Here "account" is a single object; an array under that key throws.
AccountWithAgent AccountWithAgent::fromJson(const Json &m) {
    return {nested<UserAccount>(m, "account", UserAccount::fromJson),
            list<AgencyMembership>(m, "agent", AgencyMembership::fromJson)};
}
Json AccountWithAgent::toJson() const {
    return Json{{"account", out(account)}, {"agent", out(agent)}};
}

// Here "account" is an array, so a single object throws. The "agent" list is read just as in
// AccountWithAgent.
AccountList AccountList::fromJson(const Json &m) {
    return {list<UserAccount>(m, "account", UserAccount::fromJson),
            list<AgencyMembership>(m, "agent", AgencyMembership::fromJson)};
}
Json AccountList::toJson() const {
    return Json{{"account", out(account)}, {"agent", out(agent)}};
}

// Both {} and {"data":null} give a response without data, and both are written back as
// {"data":null}.
AccountResponse AccountResponse::fromJson(const Json &m) {
    return {nested<AccountWithAgent>(m, "data", AccountWithAgent::fromJson)};
}
Json AccountResponse::toJson() const {
    return Json{{"data", out(data)}};
}

AccountListResponse AccountListResponse::fromJson(const Json &m) {
    return {nested<AccountList>(m, "data", AccountList::fromJson)};
}
Json AccountListResponse::toJson() const {
    return Json{{"data", out(data)}};
}

// Three outcomes stay distinct: true, false and absent. A number such as 1 is not taken as true
// but throws.
LoginResponse LoginResponse::fromJson(const Json &m) {
    return {boolean(m, "data")};
}
Json LoginResponse::toJson() const {
    return Json{{"data", out(data)}};
}

}  // namespace kelvaro::login
