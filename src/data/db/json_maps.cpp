/*
 * Turns stored records into ordered JSON maps and into two text forms. The map builders create an
 * object, add the required keys, then add optional values and relation targets only when they are
 * present, so the order of the statements is the order of the output. Files pull in their notes,
 * and filter items their values, through the smaller builders. filterItemText prints such a map as
 * unquoted text, while shelvesText dumps real JSON in which missing values appear as null.
 */
#include "data/db/json_maps.h"

#include "common/json_fields.h"
#include "common/text_format.h"

#include <QStringList>

namespace kelvaro::db {
namespace {

// Writes the local row id of the related object, not its server id. The key depends on target()
// yielding an object, so a relation that resolves to nothing leaves no key.
template <class T>
void putTargetId(Json &map, const char *key, const ToOneRelation<T> &relation) {
    if (auto target = relation.target()) map[key] = target->id;
}

}  // namespace

// Starting from Json::array() makes an empty list come out as [] and not as null.
Json textList(const QStringList &list) {
    Json out = Json::array();
    for (const QString &text : list) out.push_back(utf8(text));
    return out;
}

Json filterValuesToJson(const FilterValues &values) {
    // An explicit object, so a filter with neither value set gives {} and toggleOptionToJson still
    // has a map under "value".
    Json out = Json::object();
    putOptional(out, "value_1", values.value1);
    putOptional(out, "value_2", values.value2);
    return out;
}

Json toggleOptionToJson(const FilterItem &item) {
    Json out = Json::object();
    out["key"] = utf8(item.key);
    out["value"] = filterValuesToJson(item.value);
    out["enabled"] = item.enabled;
    putOptional(out, "title", item.title);
    putOptional(out, "is_default", item.isDefault);
    return out;
}

Json fileNoteToMap(const FileNote &note) {
    Json out = Json::object();
    out["id"] = note.id;
    out["created_date"] = note.createdDate;
    // A note without a type is written as 1, the code of `text`. A type that is present but
    // `unknown` is written as -1, so the two cases differ in the output.
    out["message_type"] = note.messageType ? dbCode(*note.messageType) : 1;
    putOptional(out, "server_id", note.serverId);
    putOptional(out, "message", note.message);
    putOptional(out, "file_id", note.fileServerId);
    putTargetId(out, "user_id", note.userId);
    putOptional(out, "documents", note.documents);
    putOptional(out, "replied_to", note.repliedTo);
    return out;
}

// Reads only the wrapped file; the selection flag and the visit result of the item are not part of
// the map.
Json fileToLocalMap(const FileItem &item) {
    const File &f = item.file;
    Json out = Json::object();
    out["id"] = f.id;
    out["trade_type"] = f.tradeType;
    out["property_type"] = f.propertyType;
    out["date"] = f.date;
    out["edit_date"] = f.editDate;
    out["view_count"] = f.viewCount;
    out["is_private"] = f.isPrivate;
    out["draft"] = f.draft;
    out["recycle_bin"] = f.recycleBin;
    out["label"] = f.label;
    out["auto_code"] = f.autoCode;
    putTargetId(out, "user_id", f.userId);
    putTargetId(out, "agent_id", f.agentId);
    putOptional(out, "server_id", f.serverId);
    putOptional(out, "pin", f.pin);
    putOptional(out, "not_seen", f.notSeen);
    putOptional(out, "documents", f.documents);
    putTargetId(out, "customer_id", f.customerId);
    putTargetId(out, "guard_id", f.guardId);
    // The notes are fetched once and kept in a local, which serves both the emptiness test and the
    // loop. A file without notes gets no "notes" key, not an empty list.
    const auto notes = f.notes.items();
    if (!notes.empty()) {
        Json list = Json::array();
        for (const auto &note : notes) list.push_back(fileNoteToMap(*note));
        out["notes"] = std::move(list);
    }
    putOptional(out, "hashtags", f.hashtags);
    putOptional(out, "districts", f.districts);
    putOptional(out, "district_names", f.districtNames);
    putOptional(out, "hashtag_names", f.hashtagNames);
    putOptional(out, "manual_code", f.manualCode);
    putOptional(out, "description", f.description);
    putOptional(out, "address", f.address);
    putOptional(out, "cover", f.cover);
    putOptional(out, "area", f.area);
    putOptional(out, "home", f.home);
    putOptional(out, "price_1", f.price1);
    putOptional(out, "price_2", f.price2);
    putOptional(out, "price_3", f.price3);
    putOptional(out, "price_4", f.price4);
    putOptional(out, "loan", f.loan);
    putOptional(out, "room", f.room);
    putOptional(out, "customer_name", f.customerName);
    putOptional(out, "customer_mobile", f.customerMobile);
    putTargetId(out, "info_id", f.infoId);
    putTargetId(out, "meter_id", f.meterId);
    putTargetId(out, "tenant_id", f.tenantId);
    putTargetId(out, "visit_id", f.visitId);
    putTargetId(out, "city_id", f.cityId);
    // Always present: a missing status becomes 0, the code of `unpublished`, while a stored
    // `unknown` becomes -1.
    out["ad_status"] = f.adStatus ? dbCode(*f.adStatus) : 0;
    putOptional(out, "toggles", f.toggles);
    putOptional(out, "match_count", f.matchCount);
    return out;
}

}  // namespace kelvaro::db

namespace kelvaro::db {
namespace {

// A JSON value as the map text records print: maps as "{k: v, …}", lists as "[a, b]",
// texts bare, null as "null".
QString jsonMapText(const Json &value) {
    // Recurses through nested maps and lists, so a filter with key "area" and value_1 "50" prints
    // as {key: area, value: {value_1: 50}, enabled: true}. Texts are neither quoted nor escaped,
    // so the result is for display or comparison and cannot be parsed back reliably.
    if (value.is_object()) {
        MapTextEntries entries;
        for (const auto &[key, item] : value.items()) {
            entries.append({QString::fromStdString(key), jsonMapText(item)});
        }
        return mapText(entries);
    }
    if (value.is_array()) {
        QStringList parts;
        for (const auto &item : value) parts.append(jsonMapText(item));
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    // Has to come before dump(), which would put quotes around a text. Numbers, booleans and null
    // go through dump().
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

}  // namespace

QString filterItemText(const FilterItem &item) { return jsonMapText(toggleOptionToJson(item)); }

// Unlike the map builders above, this keeps each key and writes null for a missing value, so the
// set of keys is the same for each cabinet.
QString shelvesText(const Shelves &shelves) {
    Json out = Json::object();
    out["id"] = shelves.id;
    out["server_id"] = shelves.serverId ? Json(utf8(*shelves.serverId)) : Json();
    out["title"] = shelves.title ? Json(utf8(*shelves.title)) : Json();
    out["type"] = shelves.type ? Json(*shelves.type) : Json();
    out["banner_color"] = shelves.bannerColor ? Json(*shelves.bannerColor) : Json();
    const auto owner = shelves.userId.target();
    // Holds the owner's server id as text. It is null both when there is no owner and when the
    // owner has no server id yet.
    out["user"] = owner && owner->serverId ? Json(utf8(*owner->serverId)) : Json();
    out["access"] = shelves.access ? textList(*shelves.access) : Json();
    out["position"] = shelves.position;
    // dump() without an indent gives compact JSON on one line, with texts quoted.
    return QString::fromStdString(out.dump());
}

}  // namespace kelvaro::db
