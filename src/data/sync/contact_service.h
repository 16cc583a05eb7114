#pragma once
// The contact book over the local store and the REST service: the server record's upsert, the
// removal of one kind (or the whole contact), the paged lists of one kind with their search,
// and the create, edit and delete requests.
//
//   ContactService contacts(hub, local);
//   auto sellers = contacts.local().getContacts(1, 1, std::nullopt);   // the first 50 sellers
//   auto saved = co_await contacts.saveContact(fields, contact.serverId);

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/db/entities.h"
#include "network/api_client.h"
#include "network/contact_api.h"

namespace kelvaro {
class ApiHub;
}

namespace kelvaro::sync {

class LocalStore;

// Contacts per page of the contact book's columns.
inline constexpr int kContactPageSize = 50;

enum class ContactRole { owner, buyer, landlord, tenant, guard, other, unknown };

// The role a kind code stands for: 1 owner, 5 buyer, 2 landlord, 6 tenant, 17 guard, 18 other.
ContactRole contactRoleOf(std::int64_t code);
// The stored kind codes a list of that kind takes in: sellers and buyers gather the offer and
// request codes of their side; every other kind is its own code.
QStringList contactKindCodes(std::int64_t kind);

// The contact's texts as the create and edit requests send them.
ContactFields contactFieldsOf(const db::Contact &contact);

class ContactLocalSource {
public:
    explicit ContactLocalSource(LocalStore &local) : local_(&local) {}

    // Upserts the server record and renames the customer on its files; none when the record
    // fails the read (no text `_id`, a kind that is no integer): then nothing is stored.
    std::optional<db::Contact> saveContactFromServer(const Json &record) const;
    // Without a kind the contact goes; with one, the first entry of that kind leaves its list,
    // and the contact goes when no kind is left. A contact that is not stored is no error.
    bool removeContactReference(const QString &serverId, std::optional<std::int64_t> kind) const;
    // The owner account's contacts of the kind ordered by name; a search text (digits made
    // ASCII) must lie in the name or one of the mobiles; a page (from 1) cuts 50 of them.
    std::vector<db::Contact> getContacts(std::optional<int> page, std::int64_t kind,
                                         const std::optional<QString> &search) const;
    std::optional<db::Contact> findContactById(db::Id id) const;
    // The owner account's contacts that list exactly this code, by name, all of them.
    std::vector<db::Contact> contactsOfKind(std::int64_t kind) const;
    std::uint64_t countContactsOfAccount() const;
    // The owner account's contacts by name; with a page index, that page of the size.
    std::vector<db::Contact> findContacts(std::optional<std::uint64_t> pageSize = {},
                                          std::optional<std::uint64_t> pageIndex = {}) const;

private:
    LocalStore *local_;
};

class ContactService {
public:
    ContactService(ApiHub &hub, LocalStore &local) : hub_(&hub), local_(&local), source_(local) {}

    const ContactLocalSource &local() const { return source_; }

    // Creates (no server id) or edits the contact; the stored record, none when the request
    // or the answer's record failed (the store is then as it was).
    QCoro::Task<std::optional<db::Contact>> saveContact(ContactFields fields, std::optional<QString> serverId);
    // Takes the contact out of the kind on the service, then in the store; false when the
    // service refused.
    QCoro::Task<bool> deleteContact(QString serverId, std::int64_t kind);

private:
    ApiHub *hub_;
    LocalStore *local_;
    ContactLocalSource source_;
};

}  // namespace kelvaro::sync
