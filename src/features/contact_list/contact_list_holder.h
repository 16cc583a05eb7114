#pragma once
// The contact book's state: six columns, one per contact kind, each paged by 50 as it scrolls,
// one search text over all of them; removal asks the files first and the service then.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/state_holder.h"
#include "data/db/entities.h"
#include "data/sync/contact_service.h"

namespace kelvaro::sync {
class ContactService;
class LocalStore;
}  // namespace kelvaro::sync

namespace kelvaro::contacts {

inline constexpr int kContactColumnCount = 6;
// The kinds of the columns in display order: sellers, landlords, tenants, buyers, guards, other.
inline constexpr std::array<std::int64_t, kContactColumnCount> kContactColumnKinds{1, 2, 6, 5, 17, 18};
inline constexpr std::int64_t kOtherContactKind = 18;
inline constexpr std::int64_t kGuardContactKind = 17;
// How close to the end of a column the next page is read.
inline constexpr int kLoadMoreDistance = 300;

inline const QString kContactListTitle = QStringLiteral("لیست مخاطبین");
inline const QString kContactHasFiles = QStringLiteral("این مخاطب هنوز تعدادی فایل دارد");

QString contactColumnTitle(int column);
// The column of a kind; -1 for a kind no column shows.
int contactColumnOf(std::int64_t kind);

enum class ContactListStatus { open, normal };

struct ContactListState {
    ContactListStatus status = ContactListStatus::open;
    std::array<std::vector<db::Contact>, kContactColumnCount> columns;
    // The search text the columns were read with.
    QString searchText;
    // Per column, the pages of 50 read so far.
    std::array<int, kContactColumnCount> pages{1, 1, 1, 1, 1, 1};
    // Bumped by every emission, so each one counts as a change.
    std::uint64_t serial = 0;

    const std::vector<db::Contact> &column(std::int64_t kind) const;
    friend bool operator==(const ContactListState &a, const ContactListState &b) { return a.serial == b.serial; }
};

struct LoadContacts {};
struct RemoveContact {
    db::Contact contact;
    int index = -1;
    std::int64_t kind = 0;
};
struct ContactUpdated {
    db::Contact contact;
    int index = -1;
    std::int64_t kind = 0;
};
struct SearchContacts {
    QString text;
};
struct ContactAdded {
    db::Contact contact;
};
struct LoadMoreContacts {
    std::int64_t kind = 0;
    int column = 0;
};

class ContactListHolder
    : public StateHolder<ContactListHolder, ContactListState, LoadContacts, RemoveContact, ContactUpdated,
                         SearchContacts, ContactAdded, LoadMoreContacts> {
public:
    using Toast = std::function<void(const QString &text, bool error)>;

    // Reads the first page of every column at once.
    ContactListHolder(sync::LocalStore &local, std::shared_ptr<sync::ContactService> service, Toast toast = {});

    const std::shared_ptr<sync::ContactService> &service() const { return service_; }
    // The contact form's save (service, then store); it outlasts the holder once started.
    QCoro::Task<std::optional<db::Contact>> saveContact(ContactFields fields, std::optional<QString> serverId) const;
    bool hasMore(int column) const { return column >= 0 && column < kContactColumnCount && hasMore_[column]; }

    void handle(const LoadContacts &);
    QCoro::Task<> handle(const RemoveContact &e);
    void handle(const ContactUpdated &e);
    void handle(const SearchContacts &e);
    void handle(const ContactAdded &e);
    void handle(const LoadMoreContacts &e);

private:
    void publish(ContactListState next, ContactListStatus status);
    void readFirstPages(ContactListState &next, const QString &search) const;

    sync::LocalStore *local_;
    std::shared_ptr<sync::ContactService> service_;
    Toast toast_;
    std::array<bool, kContactColumnCount> hasMore_{};
};

}  // namespace kelvaro::contacts
