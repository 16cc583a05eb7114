// The bulk write of property-file pages. Each record is read once into the values its rows
// store (texts as views into the page's JSON) and the rows are encoded from those values: the
// page builds no File with its parts, relations and UTF-16 texts only to turn them back into
// records. What is stored is what newFileFromRecord and putFileReplacingParts store.

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "data/db/record_codec.h"
#include "data/db/store_model.h"
#include "data/sync/import/import_internal.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

namespace {

using Text = db::FileRecordValues::Text;

// One record's rows before the write: the file's values and its new parts.
struct PageFile {
    db::FileRecordValues values;
    std::string serverId;
    std::optional<std::vector<std::string_view>> pin, notSeen, documents, hashtags, districts, toggles;
    std::optional<std::string> districtNames, hashtagNames;
    // Texts made here rather than found in the record; a deque keeps their places.
    std::deque<std::string> own;
    // A contact of the maps not stored yet becomes a row of its own, as a new linked object does.
    std::optional<db::Contact> newCustomer, newGuard;
    std::optional<db::Location> location;
    std::optional<db::FileInfo> info;
    std::optional<db::FileMeter> meter;
    std::optional<db::Tenant> tenant;
    std::optional<db::Visit> visit;
    std::vector<db::MatchTag> tags;

    std::string_view keep(std::string text) { return own.emplace_back(std::move(text)); }
    // A record's text as stored: valid UTF-8 as it is; anything else, and a text that starts
    // with a byte-order mark (which the UTF-16 reading drops), as that reading leaves it.
    std::string_view stored(std::string_view bytes) {
        if (!bytes.starts_with("\xEF\xBB\xBF") && store::isValidUtf8(bytes)) return bytes;
        return keep(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toStdString());
    }
    Text stored(const std::optional<std::string_view> &bytes) {
        if (!bytes) return std::nullopt;
        return stored(*bytes);
    }
    Text stored(const db::OptText &text) {
        if (!text) return std::nullopt;
        return keep(text->toStdString());
    }
};

template <class T>
T &partOf(std::optional<T> &part) {
    if (!part) part.emplace();
    return *part;
}

// The page's lookups, with the UTF-8 forms of the rows they give, made once per row.
class PageLookups {
public:
    PageLookups(const StoreRepository &files, FileLookupMaps &maps, const std::optional<db::User> &owner)
        : files_(files), maps_(maps), owner_(owner) {
        if (owner_) ownerServerId_ = owner_->serverId.value_or(QString());
    }

    const StoreRepository &files() const { return files_; }
    FileLookupMaps &maps() { return maps_; }
    const std::optional<db::User> &owner() const { return owner_; }
    const QString &ownerServerId() const { return ownerServerId_; }

    // The id and "title + separator" of a district (or hashtag) row of the maps.
    template <class V>
    const std::pair<std::string, std::string> &nameOf(const V &row) {
        auto it = names_.find(&row);
        if (it == names_.end())
            it = names_
                     .emplace(&row, std::pair{row.serverId.value_or(QString()).toStdString(),
                                              (row.title.value_or(QString()) + QString::fromLatin1(kNameSeparator))
                                                  .toStdString()})
                     .first;
        return it->second;
    }

private:
    const StoreRepository &files_;
    FileLookupMaps &maps_;
    const std::optional<db::User> &owner_;
    QString ownerServerId_;
    std::unordered_map<const void *, std::pair<std::string, std::string>> names_;
};

void readNameList(PageFile &f, PageLookups &lookups, const Json &list, bool district) {
    const char *key = district ? "district" : "hashtag";
    if (!list.is_array()) throw JsonTypeError(std::string("record key \"") + key + "\" is not a list");
    auto &ids = district ? f.districts : f.hashtags;
    auto &names = district ? f.districtNames : f.hashtagNames;
    ids.emplace();
    names.emplace();
    for (const Json &entry : list) {
        const QString id = referenceId(entry);
        const std::pair<std::string, std::string> *name = nullptr;
        if (district) {
            const auto &map = lookups.maps().districtMap();
            if (auto it = map.find(id); it != map.end()) name = &lookups.nameOf(it->second);
        } else {
            const auto &map = lookups.maps().hashtagMap();
            if (auto it = map.find(id); it != map.end()) name = &lookups.nameOf(it->second);
        }
        if (!name) continue;
        ids->push_back(name->first);
        *names += name->second;
    }
}

// The contact a reference names in the maps: its id, or a new row when it has none.
std::int64_t readContact(PageFile &f, PageLookups &lookups, const Json &value, bool customer) {
    const auto &map = lookups.maps().contactMap();
    auto it = map.find(referenceId(value));
    auto &fresh = customer ? f.newCustomer : f.newGuard;
    fresh.reset();
    if (it == map.end()) {
        if (customer) {
            f.values.customerName.reset();
            f.values.customerMobile.reset();
        }
        return 0;
    }
    const db::Contact &contact = it->second;
    if (customer) {
        f.values.customerName = f.stored(contact.fullName);
        f.values.customerMobile = f.stored(contact.mobile);
    }
    if (contact.id == 0) fresh = contact;
    return contact.id;
}

void readSectionValue(PageFile &f, std::string_view section, std::string_view key, const Json &v) {
    db::FileRecordValues &o = f.values;
    if (section == "code") {
        if (key == "auto") {
            if (v.is_number_integer()) o.autoCode = v.get<std::int64_t>();
        } else if (key == "manual") {
            o.manualCode = f.stored(sectionTextView(v, key));
        }
    } else if (section == "info") {
        if (key == "desc") {
            o.description = f.stored(sectionTextView(v, key));
        } else if (key == "address") {
            o.address = f.stored(sectionTextView(v, key));
        } else if (key == "room") {
            o.room = sectionInt(v, key);
        } else {
            db::FileInfo &info = partOf(f.info);
            if (key == "sahm")
                info.percentageFromArea = sectionReal(v, key);
            else if (key == "floor_one")
                info.floor = sectionInt(v, key);
            else if (key == "floor_all")
                info.totalFloors = sectionInt(v, key);
            else if (key == "unit_one")
                info.unit = sectionInt(v, key);
            else if (key == "unit_all")
                info.totalUnits = sectionInt(v, key);
            else if (key == "build_year")
                info.buildYear = sectionInt(v, key);
            else if (key == "num_parking")
                info.numberOfParking = sectionInt(v, key);
            else if (key == "floor_space")
                info.floorSpace = sectionReal(v, key);
            else if (key == "dahane")
                info.frontOfStore = sectionReal(v, key);
            else if (key == "balcony")
                info.balcony = sectionReal(v, key);
            else if (key == "warehouse")
                info.warehouse = sectionReal(v, key);
            else if (key == "number_of_owners")
                info.numberOfOwners = sectionInt(v, key);
            else if (key == "manufacturer_share")
                info.manufacturerShare = sectionReal(v, key);
            else if (key == "grant_amount")
                info.grantAmount = sectionInt(v, key);
            else if (key == "amount_of_interest")
                info.amountOfInterest = sectionInt(v, key);
            else if (key == "delivery")
                info.deliveryPeriod = sectionInt(v, key);
            else if (key == "num_person")
                info.numberOfPersons = sectionInt(v, key);
        }
    } else if (section == "meter") {
        const auto value = sectionReal(v, key);
        if (key == "area") {
            o.area = value;
        } else if (key == "home") {
            o.home = value;
        } else {
            db::FileMeter &meter = partOf(f.meter);
            if (key == "crossing")
                meter.crossing = value;
            else if (key == "building")
                meter.building = value;
            else if (key == "corrective")
                meter.corrective = value;
            else if (key == "after_corrective")
                meter.afterCorrective = value;
        }
    } else if (section == "price") {
        const auto value = sectionInt(v, key);
        if (key == "price_1")
            o.price1 = value;
        else if (key == "price_2")
            o.price2 = value;
        else if (key == "price_3")
            o.price3 = value;
        else if (key == "price_4")
            o.price4 = value;
        else if (key == "loan")
            o.loan = value;
        if (key == "price_1" || key == "price_2")
            if (auto total = fileTotalPrice(o.tradeType, o.price1, o.price2)) o.totalPrice = total;
    } else if (section == "tenant") {
        db::Tenant &tenant = partOf(f.tenant);
        const auto text = [&] {
            const auto bytes = sectionTextView(v, key);
            return bytes ? std::optional(QString::fromUtf8(bytes->data(), qsizetype(bytes->size()))) : std::nullopt;
        };
        if (key == "name")
            tenant.name = text();
        else if (key == "phone")
            tenant.phone = text();
        else if (key == "rent")
            tenant.rent = sectionInt(v, key);
        else if (key == "mortgage")
            tenant.mortgage = sectionInt(v, key);
        else if (key == "due_date")
            tenant.dueDate = sectionInt(v, key);
    }
}

void readMatchTags(PageFile &f, const Json &record) {
    const Json *list = jsonList(record, "tag_file");
    if (!list || list->empty()) return;  // the bulk form reads and removes no stored tag
    const QString self = QString::fromUtf8(f.serverId.data(), qsizetype(f.serverId.size()));
    const bool request = isRequestTradeType(f.values.tradeType);
    std::vector<db::MatchTag> tags;
    for (const Json &entry : *list) {
        if (!entry.is_object()) throw JsonTypeError("record key \"tag_file\" is not a list of objects");
        const QString other = jsonRequiredString(entry, "file_ref");
        db::MatchTag tag;
        tag.result = db::visitResultFromCode(jsonInt(entry, "status").value_or(0));
        tag.propertyFileId = request ? other : self;
        tag.requestFileId = request ? self : other;
        tag.propertyType = f.values.propertyType;
        tags.push_back(std::move(tag));
    }
    for (auto &t : tags) f.tags.push_back(std::move(t));
}

void readToggles(PageFile &f, const Json &record) {
    static const std::unordered_map<std::string_view, int> groupIndex = [] {
        std::unordered_map<std::string_view, int> m;
        int i = 0;
        for (const char *group : kFileToggleGroups) m.emplace(group, i++);
        return m;
    }();
    constexpr int kGroups = int(kFileToggleGroups.size());
    const Json *lists[kGroups] = {};
    for (auto it = record.begin(); it != record.end(); ++it) {
        auto found = groupIndex.find(it.key());
        if (found != groupIndex.end()) lists[found->second] = &it.value();
    }
    for (int i = 0; i < kGroups; ++i) {
        if (!lists[i] || !lists[i]->is_array()) continue;
        if (!f.toggles) f.toggles.emplace();
        const std::string_view group = kFileToggleGroups[i];
        for (const Json &entry : *lists[i])
            f.toggles->push_back(
                f.keep(std::string(group) + '.' + std::to_string(jsonElementInt(entry, group))));
    }
}

void readTextList(PageFile &f, std::optional<std::vector<std::string_view>> &to, const Json &record,
                  std::string_view key) {
    const Json *list = jsonList(record, key);
    if (!list) return;
    if (!to) to.emplace();
    for (const Json &entry : *list) to->push_back(f.stored(jsonElementStringView(entry, key)));
}

// The record read in the order the object path reads it, so a bad record fails with the same
// error.
std::unique_ptr<PageFile> readFileRecord(const Json &record, PageLookups &lookups) {
    auto f = std::make_unique<PageFile>();
    db::FileRecordValues &o = f->values;
    f->serverId = std::string(f->stored(jsonRequiredStringView(record, "_id")));
    o.propertyType = jsonGetInt(record, "type");
    o.label = jsonInt(record, "label").value_or(3);
    o.tradeType = jsonGetInt(record, "trade_ref");
    f->notSeen.emplace();
    o.draft = false;
    o.viewCount = jsonInt(record, "view").value_or(0);
    o.cover = f->stored(jsonStringView(record, "cover"));
    o.createDate = jsonInt(record, "created_at");

    // Owner account; a pin is marked with its server id.
    QString pinBy;
    const auto userRef = jsonString(record, "user_ref");
    if (lookups.owner() && (!userRef || *userRef == lookups.ownerServerId())) {
        o.userId = lookups.owner()->id;
        pinBy = lookups.ownerServerId();
    } else if (auto u = lookups.files().findUserByServerId(userRef.value_or(QString()), db::AccountKind::user)) {
        o.userId = u->id;
        pinBy = u->serverId.value_or(QString());
    }

    if (const Json *city = jsonValue(record, "city_ref")) {
        std::optional<db::City> found;
        if (!city->is_null()) {
            const QString id = referenceId(*city);
            auto &cities = lookups.maps().cities;
            if (auto it = cities.find(id); it != cities.end())
                found = it->second;
            else if ((found = findCityByServerId(lookups.files(), id)))
                cities.emplace(id, *found);
        }
        o.cityId = found ? found->id : 0;
    }

    if (jsonHas(record, "status")) {
        const Json &status = jsonMap(record, "status");
        if (jsonBool(status, "pin").value_or(false)) {
            if (!f->pin) f->pin.emplace();
            f->pin->push_back(f->stored(db::OptText(pinBy)).value());
        }
        o.recycleBin = jsonBool(status, "delete").value_or(false);
        o.isPrivate = jsonBool(status, "is_private").value_or(false);
        o.adStatus = db::dbCode(db::adStatusFromCode(jsonInt(status, "ad").value_or(0)));
    }

    if (const Json *customer = jsonValue(record, "customer_ref"))
        o.customerId = readContact(*f, lookups, *customer, true);
    if (const Json *guard = jsonValue(record, "guard")) o.guardId = readContact(*f, lookups, *guard, false);

    if (jsonHas(record, "visit_hour")) {
        const Json &hours = jsonMap(record, "visit_hour");
        db::Visit &visit = f->visit.emplace();
        visit.days = jsonInt(hours, "days").value_or(0);
        visit.morningFrom = jsonString(hours, "morning_from");
        visit.morningTo = jsonString(hours, "morning_to");
        visit.eveningFrom = jsonString(hours, "evening_from");
        visit.eveningTo = jsonString(hours, "evening_to");
        visit.free = jsonBool(hours, "free");
    }

    if (const Json *agent = jsonValue(record, "agent_ref"); agent && !agent->is_null()) {
        const auto &agents = lookups.maps().agentMap();
        auto it = agents.find(referenceId(*agent));
        o.agentId = it == agents.end() ? 0 : it->second;
    }

    if (jsonHas(record, "dates")) {
        const Json &dates = jsonMap(record, "dates");
        o.date = jsonInt(dates, "register").value_or(0);
        o.editDate = jsonInt(dates, "create").value_or(0);
    }

    if (const Json *list = jsonValue(record, "district"); list && !list->is_null())
        readNameList(*f, lookups, *list, true);
    if (const Json *list = jsonValue(record, "hashtag"); list && !list->is_null())
        readNameList(*f, lookups, *list, false);

    for (const char *section : {"code", "info", "meter", "price", "tenant"}) {
        const Json *value = jsonValue(record, section);
        if (!value) continue;
        if (!value->is_object()) throw JsonTypeError(std::string("record key \"") + section + "\" is not an object");
        for (auto it = value->begin(); it != value->end(); ++it) readSectionValue(*f, section, it.key(), it.value());
    }
    readMatchTags(*f, record);
    if (const Json *map = jsonMapOrNull(record, "map"))
        f->location = db::Location(jsonGetDouble(*map, "lat"), jsonGetDouble(*map, "lng"));
    readToggles(*f, record);
    readTextList(*f, f->documents, record, "media_links");
    readTextList(*f, f->pin, record, "pins");
    return f;
}

db::FileRecordValues::Texts listOf(const std::optional<std::vector<std::string_view>> &list) {
    if (!list) return std::nullopt;
    return std::span<const std::string_view>(*list);
}

template <class T>
std::int64_t putPart(db::ObjectStore &store, store::Transaction &txn, const std::optional<T> &part) {
    if (!part) return 0;
    store::RecordBuilder &b = store.raw().builder();
    db::writeRecordFields(*part, b);
    return static_cast<std::int64_t>(store.rawBox<T>().put(txn, b.bytes()));
}

void putPageFile(db::ObjectStore &store, store::Transaction &txn, PageFile &f) {
    static const store::TextProperty serverIdOfFile(db::modelEntity("File"), "serverId");
    db::FileRecordValues &o = f.values;
    const auto existing = store.rawBox<db::File>().query(serverIdOfFile.equals(f.serverId)).findFirstId(txn);
    o.id = existing ? static_cast<std::int64_t>(*existing) : 0;
    // New linked rows first, in the order the file's relations list them.
    if (f.newCustomer) o.customerId = store.box<db::Contact>().put(txn, *f.newCustomer);
    if (f.newGuard) o.guardId = store.box<db::Contact>().put(txn, *f.newGuard);
    o.locationId = putPart(store, txn, f.location);
    o.infoId = putPart(store, txn, f.info);
    o.meterId = putPart(store, txn, f.meter);
    o.tenantId = putPart(store, txn, f.tenant);
    o.visitId = putPart(store, txn, f.visit);

    std::optional<db::File> stored;
    if (o.id != 0) stored = store.box<db::File>().get(txn, o.id);
    o.serverId = f.serverId;
    o.pin = listOf(f.pin);
    o.notSeen = listOf(f.notSeen);
    o.documents = listOf(f.documents);
    o.hashtags = listOf(f.hashtags);
    o.districts = listOf(f.districts);
    o.toggles = listOf(f.toggles);
    o.districtNames = f.districtNames;
    o.hashtagNames = f.hashtagNames;
    store::RecordBuilder &b = store.raw().builder();
    db::writeFileRecord(o, b);
    store.rawBox<db::File>().put(txn, b.bytes());
    if (stored) removeReplacedParts(store, txn, *stored, {o.infoId, o.meterId, o.tenantId, o.visitId, o.locationId});
}

}  // namespace

void importFileRecords(LocalStore &local, const Json &data, FileLookupMaps &maps,
                       const std::optional<db::User> &owner) {
    PageLookups lookups(local.entityBox<FileRepository>(), maps, owner);
    std::vector<std::unique_ptr<PageFile>> rows;
    std::unordered_map<std::string, std::size_t> place;
    rows.reserve(data.size());
    for (const Json &record : data) {
        auto f = readFileRecord(record, lookups);
        auto [it, added] = place.emplace(f->serverId, rows.size());
        if (added)
            rows.push_back(std::move(f));
        else
            rows[it->second] = std::move(f);
    }
    if (rows.empty()) return;
    auto store = local.store();
    store->raw().write([&](store::Transaction &txn) {
        for (auto &f : rows) putPageFile(*store, txn, *f);
        for (auto &f : rows)
            for (db::MatchTag &t : f->tags) store->box<db::MatchTag>().put(txn, t);
    });
}

}  // namespace kelvaro::sync
