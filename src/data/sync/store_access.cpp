/*
 * Reads and writes the local store for the synchronisation and the file lists: the current user
 * and its owner account, rows found by server id, settings, and the conditions behind the file
 * filter and the quick search. Contact lists and file filters are scoped to the owner account, not
 * to the signed-in member. saveEntityWithRelations puts a user's related rows before the user and
 * then reloads the cached current user, so the cache follows the stored flags. The filter keeps
 * conditions on the file apart from those on its linked info row, and combined() joins the two.
 */
#include "data/sync/store_access.h"

#include <QDateTime>
#include <map>

#include "common/digits.h"
#include "common/name_order.h"
#include "data/db/query_properties.h"
#include "data/db/store_model.h"

namespace kelvaro::sync {

using store::Condition;

namespace {

std::string utf8(const QString &text) {
    return text.toStdString();
}

// Text that is no plain integer, or that does not fit 64 bits, counts as 0: "12" gives 12, while
// "12a", " 12" and an empty text give 0.
std::int64_t intOf(const QString &text) {
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    return ok && isIntegerText(text) ? v : 0;
}

double realOf(const QString &text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0.0;
}

// No owner account gives 0 instead of an error, so the callers' queries still run and compare
// userId with 0.
Id ownerIdOf(const StoreRepository &repo) {
    auto owner = repo.ownerAccountOf();
    return owner ? owner->id : 0;
}

}  // namespace

// ---- Current user ------------------------------------------------------------------------

std::optional<db::User> queryCurrentUser(UserRepository &users) {
    return users.box<db::User>().findFirst(db::userProps().current.equals(true));
}

void loadCurrentUser(LocalStore &local) {
    local.currentUser = queryCurrentUser(local.entityBox<UserRepository>());
}

std::optional<db::User> currentUser(LocalStore &local, bool allowCached) {
    // With allowCached false, or an empty cache, the row flagged current is queried. It is
    // returned without being put into local.currentUser; loadCurrentUser does that.
    if (allowCached && local.currentUser) return local.currentUser;
    return queryCurrentUser(local.entityBox<UserRepository>());
}

std::optional<db::User> currentOwnerUser(LocalStore &local) {
    auto &users = local.entityBox<UserRepository>();
    auto current = users.cachedCurrentUser();
    if (!current) return std::nullopt;
    return users.ownerAccountOf(current);
}

void signOutCurrentUser(LocalStore &local) {
    if (!local.currentUser) return;
    auto box = local.entityBox<UserRepository>().box<db::User>();
    // The stored row, which may hold newer tokens than the cached copy.
    db::User me = box.get(local.currentUser->id).value_or(*local.currentUser);
    me.loggedIn = false;
    me.current = false;
    me.accessToken.reset();
    me.refreshToken.reset();
    box.put(me);
    // The first other account that is still logged in takes over as current, and the break keeps
    // it to one.
    for (db::User &other : box.getAll()) {
        if (other.id == me.id || other.current || !other.loggedIn) continue;
        other.current = true;
        box.put(other);
        break;
    }
    // The reload has to follow the puts above, since it queries the current flag. When no row
    // carries the flag any more, the cached user becomes empty.
    loadCurrentUser(local);
}

// ---- Lookups -----------------------------------------------------------------------------

std::optional<db::Hashtag> findByServerIdInBox(const StoreRepository &repo,
                                               const std::optional<QString> &serverId) {
    // An absent id finds nothing without a query.
    if (!serverId) return std::nullopt;
    return repo.box<db::Hashtag>().findFirst(db::hashtagProps().serverId.equals(utf8(*serverId)));
}

std::optional<db::District> findByServerIdInOtherBox(const StoreRepository &repo,
                                                     const std::optional<QString> &serverId) {
    if (!serverId) return std::nullopt;
    return repo.box<db::District>().findFirst(db::districtProps().serverId.equals(utf8(*serverId)));
}

std::optional<db::Contact> queryBoxWhere(const StoreRepository &repo, const QString &serverId) {
    return repo.box<db::Contact>().findFirst(db::contactProps().serverId.equals(utf8(serverId)));
}

std::optional<db::Contact> findContactByMobile(const ContactRepository &contacts,
                                               const std::optional<QString> &mobile) {
    const auto &p = db::contactProps();
    const Condition mine = p.userId.equals(ownerIdOf(contacts));
    // Without a number the search is for a contact whose mobile is null, whatever its mobile2
    // holds. With a number, a match in either field is enough.
    if (!mobile) return contacts.box<db::Contact>().findFirst(mine && p.mobile.isNull());
    return contacts.box<db::Contact>().findFirst(
        mine && (p.mobile.equals(utf8(*mobile)) || p.mobile2.equals(utf8(*mobile))));
}

std::vector<db::Contact> findContacts(const ContactRepository &contacts, std::optional<std::uint64_t> pageSize,
                                      std::uint64_t page) {
    const auto &p = db::contactProps();
    auto box = contacts.box<db::Contact>();
    store::Query q = box.query(p.userId.equals(ownerIdOf(contacts)));
    q.orderBy(p.fullName, false, compareUtf8Names);
    // With a pageSize of 20, page 2 skips 40 rows and returns the next 20. Pages count from 0, and
    // without a pageSize the page is ignored and the whole list comes back.
    if (pageSize) q.offset(*pageSize * page).limit(*pageSize);
    return box.find(q);
}

// ---- Files -------------------------------------------------------------------------------

namespace {

// Whether the file lies in a binder, in a cabinet open to the user, that the user may open.
bool inOpenBinder(const FileRepository &files, const db::File &file, const std::optional<db::User> &user) {
    if (!user) return false;
    const Id ownerId = ownerIdOf(files);
    const std::string me = utf8(user->serverId.value_or(QString()));
    const auto &sp = db::shelvesProps();
    const auto shelves =
        files.box<db::Shelves>().find(sp.userId.equals(ownerId) && sp.access.containsElement(me));
    for (const db::Shelves &shelf : shelves) {
        for (const auto &binder : shelf.kelvaros.items()) {
            // Access to the cabinet is not enough: the binder has a list of its own, and a binder
            // without one is passed over.
            if (!binder->access || !binder->access->contains(QString::fromStdString(me))) continue;
            std::vector<db::FilterItem> items;
            for (const auto &filter : binder->filters.items()) {
                db::FilterItem item;
                item.key = filter->key.value_or(QString());
                item.value.value1 = filter->value1;
                item.value.value2 = filter->value2;
                item.enabled = true;
                items.push_back(std::move(item));
            }
            // The binder's stored filters go through the same builder as any other filter, so
            // membership in a binder follows the rules of the file filter, including its defaults
            // for binned, private and draft files.
            const FileFilterQuery q =
                buildFileFilterQuery(files, binder->tradeType, binder->propertyType, items);
            // Adding the file's id to the binder's conditions turns the membership test into a
            // count, with no need to load the binder's files.
            if (files.box<db::File>().count(q.combined() && db::fileProps().id.equals(file.id)) > 0)
                return true;
        }
    }
    return false;
}

}  // namespace

// The rights are checked in a fixed order. A manager gets any file of the owner account; a private
// file then stops everyone but its assigned agent; after that an agent or a secretary still needs
// a binder open to them. A refused file gives nullopt, just like an unknown code, so the caller
// cannot tell the two apart.
std::optional<db::File> findAccessibleFileByCode(const FileRepository &files, std::int64_t code) {
    const auto current = files.cachedCurrentUser();
    const auto owner = files.ownerAccountOf(current);
    // Without an owner account there is no account whose files could be meant.
    if (!owner) return std::nullopt;
    const auto &fp = db::fileProps();
    auto file = files.box<db::File>().findFirst(fp.userId.equals(owner->id) && fp.autoCode.equals(code));
    if (files.isManagerRole(current)) return file;
    if (!file) return std::nullopt;
    if (file->isPrivate && (!current || file->agentId.targetId() != current->id)) return std::nullopt;
    if (!current) return file;
    if (current->accountKind != db::AccountKind::agent && !files.isSecretaryRole(current)) return file;
    if (inOpenBinder(files, *file, current)) return file;
    return std::nullopt;
}

std::optional<db::File> findRecordByIdText(const FileRepository &files, const QString &text) {
    // A number too large for 64 bits is no number: toLongLong would give 0, a real code.
    bool ok = false;
    const qlonglong parsed = isIntegerText(text) ? text.toLongLong(&ok) : -1;
    // Text that is no integer leaves ok false, so it ends up at code -1 by the same path as a
    // failed conversion.
    return findAccessibleFileByCode(files, ok ? std::int64_t(parsed) : -1);
}

// Files carry copies of their customer's name and mobile, and quickSearchCondition searches those
// copies. This refreshes them from the stored contact, so it has to run after the contact itself
// has been saved. An unknown contact changes nothing.
void filesOfRecord(const FileRepository &files, const QString &contactServerId) {
    auto contact = queryBoxWhere(files, contactServerId);
    if (!contact) return;
    auto list = files.box<db::File>().find(db::fileProps().customerId.equals(contact->id));
    for (db::File &f : list) {
        f.customerName = contact->fullName;
        f.customerMobile = contact->mobile;
    }
    saveAllEntities(list, files);
}

// ---- Puts, removals and lookups by server id --------------------------------------------

Id putUserWithRelations(db::ObjectStore &store, store::Transaction &txn, db::User &user) {
    const auto info = user.infoId.target();
    const auto location = user.locationId.target();
    Id infoBefore = 0, locationBefore = 0;
    // The old relation ids are read before any put, because putting the user below overwrites
    // them. A user with id 0 has no stored row yet, so both stay 0 and nothing is removed later.
    if (user.id != 0)
        if (const auto stored = store.box<db::User>().get(txn, user.id)) {
            infoBefore = stored->infoId.targetId();
            locationBefore = stored->locationId.targetId();
        }
    if (info) store.box<db::PersonalInfo>().put(txn, *info);
    if (location) store.box<db::Location>().put(txn, *location);
    // The relation is set again after the related row has been put, so that it carries that row's
    // id when the user is written. Without a target the relation is left as it is.
    if (info) user.infoId.setTarget(info);
    if (location) user.locationId.setTarget(location);
    const Id id = store.box<db::User>().put(txn, user);
    // Rows only this account pointed at: left behind, they would add up with every import.
    if (infoBefore != 0 && infoBefore != user.infoId.targetId())
        store.rawBox<db::PersonalInfo>().remove(txn, static_cast<std::uint64_t>(infoBefore));
    // If the stored row pointed at location 5 and the user now points at 9, or at none, row 5 is
    // removed. With 5 in both, it is kept. The removal follows the user's put, so the stored user
    // has already let go of the row.
    if (locationBefore != 0 && locationBefore != user.locationId.targetId())
        store.rawBox<db::Location>().remove(txn, static_cast<std::uint64_t>(locationBefore));
    return id;
}

Id saveEntityWithRelations(const StoreRepository &repo, db::User &user) {
    // Targets are read before the write opens: a lazy read inside it would not see its writes.
    user.infoId.target();
    user.locationId.target();
    auto store = repo.localStore().store();
    const Id id = store->raw().write([&](store::Transaction &txn) { return putUserWithRelations(*store, txn, user); });
    // Runs after the write whichever user was saved, because that save may have changed the
    // current row or its flag.
    loadCurrentUser(repo.localStore());
    return id;
}

namespace {
template <class T>
std::optional<T> firstByServerId(const StoreRepository &repo, const char *entity, const QString &serverId) {
    // The static is built once for each T, from the entity name of the first call. A given T must
    // therefore be passed the same name every time, as the finders below do.
    static const store::TextProperty prop(db::modelEntity(entity), "serverId");
    return repo.box<T>().findFirst(prop.equals(utf8(serverId)));
}
}  // namespace

std::optional<db::File> findFileByServerId(const StoreRepository &repo, const QString &serverId) {
    return firstByServerId<db::File>(repo, "File", serverId);
}
std::optional<db::FileNote> findFileNoteByServerId(const StoreRepository &repo, const QString &serverId) {
    return firstByServerId<db::FileNote>(repo, "FileNote", serverId);
}
std::optional<db::Task> findTaskByServerId(const StoreRepository &repo, const QString &serverId) {
    return firstByServerId<db::Task>(repo, "Task", serverId);
}
std::optional<db::Note> findNoteByServerId(const StoreRepository &repo, const QString &serverId) {
    return firstByServerId<db::Note>(repo, "Note", serverId);
}
std::optional<db::Shelves> findShelvesByServerId(const StoreRepository &repo, const QString &serverId) {
    return firstByServerId<db::Shelves>(repo, "Shelves", serverId);
}
std::optional<db::Kelvaro> findKelvaroByServerId(const StoreRepository &repo, const QString &serverId) {
    return firstByServerId<db::Kelvaro>(repo, "Kelvaro", serverId);
}
std::optional<db::Contact> findContactByServerId(const StoreRepository &repo, const QString &serverId) {
    return firstByServerId<db::Contact>(repo, "Contact", serverId);
}
std::optional<db::City> findCityByServerId(const StoreRepository &repo, const QString &serverId) {
    return firstByServerId<db::City>(repo, "City", serverId);
}
std::optional<db::Province> findProvinceByServerId(const StoreRepository &repo, const QString &serverId) {
    return firstByServerId<db::Province>(repo, "Province", serverId);
}

// Gives every matching row, since users are also told apart by account kind; findUserByServerId
// takes that kind to pick one.
std::vector<db::User> findUsersByServerId(const StoreRepository &repo, const QString &serverId) {
    return repo.box<db::User>().find(db::userProps().serverId.equals(utf8(serverId)));
}

void setCurrentUser(const StoreRepository &repo, db::User &user) {
    auto previous = queryCurrentUser(repo.localStore().entityBox<UserRepository>());
    // The previous row is saved only when it is a different one, so making the same user current
    // again writes nothing.
    if (previous && previous->id != user.id) {
        previous->current = false;
        saveEntityWithRelations(repo, *previous);
    }
    // Set on the passed object only: the caller has to save it. Until then the store may have no
    // current row, and saving the previous user has already reloaded the cache from that state.
    user.current = true;
}

void updateCurrentUserField(const StoreRepository &repo, std::int64_t time, bool markSynced) {
    if (!repo.cachedCurrentUser()) return;
    auto owner = repo.ownerAccountOf();
    if (!owner) return;
    // The time and the mark go on the owner account's row, not on the signed-in member's. With
    // markSynced false, syncData keeps its value; it is not cleared here.
    owner->updatedDate = time;
    if (markSynced) owner->syncData = true;
    saveEntityWithRelations(repo, *owner);
}

// ---- Settings ----------------------------------------------------------------------------

db::Settings getSettings(SettingsRepository &settings) {
    if (settings.cachedSettings) return *settings.cachedSettings;
    auto all = settings.box<db::Settings>().find(settings.box<db::Settings>().query().limit(1));
    if (!all.empty()) return all.front();
    // An empty table gives plain defaults that are neither stored nor cached, so the next call
    // looks in the store again.
    return db::Settings{};
}

void reloadSettings(SettingsRepository &settings) {
    auto box = settings.box<db::Settings>();
    auto first = box.find(box.query().limit(1));
    // The cache is emptied along with the table; otherwise getSettings would go on returning a row
    // that is gone.
    if (first.empty())
        settings.cachedSettings.reset();
    else
        settings.cachedSettings = first.front();
}

Id storeEntity(SettingsRepository &settings, db::Settings &row) {
    // Read the template before the write transaction opens; reads inside it would not see its writes.
    const auto tmpl = row.fileItemTemplateId.target();
    auto txn = settings.localStore().store()->raw().beginWrite();
    // The template and the settings row are written in one transaction and committed together.
    if (tmpl) settings.box<db::FileItemTemplate>().put(txn, *tmpl);
    const Id id = settings.box<db::Settings>().put(txn, row);
    txn.commit();
    return id;
}

void defaultSettings(SettingsRepository &settings) {
    auto box = settings.box<db::Settings>();
    // The row in use is the cached one or, without a cache, the first stored one.
    std::optional<db::Settings> inUse = settings.cachedSettings;
    if (!inUse) {
        auto first = box.find(box.query().limit(1));
        if (!first.empty()) inUse = first.front();
    }
    // Id 0 means the settings were never stored, so there is no row to remove.
    if (inUse && inUse->id != 0) box.remove(inUse->id);

    db::Settings row;
    row.binderListType = db::BinderListType::normal;
    auto tmpl = std::make_shared<db::FileItemTemplate>();
    settings.box<db::FileItemTemplate>().put(*tmpl);
    row.fileItemTemplateId.setTarget(tmpl);
    storeEntity(settings, row);
    // The cache is replaced last: if storeEntity throws, it still holds what it held before.
    settings.cachedSettings = row;
}

void replaceSettingsWithDefaults(SettingsRepository &settings) {
    auto store = settings.localStore().store();
    store->raw().write([&](store::Transaction &txn) { store->rawBox<db::Settings>().removeAll(txn); });
    // Must come before defaultSettings, which would otherwise take the cached row as the one in
    // use and try to remove an id that the transaction above has already deleted.
    settings.cachedSettings.reset();
    defaultSettings(settings);
}

// ---- Quick search ------------------------------------------------------------------------

bool isIntegerText(const QString &text) {
    if (text.isEmpty()) return false;
    // One leading sign is allowed, so "-5" and "+5" pass, but a sign alone does not.
    qsizetype i = (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return false;
    // Digits alone are not enough: 9223372036854775808 is one above the largest 64-bit value and
    // is refused. Callers can therefore convert an accepted text without checking for overflow.
    bool ok = false;
    text.toLongLong(&ok, 10);
    return ok;
}

Condition quickSearchCondition(const FileRepository &, const QString &text) {
    // Digits are brought to ASCII first, because isIntegerText accepts only '0' to '9'; a code
    // typed in other digits is then found as well.
    const QString ascii = toAsciiDigits(text);
    const std::string t = utf8(ascii);
    const auto &p = db::fileProps();
    std::vector<Condition> any{p.hashtagNames.contains(t), p.districtNames.contains(t),
                               p.address.contains(t),      p.description.contains(t),
                               p.customerName.contains(t), p.customerMobile.contains(t)};
    // The code has to match as a whole: "12" finds autoCode 12 but not 120, whereas the text
    // fields above match on any part.
    if (isIntegerText(ascii)) any.push_back(p.autoCode.equals(ascii.toLongLong()));
    return store::any(std::move(any));
}

// ---- File filter -------------------------------------------------------------------------

Condition FileFilterQuery::combined() const {
    // Without info conditions the link is left out, so a file with no linked info row can still
    // match.
    if (infoConditions.empty()) return fileCondition;
    return fileCondition && db::fileProps().infoId.link(store::all(infoConditions));
}

// Conditions gathered from the items are joined by AND. Three flags record whether an item has
// asked for binned files, another user or drafts, and the defaults that would contradict it are
// left out at the end. Price ranges are collected apart, because how they join depends on which of
// them are present.
FileFilterQuery buildFileFilterQuery(const FileRepository &files, std::int64_t tradeType,
                                     std::int64_t propertyType, const std::vector<db::FilterItem> &filters) {
    const auto &p = db::fileProps();
    const auto &ip = db::fileInfoProps();
    const db::User current = files.userOrCurrent();
    const std::string myServerId = utf8(current.serverId.value_or(QString()));
    const auto ownerAccount = files.ownerAccountOf();
    const Id ownerId = ownerAccount ? ownerAccount->id : 0;

    FileFilterQuery out;
    std::vector<Condition> all{p.id.greaterThan(0)};
    // Anyone but a manager sees a private file only when they are its assigned agent.
    if (!files.isManagerRole()) all.push_back(p.isPrivate.equals(false) || p.agentId.equals(current.id));
    if (tradeType > 0) all.push_back(p.tradeType.equals(tradeType));
    if (propertyType > 0) all.push_back(p.propertyType.equals(propertyType));

    bool keepBinned = false, userChosen = false, withDrafts = false;
    std::map<QString, Condition> prices;

    for (const db::FilterItem &item : filters) {
        const QString &key = item.key;
        // A plain key names a row, a flag or a form option; a dotted one is a group and a field.
        // Only dotted keys and the two date keys get missing bounds filled in.
        const bool dotted = key.contains(u'.');
        const bool dateKey = key == u"date" || key == u"date.register";
        QString v1 = item.value.value1.value_or(QString());
        QString v2 = item.value.value2.value_or(QString());
        // An open lower end becomes 0, so "info.room" with only an upper value of 3 means 0 to 3.
        // With only a lower value of 3 it means 3 to 99999999.
        if (dotted && v1.isEmpty() && !v2.isEmpty()) v1 = QStringLiteral("0");
        // A date range open at the top runs to now; the fixed nines would lie below every date.
        if (dotted && !dateKey && v2.isEmpty() && !v1.isEmpty())
            v2 = key.contains(u"price") ? QStringLiteral("999999999999") : QStringLiteral("99999999");
        if (dateKey) {
            if (v1.isEmpty()) v1 = QStringLiteral("0");
            // Milliseconds times 1000 gives microseconds, the unit the file dates are compared in.
            if (v2.isEmpty()) v2 = QString::number(QDateTime::currentMSecsSinceEpoch() * 1000);
        }
        // An item left without a first value is skipped whatever its key. Flag keys such as
        // unseen, draft or status.pin therefore need some text there too, although its content is
        // not read.
        if (v1.isEmpty()) continue;

        if (!dotted) {
            if (key == u"user_ref" || key == u"user_id") {
                std::optional<db::User> u = key == u"user_ref"
                                                ? files.findUserByServerId(v1, db::AccountKind::user)
                                                : files.box<db::User>().get(intOf(v1));
                // Only the owner account and its own member rows widen the owner scope.
                if (u && (u->id == ownerId || u->parentId.targetId() == ownerId)) {
                    all.push_back(p.userId.equals(u->id));
                    // Drops the owner condition at the end: joined with a member's id it could
                    // match no file.
                    userChosen = true;
                }
            } else if (key == u"customer_ref") {
                if (auto c = queryBoxWhere(files, v1)) all.push_back(p.customerId.equals(c->id));
            } else if (key == u"customer_id") {
                if (auto c = files.box<db::Contact>().get(intOf(v1)))
                    all.push_back(p.customerId.equals(c->id));
            } else if (key == u"guard_id") {
                if (auto c = files.box<db::Contact>().get(intOf(v1))) all.push_back(p.guardId.equals(c->id));
            } else if (key == u"district_ref") {
                all.push_back(p.districts.containsElement(utf8(v1)));
            } else if (key == u"city_ref") {
                if (auto c = files.box<db::City>().findFirst(db::cityProps().serverId.equals(utf8(v1))))
                    all.push_back(p.cityId.equals(c->id));
            } else if (key == u"district_id") {
                if (auto d = files.box<db::District>().get(intOf(v1)))
                    all.push_back(p.districts.containsElement(utf8(d->serverId.value_or(QString()))));
            } else if (key == u"district_array" || key == u"district_match") {
                std::vector<Condition> any;
                for (const QString &part : v1.split(QStringLiteral("#,#,#,#")))
                    if (!part.isEmpty()) any.push_back(p.districts.containsElement(utf8(part)));
                // A text of separators alone adds no condition. Otherwise one shared district is
                // enough, and district_match also takes files that have no district list.
                if (!any.empty()) {
                    if (key == u"district_match") any.push_back(p.districts.isNull());
                    all.push_back(store::any(std::move(any)));
                }
            } else if (key == u"hashtag_ref") {
                all.push_back(p.hashtags.containsElement(utf8(v1)));
            } else if (key == u"hashtag_id") {
                if (auto h = files.box<db::Hashtag>().get(intOf(v1)))
                    all.push_back(p.hashtags.containsElement(utf8(h->serverId.value_or(QString()))));
            } else if (key == u"agent_ref") {
                // The text -1 skips the lookup and leaves the id at 0, which selects the files
                // without an agent.
                Id agent = 0;
                if (v1 != u"-1")
                    if (auto u = files.findUserByServerId(v1, db::AccountKind::agent)) agent = u->id;
                all.push_back(p.agentId.equals(agent));
            } else if (key == u"agent_id") {
                all.push_back(p.agentId.equals(intOf(v1)));
            } else if (key == u"date") {
                all.push_back(p.date.between(intOf(v1), intOf(v2)));
            } else if (key == u"trade_ref") {
                // Both bounds have to be given: a plain key gets none filled in, and intOf reads a
                // missing upper one as 0.
                all.push_back(p.tradeType.between(intOf(v1), intOf(v2)));
            } else if (key == u"unseen") {
                all.push_back(p.notSeen.containsElement(myServerId));
            } else if (key == u"label") {
                // A colour label selects its own files only; a file without one is not blue.
                all.push_back(p.label.equals(intOf(v1)));
            } else if (key == u"ignore_delete") {
                keepBinned = true;
            } else if (key == u"quick_search") {
                all.push_back(quickSearchCondition(files, v1));
            } else if (key == u"channel") {
                all.push_back(p.dbAdStatus.equals(1));
            } else if (key == u"draft") {
                all.push_back(p.draft.equals(true));
                // Without this the default at the end would demand draft to be false and
                // contradict the condition just added.
                withDrafts = true;
            } else if (key == u"np") {
                out.infoConditions.push_back(ip.numberOfParking.equals(intOf(v1)));
            } else {
                // Any other plain key is a form option: group, full stop, code.
                all.push_back(p.toggles.containsElement(utf8(key + u'.' + v1)));
            }
            continue;
        }

        const QStringList parts = key.split(u'.');
        const QString &group = parts[0];
        const QString field = parts.size() > 1 ? parts[1] : QString();
        if (group == u"date" && field == u"register") {
            all.push_back(p.date.between(intOf(v1), intOf(v2)));
        } else if (group == u"status") {
            if (field == u"pin")
                all.push_back(p.pin.containsElement(myServerId));
            else if (field == u"delete") {
                all.push_back(p.recycleBin.equals(true));
                keepBinned = true;
            } else if (field == u"is_private")
                all.push_back(p.isPrivate.equals(true));
        } else if (group == u"code") {
            if (field == u"auto")
                all.push_back(p.autoCode.equals(intOf(v1)));
            else if (field == u"manual")
                all.push_back(p.manualCode.contains(utf8(v1.trimmed())));
        } else if (group == u"info") {
            // The room count is compared on the file itself. The other fields of this group belong
            // to the linked info row, so they go to infoConditions and take effect only through
            // combined().
            if (field == u"room")
                all.push_back(p.room.between(intOf(v1), intOf(v2)));
            else if (field == u"floor_one")
                out.infoConditions.push_back(ip.floor.between(intOf(v1), intOf(v2)));
            else if (field == u"unit_one")
                out.infoConditions.push_back(ip.unit.between(intOf(v1), intOf(v2)));
            else if (field == u"build_year")
                out.infoConditions.push_back(ip.buildYear.between(intOf(v1), intOf(v2)));
            else if (field == u"floor_space")
                out.infoConditions.push_back(ip.floorSpace.between(realOf(v1), realOf(v2)));
            else if (field == u"num_parking")
                out.infoConditions.push_back(ip.numberOfParking.equals(intOf(v1)));
        } else if (group == u"meter") {
            if (field == u"area")
                all.push_back(p.area.between(realOf(v1), realOf(v2)));
            else if (field == u"home")
                all.push_back(p.home.between(realOf(v1), realOf(v2)));
        } else if (group == u"price") {
            const store::IntegerProperty *prop = field == u"price_1"       ? &p.price1
                                                 : field == u"price_2"     ? &p.price2
                                                 : field == u"total_price" ? &p.totalPrice
                                                                           : nullptr;
            if (prop) {
                // A lower bound of 0 also lets in files whose price is null. A range up to 500
                // starts at the filled-in 0 and so includes them; 100 to 500 leaves them out.
                const std::int64_t low = intOf(v1);
                Condition range = prop->between(low, intOf(v2));
                if (low == 0) range = range || prop->isNull();
                // Kept by field name for the joining after the loop; a second item for the same
                // price replaces the first.
                prices.insert_or_assign(field, range);
            }
        }
        // Any other dotted key names nothing and adds nothing.
    }

    // Gives a pointer into the map, or null when the price was not filtered. The pointers stay
    // valid because prices is not changed after the loop.
    const auto price = [&](const char16_t *name) -> const Condition * {
        auto it = prices.find(QString::fromUtf16(name));
        return it == prices.end() ? nullptr : &it->second;
    };
    const Condition *p1 = price(u"price_1"), *p2 = price(u"price_2"), *pt = price(u"total_price");
    // With all three ranges a file passes if price1 and price2 both fit, or if totalPrice does.
    if (p1 && p2 && pt)
        all.push_back((*p1 && *p2) || *pt);
    else if (p1 && p2)
        all.push_back(*p1 && *p2);
    else if (p1)
        all.push_back(*p1);
    else if (p2)
        all.push_back(*p2);
    else if (pt)
        all.push_back(*pt);

    // The defaults can be settled only after the loop, since the item that lifts one may stand
    // anywhere in the list.
    if (!keepBinned) all.push_back(p.recycleBin.equals(false));
    if (!userChosen) all.push_back(p.userId.equals(ownerId));
    if (!withDrafts) all.push_back(p.draft.equals(false));
    out.fileCondition = store::all(std::move(all));
    return out;
}

}  // namespace kelvaro::sync
