/*
 * Converts the desk's counts and announcements between JSON and plain structs. Each reader first
 * insists on an object and then fills optional fields, so an absent key stays distinguishable from
 * a zero or false value. The writers put every key out and use null for an absent value, which the
 * readers accept again as absent.
 */
#include "data/sync/home_records.h"

#include <cmath>

#include "common/json_fields.h"

namespace kelvaro::sync {

namespace {

// Any number cut to a whole number, or none; another type fails.
std::optional<std::int64_t> optionalWholeNumber(const Json &map, std::string_view key) {
    // The null test has to come before the read, because a null is no number and would otherwise
    // count as a wrong type.
    if (!jsonHas(map, key) || jsonValue(map, key)->is_null()) return std::nullopt;
    return jsonGetWholeNumber(map, key);
}

}  // namespace

UnreadCounts UnreadCounts::fromJson(const Json &map) {
    if (!map.is_object()) throw JsonTypeError("count is not an object");
    return UnreadCounts{optionalWholeNumber(map, "task"), optionalWholeNumber(map, "conversation")};
}

Json UnreadCounts::toJson() const {
    return Json{{"task", jsonOrNull(task)}, {"conversation", jsonOrNull(conversation)}};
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
    return Json{{"_id", jsonOrNull(_id)},         {"url", jsonOrNull(url)},
                {"image", jsonOrNull(image)},     {"lottie", jsonOrNull(lottie)},
                {"unseen", jsonOrNull(unseen)},  {"type", jsonOrNull(type)},
                {"force", jsonOrNull(force)},    {"version", jsonOrNull(version)},
                {"platform", jsonOrNull(platform)}};
}

AnnouncementList AnnouncementList::fromJson(const Json &answer) {
    if (!answer.is_object()) throw JsonTypeError("announcement answer is not an object");
    AnnouncementList list;
    if (const Json *data = jsonList(answer, "data")) {
        // Created before the loop, so an empty list in the answer gives an engaged, empty vector
        // and not "none".
        list.data.emplace();
        // One unreadable element throws out of the loop, so the caller gets no partial list.
        for (const Json &element : *data) list.data->push_back(Announcement::fromJson(element));
    }
    return list;
}

Json AnnouncementList::toJson() const {
    // Keeps "no list" apart from an empty list, which is written as [].
    if (!data) return Json{{"data", nullptr}};
    Json items = Json::array();
    for (const Announcement &a : *data) items.push_back(a.toJson());
    return Json{{"data", std::move(items)}};
}

}  // namespace kelvaro::sync
