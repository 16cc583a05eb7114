#pragma once
// The events of the file list page's state holder: what the page, its scroll listener, the
// cards and the live updates ask of the list.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "data/db/filter_item.h"
#include "data/db/json_maps.h"
#include "data/sync/query/binder_pages.h"
#include "data/sync/query/file_list_services.h"

#include "features/shared/file_batch_action.h"

namespace kelvaro::file_list {

using file_views::FileActionValue;
using file_views::FileBatchAction;

// The route's argument text: the JSON of FileListArgs.
struct FileListStarted {
    QString arguments;
};
struct FileListNextPageRequested {};
// -1: every trade type.
struct FileListTradeTypeChosen {
    std::int64_t tradeType = -1;
};
struct FileListTabChosen {
    sync::PropertyTypeTab tab;
};
struct FileListPinModeSet {
    bool on = false;
};
struct FileListBinModeSet {
    bool on = false;
};
// userId: the local id of the user whose private files are shown (0 for the manager entry).
struct FileListPrivateModeSet {
    bool on = false;
    std::int64_t userId = 0;
};
struct FileListQuickSearchShown {
    bool open = false;
};
struct FileListQuickSearchSubmitted {};
struct FileListLabelBarShown {
    bool open = false;
};
struct FileListLabelChosen {
    std::int64_t label = 0;
};
struct FileListFilterRemoved {
    int index = 0;
};
struct FileListFiltersCleared {};
// reset: the conditions are built again from the matched file.
struct FileListMatchFiltersReturned {
    std::optional<std::vector<db::FilterItem>> filters;
    bool reset = false;
};
struct FileListSortChosen {
    QString orderField;
    QString orderType;
};
struct FileListScrollRestoreRequested {};
struct FileListScrollToTopRequested {};
struct FileListScrollTopButtonSet {
    bool show = false;
};
struct FileListVisitTabChosen {
    int tab = 0;
};

// Live updates and the card's reports.
struct FileListFileChanged {
    QString serverId;
    bool created = false;
};
struct FileListActionsPushed {
    std::vector<db::Json> actions;
    QString key;
};
struct FileListBinderChanged {
    sync::KelvaroListItem item;
};
struct FileListFileRefreshRequested {
    QString serverId;
};
struct FileListFileReturned {
    QString serverId;
};
// A card counted the counterparts of its file (local id); the loaded file keeps the count.
struct FileListMatchCounted {
    db::Id fileId = 0;
    std::int64_t count = 0;
};

// ---- Actions on the shown files ----


// index −1 clears every selection.
struct FileListSelectionToggled {
    int index = -1;
};
struct FileListFileSelected {
    int index = 0;
    bool selected = false;
};
struct FileListFileActionRequested {
    FileBatchAction action;
};
struct FileListBatchActionRequested {
    QStringList ids;
    QString action;
    FileActionValue value;
    std::optional<std::int64_t> date;
};
struct FileListSentToColleagues {
    QStringList ids;
    QStringList colleagues;
};
struct FileListHashtagsChanged {
    QString serverId;
    int index = 0;
    QStringList removed;
    QStringList added;
};
struct FileListCopyRequested {
    int index = 0;
};
struct FileListVisitResultChosen {
    db::FileItem item;
    db::VisitResult result = db::VisitResult::unknown;
};
struct FileListDraftDeleted {
    db::FileItem item;
};
struct FileListDisplayModeToggled {};

}  // namespace kelvaro::file_list
