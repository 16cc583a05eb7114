// Property-file records: the update form of the change payloads and live updates, the bulk form
// of the initial synchronisation, and the removal of an owner's files with their parts.

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>
#include <unordered_map>

#include "data/db/query_properties.h"
#include "data/db/store_model.h"
#include "data/sync/import/import_internal.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

namespace {

// Query conditions here take std::string, so QString ids go through this conversion before they
// are compared with stored text.
std::string utf8(const QString &text) {
    return text.toStdString();
}

// Built once from the Latin-1 constant; addName puts it after each title, the last one included.
const QString &separator() {
    static const QString s = QString::fromLatin1(kNameSeparator);
    return s;
}

// The columns that identify a match tag. A tag pairs a property file with a request file by their
// server ids, within one property type.
struct MatchTagProps {
    store::TextProperty propertyFileId, requestFileId;
    store::IntegerProperty propertyType;
};
// The model lookup runs on the first call and the result is kept, so the queries in this file
// share one set of property handles.
const MatchTagProps &matchTagProps() {
    static const MatchTagProps p = [] {
        const auto &e = db::modelEntity("MatchTag");
        return MatchTagProps{{e, "propertyFileId"}, {e, "requestFileId"}, {e, "propertyType"}};
    }();
    return p;
}

// How references are resolved: through the store (update form) or the caller's maps (bulk).
struct FileImportMode {
    FileLookupMaps *maps = nullptr;  // bulk when set
    // Set by newFileFromRecord when the caller knows the account, so that fillFile can link the
    // owner without looking it up in the store for each record.
    std::shared_ptr<db::User> owner;
    // Where the bulk form gathers its tags. Nothing is written through it; newFileFromRecord hands
    // the list back to its caller.
    std::vector<db::MatchTag> *tags = nullptr;
    FileSideRows *side = nullptr;  // the update form's rows to write with the file
    bool bulk() const { return maps != nullptr; }
};

// The pending row of this server id, or a new entry holding `row`; a later copy of one record
// takes the values of the earlier entry's object, so every link to it sees the last values.
// The row held for the write under this server id, or null.
template <class T>
std::shared_ptr<T> heldRow(const std::vector<std::shared_ptr<T>> &rows, const QString &serverId) {
    // A row without a server id is an empty optional and equals no text, not even an empty one, so
    // such rows are never taken for one another.
    for (const auto &row : rows)
        if (row->serverId == serverId) return row;
    return nullptr;
}

template <class T>
std::shared_ptr<T> pendingRow(std::vector<std::shared_ptr<T>> &rows, T row) {
    // A missing server id is looked up as an empty text. Two rows that both lack one are therefore
    // kept as separate entries.
    if (auto pending = heldRow(rows, row.serverId.value_or(QString()))) {
        // The earlier entry may already know its stored id. Without carrying it over, assigning
        // the later copy would set it back to 0 and the write would lose its link to the stored
        // row.
        if (row.id == 0) row.id = pending->id;
        *pending = std::move(row);
        // The object itself is returned rather than a copy. File relations made earlier point to
        // the same object and see the new values.
        return pending;
    }
    // The first row under this server id. The vector owns it together with each relation it is
    // later linked to, so an id set during the write reaches the file as well.
    rows.push_back(std::make_shared<T>(std::move(row)));
    return rows.back();
}

// A district or hashtag the record carries as an object, held for the write. A stored one is
// renamed in the files that show it, in the same write (once per row: from its stored title to
// the last title the record gives it).
template <class T>
std::shared_ptr<T> pendingVocabulary(FileSideRows &side, std::vector<std::shared_ptr<T>> &rows,
                                     const std::optional<T> &stored, T row, const Json &record, bool district) {
    // Only a stored row can have a title that files already show, so a new one gets no rename
    // entry. The flag is part of the key because a district and a hashtag may carry the same
    // server id.
    if (stored) {
        const QString serverId = stored->serverId.value_or(QString());
        auto it = std::find_if(side.renames.begin(), side.renames.end(), [&](const FileSideRows::Rename &r) {
            return r.district == district && r.serverId == serverId;
        });
        // The old title is recorded only on the first sight of the row. If the store has "A" and
        // the record gives "B" and then "C", one entry remains, from "A" to "C"; going through "B"
        // would look for a title no file shows yet.
        if (it == side.renames.end())
            it = side.renames.insert(side.renames.end(),
                                     {serverId, stored->title.value_or(QString()), QString(), district});
        it->newTitle = vocabularyTitle(record);
    }
    return pendingRow(rows, std::move(row));
}

// Returns the part row linked to the file, making and linking an empty one when there is none. The
// first key of a section creates the part and the following keys fill the same object.
template <class T>
std::shared_ptr<T> childOf(db::ToOneRelation<T> &rel) {
    auto child = rel.target();
    if (!child) {
        child = std::make_shared<T>();
        rel.setTarget(child);
    } else {
        // Linked to the file again (the same object, now certainly the loaded one).
        rel.setTarget(child);
    }
    return child;
}

// The owning form of sectionTextView: the bytes are copied into a QString, so the result outlives
// the JSON value. Null stays an empty optional, and a value of another kind throws.
std::optional<QString> sectionText(const Json &v, std::string_view key) {
    const auto bytes = sectionTextView(v, key);
    if (!bytes) return std::nullopt;
    return QString::fromUtf8(bytes->data(), qsizetype(bytes->size()));
}

// For trade types without a computed total, fileTotalPrice gives nothing and the field keeps its
// value. On an update that is the empty value left by resetFileFields.
void updateTotalPrice(db::File &file) {
    if (auto total = fileTotalPrice(file.tradeType, file.price1, file.price2)) file.totalPrice = total;
}

// Keeps the id list and the joined titles in step: each call adds one id and one title with its
// separator. A missing title still adds the separator, so the third id always belongs to the third
// piece of the text.
void addName(db::File &file, bool district, const QString &serverId, const std::optional<QString> &title) {
    db::OptTexts &ids = district ? file.districts : file.hashtags;
    db::OptText &names = district ? file.districtNames : file.hashtagNames;
    if (!ids) ids = QStringList();
    if (!names) names = QString();
    ids->push_back(serverId);
    *names += title.value_or(QString()) + separator();
}

// Appends the districts or hashtags of the record to the file. A reference that resolves to
// nothing is left out of both the ids and the names, so the two stay aligned. The bulk form looks
// only in the caller's maps; the update form uses the rows held for the write and then the store.
void importNameList(const StoreRepository &files, db::File &file, const Json &list, bool district,
                    FileImportMode &mode) {
    const char *key = district ? "district" : "hashtag";
    if (!list.is_array()) throw JsonTypeError(std::string("record key \"") + key + "\" is not a list");
    db::OptTexts &ids = district ? file.districts : file.hashtags;
    db::OptText &names = district ? file.districtNames : file.hashtagNames;
    // Created before the loop, so an empty list in the record gives an empty list on the file,
    // while a record without the key leaves both fields as they were.
    if (!ids) ids = QStringList();
    if (!names) names = QString();
    for (const Json &entry : list) {
        // The bulk form takes just the id from an entry, even when the entry is a whole object;
        // its title comes from the map and no side row is made.
        if (mode.bulk()) {
            const QString id = referenceId(entry);
            if (district) {
                auto it = mode.maps->districtMap().find(id);
                if (it != mode.maps->districtMap().end())
                    addName(file, true, it->second.serverId.value_or(QString()), it->second.title);
            } else {
                auto it = mode.maps->hashtagMap().find(id);
                if (it != mode.maps->hashtagMap().end())
                    addName(file, false, it->second.serverId.value_or(QString()), it->second.title);
            }
            continue;
        }
        // An entry is either an object, which is held for the write, or a plain id. For a plain id
        // the held rows come first, because the store still has the old title until the side rows
        // are written: an object renaming a district to "North" followed by its bare id must give
        // "North" both times.
        if (district) {
            std::optional<db::District> d;
            if (entry.is_object())
                d = *pendingVocabulary(*mode.side, mode.side->districts,
                                       findByServerIdInOtherBox(files, jsonRequiredString(entry, "_id")),
                                       readDistrict(files, entry), entry, true);
            else if (const auto held = heldRow(mode.side->districts, jsonValueText(entry)))
                d = *held;
            else
                d = findByServerIdInOtherBox(files, jsonValueText(entry));
            if (d) addName(file, true, d->serverId.value_or(QString()), d->title);
        } else {
            std::optional<db::Hashtag> h;
            if (entry.is_object())
                h = *pendingVocabulary(*mode.side, mode.side->hashtags,
                                       findByServerIdInBox(files, jsonRequiredString(entry, "_id")),
                                       readHashtag(files, entry), entry, false);
            else if (const auto held = heldRow(mode.side->hashtags, jsonValueText(entry)))
                h = *held;
            else
                h = findByServerIdInBox(files, jsonValueText(entry));
            if (h) addName(file, false, h->serverId.value_or(QString()), h->title);
        }
    }
}

// The contact a reference names: found in the maps (bulk), held for the write (an object), or
// stored. Null when none.
std::shared_ptr<db::Contact> resolveContact(const StoreRepository &files, const Json &value,
                                            FileImportMode &mode) {
    // The map entry is copied into a new object. Its id comes with it, so linkContact can link by
    // id and the map stays untouched.
    if (mode.bulk()) {
        auto it = mode.maps->contactMap().find(referenceId(value));
        if (it == mode.maps->contactMap().end()) return nullptr;
        return std::make_shared<db::Contact>(it->second);
    }
    // The object form is merged with any copy held before it. When customer and guard are the same
    // person given twice, both relations end up on one contact row.
    if (value.is_object()) return pendingRow(mode.side->contacts, readContact(files, value));
    // A contact the record carried earlier as an object is the one it names.
    if (auto held = heldRow(mode.side->contacts, jsonValueText(value))) return held;
    // Last resort for a plain id: the stored contact, wrapped so that the three ways return the
    // same kind of pointer.
    auto stored = findContactByServerId(files, jsonValueText(value));
    return stored ? std::make_shared<db::Contact>(std::move(*stored)) : nullptr;
}

// Links the file to the contact: by id when it is stored, by the object when it is new (its id
// comes when the side rows are written, before the file).
void linkContact(db::ToOneRelation<db::Contact> &rel, const std::shared_ptr<db::Contact> &contact) {
    // Id 0 marks a contact that is not stored yet. Linking by that number would lose it, so the
    // relation has to hold the object, which putFileSideRows later writes and numbers.
    if (contact->id != 0)
        rel.setTargetId(contact->id);
    else
        rel.setTarget(contact);
}

// The update form's match tags, held for the write: the stored tag of each pair is read now.
void readMatchTags(const StoreRepository &files, db::File &file, const Json &record, FileSideRows &side) {
    // Reads file.serverId, propertyType and tradeType, so fillFile must have set them first. A
    // record without the key changes no tag.
    const Json *list = jsonList(record, "tag_file");
    if (!list) return;
    const QString self = file.serverId.value_or(QString());
    // Decides which side of the pair this file is. For file "F1" and entry "F2", trade type 6
    // gives property file "F2" and request file "F1"; trade type 2 gives the reverse.
    const bool request = isRequestTradeType(file.tradeType);
    // Both results are cleared first, so a side object holds either a removal or a list of tags,
    // never both, and nothing from an earlier read.
    side.tags.clear();
    side.tagRemoval.reset();
    // An empty list means that the file has no tags any more. The removal is only noted here, and
    // putFileSideRows carries it out in the write transaction.
    if (list->empty()) {
        side.tagRemoval = FileSideRows::TagRemoval{file.propertyType, self, request};
        return;
    }
    for (const Json &entry : *list) {
        if (!entry.is_object()) throw JsonTypeError("record key \"tag_file\" is not a list of objects");
        const QString other = jsonRequiredString(entry, "file_ref");
        const QString propertyFileId = request ? other : self;
        const QString requestFileId = request ? self : other;
        // Starting from the stored tag keeps its row id, so the put updates that row. A pair not
        // seen before starts from a blank tag and becomes a new row.
        db::MatchTag tag =
            findMatchTag(files, file.propertyType, propertyFileId, requestFileId).value_or(db::MatchTag{});
        tag.result = db::visitResultFromCode(jsonInt(entry, "status").value_or(0));
        tag.propertyFileId = propertyFileId;
        tag.requestFileId = requestFileId;
        tag.propertyType = file.propertyType;
        side.tags.push_back(std::move(tag));
    }
}

// The common path of both forms, and its order matters: the owner is linked before the status
// flags, which read it for the pin, and the ids, property type and trade type are set before the
// price section and the match tags, which depend on them. It writes no file row. With side set,
// contacts, districts, hashtags and tags are held there; in bulk, tags go to mode.tags.
void fillFile(const StoreRepository &files, db::File &file, const Json &record, FileImportMode &mode) {
    const QString serverId = jsonRequiredString(record, "_id");
    file.serverId = serverId;
    file.propertyType = jsonGetInt(record, "type");
    file.label = jsonInt(record, "label").value_or(3);
    file.tradeType = jsonGetInt(record, "trade_ref");
    // An update keeps the list stored with the file, since resetFileFields does not touch it. A
    // bulk file, or one without a list, starts with an empty one, which the push below relies on.
    if (mode.bulk() || !file.notSeen) file.notSeen = QStringList();
    file.draft = false;
    file.viewCount = jsonInt(record, "view").value_or(0);
    file.cover = jsonString(record, "cover");
    file.createDate = jsonInt(record, "created_at");

    if (!mode.bulk()) {
        // Only an explicit false counts. A missing key, null, true or a value of another kind adds
        // nobody to the list.
        if (auto seen = jsonValue(record, "seen"); seen && seen->is_boolean() && !seen->get<bool>()) {
            const auto me = files.cachedCurrentUser();
            file.notSeen->push_back(me ? me->serverId.value_or(QString()) : QString());
        }
    }

    // Owner account.
    const auto userRef = jsonString(record, "user_ref");
    // In bulk a record that names no user is taken to belong to the given owner. A record that
    // names another user falls through to the store lookup, and the relation is cleared when that
    // finds nothing.
    if (mode.bulk() && mode.owner && (!userRef || *userRef == mode.owner->serverId.value_or(QString()))) {
        file.userId.setTarget(mode.owner);
    } else if (auto u = files.findUserByServerId(userRef.value_or(QString()), db::AccountKind::user)) {
        file.userId.setTarget(std::make_shared<db::User>(std::move(*u)));
    } else {
        file.userId.clear();
    }

    // Absent and null differ here: without the key the relation is left alone, while a null or
    // unknown city clears it.
    if (const Json *city = jsonValue(record, "city_ref")) {
        std::optional<db::City> found;
        if (!city->is_null()) {
            const QString id = referenceId(*city);
            if (mode.bulk()) {
                auto it = mode.maps->cities.find(id);
                if (it != mode.maps->cities.end()) {
                    found = it->second;
                } else if ((found = findCityByServerId(files, id))) {
                    // A city found in the store is added to the caller's map, so later records of
                    // the same run with this city need no query. Misses are not remembered and are
                    // looked up again.
                    mode.maps->cities.emplace(id, *found);
                }
            } else {
                found = findCityByServerId(files, id);
            }
        }
        if (found)
            file.cityId.setTargetId(found->id);
        else
            file.cityId.clear();
    }

    // Must follow the owner step, because importFileFlags puts the server id of the linked owner
    // into the pin list.
    if (jsonHas(record, "status")) importFileFlags(files, file, jsonMap(record, "status"));

    // The contact's name and mobile are copied onto the file beside the link, so they must change
    // together with it; an unresolved reference clears all three. The guard below has a link only.
    if (const Json *customer = jsonValue(record, "customer_ref")) {
        const auto contact = resolveContact(files, *customer, mode);
        if (contact) {
            linkContact(file.customerId, contact);
            file.customerName = contact->fullName;
            file.customerMobile = contact->mobile;
        } else {
            file.customerId.clear();
            file.customerName.reset();
            file.customerMobile.reset();
        }
    }
    if (const Json *guard = jsonValue(record, "guard")) {
        const auto contact = resolveContact(files, *guard, mode);
        if (contact)
            linkContact(file.guardId, contact);
        else
            file.guardId.clear();
    }

    if (jsonHas(record, "visit_hour")) importVisitHours(files, file, jsonMap(record, "visit_hour"));

    // Unlike city and customer, a missing agent key clears the link. resetFileFields does not
    // clear the agent, so without this an updated file would keep its former one.
    if (const Json *agent = jsonValue(record, "agent_ref"); !agent || agent->is_null()) {
        file.agentId.clear();
    } else if (mode.bulk()) {
        auto it = mode.maps->agentMap().find(referenceId(*agent));
        // The agent map gives the local id directly. An agent that is not in it links to id 0, the
        // value this code uses for no row.
        file.agentId.setTargetId(it == mode.maps->agentMap().end() ? 0 : it->second);
    } else {
        auto u = files.findUserByServerId(referenceId(*agent), db::AccountKind::agent);
        file.agentId.setTargetId(u ? u->id : 0);
    }

    if (jsonHas(record, "dates")) {
        const Json &dates = jsonMap(record, "dates");
        file.date = jsonInt(dates, "register").value_or(0);
        file.editDate = jsonInt(dates, "create").value_or(0);
    }

    // The names are appended to what the file holds, which is why resetFileFields drops both lists
    // before an update. A null list is treated like a missing key.
    if (const Json *list = jsonValue(record, "district"); list && !list->is_null())
        importNameList(files, file, *list, true, mode);
    if (const Json *list = jsonValue(record, "hashtag"); list && !list->is_null())
        importNameList(files, file, *list, false, mode);

    importFileSections(files, file, record);
    // The update form holds its tags for the transaction that saves the file; the bulk form passes
    // them on through mode.tags.
    if (mode.side)
        readMatchTags(files, file, record, *mode.side);
    else
        importMatchTags(files, file, record, mode.tags);
    importFileLocation(files, file, record);
    importFileToggles(files, file, record);
    importFileMedia(files, file, record);
    importFilePins(files, file, record);
}

}  // namespace

// The view points into the string owned by the JSON value, so it is valid only while that value
// lives and stays unchanged. Callers that keep the text must copy it, as sectionText does.
std::optional<std::string_view> sectionTextView(const Json &v, std::string_view key) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) throw JsonTypeError("section key \"" + std::string(key) + "\" is not a text");
    return std::string_view(v.get_ref<const std::string &>());
}
// Null gives an empty optional. A number written with a fraction, such as 3.0, is not an integer
// to the JSON library and throws, so nothing is rounded silently.
std::optional<std::int64_t> sectionInt(const Json &v, std::string_view key) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_number_integer())
        throw JsonTypeError("section key \"" + std::string(key) + "\" is not an integer");
    return v.get<std::int64_t>();
}
// Takes integers as well as fractions, so both 80 and 80.5 are valid for a measure.
std::optional<double> sectionReal(const Json &v, std::string_view key) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_number()) throw JsonTypeError("section key \"" + std::string(key) + "\" is not a number");
    return v.get<double>();
}

// A reference may come as a full object or as a bare id; both give the same server id, which is
// the key for the lookup maps and the store.
QString referenceId(const Json &value) {
    if (value.is_object()) return jsonRequiredString(value, "_id");
    return jsonValueText(value);
}

// For trade types 2, 6, 10 and 14 the total is 3 percent of the first price plus the second, with
// the fraction cut off. Prices of 100000000 and 5000000 give 3000000 + 5000000 = 8000000; 150 and
// 10 give 14.5, stored as 14. A missing price counts as 0, and other trade types have no total.
std::optional<std::int64_t> fileTotalPrice(std::int64_t tradeType, std::optional<std::int64_t> price1,
                                           std::optional<std::int64_t> price2) {
    switch (tradeType) {
        case 2:
        case 6:
        case 10:
        case 14: {
            const double total = double(price1.value_or(0)) * 0.03 + double(price2.value_or(0));
            return static_cast<std::int64_t>(std::trunc(total));
        }
        default:
            return std::nullopt;
    }
}

// Record keys that hold toggle lists. The order of this array is the order in which the groups
// land in file.toggles, so moving an entry changes the stored list.
const std::array<const char *, 18> kFileToggleGroups = {
    "condition", "coverage", "direction", "facilities", "frontage", "heat_cool", "joints", "kitchen", "location",
    "parking",   "points",   "progress",  "roof",       "skeleton", "terrain",   "trait",  "wall",    "wc"};

// True for 5 to 8 and 13 to 16. The match tag code uses it to decide whether a file is the request
// or the property side of a pair, so reading and removing tags must agree on it.
bool isRequestTradeType(std::int64_t tradeType) {
    return (tradeType >= 5 && tradeType <= 8) || (tradeType >= 13 && tradeType <= 16);
}

// Clears what a record may leave out, so that an update does not mix old and new values. The row
// id, agent, location and unseen list are not cleared here: fillFile always sets the agent, while
// a record without "map" keeps the stored location. The main texts become empty texts, not empty
// optionals.
void resetFileFields(const StoreRepository &, db::File &file) {
    file.description = QString();
    file.address = QString();
    file.manualCode = QString();
    file.customerName = QString();
    file.customerMobile = QString();
    file.autoCode = 0;
    file.area.reset();
    file.home.reset();
    file.price1.reset();
    file.price2.reset();
    file.price3.reset();
    file.price4.reset();
    file.loan.reset();
    file.room.reset();
    file.cover.reset();
    file.toggles = QStringList();
    file.cityId.clear();
    file.customerId.clear();
    file.guardId.clear();
    // The part rows go when the file is saved without them (saveImportedFile), so a failed
    // import never leaves the stored file pointing at removed rows.
    file.meterId.clear();
    file.visitId.clear();
    file.tenantId.clear();
    file.infoId.clear();
    if (file.districts) {
        file.districts.reset();
        file.districtNames.reset();
    }
    if (file.hashtags) {
        file.hashtags.reset();
        file.hashtagNames.reset();
    }
    file.documents.reset();
    file.pin.reset();
    // Values only some records carry: without this a record that no longer has them would keep
    // the old ones.
    file.date = 0;
    file.editDate = 0;
    file.isPrivate = false;
    file.recycleBin = false;
    file.adStatus.reset();
    file.totalPrice.reset();
}

// Expects the owner to be linked already. The pin is a list of server ids: a true flag adds the
// owner's, and importFilePins may append more later. Missing flags read as false and a missing ad
// code as 0.
void importFileFlags(const StoreRepository &, db::File &file, const Json &status) {
    if (jsonBool(status, "pin").value_or(false)) {
        if (!file.pin) file.pin = QStringList();
        const auto owner = file.userId.target();
        file.pin->push_back(owner ? owner->serverId.value_or(QString()) : QString());
    }
    file.recycleBin = jsonBool(status, "delete").value_or(false);
    file.isPrivate = jsonBool(status, "is_private").value_or(false);
    file.adStatus = db::adStatusFromCode(jsonInt(status, "ad").value_or(0));
}

// Always makes a new visit row instead of changing the stored one. The former row is removed by
// removeReplacedParts when the file is saved with the new link.
void importVisitHours(const StoreRepository &, db::File &file, const Json &visitHour) {
    auto visit = std::make_shared<db::Visit>();
    visit->days = jsonInt(visitHour, "days").value_or(0);
    visit->morningFrom = jsonString(visitHour, "morning_from");
    visit->morningTo = jsonString(visitHour, "morning_to");
    visit->eveningFrom = jsonString(visitHour, "evening_from");
    visit->eveningTo = jsonString(visitHour, "evening_to");
    visit->free = jsonBool(visitHour, "free");
    file.visitId.setTarget(std::move(visit));
}

// Sections are taken in a fixed order and the keys of each in the order of the JSON object. A
// missing section is skipped; one that is present but no object, null included, stops the import.
void importFileSections(const StoreRepository &files, db::File &file, const Json &record) {
    for (const char *section : {"code", "info", "meter", "price", "tenant"}) {
        const Json *value = jsonValue(record, section);
        if (!value) continue;
        if (!value->is_object())
            throw JsonTypeError(std::string("record key \"") + section + "\" is not an object");
        for (auto it = value->begin(); it != value->end(); ++it)
            importFileSectionValue(files, file, section, it.key(), it.value());
    }
}

// Places one value by section and key. Null empties the field, and a value of the wrong kind
// throws through the section readers. A few keys are fields of the file itself; the rest go to
// part rows that childOf creates when they are first needed. Unknown keys set no field.
void importFileSectionValue(const StoreRepository &, db::File &file, std::string_view section,
                            std::string_view key, const Json &v) {
    if (section == "code") {
        if (key == "auto") {
            // The one lenient value here: an automatic code that is not an integer is ignored, and
            // the file keeps the code it has.
            if (v.is_number_integer()) file.autoCode = v.get<std::int64_t>();
        } else if (key == "manual") {
            file.manualCode = sectionText(v, key);
        }
    } else if (section == "info") {
        if (key == "desc") {
            file.description = sectionText(v, key);
        } else if (key == "address") {
            file.address = sectionText(v, key);
        } else if (key == "room") {
            file.room = sectionInt(v, key);
        } else {
            // Reached for the remaining info keys only, so a file whose info section holds just
            // description, address and room gets no info row.
            auto info = childOf(file.infoId);
            if (key == "sahm")
                info->percentageFromArea = sectionReal(v, key);
            else if (key == "floor_one")
                info->floor = sectionInt(v, key);
            else if (key == "floor_all")
                info->totalFloors = sectionInt(v, key);
            else if (key == "unit_one")
                info->unit = sectionInt(v, key);
            else if (key == "unit_all")
                info->totalUnits = sectionInt(v, key);
            else if (key == "build_year")
                info->buildYear = sectionInt(v, key);
            else if (key == "num_parking")
                info->numberOfParking = sectionInt(v, key);
            else if (key == "floor_space")
                info->floorSpace = sectionReal(v, key);
            else if (key == "dahane")
                info->frontOfStore = sectionReal(v, key);
            else if (key == "balcony")
                info->balcony = sectionReal(v, key);
            else if (key == "warehouse")
                info->warehouse = sectionReal(v, key);
            else if (key == "number_of_owners")
                info->numberOfOwners = sectionInt(v, key);
            else if (key == "manufacturer_share")
                info->manufacturerShare = sectionReal(v, key);
            else if (key == "grant_amount")
                info->grantAmount = sectionInt(v, key);
            else if (key == "amount_of_interest")
                info->amountOfInterest = sectionInt(v, key);
            else if (key == "delivery")
                info->deliveryPeriod = sectionInt(v, key);
            else if (key == "num_person")
                info->numberOfPersons = sectionInt(v, key);
        }
    } else if (section == "meter") {
        // Read before the key is known, so a non-numeric value under any key of this section
        // throws, even under a key that is not stored. The price section does the same with
        // integers.
        const auto value = sectionReal(v, key);
        if (key == "area") {
            file.area = value;
        } else if (key == "home") {
            file.home = value;
        } else {
            auto meter = childOf(file.meterId);
            if (key == "crossing")
                meter->crossing = value;
            else if (key == "building")
                meter->building = value;
            else if (key == "corrective")
                meter->corrective = value;
            else if (key == "after_corrective")
                meter->afterCorrective = value;
        }
    } else if (section == "price") {
        const auto value = sectionInt(v, key);
        if (key == "price_1")
            file.price1 = value;
        else if (key == "price_2")
            file.price2 = value;
        else if (key == "price_3")
            file.price3 = value;
        else if (key == "price_4")
            file.price4 = value;
        else if (key == "loan")
            file.loan = value;
        // Computed again after either price, so the order of the keys does not matter: the first
        // call counts the other price as 0 and the second replaces that total with the full one.
        // The trade type must already be set.
        if (key == "price_1" || key == "price_2") updateTotalPrice(file);
    } else if (section == "tenant") {
        auto tenant = childOf(file.tenantId);
        if (key == "name")
            tenant->name = sectionText(v, key);
        else if (key == "phone")
            tenant->phone = sectionText(v, key);
        else if (key == "rent")
            tenant->rent = sectionInt(v, key);
        else if (key == "mortgage")
            tenant->mortgage = sectionInt(v, key);
        else if (key == "due_date")
            tenant->dueDate = sectionInt(v, key);
    }
}

// Without collect the tags are matched with stored ones and written at once, outside the
// transaction that saves the file. With collect they are only appended for the caller and keep no
// stored id, as the store is not read.
void importMatchTags(const StoreRepository &files, db::File &file, const Json &record,
                     std::vector<db::MatchTag> *collect) {
    const Json *list = jsonList(record, "tag_file");
    if (!list) return;
    const QString self = file.serverId.value_or(QString());
    const bool request = isRequestTradeType(file.tradeType);
    if (list->empty()) {
        if (collect) return;  // the bulk form reads and removes no stored tag
        const auto &p = matchTagProps();
        // Removes the tags in which this file stands on its own side of the pair, within its
        // property type. A tag that names it on the other side stays.
        files.box<db::MatchTag>().remove(
            p.propertyType.equals(file.propertyType) &&
            (request ? p.requestFileId.equals(utf8(self)) : p.propertyFileId.equals(utf8(self))));
        return;
    }
    // Gathered locally first, so an entry that is no object or lacks its reference throws before
    // any tag is stored or given to the caller.
    std::vector<db::MatchTag> tags;
    for (const Json &entry : *list) {
        if (!entry.is_object()) throw JsonTypeError("record key \"tag_file\" is not a list of objects");
        const QString other = jsonRequiredString(entry, "file_ref");
        const QString propertyFileId = request ? other : self;
        const QString requestFileId = request ? self : other;
        std::optional<db::MatchTag> tag;
        if (!collect) tag = findMatchTag(files, file.propertyType, propertyFileId, requestFileId);
        if (!tag) tag = db::MatchTag{};
        const auto status = jsonInt(entry, "status");
        tag->result = db::visitResultFromCode(status.value_or(0));
        tag->propertyFileId = propertyFileId;
        tag->requestFileId = requestFileId;
        tag->propertyType = file.propertyType;
        tags.push_back(std::move(*tag));
    }
    if (collect) {
        for (auto &t : tags) collect->push_back(std::move(t));
        return;
    }
    files.box<db::MatchTag>().putMany(tags);
}

// A new location row replaces the link, and the old row goes when the file is saved. Without a
// "map" object the link stays as it is.
void importFileLocation(const StoreRepository &, db::File &file, const Json &record) {
    const Json *map = jsonMapOrNull(record, "map");
    if (!map) return;
    file.locationId.setTarget(
        std::make_shared<db::Location>(jsonGetDouble(*map, "lat"), jsonGetDouble(*map, "lng")));
}

// Stores each entry as group and number in one text: the list [2, 5] of "parking" adds "parking.2"
// and "parking.5". The prefix keeps equal numbers of different groups apart.
void importFileToggleGroup(const StoreRepository &, db::File &file, std::string_view group,
                           const Json &list) {
    if (!file.toggles) file.toggles = QStringList();
    const QString prefix = QString::fromUtf8(group.data(), qsizetype(group.size())) + u'.';
    for (const Json &entry : list)
        file.toggles->push_back(prefix + QString::number(jsonElementInt(entry, group)));
}

void importFileToggles(const StoreRepository &files, db::File &file, const Json &record) {
    if (!record.is_object()) return;
    // One pass over the record's keys; the groups are then taken in their fixed order.
    static const std::unordered_map<std::string_view, int> groupIndex = [] {
        std::unordered_map<std::string_view, int> m;
        int i = 0;
        for (const char *group : kFileToggleGroups) m.emplace(group, i++);
        return m;
    }();
    constexpr int kGroups = int(kFileToggleGroups.size());
    // Pointers into the record, one slot per group, so they are used only while the record is
    // alive. A group that the record lacks stays null and is skipped below, as is a value that is
    // no array.
    const Json *lists[kGroups] = {};
    for (auto it = record.begin(); it != record.end(); ++it) {
        auto found = groupIndex.find(it.key());
        if (found != groupIndex.end()) lists[found->second] = &it.value();
    }
    for (int i = 0; i < kGroups; ++i)
        if (lists[i] && lists[i]->is_array()) importFileToggleGroup(files, file, kFileToggleGroups[i], *lists[i]);
}

// Links are appended in record order. On an update the list was emptied by resetFileFields, so
// links do not pile up over repeated imports.
void importFileMedia(const StoreRepository &, db::File &file, const Json &record) {
    const Json *list = jsonList(record, "media_links");
    if (!list) return;
    if (!file.documents) file.documents = QStringList();
    for (const Json &entry : *list) file.documents->push_back(jsonElementString(entry, "media_links"));
}

// Adds to the list that importFileFlags may have started with the owner, so it must not reset it.
void importFilePins(const StoreRepository &, db::File &file, const Json &record) {
    const Json *list = jsonList(record, "pins");
    if (!list) return;
    if (!file.pin) file.pin = QStringList();
    for (const Json &entry : *list) file.pin->push_back(jsonElementString(entry, "pins"));
}

// Builds the file in memory and saves nothing of it; the rows that must go with it are returned in
// side. The caller passes both to saveImportedFile, so that they are written together.
db::File importFile(const StoreRepository &files, const Json &record, FileSideRows &side,
                    std::optional<Id> localId) {
    const QString serverId = jsonRequiredString(record, "_id");
    db::File file;
    auto stored = findFileByServerId(files, serverId);
    // The local id is only tried when the server id is unknown here, which covers a file that was
    // stored locally before it had this server id. The file then keeps its row instead of getting
    // a second one.
    if (!stored && localId) stored = files.box<db::File>().get(*localId);
    if (stored) {
        // Starting from the stored file keeps its row id, so the later put replaces that row. The
        // reset then removes the values that the record may no longer carry.
        file = std::move(*stored);
        resetFileFields(files, file);
    }
    FileImportMode mode;
    mode.side = &side;
    fillFile(files, file, record, mode);
    return file;
}

// For callers without side rows of their own: these are committed here in a separate transaction,
// and the returned file is still unsaved. If saving the file fails afterwards, the side rows stay
// written.
db::File importFile(const StoreRepository &files, const Json &record, std::optional<Id> localId) {
    FileSideRows side;
    db::File file = importFile(files, record, side, localId);
    if (!side.empty()) {
        auto store = files.localStore().store();
        store->raw().write([&](store::Transaction &txn) { putFileSideRows(*store, txn, side); });
    }
    return file;
}

namespace {

// The kind is the position in FilePartIds: 0 info, 1 meter, 2 tenant, 3 visit, and anything else
// location. The two orders must change together, or rows would be removed from the wrong box.
void removePart(db::ObjectStore &store, store::Transaction &txn, int kind, Id id) {
    const auto raw = static_cast<std::uint64_t>(id);
    switch (kind) {
        case 0:
            store.rawBox<db::FileInfo>().remove(txn, raw);
            break;
        case 1:
            store.rawBox<db::FileMeter>().remove(txn, raw);
            break;
        case 2:
            store.rawBox<db::Tenant>().remove(txn, raw);
            break;
        case 3:
            store.rawBox<db::Visit>().remove(txn, raw);
            break;
        default:
            store.rawBox<db::Location>().remove(txn, raw);
            break;
    }
}

}  // namespace

// The order is fixed by removePart, which picks the box from the index. A part that is not linked
// appears as 0.
FilePartIds filePartIds(const db::File &file) {
    return {file.infoId.targetId(), file.meterId.targetId(), file.tenantId.targetId(), file.visitId.targetId(),
            file.locationId.targetId()};
}

// A part goes when the stored file had it and the new one has another or none. With info 7 and
// meter 9 before and info 12 and meter 9 now, only info 7 is removed.
void removeReplacedParts(db::ObjectStore &store, store::Transaction &txn, const db::File &stored,
                         const FilePartIds &now) {
    const FilePartIds before = filePartIds(stored);
    for (int kind = 0; kind < int(before.size()); ++kind)
        if (before[kind] != 0 && before[kind] != now[kind]) removePart(store, txn, kind, before[kind]);
}

// Writes all side rows inside the caller's transaction. It must run before the file is put,
// because the file may link to contacts that get their id here.
void putFileSideRows(db::ObjectStore &store, store::Transaction &txn, FileSideRows &side) {
    static const store::TextProperty contactServerId(db::modelEntity("Contact"), "serverId");
    static const store::TextProperty districtServerId(db::modelEntity("District"), "serverId");
    static const store::TextProperty hashtagServerId(db::modelEntity("Hashtag"), "serverId");
    for (auto &contact : side.contacts) {
        // The record was read before this transaction, so a row with this server id may have been
        // stored since. Looking it up again inside the transaction turns the put into an update
        // instead of adding a duplicate.
        if (contact->id == 0 && contact->serverId)
            if (auto id = serverIdRowIn(store, txn, contactServerId, *contact->serverId)) contact->id = *id;
        store.box<db::Contact>().put(txn, *contact);
        // Files keep copies of a contact's name and mobile, so the contact just written is passed
        // on to the files in the same transaction.
        refreshContactInFiles(store, txn, *contact);
    }
    for (const auto &r : side.renames) renameInFiles(store, txn, r.serverId, r.oldTitle, r.newTitle, r.district);
    for (auto &d : side.districts) {
        if (d->id == 0 && d->serverId)
            if (auto id = serverIdRowIn(store, txn, districtServerId, *d->serverId)) d->id = *id;
        store.box<db::District>().put(txn, *d);
    }
    for (auto &h : side.hashtags) {
        if (h->id == 0 && h->serverId)
            if (auto id = serverIdRowIn(store, txn, hashtagServerId, *h->serverId)) h->id = *id;
        store.box<db::Hashtag>().put(txn, *h);
    }
    // Set when the record carried an empty tag list. It selects by the same side and property type
    // as readMatchTags noted, and then side.tags is empty.
    if (side.tagRemoval) {
        const auto &p = matchTagProps();
        const std::string self = utf8(side.tagRemoval->serverId);
        store.rawBox<db::MatchTag>()
            .query(p.propertyType.equals(side.tagRemoval->propertyType) &&
                   (side.tagRemoval->request ? p.requestFileId.equals(self) : p.propertyFileId.equals(self)))
            .remove(txn);
    }
    for (auto &tag : side.tags) store.box<db::MatchTag>().put(txn, tag);
}

// Puts the file in `txn`, removing the parts its stored version had and it no longer links.
Id putFileReplacingParts(db::ObjectStore &store, store::Transaction &txn, db::File &file) {
    std::optional<db::File> stored;
    // The old version has to be read before the put, which overwrites it; afterwards the ids of
    // the replaced parts would be lost and their rows left behind. A file with id 0 has no stored
    // version.
    if (file.id != 0) stored = store.box<db::File>().get(txn, file.id);
    const Id id = store.box<db::File>().put(txn, file);
    if (stored) removeReplacedParts(store, txn, *stored, filePartIds(file));
    return id;
}

// For a file whose side rows are already written or that has none. The put and the removal of old
// parts share one transaction, so the stored file never links to a removed part.
Id saveImportedFile(const StoreRepository &files, db::File &file) {
    auto store = files.localStore().store();
    return store->raw().write(
        [&](store::Transaction &txn) { return putFileReplacingParts(*store, txn, file); });
}

// Side rows come first so that new contacts have their ids when the file is put. As one
// transaction, either the file is stored with its contacts, names and tags or nothing is.
Id saveImportedFile(const StoreRepository &files, db::File &file, FileSideRows &side) {
    auto store = files.localStore().store();
    return store->raw().write([&](store::Transaction &txn) {
        putFileSideRows(*store, txn, side);
        return putFileReplacingParts(*store, txn, file);
    });
}

// The whole record is read before the write starts, so a record with a wrong value throws before
// saveImportedFile is reached.
db::File importFileAndSave(const StoreRepository &files, const Json &record) {
    FileSideRows side;
    db::File file = importFile(files, record, side);
    saveImportedFile(files, file, side);
    return file;
}

// The bulk counterpart of importFile: it always starts from a blank file, does not look for a
// stored one and saves nothing. The caller gets the file and its tags to write, and maps may gain
// cities on the way.
std::pair<db::File, std::vector<db::MatchTag>> newFileFromRecord(const StoreRepository &files,
                                                                 const Json &record,
                                                                 const std::optional<db::User> &owner,
                                                                 FileLookupMaps &maps) {
    FileImportMode mode;
    mode.maps = &maps;
    if (owner) mode.owner = std::make_shared<db::User>(*owner);
    std::vector<db::MatchTag> tags;
    mode.tags = &tags;
    db::File file;
    fillFile(files, file, record, mode);
    return {std::move(file), std::move(tags)};
}

// Finds a file of the owner account by its automatic code. A manager gets any match; others get it
// when it is not private or when they are its agent. A private file of another agent gives the
// same empty result as an unknown code.
std::optional<db::File> findUserFileByKey(const StoreRepository &files, std::int64_t code) {
    const auto current = files.cachedCurrentUser();
    const auto owner = files.ownerAccountOf();
    const Id ownerId = owner ? owner->id : 0;
    const auto &fp = db::fileProps();
    auto file = files.box<db::File>().findFirst(fp.userId.equals(ownerId) && fp.autoCode.equals(code));
    if (!file) return std::nullopt;
    if (files.isManagerRole()) return file;
    if (!file->isPrivate) return file;
    if (current && file->agentId.targetId() == current->id) return file;
    return std::nullopt;
}

// Removes at most 250 files per call, so each transaction stays bounded. True means that the batch
// was full and the caller should call again: 600 files take three calls, returning true, true and
// false. Exactly 250 need a second call, which finds none.
bool removeUserFilesBatch(const StoreRepository &files, Id userId) {
    auto box = files.box<db::File>();
    auto list = box.find(box.query(db::fileProps().userId.equals(userId)).limit(250));
    removeFilesWithDependents(files, list);
    return list.size() == 250;
}

void removeFilesWithDependents(const StoreRepository &files, const std::vector<db::File> &list) {
    if (list.empty()) return;
    auto store = files.localStore().store();
    const auto &mp = matchTagProps();
    std::vector<std::uint64_t> fileIds, locations, notes, infos, meters, tenants, visits, tags;
    // A tag joins two files, so when both are in the list the queries return it twice. The set
    // lets its id into the removal list once.
    std::set<std::uint64_t> seenTags;
    // The dependents are looked up and removed in one write transaction, so no file is left
    // without its parts and no part without its file.
    auto txn = store->raw().beginWrite();
    auto &fileBox = store->rawBox<db::File>();
    auto &tagBox = store->rawBox<db::MatchTag>();
    const auto push = [](std::vector<std::uint64_t> &to, Id id) {
        // Id 0 means that there is no such row, so unset relations are dropped here and the calls
        // below need no check of their own.
        if (id > 0) to.push_back(static_cast<std::uint64_t>(id));
    };
    for (const db::File &f : list) {
        push(fileIds, f.id);
        // Tags refer to files by server id. A file without one can have no tag, and an empty text
        // would select tags that do not belong to it.
        if (f.serverId && !f.serverId->isEmpty()) {
            const std::string sid = utf8(*f.serverId);
            // Both sides are checked here, unlike when an empty tag list is imported, since a
            // removed file must not stay named on either side of a pair.
            for (std::uint64_t id :
                 tagBox.query(mp.propertyFileId.equals(sid) || mp.requestFileId.equals(sid)).findIds(txn))
                if (seenTags.insert(id).second) tags.push_back(id);
        }
        // The ids of the notes are read from the file's relation, so this must happen before the
        // file rows are removed.
        if (f.id > 0)
            for (std::uint64_t id : fileBox.relationTargetIds(txn, 13, static_cast<std::uint64_t>(f.id)))
                notes.push_back(id);
        push(locations, f.locationId.targetId());
        push(infos, f.infoId.targetId());
        push(meters, f.meterId.targetId());
        push(tenants, f.tenantId.targetId());
        // Visit rows belong to their file as much as the others; they would be left behind otherwise.
        push(visits, f.visitId.targetId());
    }
    store->rawBox<db::Location>().removeMany(txn, locations);
    store->rawBox<db::FileNote>().removeMany(txn, notes);
    store->rawBox<db::FileInfo>().removeMany(txn, infos);
    store->rawBox<db::FileMeter>().removeMany(txn, meters);
    store->rawBox<db::Tenant>().removeMany(txn, tenants);
    store->rawBox<db::Visit>().removeMany(txn, visits);
    if (!tags.empty()) tagBox.removeMany(txn, tags);
    fileBox.removeMany(txn, fileIds);
    // Nothing of the above is stored until this commit.
    txn.commit();
}

// The pair alone is not enough: the property type must match as well, so the same two server ids
// under another type are a different tag. Callers must pass the ids in their roles, as swapped ids
// find nothing.
std::optional<db::MatchTag> findMatchTag(const StoreRepository &repo, std::int64_t propertyType,
                                         const QString &propertyFileId, const QString &requestFileId) {
    const auto &p = matchTagProps();
    return repo.box<db::MatchTag>().findFirst(
        store::all({p.propertyType.equals(propertyType), p.propertyFileId.equals(utf8(propertyFileId)),
                    p.requestFileId.equals(utf8(requestFileId))}));
}

}  // namespace kelvaro::sync
