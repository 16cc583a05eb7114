/*
 * Turns a list's filters into store conditions, uses them to count, page, locate and delete files,
 * and writes confirmed batch results to the stored rows. Selections start from
 * buildFileFilterQuery and gain a keyword, an unseen mark or a map box on the way to the store.
 * Ordering exists twice, once as a query order for the store and once as a comparison of items in
 * memory, so a change to the field names of one belongs in the other too. Batch items are first
 * parsed strictly into pending lists, and the store is written after the last item has been read.
 */
#include "data/sync/query/file_query.h"

#include <algorithm>

#include "common/digits.h"
#include "data/db/query_properties.h"
#include "data/db/store_model.h"

namespace kelvaro::sync {

using store::Condition;

namespace {

// The function-local static is built on first use and lives until the program ends, which lets
// fileOrderProperty hand out its address.
const store::IntegerProperty &editDateProperty() {
    static const store::IntegerProperty p(db::modelEntity("File"), "editDate");
    return p;
}

std::string utf8(const QString &text) {
    return text.toStdString();
}

// Gives the empty text both when nobody is signed in and when the cached user has no server id.
std::string myServerId(const FileRepository &files) {
    const auto me = files.cachedCurrentUser();
    return me ? utf8(me->serverId.value_or(QString())) : std::string();
}

// ---- JSON fields of a batch item, read strictly

std::optional<QString> optionalText(const db::Json &item, const char *key) {
    // An absent key and an explicit null both read as no value; a value of another type throws and
    // is not converted, so the number 5 is not accepted as "5".
    auto it = item.find(key);
    if (it == item.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw FileBatchTypeError(std::string("\"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

std::optional<std::int64_t> optionalInt(const db::Json &item, const char *key) {
    auto it = item.find(key);
    if (it == item.end() || it->is_null()) return std::nullopt;
    // A number written with a fraction part, such as 3.0, is a floating-point value in JSON and
    // throws here too.
    if (!it->is_number_integer()) throw FileBatchTypeError(std::string("\"") + key + "\" is not an integer");
    return it->get<std::int64_t>();
}

// Lets the "die" operation tell a missing or null value, which requiredBool would reject, from a
// given one.
bool jsonHasValue(const db::Json &item) {
    auto it = item.find("value");
    return it != item.end() && !it->is_null();
}

// Unlike the optional readers, a missing or null "value" throws here, because the operation has
// nothing to apply without it.
bool requiredBool(const db::Json &item) {
    auto it = item.find("value");
    if (it == item.end() || !it->is_boolean()) throw FileBatchTypeError("\"value\" is not a truth value");
    return it->get<bool>();
}

std::int64_t requiredInt(const db::Json &item) {
    auto it = item.find("value");
    if (it == item.end() || !it->is_number_integer()) throw FileBatchTypeError("\"value\" is not an integer");
    return it->get<std::int64_t>();
}

// Missing or null parts are tolerated: the key becomes empty, the two values and the title stay
// unset, and "enabled" and "is_default" keep the defaults of db::FilterItem. A part that is
// present with the wrong type throws.
db::FilterItem filterItemFromJson(const db::Json &j) {
    if (!j.is_object()) throw FileBatchTypeError("a filter is not a map");
    db::FilterItem item;
    item.key = optionalText(j, "key").value_or(QString());
    if (auto v = j.find("value"); v != j.end() && !v->is_null()) {
        if (!v->is_object()) throw FileBatchTypeError("a filter's \"value\" is not a map");
        item.value.value1 = optionalText(*v, "value_1");
        item.value.value2 = optionalText(*v, "value_2");
    }
    item.title = optionalText(j, "title");
    if (auto e = j.find("enabled"); e != j.end() && !e->is_null()) {
        if (!e->is_boolean()) throw FileBatchTypeError("a filter's \"enabled\" is not a truth value");
        item.enabled = e->get<bool>();
    }
    if (auto d = j.find("is_default"); d != j.end() && !d->is_null()) {
        if (!d->is_boolean()) throw FileBatchTypeError("a filter's \"is_default\" is not a truth value");
        item.isDefault = d->get<bool>();
    }
    return item;
}

// Holds one parsed "empty" request until the whole batch has been read, so that a later malformed
// item can still stop the removal.
struct TrashRequest {
    std::int64_t tradeType = 0;
    std::int64_t propertyType = 0;
    std::vector<db::FilterItem> filters;
};

// Both type codes fall back to 0 and the filters to an empty list. One malformed filter throws out
// of the loop and so rejects the whole batch.
TrashRequest trashRequestFromJson(const db::Json &item) {
    auto it = item.find("value");
    if (it == item.end() || !it->is_object()) throw FileBatchTypeError("\"value\" is not a map");
    TrashRequest r;
    r.tradeType = optionalInt(*it, "trade_type").value_or(0);
    r.propertyType = optionalInt(*it, "property_type").value_or(0);
    if (auto f = it->find("filters"); f != it->end() && !f->is_null()) {
        if (!f->is_array()) throw FileBatchTypeError("\"filters\" is not a list");
        for (const auto &entry : *f) r.filters.push_back(filterItemFromJson(entry));
    }
    return r;
}

// The value an order field names, as a comparable number; none when the file has none.
std::optional<double> orderValue(const std::optional<QString> &field, const db::File &f) {
    const QString name = field.value_or(QString());
    // Generic because the optional fields need not share one number type; an unset field stays
    // unset and does not become 0, so the comparison can tell a missing price from a price of 0.
    auto num = [](const auto &v) -> std::optional<double> {
        if (!v) return std::nullopt;
        return double(*v);
    };
    if (name == u"_id") return double(f.editDate);
    if (name == u"code.auto") return double(f.autoCode);
    if (name == u"meter.home") return num(f.home);
    if (name == u"meter.area") return num(f.area);
    if (name == u"info.room") return num(f.room);
    if (name == u"price.price_2") return num(f.price2);
    if (name == u"price.price_1") return num(f.price1);
    // "date.register" has no line of its own: it arrives here together with an absent field and
    // names that are not listed.
    return double(f.date);
}

// Integer values compared exactly: a double loses digits above 2^53.
std::optional<std::int64_t> orderInt(const std::optional<QString> &field, const db::File &f) {
    // The names must match those in orderValue, since the comparison takes presence from that
    // function and the exact value from this one.
    const QString name = field.value_or(QString());
    if (name == u"_id") return f.editDate;
    if (name == u"code.auto") return f.autoCode;
    if (name == u"info.room") return f.room;
    if (name == u"price.price_2") return f.price2;
    if (name == u"price.price_1") return f.price1;
    // The two meter fields give no integer on purpose, which sends their comparison to the doubles
    // of orderValue.
    if (name == u"meter.home" || name == u"meter.area") return std::nullopt;
    return f.date;
}

}  // namespace

// ---- Selection and counts ----------------------------------------------------------------

Condition fileSelection(const FileRepository &files, const std::vector<db::FilterItem> &filters,
                        const std::optional<QString> &keyword, std::int64_t propertyType,
                        std::int64_t tradeType) {
    FileFilterQuery q = buildFileFilterQuery(files, tradeType, propertyType, filters);
    if (keyword) {
        // The emptiness test runs on the converted text. A keyword that is left empty adds no
        // condition, so the filters alone decide.
        const QString ascii = toAsciiDigits(*keyword);
        if (!ascii.isEmpty()) q.fileCondition = q.fileCondition && quickSearchCondition(files, ascii);
    }
    return q.combined();
}

namespace {

// Shared by both countFiles overloads, so a count inside a caller's transaction and a standalone
// one select by the same rules.
store::Condition countCondition(const FileRepository &files, const std::vector<db::FilterItem> &filters,
                                std::int64_t propertyType, std::int64_t tradeType,
                                std::optional<bool> unseenOnly) {
    FileFilterQuery q = buildFileFilterQuery(files, tradeType, propertyType, filters);
    // An unset flag counts as false. The unseen mark is a list of server ids on the file, and the
    // file counts as unseen when that list contains the current user's id.
    if (unseenOnly.value_or(false))
        q.fileCondition = q.fileCondition && db::fileProps().notSeen.containsElement(myServerId(files));
    return q.combined();
}

}  // namespace

std::uint64_t countFiles(const FileRepository &files, const std::vector<db::FilterItem> &filters,
                         std::int64_t propertyType, std::int64_t tradeType, std::optional<bool> unseenOnly) {
    return files.box<db::File>().count(countCondition(files, filters, propertyType, tradeType, unseenOnly));
}

std::vector<db::File> findFilesInBox(const FileRepository &files, const std::vector<db::FilterItem> &filters,
                                     std::optional<std::int64_t> propertyType,
                                     std::optional<std::int64_t> tradeType, const MapBox &box) {
    // An absent type is passed on as 0, so the query builder can't tell it from a given 0; the
    // trade type is therefore tested again below.
    const FileFilterQuery query =
        buildFileFilterQuery(files, tradeType.value_or(0), propertyType.value_or(0), filters);
    Condition condition = query.combined();
    // The cap depends on the argument being absent, not on its value: no trade type keeps codes up
    // to 4, while an explicit 0 adds no cap.
    if (!tradeType) condition = condition && db::fileProps().tradeType.lessOrEqual(4);
    const auto &lp = db::fileLocationProps();
    // The bounds apply to the linked location row, not to the file, so the condition has to go
    // through the locationId link.
    condition = condition && lp.locationId.link(lp.lat.between(box.south, box.north) &&
                                                lp.lng.between(box.west, box.east));
    return files.box<db::File>().find(condition);
}

std::uint64_t countFiles(store::Transaction &txn, const FileRepository &files,
                         const std::vector<db::FilterItem> &filters, std::int64_t propertyType,
                         std::int64_t tradeType, std::optional<bool> unseenOnly) {
    // The query runs in the caller's transaction, which must still be open at this point.
    return files.box<db::File>()
        .query(countCondition(files, filters, propertyType, tradeType, unseenOnly))
        .count(txn);
}

// ---- Pages and order ---------------------------------------------------------------------

const store::PropertyHandle *fileOrderProperty(const std::optional<QString> &orderField) {
    // Null stands for both no field and an unknown field. orderFileQuery treats these differently,
    // so it tests for the missing field before it calls this. The pointers refer to shared
    // property objects, and the caller must not free them.
    if (!orderField) return nullptr;
    const auto &p = db::fileProps();
    const QString &f = *orderField;
    if (f == u"_id") return &editDateProperty();
    if (f == u"date.register") return &p.date;
    if (f == u"code.auto") return &p.autoCode;
    if (f == u"meter.home") return &p.home;
    if (f == u"meter.area") return &p.area;
    if (f == u"info.room") return &p.room;
    if (f == u"price.price_2") return &p.price2;
    if (f == u"price.price_1") return &p.price1;
    return nullptr;
}

void orderFileQuery(store::Query &query, const std::optional<QString> &orderField,
                    const std::optional<QString> &orderType) {
    // Half an order counts as none: "price.price_1" without a direction is sorted by registration
    // date, newest first, and the price is ignored.
    if (!orderField || !orderType) {
        query.orderBy(db::fileProps().date, true);
        return;
    }
    // A field that names no stored property leaves the store's order (local ids).
    if (const store::PropertyHandle *prop = fileOrderProperty(orderField))
        query.orderBy(*prop, *orderType == u"desc");
}

std::vector<db::File> sortFilesLocally(const FileRepository &files,
                                       const std::vector<db::FilterItem> &filters,
                                       const std::optional<QString> &keyword,
                                       const std::optional<QString> &orderField,
                                       const std::optional<QString> &orderType, int page,
                                       std::int64_t propertyType, std::int64_t tradeType) {
    auto box = files.box<db::File>();
    store::Query query = box.query(fileSelection(files, filters, keyword, propertyType, tradeType));
    orderFileQuery(query, orderField, orderType);
    // A page number below 1 would give a negative offset; it means the first page.
    const std::uint64_t first = std::uint64_t(std::max(page, 1) - 1) * kFilePageSize;
    // Offset and limit count within the ordered result: page 3 skips 200 files and returns at most
    // the next 100, numbers 201 to 300. A page past the end is empty.
    query.offset(first).limit(kFilePageSize);
    return box.find(query);
}

int compareFileItemsByOrder(const std::optional<QString> &givenField, const std::optional<QString> &givenType,
                            const db::FileItem &a, const db::FileItem &b) {
    // Without a field or a direction, the query's own default: newest registration first.
    const bool fallback = !givenField || !givenType;
    // Field and direction are replaced together, so a lone "asc" without a field still gives
    // newest first and a lone field is not used.
    const std::optional<QString> orderField = fallback ? QStringLiteral("date.register") : givenField;
    const std::optional<QString> orderType = fallback ? QStringLiteral("desc") : givenType;
    int c = 0;
    // Both items are read by the same field, so either both can have an integer or neither can.
    // The integers matter for large values: 9007199254740992 and 9007199254740993 become the same
    // double and would wrongly compare as equal.
    const auto ia = orderInt(orderField, a.file), ib = orderInt(orderField, b.file);
    const auto va = orderValue(orderField, a.file), vb = orderValue(orderField, b.file);
    // Missing values are settled before any number is read, since the branches below dereference
    // both sides. With no price in a and 500 in b the result is -1, so a comes first.
    if (!va && !vb)
        c = 0;
    else if (!va)
        c = -1;
    else if (!vb)
        c = 1;
    else if (ia && ib)
        c = *ia < *ib ? -1 : (*ib < *ia ? 1 : 0);
    else
        c = *va < *vb ? -1 : (*vb < *va ? 1 : 0);
    // The reversal covers missing values too: a file without a price leads an ascending list and
    // ends a descending one. Any direction other than the exact text "desc" ascends.
    return orderType && *orderType == u"desc" ? -c : c;
}

// ---- Batch results and trash ---------------------------------------------------------------

bool applyFileBatchResult(const FileRepository &files, const QString &operation, const db::Json &items) {
    namespace op = FileBatchOperation;
    if (!items.is_array()) throw FileBatchTypeError("the batch result is not a list");
    const auto &p = db::fileProps();
    auto box = files.box<db::File>();
    const auto me = files.cachedCurrentUser();

    // The loop collects its work in these three lists and leaves the store alone, so an exception
    // from any item leaves the stored files as they were.
    std::vector<db::File> changed;
    std::vector<Id> doomed;
    std::vector<TrashRequest> trash;
    for (const db::Json &item : items) {
        if (!item.is_object()) throw FileBatchTypeError("a batch item is not a map");
        auto idField = item.find("file_id");
        if (idField == item.end() || !idField->is_string())
            throw FileBatchTypeError("\"file_id\" is not a text");
        const std::string serverId = idField->get<std::string>();
        // Both fields are read for every item, whatever the operation, so a wrongly typed "date"
        // or "agent_id" rejects even a batch that would not use it.
        const auto date = optionalInt(item, "date");
        const auto agentServerId = optionalText(item, "agent_id");

        auto file = box.findFirst(p.serverId.equals(serverId));
        if (!file) {
            // An "empty" item is taken as a trash request when its file_id matches no stored file.
            // For the other operations an unknown file is skipped, and its "value" is not checked.
            if (operation == QLatin1String(op::empty)) trash.push_back(trashRequestFromJson(item));
            continue;
        }
        db::File &f = *file;
        if (operation == QLatin1String(op::statusDelete)) {
            // Sets the recycle-bin flag and keeps the row: true bins the file, false restores it.
            // Rows are removed by "die" and by emptying the trash.
            f.recycleBin = requiredBool(item);
        } else if (operation == QLatin1String(op::statusPin) || operation == QLatin1String(op::agentPin)) {
            const bool pin = requiredBool(item);
            // Pins are kept per user as a list of server ids on the file. Without a signed-in user
            // there is no id to add or remove, so the list stays as it is.
            if (me) {
                const QString mine = me->serverId.value_or(QString());
                if (pin) {
                    if (!f.pin) f.pin = QStringList();
                    // Adding an id that is already there would need two unpins, because removeOne
                    // below takes out a single entry.
                    if (!f.pin->contains(mine)) f.pin->append(mine);
                } else if (f.id != 0 && f.pin) {
                    f.pin->removeOne(mine);
                }
            }
        } else if (operation == QLatin1String(op::assignTo)) {
            // The lookup is limited to agent accounts. A missing "agent_id", or one that matches
            // no stored agent, clears the file's assignment.
            const auto agent =
                files.findUserByServerId(agentServerId.value_or(QString()), db::AccountKind::agent);
            if (agent)
                f.agentId.setTargetId(agent->id);
            else
                f.agentId.clear();
        } else if (operation == QLatin1String(op::tradeRef)) {
            // Changing the trade code also takes the advertisement offline, whatever its status
            // was before.
            f.tradeType = requiredInt(item);
            // An archive without a date keeps the stored one.
            if (date && *date != 0) f.date = *date;
            f.adStatus = db::AdStatus::unpublished;
        } else if (operation == QLatin1String(op::statusAd)) {
            f.adStatus = db::adStatusFromCode(requiredInt(item));
        } else if (operation == QLatin1String(op::label)) {
            f.label = requiredInt(item);
        } else if (operation == QLatin1String(op::dateRegister)) {
            // The new date comes from "value" here; the item's separate "date" field is used by
            // "trade_ref".
            f.date = requiredInt(item);
        } else if (operation == QLatin1String(op::die)) {
            // The live event names the files without a value; a false value keeps the file.
            if (!jsonHasValue(item) || requiredBool(item)) doomed.push_back(f.id);
            // Skips the push below, so a file marked for removal is not also saved, and a file
            // kept by a false value is not rewritten.
            continue;
        }
        // The file is moved into the list, so f must not be read after this line.
        changed.push_back(std::move(f));
    }

    // Every item was read before anything is written.
    if (!changed.empty()) saveAllEntities(changed, files);
    if (!doomed.empty()) removeEntitiesByIds<db::File>(files, doomed);
    // The requests are taken by non-const reference because emptyTrashLocally appends its bin
    // condition to the filters it is given.
    for (TrashRequest &r : trash) emptyTrashLocally(files, r.tradeType, r.propertyType, r.filters);
    return true;
}

bool emptyTrashLocally(const FileRepository &files, std::int64_t tradeType, std::int64_t propertyType,
                       std::vector<db::FilterItem> &filters) {
    // This entry restricts the removal to binned files. Without it, every file matching the
    // caller's filters and types would be deleted.
    db::FilterItem binned;
    binned.key = QStringLiteral("status.delete");
    binned.value.value1 = QStringLiteral("true");
    binned.enabled = true;
    // The entry stays in the caller's list, so reusing that list for a normal query afterwards
    // would select binned files, and a second call adds the entry again.
    filters.push_back(binned);
    const FileFilterQuery q = buildFileFilterQuery(files, tradeType, propertyType, filters);
    // Removes by condition without loading the files first. A selection that matches nothing
    // removes nothing and still returns true.
    files.box<db::File>().remove(q.combined());
    return true;
}

}  // namespace kelvaro::sync
