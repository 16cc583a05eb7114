/*
 * Shows the file list page: it builds a frame of bars around the list and repaints them from the
 * state of a FileListStateHolder. Taps on bars, cards and menus become events added to the holder,
 * and each state change comes back through onState, which builds the frame once, rebuilds the
 * scaffold when its icon or colour changes and hands the state to the parts. The kind of list
 * decides which bars exist, so a pointer to a bar is null on the other kinds. Callbacks that may
 * run after the page or holder has gone hold a QPointer and check it first.
 */
#include "features/file_list/file_list_page.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "common/app_folders.h"
#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/toast.h"
#include "data/sync/account_members.h"
#include "data/sync/account_scope.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/query/binder_pages.h"
#include "data/sync/repositories.h"
#include "features/file_list/file_card_actions.h"
#include "features/file_list/file_list_body.h"
#include "features/file_list/visit_result_menu.h"
#include "features/file_list/visit_status_tabs.h"
#include "features/file_list/selection_bar.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::file_list {

namespace {

// Gives each entry its position as its value, so the index a menu reports back can be used
// directly in a list of codes or ids kept in the same order.
std::vector<MenuEntry> menuEntries(const std::vector<QString> &labels) {
    std::vector<MenuEntry> out;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        out.push_back(menuEntry(labels[i], int(i)));
    }
    return out;
}

}  // namespace

// Picks by mode before anything else: in the bin, the bin picture wins even when the state names a
// placeholder of its own. The general picture comes last, for a list in neither mode whose
// placeholderImage is empty.
QString emptyListPicture(const FileListState &s, const QString &assetsFolder) {
    if (s.status == FileListStatus::binMode) return assetsFolder + QStringLiteral("/image/placeholder/bin_empty.webp");
    if (s.status == FileListStatus::pinMode) return assetsFolder + QStringLiteral("/image/placeholder/pin_empty.webp");
    if (!s.placeholderImage.isEmpty()) return s.placeholderImage;
    return assetsFolder + QStringLiteral("/image/placeholder/kelvaro_empty.webp");
}

// The order matters here: the grid function must be in the services before they are moved into the
// holder, and the state signal must be connected before the start event is added, or the first
// states could pass unseen. services_ was copied earlier, so the page keeps its own pointers after
// the move.
FileListPage::FileListPage(FileListServices services, const QString &arguments, FileListPageHooks hooks,
                           QWidget *parent)
    : QWidget(parent), services_(services), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("fileListPage"));
    setLayoutDirection(Qt::RightToLeft);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // A binder's scroll restore counts the files above its place in the body's grid.
    auto gridSource = std::make_shared<QPointer<FileListBody>>();
    // The list body does not exist yet, so the grid function captures this shared slot and
    // buildFrame fills it later. The QPointer inside turns null when the body is deleted.
    gridSource_ = gridSource;
    // A grid function given by the caller is kept. Otherwise the body's current layout answers,
    // and until there is a body with at least one column the answer is one column of
    // kCardItemHeight.
    if (!services.cardGrid) {
        services.cardGrid = [gridSource]() {
            const FileListBody *body = gridSource->data();
            if (!body || body->currentLayout().columns < 1) return FileListGrid{1, kCardItemHeight};
            return FileListGrid{body->currentLayout().columns, body->currentLayout().itemHeight};
        };
    }
    holder_ = std::make_unique<FileListStateHolder>(std::move(services));
    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { onState(); });
    holder_->add(FileListStarted{arguments});
}

// Gathers what a card's menu needs to act without the page itself. Events go through a QPointer to
// the holder, so one sent after the list has closed is dropped. The pointers to the store and the
// channel record are passed on without ownership.
FileCardActionHost FileListPage::cardActionHost() const {
    FileCardActionHost host;
    QPointer<FileListStateHolder> h(holder_.get());
    host.send = [h](FileListStateHolder::Event e) {
        if (h) h->add(std::move(e));
    };
    host.myChannel = services_.myChannel;
    host.local = services_.local;
    if (hooks_.screen) host.dialogs = hooks_.screen->dialogs;
    return host;
}

// Drops the live-update listeners and stops publishing while the page's members still exist, so no
// state change reaches onState during destruction.
FileListPage::~FileListPage() {
    if (holder_) holder_->closeHolder();
}

// Runs on each state change. The early returns come first because a toast, close or open state
// must not touch the widgets; what follows builds the missing pieces and then refreshes them.
void FileListPage::onState() {
    const FileListState &s = holder_->state();
    // One-shot signals: shown or acted on once, the page is not built again for them.
    if (s.toast) {
        showToast(s.toast->text, s.toast->kind == ToastStatus::error);
        return;
    }
    // The close waits for the next turn of the event loop because this runs inside the holder's
    // own signal, and closing at once could delete the holder while it is still emitting.
    if (s.status == FileListStatus::close) {
        QPointer<FileListPage> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) closeHostingPage(self);
        });
        return;
    }
    // Nothing is built while the status is open. The frame takes its bars from pageType and is
    // built a single time, so it must wait for a state that follows the start.
    if (s.status == FileListStatus::open) return;
    if (!body_) buildFrame(s);
    // A new icon or bar colour needs a new scaffold, while a changed title alone is written into
    // the existing header. This keeps the header widgets in place when, for example, only the
    // count in the title changes.
    if (!scaffold_ || s.titleIcon != builtIcon_ || s.actionBarColor != builtColour_) {
        buildScaffold(s);
    } else if (s.title != builtTitle_) {
        scaffold_->headerBar()->titleView()->setFullText(s.title);
        builtTitle_ = s.title;
    }
    showParts(s);
}

// Fills the column from top to bottom: the bar for the page type, the list area that takes all
// spare height, then the bottom bar of a search or channel page. Only the parts made here are
// non-null later, which is what showParts tests.
void FileListPage::buildFrame(const FileListState &s) {
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("fileListBody"));
    auto *column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<FileListPage> self(this);
    FileListStateHolder *h = holder_.get();
    switch (s.pageType) {
        case FileListPageType::kelvaro: {
            FileListBarActions a;
            a.search = [h] { h->add(FileListQuickSearchShown{true}); };
            // Reads the mode at the moment of the tap, not from the state the frame was built
            // with, so the same button turns the mode on and off: in pinMode it sends false, in
            // any other status true.
            a.pin = [h] { h->add(FileListPinModeSet{h->state().status != FileListStatus::pinMode}); };
            a.filter = [self] {
                if (self) self->openFilterScreen();
            };
            a.sort = [self] {
                if (self) self->openSortSheet();
            };
            a.privateFiles = [self] {
                if (self) self->privateButton();
            };
            a.bin = [h] { h->add(FileListBinModeSet{h->state().status != FileListStatus::binMode}); };
            a.closeSearch = [h] { h->add(FileListQuickSearchShown{false}); };
            // The typed text is not passed on, since the event carries none; the submit only tells
            // the holder to search.
            a.searchSubmitted = [h](const QString &) { h->add(FileListQuickSearchSubmitted{}); };
            a.labelChosen = [h](std::int64_t label) { h->add(FileListLabelChosen{label}); };
            bars_ = new FileListBarStack(a, body_);
            column->addWidget(bars_);
            {
                SelectionBarHost host;
                // A page the bar opened may answer after this list has gone.
                QPointer<FileListStateHolder> held(h);
                host.send = [held](FileListStateHolder::Event e) {
                    if (held) held->add(std::move(e));
                };
                // Once the holder has gone, the selection bar gets a default state instead of
                // reading a deleted object.
                host.state = [held] { return held ? held->state() : FileListState{}; };
                host.local = services_.local;
                auto *slot = bars_->selectionSlot();
                auto *slotLayout = new QVBoxLayout(slot);
                slotLayout->setContentsMargins(0, 0, 0, 0);
                selectionBar_ = new SelectionBar(std::move(host), slot);
                slotLayout->addWidget(selectionBar_);
            }
            break;
        }
        case FileListPageType::filtered:
        case FileListPageType::channel:
            tabs_ = new PropertyTabStrip([h](const PropertyTypeTab &tab) { h->add(FileListTabChosen{tab}); }, body_);
            column->addWidget(tabs_);
            break;
        case FileListPageType::match:
            visitTabs_ = new VisitStatusTabs([h](int tab) { h->add(FileListVisitTabChosen{tab}); }, body_);
            column->addWidget(visitTabs_);
            break;
        case FileListPageType::search:
            chips_ = new SearchFilterChips([h](int index) { h->add(FileListFilterRemoved{index}); }, body_);
            column->addWidget(chips_);
            break;
        default:
            break;
    }
    listArea_ = new QWidget(body_);
    listArea_->setObjectName(QStringLiteral("fileListArea"));
    // The list, the empty picture and the scroll button are placed by hand rather than by a
    // layout, so the page watches this area's resizes to place them again.
    listArea_->installEventFilter(this);
    FileCardCallbacks callbacks;
    callbacks.fileReturned = [h](const QString &id) { h->add(FileListFileReturned{id}); };
    callbacks.fileRefreshRequested = [h](const QString &id) { h->add(FileListFileRefreshRequested{id}); };
    callbacks.selectionSet = [h](int index, bool on) { h->add(FileListFileSelected{index, on}); };
    callbacks.selectionToggled = [h](int index) { h->add(FileListSelectionToggled{index}); };
    callbacks.itemRefreshed = [h](const db::FileItem &item) {
        // A file without a server id sends an empty id here, so the handler must accept one.
        h->add(FileListFileRefreshRequested{item.file.serverId.value_or(QString())});
    };
    callbacks.matchCounted = [h](db::Id id, std::int64_t count) { h->add(FileListMatchCounted{id, count}); };
    callbacks.visitResultChosen = [h](const db::FileItem &item, db::VisitResult result) {
        h->add(FileListVisitResultChosen{item, result});
    };
    // The cards open their menu through this page; a related-files card's tap, its visit-result menu.
    QPointer<FileListPage> page(this);
    // The position offered by the card is ignored. The host is built anew at each opening, so it
    // carries the page's current holder and dialogs.
    callbacks.menu = [page](FileCard &card, const QPoint &) {
        if (page) openFileCardMenu(card, page->cardActionHost());
    };
    callbacks.visitMenu = [](FileCard &card) { showVisitResultMenu(card); };
    fileBody_ = new FileListBody(services_.local, std::move(callbacks), hooks_.loadPicture, listArea_);
    list_ = fileBody_;
    *gridSource_ = fileBody_;
    placeholder_ = new QLabel(listArea_);
    placeholder_->setObjectName(QStringLiteral("emptyListPicture"));
    placeholder_->setFixedSize(400, 400);
    placeholder_->setAlignment(Qt::AlignCenter);
    placeholder_->hide();
    RoundIconButtonOptions top;
    top.radius = 20;
    top.icon = AppIcon::chevronUp;
    top.iconColour = Qt::white;
    top.colour = s.actionBarColor.value_or(AppColors::systemBar);
    top.elevation = 4;
    top.onTap = [h] { h->add(FileListScrollToTopRequested{}); };
    scrollTop_ = new RoundIconButton(top, listArea_);
    scrollTop_->setObjectName(QStringLiteral("scrollTopButton"));
    scrollTop_->hide();
    column->addWidget(listArea_, 1);
    if (s.pageType == FileListPageType::search) {
        actions_ = new SearchResultActions(
            [h] { h->add(FileListFiltersCleared{}); },
            [self] {
                if (!self) return;
                // The conditions go back to the filter screen, if it waits for them; then the page goes.
                deliverPageResult(self, QVariant::fromValue(self->holder_->state().filters));
                // Checked a second time because the receiver of the result runs its own code and
                // may already have closed this page.
                if (self) closeHostingPage(self);
            },
            [self] {
                if (self) self->openSortSheet();
            },
            // Cards or table rows: the switch stores the template, and the list shows it at once.
            [h] { h->add(FileListDisplayModeToggled{}); }, body_);
        column->addWidget(actions_);
    }
    if (s.pageType == FileListPageType::channel) {
        channelBar_ = new ChannelBar([self] { if (self) openPage(self, QStringLiteral("channel_settings")); },
                                     [self] {
                                         if (!self) return;
                                         PageCallbacks callbacks;
                                         // The channel page answers true when this list should
                                         // close along with it; false, or an answer of another
                                         // type, leaves the list open.
                                         callbacks.onResult = [self](const QVariant &answer) {
                                             if (self && answer.typeId() == QMetaType::Bool && answer.toBool())
                                                 closeHostingPage(self);
                                         };
                                         openPage(self, QStringLiteral("channel"), {}, std::move(callbacks));
                                     },
                                     body_);
        column->addWidget(channelBar_);
    }
}

// Wraps the lasting body in a new header and scaffold. The body and its bars survive the change,
// but whatever belongs to the header, meaning the title's event filter and the trade chip, has to
// be set up again each time.
void FileListPage::buildScaffold(const FileListState &s) {
    PageScaffoldOptions o;
    o.title = s.title;
    o.barColour = s.actionBarColor;
    o.body = body_;
    o.canGoBack = true;
    QPointer<FileListPage> self(this);
    o.onBack = [self] {
        if (self) self->goBack();
    };
    if (s.titleIcon) {
        o.actionIcon = *s.titleIcon;
        o.showAction = true;
        o.onAction = [self] {
            if (self) self->titleAction();
        };
    }
    PageScaffold *old = scaffold_;
    scaffold_ = new PageScaffold(std::move(o), this);
    layout()->addWidget(scaffold_);
    // The old scaffold goes last because deleting a widget deletes its children, so body_ must
    // already have been handed to the new one.
    if (old) {
        layout()->removeWidget(old);
        delete old;
    }
    scaffold_->headerBar()->titleView()->installEventFilter(this);
    // The chip is a child of the header bar and cannot outlive it, so it is made again or cleared
    // with each scaffold. A channel page gets no chip, although a tap on its title opens the same
    // trade menu.
    if (s.pageType == FileListPageType::filtered && s.titleIcon) {
        tradeChip_ = new TradeTypeChip(scaffold_->headerBar());
        tradeChip_->onTap = [self] {
            if (self) self->openTradeMenu();
        };
        tradeChip_->setTradeType(s.tradeType);
        tradeChip_->show();
        scaffold_->headerBar()->installEventFilter(this);
    } else {
        tradeChip_ = nullptr;
    }
    // Remembers what this scaffold was built from; onState compares against these three values to
    // choose between a rebuild, a title change and neither.
    builtTitle_ = s.title;
    builtIcon_ = s.titleIcon;
    builtColour_ = s.actionBarColor;
    placeOverlays();
}

// Follows the controller carried by the state. While it is the same one the call does nothing, so
// it can run on every state without stacking up connections.
void FileListPage::listenToScroll(const FileListState &s) {
    if (s.scrollController == listened_) return;
    QObject::disconnect(scrollConnection_);
    listened_ = s.scrollController;
    // The scroll progress belongs to the previous controller, so it starts afresh with the new
    // one.
    scrollBody_ = file_views::FileListScrollBody{};
    if (!listened_) return;
    QPointer<FileListPage> self(this);
    scrollConnection_ = connect(listened_.get(), &FileListScrollController::scrolled, this, [self] {
        if (!self || !self->fileBody_) return;
        // Taken at each scroll because the list can switch between cards and rows while the
        // controller stays the same.
        self->scrollBody_.rowLayout = self->fileBody_->rowMode();
        file_views::onFileListScrolled(*self->holder_, self->scrollBody_, *self->services_.local);
    });
}

// Passes one state to every part that exists on this page type. On a match page the body receives
// just the files of the chosen visit tab, while the tabs themselves get the whole state.
void FileListPage::showParts(const FileListState &s) {
    if (fileBody_) {
        if (visitTabs_)
            fileBody_->setState(s, visitTabItems(s.files, s.visitTab));
        else
            fileBody_->setState(s);
    }
    if (visitTabs_) visitTabs_->showState(s);
    listenToScroll(s);
    if (bars_) bars_->showState(s);
    if (selectionBar_) selectionBar_->showState(s);
    if (tabs_) tabs_->showState(s);
    if (chips_) chips_->showState(s);
    if (tradeChip_) {
        // The chip's text may change its width, so the overlays are placed again right after.
        tradeChip_->setTradeType(s.tradeType);
        placeOverlays();
    }
    if (channelBar_) {
        const auto channel = hooks_.channel ? hooks_.channel() : std::pair<QString, QString>{};
        channelBar_->showChannel(channel.first, channel.second, s.account && sync::isManagerLevel(*s.account));
    }
    const bool empty = s.files.empty();
    if (empty) {
        const QString path = emptyListPicture(s, assetsFolder());
        // The picture is loaded and scaled only when its path changes, for example on entering an
        // empty bin, and not on every state of an empty list. A file that cannot be loaded leaves
        // the label blank.
        if (path != placeholderPath_) {
            placeholderPath_ = path;
            const QPixmap picture(path);
            placeholder_->setPixmap(picture.isNull() ? QPixmap()
                                                     : picture.scaled(400, 400, Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation));
        }
    }
    placeholder_->setVisible(empty);
    scrollTop_->setVisible(s.showScrollTop);
    placeOverlays();
}

// Safe to call before the scaffold exists, as the two halves are tested separately. In an area of
// 800 by 600 the 400-pixel picture lands at (200, 100), and a button 40 wide and high at (745,
// 545). In an area 360 wide the picture's left is -20, so it stays centred and is cut at both
// sides.
void FileListPage::placeOverlays() {
    if (listArea_) {
        list_->setGeometry(listArea_->rect());
        placeholder_->move((listArea_->width() - placeholder_->width()) / 2,
                           (listArea_->height() - placeholder_->height()) / 2);
        placeholder_->raise();
        // 15 from the right and the bottom edges.
        scrollTop_->move(listArea_->width() - 15 - scrollTop_->width(),
                         listArea_->height() - 15 - scrollTop_->height());
        scrollTop_->raise();
    }
    if (tradeChip_ && scaffold_) {
        HeaderBar *bar = scaffold_->headerBar();
        tradeChip_->resize(tradeChip_->sizeHint());
        // At the bar's left, after the back button.
        const int left = bar->backButton() ? bar->backButton()->geometry().right() + 8 : 8;
        tradeChip_->move(left, (bar->height() - tradeChip_->height()) / 2);
        tradeChip_->raise();
    }
}

// The scaffold is tested before its header is asked for, because the list area is watched earlier
// than any scaffold exists. Resizes are acted on but still passed along.
bool FileListPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == listArea_ && event->type() == QEvent::Resize) placeOverlays();
    if (scaffold_ && watched == scaffold_->headerBar() && event->type() == QEvent::Resize) placeOverlays();
    if (scaffold_ && watched == scaffold_->headerBar()->titleView() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A left release on the title counts as a tap and is consumed, so the title widget does
        // not handle it as well; other buttons go through.
        if (mouse->button() == Qt::LeftButton) {
            titleAction();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Shared by the title tap and the header's action icon, so both do the same thing. Page types
// without a case ignore it.
void FileListPage::titleAction() {
    const FileListState &s = holder_->state();
    switch (s.pageType) {
        case FileListPageType::kelvaro:
            holder_->add(FileListLabelBarShown{!s.labelBarOpen});
            break;
        case FileListPageType::match: {
            db::Json query = db::Json::object();
            query["filters"] = routes::filterItemsToJson(s.filters);
            // An id of 0 tells the filter page that there is no source file.
            query["file_id"] = s.matchSource ? std::int64_t(s.matchSource->file.id) : 0;
            QPointer<FileListStateHolder> h(holder_.get());
            PageCallbacks callbacks;
            callbacks.onResult = [h](const QVariant &answer) {
                if (!h) return;
                // False is the answer for dropping the changed conditions and is sent without any
                // list, with the flag set. A list of conditions is sent as it is, even when empty,
                // and other answers change nothing.
                if (answer.typeId() == QMetaType::Bool && !answer.toBool())
                    h->add(FileListMatchFiltersReturned{std::nullopt, true});
                else if (answer.canConvert<std::vector<db::FilterItem>>())
                    h->add(FileListMatchFiltersReturned{answer.value<std::vector<db::FilterItem>>(), false});
            };
            openPage(this, QStringLiteral("match_filter"),
                     {{QStringLiteral("query"), QString::fromStdString(query.dump())}}, std::move(callbacks));
            break;
        }
        case FileListPageType::filtered:
        case FileListPageType::channel:
            openTradeMenu();
            break;
        default:
            break;
    }
}

void FileListPage::openTradeMenu() {
    // The menu is read from the state on the next line, so this event has to be handled before add
    // returns. Its handler is a plain function, not a coroutine, and must stay that way.
    holder_->add(FileListTradeMenuRequested{});
    const TradeMenu menu = holder_->state().tradeMenu;
    SearchableDropdown d;
    d.title = kTradeMenuTitle;
    d.entries = menuEntries(menu.labels);
    QPointer<FileListStateHolder> h(holder_.get());
    // The codes are copied with the menu that is shown, so a choice sends the code that belonged
    // to its row even if the state's menu has changed in the meantime.
    const std::vector<std::int64_t> codes = menu.codes;
    d.onSelected = [h, codes](int index) {
        if (h && index >= 0 && index < int(codes.size())) h->add(FileListTradeTypeChosen{codes[std::size_t(index)]});
    };
    lastDialog_ = buildSearchableDropdown(std::move(d), this);
}

// An independent account chooses whose private files to see from a menu. For other accounts the
// button is a switch: it leaves private mode when that is on, and otherwise enters it with the
// user's own account id.
void FileListPage::privateButton() {
    const FileListState &s = holder_->state();
    if (s.account && sync::isIndependentAccount(*s.account)) {
        openPrivateMenu();
        return;
    }
    if (s.status == FileListStatus::isPrivateMode) {
        holder_->add(FileListPrivateModeSet{false, 0});
    } else {
        const sync::AccountScope me = sync::currentAccount(*services_.local);
        holder_->add(FileListPrivateModeSet{true, std::int64_t(me.account.id)});
    }
}

// Two fixed rows come before the agents, so an agent's id sits two places below its row: with two
// agents the rows are 0 to 3, and row 3 sends ids[1]. Row 0 turns private mode off, and row 1
// turns it on with id 0. Without an account in the state only the fixed rows appear.
void FileListPage::openPrivateMenu() {
    const FileListState &s = holder_->state();
    std::vector<db::User> agents;
    if (s.account) agents = sync::getUsers(*services_.local, sync::managingAccountOf(*s.account));
    std::vector<QString> labels{kAllFilesEntry, kManagerEntry};
    std::vector<std::int64_t> ids;
    for (const db::User &u : agents) {
        // Label and id are added together, so an agent without a name still takes up a blank row
        // and the rows below keep matching their ids.
        labels.push_back(u.fullName.value_or(QString()));
        ids.push_back(std::int64_t(u.id));
    }
    SearchableDropdown d;
    d.title = kPrivateMenuTitle;
    d.leading = [] { return new IconView(AppIcon::fileLock, 22, AppColors::accentText); };
    d.entries = menuEntries(labels);
    QPointer<FileListStateHolder> h(holder_.get());
    d.onSelected = [h, ids](int index) {
        if (!h) return;
        if (index == 0)
            h->add(FileListPrivateModeSet{false, 0});
        else if (index == 1)
            h->add(FileListPrivateModeSet{true, 0});
        else if (index - 2 < int(ids.size()))
            h->add(FileListPrivateModeSet{true, ids[std::size_t(index - 2)]});
    };
    lastDialog_ = buildSearchableDropdown(std::move(d), this);
}

void FileListPage::openSortSheet() {
    const FileListState &s = holder_->state();
    SortSheetValues v;
    v.orderField = s.orderField;
    v.orderType = s.orderType;
    // The sheet takes plain numbers, so a trade or property type that is not set goes in as 0.
    v.tradeType = s.tradeType.value_or(0);
    v.propertyType = s.propertyType.value_or(0);
    QPointer<FileListStateHolder> h(holder_.get());
    lastDialog_ = showSortSheet(this, v, [h](const QString &field, const QString &type) {
        if (h) h->add(FileListSortChosen{field, type});
    });
}

void FileListPage::openFilterScreen() {
    const FileListState &s = holder_->state();
    routes::FileFilterArgs args;
    args.tradeType = s.tradeType;
    args.propertyType = s.propertyType;
    // This is a copy, so marking its conditions as default below does not alter the filters in the
    // holder's state.
    args.filters = s.filters;
    // The list's own conditions stand fixed on the filter screen.
    for (db::FilterItem &f : args.filters) f.isDefault = true;
    args.canChangeTrade = false;
    args.returnResults = false;
    routes::openFilter(this, args);
}

// The page type and the parent are read before the first close, since the page may be gone after
// it; from then on only local values are used. The QPointer skips the second close if the parent
// went too.
void FileListPage::goBack() {
    // A search result leaves with the filter screen that made it.
    const bool twice = holder_->state().pageType == FileListPageType::search;
    QPointer<QWidget> host = parentWidget();
    closeHostingPage(this);
    if (twice && host) closeHostingPage(host);
}

}  // namespace kelvaro::file_list
