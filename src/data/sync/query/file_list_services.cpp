/*
 * Finds, counts and pages files for the list screens, with conditions written as filter entries
 * that fileSelection or countFiles turns into queries. Two routes exist: straight over all files,
 * or through the binders the current user can see, whose selections are joined so that a file in
 * several binders counts once. The same entries also express matching, where an offer looks for
 * requests near its price and the reverse. Most functions only read; the scroll position and the
 * binder's sort order are written back to the store, and the match count is remembered in the file
 * object it was asked for.
 */
#include "data/sync/query/file_list_services.h"

#include <cmath>
#include <map>

#include "common/digits.h"
#include "data/db/query_properties.h"
#include "data/db/store_model.h"
#include "data/sync/import/record_import.h"
#include "data/sync/record_helpers.h"

namespace kelvaro::sync {

namespace {

db::FilterItem enabledItem(const char *key, std::optional<QString> value1,
                           std::optional<QString> value2 = std::nullopt) {
    db::FilterItem f;
    f.key = QString::fromLatin1(key);
    f.value.value1 = std::move(value1);
    f.value.value2 = std::move(value2);
    f.enabled = true;
    return f;
}

// A price condition within 10 % of the price; a missing price reads as "0".
db::FilterItem priceItem(const char *key, const std::optional<std::int64_t> &price) {
    // A missing price therefore gives a range whose two ends are both 0, not an open one.
    const QString text = price ? QString::number(*price) : QStringLiteral("0");
    return enabledItem(key, priceRangeLow(text), priceRangeHigh(text));
}

// Thousands commas are dropped before parsing: "1,500" with factor 0.9 becomes "1350". Text that
// is no finite number gives an empty string. Rounding to the nearest integer keeps floating-point
// residue out of the bound.
QString scaledPrice(const QString &text, double factor) {
    QString plain = text;
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double value = plain.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return QString();
    return QString::number(static_cast<qint64>(std::llround(value * factor)));
}

// The id test also drops tiles that were never saved, in addition to the two pseudo-binders.
bool isBinder(const KelvaroListItem &tile) {
    return tile.kelvaro.id != 0 && tile.kelvaro.color != contactsTile && tile.kelvaro.color != addBinderTile;
}

std::uint64_t countInBinders(const FileRepository &files, const std::vector<KelvaroListItem> &binders,
                             const std::vector<db::FilterItem> &conditions) {
    if (binders.empty()) return 0;
    // Server ids are unique in the store and a file without one has its own local key, so the
    // files of one query are as many as their keys.
    return files.box<db::File>().count(bindersSelection(files, binders, conditions));
}

}  // namespace

// fileKeysInBinders builds the same keys from raw records, so both places must change together or
// lookups between them stop matching.
QString fileKey(const db::File &file) {
    if (file.serverId) return *file.serverId;
    return QStringLiteral("local-") + QString::number(file.id);
}

// Tells whether one known file still belongs to a list: the id is added to the list's own
// selection, so a file that exists but fails the conditions gives no result.
std::optional<db::FileItem> findMatchingFile(const FileRepository &files, const QString &serverId,
                                             const std::vector<db::FilterItem> &conditions,
                                             const std::optional<QString> &keyword, std::int64_t propertyType,
                                             std::int64_t tradeType) {
    const store::Condition selection = fileSelection(files, conditions, keyword, propertyType, tradeType);
    auto found =
        files.box<db::File>().findFirst(selection && db::fileProps().serverId.equals(serverId.toStdString()));
    if (!found) return std::nullopt;
    return db::FileItem{std::move(*found)};
}

std::optional<db::FileItem> findFileItem(const FileRepository &files, const QString &serverId) {
    auto found = findFileByServerId(files, serverId);
    if (!found) return std::nullopt;
    return db::FileItem{std::move(*found)};
}

std::optional<db::FileItem> getFileById(const FileRepository &files, Id id) {
    auto found = readRecordById<db::File>(files, id);
    if (!found) return std::nullopt;
    return db::FileItem{std::move(*found)};
}

std::uint64_t countFilesQuery(const FileRepository &files, const std::vector<db::FilterItem> &conditions,
                              std::int64_t tradeType, std::int64_t propertyType, std::optional<bool> unseenOnly) {
    // Trade and property type swap places between this signature and countFiles. Both are plain
    // 64-bit integers, so the compiler would not notice a wrong order.
    return countFiles(files, conditions, propertyType, tradeType, unseenOnly);
}

std::uint64_t countDistrictFiles(const FileRepository &files, const db::District &district) {
    // An empty identifier would select no district at all, and so every file.
    if (district.serverId.value_or(QString()).isEmpty()) return 0;
    return countFilesReferring(files, "district_ref", district.serverId.value_or(QString()));
}

// refKey names the filter entry that holds the reference, which lets one function count by
// different kinds of record. An ignore_delete entry always goes with it. An empty server id is not
// caught here; countDistrictFiles tests for it before calling.
std::uint64_t countFilesReferring(const FileRepository &files, const char *refKey, const QString &serverId) {
    const auto condition = [](const char *key, QString value) {
        db::FilterItem f;
        f.key = QString::fromLatin1(key);
        f.value.value1 = std::move(value);
        f.enabled = true;
        return f;
    };
    const std::vector<db::FilterItem> conditions{condition(refKey, serverId),
                                                 condition("ignore_delete", QStringLiteral("true"))};
    return countFilesQuery(files, conditions, 0, 0);
}

std::vector<db::FormToggle> loadOptionsByParentKey(const FormRepository &forms, const QString &parentKey) {
    static const store::TextProperty parent(db::modelEntity("FormToggle"), "parentKey");
    return forms.box<db::FormToggle>().find(parent.equals(parentKey.toStdString()));
}

std::vector<PropertyTypeTab> loadPropertyTypeTabs(const LocalStore &local,
                                                  const std::vector<db::FilterItem> &conditions,
                                                  std::int64_t tradeType) {
    const auto &files = local.entityBox<FileRepository>();
    const std::vector<db::FormToggle> toggles =
        loadOptionsByParentKey(local.entityBox<FormRepository>(), QStringLiteral("property"));
    std::vector<PropertyTypeTab> tabs;
    tabs.reserve(toggles.size());
    // All tabs are counted inside one read transaction, so their numbers describe the same state
    // of the store even if a write lands between two counts.
    local.store()->raw().read([&](store::Transaction &txn) {
        for (const db::FormToggle &t : toggles) {
            PropertyTypeTab tab;
            tab.key = t.key.value_or(0);
            tab.title = t.title.value_or(QString());
            // An option without a key shows key 0 on its tab but is counted with property type -1.
            tab.count = countFiles(txn, files, conditions, t.key.value_or(-1), tradeType);
            tabs.push_back(std::move(tab));
        }
    });
    return tabs;
}

QString priceRangeLow(const QString &text) {
    return scaledPrice(text, 0.9);
}

QString priceRangeHigh(const QString &text) {
    return scaledPrice(text, 1.1);
}

// Trades 2 and 6 compare up to three prices, the others only price_2. A missing price_1 leaves its
// condition out, whereas a missing price_2 or total price is still added and reads as 0.
std::vector<db::FilterItem> buildMatchFilters(const db::FileItem &source, std::int64_t tradeType) {
    const db::File &s = source.file;
    const bool rent = tradeType == 2 || tradeType == 6;
    std::vector<db::FilterItem> out;
    if (rent && s.price1) out.push_back(priceItem("price.price_1", s.price1));
    out.push_back(priceItem("price.price_2", s.price2));
    if (rent) out.push_back(priceItem("price.total_price", s.totalPrice));
    if (s.districts && !s.districts->isEmpty()) {
        QString value;
        // The separator precedes each id, the first included: ids 12 and 15 give
        // "#,#,#,#12#,#,#,#15". matchCountFilters puts it only between ids.
        for (const QString &id : *s.districts) value += QStringLiteral("#,#,#,#") + id;
        out.push_back(enabledItem("district_array", value));
    }
    return out;
}

// Works on a copy and changes only the first district_array entry, switching it on even if it was
// disabled. Without such an entry the conditions come back unchanged.
std::vector<db::FilterItem> withDistrictMatchFilter(const std::vector<db::FilterItem> &conditions) {
    std::vector<db::FilterItem> out = conditions;
    for (db::FilterItem &f : out) {
        if (f.key != QLatin1String("district_array")) continue;
        f.key = QStringLiteral("district_match");
        f.enabled = true;
        break;
    }
    return out;
}

// A tag is looked up by a pair of ids whose order matters: the request's id goes second. A file of
// trade 6 or 14 is a request, so its own id takes that second place; for trade 3 or 11 it goes
// first. A missing tag and a tag without a result both read as unknown.
db::VisitResult matchVisitResult(const StoreRepository &repo, const db::File &file, const QString &otherServerId) {
    const std::int64_t trade = file.tradeType;
    const bool request = (trade >= 5 && trade <= 8) || (trade >= 13 && trade <= 16);
    const QString own = file.serverId.value_or(QString());
    // Trade 0 belongs to neither side, so the other file's id fills both places and the file's own
    // id is not used.
    if (trade == 0) {
        const auto tag = findMatchTag(repo, file.propertyType, otherServerId, otherServerId);
        return tag && tag->result ? *tag->result : db::VisitResult::unknown;
    }
    const auto tag = request ? findMatchTag(repo, file.propertyType, otherServerId, own)
                             : findMatchTag(repo, file.propertyType, own, otherServerId);
    if (!tag || !tag->result) return db::VisitResult::unknown;
    return *tag->result;
}

// Archived codes are folded onto live ones first, so the answer for 1 to 16 is always a live
// trade: 3 gives 7, 6 gives 2, and 11 folds to 3 and gives 7.
std::int64_t counterpartTradeType(std::int64_t tradeType) {
    const std::int64_t folded = tradeType > 8 ? tradeType - 8 : tradeType;
    return folded >= 5 && folded <= 8 ? folded - 4 : folded + 4;
}

// Here a trade of 2 or 6 always adds all three price ranges, so a missing price_1 narrows the
// count to 0, while buildMatchFilters leaves that condition out.
std::vector<db::FilterItem> matchCountFilters(const db::File &file, std::int64_t counterpartTrade) {
    std::vector<db::FilterItem> out;
    if (counterpartTrade == 2 || counterpartTrade == 6) {
        out.push_back(priceItem("price.price_1", file.price1));
        out.push_back(priceItem("price.price_2", file.price2));
        out.push_back(priceItem("price.total_price", file.totalPrice));
    } else {
        out.push_back(priceItem("price.price_2", file.price2));
    }
    if (file.districts && !file.districts->isEmpty())
        out.push_back(enabledItem("district_array", file.districts->join(QStringLiteral("#,#,#,#"))));
    return out;
}

std::int64_t countMatchingFiles(const FileRepository &files, db::File &file) {
    // The price test comes before the remembered count, so a file with neither price gives 0 even
    // if it carries one.
    if (!file.price1 && !file.price2) return 0;
    if (file.matchCount) return *file.matchCount;
    const std::int64_t counterpart = counterpartTradeType(file.tradeType);
    const auto count = static_cast<std::int64_t>(
        countFiles(files, matchCountFilters(file, counterpart), file.propertyType, counterpart));
    // The count is kept in the caller's object only and is not written to the store here. Later
    // calls with that object return it without a query, so it does not follow changes to the price
    // or to other files.
    file.matchCount = count;
    return count;
}

std::vector<KelvaroListItem> visibleBinders(const LocalStore &local) {
    // Building the tile tree throws without a cached user; this test turns that case into an empty
    // list.
    if (!local.entityBox<ShelvesRepository>().cachedCurrentUser()) return {};
    std::vector<KelvaroListItem> out;
    for (KelvaroListItem &tile : allShelfBinderTiles(local))
        if (isBinder(tile)) out.push_back(std::move(tile));
    return out;
}

// Visits the matching records in place and collects their keys in a set, so membership of many
// files can be tested after a single query.
std::set<QString> fileKeysInBinders(const FileRepository &files, const std::vector<KelvaroListItem> &binders,
                                    const std::vector<db::FilterItem> &conditions) {
    std::set<QString> keys;
    if (binders.empty()) return keys;
    auto box = files.box<db::File>();
    const store::Query q = box.query(bindersSelection(files, binders, conditions));
    // Resolved once before the visit, since the callback runs for each matching record.
    const std::uint32_t serverId = db::fileProps().serverId.propertyId();
    box.store()->raw().read([&](store::Transaction &txn) {
        q.visit(txn, [&](std::uint64_t id, const store::RecordView &rec) {
            // Only the server id is read, not the whole file.
            if (const auto text = rec.getStringView(serverId))
                keys.insert(QString::fromUtf8(text->data(), qsizetype(text->size())));
            else
                keys.insert(QStringLiteral("local-") + QString::number(id));
            return true;
        });
    });
    return keys;
}

bool fileInBinders(const FileRepository &files, const std::vector<KelvaroListItem> &binders,
                   const std::vector<db::FilterItem> &conditions, const std::optional<QString> &keyword,
                   const QString &serverId) {
    if (binders.empty()) return false;
    // An empty search text is treated as no keyword, so clearing the search box does not change
    // the answer.
    const std::optional<QString> text = keyword && !keyword->isEmpty() ? keyword : std::nullopt;
    return files.box<db::File>()
        .findFirst(bindersSelection(files, binders, conditions, text) &&
                   db::fileProps().serverId.equals(serverId.toStdString()))
        .has_value();
}

// The chosen binders go into one joined query rather than being counted one by one and added up,
// which would count a file once per binder. No trade type, or -1, accepts every trade; for the
// property type only a missing value does.
std::uint64_t countFilesInVisibleBinders(const LocalStore &local, const std::vector<db::FilterItem> &conditions,
                                         std::optional<std::int64_t> propertyType,
                                         std::optional<std::int64_t> tradeType) {
    std::vector<KelvaroListItem> chosen;
    for (KelvaroListItem &tile : visibleBinders(local)) {
        const bool trade = !tradeType || *tradeType == -1 || *tradeType == tile.kelvaro.tradeType;
        const bool property = !propertyType || *propertyType == tile.kelvaro.propertyType;
        if (trade && property) chosen.push_back(std::move(tile));
    }
    return countInBinders(local.entityBox<FileRepository>(), chosen, conditions);
}

void recountTabsForVisibleBinders(const LocalStore &local, std::vector<PropertyTypeTab> &tabs,
                                  std::int64_t tradeType, const std::vector<db::FilterItem> &conditions) {
    // Grouping by property type first means the binder tree is read once, not once per tab.
    std::map<std::int64_t, std::vector<KelvaroListItem>> byProperty;
    for (KelvaroListItem &tile : visibleBinders(local))
        if (tradeType == -1 || tile.kelvaro.tradeType == tradeType)
            byProperty[tile.kelvaro.propertyType].push_back(std::move(tile));
    const auto &files = local.entityBox<FileRepository>();
    for (PropertyTypeTab &tab : tabs) {
        auto it = byProperty.find(tab.key);
        // Tabs are updated in place. One without a visible binder is set to 0, which replaces
        // whatever count it held before.
        tab.count = it == byProperty.end() ? 0 : countInBinders(files, it->second, conditions);
    }
}

std::uint64_t binderBinCount(const FileRepository &files, const std::vector<db::FilterItem> &conditions,
                             std::int64_t propertyType, std::int64_t tradeType) {
    std::vector<db::FilterItem> binned = conditions;
    // Added to a copy, so the caller's conditions stay usable for the ordinary count.
    binned.push_back(enabledItem("status.delete", QStringLiteral("true")));
    return countFilesQuery(files, binned, tradeType, propertyType);
}

// The row is found by record id and list kind together, because the id alone does not say which
// kind of list a position belongs to.
std::optional<db::ScrollPosition> binderScrollPosition(const StoreRepository &repo, Id kelvaroId) {
    static const store::IntegerProperty entityId(db::modelEntity("ScrollPosition"), "entityId");
    static const store::IntegerProperty entityType(db::modelEntity("ScrollPosition"), "dbEntityType");
    return repo.box<db::ScrollPosition>().findFirst(
        entityId.equals(std::int64_t(kelvaroId)) &&
        entityType.equals(db::dbCode(db::ScrollListKind::kelvaro)));
}

void upsertScrollPosition(const StoreRepository &repo, Id kelvaroId, double offset) {
    if (kelvaroId < 1) return;
    // Starting from the stored row keeps its own id, so the put replaces that row; a new row is
    // made only when none is found. Ids below 1 were turned away above, as unsaved binders have no
    // lasting id to key a row by.
    db::ScrollPosition row = binderScrollPosition(repo, kelvaroId).value_or(db::ScrollPosition{});
    row.entityId = std::int64_t(kelvaroId);
    row.listKind = db::ScrollListKind::kelvaro;
    row.position = offset;
    repo.box<db::ScrollPosition>().put(row);
}

void saveBinderScrollPosition(const LocalStore &local, Id kelvaroId, double offset) {
    // A screen may report its position after the store has closed; the call then does nothing.
    if (!local.isOpen()) return;
    upsertScrollPosition(local.entityBox<FileRepository>(), kelvaroId, offset);
}

void saveBinderOrder(const KelvaroRepository &binders, const std::optional<QString> &orderField,
                     const std::optional<QString> &orderType, Id kelvaroId) {
    // The binder is read again so that only its two order fields change and the rest is written
    // back as currently stored. An empty optional clears the saved field, and an unknown id is
    // ignored.
    auto binder = readRecordById<db::Kelvaro>(binders, kelvaroId);
    if (!binder) return;
    binder->orderType = orderType;
    binder->orderField = orderField;
    putInBoxByType(binders, *binder);
}

bool listPagesThroughBinders(FileListPageType kind, const std::optional<AccountScope> &account) {
    switch (kind) {
        case FileListPageType::filtered:
        case FileListPageType::search:
        case FileListPageType::match:
        case FileListPageType::channel:
            // Without an account the list also goes through the binders, so the unrestricted route
            // needs a known manager-level account.
            return !account || !isManagerLevel(*account);
        default:
            return false;
    }
}

std::vector<KelvaroListItem> visibleBindersOfTypes(const LocalStore &local, std::int64_t propertyType,
                                                   std::int64_t tradeType) {
    std::vector<KelvaroListItem> out;
    for (KelvaroListItem &tile : visibleBinders(local)) {
        // Zero and negative types mean no restriction here, unlike countFilesInVisibleBinders,
        // where only -1 or no trade type does.
        if (propertyType > 0 && tile.kelvaro.propertyType != propertyType) continue;
        if (tradeType > 0 && tile.kelvaro.tradeType != tradeType) continue;
        out.push_back(std::move(tile));
    }
    return out;
}

// Both routes give the same result type, so a screen can page without knowing which one was taken.
// On the binder route the types choose binders, and each binder then brings its own types; on the
// direct route they go straight into the file selection.
BinderPageMerge loadFileListPage(const LocalStore &local, FileListPageType kind,
                                 const std::optional<AccountScope> &account,
                                 const std::vector<db::FilterItem> &conditions, int page,
                                 std::int64_t propertyType, std::int64_t tradeType,
                                 const BinderPageOptions &options) {
    const FileRepository &files = local.entityBox<FileRepository>();
    if (listPagesThroughBinders(kind, account))
        return refreshBinderProperties(files, visibleBindersOfTypes(local, propertyType, tradeType), conditions,
                                       page, options);
    BinderPageMerge out;
    out.items = loadBinderProperties(files, conditions, page, propertyType, tradeType, options);
    // This route fetches no probe row: the flag is set when the page came back full, so after an
    // exactly full last page the next one can be empty.
    out.hasFullPage = int(out.items.size()) == kFilePageSize;
    return out;
}

}  // namespace kelvaro::sync
