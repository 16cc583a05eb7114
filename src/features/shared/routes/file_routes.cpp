/*
 * Turns the argument records of the file pages into JSON maps and back, and builds ready-made
 * records for common ways of opening those pages. A builder fills a record, its writer makes the
 * map, and the matching reader rebuilds the record on the other side. Writers and readers name
 * their keys in separate literals, so a key changed in one must be changed in the other. The
 * editor's arguments go through Qt's JSON classes and fall back to defaults, while the other
 * readers throw when the map is not an object.
 */
#include "features/shared/routes/file_routes.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "common/app_folders.h"
#include "common/jalali.h"
#include "common/json_fields.h"
#include "data/sync/import/filter_json.h"
#include "data/sync/query/activity_report.h"
#include "data/sync/query/binder_pages.h"

namespace kelvaro::routes {

using namespace ::kelvaro::sync;

namespace {

using db::Json;

std::optional<QString> optionalText(const Json &map, const char *key) {
    return jsonString(map, key);
}

// Keeps the order of the list. Nothing is caught here, so one malformed entry ends the whole read
// instead of being skipped.
std::vector<db::FilterItem> filtersFromJson(const Json &map) {
    std::vector<db::FilterItem> out;
    for (const Json &entry : jsonGetList(map, "filters")) out.push_back(filterItemFromJson(entry));
    return out;
}

// An enabled condition on the key.
db::FilterItem entry(const char *key, const QString &value1, std::optional<QString> value2 = std::nullopt) {
    // Without value2 the condition carries a single value; allTrades passes both to give the two
    // ends of a range.
    db::FilterItem item;
    item.key = QString::fromLatin1(key);
    item.value.value1 = value1;
    item.value.value2 = std::move(value2);
    item.enabled = true;
    return item;
}

// Every trade code, offers and requests, live and archived.
db::FilterItem allTrades() {
    // Live codes are 1 to 8 and archived ones 9 to 16, so the pair 1 and 16 spans both groups. A
    // code added beyond 16 would need a wider pair here.
    return entry("trade_ref", QStringLiteral("1"), QStringLiteral("16"));
}

// Runs before a reader touches its first key, so a wrong map is reported by the kind of arguments
// it should hold and not by a missing key.
void requireObject(const Json &map, const char *what) {
    if (!map.is_object()) throw JsonTypeError(std::string(what) + " is not an object");
}

}  // namespace

// Starts from an empty object so that a query without an id is written as {} and not as null,
// which requireObject would turn down when it is read back.
Json fileLogQueryToJson(const FileLogQuery &query) {
    Json map = Json::object();
    putOptional(map, "file_id", query.fileId);
    return map;
}

FileLogQuery fileLogQueryFromJson(const Json &map) {
    requireObject(map, "the file history query");
    return FileLogQuery{optionalText(map, "file_id")};
}

// The flags, the title and the picture are required because toRouteMap writes them into every map,
// even when false. match_file_id is a number here but text in the details map, so one page's map
// can't be handed to the other's reader.
FileListArgs fileListArgsFromJson(const Json &map) {
    requireObject(map, "the file list arguments");
    FileListArgs a;
    a.filters = filtersFromJson(map);
    a.channelPage = jsonGetBool(map, "channel_page");
    a.pageTitle = jsonRequiredString(map, "page_title");
    a.removeWhenDelete = jsonGetBool(map, "remove_when_delete");
    a.isSearch = jsonGetBool(map, "is_search");
    a.isFiltered = jsonGetBool(map, "is_filtered");
    a.lottieAnimation = jsonRequiredString(map, "lottie_animation");
    a.canSetArchiveDate = jsonGetBool(map, "can_set_archive_date");
    a.tradeType = jsonInt(map, "trade_type");
    a.propertyType = jsonInt(map, "property_type");
    a.kelvaroId = jsonInt(map, "kelvaro_id");
    a.kelvaroColor = jsonInt(map, "kelvaro_color");
    a.actionBarColor = jsonInt(map, "action_bar_color");
    a.matchFileId = jsonInt(map, "match_file_id");
    a.orderField = optionalText(map, "order_field");
    a.orderType = optionalText(map, "order_type");
    return a;
}

// current_id and page must be present even at their defaults of -1 and 1. Note the camel-case keys
// kelvaroName and kelvaroColor: the colour is text under that key, while the list's map holds a
// number under kelvaro_color.
FileDetailsArgs fileDetailsArgsFromJson(const Json &map) {
    requireObject(map, "the file details arguments");
    FileDetailsArgs a;
    a.channelPage = jsonGetBool(map, "channel_page");
    a.currentId = jsonGetInt(map, "current_id");
    a.filters = filtersFromJson(map);
    a.page = jsonGetInt(map, "page");
    a.tradeType = jsonInt(map, "trade_type");
    a.propertyType = jsonInt(map, "property_type");
    a.orderType = optionalText(map, "order_type");
    a.orderField = optionalText(map, "order_field");
    a.keyword = optionalText(map, "keyword");
    a.fileId = jsonInt(map, "file_id");
    a.matchTag = jsonInt(map, "match_tag");
    a.matchFileId = optionalText(map, "match_file_id");
    a.kelvaroName = optionalText(map, "kelvaroName");
    a.kelvaroColor = optionalText(map, "kelvaroColor");
    a.pageType = pageTypeFromQueryValue(optionalText(map, "page_type"));
    return a;
}

// The flags are tested before the id, so a binder's list that is also marked filtered counts as
// filtered. kelvaroId is tested for presence, not value: an id of 0 still means a binder. The
// record from binderFileListArgs sets neither flag and so comes out as a binder.
FileListPageType fileListPageKind(const FileListArgs &args) {
    if (args.isFiltered) return FileListPageType::filtered;
    if (args.isSearch) return FileListPageType::search;
    if (args.kelvaroId) return FileListPageType::kelvaro;
    if (args.channelPage) return FileListPageType::channel;
    return FileListPageType::match;
}

namespace {

// One key's files: the condition on the key, every trade code, the recycle bin too.
FileListArgs vocabularyFilesArgs(const char *idKey, std::int64_t localId, QString pageTitle,
                                 const QString &assetsFolder) {
    // For the key hashtag_id and the local id 42 the conditions are hashtag_id "42", trade_ref "1"
    // to "16" and ignore_delete "true". The id becomes decimal text because condition values are
    // text.
    FileListArgs a;
    a.filters = {entry(idKey, QString::number(localId)), allTrades(),
                 entry("ignore_delete", QStringLiteral("true"))};
    a.pageTitle = std::move(pageTitle);
    a.lottieAnimation = assetsFolder + QStringLiteral("/image/placeholder/kelvaro_empty.webp");
    a.isFiltered = true;
    return a;
}

}  // namespace

FileListArgs contactFilesArgs(std::int64_t contactLocalId, std::int64_t kind, const QString &fullName) {
    FileListArgs a = vocabularyFilesArgs(kind == 17 ? "guard_id" : "customer_id", contactLocalId,
                                         QString::fromUtf8("فایل های ") + fullName, QString());
    // The helper has built a picture path with no real folder in front of it, so the path is
    // dropped and a contact's list carries no picture.
    a.lottieAnimation.clear();
    return a;
}

// Differs from districtFilesArgs only in the key and the title's opening words. A change to the
// shared conditions belongs in vocabularyFilesArgs, where it reaches the contact lists as well.
FileListArgs hashtagFilesArgs(std::int64_t hashtagLocalId, const QString &hashtagTitle,
                              const QString &assetsFolder) {
    return vocabularyFilesArgs("hashtag_id", hashtagLocalId,
                               QString::fromUtf8("فایل های برچسب ") + hashtagTitle, assetsFolder);
}

FileListArgs districtFilesArgs(std::int64_t districtLocalId, const QString &districtTitle,
                               const QString &assetsFolder) {
    return vocabularyFilesArgs("district_id", districtLocalId,
                               QString::fromUtf8("فایل های محله ") + districtTitle, assetsFolder);
}

// Starting from an array makes an empty set of filters [] and not null, so the readers still find
// a list under "filters".
Json filterItemsToJson(const std::vector<db::FilterItem> &filters) {
    Json list = Json::array();
    for (const db::FilterItem &f : filters) list.push_back(db::toggleOptionToJson(f));
    return list;
}

Json FileListArgs::toRouteMap() const {
    Json map = Json::object();
    map["filters"] = filterItemsToJson(filters);
    map["channel_page"] = channelPage;
    map["page_title"] = pageTitle.toStdString();
    map["remove_when_delete"] = removeWhenDelete;
    map["is_search"] = isSearch;
    map["is_filtered"] = isFiltered;
    map["lottie_animation"] = lottieAnimation.toStdString();
    map["can_set_archive_date"] = canSetArchiveDate;
    putOptional(map, "trade_type", tradeType);
    putOptional(map, "property_type", propertyType);
    putOptional(map, "kelvaro_id", kelvaroId);
    putOptional(map, "kelvaro_color", kelvaroColor);
    putOptional(map, "action_bar_color", actionBarColor);
    putOptional(map, "match_file_id", matchFileId);
    putOptional(map, "order_field", orderField);
    putOptional(map, "order_type", orderType);
    return map;
}

// Filters are compared as a sequence, so the same conditions in another order make the records
// unequal. A field added to the struct has to be added here by hand. Equal records can still give
// different route maps, since the picture is not compared.
bool operator==(const FileListArgs &a, const FileListArgs &b) {
    return a.tradeType == b.tradeType && a.propertyType == b.propertyType && a.filters == b.filters &&
           a.channelPage == b.channelPage && a.kelvaroId == b.kelvaroId && a.kelvaroColor == b.kelvaroColor &&
           a.actionBarColor == b.actionBarColor && a.matchFileId == b.matchFileId &&
           a.pageTitle == b.pageTitle && a.removeWhenDelete == b.removeWhenDelete &&
           a.orderField == b.orderField && a.orderType == b.orderType && a.isSearch == b.isSearch &&
           a.isFiltered == b.isFiltered && a.canSetArchiveDate == b.canSetArchiveDate;
}

// Both flags are written even when false, because fileFilterArgsFromJson requires them.
Json FileFilterArgs::toJson() const {
    Json map = Json::object();
    map["filters"] = filterItemsToJson(filters);
    map["can_change_trade"] = canChangeTrade;
    map["return_results"] = returnResults;
    putOptional(map, "trade_type", tradeType);
    putOptional(map, "property_type", propertyType);
    return map;
}

FileFilterArgs fileFilterArgsFromJson(const Json &map) {
    requireObject(map, "the filter screen arguments");
    FileFilterArgs a;
    a.filters = filtersFromJson(map);
    a.canChangeTrade = jsonGetBool(map, "can_change_trade");
    a.returnResults = jsonGetBool(map, "return_results");
    a.tradeType = jsonInt(map, "trade_type");
    a.propertyType = jsonInt(map, "property_type");
    return a;
}

Json FileDetailsArgs::toRouteMap() const {
    Json map = Json::object();
    map["channel_page"] = channelPage;
    map["current_id"] = currentId;
    map["filters"] = filterItemsToJson(filters);
    map["page"] = page;
    putOptional(map, "trade_type", tradeType);
    putOptional(map, "property_type", propertyType);
    putOptional(map, "order_type", orderType);
    putOptional(map, "order_field", orderField);
    putOptional(map, "keyword", keyword);
    putOptional(map, "file_id", fileId);
    putOptional(map, "match_tag", matchTag);
    putOptional(map, "match_file_id", matchFileId);
    putOptional(map, "kelvaroName", kelvaroName);
    putOptional(map, "kelvaroColor", kelvaroColor);
    // The unknown kind leaves the key out, and the reader turns a missing key back into unknown,
    // so the kind survives the round trip.
    putOptional(map, "page_type", pageTypeQueryValue(pageType));
    return map;
}

// The records foundFileDetailsArgs gives for files 5 and 9 compare equal, since the file id is not
// looked at. Code that must tell such records apart has to compare fileId itself.
bool operator==(const FileDetailsArgs &a, const FileDetailsArgs &b) {
    return a.channelPage == b.channelPage && a.tradeType == b.tradeType && a.propertyType == b.propertyType &&
           a.filters == b.filters && a.orderType == b.orderType && a.orderField == b.orderField &&
           a.keyword == b.keyword && a.currentId == b.currentId && a.page == b.page &&
           a.pageType == b.pageType && a.matchTag == b.matchTag && a.kelvaroName == b.kelvaroName &&
           a.kelvaroColor == b.kelvaroColor;
}

// Text that does not parse gives an empty object, whose absent values fail isDouble, so both
// defaults stay and nothing is thrown. isDouble holds for whole numbers too, but not for a number
// sent as text such as "12".
FileEditorArgs fileEditorArgsFromJson(const QString &json) {
    FileEditorArgs args;
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    if (o.value(QStringLiteral("file_id")).isDouble()) {
        args.fileId = static_cast<db::Id>(o.value(QStringLiteral("file_id")).toInteger());
    }
    if (o.value(QStringLiteral("page_type")).isDouble()) {
        args.pageType = o.value(QStringLiteral("page_type")).toInteger();
    }
    return args;
}

// File 12 with page type 3 gives {"file_id":12,"page_type":3}; a new file gives {"page_type":3}.
QString fileEditorArgsToJson(const FileEditorArgs &args) {
    QJsonObject o;
    if (args.fileId) o.insert(QStringLiteral("file_id"), static_cast<qint64>(*args.fileId));
    o.insert(QStringLiteral("page_type"), static_cast<qint64>(args.pageType));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The binder's colour is used twice, for the list and for its action bar. isFiltered must stay
// false, or fileListPageKind would no longer report a binder.
FileListArgs binderFileListArgs(const sync::KelvaroListItem &item) {
    const db::Kelvaro &binder = item.kelvaro;
    FileListArgs args;
    args.tradeType = binder.tradeType;
    args.propertyType = binder.propertyType;
    args.filters = binderFilterItems(binder);
    args.kelvaroId = static_cast<std::int64_t>(binder.id);
    args.kelvaroColor = binder.color;
    args.actionBarColor = binder.color;
    args.pageTitle = binderTitleLine(item);
    args.orderField = binder.orderField;
    args.orderType = binder.orderType;
    args.lottieAnimation = assetsFolder() + QStringLiteral("/image/placeholder/kelvaro_empty.webp");
    return args;
}

// The period and the account act through the filters alone; the dates in the title are only shown.
// isFiltered makes the list count as filtered, and the flags set to false here repeat the struct's
// defaults.
FileListArgs reportFileListArgs(std::int64_t start, std::int64_t end, bool archived,
                                const std::optional<db::User> &account, const QString &assetsFolder) {
    FileListArgs args;
    args.filters = reportFileListFilters(start, end, archived, account);
    args.channelPage = false;
    args.pageTitle = QStringLiteral("فایل های ثبت شده از تاریخ ") + jalaliDateText(start) +
                     QStringLiteral(" تا  ") + jalaliDateText(end);
    args.removeWhenDelete = true;
    args.isSearch = false;
    args.isFiltered = true;
    args.canSetArchiveDate = false;
    args.lottieAnimation = assetsFolder + QStringLiteral("/image/placeholder/kelvaro_empty.webp");
    return args;
}

// Sets isFiltered and not isSearch, so fileListPageKind answers filtered. Without an ignore_delete
// condition the recycle bin stays out, unlike in buildCodeSearchFilter.
FileListArgs freeTextSearchArgs(const QString &text) {
    FileListArgs args;
    args.filters = {entry("quick_search", text), allTrades()};
    args.pageTitle = QStringLiteral("نتایج جستجو \"") + text + QLatin1Char('"');
    args.removeWhenDelete = true;
    args.isFiltered = true;
    return args;
}

// The identifier goes into the condition and the title as given, so the caller has to trim it
// first.
FileListArgs buildCodeSearchFilter(const QString &identifier) {
    FileListArgs args;
    args.filters = {entry("code.manual", identifier), allTrades(),
                    entry("ignore_delete", QStringLiteral("true"))};
    args.pageTitle = QStringLiteral("فایل های شناسه ") + identifier;
    args.isFiltered = true;
    args.lottieAnimation = assetsFolder() + QStringLiteral("/image/placeholder/kelvaro_empty.webp");
    return args;
}

// The rest keeps its defaults: no filters, current_id -1, page 1 and an unknown page type, which
// toRouteMap leaves out.
FileDetailsArgs foundFileDetailsArgs(db::Id fileId) {
    FileDetailsArgs args;
    args.fileId = fileId;
    return args;
}

// returnResults stays false, and with no trade or property type set the map holds only its three
// required keys.
FileFilterArgs advancedSearchArgs() {
    FileFilterArgs args;
    args.canChangeTrade = true;
    return args;
}

}  // namespace kelvaro::routes
