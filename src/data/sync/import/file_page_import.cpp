// The bulk write of property-file pages. Each record is read once into the values its rows
// store (texts as views into the page's JSON) and the rows are encoded from those values: the
// page builds no File with its parts, relations and UTF-16 texts only to turn them back into
// records. What is stored is what newFileFromRecord and putFileReplacingParts store.

#include <deque>
#include <string>
#include <unordered_map>

#include "common/json_reader.h"
#include "data/db/record_codec.h"
#include "data/db/store_model.h"
#include "data/sync/import/import_internal.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

namespace {

using Text = db::FileRecordValues::Text;

// Texts made while a page is read rather than found in its records: a deque keeps their
// places until the page is written.
class TextArena {
public:
    std::string_view keep(std::string text) { return texts_.emplace_back(std::move(text)); }
    // A record's text as stored: valid UTF-8 as it is; anything else, and a text that starts
    // with a byte-order mark (which the UTF-16 reading drops), as that reading leaves it.
    std::string_view stored(std::string_view bytes) {
        if (!bytes.starts_with("\xEF\xBB\xBF") && kelvaro::isValidUtf8(bytes)) return bytes;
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

private:
    std::deque<std::string> texts_;
};

// One record's rows before the write: the file's values and its new parts. Its texts point
// into the page's records or its arena.
struct PageFile {
    db::FileRecordValues values;
    std::string_view serverId;
    std::optional<std::vector<std::string_view>> pin, notSeen, documents, hashtags, districts, toggles;
    std::optional<std::string> districtNames, hashtagNames;
    // A contact of the maps not stored yet becomes a row of its own, as a new linked object does.
    std::optional<db::Contact> newCustomer, newGuard;
    std::optional<db::Location> location;
    std::optional<db::FileInfo> info;
    std::optional<db::FileMeter> meter;
    std::optional<db::Tenant> tenant;
    std::optional<db::Visit> visit;
    std::vector<db::MatchTag> tags;
};

template <class T>
T &partOf(std::optional<T> &part) {
    if (!part) part.emplace();
    return *part;
}

// The keys of a file record the page reader looks up, found in one pass over the record.
enum RecordKey : int {
    kId,
    kType,
    kLabel,
    kTradeRef,
    kView,
    kCover,
    kCreatedAt,
    kUserRef,
    kCityRef,
    kStatus,
    kCustomerRef,
    kGuard,
    kVisitHour,
    kAgentRef,
    kDates,
    kDistrict,
    kHashtag,
    kCode,
    kInfo,
    kMeter,
    kPrice,
    kTenant,
    kTagFile,
    kMap,
    kMediaLinks,
    kPins,
    kToggleGroups  // the toggle lists follow in their stored order
};
constexpr int kRecordKeys = kToggleGroups + int(kFileToggleGroups.size());

class RecordSlots {
public:
    explicit RecordSlots(const Json &record) : record_(record) {
        static const std::unordered_map<std::string_view, int> index = [] {
            std::unordered_map<std::string_view, int> m;
            const char *names[] = {
                "_id",      "type",     "label",   "trade_ref",    "view",  "cover",      "created_at",
                "user_ref", "city_ref", "status",  "customer_ref", "guard", "visit_hour", "agent_ref",
                "dates",    "district", "hashtag", "code",         "info",  "meter",      "price",
                "tenant",   "tag_file", "map",     "media_links",  "pins"};
            for (int i = 0; i < kToggleGroups; ++i) m.emplace(names[i], i);
            for (std::size_t i = 0; i < kFileToggleGroups.size(); ++i)
                m.emplace(kFileToggleGroups[i], kToggleGroups + int(i));
            return m;
        }();
        if (!record.is_object()) return;  // every key reads as absent, as the readers take it
        for (auto it = record.begin(); it != record.end(); ++it)
            if (auto found = index.find(it.key()); found != index.end()) slots_[found->second] = &it.value();
    }
    const Json &record() const { return record_; }
    const Json *operator[](int key) const { return slots_[key]; }

private:
    const Json &record_;
    const Json *slots_[kRecordKeys] = {};
};

// The readers of json_readers.h over a value already found; where they would throw, they are
// called to throw their own error.
std::string_view requiredText(const RecordSlots &r, int key, std::string_view name) {
    const Json *v = r[key];
    if (v && v->is_string()) return v->get_ref<const std::string &>();
    return jsonRequiredStringView(r.record(), name);
}
std::optional<std::string_view> optionalText(const RecordSlots &r, int key, std::string_view name) {
    const Json *v = r[key];
    if (!v || v->is_null()) return std::nullopt;
    if (v->is_string()) return std::string_view(v->get_ref<const std::string &>());
    return jsonStringView(r.record(), name);
}
std::optional<std::int64_t> optionalInt(const RecordSlots &r, int key, std::string_view name) {
    const Json *v = r[key];
    if (!v || v->is_null()) return std::nullopt;
    if (v->is_number_integer() &&
        !(v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(INT64_MAX)))
        return v->get<std::int64_t>();
    return jsonInt(r.record(), name);
}
std::int64_t requiredInt(const RecordSlots &r, int key, std::string_view name) {
    const Json *v = r[key];
    if (v && !v->is_null()) return optionalInt(r, key, name).value();
    return jsonGetInt(r.record(), name);
}
const Json &requiredMap(const RecordSlots &r, int key, std::string_view name) {
    const Json *v = r[key];
    if (v && v->is_object()) return *v;
    return jsonMap(r.record(), name);
}
const Json *optionalMap(const RecordSlots &r, int key, std::string_view name) {
    const Json *v = r[key];
    if (!v || v->is_null()) return nullptr;
    if (v->is_object()) return v;
    return jsonMapOrNull(r.record(), name);
}
const Json *optionalList(const RecordSlots &r, int key, std::string_view name) {
    const Json *v = r[key];
    if (!v || v->is_null()) return nullptr;
    if (v->is_array()) return v;
    return jsonList(r.record(), name);
}

// One page's reading: the lookups with the UTF-8 forms of the rows they give (made once per
// row), and the texts made on the way.
class PageReader {
public:
    PageReader(const StoreRepository &files, FileLookupMaps &maps, const std::optional<db::User> &owner)
        : files_(files), maps_(maps), owner_(owner) {
        if (owner_) {
            ownerServerId_ = owner_->serverId.value_or(QString());
            ownerServerIdBytes_ = ownerServerId_.toStdString();
            ownerBytesExact_ = QString::fromStdString(ownerServerIdBytes_) == ownerServerId_;
        }
    }

    PageFile read(const Json &record);
    TextArena &texts() { return texts_; }

private:
    using Name = std::pair<std::string, std::string>;  // id, "title + separator"
    template <class V>
    const Name *nameOf(const std::map<QString, V> &map, const Json &entry);
    void readNameList(PageFile &f, const Json &list, bool district);
    std::int64_t readContact(PageFile &f, const Json &value, bool customer);
    void readSectionValue(PageFile &f, int section, std::string_view key, const Json &v);
    void readMatchTags(PageFile &f, const RecordSlots &r);
    void readToggles(PageFile &f, const RecordSlots &r);
    void readTextList(std::optional<std::vector<std::string_view>> &to, const RecordSlots &r, int key,
                      std::string_view name);

    const StoreRepository &files_;
    FileLookupMaps &maps_;
    const std::optional<db::User> &owner_;
    QString ownerServerId_;
    std::string ownerServerIdBytes_;
    bool ownerBytesExact_ = false;  // the bytes compare as the text does
    TextArena texts_;
    std::unordered_map<const void *, Name> names_;
    // The rows the maps give for a reference text, by its bytes (null: none).
    std::unordered_map<std::string_view, const Name *> districtsByText_, hashtagsByText_;
};

template <class V>
const PageReader::Name *PageReader::nameOf(const std::map<QString, V> &map, const Json &entry) {
    auto &byText = std::is_same_v<V, db::District> ? districtsByText_ : hashtagsByText_;
    if (entry.is_string()) {
        if (auto hit = byText.find(entry.get_ref<const std::string &>()); hit != byText.end())
            return hit->second;
    }
    const Name *name = nullptr;
    if (auto it = map.find(referenceId(entry)); it != map.end()) {
        auto known = names_.find(&it->second);
        if (known == names_.end())
            known =
                names_
                    .emplace(&it->second,
                             Name{it->second.serverId.value_or(QString()).toStdString(),
                                  (it->second.title.value_or(QString()) + QString::fromLatin1(kNameSeparator))
                                      .toStdString()})
                    .first;
        name = &known->second;
    }
    if (entry.is_string()) byText.emplace(entry.get_ref<const std::string &>(), name);
    return name;
}

void PageReader::readNameList(PageFile &f, const Json &list, bool district) {
    const char *key = district ? "district" : "hashtag";
    if (!list.is_array()) throw JsonTypeError(std::string("record key \"") + key + "\" is not a list");
    auto &ids = district ? f.districts : f.hashtags;
    auto &names = district ? f.districtNames : f.hashtagNames;
    ids.emplace();
    names.emplace();
    ids->reserve(list.size());
    for (const Json &entry : list) {
        const Name *name = district ? nameOf(maps_.districtMap(), entry) : nameOf(maps_.hashtagMap(), entry);
        if (!name) continue;
        ids->push_back(name->first);
        *names += name->second;
    }
}

// The contact a reference names in the maps: its id, or a new row when it has none.
std::int64_t PageReader::readContact(PageFile &f, const Json &value, bool customer) {
    const auto &map = maps_.contactMap();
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
        f.values.customerName = texts_.stored(contact.fullName);
        f.values.customerMobile = texts_.stored(contact.mobile);
    }
    if (contact.id == 0) fresh = contact;
    return contact.id;
}

// The values a record's sections hold, each found by its section and key in one look-up.
enum SectionValue : int {
    kAutoCode,
    kManualCode,
    kDescription,
    kAddress,
    kRoom,
    kSahm,
    kFloorOne,
    kFloorAll,
    kUnitOne,
    kUnitAll,
    kBuildYear,
    kNumParking,
    kFloorSpace,
    kDahane,
    kBalcony,
    kWarehouse,
    kNumberOfOwners,
    kManufacturerShare,
    kGrantAmount,
    kAmountOfInterest,
    kDelivery,
    kNumPerson,
    kMeterArea,
    kMeterHome,
    kMeterCrossing,
    kMeterBuilding,
    kMeterCorrective,
    kMeterAfterCorrective,
    kMeterOther,  // read as a number, kept nowhere
    kPrice1,
    kPrice2,
    kPrice3,
    kPrice4,
    kLoan,
    kPriceOther,  // read as a number, kept nowhere
    kTenantName,
    kTenantPhone,
    kTenantRent,
    kTenantMortgage,
    kTenantDueDate,
    kTenantOther,  // makes the tenant part, keeps nothing
    kInfoOther,    // makes the info part, keeps nothing
    kIgnored
};

SectionValue sectionValueOf(int section, std::string_view key) {
    struct Entry {
        int section;
        const char *key;
        SectionValue value;
    };
    static const std::unordered_map<std::string, SectionValue> byKey = [] {
        const Entry entries[] = {
            {kCode, "auto", kAutoCode},
            {kCode, "manual", kManualCode},
            {kInfo, "desc", kDescription},
            {kInfo, "address", kAddress},
            {kInfo, "room", kRoom},
            {kInfo, "sahm", kSahm},
            {kInfo, "floor_one", kFloorOne},
            {kInfo, "floor_all", kFloorAll},
            {kInfo, "unit_one", kUnitOne},
            {kInfo, "unit_all", kUnitAll},
            {kInfo, "build_year", kBuildYear},
            {kInfo, "num_parking", kNumParking},
            {kInfo, "floor_space", kFloorSpace},
            {kInfo, "dahane", kDahane},
            {kInfo, "balcony", kBalcony},
            {kInfo, "warehouse", kWarehouse},
            {kInfo, "number_of_owners", kNumberOfOwners},
            {kInfo, "manufacturer_share", kManufacturerShare},
            {kInfo, "grant_amount", kGrantAmount},
            {kInfo, "amount_of_interest", kAmountOfInterest},
            {kInfo, "delivery", kDelivery},
            {kInfo, "num_person", kNumPerson},
            {kMeter, "area", kMeterArea},
            {kMeter, "home", kMeterHome},
            {kMeter, "crossing", kMeterCrossing},
            {kMeter, "building", kMeterBuilding},
            {kMeter, "corrective", kMeterCorrective},
            {kMeter, "after_corrective", kMeterAfterCorrective},
            {kPrice, "price_1", kPrice1},
            {kPrice, "price_2", kPrice2},
            {kPrice, "price_3", kPrice3},
            {kPrice, "price_4", kPrice4},
            {kPrice, "loan", kLoan},
            {kTenant, "name", kTenantName},
            {kTenant, "phone", kTenantPhone},
            {kTenant, "rent", kTenantRent},
            {kTenant, "mortgage", kTenantMortgage},
            {kTenant, "due_date", kTenantDueDate},
        };
        std::unordered_map<std::string, SectionValue> m;
        for (const Entry &e : entries) m.emplace(std::string(1, char(e.section)) + e.key, e.value);
        return m;
    }();
    static thread_local std::string probe;
    probe.assign(1, char(section));
    probe.append(key);
    if (auto it = byKey.find(probe); it != byKey.end()) return it->second;
    switch (section) {
        case kInfo:
            return kInfoOther;
        case kMeter:
            return kMeterOther;
        case kPrice:
            return kPriceOther;
        case kTenant:
            return kTenantOther;
        default:
            return kIgnored;
    }
}

void PageReader::readSectionValue(PageFile &f, int section, std::string_view key, const Json &v) {
    db::FileRecordValues &o = f.values;
    const auto tenantText = [&] {
        const auto bytes = sectionTextView(v, key);
        return bytes ? std::optional(QString::fromUtf8(bytes->data(), qsizetype(bytes->size()))) : std::nullopt;
    };
    const SectionValue which = sectionValueOf(section, key);
    switch (which) {
        case kAutoCode:
            if (v.is_number_integer()) o.autoCode = v.get<std::int64_t>();
            break;
        case kManualCode:
            o.manualCode = texts_.stored(sectionTextView(v, key));
            break;
        case kDescription:
            o.description = texts_.stored(sectionTextView(v, key));
            break;
        case kAddress:
            o.address = texts_.stored(sectionTextView(v, key));
            break;
        case kRoom:
            o.room = sectionInt(v, key);
            break;
        case kSahm:
            partOf(f.info).percentageFromArea = sectionReal(v, key);
            break;
        case kFloorOne:
            partOf(f.info).floor = sectionInt(v, key);
            break;
        case kFloorAll:
            partOf(f.info).totalFloors = sectionInt(v, key);
            break;
        case kUnitOne:
            partOf(f.info).unit = sectionInt(v, key);
            break;
        case kUnitAll:
            partOf(f.info).totalUnits = sectionInt(v, key);
            break;
        case kBuildYear:
            partOf(f.info).buildYear = sectionInt(v, key);
            break;
        case kNumParking:
            partOf(f.info).numberOfParking = sectionInt(v, key);
            break;
        case kFloorSpace:
            partOf(f.info).floorSpace = sectionReal(v, key);
            break;
        case kDahane:
            partOf(f.info).frontOfStore = sectionReal(v, key);
            break;
        case kBalcony:
            partOf(f.info).balcony = sectionReal(v, key);
            break;
        case kWarehouse:
            partOf(f.info).warehouse = sectionReal(v, key);
            break;
        case kNumberOfOwners:
            partOf(f.info).numberOfOwners = sectionInt(v, key);
            break;
        case kManufacturerShare:
            partOf(f.info).manufacturerShare = sectionReal(v, key);
            break;
        case kGrantAmount:
            partOf(f.info).grantAmount = sectionInt(v, key);
            break;
        case kAmountOfInterest:
            partOf(f.info).amountOfInterest = sectionInt(v, key);
            break;
        case kDelivery:
            partOf(f.info).deliveryPeriod = sectionInt(v, key);
            break;
        case kNumPerson:
            partOf(f.info).numberOfPersons = sectionInt(v, key);
            break;
        case kInfoOther:
            partOf(f.info);
            break;
        case kMeterArea:
            o.area = sectionReal(v, key);
            break;
        case kMeterHome:
            o.home = sectionReal(v, key);
            break;
        case kMeterCrossing:
            partOf(f.meter).crossing = sectionReal(v, key);
            break;
        case kMeterBuilding:
            partOf(f.meter).building = sectionReal(v, key);
            break;
        case kMeterCorrective:
            partOf(f.meter).corrective = sectionReal(v, key);
            break;
        case kMeterAfterCorrective:
            partOf(f.meter).afterCorrective = sectionReal(v, key);
            break;
        case kMeterOther:
            sectionReal(v, key);
            partOf(f.meter);
            break;
        case kPrice1:
        case kPrice2:
        case kPrice3:
        case kPrice4:
        case kLoan:
        case kPriceOther: {
            const auto value = sectionInt(v, key);
            if (which == kPrice1)
                o.price1 = value;
            else if (which == kPrice2)
                o.price2 = value;
            else if (which == kPrice3)
                o.price3 = value;
            else if (which == kPrice4)
                o.price4 = value;
            else if (which == kLoan)
                o.loan = value;
            if (which == kPrice1 || which == kPrice2)
                if (auto total = fileTotalPrice(o.tradeType, o.price1, o.price2)) o.totalPrice = total;
            break;
        }
        case kTenantName:
            partOf(f.tenant).name = tenantText();
            break;
        case kTenantPhone:
            partOf(f.tenant).phone = tenantText();
            break;
        case kTenantRent:
            partOf(f.tenant).rent = sectionInt(v, key);
            break;
        case kTenantMortgage:
            partOf(f.tenant).mortgage = sectionInt(v, key);
            break;
        case kTenantDueDate:
            partOf(f.tenant).dueDate = sectionInt(v, key);
            break;
        case kTenantOther:
            partOf(f.tenant);
            break;
        case kIgnored:
            break;
    }
}

void PageReader::readMatchTags(PageFile &f, const RecordSlots &r) {
    const Json *list = optionalList(r, kTagFile, "tag_file");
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

void PageReader::readToggles(PageFile &f, const RecordSlots &r) {
    for (std::size_t i = 0; i < kFileToggleGroups.size(); ++i) {
        const Json *list = r[kToggleGroups + int(i)];
        if (!list || !list->is_array()) continue;
        if (!f.toggles) f.toggles.emplace();
        const std::string_view group = kFileToggleGroups[i];
        for (const Json &entry : *list)
            f.toggles->push_back(
                texts_.keep(std::string(group) + '.' + std::to_string(jsonElementInt(entry, group))));
    }
}

void PageReader::readTextList(std::optional<std::vector<std::string_view>> &to, const RecordSlots &r, int key,
                              std::string_view name) {
    const Json *list = optionalList(r, key, name);
    if (!list) return;
    if (!to) to.emplace();
    to->reserve(to->size() + list->size());
    for (const Json &entry : *list) to->push_back(texts_.stored(jsonElementStringView(entry, name)));
}

// The record read in the order the object path reads it, so a bad record fails with the same
// error.
PageFile PageReader::read(const Json &record) {
    const RecordSlots r(record);
    PageFile f;
    db::FileRecordValues &o = f.values;
    f.serverId = texts_.stored(requiredText(r, kId, "_id"));
    o.propertyType = requiredInt(r, kType, "type");
    o.label = optionalInt(r, kLabel, "label").value_or(3);
    o.tradeType = requiredInt(r, kTradeRef, "trade_ref");
    f.notSeen.emplace();
    o.draft = false;
    o.viewCount = optionalInt(r, kView, "view").value_or(0);
    o.cover = texts_.stored(optionalText(r, kCover, "cover"));
    o.createDate = optionalInt(r, kCreatedAt, "created_at");

    // Owner account; a pin is marked with its server id.
    Text pinBy;
    const auto userRef = optionalText(r, kUserRef, "user_ref");
    const auto isOwner = [&] {
        if (!userRef) return true;
        if (ownerBytesExact_ && kelvaro::isValidUtf8(*userRef) && !userRef->starts_with("\xEF\xBB\xBF"))
            return *userRef == ownerServerIdBytes_;
        return QString::fromUtf8(userRef->data(), qsizetype(userRef->size())) == ownerServerId_;
    };
    if (owner_ && isOwner()) {
        o.userId = owner_->id;
        pinBy = ownerServerIdBytes_;
    } else if (auto u = files_.findUserByServerId(
                   userRef ? QString::fromUtf8(userRef->data(), qsizetype(userRef->size())) : QString(),
                   db::AccountKind::user)) {
        o.userId = u->id;
        pinBy = texts_.stored(db::OptText(u->serverId.value_or(QString())));
    } else {
        pinBy = std::string_view();
    }

    if (const Json *city = r[kCityRef]) {
        std::optional<db::City> found;
        if (!city->is_null()) {
            const QString id = referenceId(*city);
            auto &cities = maps_.cities;
            if (auto it = cities.find(id); it != cities.end())
                found = it->second;
            else if ((found = findCityByServerId(files_, id)))
                cities.emplace(id, *found);
        }
        o.cityId = found ? found->id : 0;
    }

    if (r[kStatus]) {
        const Json &status = requiredMap(r, kStatus, "status");
        if (jsonBool(status, "pin").value_or(false)) {
            if (!f.pin) f.pin.emplace();
            f.pin->push_back(*pinBy);
        }
        o.recycleBin = jsonBool(status, "delete").value_or(false);
        o.isPrivate = jsonBool(status, "is_private").value_or(false);
        o.adStatus = db::dbCode(db::adStatusFromCode(jsonInt(status, "ad").value_or(0)));
    }

    if (const Json *customer = r[kCustomerRef]) o.customerId = readContact(f, *customer, true);
    if (const Json *guard = r[kGuard]) o.guardId = readContact(f, *guard, false);

    if (r[kVisitHour]) {
        const Json &hours = requiredMap(r, kVisitHour, "visit_hour");
        db::Visit &visit = f.visit.emplace();
        visit.days = jsonInt(hours, "days").value_or(0);
        visit.morningFrom = jsonString(hours, "morning_from");
        visit.morningTo = jsonString(hours, "morning_to");
        visit.eveningFrom = jsonString(hours, "evening_from");
        visit.eveningTo = jsonString(hours, "evening_to");
        visit.free = jsonBool(hours, "free");
    }

    if (const Json *agent = r[kAgentRef]; agent && !agent->is_null()) {
        const auto &agents = maps_.agentMap();
        auto it = agents.find(referenceId(*agent));
        o.agentId = it == agents.end() ? 0 : it->second;
    }

    if (r[kDates]) {
        const Json &dates = requiredMap(r, kDates, "dates");
        o.date = jsonInt(dates, "register").value_or(0);
        o.editDate = jsonInt(dates, "create").value_or(0);
    }

    if (const Json *list = r[kDistrict]; list && !list->is_null()) readNameList(f, *list, true);
    if (const Json *list = r[kHashtag]; list && !list->is_null()) readNameList(f, *list, false);

    const std::pair<int, const char *> sections[] = {
        {kCode, "code"}, {kInfo, "info"}, {kMeter, "meter"}, {kPrice, "price"}, {kTenant, "tenant"}};
    for (const auto &[key, section] : sections) {
        const Json *value = r[key];
        if (!value) continue;
        if (!value->is_object())
            throw JsonTypeError(std::string("record key \"") + section + "\" is not an object");
        for (auto it = value->begin(); it != value->end(); ++it)
            readSectionValue(f, key, it.key(), it.value());
    }
    readMatchTags(f, r);
    if (const Json *map = optionalMap(r, kMap, "map"))
        f.location = db::Location(jsonGetDouble(*map, "lat"), jsonGetDouble(*map, "lng"));
    readToggles(f, r);
    readTextList(f.documents, r, kMediaLinks, "media_links");
    readTextList(f.pin, r, kPins, "pins");
    return f;
}

db::FileRecordValues::Texts listOf(const std::optional<std::vector<std::string_view>> &list) {
    if (!list) return std::nullopt;
    return std::span<const std::string_view>(*list);
}

// The boxes a page writes, found once.
struct PageBoxes {
    explicit PageBoxes(db::ObjectStore &store)
        : files(store.rawBox<db::File>()),
          locations(store.rawBox<db::Location>()),
          infos(store.rawBox<db::FileInfo>()),
          meters(store.rawBox<db::FileMeter>()),
          tenants(store.rawBox<db::Tenant>()),
          visits(store.rawBox<db::Visit>()) {}
    store::Box &files, &locations, &infos, &meters, &tenants, &visits;
};

template <class T>
std::int64_t putPart(db::ObjectStore &store, store::Transaction &txn, store::Box &box,
                     const std::optional<T> &part) {
    if (!part) return 0;
    store::RecordBuilder &b = store.raw().builder();
    db::writeRecordFields(*part, b);
    return static_cast<std::int64_t>(box.put(txn, b.bytes()));
}

void putPageFile(db::ObjectStore &store, store::Transaction &txn, const PageBoxes &boxes, PageFile &f) {
    static const store::TextProperty serverIdOfFile(db::modelEntity("File"), "serverId");
    db::FileRecordValues &o = f.values;
    const auto existing = boxes.files.query(serverIdOfFile.equals(std::string(f.serverId))).findFirstId(txn);
    o.id = existing ? static_cast<std::int64_t>(*existing) : 0;
    // New linked rows first, in the order the file's relations list them.
    if (f.newCustomer) o.customerId = store.box<db::Contact>().put(txn, *f.newCustomer);
    if (f.newGuard) o.guardId = store.box<db::Contact>().put(txn, *f.newGuard);
    o.locationId = putPart(store, txn, boxes.locations, f.location);
    o.infoId = putPart(store, txn, boxes.infos, f.info);
    o.meterId = putPart(store, txn, boxes.meters, f.meter);
    o.tenantId = putPart(store, txn, boxes.tenants, f.tenant);
    o.visitId = putPart(store, txn, boxes.visits, f.visit);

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
    boxes.files.put(txn, b.bytes());
    if (stored)
        removeReplacedParts(store, txn, *stored, {o.infoId, o.meterId, o.tenantId, o.visitId, o.locationId});
}

}  // namespace

void importFileRecords(LocalStore &local, const Json &data, FileLookupMaps &maps,
                       const std::optional<db::User> &owner) {
    PageReader reader(local.entityBox<FileRepository>(), maps, owner);
    std::vector<PageFile> rows;
    std::unordered_map<std::string_view, std::size_t> place;
    rows.reserve(data.size());
    place.reserve(data.size());
    for (const Json &record : data) {
        PageFile f = reader.read(record);
        auto [it, added] = place.emplace(f.serverId, rows.size());
        if (added)
            rows.push_back(std::move(f));
        else
            rows[it->second] = std::move(f);
    }
    if (rows.empty()) return;
    auto store = local.store();
    const PageBoxes boxes(*store);
    store->raw().write([&](store::Transaction &txn) {
        for (PageFile &f : rows) putPageFile(*store, txn, boxes, f);
        for (PageFile &f : rows)
            for (db::MatchTag &t : f.tags) store->box<db::MatchTag>().put(txn, t);
    });
}

}  // namespace kelvaro::sync
