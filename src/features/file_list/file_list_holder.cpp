/*
 * Turns the page's events and the store's live notices into new states of a file list. Handlers
 * typically copy the current state, query the local store through loadPage or takeStoredFile,
 * change the copy and emit it. FileListStarted must come first: until it has emitted, the status
 * is open and the handlers that load or change the list mostly do nothing. Notices are parsed and
 * turned into events, so they go through the same handlers. Handlers that wait check that the
 * holder still exists before they touch it again, and listReplaced tells the view whether the list
 * starts anew or goes on.
 */
#include "features/file_list/file_list_holder.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "common/json_fields.h"
#include "common/widgets/cabinet_pictures.h"
#include "data/sync/account_scope.h"
#include "data/sync/binders/binder_services.h"
#include "data/sync/channel_service.h"
#include "data/sync/file_requests.h"
#include "data/sync/property_actions.h"
#include "data/sync/settings_service.h"
#include "data/sync/socket/live_store_ops.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/query/binder_pages.h"
#include "data/sync/repositories.h"
#include "data/sync/store_access.h"
#include "common/widgets/toast.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::file_list {

namespace {

using FilterList = std::vector<db::FilterItem>;

// Builds one enabled condition from a key and a text value; flags and numbers are passed as text
// too, such as "true" or a label code.
db::FilterItem condition(const char *key, const QString &value) {
    db::FilterItem f;
    f.key = QString::fromLatin1(key);
    f.value.value1 = value;
    f.enabled = true;
    return f;
}

// An empty sort text orders as none: the newest first.
std::optional<QString> sortValue(const std::optional<QString> &v) {
    if (!v || v->isEmpty()) return std::nullopt;
    return v;
}

// Finds the first item with that server id. Items that have no server id are passed over, so they
// cannot be reached by live updates that name a file this way.
std::optional<std::size_t> positionOf(const std::vector<db::FileItem> &items, const QString &serverId) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].file.serverId && *items[i].file.serverId == serverId) return i;
    return std::nullopt;
}

// These actions take a file off the list whatever its conditions are, so the handler need not find
// the file in the store before dropping its card.
bool isRemovingAction(const QString &key) {
    static const QStringList keys{QStringLiteral("archive"), QStringLiteral("delete"),    QStringLiteral("die"),
                                  QStringLiteral("trade_ref"), QStringLiteral("bin"), QStringLiteral("status.delete")};
    return keys.contains(key);
}

// A code not above 0 stands for every kind.
std::optional<std::int64_t> anyBelowOne(const std::optional<std::int64_t> &code) {
    if (!code || *code <= 0) return std::nullopt;
    return code;
}

// Even a pause of 0 gives control back to the event loop, so other events may change the state or
// destroy the holder before the caller goes on.
QCoro::Task<> pause(int millis) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(millis));
}

// A list shown anew from its first page, scrolled to the top.
void showFirstPage(FileListState &next, LoadedPage first) {
    next.files = std::move(first.items);
    next.hasMore = first.hasMore;
    next.page = 1;
    // The new controller object is what makes FileListBody attach again and go to the top; with
    // the old one it would keep its scroll place.
    next.scrollController = std::make_shared<FileListScrollController>();
    next.listReplaced = true;
}

}  // namespace

// The mode's flag is added to a copy, so s.filters stays the list's own set and leaving the mode
// has nothing to remove. The label and the private-file conditions are not added here; the
// next-page handler appends them itself.
std::vector<db::FilterItem> modeConditions(const FileListState &s) {
    FilterList out = s.filters;
    if (s.status == FileListStatus::binMode) out.push_back(condition("status.delete", QStringLiteral("true")));
    if (s.status == FileListStatus::pinMode) out.push_back(condition("status.pin", QStringLiteral("true")));
    return out;
}

QString foundFilesTitle(std::uint64_t count) {
    return QStringLiteral("تعداد ") + QString::number(count) + QStringLiteral(" فایل پیدا شد");
}

// Labels and codes are parallel lists: the entry at one index of the menu sends the code at the
// same index. The first pair is the entry for all trades with the code -1.
TradeMenu filteredTradeMenu(const sync::LocalStore &local) {
    const std::vector<db::FormToggle> trades = sync::loadTradeTypes(local.entityBox<sync::FormRepository>());
    TradeMenu menu;
    menu.labels.push_back(kAllTradesLabel);
    menu.codes.push_back(-1);
    // Each entry sends its own trade code, whatever order the store keeps them in.
    for (const db::FormToggle &t : trades) {
        menu.labels.push_back(t.title.value_or(QString()));
        menu.codes.push_back(t.key.value_or(0));
    }
    // The archived kinds follow as a second run over the same trades, with 8 added to the code, so
    // trade 2 has its archive entry at code 10.
    for (const db::FormToggle &t : trades) {
        menu.labels.push_back(QStringLiteral("بایگانی ") + t.title.value_or(QString()));
        menu.codes.push_back(t.key.value_or(0) + 8);
    }
    return menu;
}

// A channel has four fixed kinds with the codes 1 to 4, and neither an entry for all trades nor
// archive entries.
TradeMenu channelTradeMenu() {
    return TradeMenu{{QStringLiteral("فروش"), QStringLiteral("اجاره"), QStringLiteral("مشارکت"),
                      QStringLiteral("پیش فروش")},
                     {1, 2, 3, 4}};
}

// In place: the page opens the menu at once.
void FileListStateHolder::handle(const FileListTradeMenuRequested &) {
    // The menu is written into the current state without emitting, so the caller can read it as
    // soon as this handler returns.
    FileListState &s = mutableState();
    s.tradeMenu = s.pageType == FileListPageType::channel ? channelTradeMenu() : filteredTradeMenu(*services_.local);
}

FileListStateHolder::FileListStateHolder(FileListServices services, QObject *parent)
    : StateHolder(FileListState{}, parent), services_(std::move(services)) {}

FileListStateHolder::~FileListStateHolder() {
    closeHolder();
}

// The subscriptions are closed first, so that no notice adds an event while the holder itself
// closes.
void FileListStateHolder::closeHolder() {
    if (subscriptions_) subscriptions_->close();
    close();
}

// Offset and extent are what the attached FileListBody last reported to the controller. With no
// view, or with two, attached is false and the position should not be taken as that of one list.
file_views::FileListScrollFields FileListStateHolder::scrollFields() const {
    const FileListState &s = state();
    file_views::FileListScrollFields f;
    f.attached = s.scrollController && s.scrollController->attachedViews() == 1;
    if (s.scrollController) {
        f.offset = s.scrollController->offset();
        f.maxExtent = s.scrollController->maxExtent();
    }
    f.pageType = s.pageType;
    f.binderId = s.binderId;
    f.scrolledDown = s.showScrollTop;
    f.hasMorePages = s.hasMore;
    return f;
}

void FileListStateHolder::sendScrolledDown(bool down) {
    add(FileListScrollTopButtonSet{down});
}

void FileListStateHolder::sendLoadNextPage() {
    add(FileListNextPageRequested{});
}

// The id goes out as the origin of this list's own requests and is compared in onPropertyNotice.
// It is empty until subscribe has run, and stays so when there is no emitter.
QString FileListStateHolder::listenerId() const {
    return subscriptions_ ? subscriptions_->listenerId() : QString();
}

sync::FileRepository &FileListStateHolder::files() const {
    return services_.local->entityBox<sync::FileRepository>();
}

bool FileListStateHolder::pagesThroughBinders(const FileListState &s) const {
    return sync::listPagesThroughBinders(s.pageType, s.account);
}

std::vector<sync::KelvaroListItem> FileListStateHolder::bindersFor(std::int64_t propertyType,
                                                                   std::int64_t tradeType) const {
    return sync::visibleBindersOfTypes(*services_.local, propertyType, tradeType);
}

// The one path by which the handlers read a page. Types and order are passed in rather than taken
// from the state, so a caller can load with values it has not stored yet. Pages count from 1, and
// -1 as a type stands for no restriction.
LoadedPage FileListStateHolder::loadPage(const FileListState &s, const FilterList &conditions, int page,
                                           std::int64_t propertyType, std::int64_t tradeType,
                                           const std::optional<QString> &keyword,
                                           const std::optional<QString> &orderField,
                                           const std::optional<QString> &orderType) const {
    sync::BinderPageOptions options;
    // An empty search box must not become a search for empty text, so it is passed on as no
    // keyword.
    options.keyword = keyword && !keyword->isEmpty() ? keyword : std::nullopt;
    options.orderField = sortValue(orderField);
    options.orderType = sortValue(orderType);
    sync::BinderPageMerge merged = sync::loadFileListPage(*services_.local, s.pageType, s.account, conditions, page,
                                                          propertyType, tradeType, options);
    LoadedPage out;
    out.items = std::move(merged.items);
    out.hasMore = merged.hasFullPage;
    setVisitResults(s, out.items);
    return out;
}

// Short form for callers whose state already holds the types and the order to load with. The
// caller has to set these in the state it passes before the call.
LoadedPage FileListStateHolder::loadPage(const FileListState &s, const FilterList &conditions, int page,
                                           const std::optional<QString> &keyword) const {
    return loadPage(s, conditions, page, s.propertyType.value_or(-1), s.tradeType.value_or(-1), keyword,
                    s.orderField, s.orderType);
}

// Only a match list relates its files to another file, so other lists return at once. A result
// that an item already has is kept, and just the missing ones are looked up.
void FileListStateHolder::setVisitResults(const FileListState &s, std::vector<db::FileItem> &items) const {
    if (s.pageType != FileListPageType::match) return;
    const QString other = s.matchSource ? s.matchSource->file.serverId.value_or(QString()) : QString();
    for (db::FileItem &item : items)
        if (!item.visitResult) item.visitResult = sync::matchVisitResult(files(), item.file, other);
}

// Tells whether a stored file belongs on this list now, under the given conditions, keyword and
// the list's types. Live updates use it to decide if a card stays, so one file can be judged
// without loading the pages again.
std::optional<db::FileItem> FileListStateHolder::matchingFile(const FileListState &s, const QString &serverId,
                                                              const FilterList &conditions,
                                                              const std::optional<QString> &keyword) const {
    const std::int64_t p = s.propertyType.value_or(-1);
    const std::int64_t t = s.tradeType.value_or(-1);
    auto found = sync::findMatchingFile(files(), serverId, conditions, keyword, p, t);
    // An agent's list shows only what the visible binders hold.
    if (found && pagesThroughBinders(s) && !sync::fileInBinders(files(), bindersFor(p, t), conditions, keyword, serverId))
        return std::nullopt;
    return found;
}

// Reads the text in the search controller, not the submitted searchQuery. Without a controller the
// result is an empty text and not a missing value; loadPage treats both as no keyword.
std::optional<QString> FileListStateHolder::searchText(const FileListState &s) const {
    return s.searchController ? std::optional<QString>(s.searchController->text) : std::optional<QString>(QString());
}

// Lists other than binder lists have no bin to count and report 0. The count uses the list's own
// filters without a mode flag, so it does not change with the mode that is shown.
std::uint64_t FileListStateHolder::currentBinCount(const FileListState &s) const {
    if (s.pageType != FileListPageType::kelvaro) return 0;
    return sync::binderBinCount(files(), s.filters, s.propertyType.value_or(-1), s.tradeType.value_or(-1));
}

// ---- Start ----

QCoro::Task<> FileListStateHolder::handle(const FileListStarted &e) {
    // One start only, also while the first still waits for its turn.
    if (state().status != FileListStatus::open || starting_) co_return;
    // The flag is set before the first wait, since the status stays open until the state is
    // emitted at the end and could not hold back a second start by itself.
    starting_ = true;
    const std::optional<routes::FileListArgs> read = routes::readFileListRoute(e.arguments);
    // With an unreadable route nothing is emitted: the status stays open and the handlers that
    // test it go on ignoring their events.
    if (!read) co_return;
    const routes::FileListArgs &args = *read;
    QPointer<FileListStateHolder> self(this);
    // The start is built up in this copy and emitted once, so no half-filled list is seen during
    // the waits below.
    FileListState next = state();
    next.account = sync::currentAccount(*services_.local);
    next.pageType = routes::fileListPageKind(args);
    std::int64_t t = args.tradeType.value_or(-1);
    std::int64_t p = args.propertyType.value_or(-1);
    FilterList c = args.filters;

    if (args.isFiltered || args.channelPage) {
        next.tabs = sync::loadPropertyTypeTabs(*services_.local, c, t);
        if (next.account && !sync::isManagerLevel(*next.account)) {
            // Counting through the binders is the long step: the window gets a turn before it.
            co_await pause(0);
            if (!self || isClosed()) co_return;
            sync::recountTabsForVisibleBinders(*services_.local, next.tabs, t, c);
        }
        // The first tab decides the property type of the page loaded below, in place of the one
        // from the route; otherwise the selected tab and the files could differ.
        if (!next.tabs.empty()) {
            next.tabs.front().selected = true;
            p = next.tabs.front().key;
        }
    }
    if (next.pageType == FileListPageType::match) {
        next.matchSource = sync::getFileById(files(), args.matchFileId.value_or(0));
        if (next.matchSource) {
            // The list looks for the opposite side of the source file's trade. An archived code is
            // first brought back by 8, then 1 to 4 and 5 to 8 are swapped: trade 2 looks for 6,
            // trade 7 for 3, and trade 11 becomes 3 and looks for 7.
            std::int64_t h = next.matchSource->file.tradeType;
            if (h > 8) h -= 8;
            t = h < 5 ? h + 4 : h - 4;
            p = next.matchSource->file.propertyType;
            c = sync::buildMatchFilters(*next.matchSource, t);
        }
    }
    next.tradeType = t;
    next.propertyType = p;
    next.orderField = args.orderField;
    next.orderType = args.orderType;
    // Loading through the visible binders is slow work as well, so the window gets a turn before
    // it. The holder may be closed during that turn and is tested again.
    if (pagesThroughBinders(next)) {
        co_await pause(0);
        if (!self || isClosed()) co_return;
    }
    // The district condition goes into this query but not into the state, where next.filters takes
    // c without it.
    const FilterList firstConditions = next.matchSource ? sync::withDistrictMatchFilter(c) : c;
    LoadedPage first = loadPage(next, firstConditions, 1, p, t, std::nullopt, args.orderField, args.orderType);

    // The last wait is over by now, so from here to emitState no other event can come in between.
    // A notice that arrives later finds a started list.
    subscribe(next.pageType == FileListPageType::kelvaro);
    if (next.pageType == FileListPageType::kelvaro)
        next.binCount = std::int64_t(sync::binderBinCount(files(), c, args.propertyType.value_or(-1), t));

    next.status = FileListStatus::normal;
    next.filters = c;
    if (args.kelvaroId) next.binderId = db::Id(*args.kelvaroId);
    next.binderColor = args.kelvaroColor;
    next.actionBarColor = args.actionBarColor ? std::optional<QColor>(binderColorSwatch(int(*args.actionBarColor)))
                                              : std::nullopt;
    next.title = args.pageTitle;
    next.pageTitle = args.pageTitle;
    if (args.kelvaroId)
        next.titleIcon = AppIcon::dotsHorizontalCircle;
    else if (!args.tradeType)
        next.titleIcon = AppIcon::filterVariant;
    else
        next.titleIcon = std::nullopt;
    next.isBinderList = next.pageType == FileListPageType::kelvaro;
    next.canSetArchiveDate = args.canSetArchiveDate;
    next.files = std::move(first.items);
    next.hasMore = first.hasMore;
    next.page = 1;
    next.scrollController = std::make_shared<FileListScrollController>();
    next.placeholderImage = args.lottieAnimation;
    next.agencyHasMembers = next.account && sync::agencyHasMembers(*next.account);
    next.listReplaced = true;
    emitState(std::move(next));
    // The stored place is asked for after the state is out, because the view needs the new
    // controller and its cards before it can move.
    if (state().pageType == FileListPageType::kelvaro) add(FileListScrollRestoreRequested{});
}

// Subscribes once; a second call or a missing emitter leaves things as they are. Binder notices
// matter just to a binder list, while file and activity notices are heard by the other lists too.
// The callbacks hold a guarded pointer because the emitter is not owned by this holder.
void FileListStateHolder::subscribe(bool binderList) {
    if (!services_.emitter || subscriptions_) return;
    subscriptions_ = std::make_unique<PageSubscriptions>(
        *services_.emitter, timedListenerId(QString::fromLatin1(listener_id::kFileListPagePrefix)));
    QPointer<FileListStateHolder> self(this);
    subscriptions_->on(QString::fromLatin1(notify::kProperty), [self](const std::optional<Json> &v) {
        if (self) self->onPropertyNotice(v);
    });
    subscriptions_->on(QString::fromLatin1(notify::kActivity), [self](const std::optional<Json> &v) {
        if (self) self->onActivityNotice(v);
    });
    if (binderList) {
        subscriptions_->on(QString::fromLatin1(notify::kKelvaro), [self](const std::optional<Json> &v) {
            if (self) self->onKelvaroNotice(v);
        });
    }
}

// ---- Paging, trade types and tabs ----

void FileListStateHolder::handle(const FileListNextPageRequested &) {
    // Adds the page after the last loaded one to the end of the list. The conditions are put
    // together again here because the state keeps the mode, the label and the user apart from its
    // filters; a page read with other conditions than those before it would repeat or skip files.
    const FileListState &s = state();
    if (s.status == FileListStatus::open || !s.hasMore) return;
    FilterList conditions = modeConditions(s);
    // A label code counts only while its bar is open, since opening the search bar closes the
    // label bar without clearing the code.
    if (s.labelBarOpen && s.labelCode) conditions.push_back(condition("label", QString::number(*s.labelCode)));
    if (s.status == FileListStatus::isPrivateMode) {
        conditions.push_back(condition("status.is_private", QStringLiteral("true")));
        conditions.push_back(condition("agent_id", QString::number(s.privateAgentId.value_or(0))));
    }
    LoadedPage more = loadPage(s, conditions, int(s.page + 1), searchText(s));
    FileListState next = s;
    next.files.insert(next.files.end(), std::make_move_iterator(more.items.begin()),
                      std::make_move_iterator(more.items.end()));
    next.page = s.page + 1;
    next.hasMore = more.hasMore;
    // The files before the new ones have not moved, so the view keeps its controller and its
    // scroll place.
    next.listReplaced = false;
    emitState(std::move(next));
}

// Choosing the trade type already shown does nothing. Otherwise the tabs are loaded again, since
// their counts depend on the trade type, and the list starts from its first page without a
// keyword.
void FileListStateHolder::handle(const FileListTradeTypeChosen &e) {
    const FileListState &s = state();
    if (s.status == FileListStatus::open || s.tradeType == e.tradeType) return;
    FileListState next = s;
    next.tabs = sync::loadPropertyTypeTabs(*services_.local, s.filters, e.tradeType);
    const bool typed = s.pageType == FileListPageType::search || s.pageType == FileListPageType::filtered ||
                       s.pageType == FileListPageType::channel;
    if (s.account && !sync::isManagerLevel(*s.account) && typed)
        sync::recountTabsForVisibleBinders(*services_.local, next.tabs, e.tradeType, s.filters);
    std::int64_t p = s.propertyType.value_or(-1);
    if (!next.tabs.empty()) {
        // Tabs are found by position, counted from the property code 50: code 52 stands at
        // position 2. In a strip of two tabs that position does not exist, so the first tab is
        // selected and its key becomes the property type.
        const std::int64_t at = s.propertyType.value_or(50) - 50;
        // A position the strip does not have selects the first tab, and the list follows it.
        const std::size_t chosen = at >= 0 && at < std::int64_t(next.tabs.size()) ? std::size_t(at) : 0;
        for (std::size_t i = 0; i < next.tabs.size(); ++i) next.tabs[i].selected = i == chosen;
        p = next.tabs[chosen].key;
    }
    next.tradeType = e.tradeType;
    next.propertyType = p;
    LoadedPage first = loadPage(next, s.filters, 1, std::nullopt);
    showFirstPage(next, std::move(first));
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListTabChosen &e) {
    const FileListState &s = state();
    if (s.status == FileListStatus::open) return;
    FileListState next = s;
    // The selection is matched by key and not by position, and the same key becomes the property
    // type, so the marked tab and the loaded files agree.
    for (sync::PropertyTypeTab &tab : next.tabs) tab.selected = tab.key == e.tab.key;
    next.propertyType = e.tab.key;
    LoadedPage first = loadPage(next, s.filters, 1, std::nullopt);
    showFirstPage(next, std::move(first));
    emitState(std::move(next));
}

// ---- Modes ----

// Pin and bin modes: the list's own conditions plus one status flag, from the first page.
void FileListStateHolder::setStatusMode(bool on, const char *statusKey, FileListStatus mode,
                                        const QString &titlePrefix) {
    // Shared by the pin and bin events. The flag goes into a local copy of the conditions, while
    // the status keeps the mode, from which modeConditions adds the same flag again for later
    // pages.
    const FileListState &s = state();
    if (s.status == FileListStatus::open) return;
    FileListState next = s;
    FilterList conditions = s.filters;
    if (on) conditions.push_back(condition(statusKey, QStringLiteral("true")));
    next.status = on ? mode : FileListStatus::normal;
    // The title is built from pageTitle, not from the present title, so going from one mode to
    // another does not pile up prefixes. The same holds for the private mode.
    next.title = on ? titlePrefix + s.pageTitle : s.pageTitle;
    LoadedPage first = loadPage(next, conditions, 1, s.searchQuery);
    showFirstPage(next, std::move(first));
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListPinModeSet &e) {
    setStatusMode(e.on, "status.pin", FileListStatus::pinMode, QStringLiteral("فایل های سنجاق شده "));
}

void FileListStateHolder::handle(const FileListBinModeSet &e) {
    setStatusMode(e.on, "status.delete", FileListStatus::binMode, QStringLiteral("سطل آشغال "));
}

void FileListStateHolder::handle(const FileListPrivateModeSet &e) {
    const FileListState &s = state();
    if (s.status == FileListStatus::open) return;
    FileListState next = s;
    FilterList conditions = s.filters;
    if (e.on) {
        conditions.push_back(condition("status.is_private", QStringLiteral("true")));
        conditions.push_back(condition("agent_id", QString::number(e.userId)));
    }
    next.status = e.on ? FileListStatus::isPrivateMode : FileListStatus::normal;
    next.title = e.on ? QStringLiteral("فایلهای شخصی ") + s.pageTitle : s.pageTitle;
    // The user is kept in the state because the next-page handler needs it to build the same agent
    // condition for the pages that follow.
    next.privateAgentId = e.userId;
    LoadedPage first = loadPage(next, conditions, 1, s.searchQuery);
    showFirstPage(next, std::move(first));
    emitState(std::move(next));
}

// ---- Quick search and colour label ----

FileListState FileListStateHolder::withBarToggled(const FileListState &s, bool open) const {
    // Common part of opening and closing the search or label bar. Closing reads the first page
    // again without a keyword and so undoes what the bar had narrowed; opening leaves the shown
    // files alone. Both ways the old search text is dropped, with a new text controller in place
    // of the old one.
    FileListState next = s;
    if (!open) {
        LoadedPage first = loadPage(next, modeConditions(s), 1, std::nullopt);
        showFirstPage(next, std::move(first));
    } else {
        // The shown files stay with their page and flag, so paging goes on where it was.
        next.listReplaced = false;
    }
    next.searchQuery = std::nullopt;
    next.searchController = std::make_shared<TextController>();
    return next;
}

void FileListStateHolder::handle(const FileListQuickSearchShown &e) {
    const FileListState &s = state();
    if (s.status == FileListStatus::open) return;
    FileListState next = withBarToggled(s, e.open);
    next.searchBarOpen = e.open;
    // The two bars exclude each other: opening one closes the other, here and in the label bar's
    // handler.
    next.labelBarOpen = false;
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListQuickSearchSubmitted &) {
    const FileListState &s = state();
    if (s.status == FileListStatus::open) return;
    const QString text = s.searchController ? s.searchController->text : QString();
    FileListState next = s;
    LoadedPage first = loadPage(next, modeConditions(s), 1, text);
    showFirstPage(next, std::move(first));
    // The submitted text is stored so that changing the mode or the order keeps the search. It is
    // set after the load, which was given the text directly.
    next.searchQuery = text;
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListLabelBarShown &e) {
    const FileListState &s = state();
    if (s.status == FileListStatus::open) return;
    FileListState next = withBarToggled(s, e.open);
    next.labelBarOpen = e.open;
    next.searchBarOpen = false;
    next.titleIcon = e.open ? AppIcon::dotsHorizontalCircleOutline : AppIcon::dotsHorizontalCircle;
    // A label chosen earlier is forgotten both on opening and on closing, so a bar opened again
    // starts with no label and paging adds none.
    next.labelCode = std::nullopt;
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListLabelChosen &e) {
    const FileListState &s = state();
    if (s.status == FileListStatus::open) return;
    // The label is put on top of the mode's conditions, so in bin mode it narrows the bin. The
    // state gets the code and not the condition; a second label therefore replaces the first
    // instead of adding to it.
    FilterList conditions = modeConditions(s);
    conditions.push_back(condition("label", QString::number(e.label)));
    FileListState next = s;
    LoadedPage first = loadPage(next, conditions, 1, std::nullopt);
    showFirstPage(next, std::move(first));
    next.labelCode = e.label;
    emitState(std::move(next));
}

// ---- Filters and order ----

void FileListStateHolder::handle(const FileListFilterRemoved &e) {
    if (state().status == FileListStatus::open) return;
    FileListState next = state();
    // The index comes from the page and may be out of date after an earlier removal, so one
    // outside the list is ignored before the erase.
    if (e.index < 0 || e.index >= int(next.filters.size())) return;
    next.filters.erase(next.filters.begin() + e.index);
    reloadWithFilters(std::move(next));
}

void FileListStateHolder::handle(const FileListFiltersCleared &) {
    if (state().status == FileListStatus::open) return;
    FileListState next = state();
    next.filters.clear();
    reloadWithFilters(std::move(next));
}

// Takes a state whose filters are already changed, loads it and emits it. The mode ends here,
// since the status goes back to normal and the page was read with the plain filters.
void FileListStateHolder::reloadWithFilters(FileListState next) {
    LoadedPage first = loadPage(next, next.filters, 1, std::nullopt);
    // The title needs the number of files found, which the first page alone cannot give, so they
    // are counted by a query of their own. For lists that page through binders the count covers
    // the visible binders, and there a missing type takes the place of the code -1.
    const std::uint64_t total =
        pagesThroughBinders(next)
            ? sync::countFilesInVisibleBinders(*services_.local, next.filters, anyBelowOne(next.propertyType),
                                               anyBelowOne(next.tradeType))
            : sync::countFilesQuery(files(), next.filters, next.tradeType.value_or(-1),
                                    next.propertyType.value_or(-1));
    next.status = FileListStatus::normal;
    showFirstPage(next, std::move(first));
    next.title = foundFilesTitle(total);
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListMatchFiltersReturned &e) {
    const FileListState &s = state();
    // Without the matched file there is nothing to relate the conditions to.
    if (s.status == FileListStatus::open || !s.matchSource) return;
    // A reset builds the conditions from the matched file again. Without a reset, missing filters
    // mean an empty set and not the old conditions.
    const FilterList c = e.reset ? sync::buildMatchFilters(*s.matchSource, s.tradeType.value_or(0))
                                 : e.filters.value_or(FilterList{});
    FileListState next = s;
    LoadedPage first = loadPage(next, sync::withDistrictMatchFilter(c), 1, std::nullopt);
    next.status = FileListStatus::normal;
    next.filters = c;
    showFirstPage(next, std::move(first));
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListSortChosen &e) {
    const FileListState &s = state();
    if (s.status == FileListStatus::open) return;
    // Only a list opened for a binder has a place to keep its order; on other lists the choice
    // lives in the state.
    if (s.binderId)
        sync::saveBinderOrder(services_.local->entityBox<sync::KelvaroRepository>(), e.orderField, e.orderType,
                              *s.binderId);
    FileListState next = s;
    // The new order is passed explicitly, because next still holds the old one at this point and
    // the short form of loadPage would read that.
    LoadedPage first = loadPage(next, s.filters, 1, s.propertyType.value_or(-1), s.tradeType.value_or(-1),
                                  s.searchQuery, e.orderField, e.orderType);
    // A stored scroll place belongs to the old order; after sorting, it would lead to other files,
    // so it goes back to 0.
    sync::saveBinderScrollPosition(*services_.local, s.binderId.value_or(0), 0);
    next.status = FileListStatus::normal;
    showFirstPage(next, std::move(first));
    next.orderField = e.orderField;
    next.orderType = e.orderType;
    emitState(std::move(next));
}

// ---- Scrolling ----


QCoro::Task<> FileListStateHolder::handle(const FileListScrollRestoreRequested &) {
    // Brings a binder list back to its stored place. It waits for the view to be built, loads as
    // many pages as the place needs, waits for the longer list to be laid out and then jumps.
    QPointer<FileListStateHolder> self(this);
    co_await pause(250);
    if (!self || isClosed()) co_return;
    const auto stored = sync::binderScrollPosition(files(), state().binderId.value_or(0));
    if (!stored) co_return;
    const double position = stored->position;
    const FileListGrid grid = services_.cardGrid ? services_.cardGrid() : FileListGrid{};
    const double cardHeight = std::ceil(grid.cardHeight);
    // Counts the cards above the stored place: with cards 372 high in 5 columns, a position of
    // 3800 has 3800 / 372 = 10 full rows above it, which makes 50 cards. With a card height of 0
    // the count is 0 and no pages are added.
    const std::int64_t above =
        cardHeight > 0 ? std::int64_t(std::ceil(position) / cardHeight) * std::max(1, grid.columns) : 0;
    // Up to one page of cards is covered by the page already loaded. Beyond that the number of
    // pages is rounded up, so one card over a page boundary brings in the whole next page.
    if (above > sync::kFilePageSize) {
        const int pages = int((above + sync::kFilePageSize - 1) / sync::kFilePageSize);
        // Read again after the wait: events in between may have changed the list.
        FileListState next = state();
        std::vector<db::FileItem> all;
        bool hasMore = next.hasMore;
        for (int n = 1; n <= pages; ++n) {
            LoadedPage page = loadPage(next, next.filters, n, std::nullopt);
            hasMore = page.hasMore;
            all.insert(all.end(), std::make_move_iterator(page.items.begin()),
                       std::make_move_iterator(page.items.end()));
            // The list may have become shorter since the place was stored. Reading stops at its
            // end, and hasMore is then false, so the page number set below is not used to load
            // more.
            if (!page.hasMore) break;
        }
        next.files = std::move(all);
        next.page = pages;
        next.hasMore = hasMore;
        next.listReplaced = false;
        emitState(std::move(next));
        // A scroll bar cuts a value off at its maximum. The jump has to wait until the view has
        // made the canvas long enough for the added pages, or it would stop short.
        co_await pause(200);
        if (!self || isClosed()) co_return;
    }
    if (state().scrollController) state().scrollController->jumpTo(position);
}

void FileListStateHolder::handle(const FileListScrollToTopRequested &) {
    if (state().scrollController) state().scrollController->jumpTo(0);
}

void FileListStateHolder::handle(const FileListScrollTopButtonSet &e) {
    if (state().status == FileListStatus::open) return;
    FileListState next = state();
    next.showScrollTop = e.show;
    next.listReplaced = false;
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListMatchCounted &e) {
    // The count is written into the current state without emitting, so the list is not drawn again
    // for it. A count that is already there is kept.
    for (db::FileItem &item : mutableState().files)
        if (item.file.id == e.fileId && !item.file.matchCount) item.file.matchCount = e.count;
}

void FileListStateHolder::handle(const FileListVisitTabChosen &e) {
    if (state().status == FileListStatus::open) return;
    FileListState next = state();
    next.visitTab = e.tab;
    emitState(std::move(next));
}

// ---- Live updates ----

void FileListStateHolder::onPropertyNotice(const std::optional<Json> &payload) {
    // Checks a notice about files and turns it into an event. A payload that is no object, or
    // lacks a field its type needs, is dropped without a change to the list.
    if (!payload || !payload->is_object()) return;
    const auto type = optionalJsonText(*payload, "type");
    if (!type) return;
    if (*type == QLatin1String("action")) {
        // This list's own action, applied by its handler already.
        if (const auto origin = optionalJsonText(*payload, "origin"); origin && *origin == listenerId()) return;
        const auto key = optionalJsonText(*payload, "key");
        const auto list = payload->find("action");
        if (!key || list == payload->end() || !list->is_array()) return;
        std::vector<Json> actions;
        for (const Json &entry : *list) {
            // One entry of the wrong form drops the whole notice, so a batch is either passed on
            // complete or not at all.
            if (!entry.is_object()) return;
            actions.push_back(entry);
        }
        add(FileListActionsPushed{std::move(actions), *key});
        return;
    }
    const auto id = optionalJsonText(*payload, "id");
    if (!id) return;
    // Just "create" sets the created flag, which allows a file that is not on the list to be
    // added. The other types can change or remove a card that is already shown.
    if (*type == QLatin1String("create") || *type == QLatin1String("edit") || *type == QLatin1String("copy") ||
        *type == QLatin1String("send"))
        add(FileListFileChanged{*id, *type == QLatin1String("create")});
}

void FileListStateHolder::onActivityNotice(const std::optional<Json> &payload) {
    if (!payload || !payload->is_object()) return;
    const auto type = optionalJsonText(*payload, "type");
    const auto fileId = optionalJsonText(*payload, "fileId");
    if (!type || !fileId) return;
    // An added or deleted activity changes what is stored for its file, so the file's card is read
    // again. The file itself is not new, hence the false.
    if (*type == QLatin1String("create") || *type == QLatin1String("delete")) add(FileListFileChanged{*fileId, false});
}

void FileListStateHolder::onKelvaroNotice(const std::optional<Json> &payload) {
    if (!payload || !payload->is_object()) return;
    const auto type = optionalJsonText(*payload, "type");
    if (!type) return;
    const auto item = sync::KelvaroService(*services_.local).loadBinderWithBox(optionalJsonText(*payload, "id").value_or(QString()));
    // Notices about other binders end here; the list reacts to the binder it was opened for.
    if (!item || !state().binderId || item->kelvaro.id != *state().binderId) return;
    if (*type == QLatin1String("edit") || *type == QLatin1String("agent_access")) add(FileListBinderChanged{*item});
}

void FileListStateHolder::handle(const FileListFileChanged &e) {
    const FileListState &s = state();
    if (s.status == FileListStatus::open) return;
    FileListState next = s;
    if (!takeStoredFile(next, e.serverId, e.created)) return;
    next.listReplaced = false;
    emitState(std::move(next));
}

// Brings one file of the state into line with the store. A listed file is replaced in its place
// while it still matches and taken out when it does not; an unlisted one is put first if it
// matches and was just created. The result is false when the store lacks the file or when it is
// neither listed nor matching.
bool FileListStateHolder::takeStoredFile(FileListState &next, const QString &serverId, bool created) const {
    const FilterList conditions = modeConditions(next);
    const std::optional<QString> keyword = searchText(next);
    const auto stored = sync::findFileItem(files(), serverId);
    if (!stored) return false;
    auto matching = matchingFile(next, serverId, conditions, keyword);
    const auto at = positionOf(next.files, serverId);
    if (at) {
        // Copied before the erase, because the old item's selection is still needed afterwards for
        // the new card or for the counter.
        const db::FileItem old = next.files[*at];
        next.files.erase(next.files.begin() + std::ptrdiff_t(*at));
        if (matching) {
            db::FileItem item = *stored;
            // The replaced card keeps its place in the selection.
            item.selected = old.selected;
            std::vector<db::FileItem> one{std::move(item)};
            setVisitResults(next, one);
            next.files.insert(next.files.begin() + std::ptrdiff_t(*at), std::move(one.front()));
        } else if (old.selected && next.selectedCount > 0) {
            next.selectedCount -= 1;
        }
    } else if (matching && created) {
        // setVisitResults works on a list, so the single file is wrapped in one and taken out
        // again.
        std::vector<db::FileItem> one{std::move(*matching)};
        setVisitResults(next, one);
        next.files.insert(next.files.begin(), std::move(one.front()));
    }
    if (next.pageType == FileListPageType::search) next.title = foundFilesTitle(next.files.size());
    // The file may have been moved out of matching above, but a moved-from optional still counts
    // as filled, so the test remains true for it.
    return at || matching;
}

void FileListStateHolder::handle(const FileListActionsPushed &e) {
    const FileListState &s = state();
    if (s.status == FileListStatus::open) return;
    const bool removes = isRemovingAction(e.key);
    FileListState next = s;
    // Removing actions change the bin, so its count is read again; for others the old count
    // stands.
    if (removes) next.binCount = std::int64_t(currentBinCount(s));
    const FilterList conditions = modeConditions(s);
    const std::optional<QString> keyword = searchText(s);
    for (const Json &action : e.actions) {
        const auto id = optionalJsonText(action, "file_id");
        if (!id) continue;
        const auto at = positionOf(next.files, *id);
        if (!at) continue;
        const auto stored = sync::findFileItem(files(), *id);
        // A deleted file is no longer stored, and still leaves; any other unknown file is skipped.
        if (!stored && !removes) continue;
        next.files.erase(next.files.begin() + std::ptrdiff_t(*at));
        if (removes) continue;
        // A file is put back at its old index only while it still meets the list's conditions. In
        // pin mode, for example, the conditions ask for status.pin, so a file that has just been
        // unpinned stays off the list.
        if (auto matching = matchingFile(next, *id, conditions, keyword)) {
            std::vector<db::FileItem> one{*stored};
            setVisitResults(next, one);
            next.files.insert(next.files.begin() + std::ptrdiff_t(*at), std::move(one.front()));
        }
    }
    if (next.pageType == FileListPageType::search) next.title = foundFilesTitle(next.files.size());
    // The selection bar closes: nothing stays selected behind it.
    next.selectionMode = false;
    for (db::FileItem &item : next.files) item.selected = false;
    next.selectedCount = 0;
    next.listReplaced = false;
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListBinderChanged &e) {
    const FileListState &s = state();
    if (s.status == FileListStatus::open) return;
    const QString me = s.account ? s.account->account.serverId.value_or(QString()) : QString();
    // The binder stays visible to users in its access list and to manager level. For anyone else
    // the status becomes close, while the loaded files are left in the state.
    const bool sees = (e.item.kelvaro.access && e.item.kelvaro.access->contains(me)) ||
                      (s.account && sync::isManagerLevel(*s.account));
    FileListState next = s;
    if (sees)
        next.actionBarColor = binderColorSwatch(int(e.item.kelvaro.color));
    else
        next.status = FileListStatus::close;
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListFileRefreshRequested &e) {
    const FileListState &s = state();
    if (s.status == FileListStatus::open) return;
    const auto stored = sync::findFileItem(files(), e.serverId);
    // A file that is not on the list is left to the other events; a refresh does not add it.
    if (!stored || !positionOf(s.files, e.serverId)) return;
    FileListState next = s;
    // Only that card changes: the loaded pages, their order and the scroll place stay as they are
    // (the card leaves when the list no longer shows its file).
    takeStoredFile(next, e.serverId, false);
    next.listReplaced = false;
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListFileReturned &e) {
    const FileListState &s = state();
    if (s.status == FileListStatus::open || !positionOf(s.files, e.serverId)) return;
    FileListState next = s;
    // The page changed the file in the store (binned, archived, relabelled …): the card follows
    // the stored file, and leaves when the list would no longer show it.
    takeStoredFile(next, e.serverId, false);
    // The file may have gone into the bin or come out of it while its page was open, so the bin
    // count is read again along with the card.
    next.binCount = std::int64_t(currentBinCount(next));
    next.listReplaced = false;
    emitState(std::move(next));
}

// ---- Actions on the shown files ----

namespace {

// A registration date this far back keeps the file on the list (about eleven to thirteen months).
constexpr std::int64_t kRegisterWindowOldest = 34186659000;
constexpr std::int64_t kRegisterWindowNewest = 28927173000;

// Gives the number sent for a visit result; results not named here go out as 0. Taking a result
// back is not covered, the caller sends -1 for that.
int visitCode(db::VisitResult r) {
    switch (r) {
        case db::VisitResult::notSuitable:
            return 1;
        case db::VisitResult::visited:
            return 2;
        case db::VisitResult::partPaid:
            return 3;
        default:
            return 0;
    }
}

// Nothing selected, the mode off: a later batch acts on exactly the files the counter shows.
void leaveSelection(FileListState &s) {
    s.selectionMode = false;
    for (db::FileItem &item : s.files) item.selected = false;
    s.selectedCount = 0;
}

FileListToast successToast(const QString &text) {
    return FileListToast{text, ToastStatus::success};
}

// Describes which bin an emptying request works on: the list's own filters and types, with 0 for a
// type that is not set.
sync::BinScope binScopeOf(const FileListState &s) {
    return sync::BinScope{s.filters, s.propertyType.value_or(0), s.tradeType.value_or(0)};
}

}  // namespace

// After a request has succeeded, drops the named cards or reads them again from the store at the
// same index. The ids are server ids, while the store is read by the local id of the old item. Ids
// that are not on the list are skipped, and the conditions are not tested again here.
void FileListStateHolder::replaceFiles(FileListState &next, const QStringList &ids, bool removes) const {
    for (const QString &id : ids) {
        const auto at = positionOf(next.files, id);
        if (!at) continue;
        const db::FileItem old = next.files[*at];
        next.files.erase(next.files.begin() + std::ptrdiff_t(*at));
        if (removes) continue;
        // A file that is no longer stored stays off the list.
        if (auto stored = sync::getFileById(files(), old.file.id)) {
            // The visit result is carried over from the old card, so reading the file again does
            // not lose the one shown.
            stored->visitResult = old.visitResult;
            next.files.insert(next.files.begin() + std::ptrdiff_t(*at), std::move(*stored));
        }
    }
}

void FileListStateHolder::handle(const FileListSelectionToggled &e) {
    const FileListState &s = state();
    FileListState next = s;
    const bool wasOn = s.selectionMode;
    // With the mode on, a toggle ends it whatever the index is; with it off, a negative index
    // clears too. Otherwise the file at the index becomes the first selected one, and an index
    // past the end is ignored.
    if (wasOn || e.index < 0) {
        leaveSelection(next);
    } else if (e.index < int(next.files.size())) {
        next.files[std::size_t(e.index)].selected = true;
        next.selectionMode = true;
        next.selectedCount = 1;
    } else {
        return;
    }
    next.listReplaced = false;
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListFileSelected &e) {
    const FileListState &s = state();
    if (e.index < 0 || e.index >= int(s.files.size())) return;
    FileListState next = s;
    db::FileItem &item = next.files[std::size_t(e.index)];
    // The counter follows the flags: a repeated report changes nothing.
    if (item.selected != e.selected) {
        item.selected = e.selected;
        // The counter moves by one with the flag and is held at 0 from below.
        next.selectedCount = std::max(0, next.selectedCount + (e.selected ? 1 : -1));
    }
    next.listReplaced = false;
    emitState(std::move(next));
}

QCoro::Task<> FileListStateHolder::handle(const FileListFileActionRequested &e) {
    QPointer<FileListStateHolder> self(this);
    // The action is copied before the first wait, since the event behind the reference need not
    // live as long as this coroutine.
    const FileBatchAction a = e.action;
    const FileListState start = state();
    if (start.status == FileListStatus::open) co_return;
    sync::FileRequests requests(*services_.local, *services_.hub, services_.myChannel);
    requests.setOrigin(listenerId());
    const QStringList one{a.id};
    sync::FileRequestOutcome out;
    {
        auto task = requests.run(a.action, one, a.value, a.date, binScopeOf(start));
        out = co_await std::move(task);
    }
    // Without a known kind or with a failed request the list stays as it was; cards change after
    // the request has gone through.
    if (!self || !out.kind || !out.ok) co_return;
    bool removes = out.leaves;
    const bool empties = out.emptied;
    bool recount = false;
    const QString text = out.doneText;
    if (*out.kind == sync::FileRequestKind::adStatus) {
        // Off the channel: only the channel's own list loses the file.
        removes = std::holds_alternative<bool>(a.value) && start.pageType == FileListPageType::channel;
    } else if (*out.kind == sync::FileRequestKind::registerDate) {
        // A date request must carry its value as a 64-bit integer; std::get throws for another
        // alternative of the variant.
        const std::int64_t day = std::get<std::int64_t>(a.value);
        const std::int64_t now = services_.now ? services_.now() : QDateTime::currentMSecsSinceEpoch();
        // The date must lie between the two limits before now. A file registered 365 days ago is
        // 31536000000 ms back, between 28927173000 and 34186659000, and stays; one from 300 days
        // ago is 25920000000 ms back and leaves.
        removes = day < now - kRegisterWindowOldest || day > now - kRegisterWindowNewest;
        recount = removes;
    }

    // The state is read anew after the wait, because other events may have changed the list while
    // the request ran. The snapshot from the start served for the bin's scope and the page type.
    FileListState next = state();
    if (removes || empties) next.binCount = std::int64_t(currentBinCount(next));
    if (empties)
        next.files.clear();
    else
        replaceFiles(next, one, removes);
    // A date that takes the file off the list also changes the tab counts. The strip is loaded
    // again and the tab at the position of the present property type is marked, so type 52 marks
    // position 2; without such a position the strip is left as loaded.
    if (recount) {
        next.tabs = sync::loadPropertyTypeTabs(*services_.local, next.filters, next.tradeType.value_or(-1));
        const std::int64_t at = next.propertyType.value_or(0) - 50;
        if (!next.tabs.empty() && at >= 0 && at < std::int64_t(next.tabs.size()))
            for (std::size_t i = 0; i < next.tabs.size(); ++i) next.tabs[i].selected = std::int64_t(i) == at;
    }
    next.listReplaced = false;
    // The message travels in a separate copy of the state. The state emitted after the pause has
    // no toast, so later states copied from it do not show the message again.
    if (removes && !text.isEmpty()) {
        FileListState shown = next;
        shown.toast = successToast(text);
        emitState(std::move(shown));
        co_await pause(200);
        if (!self) co_return;
    }
    next.toast = std::nullopt;
    emitState(std::move(next));
}

QCoro::Task<> FileListStateHolder::handle(const FileListBatchActionRequested &e) {
    QPointer<FileListStateHolder> self(this);
    // Copied before the wait for the same reason as in the single-file action: ids and value are
    // still needed when the request has ended.
    const FileListBatchActionRequested b = e;
    const FileListState start = state();
    if (start.status == FileListStatus::open) co_return;
    // The bar's batches only: a label, an ad or a date is asked of one file at a time.
    const auto kind = sync::fileRequestKindOf(b.action);
    if (!kind || *kind == sync::FileRequestKind::adStatus || *kind == sync::FileRequestKind::label ||
        *kind == sync::FileRequestKind::registerDate)
        co_return;
    sync::FileRequests requests(*services_.local, *services_.hub, services_.myChannel);
    requests.setOrigin(listenerId());
    sync::FileRequestOutcome out;
    {
        auto task = requests.run(b.action, b.ids, b.value, b.date, binScopeOf(start));
        out = co_await std::move(task);
    }
    if (!self || !out.kind || !out.ok) co_return;
    const bool removes = out.leaves;
    const bool empties = out.emptied;
    FileListState next = state();
    if (removes || empties) next.binCount = std::int64_t(currentBinCount(next));
    if (empties)
        next.files.clear();
    else
        replaceFiles(next, b.ids, removes);
    // The batch is done, so the selection ends, also on the cards that stay on the list.
    leaveSelection(next);
    next.listReplaced = false;
    emitState(std::move(next));
}

QCoro::Task<> FileListStateHolder::handle(const FileListSentToColleagues &e) {
    // Sending changes nothing on the list, so no state is emitted and the message is shown
    // directly. After the wait the holder is not touched again, which is why there is no guarded
    // pointer here.
    sync::FileService service(*services_.local, *services_.hub);
    service.setOrigin(listenerId());
    auto sentTask = service.sendFilesToColleagues(e.ids, e.colleagues);
    const bool sent = co_await std::move(sentTask);
    if (sent) showToast(QStringLiteral("ارسال فایل با موفقیت انجام شد."));
}

QCoro::Task<> FileListStateHolder::handle(const FileListHashtagsChanged &e) {
    QPointer<FileListStateHolder> self(this);
    const FileListHashtagsChanged change = e;
    sync::FileService service(*services_.local, *services_.hub);
    service.setOrigin(listenerId());
    auto task = service.saveFileHashtags(change.added, change.serverId, change.removed);
    const bool ok = co_await std::move(task);
    if (!self || !ok) co_return;
    FileListState next = state();
    if (auto stored = sync::findFileById(*services_.local, change.serverId);
        stored && change.index >= 0 && change.index < int(next.files.size())) {
        // The stored file replaces the card, but its selection and visit result belong to the
        // shown list and are taken over from the old item.
        const db::FileItem old = next.files[std::size_t(change.index)];
        stored->selected = old.selected;
        stored->visitResult = old.visitResult;
        next.files[std::size_t(change.index)] = std::move(*stored);
    }
    next.listReplaced = false;
    FileListState shown = next;
    shown.toast = successToast(QStringLiteral("برچسب های فایل با موفقیت ویرایش شد."));
    emitState(std::move(shown));
    co_await pause(1000);
    if (!self) co_return;
    // The state is read again after the second, so changes made while the message was shown are
    // kept and only the toast is cleared.
    FileListState after = state();
    after.toast = std::nullopt;
    after.listReplaced = false;
    emitState(std::move(after));
}

QCoro::Task<> FileListStateHolder::handle(const FileListCopyRequested &e) {
    QPointer<FileListStateHolder> self(this);
    const FileListState &s = state();
    if (e.index < 0 || e.index >= int(s.files.size())) co_return;
    // The index is turned into a server id before the wait, because the list may have moved by the
    // time the copy is made.
    const QString id = s.files[std::size_t(e.index)].file.serverId.value_or(QString());
    sync::FileService service(*services_.local, *services_.hub);
    service.setOrigin(listenerId());
    auto copyTask = service.copyFile(id);
    const std::optional<db::File> copy = co_await std::move(copyTask);
    if (!self || !copy) co_return;
    FileListState next = state();
    db::FileItem item;
    item.file = *copy;
    // The copy goes to the front, without a test against the list's conditions and with no visit
    // result yet.
    next.files.insert(next.files.begin(), std::move(item));
    next.listReplaced = false;
    emitState(std::move(next));
}

QCoro::Task<> FileListStateHolder::handle(const FileListVisitResultChosen &e) {
    QPointer<FileListStateHolder> self(this);
    const db::FileItem item = e.item;
    const db::VisitResult chosen = e.result;
    const FileListState &s = state();
    // Choosing the result a file already has takes it back: -1 is sent and the card then shows
    // unknown. On a file marked visited, a second visited sends -1, while notSuitable sends 1 and
    // replaces the mark.
    const bool same = item.visitResult && *item.visitResult == chosen;
    const int code = same ? -1 : visitCode(chosen);
    const QString source = s.matchSource ? s.matchSource->file.serverId.value_or(QString()) : QString();
    sync::FileService service(*services_.local, *services_.hub);
    service.setOrigin(listenerId());
    auto okTask = service.saveVisitResult(source, item.file.propertyType,
                                                     item.file.serverId.value_or(QString()), code);
    const bool ok = co_await std::move(okTask);
    if (!self || !ok) co_return;
    FileListState next = state();
    for (db::FileItem &shown : next.files) {
        if (shown.file.id != item.file.id) continue;
        shown.visitResult = same ? db::VisitResult::unknown : chosen;
        break;
    }
    next.listReplaced = false;
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListDraftDeleted &e) {
    sync::FileService service(*services_.local, *services_.hub);
    service.setOrigin(listenerId());
    // When the deletion does not succeed, the card and the tab count stay as they are. There is no
    // wait in this handler, so the list cannot change in between.
    if (!service.deleteStoredFile(e.item)) return;
    FileListState next = state();
    for (auto it = next.files.begin(); it != next.files.end(); ++it) {
        if (it->file.id != e.item.file.id) continue;
        next.files.erase(it);
        break;
    }
    // The tab is found by position from the code 50 and its count lowered by one, but not below 0.
    // Lists without tabs pass the range test with nothing to change.
    const std::int64_t at = e.item.file.propertyType - 50;
    if (at >= 0 && at < std::int64_t(next.tabs.size()) && next.tabs[std::size_t(at)].count > 0)
        next.tabs[std::size_t(at)].count -= 1;
    next.listReplaced = false;
    emitState(std::move(next));
}

void FileListStateHolder::handle(const FileListDisplayModeToggled &) {
    auto &settings = services_.local->entityBox<sync::SettingsRepository>();
    db::Settings row = sync::getSettings(settings);
    const auto target = row.fileItemTemplateId.target();
    if (!target) return;
    // A copy of the chosen template is flipped and handed to the settings service; without a
    // chosen template there is nothing to flip and the event has no effect.
    db::FileItemTemplate flipped = *target;
    flipped.isRow = !flipped.isRow;
    sync::SettingsService(*services_.local, services_.settingsChanged).setFileItemTemplate(flipped);
    // The state itself has not changed. It is emitted again so that FileListBody::setState runs,
    // reads the card look from the store and changes between cards and rows.
    emitState(state());
}

}  // namespace kelvaro::file_list
