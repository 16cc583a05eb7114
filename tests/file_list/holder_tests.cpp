// The file list holder on a real store: paging at and around the page size, every kind of list
// with its title, modes, the label and the quick search (Persian digits), the order, the scroll
// restore's pages, tabs, what an agent sees, the related files' start, and bad arguments.

#include <QDateTime>

#include "common/text_format.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/store_access.h"
#include "file_list_fixture.h"

namespace kelvaro::test {
namespace {

// The binder must already be stored, since the list finds it by id. Its trade and property type
// are passed both as plain fields and through binderFilterItems().
FileListArgs binderList(const Kelvaro &k) {
    FileListArgs a;
    a.kelvaroId = std::int64_t(k.id);
    a.kelvaroColor = k.color;
    a.actionBarColor = k.color;
    a.tradeType = k.tradeType;
    a.propertyType = k.propertyType;
    a.filters = binderFilterItems(k);
    a.pageTitle = QStringLiteral("زونکن");
    return a;
}

// No property type is given, so the holder picks the first tab. A trade of nullopt ends up as -1
// in the state, the code for all trades, and tests pass either.
FileListArgs filteredList(std::optional<std::int64_t> trade) {
    FileListArgs a;
    a.isFiltered = true;
    a.tradeType = trade;
    a.pageTitle = QStringLiteral("فایل ها");
    return a;
}

// With an empty filter vector the trade and property type alone narrow the list; a trade of -1
// leaves just the property type.
FileListArgs searchList(std::int64_t trade, std::int64_t property, std::vector<FilterItem> filters) {
    FileListArgs a;
    a.isSearch = true;
    a.tradeType = trade;
    a.propertyType = property;
    a.filters = std::move(filters);
    a.pageTitle = QStringLiteral("نتیجه جستجو");
    return a;
}

using FileListHolderTest = FileListTest;

TEST_F(FileListHolderTest, PagesOfOneHundredAndTheFlagOfThePageJustLoaded) {
    struct Case {
        int files;
        std::vector<std::size_t> shownAfterEachPage;
        std::vector<bool> hasMore;
    };
    // hasMore tells whether the page just loaded was full, not whether files really remain. With
    // exactly 100 files the first page is full, so the flag is true; the second page then brings
    // nothing, the count stays at 100 and the flag drops. With 250 the third page holds 50, which
    // ends the list.
    const std::vector<Case> cases{{99, {99}, {false}},
                                  {100, {100, 100}, {true, false}},
                                  {101, {100, 101}, {true, false}},
                                  {250, {100, 200, 250}, {true, true, false}}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.files);
        const QString prefix = QStringLiteral("p") + QString::number(n++);
        // n has already been raised on the line above, so the four cases use property types 52 to
        // 55. The cases share one store, and a type of its own keeps the files of one case out of
        // the counts of the next.
        files(c.files, 1, 51 + n, prefix);
        FileListArgs a = searchList(1, 51 + n, {});
        auto h = started(a);
        for (std::size_t page = 0; page < c.shownAfterEachPage.size(); ++page) {
            // The start has loaded the first page, so the request is sent from the second round
            // on. For the owner the new state is there as soon as add() returns, so no waiting is
            // needed.
            if (page > 0) h->add(FileListNextPageRequested{});
            EXPECT_EQ(h->state().files.size(), c.shownAfterEachPage[page]);
            EXPECT_EQ(h->state().hasMore, c.hasMore[page]);
        }
        // A list without more never asks again.
        const int page = h->state().page;
        // hasMore is false by now, so the request must be dropped before the page number rises;
        // otherwise each further scroll to the end would count up pages that hold nothing.
        h->add(FileListNextPageRequested{});
        EXPECT_EQ(h->state().page, page);
    }
}

TEST_F(FileListHolderTest, EveryKindOfListWithItsTitleAndIcon) {
    const Kelvaro k = binder(1, 50, QStringLiteral("k-1"));
    files(3, 1, 50, QStringLiteral("a"));
    oneFile(2, 50, QStringLiteral("rent"));
    struct Case {
        const char *name;
        FileListArgs args;
        FileListPageType type;
        std::optional<AppIcon> icon;
    };
    FileListArgs channel;
    channel.channelPage = true;
    channel.tradeType = 1;
    channel.pageTitle = QStringLiteral("کانال");
    FileListArgs match;
    // Four files are stored in this test, so id 999 belongs to none. The list must still reach the
    // normal status, with its own title, instead of staying open.
    match.matchFileId = 999;
    match.pageTitle = QStringLiteral("مرتبط");
    const std::vector<Case> cases{
        {"binder", binderList(k), FileListPageType::kelvaro, AppIcon::dotsHorizontalCircle},
        {"filtered, no trade", filteredList(std::nullopt), FileListPageType::filtered, AppIcon::filterVariant},
        {"filtered, sale", filteredList(1), FileListPageType::filtered, std::nullopt},
        {"search", searchList(1, 50, {}), FileListPageType::search, std::nullopt},
        {"channel", channel, FileListPageType::channel, std::nullopt},
        {"match of no stored file", match, FileListPageType::match, AppIcon::filterVariant},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto h = started(c.args);
        const FileListState &s = h->state();
        EXPECT_EQ(s.status, FileListStatus::normal);
        EXPECT_EQ(s.pageType, c.type);
        EXPECT_EQ(s.titleIcon, c.icon);
        EXPECT_EQ(s.title, c.args.pageTitle);
        EXPECT_EQ(s.pageTitle, c.args.pageTitle);
        EXPECT_EQ(s.isBinderList, c.type == FileListPageType::kelvaro);
        EXPECT_EQ(s.page, 1);
        EXPECT_TRUE(s.listReplaced);
        // The listener id is filled once a start succeeds; the test of bad arguments checks the
        // opposite, that it stays empty.
        EXPECT_FALSE(h->listenerId().isEmpty());
    }
    // Without a trade type the list holds every trade; the filtered list's first tab is chosen.
    auto all = started(filteredList(std::nullopt));
    EXPECT_EQ(all->state().tradeType, -1);
    ASSERT_EQ(all->state().tabs.size(), 19u);
    EXPECT_TRUE(all->state().tabs[0].selected);
    EXPECT_EQ(all->state().propertyType, 50);
    // Three sale files and one rent file of property type 50 make 4: the tab counts across trades,
    // and the loaded list agrees with it.
    EXPECT_EQ(all->state().tabs[0].count, 4u);
    EXPECT_EQ(all->state().files.size(), 4u);
}

// The trade button's menu comes from the holder: a filtered list offers "همه", the stored trade
// types, then each archived (code + 8); a channel list its four trades.
TEST_F(FileListHolderTest, TheTradeMenuFollowsTheKindOfList) {
    // 17 labels are one for all trades, the 8 stored trade types and their 8 archived forms.
    auto filtered = started(filteredList(std::nullopt));
    filtered->add(FileListTradeMenuRequested{});
    const TradeMenu &menu = filtered->state().tradeMenu;
    ASSERT_EQ(menu.labels.size(), 17u);
    ASSERT_EQ(menu.codes.size(), 17u);
    EXPECT_EQ(menu.labels[0], kAllTradesLabel);
    EXPECT_EQ(menu.codes[0], -1);
    // Stored types sit at 1 to 8 and their archived forms 8 places on, so the entry at index 1
    // pairs with the one at index 9. With the fixture's trade code 1 there, the archived code is
    // 9.
    for (std::size_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(menu.codes[i + 8], menu.codes[i] + 8) << i;
        EXPECT_EQ(menu.labels[i + 8], QStringLiteral("بایگانی ") + menu.labels[i]) << i;
    }
    FileListArgs channel;
    channel.channelPage = true;
    channel.tradeType = 1;
    auto onChannel = started(channel);
    onChannel->add(FileListTradeMenuRequested{});
    EXPECT_EQ(onChannel->state().tradeMenu.codes, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

TEST_F(FileListHolderTest, ASecondStartChangesNothing) {
    files(2, 1, 50, QStringLiteral("f"));
    // The agent sees files through shared binders, so this one needs the same trade and property
    // type as the two files, and the cabinet must be shared too.
    const Kelvaro shared = binder(1, 50, QStringLiteral("k"), QStringList{QStringLiteral("u-agent")});
    cabinet({shared}, true);
    signInAsAgent();
    auto h = holder();
    const QString text = QString::fromStdString(filteredList(1).toRouteMap().dump());
    int emitted = 0;
    // Connected before the first start, so that no state change is missed in the count.
    QObject::connect(h.get(), &StateHolderBase::stateChanged, [&] { ++emitted; });
    // The agent's start waits for its turns; the second arrives meanwhile.
    h->add(FileListStarted{text});
    h->add(FileListStarted{text});
    ASSERT_TRUE(waitFor([&] { return h->state().status == FileListStatus::normal; }));
    // Gives work left over from the second start a chance to run before the count is checked;
    // without this turn a late second emission would go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(h->state().files.size(), 2u);
}

TEST_F(FileListHolderTest, BadArgumentsLeaveThePageEmpty) {
    // Four ways to be unreadable: no JSON at all, an empty map, a map that lacks required keys
    // such as page_title, and a map with more of the keys whose filters are a string instead of a
    // list.
    for (const char *text : {"not json", "{}", R"({"filters":[],"channel_page":false})",
                             R"({"filters":"x","channel_page":false,"page_title":"t","remove_when_delete":false,)"
                             R"("is_search":false,"is_filtered":false,"lottie_animation":"","can_set_archive_date":false})"}) {
        SCOPED_TRACE(text);
        auto h = holder();
        int emitted = 0;
        QObject::connect(h.get(), &StateHolderBase::stateChanged, [&] { ++emitted; });
        h->add(FileListStarted{QString::fromUtf8(text)});
        // Lets queued work run, so that a late state change would be counted as well.
        QCoreApplication::processEvents();
        EXPECT_EQ(h->state().status, FileListStatus::open);
        EXPECT_EQ(emitted, 0);
        EXPECT_TRUE(h->listenerId().isEmpty());
        // Nothing else acts on a list that never started.
        h->add(FileListNextPageRequested{});
        h->add(FileListFileChanged{QStringLiteral("x"), true});
        EXPECT_EQ(emitted, 0);
    }
}

TEST_F(FileListHolderTest, ModesReplaceOneAnotherAndNameTheList) {
    const Kelvaro k = binder(1, 50, QStringLiteral("k-1"));
    files(3, 1, 50, QStringLiteral("plain"));
    // A pin is a list of user server ids, so the file counts as pinned for the signed-in owner
    // because "u-owner" is in it.
    files(2, 1, 50, QStringLiteral("pinned"), [](File &f, int) { f.pin = QStringList{QStringLiteral("u-owner")}; });
    files(1, 1, 50, QStringLiteral("binned"), [](File &f, int) { f.recycleBin = true; });
    files(2, 1, 50, QStringLiteral("mine"), [&](File &f, int) {
        f.isPrivate = true;
        f.agentId.setTargetId(agent.id);
    });
    auto h = started(binderList(k));
    // The count of binned files is known in the normal list too, although the file itself is left
    // out of it.
    EXPECT_EQ(h->state().binCount, 1u);
    struct Step {
        std::function<void()> send;
        FileListStatus status;
        const char *title;
        std::size_t shown;
    };
    // The steps run in order on one holder, and no mode is switched off before the next is set.
    // The title must therefore be built from the page title each time and not added to the
    // previous one. The last step turns pin mode off while private mode is on, and still returns
    // to the normal list: 3 plain, 2 pinned and 2 private files make 7, without the binned one.
    const std::vector<Step> steps{
        {[&] { h->add(FileListPinModeSet{true}); }, FileListStatus::pinMode, "فایل های سنجاق شده زونکن", 2},
        {[&] { h->add(FileListBinModeSet{true}); }, FileListStatus::binMode, "سطل آشغال زونکن", 1},
        {[&] { h->add(FileListPrivateModeSet{true, std::int64_t(agent.id)}); }, FileListStatus::isPrivateMode,
         "فایلهای شخصی زونکن", 2},
        {[&] { h->add(FileListPinModeSet{false}); }, FileListStatus::normal, "زونکن", 7},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.title);
        step.send();
        EXPECT_EQ(h->state().status, step.status);
        EXPECT_EQ(h->state().title, QString::fromUtf8(step.title));
        EXPECT_EQ(h->state().files.size(), step.shown);
        EXPECT_TRUE(h->state().listReplaced);
    }
}

TEST_F(FileListHolderTest, LabelAndQuickSearchKeepTheShownPagesWhenTheyOpen) {
    const Kelvaro k = binder(1, 50, QStringLiteral("k-1"));
    files(250, 1, 50, QStringLiteral("f"), [](File &f, int i) {
        // Label 5 falls on i = 0, 3, ..., 249, which makes 84 files. That is under one page, so
        // the filtered list can be checked in full without asking for more.
        f.label = i % 3 == 0 ? 5 : 1;
        f.address = i == 7 ? QStringLiteral("خیابان ولیعصر") : QStringLiteral("خیابان آزادی");
    });
    auto h = started(binderList(k));
    h->add(FileListNextPageRequested{});
    ASSERT_EQ(h->state().files.size(), 200u);
    // Kept for the comparison at the end, where the list must have been given a new controller.
    const auto scroll = h->state().scrollController;

    // Opening the bar changes the bar and the icon only. The two loaded pages and hasMore stay, so
    // the reader does not lose the place before choosing a label.
    h->add(FileListLabelBarShown{true});
    EXPECT_TRUE(h->state().labelBarOpen);
    EXPECT_EQ(h->state().titleIcon, AppIcon::dotsHorizontalCircleOutline);
    EXPECT_EQ(h->state().files.size(), 200u);
    EXPECT_EQ(h->state().page, 2);
    EXPECT_TRUE(h->state().hasMore);
    EXPECT_FALSE(h->state().labelCode.has_value());
    // The next page carries no label until one is chosen.
    h->add(FileListNextPageRequested{});
    EXPECT_EQ(h->state().files.size(), 250u);

    // Choosing a label is what starts the list again: the page goes from 3 back to 1 and the 84
    // labelled files replace the 250 shown.
    h->add(FileListLabelChosen{5});
    EXPECT_EQ(h->state().labelCode, 5);
    EXPECT_EQ(h->state().files.size(), 84u);
    EXPECT_EQ(h->state().page, 1);

    // Closing the bar drops the label and loads the first page anew, so 100 files are shown and
    // not the 250 from before the label was chosen.
    h->add(FileListLabelBarShown{false});
    EXPECT_EQ(h->state().titleIcon, AppIcon::dotsHorizontalCircle);
    EXPECT_EQ(h->state().files.size(), 100u);

    h->add(FileListQuickSearchShown{true});
    EXPECT_TRUE(h->state().searchBarOpen);
    EXPECT_FALSE(h->state().labelBarOpen);
    EXPECT_EQ(h->state().files.size(), 100u);
    // Persian digits find the automatic code, as ASCII ones do.
    const std::int64_t code = h->state().files[3].file.autoCode;
    // The code was copied out beforehand because each search replaces the files it was read from.
    // The same number is typed in both digit sets and must find the same single file.
    for (const QString &typed : {QString::number(code), asciiToPersianDigits(QString::number(code))}) {
        h->state().searchController->text = typed;
        h->add(FileListQuickSearchSubmitted{});
        ASSERT_EQ(h->state().files.size(), 1u) << typed.toStdString();
        EXPECT_EQ(h->state().files[0].file.autoCode, code);
        // The query keeps the text as typed: digits are converted for the lookup, not in the
        // state.
        EXPECT_EQ(h->state().searchQuery, typed);
    }
    // The word stands in the address of file 7 alone, so this shows that the quick search covers
    // the address as well as the code.
    h->state().searchController->text = QStringLiteral("ولیعصر");
    h->add(FileListQuickSearchSubmitted{});
    EXPECT_EQ(ids(h->state()), std::vector<QString>{QStringLiteral("f-7")});

    h->add(FileListQuickSearchShown{false});
    EXPECT_FALSE(h->state().searchBarOpen);
    EXPECT_FALSE(h->state().searchQuery.has_value());
    EXPECT_EQ(h->state().files.size(), 100u);
    EXPECT_NE(h->state().scrollController, scroll);
}

TEST_F(FileListHolderTest, SortingStoresTheBindersOrderAndResetsItsPosition) {
    const Kelvaro k = binder(1, 50, QStringLiteral("k-1"));
    // The areas come out as 100, 120, 140, 110, 130 for i = 0 to 4. They are distinct and in
    // neither rising nor falling order, so a list left in the order of storing would fail both
    // checks.
    files(5, 1, 50, QStringLiteral("f"), [](File &f, int i) { f.area = 100 + (i * 37) % 5 * 10; });
    storeScrollPosition(k.id, 900);
    auto h = started(binderList(k));
    h->add(FileListSortChosen{QStringLiteral("meter.area"), QStringLiteral("asc")});
    EXPECT_EQ(h->state().orderField, QStringLiteral("meter.area"));
    EXPECT_EQ(h->state().orderType, QStringLiteral("asc"));
    std::vector<std::int64_t> areas;
    for (const FileItem &f : h->state().files) areas.push_back(*f.file.area);
    EXPECT_TRUE(std::is_sorted(areas.begin(), areas.end()));
    // Read again from the store, because k is a copy taken before the order was chosen.
    const Kelvaro stored = *box<Kelvaro>().get(k.id);
    EXPECT_EQ(stored.orderField, QStringLiteral("meter.area"));
    EXPECT_EQ(stored.orderType, QStringLiteral("asc"));
    // The stored 900 belonged to the old order and would point at other files now, so sorting sets
    // it to 0. The row itself remains, hence the dereference.
    EXPECT_EQ(binderScrollPosition(local.entityBox<FileRepository>(), k.id)->position, 0);

    h->add(FileListSortChosen{QStringLiteral("meter.area"), QStringLiteral("desc")});
    areas.clear();
    for (const FileItem &f : h->state().files) areas.push_back(*f.file.area);
    // Reverse iterators turn the check into one for falling order.
    EXPECT_TRUE(std::is_sorted(areas.rbegin(), areas.rend()));
    // No field and no direction: the newest first.
    h->add(FileListSortChosen{QString(), QString()});
    // f-4 was registered last and so has the latest date.
    EXPECT_EQ(ids(h->state()).front(), QStringLiteral("f-4"));
}

TEST_F(FileListHolderTest, ScrollRestoreLoadsThePagesAboveTheStoredPosition) {
    const Kelvaro k = binder(1, 50, QStringLiteral("k-1"));
    files(450, 1, 50, QStringLiteral("f"));
    // Three files to a row. The grid must be set before the start, since the holder works out the
    // number of pages from it.
    grid = FileListGrid{3, 99.5};
    // The files above the position are rounded up to whole pages, with at least one. 3300 is 33
    // rows or 99 files, so 1 page; 3500 is 35 rows or 105 files, so 2; 10000 is exactly 300 files,
    // so 3; 14000 is 420 files, so 5.
    struct Case {
        double position;
        int pages;
    };
    // 100 per card row of 3: rows above × 3 files.
    for (const Case &c : std::vector<Case>{{0, 1}, {3300, 1}, {3500, 2}, {10000, 3}, {14000, 5}}) {
        SCOPED_TRACE(c.position);
        storeScrollPosition(k.id, c.position);
        auto h = started(binderList(k));
        std::vector<double> moves;
        QObject::connect(h->state().scrollController.get(), &FileListScrollController::jumpRequested,
                         [&](double to) { moves.push_back(to); });
        // The jump comes through the event loop after the start, so connecting here is early
        // enough. Position 0 needs no jump, and the second operand lets that case pass when the
        // wait ends without one.
        ASSERT_TRUE(waitFor([&] { return !moves.empty(); }) || c.position == 0);
        EXPECT_EQ(h->state().page, c.pages);
        // Five pages would be 500 files, but 450 are stored, so the last page is a short one.
        EXPECT_EQ(h->state().files.size(), std::min<std::size_t>(450, std::size_t(c.pages) * 100));
        if (!moves.empty()) {
            EXPECT_EQ(moves.back(), c.position);
        }
    }
}

TEST_F(FileListHolderTest, TabsAndTradeTypes) {
    files(103, 1, 50, QStringLiteral("sale-flat"));
    files(2, 1, 51, QStringLiteral("sale-villa"));
    files(4, 2, 51, QStringLiteral("rent-villa"));
    auto h = started(filteredList(1));
    EXPECT_EQ(h->state().tabs[0].count, 103u);
    EXPECT_EQ(h->state().tabs[1].count, 2u);
    EXPECT_TRUE(h->state().hasMore);
    // Another trade type's first page says for itself whether more follow.
    h->add(FileListTradeTypeChosen{2});
    // The chosen tab is still property type 50, which has no rent files. The flag must come from
    // this empty page; keeping the true of the sale list would promise pages that do not exist.
    EXPECT_EQ(h->state().files.size(), 0u);
    EXPECT_FALSE(h->state().hasMore);
    h->add(FileListTradeTypeChosen{1});
    EXPECT_TRUE(h->state().hasMore);
    h->add(FileListTabChosen{h->state().tabs[1]});
    EXPECT_EQ(h->state().propertyType, 51);
    EXPECT_FALSE(h->state().tabs[0].selected);
    EXPECT_TRUE(h->state().tabs[1].selected);
    EXPECT_EQ(h->state().files.size(), 2u);

    // The chosen tab outlasts a change of trade type: property type 51 stays selected while its
    // count goes from 2 sale files to 4 rent files.
    h->add(FileListTradeTypeChosen{2});
    EXPECT_EQ(h->state().tradeType, 2);
    EXPECT_TRUE(h->state().tabs[1].selected);
    EXPECT_EQ(h->state().tabs[1].count, 4u);
    EXPECT_EQ(h->state().files.size(), 4u);
    EXPECT_FALSE(h->state().hasMore);

    // -1 adds the trades together: 2 sale and 4 rent files give 6 for property type 51, and 50
    // keeps its 103.
    h->add(FileListTradeTypeChosen{-1});
    EXPECT_EQ(h->state().tabs[1].count, 6u);
    EXPECT_EQ(h->state().tabs[0].count, 103u);
    EXPECT_EQ(h->state().files.size(), 6u);
    // The same trade type again changes nothing.
    const auto scroll = h->state().scrollController;
    h->add(FileListTradeTypeChosen{-1});
    // An unchanged controller shows that the list was not loaded again, so the reader's scroll
    // position is kept.
    EXPECT_EQ(h->state().scrollController, scroll);
}

TEST_F(FileListHolderTest, AnAgentSeesTheFilesOfTheSharedBindersOnly) {
    const Kelvaro shared = binder(1, 50, QStringLiteral("k-shared"), QStringList{QStringLiteral("u-agent")});
    // This binder has no access list and its cabinet is not shared, so the 30 rent files must stay
    // out of the agent's counts, lists and searches.
    const Kelvaro hidden = binder(2, 50, QStringLiteral("k-hidden"));
    cabinet({shared}, true);
    cabinet({hidden}, false);
    files(150, 1, 50, QStringLiteral("sale"));
    files(30, 2, 50, QStringLiteral("rent"));
    oneFile(3, 50, QStringLiteral("partner"));
    signInAsAgent();

    auto filtered = started(filteredList(-1));
    EXPECT_EQ(filtered->state().tabs[0].count, 150u);
    EXPECT_EQ(filtered->state().tabs[1].count, 0u);
    EXPECT_TRUE(filtered->state().hasMore);
    filtered->add(FileListNextPageRequested{});
    EXPECT_EQ(filtered->state().files.size(), 150u);
    for (const FileItem &f : filtered->state().files) EXPECT_EQ(f.file.tradeType, 1);

    auto search = started(searchList(-1, 50, {item("meter.area", QStringLiteral("0"))}));
    // Clearing the filters makes the holder count again and write the count into the title, which
    // is how the test reads the total without paging.
    search->add(FileListFiltersCleared{});
    EXPECT_EQ(search->state().title, QStringLiteral("تعداد 150 فایل پیدا شد"));
    // The quick search goes through the same binders.
    search->add(FileListQuickSearchShown{true});
    // Codes 1 to 150 are the sale files and 151 to 180 the rent files, so 160 exists in the store
    // but lies outside the shared binder. An empty result shows that the search does not reach
    // past it.
    search->state().searchController->text = QString::number(160);
    search->add(FileListQuickSearchSubmitted{});
    EXPECT_TRUE(search->state().files.empty());

    // A related-files list of a rent request pages through the binders too.
    const File request = oneFile(6, 50, QStringLiteral("req"));
    FileListArgs match;
    match.matchFileId = std::int64_t(request.id);
    match.pageTitle = QStringLiteral("مرتبط");
    auto related = started(match);
    // A rent request has trade type 6 and its counterpart is 2. The 30 files of that type belong
    // to the hidden binder, so the agent's list is empty.
    EXPECT_EQ(related->state().tradeType, 2);
    EXPECT_TRUE(related->state().files.empty());

    // The owner sees them all.
    local.currentUser = owner;
    auto ownerSearch = started(searchList(-1, 50, {item("meter.area", QStringLiteral("0"))}));
    ownerSearch->add(FileListFiltersCleared{});
    // 150 sale, 30 rent, the partner file and the rent request added above make 182.
    EXPECT_EQ(ownerSearch->state().title, QStringLiteral("تعداد 182 فایل پیدا شد"));
}

TEST_F(FileListHolderTest, RelatedFilesStartFromTheCounterpartWithTheirVisitResults) {
    const File offer = oneFile(1, 50, QStringLiteral("offer"), [](File &f) {
        f.price2 = 1000;
        f.districts = QStringList{QStringLiteral("d-1")};
    });
    // Each request tests one rule. This one agrees in price and district; the next has no district
    // and still passes; "dear" fails on price and "villa" on property type.
    const File near = oneFile(5, 50, QStringLiteral("near"), [](File &f) {
        f.price2 = 1050;
        f.districts = QStringList{QStringLiteral("d-1")};
    });
    oneFile(5, 50, QStringLiteral("no-district"), [](File &f) { f.price2 = 950; });
    oneFile(5, 50, QStringLiteral("dear"), [](File &f) { f.price2 = 5000; });
    oneFile(5, 51, QStringLiteral("villa"), [](File &f) { f.price2 = 1000; });
    MatchTag tag;
    tag.propertyType = 50;
    // The tag joins the two files by server id, the offer on one side and the request on the
    // other, so the result can be shown on whichever file is listed.
    tag.propertyFileId = QStringLiteral("offer");
    tag.requestFileId = QStringLiteral("near");
    tag.result = VisitResult::visited;
    box<MatchTag>().put(tag);
    FileListArgs a;
    a.matchFileId = std::int64_t(offer.id);
    a.pageTitle = QStringLiteral("مرتبط");
    auto h = started(a);
    const FileListState &s = h->state();
    EXPECT_EQ(s.tradeType, 5);
    EXPECT_EQ(s.propertyType, 50);
    ASSERT_TRUE(s.matchSource);
    EXPECT_EQ(s.matchSource->file.serverId, QStringLiteral("offer"));
    ASSERT_EQ(s.filters.size(), 2u);
    EXPECT_EQ(s.filters[0].key, QStringLiteral("price.price_2"));
    EXPECT_EQ(s.filters[1].key, QStringLiteral("district_array"));
    std::vector<QString> shown = ids(s);
    // Sorted because the test is about which files match, not their order.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("near"), QStringLiteral("no-district")}));
    for (const FileItem &f : s.files)
        EXPECT_EQ(f.visitResult, f.file.serverId == QStringLiteral("near") ? VisitResult::visited : VisitResult::unknown);
    h->add(FileListMatchFiltersReturned{std::vector<FilterItem>{}, false});
    // Without the price filter "dear" joins the other two. "villa" stays out, since the property
    // type belongs to the list and is not one of the filters.
    EXPECT_EQ(h->state().files.size(), 3u);
    EXPECT_TRUE(h->state().filters.empty());
    // No filters together with true brings back the two derived from the source file, and the list
    // shrinks to 2 again.
    h->add(FileListMatchFiltersReturned{std::nullopt, true});
    EXPECT_EQ(h->state().filters.size(), 2u);
    EXPECT_EQ(h->state().files.size(), 2u);
}

TEST_F(FileListHolderTest, FiltersRemovedOrClearedCountTheRest) {
    files(5, 1, 50, QStringLiteral("small"), [](File &f, int) { f.area = 60; });
    files(3, 1, 50, QStringLiteral("big"), [](File &f, int) { f.area = 200; });
    FilterItem locked = item("label", QStringLiteral("5"));
    locked.isDefault = true;
    auto h = started(searchList(1, 50, {item("meter.area", QStringLiteral("100"), QStringLiteral("300")), locked}));
    // No file has label 5, so the two filters together match nothing, although three files lie in
    // the area range.
    EXPECT_EQ(h->state().files.size(), 0u);
    // The index counts from 0, so this removes the label filter, and its isDefault flag does not
    // prevent that. The area range of 100 to 300 remains and matches the 3 files of area 200.
    h->add(FileListFilterRemoved{1});
    EXPECT_EQ(h->state().title, QStringLiteral("تعداد 3 فایل پیدا شد"));
    EXPECT_EQ(h->state().filters.size(), 1u);
    // An index past the end is ignored, and the remaining filter stays.
    h->add(FileListFilterRemoved{5});
    EXPECT_EQ(h->state().filters.size(), 1u);
    h->add(FileListFiltersCleared{});
    EXPECT_TRUE(h->state().filters.empty());
    EXPECT_EQ(h->state().title, QStringLiteral("تعداد 8 فایل پیدا شد"));
    EXPECT_EQ(h->state().files.size(), 8u);
}

TEST_F(FileListHolderTest, ScrollButtonAndVisitTab) {
    files(2, 1, 50, QStringLiteral("f"));
    auto h = started(searchList(1, 50, {}));
    h->add(FileListScrollTopButtonSet{true});
    EXPECT_TRUE(h->state().showScrollTop);
    // The start had set listReplaced. A change that touches just the button must clear it, so that
    // the page does not treat the same files as a new list.
    EXPECT_FALSE(h->state().listReplaced);
    h->add(FileListVisitTabChosen{2});
    EXPECT_EQ(h->state().visitTab, 2);
    std::vector<double> moves;
    // Connected to the controller in use at this moment; one replaced by a later load would no
    // longer report the jump.
    QObject::connect(h->state().scrollController.get(), &FileListScrollController::jumpRequested,
                         [&](double to) { moves.push_back(to); });
    h->add(FileListScrollToTopRequested{});
    EXPECT_EQ(moves, std::vector<double>{0});
}

// Uses a store of its own rather than the fixture, whose trade types are stored in key order and
// could not tell store order from key order. Here key 2 goes in before key 1, with a property type
// between them that must be left out.
TEST(FileListTradeTypes, TheStoredTradeTogglesInStoreOrder) {
    QTemporaryDir dir;
    LocalStore local;
    local.open(dir.path() + QStringLiteral("/obx"));
    for (auto [key, parent, title] : std::vector<std::tuple<int, const char *, const char *>>{
             {2, "trade", "اجاره"}, {50, "property", "آپارتمان"}, {1, "trade", "فروش"}}) {
        FormToggle t;
        t.key = key;
        t.parentKey = QString::fromLatin1(parent);
        t.title = QString::fromUtf8(title);
        local.store()->box<FormToggle>().put(t);
    }
    std::vector<QString> titles;
    for (const FormToggle &t : loadTradeTypes(local.entityBox<FormRepository>())) titles.push_back(*t.title);
    EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("اجاره"), QStringLiteral("فروش")}));
}

}  // namespace
}  // namespace kelvaro::test
