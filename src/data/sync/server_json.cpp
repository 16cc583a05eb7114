#include "data/sync/server_json.h"

#include "common/json_fields.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {
namespace {

std::string utf8(const QString &text) {
    return text.toStdString();
}

bool isOffer(std::int64_t tradeType) {
    return (tradeType >= 1 && tradeType <= 4) || (tradeType >= 9 && tradeType <= 12);
}

bool hasText(const db::OptText &v) {
    return v && !v->isEmpty();
}

// The server id of the stored contact with the same mobile. A contact without a mobile keeps
// its own: there is no number to match, and it must not take another contact's id.
db::OptText contactServerId(const FileRepository &files, const db::Contact &contact) {
    if (!hasText(contact.mobile)) return contact.serverId;
    const auto found = findContactByMobile(files.localStore().entityBox<ContactRepository>(), contact.mobile);
    return found ? found->serverId : std::nullopt;
}

Json vocabularyList(const FileRepository &files, const QStringList &ids, bool districts) {
    Json list = Json::array();
    for (const QString &id : ids) {
        db::OptText title, serverId;
        if (districts) {
            auto d = findByServerIdInOtherBox(files, id);
            if (!d) continue;
            title = d->title;
            serverId = d->serverId;
        } else {
            auto h = findByServerIdInBox(files, id);
            if (!h) continue;
            title = h->title;
            serverId = h->serverId;
        }
        Json entry = Json::object();
        entry["title"] = jsonOrNull(title);
        if (hasText(serverId)) entry["id"] = utf8(*serverId);
        list.push_back(std::move(entry));
    }
    return list;
}

// The linked row: a file the editor has not stored yet is bound to no store, so a link set by
// id alone (the account's city, the member as agent) is read from the store here.
template <class T>
std::shared_ptr<T> linkedRow(const FileRepository &files, const db::ToOneRelation<T> &link) {
    if (auto loaded = link.target()) return loaded;
    if (link.targetId() == 0) return nullptr;
    auto row = files.box<T>().get(link.targetId());
    return row ? std::make_shared<T>(std::move(*row)) : nullptr;
}

bool isImage(const QString &path) {
    return path.endsWith(QStringLiteral(".jpg")) || path.endsWith(QStringLiteral(".png")) ||
           path.endsWith(QStringLiteral(".jpeg"));
}

}  // namespace

Json fileSectionsToServerJson(const db::File &file) {
    Json out = Json::object();

    Json info = Json::object();
    if (file.room && *file.room > 0) info["room"] = *file.room;
    if (auto fi = file.infoId.target()) {
        putOptional(info, "sahm", fi->percentageFromArea);
        putOptional(info, "floor_one", fi->floor);
        putOptional(info, "floor_all", fi->totalFloors);
        putOptional(info, "unit_one", fi->unit);
        putOptional(info, "unit_all", fi->totalUnits);
        putOptional(info, "build_year", fi->buildYear);
        putOptional(info, "floor_space", fi->floorSpace);
        putOptional(info, "dahane", fi->frontOfStore);
        putOptional(info, "balcony", fi->balcony);
        putOptional(info, "warehouse", fi->warehouse);
        putOptional(info, "number_of_owners", fi->numberOfOwners);
        putOptional(info, "manufacturer_share", fi->manufacturerShare);
        putOptional(info, "grant_amount", fi->grantAmount);
        putOptional(info, "amount_of_interest", fi->amountOfInterest);
        putOptional(info, "delivery", fi->deliveryPeriod);
        putOptional(info, "num_person", fi->numberOfPersons);
        putOptional(info, "num_parking", fi->numberOfParking);
    }
    putOptional(info, "address", file.address);
    putOptional(info, "desc", file.description);
    if (!info.empty()) out["info"] = std::move(info);

    const auto meterRow = file.meterId.target();
    if (meterRow || file.area || file.home) {
        Json meter = Json::object();
        putOptional(meter, "area", file.area);
        putOptional(meter, "home", file.home);
        if (meterRow) {
            putOptional(meter, "crossing", meterRow->crossing);
            putOptional(meter, "building", meterRow->building);
            putOptional(meter, "corrective", meterRow->corrective);
            putOptional(meter, "after_corrective", meterRow->afterCorrective);
        }
        if (!meter.empty()) out["meter"] = std::move(meter);
    }

    const bool rented = file.toggles && file.toggles->contains(QStringLiteral("condition.701"));
    if (rented) {
        if (auto t = file.tenantId.target()) {
            Json tenant = Json::object();
            putOptional(tenant, "name", t->name);
            putOptional(tenant, "phone", t->phone);
            putOptional(tenant, "rent", t->rent);
            putOptional(tenant, "mortgage", t->mortgage);
            putOptional(tenant, "due_date", t->dueDate);
            if (!tenant.empty()) out["tenant"] = std::move(tenant);
        }
    }

    Json price = Json::object();
    putOptional(price, "price_1", file.price1);
    putOptional(price, "price_2", file.price2);
    putOptional(price, "price_3", file.price3);
    putOptional(price, "price_4", file.price4);
    putOptional(price, "loan", file.loan);
    if (!price.empty()) out["price"] = std::move(price);

    Json code = Json::object();
    putOptional(code, "manual", file.manualCode);
    if (!code.empty()) out["code"] = std::move(code);
    return out;
}

Json fileToServerJson(const FileRepository &files, const db::File &file) {
    const auto customer = file.customerId.target();
    const auto guard = file.guardId.target();
    // Only the record takes the matched ids: the linked contacts are stored with the file later
    // (a draft), and must keep their own.
    const db::OptText customerId =
        customer && hasText(customer->serverId) ? contactServerId(files, *customer) : db::OptText();
    const db::OptText guardId = guard ? contactServerId(files, *guard) : db::OptText();

    Json out = Json::object();
    out["trade_ref"] = file.tradeType;
    out["type"] = file.propertyType;
    out["dates"] = Json{{"register", file.date}};
    out["status"] = Json{{"is_private", file.isPrivate}};

    if (file.toggles) {
        std::vector<std::string> groups;
        for (const QString &toggle : *file.toggles) {
            const QStringList parts = toggle.split(u'.');
            // A text without a full stop names no option code.
            if (parts.size() < 2) continue;
            const std::string group = utf8(parts[0]);
            bool ok = false;
            const qlonglong code = parts[1].toLongLong(&ok);
            if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
                // Never let a malformed option overwrite one of the record's own keys.
                if (out.contains(group)) continue;
                groups.push_back(group);
                out[group] = Json::array();
            }
            out[group].push_back(ok ? code : 0);
        }
    }

    Json sections = fileSectionsToServerJson(file);
    for (auto &[key, value] : sections.items()) out[key] = std::move(value);

    if (customer) {
        Json c = Json::object();
        c["name_family"] = jsonOrNull(customer->fullName);
        c["mobile_1"] = jsonOrNull(customer->mobile);
        c["mobile_2"] = jsonOrNull(customer->mobile2);
        c["phone_1"] = jsonOrNull(customer->phone);
        c["phone_2"] = jsonOrNull(customer->phone2);
        c["type"] = file.tradeType;
        c["gender"] = customer->gender.value_or(1);
        // An empty id names no contact of the service: the contact is sent as a new one.
        if (hasText(customerId)) c["id"] = utf8(*customerId);
        out["customer_ref"] = std::move(c);
    }
    if (guard) {
        Json g = Json::object();
        g["type"] = 17;
        g["name_family"] = jsonOrNull(guard->fullName);
        g["mobile_1"] = jsonOrNull(guard->mobile);
        g["mobile_2"] = jsonOrNull(guard->mobile2);
        g["phone_1"] = jsonOrNull(guard->phone);
        g["phone_2"] = jsonOrNull(guard->phone2);
        g["address"] = jsonOrNull(guard->address);
        if (hasText(guardId)) g["id"] = utf8(*guardId);
        out["guard"] = std::move(g);
    }
    if (isOffer(file.tradeType)) {
        if (auto loc = file.locationId.target())
            out["map"] = Json{{"lat", jsonOrNull(loc->lat)}, {"lng", jsonOrNull(loc->lng)}};
    }
    if (file.districts && !file.districts->isEmpty())
        out["district"] = vocabularyList(files, *file.districts, true);
    if (file.hashtags && !file.hashtags->isEmpty())
        out["hashtag"] = vocabularyList(files, *file.hashtags, false);
    const bool hasDocuments = file.documents && !file.documents->isEmpty();
    if (hasDocuments) {
        Json links = Json::array();
        for (const QString &d : *file.documents) links.push_back(utf8(d));
        out["media_links"] = std::move(links);
    }
    if (auto v = file.visitId.target()) {
        Json visit = Json::object();
        visit["free"] = jsonOrNull(v->free);
        visit["morning_from"] = jsonOrNull(v->morningFrom);
        visit["morning_to"] = jsonOrNull(v->morningTo);
        visit["evening_from"] = jsonOrNull(v->eveningFrom);
        visit["evening_to"] = jsonOrNull(v->eveningTo);
        visit["days"] = jsonOrNull(v->days);
        out["visit_hour"] = std::move(visit);
    }
    if (auto agent = linkedRow(files, file.agentId)) out["agent_ref"] = jsonOrNull(agent->serverId);
    if (auto city = linkedRow(files, file.cityId)) out["city_ref"] = jsonOrNull(city->serverId);
    out["label"] = file.label;
    if (hasDocuments) {
        QString cover;
        if (hasText(file.cover)) {
            cover = *file.cover;
        } else {
            for (const QString &d : *file.documents) {
                if (isImage(d)) {
                    cover = d;
                    break;
                }
            }
        }
        out["cover"] = utf8(cover);
    }
    return out;
}

Json fileInfoMap(const db::FileItem &item, const LocalStore &local) {
    return fileToServerJson(local.entityBox<FileRepository>(), item.file);
}

}  // namespace kelvaro::sync
