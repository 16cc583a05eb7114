/*
 * Reads and writes a property file's values by form name, through one table of member pointers.
 * setFileField and fileFieldValue first ask whether the group names a linked contact and otherwise
 * search the table; the type of the member pointer found then decides which row is touched and
 * which text conversion runs. Toggles take another path: a text list plus a lookup cache, both
 * held on the File and changed together. Saving a service record runs in a fixed order: a trial
 * read, the import, then one write of the file with its linked rows.
 */
#include "data/sync/file_record/form_keys.h"

#include <QDebug>
#include <cmath>
#include <exception>
#include <string_view>
#include <variant>

#include "common/text_format.h"
#include "data/sync/import/import_internal.h"

namespace kelvaro::sync {

namespace {

using db::File;
using db::FileInfo;
using db::FileMeter;
using db::OptInt;
using db::OptReal;
using db::OptText;
using db::Tenant;

using Member =
    std::variant<std::int64_t File::*, OptText File::*, OptInt File::*, OptReal File::*, OptInt FileInfo::*,
                 OptReal FileInfo::*, OptReal FileMeter::*, OptText Tenant::*, OptInt Tenant::*>;

// The field's owner and value type are part of the member pointer's type, so an entry needs no row
// or conversion tag. A field of a type that Member lacks needs a new alternative there, and
// perhaps new assign and textOf overloads.
struct FormKey {
    std::u16string_view group;
    std::u16string_view key;
    Member member;
};

// The group is the form's, not the name of the owning row: "room" is in group "info" but lives on
// File, while "floor_one" beside it lives on FileInfo. The search takes the first match, so a
// repeated pair would never be reached.
const FormKey kFormKeys[] = {
    {u"code", u"auto", &File::autoCode},
    {u"code", u"manual", &File::manualCode},
    {u"info", u"desc", &File::description},
    {u"info", u"address", &File::address},
    {u"info", u"room", &File::room},
    {u"info", u"sahm", &FileInfo::percentageFromArea},
    {u"info", u"floor_one", &FileInfo::floor},
    {u"info", u"floor_all", &FileInfo::totalFloors},
    {u"info", u"unit_one", &FileInfo::unit},
    {u"info", u"unit_all", &FileInfo::totalUnits},
    {u"info", u"build_year", &FileInfo::buildYear},
    {u"info", u"num_parking", &FileInfo::numberOfParking},
    {u"info", u"floor_space", &FileInfo::floorSpace},
    {u"info", u"dahane", &FileInfo::frontOfStore},
    {u"info", u"balcony", &FileInfo::balcony},
    {u"info", u"warehouse", &FileInfo::warehouse},
    {u"info", u"number_of_owners", &FileInfo::numberOfOwners},
    {u"info", u"manufacturer_share", &FileInfo::manufacturerShare},
    {u"info", u"grant_amount", &FileInfo::grantAmount},
    {u"info", u"amount_of_interest", &FileInfo::amountOfInterest},
    {u"info", u"delivery", &FileInfo::deliveryPeriod},
    {u"info", u"num_person", &FileInfo::numberOfPersons},
    {u"meter", u"area", &File::area},
    {u"meter", u"home", &File::home},
    {u"meter", u"crossing", &FileMeter::crossing},
    {u"meter", u"building", &FileMeter::building},
    {u"meter", u"corrective", &FileMeter::corrective},
    {u"meter", u"after_corrective", &FileMeter::afterCorrective},
    {u"price", u"price_1", &File::price1},
    {u"price", u"price_2", &File::price2},
    {u"price", u"price_3", &File::price3},
    {u"price", u"price_4", &File::price4},
    {u"price", u"loan", &File::loan},
    {u"tenant", u"name", &Tenant::name},
    {u"tenant", u"phone", &Tenant::phone},
    {u"tenant", u"rent", &Tenant::rent},
    {u"tenant", u"mortgage", &Tenant::mortgage},
    {u"tenant", u"due_date", &Tenant::dueDate},
};

// Takes the owning class out of a member pointer type: OptInt FileInfo::* gives FileInfo. The
// visitors below use it to choose the rowOf specialisation.
template <class M>
struct MemberClass;
template <class C, class V>
struct MemberClass<V C::*> {
    using type = C;
};

// Borrows the string's buffer without copying, so the view must not outlive or survive a change of
// the QString.
std::u16string_view view(const QString &text) {
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

const FormKey *findFormKey(const QString &key, const QString &group) {
    for (const FormKey &k : kFormKeys)
        if (k.group == view(group) && k.key == view(key)) return &k;
    return nullptr;
}

// The row a member lives on; a missing child row is made (id 0) only for a write.
template <class Row>
Row *rowOf(File &file, bool make);
template <>
File *rowOf<File>(File &file, bool) {
    return &file;
}
// Returns a raw pointer, so it counts on the relation to keep the row alive after the local
// pointer is gone. With make false a missing row gives null, which the caller must check.
template <class Row>
Row *childRow(db::ToOneRelation<Row> &rel, bool make) {
    auto row = rel.target();
    if (!row && make) {
        row = std::make_shared<Row>();
        rel.setTarget(row);
    }
    return row.get();
}
template <>
FileInfo *rowOf<FileInfo>(File &file, bool make) {
    return childRow(file.infoId, make);
}
template <>
FileMeter *rowOf<FileMeter>(File &file, bool make) {
    return childRow(file.meterId, make);
}
template <>
Tenant *rowOf<Tenant>(File &file, bool make) {
    return childRow(file.tenantId, make);
}

// The overload is chosen by the field's type. This field cannot be unset, so text that is no whole
// number stores 0, where the optional number fields below become none.
void assign(std::int64_t &field, const QString &text) {
    field = parseInteger(text).value_or(0);
}
// Cleared input is stored as a present empty text, not as none, so it reads back as "".
void assign(OptText &field, const QString &text) {
    field = text;
}
void assign(OptInt &field, const QString &text) {
    field = parseInteger(text);
}
void assign(OptReal &field, const QString &text) {
    field = parseReal(text);
}

std::optional<QString> textOf(std::int64_t v) {
    return QString::number(v);
}
std::optional<QString> textOf(const OptText &v) {
    return v;
}
std::optional<QString> textOf(const OptInt &v) {
    return v ? std::optional(QString::number(*v)) : std::nullopt;
}
// Goes through the number and not the typed text: "120.50" is stored as 120.5 and reads back as
// "120.5".
std::optional<QString> textOf(const OptReal &v) {
    return v ? std::optional(trimTrailingZeros(*v)) : std::nullopt;
}

// Contact keys of the customer and guard groups.
OptText *contactField(db::Contact &c, const QString &key) {
    if (key == u"name_family") return &c.fullName;
    if (key == u"mobile_1") return &c.mobile;
    if (key == u"mobile_2") return &c.mobile2;
    if (key == u"phone_1") return &c.phone;
    if (key == u"phone_2") return &c.phone2;
    return nullptr;
}

db::ToOneRelation<db::Contact> *contactRelation(File &file, const QString &group) {
    if (group == u"customer") return &file.customerId;
    if (group == u"guard") return &file.guardId;
    return nullptr;
}

}  // namespace

// Surrounding spaces are accepted: " 42 " gives 42. "4.5", "" and a number beyond 64 bits give
// none.
std::optional<std::int64_t> parseInteger(const QString &text) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(v) : std::nullopt;
}

std::optional<double> parseReal(const QString &text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional(v) : std::nullopt;
}

void setFileField(db::FileItem &item, const QString &key, const QString &group, const QString &text) {
    File &file = item.file;
    // The contact groups have no rows in the table, so they are handled here and return before the
    // search.
    if (auto *rel = contactRelation(file, group)) {
        auto contact = rel->target();
        if (!contact) contact = std::make_shared<db::Contact>();
        if (OptText *field = contactField(*contact, key)) *field = text;
        rel->setTarget(contact);
        return;
    }
    const FormKey *k = findFormKey(key, group);
    if (!k) return;
    // The lambda is compiled once per pointer type in Member. Passing true makes a missing child
    // row before the assignment, even when the text is empty; the pair is already known by then,
    // so an unknown one makes no row.
    std::visit(
        [&](auto member) {
            using Row = typename MemberClass<decltype(member)>::type;
            assign(rowOf<Row>(file, true)->*member, text);
        },
        k->member);
}

std::optional<QString> fileFieldValue(const db::FileItem &item, const QString &key, const QString &group) {
    // Reads never make rows; the const_cast only reaches the lazily loaded targets.
    File &file = const_cast<File &>(item.file);
    if (auto *rel = contactRelation(file, group)) {
        if (auto contact = rel->target()) {
            // An unset contact field gives "", while an unset table field gives none. Without a
            // linked contact, or with another key, the search below finds nothing for these groups
            // and the answer is none.
            if (OptText *field = contactField(*contact, key)) return field->value_or(QString());
        }
    }
    const FormKey *k = findFormKey(key, group);
    if (!k) return std::nullopt;
    return std::visit(
        [&](auto member) -> std::optional<QString> {
            using Row = typename MemberClass<decltype(member)>::type;
            Row *row = rowOf<Row>(file, false);
            return row ? textOf(row->*member) : std::nullopt;
        },
        k->member);
}

void fileInfoFieldChanged(db::FileItem &item, const db::FormInput &input, const QString &text) {
    setFileField(item, input.key.value_or(QString()), input.parentKey.value_or(QString()), text);
}

void setEditorLinkTarget(db::FileItem &item, const db::Contact &contact) {
    item.file.customerId.setTarget(contact);
}

QString fileToggleText(const QString &parentKey, std::int64_t key) {
    return parentKey + QLatin1Char('.') + QString::number(key);
}

QString fileToggleText(const db::FormToggle &toggle) {
    return fileToggleText(toggle.parentKey.value_or(QString()), toggle.key.value_or(0));
}

void toggleFileInfoField(db::FileItem &item, const db::FormToggle &toggle, bool on) {
    File &file = item.file;
    const QString text = fileToggleText(toggle);
    // Makes the list exist for both branches, since each dereferences it. Turning a toggle off on
    // a file without a list leaves an empty one.
    if (!file.toggles) file.toggles = QStringList();
    if (on) {
        file.switchedToggles[text] = true;
        file.toggles->append(text);
    } else {
        // Dropping the entry instead of caching false makes the next lookup read the list again.
        file.switchedToggles.erase(text);
        file.toggles->removeOne(text);
    }
}

// Negative answers are cached too, which is why a lookup needs a mutable File. Once a text has
// been asked for, a direct change to `toggles` goes unseen; toggleFileInfoField keeps both in
// step, replacing a cached false with true.
bool fileToggleLookup(db::File &file, const QString &toggleText) {
    if (auto it = file.switchedToggles.find(toggleText); it != file.switchedToggles.end()) return it->second;
    const bool on = file.toggles && file.toggles->contains(toggleText);
    file.switchedToggles[toggleText] = on;
    return on;
}

Id putRecordCascade(const StoreRepository &repo, db::File &file) {
    // Loaded before the write: a read of a target needs a transaction of its own.
    const auto customer = file.customerId.target();
    const auto guard = file.guardId.target();
    const auto visit = file.visitId.target();
    const auto info = file.infoId.target();
    const auto meter = file.meterId.target();
    const auto tenant = file.tenantId.target();
    // Changes the caller's file too, so the object in hand agrees with what is stored.
    if (file.districts && file.districts->isEmpty()) file.districts.reset();
    auto store = repo.localStore().store();
    return store->raw().write([&](store::Transaction &txn) {
        if (customer) store->box<db::Contact>().put(txn, *customer);
        // Compares the pointers: one contact object linked as both customer and guard is put once,
        // while two separate objects are both put, the guard last.
        if (guard && guard != customer) store->box<db::Contact>().put(txn, *guard);
        if (visit) store->box<db::Visit>().put(txn, *visit);
        if (info) store->box<FileInfo>().put(txn, *info);
        if (meter) store->box<FileMeter>().put(txn, *meter);
        if (tenant) store->box<Tenant>().put(txn, *tenant);
        // Comes after the puts of the linked rows, inside the same transaction, and its id is what
        // the whole write returns.
        return putFileReplacingParts(*store, txn, file);
    });
}

std::optional<db::File> savePropertyFileLocally(const FileRepository &files, const Json &record,
                                                std::optional<Id> localId) {
    try {
        // The bulk reader writes nothing: a record that cannot be read fails here, before any
        // contact, district or match tag of it is stored.
        FileLookupMaps dryRun;
        // Called for its exceptions alone: the result and the lookup maps are thrown away. It must
        // stay ahead of importFile, which can store linked records as it goes.
        newFileFromRecord(files, record, std::nullopt, dryRun);
        db::File file = importFile(files, record, localId);
        putRecordCascade(files, file);
        // This is the object the cascade worked on, so an empty district list is already none in
        // it. A standard exception from the import or the write also ends in the catch and returns
        // none.
        return file;
    } catch (const std::exception &e) {
        qWarning().noquote() << "property file not saved:" << e.what();
    }
    return std::nullopt;
}

}  // namespace kelvaro::sync
