#include "data/sync/home_records.h"

#include <cmath>

#include "common/json_reader.h"

namespace kelvaro::sync {

namespace {

Json textOrNull(const std::optional<QString> &text) {
    return text ? Json(text->toStdString()) : Json(nullptr);
}

template <class T>
Json valueOrNull(const std::optional<T> &value) {
    return value ? Json(*value) : Json(nullptr);
}

// Any number cut to a whole number, or none; another type fails.
std::optional<std::int64_t> optionalWholeNumber(const Json &map, std::string_view key) {
    if (!jsonHas(map, key) || jsonValue(map, key)->is_null()) return std::nullopt;
    return jsonGetWholeNumber(map, key);
}

}  // namespace

UnreadCounts UnreadCounts::fromJson(const Json &map) {
    if (!map.is_object()) throw JsonTypeError("count is not an object");
    return UnreadCounts{optionalWholeNumber(map, "task"), optionalWholeNumber(map, "conversation")};
}

Json UnreadCounts::toJson() const {
    return Json{{"task", valueOrNull(task)}, {"conversation", valueOrNull(conversation)}};
}

Announcement Announcement::fromJson(const Json &map) {
    if (!map.is_object()) throw JsonTypeError("announcement is not an object");
    Announcement a;
    a._id = jsonString(map, "_id");
    a.url = jsonString(map, "url");
    a.image = jsonString(map, "image");
    a.lottie = jsonString(map, "lottie");
    a.unseen = jsonBool(map, "unseen");
    a.type = optionalWholeNumber(map, "type");
    a.force = jsonBool(map, "force");
    a.version = optionalWholeNumber(map, "version");
    a.platform = optionalWholeNumber(map, "platform");
    return a;
}

Json Announcement::toJson() const {
    return Json{{"_id", textOrNull(_id)},         {"url", textOrNull(url)},
                {"image", textOrNull(image)},     {"lottie", textOrNull(lottie)},
                {"unseen", valueOrNull(unseen)},  {"type", valueOrNull(type)},
                {"force", valueOrNull(force)},    {"version", valueOrNull(version)},
                {"platform", valueOrNull(platform)}};
}

AnnouncementList AnnouncementList::fromJson(const Json &answer) {
    if (!answer.is_object()) throw JsonTypeError("announcement answer is not an object");
    AnnouncementList list;
    if (const Json *data = jsonList(answer, "data")) {
        list.data.emplace();
        for (const Json &element : *data) list.data->push_back(Announcement::fromJson(element));
    }
    return list;
}

Json AnnouncementList::toJson() const {
    if (!data) return Json{{"data", nullptr}};
    Json items = Json::array();
    for (const Announcement &a : *data) items.push_back(a.toJson());
    return Json{{"data", std::move(items)}};
}

FirstCabinetQuery FirstCabinetQuery::fromJson(const Json &map) {
    if (!map.is_object()) throw JsonTypeError("cabinet query is not an object");
    FirstCabinetQuery query;
    query.first_shelves = jsonBool(map, "first_shelves").value_or(false);
    query.shelves_id = optionalWholeNumber(map, "shelves_id");
    return query;
}

Json FirstCabinetQuery::toJson() const {
    Json map{{"first_shelves", first_shelves}};
    if (shelves_id) map["shelves_id"] = *shelves_id;
    return map;
}

FirstCabinetQuery FirstCabinetQuery::fromText(const QString &text) {
    const std::optional<Json> map = tryParseJsonBounded(text.toStdString());
    if (!map) return {};
    try {
        return fromJson(*map);
    } catch (const JsonTypeError &) {
        return {};
    }
}

QString FirstCabinetQuery::toText() const { return QString::fromStdString(toJson().dump()); }

UserIdQuery UserIdQuery::fromJson(const Json &map) {
    if (!map.is_object()) throw JsonTypeError("user id query is not an object");
    UserIdQuery q;
    if (!jsonHas(map, "user_id") || jsonValue(map, "user_id")->is_null()) return q;
    const Json &v = *jsonValue(map, "user_id");
    if (!v.is_number_integer()) throw JsonTypeError("user_id is not an integer");
    q.user_id = v.get<std::int64_t>();
    return q;
}

Json UserIdQuery::toJson() const {
    Json map = Json::object();
    if (user_id) map["user_id"] = *user_id;
    return map;
}

QString UserIdQuery::toText() const { return QString::fromStdString(toJson().dump()); }

}  // namespace kelvaro::sync
