#pragma once
// FileListStateHolder: the state holder of the route `file_list`. One holder serves the list of
// a binder, a filtered list with property-type tabs, a quick-search result, a channel's files and
// the files related to one file. It reads the local store a page of 100 at a time, keeps the
// list's mode, conditions, search, label, order, tabs and scroll position, and keeps the shown
// files current when live updates arrive (listeners under "file_list_page_<µs>", dropped with
// the page). An agent's lists page through the binders the agent may see.
//
//   FileListStateHolder holder({&local, &hub, &emitter, grid});
//   holder.add(FileListStarted{argsJsonText});

#include <QPointer>
#include <functional>
#include <memory>

#include "common/event_emitter.h"
#include "common/screen_lifecycle.h"
#include "common/state_holder.h"
#include "data/sync/local_store.h"
#include "network/channel_api.h"
#include "features/file_list/file_list_events.h"
#include "features/shared/file_list_scroll.h"
#include "features/shared/file_list_state.h"

namespace kelvaro {
class ApiHub;
}

namespace kelvaro::file_list {

using file_views::FileItem;
using file_views::FileListScrollController;
using file_views::FileListState;
using file_views::FileListStatus;
using file_views::FileListToast;
using file_views::kAllTradesLabel;
using file_views::TradeMenu;
using file_views::VisitResult;

// The grid of the list's cards: the restore of a binder's scroll position counts the files above
// the stored offset with it.
struct FileListGrid {
    int columns = 1;
    double cardHeight = 0;
};

struct FileListServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    EventEmitter *emitter = nullptr;
    // The page's grid of a binder or search list; one column of no height when unset.
    std::function<FileListGrid()> cardGrid;
    // The user's own channel record as last fetched (its "_id" takes a file off the channel).
    std::optional<Channel> *myChannel = nullptr;
    // Told when the card layout was switched and stored.
    std::function<void(const db::Settings &)> settingsChanged;
    // The current time in milliseconds since 1970 (the registration-date window); the clock when unset.
    std::function<std::int64_t()> now;
};

// One loaded page and whether a next one may follow.
struct LoadedPage {
    std::vector<db::FileItem> items;
    bool hasMore = false;
};

// The entries of the trade-type menu of a filtered list: "همه", each stored trade type, then
// each again as archived; and the code each entry sends (-1 for "همه").
TradeMenu filteredTradeMenu(const sync::LocalStore &local);
TradeMenu channelTradeMenu();

// The trade button of a filtered or channel list: the menu for the list's kind, in place.
struct FileListTradeMenuRequested {};

class FileListStateHolder
    : public StateHolder<FileListStateHolder, FileListState, FileListStarted, FileListNextPageRequested,
                         FileListTradeTypeChosen, FileListTabChosen, FileListPinModeSet, FileListBinModeSet,
                         FileListPrivateModeSet, FileListQuickSearchShown, FileListQuickSearchSubmitted,
                         FileListLabelBarShown, FileListLabelChosen, FileListFilterRemoved, FileListFiltersCleared,
                         FileListMatchFiltersReturned, FileListSortChosen, FileListScrollRestoreRequested,
                         FileListScrollToTopRequested, FileListScrollTopButtonSet, FileListVisitTabChosen,
                         FileListFileChanged, FileListActionsPushed, FileListBinderChanged,
                         FileListFileRefreshRequested, FileListFileReturned, FileListSelectionToggled,
                         FileListFileSelected, FileListFileActionRequested, FileListBatchActionRequested,
                         FileListSentToColleagues, FileListHashtagsChanged, FileListCopyRequested,
                         FileListVisitResultChosen, FileListDraftDeleted, FileListDisplayModeToggled,
                         FileListMatchCounted, FileListTradeMenuRequested>,
      public file_views::FileListScrollHolder {
    Q_OBJECT
public:
    explicit FileListStateHolder(FileListServices services, QObject *parent = nullptr);
    ~FileListStateHolder() override;

    QCoro::Task<> handle(const FileListStarted &e);
    void handle(const FileListNextPageRequested &);
    void handle(const FileListTradeMenuRequested &);
    void handle(const FileListTradeTypeChosen &e);
    void handle(const FileListTabChosen &e);
    void handle(const FileListPinModeSet &e);
    void handle(const FileListBinModeSet &e);
    void handle(const FileListPrivateModeSet &e);
    void handle(const FileListQuickSearchShown &e);
    void handle(const FileListQuickSearchSubmitted &);
    void handle(const FileListLabelBarShown &e);
    void handle(const FileListLabelChosen &e);
    void handle(const FileListFilterRemoved &e);
    void handle(const FileListFiltersCleared &);
    void handle(const FileListMatchFiltersReturned &e);
    void handle(const FileListSortChosen &e);
    QCoro::Task<> handle(const FileListScrollRestoreRequested &);
    void handle(const FileListScrollToTopRequested &);
    void handle(const FileListScrollTopButtonSet &e);
    void handle(const FileListVisitTabChosen &e);
    void handle(const FileListFileChanged &e);
    void handle(const FileListActionsPushed &e);
    void handle(const FileListBinderChanged &e);
    void handle(const FileListFileRefreshRequested &e);
    void handle(const FileListFileReturned &e);
    void handle(const FileListSelectionToggled &e);
    void handle(const FileListFileSelected &e);
    QCoro::Task<> handle(const FileListFileActionRequested &e);
    QCoro::Task<> handle(const FileListBatchActionRequested &e);
    QCoro::Task<> handle(const FileListSentToColleagues &e);
    QCoro::Task<> handle(const FileListHashtagsChanged &e);
    QCoro::Task<> handle(const FileListCopyRequested &e);
    QCoro::Task<> handle(const FileListVisitResultChosen &e);
    void handle(const FileListDraftDeleted &e);
    void handle(const FileListDisplayModeToggled &);
    // Kept in place without an emission: the card that counted draws the count itself.
    void handle(const FileListMatchCounted &e);

    // The list's scroll listener reads the scroll fields and sends the two events through these.
    file_views::FileListScrollFields scrollFields() const override;
    void sendScrolledDown(bool down) override;
    void sendLoadNextPage() override;

    const sync::LocalStore &localStore() const { return *services_.local; }

    // The listener id of the live updates (empty before the start).
    QString listenerId() const;
    // Drops the listeners, then stops publishing.
    void closeHolder();

    // The notifications as the holder reads them; a payload of the wrong shape changes nothing.
    void onPropertyNotice(const std::optional<Json> &payload);
    void onActivityNotice(const std::optional<Json> &payload);
    void onKelvaroNotice(const std::optional<Json> &payload);

private:
    sync::FileRepository &files() const;
    // Whether this list pages through the binders the user may see (an agent's lists but a
    // binder's own).
    bool pagesThroughBinders(const FileListState &s) const;
    // Page `page` of the list's selection: through the visible binders where that applies, else
    // the stored files directly. Sort values come from the state unless given.
    void setStatusMode(bool on, const char *statusKey, FileListStatus mode, const QString &titlePrefix);
    LoadedPage loadPage(const FileListState &s, const std::vector<db::FilterItem> &conditions, int page,
                          std::int64_t propertyType, std::int64_t tradeType, const std::optional<QString> &keyword,
                          const std::optional<QString> &orderField, const std::optional<QString> &orderType) const;
    LoadedPage loadPage(const FileListState &s, const std::vector<db::FilterItem> &conditions, int page,
                          const std::optional<QString> &keyword) const;
    // The search or label bar opened or closed: closing shows the mode's first page again without
    // the search; either way the search text starts empty.
    FileListState withBarToggled(const FileListState &s, bool open) const;
    std::vector<sync::KelvaroListItem> bindersFor(std::int64_t propertyType, std::int64_t tradeType) const;
    void setVisitResults(const FileListState &s, std::vector<db::FileItem> &items) const;
    // The stored file as the list would show it now; none when it left the list's selection.
    std::optional<db::FileItem> matchingFile(const FileListState &s, const QString &serverId,
                                             const std::vector<db::FilterItem> &conditions,
                                             const std::optional<QString> &keyword) const;
    std::optional<QString> searchText(const FileListState &s) const;
    // The shown card of the file takes its stored version, or leaves when it no longer matches;
    // `created` puts a matching file that is not shown first. False when nothing changed.
    bool takeStoredFile(FileListState &next, const QString &serverId, bool created) const;
    std::uint64_t currentBinCount(const FileListState &s) const;
    // The live updates; the binder's own notification only on a binder's list.
    void subscribe(bool binderList);
    // Page 1 of the changed conditions with the number of files they select as the title.
    void reloadWithFilters(FileListState next);
    // Each file of the ids takes its stored version at its place; `removes` drops it instead.
    void replaceFiles(FileListState &next, const QStringList &ids, bool removes) const;

    FileListServices services_;
    std::unique_ptr<PageSubscriptions> subscriptions_;
    bool starting_ = false;
};

// The conditions of the list's mode: its filters, then "status.delete" in the bin and
// "status.pin" among the pinned files.
std::vector<db::FilterItem> modeConditions(const FileListState &s);
// "تعداد " n " فایل پیدا شد".
QString foundFilesTitle(std::uint64_t count);

}  // namespace kelvaro::file_list
