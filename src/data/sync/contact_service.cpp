/*
 * Keeps the stored contacts in step with the REST service: ContactService sends a change first and
 * touches the store through ContactLocalSource only once an answer came. The lists are read from
 * the store alone, limited to the owner account and sorted with compareUtf8Names. Kind codes are
 * numbers in the methods' parameters but text in a contact's typeList, so they are turned into
 * text before they are compared with it.
 */
#include "data/sync/contact_service.h"

#include <QDebug>

#include "common/digits.h"
#include "common/name_order.h"
#include "data/db/query_properties.h"
#include "data/sync/account_scope.h"
#include "data/sync/import/import_internal.h"
#include "data/sync/import/record_import.h"
#include "data/sync/local_store.h"
#include "data/sync/repositories.h"
#include "data/sync/store_access.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

ContactRole contactRoleOf(std::int64_t code) {
    switch (code) {
    case 1: return ContactRole::owner;
    case 5: return ContactRole::buyer;
    case 2: return ContactRole::landlord;
    case 6: return ContactRole::tenant;
    case 17: return ContactRole::guard;
    case 18: return ContactRole::other;
    default: return ContactRole::unknown;
    }
}

// Widens a list's kind to the codes it gathers: kind 1 gives six codes, so a contact stored with
// only "3" still appears among the sellers, while kind 17 gives just "17".
QStringList contactKindCodes(std::int64_t kind) {
    if (kind == 1) return {"1", "3", "4", "9", "11", "12"};
    if (kind == 5) return {"5", "7", "8", "13", "15", "16"};
    return {QString::number(kind)};
}

ContactFields contactFieldsOf(const db::Contact &contact) {
    ContactFields f;
    f.fullName = contact.fullName;
    f.mobile = contact.mobile;
    f.mobile2 = contact.mobile2;
    f.phone = contact.phone;
    f.phone2 = contact.phone2;
    f.address = contact.address;
    f.job = contact.job;
    return f;
}

std::optional<db::Contact> ContactLocalSource::saveContactFromServer(const Json &record) const {
    // A record that cannot be read ends here as none, so saveContact's caller sees no exception
    // from the import.
    try {
        return contactFromJson(local_->entityBox<ContactRepository>(), record);
    } catch (const std::exception &error) {
        // The record's own texts stay out of the log: they hold names and numbers.
        qWarning().noquote() << "contact record not stored:" << error.what();
    }
    return std::nullopt;
}

bool ContactLocalSource::removeContactReference(const QString &serverId, std::optional<std::int64_t> kind) const {
    const auto &contacts = local_->entityBox<ContactRepository>();
    auto contact = queryBoxWhere(contacts, serverId);
    // A contact that is already gone counts as removed, which lets deleteContact report success
    // after the service's answer.
    if (!contact) return true;
    auto box = contacts.box<db::Contact>();
    if (!kind) {
        box.remove(contact->id);
        return true;
    }
    // An unset list is read as empty, so such a contact is removed whatever the kind. With the
    // list "1", "5", removing kind 1 stores "5" alone; removing kind 5 after that empties the list
    // and the contact goes.
    QStringList types = contact->typeList.value_or(QStringList());
    types.removeOne(QString::number(*kind));
    if (types.isEmpty()) {
        box.remove(contact->id);
    } else {
        contact->typeList = types;
        box.put(*contact);
    }
    return true;
}

std::vector<db::Contact> ContactLocalSource::getContacts(std::optional<int> page, std::int64_t kind,
                                                         const std::optional<QString> &search) const {
    const auto &p = db::contactProps();
    const auto &contacts = local_->entityBox<ContactRepository>();
    std::vector<store::Condition> kinds;
    for (const QString &code : contactKindCodes(kind)) kinds.push_back(p.typeList.containsElement(code.toStdString()));
    // The kind codes are alternatives to each other, but the owner condition must hold as well, so
    // another account's contacts stay out of the list.
    store::Condition where = p.userId.equals(ownerIdOf(contacts)) && store::any(std::move(kinds));
    if (search && !search->isEmpty()) {
        // Persian or Arabic digits typed in the search become ASCII before the match; an empty
        // search text adds no condition.
        const std::string text = toAsciiDigits(*search).toStdString();
        where = where && (p.fullName.contains(text) || p.mobile.contains(text) || p.mobile2.contains(text));
    }
    auto box = contacts.box<db::Contact>();
    store::Query q = box.query(where);
    q.orderBy(p.fullName, false, compareUtf8Names);
    if (page) {
        // Pages count from 1, and 0 or a negative page is read as the first. Page 3 gives index 2,
        // so the query skips 100 contacts and takes the next 50.
        const std::uint64_t index = *page > 1 ? std::uint64_t(*page - 1) : 0;
        q.offset(index * kContactPageSize).limit(kContactPageSize);
    }
    return box.find(q);
}

std::optional<db::Contact> ContactLocalSource::findContactById(db::Id id) const {
    if (id == 0) return std::nullopt;
    return local_->entityBox<ContactRepository>().box<db::Contact>().get(id);
}

// Unlike getContacts, this does not widen the kind through contactKindCodes: kind 1 leaves out a
// contact that lists only "3".
std::vector<db::Contact> ContactLocalSource::contactsOfKind(std::int64_t kind) const {
    const auto &p = db::contactProps();
    const auto &contacts = local_->entityBox<ContactRepository>();
    auto box = contacts.box<db::Contact>();
    store::Query q = box.query(p.userId.equals(ownerIdOf(contacts)) &&
                               p.typeList.containsElement(QString::number(kind).toStdString()));
    q.orderBy(p.fullName, false, compareUtf8Names);
    return box.find(q);
}

std::uint64_t ContactLocalSource::countContactsOfAccount() const {
    const auto &contacts = local_->entityBox<ContactRepository>();
    return contacts.box<db::Contact>().count(db::contactProps().userId.equals(ownerIdOf(contacts)));
}

std::vector<db::Contact> ContactLocalSource::findContacts(std::optional<std::uint64_t> pageSize,
                                                          std::optional<std::uint64_t> pageIndex) const {
    const auto &contacts = local_->entityBox<ContactRepository>();
    // A page size without a page index is not used; the size counts only together with an index.
    if (!pageIndex) return sync::findContacts(contacts);
    return sync::findContacts(contacts, pageSize, *pageIndex);
}

QCoro::Task<std::optional<db::Contact>> ContactService::saveContact(ContactFields fields,
                                                                    std::optional<QString> serverId) {
    ContactApi api(hub_->apiClient());
    const SessionTokens tokens = signedInTokens(*local_);
    std::optional<Json> answer;
    // An empty server id is treated like a missing one and creates a contact.
    if (serverId && !serverId->isEmpty()) {
        auto request = api.updateContact(*serverId, std::move(fields), tokens);
        answer = co_await std::move(request);
    } else {
        auto request = api.createContact(std::move(fields), tokens);
        answer = co_await std::move(request);
    }
    if (!answer) co_return std::nullopt;
    const auto data = answer->find("data");
    // find gives end() also when the answer is not a JSON object, so this one test covers a wrong
    // answer kind and a missing key. The service has answered by now; none tells the caller only
    // that no local record came of it.
    if (data == answer->end() || !data->is_object()) {
        qWarning().noquote() << "contact answer without a record";
        co_return std::nullopt;
    }
    co_return source_.saveContactFromServer(*data);
}

QCoro::Task<bool> ContactService::deleteContact(QString serverId, std::int64_t kind) {
    ContactApi api(hub_->apiClient());
    // The id is copied into the request, not moved, because the local removal after the await
    // needs it again.
    auto request = api.deleteContact(serverId, kind, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    // Without an answer the local contact keeps its kind, so the store does not run ahead of the
    // service.
    if (!answer) co_return false;
    co_return source_.removeContactReference(serverId, kind);
}

}  // namespace kelvaro::sync
