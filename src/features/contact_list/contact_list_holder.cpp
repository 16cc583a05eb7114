#include "features/contact_list/contact_list_holder.h"

#include "data/db/filter_item.h"
#include "data/sync/contact_service.h"
#include "data/sync/local_store.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/repositories.h"

namespace kelvaro::contacts {

QString contactColumnTitle(int column) {
    static const std::array<QString, kContactColumnCount> titles{
        QStringLiteral("فروشندگان"), QStringLiteral("موجرین"),   QStringLiteral("مستاجران"),
        QStringLiteral("خریداران"),  QStringLiteral("نگهبانان"), QStringLiteral("متفرقه")};
    return column >= 0 && column < kContactColumnCount ? titles[std::size_t(column)] : QString();
}

int contactColumnOf(std::int64_t kind) {
    for (int i = 0; i < kContactColumnCount; ++i) {
        if (kContactColumnKinds[std::size_t(i)] == kind) return i;
    }
    return -1;
}

const std::vector<db::Contact> &ContactListState::column(std::int64_t kind) const {
    static const std::vector<db::Contact> none;
    const int c = contactColumnOf(kind);
    return c < 0 ? none : columns[std::size_t(c)];
}

ContactListHolder::ContactListHolder(sync::LocalStore &local, std::shared_ptr<sync::ContactService> service,
                                     Toast toast)
    : local_(&local), service_(std::move(service)), toast_(std::move(toast)) {
    add(LoadContacts{});
}

void ContactListHolder::publish(ContactListState next, ContactListStatus status) {
    next.status = status;
    next.serial = state().serial + 1;
    emitState(std::move(next));
}

void ContactListHolder::readFirstPages(ContactListState &next, const QString &search) const {
    const std::optional<QString> text = search.isEmpty() ? std::nullopt : std::optional<QString>(search);
    for (int i = 0; i < kContactColumnCount; ++i)
        next.columns[std::size_t(i)] = service_->local().getContacts(1, kContactColumnKinds[std::size_t(i)], text);
    next.pages.fill(1);
    next.searchText = search;
}

void ContactListHolder::handle(const LoadContacts &) {
    ContactListState next;
    readFirstPages(next, QString());
    hasMore_.fill(true);
    publish(std::move(next), ContactListStatus::open);
}

void ContactListHolder::handle(const LoadMoreContacts &e) {
    if (!hasMore(e.column) || contactColumnOf(e.kind) != e.column) return;
    // Cleared at once: scrolling on does not read the same page twice.
    hasMore_[std::size_t(e.column)] = false;
    ContactListState next = state();
    const std::size_t c = std::size_t(e.column);
    const std::optional<QString> text =
        next.searchText.isEmpty() ? std::nullopt : std::optional<QString>(next.searchText);
    std::vector<db::Contact> more = service_->local().getContacts(next.pages[c] + 1, e.kind, text);
    next.pages[c] += 1;
    hasMore_[c] = !more.empty();
    auto &column = next.columns[c];
    column.insert(column.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    publish(std::move(next), ContactListStatus::normal);
}

void ContactListHolder::handle(const SearchContacts &e) {
    ContactListState next = state();
    readFirstPages(next, e.text);
    hasMore_.fill(true);
    publish(std::move(next), ContactListStatus::normal);
}

QCoro::Task<> ContactListHolder::handle(const RemoveContact &e) {
    const db::Contact contact = e.contact;
    const std::int64_t kind = e.kind;
    const int index = e.index;
    if (kind != kOtherContactKind) {
        db::FilterItem owner;
        owner.key = kind == kGuardContactKind ? QStringLiteral("guard_id") : QStringLiteral("customer_id");
        owner.value.value1 = QString::number(contact.id);
        owner.enabled = true;
        const std::uint64_t files = sync::countFilesQuery(local_->entityBox<sync::FileRepository>(), {owner},
                                                          kind == kGuardContactKind ? -1 : kind, 0);
        if (files > 0) {
            if (toast_) toast_(kContactHasFiles, true);
            co_return;
        }
    }
    QPointer<StateHolderBase> self(this);
    std::shared_ptr<sync::ContactService> service = service_;
    auto request = service->deleteContact(contact.serverId.value_or(QString()), kind);
    const bool removed = co_await std::move(request);
    if (!self || isClosed() || !removed) co_return;
    ContactListState next = state();
    const int c = contactColumnOf(kind);
    if (c >= 0) {
        auto &column = next.columns[std::size_t(c)];
        if (index >= 0 && index < int(column.size()) && column[std::size_t(index)].id == contact.id)
            column.erase(column.begin() + index);
    }
    publish(std::move(next), ContactListStatus::normal);
}

void ContactListHolder::handle(const ContactUpdated &e) {
    ContactListState next = state();
    const std::optional<db::Contact> fresh = service_->local().findContactById(e.contact.id);
    const int c = contactColumnOf(e.kind);
    if (fresh && c >= 0) {
        auto &column = next.columns[std::size_t(c)];
        if (e.index >= 0 && e.index < int(column.size()) && column[std::size_t(e.index)].id == e.contact.id)
            column[std::size_t(e.index)] = *fresh;
    }
    publish(std::move(next), ContactListStatus::normal);
}

void ContactListHolder::handle(const ContactAdded &e) {
    ContactListState next = state();
    next.columns[std::size_t(contactColumnOf(kOtherContactKind))].push_back(e.contact);
    publish(std::move(next), ContactListStatus::normal);
}

QCoro::Task<std::optional<db::Contact>> ContactListHolder::saveContact(ContactFields fields,
                                                                      std::optional<QString> serverId) const {
    // The form may outlive the page and its holder; the service stays while the request runs.
    const std::shared_ptr<sync::ContactService> service = service_;
    auto request = service->saveContact(std::move(fields), std::move(serverId));
    co_return co_await std::move(request);
}

}  // namespace kelvaro::contacts
