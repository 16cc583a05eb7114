// Account records (the signed-in account and the agency's members), the stored account
// operations of the login, and the place list.

#include "common/json_reader.h"
#include "data/db/query_properties.h"
#include "data/db/store_model.h"
#include "data/sync/import/import_internal.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

namespace {

std::string utf8(const QString &text) {
    return text.toStdString();
}

// Keys both importers read the same way.
void fillIdentity(db::User &user, const Json &record) {
    // mobile and _id are the two required texts: a record lacking either throws here, before the
    // rest of the row is filled.
    user.mobile = jsonRequiredString(record, "mobile");
    user.serverId = jsonRequiredString(record, "_id");
    const Json *national = jsonValue(record, "national_code");
    // Only the presence of a non-null value matters; its content is neither checked nor kept.
    user.identityVerified = national && !national->is_null();
    const Json *sms = jsonValue(record, "sms_active");
    // Strictly a JSON true. A missing key, null or the number 1 all give false.
    user.sms_active = sms && sms->is_boolean() && sms->get<bool>();
    // Assigned even when the key is absent, so an earlier value does not survive a record without
    // it. The role fields below behave the other way round.
    user.email_verified = jsonInt(record, "email_verified");
}

// Both fields change only when the record carries them; a stored member keeps its access and type
// if the service leaves them out.
void fillMemberRole(db::User &user, const Json &record) {
    if (auto access = jsonInt(record, "access")) user.access = access;
    if (auto type = jsonInt(record, "type")) user.agencyUserType = db::agencyUserTypeFromCode(*type);
}

void fillProfile(const StoreRepository &users, db::User &user, const Json &record) {
    user.fullName = jsonString(record, "name_family");
    user.businessName = jsonString(record, "business_name");
    // Three cases: a missing key leaves the stored city alone, a null clears it, and a reference
    // to a city that is not stored also sets the target to 0. The place list therefore has to be
    // imported before accounts for their cities to be found.
    if (const Json *city = jsonValue(record, "city_ref")) {
        std::optional<db::City> found;
        if (!city->is_null()) found = findCityByServerId(users, jsonValueText(*city));
        user.cityId.setTargetId(found ? found->id : 0);
    }
    user.unionCode = jsonString(record, "union_code");
    // The stored location and personal information rows take the new values in place, so the
    // same answer stored again adds no row (saveEntityWithRelations removes a dropped one).
    if (const Json *map = jsonMapOrNull(record, "map")) {
        auto location = std::make_shared<db::Location>(jsonGetDouble(*map, "lat"), jsonGetDouble(*map, "lng"));
        if (const auto stored = user.locationId.target()) location->id = stored->id;
        user.locationId.setTarget(std::move(location));
    } else {
        // A record without a map drops the location, whereas a record without info leaves the
        // personal information as it is.
        user.locationId.clear();
    }
    if (const Json *info = jsonMapOrNull(record, "info")) {
        auto personal = std::make_shared<db::PersonalInfo>(
            jsonString(*info, "email"), jsonString(*info, "site"), jsonString(*info, "address"),
            jsonString(*info, "mobile_1"), jsonString(*info, "mobile_2"), jsonString(*info, "phone_1"),
            jsonString(*info, "phone_2"), jsonString(*info, "telegram"), jsonString(*info, "instagram"),
            jsonString(*info, "whatsapp"));
        if (const auto stored = user.infoId.target()) personal->id = stored->id;
        user.infoId.setTarget(std::move(personal));
    }
    // Description and picture follow the record exactly: if a key is absent, the stored text is
    // cleared.
    user.description = jsonString(record, "description");
    user.image = jsonString(record, "profile_image");
}

void fillStatus(db::User &user, const Json &record) {
    if (const Json *status = jsonMapOrNull(record, "status")) {
        if (auto type = jsonInt(*status, "type")) user.status = *type;
    }
}

const store::IntegerProperty &formToggleKey() {
    static const store::IntegerProperty p(db::modelEntity("FormToggle"), "key");
    return p;
}
const store::TextProperty &formToggleParentKey() {
    static const store::TextProperty p(db::modelEntity("FormToggle"), "parentKey");
    return p;
}

}  // namespace

namespace {

// The hidden form options of the record on `invisibleToggles`; not put.
void fillHiddenFormToggles(const StoreRepository &users, db::User &user, const Json &record) {
    // Cleared before anything is read, so a record without a setting or form text ends with no
    // hidden options.
    user.invisibleToggles.clear();
    if (const Json *setting = jsonMapOrNull(record, "setting")) {
        if (const auto form = jsonString(*setting, "form")) {
            // The form value is a text that itself holds JSON, such as
            // [{"key":3,"parent_key":"a"}], and needs a second parse. Text that cannot be parsed
            // becomes a null value here and is refused by the list check that follows.
            const Json list = tryParseJsonBounded(utf8(*form)).value_or(Json());
            if (!list.is_array()) throw JsonTypeError("record key \"form\" is not a JSON list");
            for (const Json &entry : list) {
                const std::int64_t key = jsonGetInt(entry, "key");
                const QString parent = jsonRequiredString(entry, "parent_key");
                // An option is identified by its key together with its parent key. A pair with no
                // stored FormToggle is skipped, since this code links existing rows and creates
                // none.
                auto toggle = users.box<db::FormToggle>().findFirst(
                    formToggleKey().equals(key) && formToggleParentKey().equals(utf8(parent)));
                if (toggle) user.invisibleToggles.add(std::move(*toggle));
            }
        }
    }
}

}  // namespace

// Puts the user and then reloads the current user, so the copy held in memory takes over what was
// just stored.
void applyHiddenFormToggles(const StoreRepository &users, db::User &user, const Json &record) {
    fillHiddenFormToggles(users, user, record);
    users.box<db::User>().put(user);
    loadCurrentUser(users.localStore());
}

// Imports the owner in `user_ref` first, by recursion and without tokens, because a member's row
// is looked up by the owner's row id and points to it. A record without `user_ref` is an account
// of its own. Rows are updated in place when found, so fields the record does not touch keep their
// stored values. The returned user is already saved.
db::User importAccountRecord(const StoreRepository &users, const Json &record,
                             const std::optional<QString> &refreshToken,
                             const std::optional<QString> &accessToken, bool login) {
    std::optional<db::User> parent;
    if (const Json *owner = jsonMapOrNull(record, "user_ref")) parent = importAccountRecord(users, *owner);

    const QString serverId = jsonRequiredString(record, "_id");
    // One server id can have several rows: one as a plain user and others as a member under
    // different owners. Kind and parent id together pick the right one.
    auto stored = parent ? users.findUserByServerId(serverId, db::AccountKind::agent, parent->id)
                         : users.findUserByServerId(serverId, db::AccountKind::user);
    db::User user = stored ? std::move(*stored) : db::User{};

    // Outside a login the tokens already stored in the row are left alone.
    if (login) {
        user.refreshToken = refreshToken;
        user.accessToken = accessToken;
    }
    fillIdentity(user, record);
    if (!parent) {
        user.accountKind = db::AccountKind::user;
    } else {
        user.parentId.setTargetId(parent->id);
        user.accountKind = db::AccountKind::agent;
        fillMemberRole(user, record);
    }
    if (login) {
        user.loggedIn = true;
        // At this point identity and role are filled but the profile is not. The reload inside
        // applyHiddenFormToggles at the end brings the current user up to date with the finished
        // row.
        setCurrentUser(users, user);
    }
    if (const Json *reset = jsonList(record, "reset")) {
        for (const Json &e : *reset)
            if (e.is_number_integer() && e.get<std::int64_t>() == 64) {
                user.syncData = false;
                break;
            }
    }
    if (auto wallet = jsonInt(record, "wallet")) user.balance = *wallet;
    fillProfile(users, user, record);

    // The other rows of the same account show the same picture.
    std::vector<db::User> others;
    for (db::User &u : findUsersByServerId(users, serverId))
        if (u.id != user.id) {
            u.image = user.image;
            others.push_back(std::move(u));
        }
    saveAllEntities(others, users);

    fillStatus(user, record);
    // Two writes on purpose of order: this one saves the account with its location and personal
    // information, and the next call adds the hidden options, puts the row again and reloads the
    // current user.
    saveEntityWithRelations(users, user);
    applyHiddenFormToggles(users, user, record);
    return user;
}

// Builds the member without saving it, so a caller can put it within its own write. The parent is
// the owner account known to the store and not a `user_ref` of the record; with no owner the
// parent id is 0. An existing member row under that owner is reused.
db::User memberFromRecord(const StoreRepository &users, const Json &record) {
    const auto owner = users.ownerAccountOf();
    const Id ownerId = owner ? owner->id : 0;
    const QString serverId = jsonRequiredString(record, "_id");
    auto stored = users.findUserByServerId(serverId, db::AccountKind::agent, ownerId);
    db::User user = stored ? std::move(*stored) : db::User{};
    fillIdentity(user, record);
    user.parentId.setTargetId(ownerId);
    if (auto access = jsonInt(record, "access")) user.access = access;
    user.accountKind = db::AccountKind::agent;
    if (auto type = jsonInt(record, "type")) user.agencyUserType = db::agencyUserTypeFromCode(*type);
    fillProfile(users, user, record);
    fillStatus(user, record);
    fillHiddenFormToggles(users, user, record);
    // Read now, so that a put inside a write sees them.
    user.infoId.target();
    user.locationId.target();
    return user;
}

db::User userFromJson(const StoreRepository &users, const Json &record) {
    db::User user = memberFromRecord(users, record);
    saveEntityWithRelations(users, user);
    return user;
}

// ---- Stored account operations -------------------------------------------------------------

void reloadCurrentUser(LocalStore &local) {
    loadCurrentUser(local);
}

namespace {

std::optional<QString> storedTokenOf(const StoreRepository &users, const QString &serverId,
                                     db::AccountKind kind, const QString &ownerServerId, bool refresh) {
    const auto token = [refresh](const db::User &u) -> std::optional<QString> {
        const auto &t = refresh ? u.refreshToken : u.accessToken;
        // An empty token counts as no token, so the search moves on to the next step.
        if (t && !t->isEmpty()) return t;
        return std::nullopt;
    };
    const auto rows = findUsersByServerId(users, serverId);
    const auto ofKind = [](const db::User &u, db::AccountKind k) { return u.accountKind == k; };
    // The first row of a step decides that step; without a token the next step is asked.
    const auto firstOf = [&](auto &&pred) -> std::optional<QString> {
        for (const db::User &u : rows)
            if (pred(u)) return token(u);
        return std::nullopt;
    };
    const auto plain = [&](const db::User &u) { return ofKind(u, db::AccountKind::user); };
    // Unlike the plain step, this test includes the token, so member rows without one are skipped
    // and do not end the search. Given a plain row and member A without tokens and member B with
    // token "x", a search for a user yields "x".
    const auto memberWithToken = [&](const db::User &u) {
        return ofKind(u, db::AccountKind::agent) && token(u).has_value();
    };
    switch (kind) {
        case db::AccountKind::user:
            if (auto t = firstOf(plain)) return t;
            return firstOf(memberWithToken);
        case db::AccountKind::agent: {
            const auto memberOfOwner = [&](const db::User &u) {
                if (!ofKind(u, db::AccountKind::agent)) return false;
                // A member row whose parent is not stored cannot match here, but it may still be
                // found by the last step.
                const auto parent = u.parentId.target();
                return parent && parent->serverId.value_or(QString()) == ownerServerId;
            };
            // From the closest match to the loosest: the member row under the requested owner, the
            // plain row, then any member row that has a token.
            if (auto t = firstOf(memberOfOwner)) return t;
            if (auto t = firstOf(plain)) return t;
            return firstOf(memberWithToken);
        }
        case db::AccountKind::unknown:
            break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> storedRefreshTokenOf(const StoreRepository &users, const QString &serverId,
                                            db::AccountKind kind, const QString &ownerServerId) {
    return storedTokenOf(users, serverId, kind, ownerServerId, true);
}

std::optional<QString> storedAccessTokenOf(const StoreRepository &users, const QString &serverId,
                                           db::AccountKind kind, const QString &ownerServerId) {
    return storedTokenOf(users, serverId, kind, ownerServerId, false);
}

bool saveCurrentAccount(const StoreRepository &users, db::User &account) {
    saveEntityWithRelations(users, account);
    return true;
}

db::User storeLoginResult(const StoreRepository &users, const Json &answer) {
    const Json &data = jsonMap(answer, "data");
    // A copy, because the member's values are written into it below while the answer stays
    // unchanged.
    Json account = jsonMap(data, "account");
    const Json *agent = jsonMapOrNull(data, "agent");
    // Both tokens are read before the store is touched, so an answer lacking one throws without
    // having written anything.
    const QString refresh = jsonRequiredString(data, "refresh_token");
    const QString access = jsonRequiredString(data, "access_token");
    if (agent && jsonHas(*agent, "_id")) {
        // This key is what makes importAccountRecord treat the login as a member's: it imports the
        // owner first and stores the account as an agent under it.
        account["user_ref"] = jsonMap(*agent, "user_ref");
        if (const Json *device = jsonValue(*agent, "device")) account["device"] = *device;
        for (const char *key : {"reset", "access", "type", "status"}) {
            const Json *v = jsonValue(*agent, key);
            // A key the agent lacks is overwritten with null, so the account's own value is not
            // taken for the member's. If the account has access 5 and the agent has none, the
            // merged record holds null. The device, by contrast, is replaced only when the agent
            // has one.
            account[key] = v ? *v : Json(nullptr);
        }
    }
    return importAccountRecord(users, account, refresh, access, true);
}

// ---- Places --------------------------------------------------------------------------------

bool importProvincesAndCities(const StoreRepository &repo, const Json &answer) {
    const Json &data = jsonGetList(answer, "data");
    auto store = repo.localStore().store();
    static const store::TextProperty provinceServerId(db::modelEntity("Province"), "serverId");
    static const store::TextProperty cityServerId(db::modelEntity("City"), "serverId");
    // Rows already stored (an earlier answer, or an earlier entry of this one) are updated, so a
    // repeated list never trips the unique server ids.
    store->raw().write([&](store::Transaction &txn) {
        // Maps a province's server id to its row id for the second pass.
        std::map<QString, Id> provinces;
        for (const Json &entry : data) {
            const Json *ref = jsonValue(entry, "province_ref");
            // Entries with a province reference are cities and wait for the second pass. This way
            // a city listed ahead of its province still finds it.
            if (ref && !ref->is_null()) continue;
            const QString id = jsonRequiredString(entry, "_id");
            db::Province p;
            p.serverId = id;
            p.title = jsonRequiredString(entry, "name");
            // Searched within the same transaction, so a row put by an earlier entry of this list
            // is seen too. Taking over its id turns the put into an update.
            if (auto existing = serverIdRowIn(*store, txn, provinceServerId, id)) p.id = *existing;
            store->box<db::Province>().put(txn, p);
            // Comes after the put, which gives a new row its id.
            provinces.emplace(id, p.id);
        }
        for (const Json &entry : data) {
            const Json *ref = jsonValue(entry, "province_ref");
            if (!ref || ref->is_null()) continue;
            const QString id = jsonRequiredString(entry, "_id");
            db::City c;
            c.serverId = id;
            c.title = jsonRequiredString(entry, "name");
            // Stays 0 when the province is neither in this answer nor in the store; the city is
            // then stored without a province.
            Id province = 0;
            if (auto it = provinces.find(jsonValueText(*ref)); it != provinces.end())
                province = it->second;
            else if (auto stored = serverIdRowIn(*store, txn, provinceServerId, jsonValueText(*ref)))
                province = *stored;
            c.provinceId.setTargetId(province);
            if (auto existing = serverIdRowIn(*store, txn, cityServerId, id)) c.id = *existing;
            store->box<db::City>().put(txn, c);
        }
    });
    return true;
}

}  // namespace kelvaro::sync
