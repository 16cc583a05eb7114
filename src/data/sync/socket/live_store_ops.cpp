#include "data/sync/socket/live_store_ops.h"

#include <algorithm>
#include <map>

#include "data/db/query_properties.h"
#include "data/db/store_model.h"
#include "data/sync/import/import_internal.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

using namespace live;

namespace {

// After every title in a file's districtNames and hashtagNames.
const QString kSeparator = QStringLiteral("#,#,#,#");

struct LiveProps {
    store::TextProperty shelvesServerId{db::modelEntity("Shelves"), "serverId"};
    store::TextListProperty kelvaroAccess{db::modelEntity("Kelvaro"), "access"};
    store::RelationProperty positionShelf{db::modelEntity("KelvaroPosition"), "shelvesId"};
    store::RelationProperty positionKelvaro{db::modelEntity("KelvaroPosition"), "kelvaroId"};
    store::TextProperty matchPropertyFile{db::modelEntity("MatchTag"), "propertyFileId"};
    store::TextProperty matchRequestFile{db::modelEntity("MatchTag"), "requestFileId"};
    store::IntegerProperty matchPropertyType{db::modelEntity("MatchTag"), "propertyType"};
};

const LiveProps &props() {
    static const LiveProps p;
    return p;
}

std::string utf8(const QString &text) {
    return text.toStdString();
}

// Reads come first; every write of one operation goes through this one transaction.
template <class Fn>
void inOneWrite(LocalStore &local, Fn &&fn) {
    local.store()->raw().write([&](store::Transaction &txn) { fn(txn); });
}

template <class T>
Id putIn(LocalStore &local, store::Transaction &txn, T &object) {
    return local.store()->box<T>().put(txn, object);
}

template <class T>
void removeIn(LocalStore &local, store::Transaction &txn, Id id) {
    if (id != 0) local.store()->rawBox<T>().remove(txn, static_cast<uint64_t>(id));
}

template <class T>
std::uint64_t removeWhere(LocalStore &local, store::Transaction &txn, store::Condition condition) {
    return local.store()->box<T>().query(std::move(condition)).remove(txn);
}

// The cached current user follows a write of its own row.
void refreshCurrentUser(LocalStore &local, const std::vector<Id> &written) {
    if (!local.currentUser) return;
    for (Id id : written) {
        if (id == local.currentUser->id) {
            loadCurrentUser(local);
            return;
        }
    }
}

QString currentUserServerId(LocalStore &local) {
    auto me = local.entityBox<UserRepository>().cachedCurrentUser();
    return me ? me->serverId.value_or(QString()) : QString();
}

// The titles of a name list ("A#,#,#,#B#,#,#,#"), in order.
QStringList nameTokens(const db::OptText &names) {
    if (!names || names->isEmpty()) return {};
    QStringList tokens = names->split(kSeparator, Qt::KeepEmptyParts);
    if (!tokens.isEmpty() && tokens.last().isEmpty()) tokens.removeLast();
    return tokens;
}

QString joinNames(const QStringList &tokens) {
    QString out;
    for (const QString &t : tokens) out += t + kSeparator;
    return out;
}

bool removeFirst(db::OptTexts &list, const QString &value) {
    if (!list) return false;
    const auto i = list->indexOf(value);
    if (i < 0) return false;
    list->removeAt(i);
    return true;
}

db::OptTexts withoutEmpty(db::OptTexts list) {
    if (list && list->isEmpty()) return std::nullopt;
    return list;
}

std::optional<db::Shelves> findShelf(LocalStore &local, const QString &serverId) {
    return local.store()->box<db::Shelves>().findFirst(props().shelvesServerId.equals(utf8(serverId)));
}

std::optional<db::Kelvaro> findKelvaro(LocalStore &local, const QString &serverId) {
    return local.store()->box<db::Kelvaro>().findFirst(db::kelvaroProps().serverId.equals(utf8(serverId)));
}

std::optional<db::User> findAgent(LocalStore &local, const QString &serverId) {
    return local.entityBox<UserRepository>().findUserByServerId(serverId, db::AccountKind::agent);
}

// Access lists hold each agent once.
template <class Row>
void grantAccess(LocalStore &local, const QStringList &added, const QString &agentId,
                 const QStringList &removed, std::optional<Row> (*find)(LocalStore &, const QString &)) {
    std::map<Id, Row> touched;
    auto rowOf = [&](const QString &serverId) -> Row * {
        auto row = find(local, serverId);
        if (!row) return nullptr;
        auto it = touched.find(row->id);
        if (it == touched.end()) it = touched.emplace(row->id, std::move(*row)).first;
        return &it->second;
    };
    for (const QString &id : added) {
        if (Row *row = rowOf(id)) {
            if (!row->access) row->access = QStringList();
            if (!row->access->contains(agentId)) row->access->push_back(agentId);
        }
    }
    for (const QString &id : removed) {
        if (Row *row = rowOf(id)) {
            if (row->access) row->access->removeAll(agentId);
        }
    }
    if (touched.empty()) return;
    inOneWrite(local, [&](store::Transaction &txn) {
        for (auto &[id, row] : touched) putIn(local, txn, row);
    });
}

db::AgencyUserType agentTypeOf(std::optional<std::int64_t> type) {
    switch (type.value_or(-1)) {
        case 0:
            return db::AgencyUserType::agent;
        case 1:
            return db::AgencyUserType::secretary;
        case 2:
            return db::AgencyUserType::viceManager;
        default:
            return db::AgencyUserType::unknown;
    }
}

double realAt(const Json &object, const char *key) {
    const Json &v = valueAt(object, key);
    if (!v.is_number()) throw LiveInputError(std::string("\"") + key + "\" is not a number");
    return v.get<double>();
}

}  // namespace

// ---- Tasks, notes and file notes ----

bool removeTaskByServerId(LocalStore &local, const QString &serverId) {
    return local.store()->box<db::Task>().remove(db::taskProps().serverId.equals(utf8(serverId))) > 0;
}

bool removeNoteByServerId(LocalStore &local, const QString &serverId) {
    return local.store()->box<db::Note>().remove(db::noteProps().serverId.equals(utf8(serverId))) > 0;
}

void removeStoredFileNotes(LocalStore &local, const QStringList &serverIds) {
    if (serverIds.isEmpty()) return;
    inOneWrite(local, [&](store::Transaction &txn) {
        for (const QString &id : serverIds)
            removeWhere<db::FileNote>(local, txn, db::fileNoteProps().serverId.equals(utf8(id)));
    });
}

// ---- Property files and media ----

std::optional<db::File> lookupFileByServerId(LocalStore &local, const QString &serverId) {
    return local.store()->box<db::File>().findFirst(db::fileProps().serverId.equals(utf8(serverId)));
}

std::optional<db::FileItem> findFileById(LocalStore &local, const QString &serverId) {
    auto file = lookupFileByServerId(local, serverId);
    if (!file) return std::nullopt;
    return db::FileItem{std::move(*file)};
}

void removeStoredFile(LocalStore &local, const QString &serverId) {
    auto file = lookupFileByServerId(local, serverId);
    if (!file) return;
    std::vector<Id> notes;
    for (const auto &note : file->notes.items()) notes.push_back(note->id);
    inOneWrite(local, [&](store::Transaction &txn) {
        removeIn<db::FileInfo>(local, txn, file->infoId.targetId());
        removeIn<db::FileMeter>(local, txn, file->meterId.targetId());
        removeIn<db::Tenant>(local, txn, file->tenantId.targetId());
        removeIn<db::Visit>(local, txn, file->visitId.targetId());
        for (Id id : notes) removeIn<db::FileNote>(local, txn, id);
        removeIn<db::File>(local, txn, file->id);
    });
}

void applyFileHashtagChanges(LocalStore &local, const QStringList &added, const QString &fileServerId,
                             const QStringList &removed) {
    auto file = lookupFileByServerId(local, fileServerId);
    if (!file) return;
    const auto &repo = local.entityBox<HashtagRepository>();
    QStringList names = nameTokens(file->hashtagNames);
    db::OptTexts ids = file->hashtags;
    for (const QString &id : removed) {
        auto tag = findByServerIdInBox(repo, id);
        if (!tag) continue;
        names.removeAll(tag->title.value_or(QString()));
        removeFirst(ids, id);
    }
    for (const QString &id : added) {
        auto tag = findByServerIdInBox(repo, id);
        if (!tag) continue;
        names.push_back(tag->title.value_or(QString()));
        if (!ids) ids = QStringList();
        ids->push_back(id);
    }
    file->hashtagNames = joinNames(names);
    file->hashtags = ids;
    inOneWrite(local, [&](store::Transaction &txn) { putIn(local, txn, *file); });
}

void markFilesSeen(LocalStore &local, const std::vector<std::int64_t> &codes) {
    const QString me = currentUserServerId(local);
    if (me.isEmpty()) return;
    const auto &files = local.entityBox<FileRepository>();
    std::map<Id, db::File> changed;
    for (std::int64_t code : codes) {
        auto file = findAccessibleFileByCode(files, code);
        if (!file) continue;
        auto it = changed.find(file->id);
        db::File &row =
            it != changed.end() ? it->second : changed.emplace(file->id, std::move(*file)).first->second;
        removeFirst(row.notSeen, me);
    }
    if (changed.empty()) return;
    inOneWrite(local, [&](store::Transaction &txn) {
        for (auto &[id, row] : changed) putIn(local, txn, row);
    });
}

void setVisitResultByServerId(LocalStore &local, const QString &fileServerId, const QString &tagFor,
                              std::int64_t status) {
    auto file = lookupFileByServerId(local, fileServerId);
    if (!file) return;
    const std::int64_t trade = file->tradeType;
    const bool request = (trade >= 5 && trade <= 8) || (trade >= 13 && trade <= 16);
    const QString own = file->serverId.value_or(QString());
    const QString propertyFile = request ? tagFor : own;
    const QString requestFile = request ? own : tagFor;
    const auto &p = props();
    auto box = local.store()->box<db::MatchTag>();
    auto tag = box.findFirst(store::all({p.matchPropertyType.equals(file->propertyType),
                                         p.matchPropertyFile.equals(utf8(propertyFile)),
                                         p.matchRequestFile.equals(utf8(requestFile))}));
    if (status == -1) {
        if (tag)
            inOneWrite(local, [&](store::Transaction &txn) { removeIn<db::MatchTag>(local, txn, tag->id); });
        return;
    }
    db::MatchTag row = tag.value_or(db::MatchTag{});
    row.result = db::visitResultFromCode(status);
    row.propertyType = file->propertyType;
    row.propertyFileId = propertyFile;
    row.requestFileId = requestFile;
    inOneWrite(local, [&](store::Transaction &txn) { putIn(local, txn, row); });
}

bool removeLinkFromFile(LocalStore &local, const QString &fileServerId, const QString &link) {
    auto file = lookupFileByServerId(local, fileServerId);
    if (!file || !removeFirst(file->documents, link)) return false;
    inOneWrite(local, [&](store::Transaction &txn) { putIn(local, txn, *file); });
    return true;
}

bool clearAccountImage(LocalStore &local, const QString &accountServerId, const QString &link) {
    std::vector<db::User> changed;
    for (db::User &u : findUsersByServerId(local.entityBox<UserRepository>(), accountServerId)) {
        if (u.image == link) {
            u.image = QString();
            changed.push_back(std::move(u));
        }
    }
    if (changed.empty()) return false;
    std::vector<Id> ids;
    inOneWrite(local, [&](store::Transaction &txn) {
        for (db::User &u : changed) ids.push_back(putIn(local, txn, u));
    });
    refreshCurrentUser(local, ids);
    return true;
}

bool removeLinkFromFileNote(LocalStore &local, const QString &fileNoteServerId, const QString &link) {
    auto note = local.store()->box<db::FileNote>().findFirst(
        db::fileNoteProps().serverId.equals(utf8(fileNoteServerId)));
    if (!note || !removeFirst(note->documents, link)) return false;
    inOneWrite(local, [&](store::Transaction &txn) { putIn(local, txn, *note); });
    return true;
}

// ---- Cabinets and binders ----

std::optional<db::Shelves> findShelfByServerId(LocalStore &local, const QString &serverId) {
    return findShelf(local, serverId);
}

bool mergeServerBinders(LocalStore &local, const QStringList &added, const Json &records,
                        const QStringList &removed, const QString &shelfServerId) {
    auto shelf = findShelf(local, shelfServerId);
    if (!shelf) return false;
    // Every record is read before anything is written, so a broken one leaves the store as it was.
    if (!records.is_array()) throw JsonTypeError("\"kelvaros\" is not a list");
    const auto &repo = local.entityBox<KelvaroRepository>();
    std::vector<db::Kelvaro> read;
    read.reserve(records.size());
    for (const Json &record : records) {
        db::Kelvaro binder = binderFromJson(repo, record);
        auto same = std::find_if(read.begin(), read.end(),
                                 [&](const db::Kelvaro &k) { return k.serverId == binder.serverId; });
        if (same == read.end()) {
            read.push_back(std::move(binder));
        } else {
            binder.id = same->id;
            *same = std::move(binder);  // named twice: the later values
        }
    }
    auto readOne = [&](const QString &id) -> db::Kelvaro * {
        for (db::Kelvaro &k : read) {
            if (k.serverId == id) return &k;
        }
        return nullptr;
    };
    // Known binders first, then the service's in record order.
    std::vector<db::Kelvaro> known;
    known.reserve(std::size_t(added.size()));
    std::vector<db::Kelvaro *> candidates;
    for (const QString &id : added) {
        if (db::Kelvaro *k = readOne(id)) {
            candidates.push_back(k);
        } else if (auto stored = findKelvaro(local, id)) {
            known.push_back(std::move(*stored));
            candidates.push_back(&known.back());
        }
    }
    for (db::Kelvaro &k : read) candidates.push_back(&k);
    std::vector<Id> leaving;
    for (const QString &id : removed) {
        if (auto k = findKelvaro(local, id)) {
            shelf->kelvaros.removeId(k->id);
            leaving.push_back(k->id);
        }
    }
    const auto rows = local.store()->box<db::KelvaroPosition>().find(props().positionShelf.equals(shelf->id));
    const ShelfPlacement placement = planShelfPlacement(rows, leaving, candidates);
    auto &store = *local.store();
    inOneWrite(local, [&](store::Transaction &txn) {
        for (db::Kelvaro &k : read) putKelvaroReplacingFilters(store, txn, k);
        applyShelfPlacement(store, txn, *shelf, placement);
        putIn(local, txn, *shelf);
    });
    return true;
}

bool deleteStoredShelf(LocalStore &local, const QString &shelfServerId) {
    auto shelf = findShelf(local, shelfServerId);
    if (!shelf) return false;
    inOneWrite(local, [&](store::Transaction &txn) {
        removeWhere<db::KelvaroPosition>(local, txn, props().positionShelf.equals(shelf->id));
        removeIn<db::Shelves>(local, txn, shelf->id);
    });
    return true;
}

bool detachKelvaroFromShelf(LocalStore &local, const QString &kelvaroServerId, const QString &shelfServerId) {
    auto kelvaro = findKelvaro(local, kelvaroServerId);
    auto shelf = findShelf(local, shelfServerId);
    if (!kelvaro || !shelf) return false;
    shelf->kelvaros.removeId(kelvaro->id);
    inOneWrite(local, [&](store::Transaction &txn) {
        putIn(local, txn, *shelf);
        removeWhere<db::KelvaroPosition>(
            local, txn,
            props().positionKelvaro.equals(kelvaro->id) && props().positionShelf.equals(shelf->id));
    });
    return true;
}

void grantShelfAccess(LocalStore &local, const QStringList &added, const QString &agentId,
                      const QStringList &removed) {
    grantAccess<db::Shelves>(local, added, agentId, removed, &findShelf);
}

void grantKelvaroAccess(LocalStore &local, const QStringList &added, const QString &agentId,
                        const QStringList &removed) {
    grantAccess<db::Kelvaro>(local, added, agentId, removed, &findKelvaro);
}

std::optional<db::Kelvaro> updateStoredKelvaro(LocalStore &local, std::optional<std::int64_t> color,
                                               std::optional<QString> name, const QString &serverId) {
    auto kelvaro = findKelvaro(local, serverId);
    if (!kelvaro) return std::nullopt;
    if (name) kelvaro->name = *name;
    if (color) kelvaro->color = *color;
    inOneWrite(local, [&](store::Transaction &txn) { putIn(local, txn, *kelvaro); });
    return kelvaro;
}

bool deleteStoredKelvaro(LocalStore &local, const QString &serverId) {
    auto kelvaro = findKelvaro(local, serverId);
    if (!kelvaro) return false;
    const auto relation = db::Shelves{}.kelvaros.key(0).id;
    std::vector<uint64_t> holderIds;
    {
        auto txn = local.store()->raw().beginRead();
        holderIds = local.store()->rawBox<db::Shelves>().relationSourceIds(
            txn, relation, static_cast<uint64_t>(kelvaro->id));
    }
    std::vector<Id> ids(holderIds.begin(), holderIds.end());
    std::vector<db::Shelves> holders = local.store()->box<db::Shelves>().getMany(ids);
    for (db::Shelves &shelf : holders) shelf.kelvaros.removeId(kelvaro->id);
    inOneWrite(local, [&](store::Transaction &txn) {
        for (db::Shelves &shelf : holders) putIn(local, txn, shelf);
        removeWhere<db::KelvaroPosition>(local, txn, props().positionKelvaro.equals(kelvaro->id));
        removeIn<db::Kelvaro>(local, txn, kelvaro->id);
    });
    return true;
}

// ---- Hashtags, districts and contacts ----

void removeHashtagFromFiles(LocalStore &local, const QString &hashtagServerId) {
    auto tag = findByServerIdInBox(local.entityBox<HashtagRepository>(), hashtagServerId);
    if (!tag) return;
    const QString title = tag->title.value_or(QString());
    auto files =
        local.store()->box<db::File>().find(db::fileProps().hashtags.containsElement(utf8(hashtagServerId)));
    for (db::File &f : files) {
        QStringList names = nameTokens(f.hashtagNames);
        names.removeAll(title);
        f.hashtagNames = joinNames(names);
        removeFirst(f.hashtags, hashtagServerId);
    }
    inOneWrite(local, [&](store::Transaction &txn) {
        for (db::File &f : files) putIn(local, txn, f);
        removeIn<db::Hashtag>(local, txn, tag->id);
    });
}

void removeDistrictEverywhere(LocalStore &local, const QString &districtServerId) {
    auto district = findByServerIdInOtherBox(local.entityBox<DistrictRepository>(), districtServerId);
    std::vector<db::File> files;
    if (district) {
        const QString title = district->title.value_or(QString());
        files = local.store()->box<db::File>().find(
            db::fileProps().districts.containsElement(utf8(districtServerId)));
        for (db::File &f : files) {
            QStringList names = nameTokens(f.districtNames);
            names.removeAll(title);
            f.districtNames = joinNames(names);
            removeFirst(f.districts, districtServerId);
            f.districts = withoutEmpty(f.districts);
        }
    }
    inOneWrite(local, [&](store::Transaction &txn) {
        for (db::File &f : files) putIn(local, txn, f);
        removeWhere<db::District>(local, txn, db::districtProps().serverId.equals(utf8(districtServerId)));
    });
}

void relinkDistrictInFiles(LocalStore &local, const QString &fromServerId, const QString &intoServerId) {
    const auto &repo = local.entityBox<DistrictRepository>();
    auto from = findByServerIdInOtherBox(repo, fromServerId);
    auto into = findByServerIdInOtherBox(repo, intoServerId);
    if (!from || !into) return;
    const QString fromTitle = from->title.value_or(QString());
    const QString intoTitle = into->title.value_or(QString());
    auto files =
        local.store()->box<db::File>().find(db::fileProps().districts.containsElement(utf8(fromServerId)));
    for (db::File &f : files) {
        QStringList names = nameTokens(f.districtNames);
        // A file that already carries the target only loses the merged district: no file
        // lists a district twice.
        const bool carriesInto = f.districts && f.districts->contains(intoServerId);
        if (carriesInto) {
            names.removeAll(fromTitle);
            removeFirst(f.districts, fromServerId);
        } else {
            for (QString &n : names) {
                if (n == fromTitle) n = intoTitle;
            }
            if (f.districts) {
                const auto i = f.districts->indexOf(fromServerId);
                if (i >= 0) (*f.districts)[i] = intoServerId;
            }
        }
        f.districtNames = joinNames(names);
    }
    inOneWrite(local, [&](store::Transaction &txn) {
        for (db::File &f : files) putIn(local, txn, f);
        removeIn<db::District>(local, txn, from->id);
    });
}

void removeContactLocally(LocalStore &local, const QString &contactServerId) {
    local.store()->box<db::Contact>().remove(db::contactProps().serverId.equals(utf8(contactServerId)));
}

// ---- Accounts and agents ----

AgentUpdate readAgentUpdate(const Json &record) {
    AgentUpdate u;
    u.serverId = text(object(record, "agent_ref"), "_id");
    u.access = optInt(record, "access");
    u.type = optInt(record, "type");
    if (const Json *status = optObject(record, "status")) u.status = optInt(*status, "type").value_or(0);
    return u;
}

std::optional<db::User> updateStoredAgent(LocalStore &local, const AgentUpdate &update) {
    auto agent = findAgent(local, update.serverId);
    if (!agent) return std::nullopt;
    agent->access = update.access;
    agent->agencyUserType = agentTypeOf(update.type);
    agent->status = update.status;
    Id id = 0;
    inOneWrite(local, [&](store::Transaction &txn) { id = putIn(local, txn, *agent); });
    refreshCurrentUser(local, {id});
    return agent;
}

bool removeStoredAgent(LocalStore &local, const QString &serverId) {
    auto agent = findAgent(local, serverId);
    if (!agent) return false;
    inOneWrite(local, [&](store::Transaction &txn) { removeIn<db::User>(local, txn, agent->id); });
    return true;
}

bool setStoredAgentStatus(LocalStore &local, const QString &serverId, std::int64_t status) {
    auto agent = findAgent(local, serverId);
    if (!agent) return false;
    agent->status = status;
    Id id = 0;
    inOneWrite(local, [&](store::Transaction &txn) { id = putIn(local, txn, *agent); });
    refreshCurrentUser(local, {id});
    return true;
}

void replaceAgentEverywhere(LocalStore &local, const db::User &removed,
                            const std::optional<db::User> &replacement) {
    std::vector<db::File> files;
    std::vector<db::Kelvaro> kelvaros;
    std::vector<db::Shelves> shelves;
    if (replacement) {
        const QString oldId = removed.serverId.value_or(QString());
        const QString newId = replacement->serverId.value_or(QString());
        auto owner = local.entityBox<UserRepository>().ownerAccountOf();
        const Id ownerId = owner ? owner->id : 0;
        const auto &fp = db::fileProps();
        files =
            local.store()->box<db::File>().find(fp.userId.equals(ownerId) && fp.agentId.equals(removed.id));
        for (db::File &f : files) f.agentId.setTargetId(replacement->id);
        auto swap = [&](db::OptTexts &access) {
            if (!removeFirst(access, oldId)) return false;
            if (!access->contains(newId)) access->push_back(newId);
            return true;
        };
        for (db::Kelvaro &k :
             local.store()->box<db::Kelvaro>().find(db::kelvaroProps().userId.equals(ownerId) &&
                                                    props().kelvaroAccess.containsElement(utf8(oldId)))) {
            if (swap(k.access)) kelvaros.push_back(std::move(k));
        }
        for (db::Shelves &s :
             local.store()->box<db::Shelves>().find(db::shelvesProps().userId.equals(ownerId) &&
                                                    db::shelvesProps().access.containsElement(utf8(oldId)))) {
            if (swap(s.access)) shelves.push_back(std::move(s));
        }
    }
    inOneWrite(local, [&](store::Transaction &txn) {
        for (db::File &f : files) putIn(local, txn, f);
        for (db::Kelvaro &k : kelvaros) putIn(local, txn, k);
        for (db::Shelves &s : shelves) putIn(local, txn, s);
        removeIn<db::User>(local, txn, removed.id);
    });
}

void updateAccountsFromMap(LocalStore &local, const Json &record) {
    // Every field is read before any row changes.
    const QString serverId = text(record, "_id");
    const QString mobile = text(record, "mobile");
    const bool verified = has(record, "national_code");
    const bool smsActive = optBool(record, "sms_active").value_or(false);
    const auto emailVerified = optInt(record, "email_verified");
    const auto wallet = optInt(record, "wallet");
    const auto fullName = optText(record, "name_family");
    const auto businessName = optText(record, "business_name");
    const auto cityRef = optText(record, "city_ref");
    const auto unionCode = optText(record, "union_code");
    std::optional<db::Location> location;
    if (const Json *map = optObject(record, "map"))
        location = db::Location(realAt(*map, "lat"), realAt(*map, "lng"));
    std::optional<db::PersonalInfo> info;
    if (const Json *i = optObject(record, "info")) {
        info = db::PersonalInfo(optText(*i, "email"), optText(*i, "site"), optText(*i, "address"),
                                optText(*i, "mobile_1"), optText(*i, "mobile_2"), optText(*i, "phone_1"),
                                optText(*i, "phone_2"), optText(*i, "telegram"), optText(*i, "instagram"),
                                optText(*i, "whatsapp"));
    }
    const auto description = optText(record, "description");
    const auto image = optText(record, "profile_image");
    std::optional<std::int64_t> status;
    if (const Json *s = optObject(record, "status")) status = optInt(*s, "type").value_or(0);

    std::optional<Id> cityId;
    if (cityRef) {
        auto city = local.store()->box<db::City>().findFirst(db::cityProps().serverId.equals(utf8(*cityRef)));
        cityId = city ? city->id : 0;
    }
    std::vector<db::User> accounts = findUsersByServerId(local.entityBox<UserRepository>(), serverId);
    for (db::User &u : accounts) {
        u.mobile = mobile;
        u.serverId = serverId;
        u.identityVerified = verified;
        u.sms_active = smsActive;
        u.email_verified = emailVerified;
        if (wallet) u.balance = *wallet;
        u.fullName = fullName;
        u.businessName = businessName;
        if (cityId) u.cityId.setTargetId(*cityId);
        u.unionCode = unionCode;
        if (location) {
            u.locationId.setTarget(*location);
        } else {
            u.locationId.clear();
        }
        if (info) u.infoId.setTarget(*info);
        u.description = description;
        u.image = image;
        if (status) u.status = *status;
    }
    std::vector<Id> ids;
    if (accounts.empty()) return;
    inOneWrite(local, [&](store::Transaction &txn) {
        for (db::User &u : accounts) ids.push_back(putIn(local, txn, u));
    });
    refreshCurrentUser(local, ids);
}

void setAccountsImage(LocalStore &local, const QString &serverId, const std::optional<QString> &image) {
    std::vector<db::User> accounts = findUsersByServerId(local.entityBox<UserRepository>(), serverId);
    if (accounts.empty()) return;
    for (db::User &u : accounts) u.image = image;
    std::vector<Id> ids;
    inOneWrite(local, [&](store::Transaction &txn) {
        for (db::User &u : accounts) ids.push_back(putIn(local, txn, u));
    });
    refreshCurrentUser(local, ids);
}

}  // namespace kelvaro::sync
