#pragma once
// The route arguments of the file pages (the list, the details, the history, the advanced
// search and the editor), written as the JSON object that the opener encodes under the page's
// query key ("params" for file_details, "query" for the others). Optional fields are written
// only when set, never as null. open_routes.h reads and writes the routes' texts.

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/enums.h"
#include "data/db/entities.h"
#include "data/db/filter_item.h"
#include "data/sync/binders/binder_titles.h"

namespace kelvaro::routes {

struct FileListArgs {
    std::optional<std::int64_t> tradeType;
    std::optional<std::int64_t> propertyType;
    std::vector<db::FilterItem> filters;
    bool channelPage = false;
    std::optional<std::int64_t> kelvaroId;
    std::optional<std::int64_t> kelvaroColor;
    std::optional<std::int64_t> actionBarColor;
    std::optional<std::int64_t> matchFileId;  // local id
    QString pageTitle;
    bool removeWhenDelete = false;
    std::optional<QString> orderField;
    std::optional<QString> orderType;
    bool isSearch = false;
    bool isFiltered = false;
    bool canSetArchiveDate = false;
    QString lottieAnimation;

    // filters, channel_page, page_title, remove_when_delete, is_search, is_filtered,
    // lottie_animation, can_set_archive_date, then the set ones of trade_type, property_type,
    // kelvaro_id, kelvaro_color, action_bar_color, match_file_id, order_field, order_type.
    db::Json toRouteMap() const;

    // Every field but lottieAnimation; filters by their key and values.
    friend bool operator==(const FileListArgs &a, const FileListArgs &b);
};

struct FileDetailsArgs {
    bool channelPage = false;
    std::optional<std::int64_t> tradeType;
    std::optional<std::int64_t> propertyType;
    std::vector<db::FilterItem> filters;
    std::optional<QString> orderType;
    std::optional<QString> orderField;
    std::optional<QString> keyword;
    std::int64_t currentId = -1;
    std::int64_t page = 1;
    FileListPageType pageType = FileListPageType::unknown;
    std::optional<std::int64_t> fileId;
    std::optional<std::int64_t> matchTag;
    std::optional<QString> matchFileId;  // server id
    std::optional<QString> kelvaroName;
    std::optional<QString> kelvaroColor;  // the colour index as decimal text

    // channel_page, current_id, filters, page, then the set ones of trade_type, property_type,
    // order_type, order_field, keyword, file_id, match_tag, match_file_id, kelvaroName,
    // kelvaroColor, and last page_type unless the kind is unknown.
    db::Json toRouteMap() const;

    // Every field but fileId and matchFileId.
    friend bool operator==(const FileDetailsArgs &a, const FileDetailsArgs &b);
};

// The arguments of the file history page, under its query key "query".
struct FileLogQuery {
    std::optional<QString> fileId;  // server id
    friend bool operator==(const FileLogQuery &, const FileLogQuery &) = default;
};

// {"file_id"} when the id is set, else the empty object.
db::Json fileLogQueryToJson(const FileLogQuery &query);

// The readers of the three route maps. A required key that is missing or of another type, an
// optional one of another type, or a malformed filter throws JsonTypeError; the record is
// built whole before it is given back. Filters read back enabled.
FileListArgs fileListArgsFromJson(const db::Json &map);
// An unknown or missing page_type reads as unknown.
FileDetailsArgs fileDetailsArgsFromJson(const db::Json &map);
FileLogQuery fileLogQueryFromJson(const db::Json &map);

// The kind of list a file list page shows, first match wins: filtered, search, a binder,
// a channel, else related files.
FileListPageType fileListPageKind(const FileListArgs &args);

// The files of a contact: as their guard for the kind 17, else as their customer; every trade
// code, the recycle bin too; titled with the contact's name.
FileListArgs contactFilesArgs(std::int64_t contactLocalId, std::int64_t kind, const QString &fullName);
// The list of a district's files: its local id, every trade code, the recycle bin too.
// `assetsFolder` is the unpacked assets folder the empty-list picture comes from.
FileListArgs districtFilesArgs(std::int64_t districtLocalId, const QString &districtTitle,
                               const QString &assetsFolder);

// The list of a hashtag's files, alike: its local id, every trade code, the recycle bin too.
FileListArgs hashtagFilesArgs(std::int64_t hashtagLocalId, const QString &hashtagTitle,
                              const QString &assetsFolder);

// The arguments of the advanced search screen `filter`, under its query key "query".
struct FileFilterArgs {
    std::optional<std::int64_t> tradeType;
    std::optional<std::int64_t> propertyType;
    std::vector<db::FilterItem> filters;
    bool canChangeTrade = false;
    bool returnResults = false;

    // filters, can_change_trade, return_results, then the set ones of trade_type, property_type.
    db::Json toJson() const;
};

// The reader of the filter screen's map: filters, can_change_trade and return_results required,
// as fileListArgsFromJson reads its own.
FileFilterArgs fileFilterArgsFromJson(const db::Json &map);

// The filters as the JSON list the route maps carry.
db::Json filterItemsToJson(const std::vector<db::FilterItem> &filters);

// The arguments of the file editor `file`: the stored file to edit (none: a new one) and the
// kind of page it was opened from.
struct FileEditorArgs {
    std::optional<db::Id> fileId;
    std::int64_t pageType = 0;
    friend bool operator==(const FileEditorArgs &, const FileEditorArgs &) = default;
};
// Missing or unreadable keys keep their defaults.
FileEditorArgs fileEditorArgsFromJson(const QString &json);
// {"file_id","page_type"}, the id only when set.
QString fileEditorArgsToJson(const FileEditorArgs &args);

// The arguments of the binder's file list (route "file_list", query key "query").
FileListArgs binderFileListArgs(const sync::KelvaroListItem &item);
// The file list an activity report's total opens: live (1–8) or archived (9–16) files of the period.
FileListArgs reportFileListArgs(std::int64_t start, std::int64_t end, bool archived,
                                const std::optional<db::User> &account, const QString &assetsFolder);
// The quick search's free-text search: files whose texts hold the text (bin left out), titled by the text.
FileListArgs freeTextSearchArgs(const QString &text);
// The manual-identifier search for the (trimmed) identifier: files whose identifier contains it,
// the bin included, with the empty-result picture.
FileListArgs buildCodeSearchFilter(const QString &identifier);
// The details of one found file.
FileDetailsArgs foundFileDetailsArgs(db::Id fileId);
// The advanced search opened from the quick search: no filters, the trade may change.
FileFilterArgs advancedSearchArgs();

}  // namespace kelvaro::routes

// The conditions a filter screen hands back to the page that opened it.
Q_DECLARE_METATYPE(std::vector<kelvaro::db::FilterItem>)
