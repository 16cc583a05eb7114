// The file list page offscreen through QTest: nothing before the list starts, the binder list's
// bars and buttons, the empty-list pictures, the trade-type and private-files menus, a search
// result's chips and actions, the tab strip, the quick search, and the sort sheet.

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "common/text_format.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "data/sync/binders/binder_titles.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "file_list_fixture.h"
#include "features/file_list/file_list_body.h"
#include "features/file_list/file_list_page.h"

namespace kelvaro::test {
namespace {

// The pages are children of one shell window, which gives them a size to lay out in and owns them.
// Tests hold plain pointers to pages and delete none themselves.
class FileListPageTest : public FileListTest {
protected:
    // The shell has to be shown: in Qt a child's isVisible() is true only when its parents are
    // shown too, and the check of the table header relies on that.
    void SetUp() override {
        FileListTest::SetUp();
        shell = std::make_unique<QWidget>();
        shell->resize(900, 700);
        shell->show();
    }
    // findChildren hands back its own list, so deleting dialogs does not disturb the loop.
    // Resetting the shell then destroys the pages while the store and the emitter they were given
    // still exist.
    void TearDown() override {
        for (SearchDialog *d : shell->findChildren<SearchDialog *>()) delete d;
        shell.reset();
    }
    // Passes the arguments on as route text, so they are turned into JSON and read back by the
    // page instead of being handed over as an object.
    FileListPage *open(const FileListArgs &args) {
        return openText(QString::fromStdString(args.toRouteMap().dump()));
    }
    // Pass false for waitForStart when the arguments cannot be read: the status then stays at open
    // and the wait would run to its limit. The hooks default to empty and matter for the channel
    // page.
    FileListPage *openText(const QString &text, bool waitForStart = true, FileListPageHooks hooks = {}) {
        FileListServices s;
        s.local = &local;
        s.emitter = &emitter_;
        auto *page = new FileListPage(std::move(s), text, std::move(hooks), shell.get());
        page->resize(shell->size());
        page->show();
        // Leaving the open status marks the start. The result of the wait is not checked here, so
        // a page that did not start shows up in the test's own expectations.
        if (waitForStart) waitFor([&] { return page->holder()->state().status != FileListStatus::open; });
        // Lets posted events, such as layout requests, run before the test looks at the widgets.
        QCoreApplication::processEvents();
        return page;
    }
    // The labels of the menu in front, and a tap on one of them.
    QStringList menuLabels(FileListPage *page) {
        // Without a dialog the list stays empty, so a menu that failed to open shows up as a wrong
        // list of labels and not as a crash.
        QStringList out;
        if (SearchDialog *d = page->lastDialog())
            for (MenuRow *row : d->findChildren<MenuRow *>()) out << row->entry().label;
        return out;
    }
    // Answers false when there is no dialog or no row with that label, and the callers assert on
    // it, so a missing entry stops the test before it reads a state nobody changed. It returns
    // straight after the click because the choice may close the menu whose rows the loop walks
    // over.
    bool pick(FileListPage *page, const QString &label) {
        SearchDialog *d = page->lastDialog();
        if (!d) return false;
        for (MenuRow *row : d->findChildren<MenuRow *>()) {
            if (row->entry().label == label) {
                QTest::mouseClick(row, Qt::LeftButton);
                QCoreApplication::processEvents();
                return true;
            }
        }
        return false;
    }
    // The binder's arguments come from binderFileListArgs, the application's own builder, with the
    // title set on top.
    FileListArgs binderList(const Kelvaro &k) {
        FileListArgs a = binderFileListArgs(KelvaroListItem{k, &local.entityBox<KelvaroRepository>()});
        a.pageTitle = QStringLiteral("زونکن");
        return a;
    }
    std::unique_ptr<QWidget> shell;
};

// The filters value is a number where a list belongs, so the arguments cannot be read and the list
// does not start. Without a start the page builds neither its scaffold nor its body.
TEST_F(FileListPageTest, BadArgumentsShowNothingNotEvenTheFrame) {
    auto *page = openText(QStringLiteral("{\"filters\": 3}"), false);
    EXPECT_EQ(page->holder()->state().status, FileListStatus::open);
    EXPECT_EQ(page->scaffold(), nullptr);
    EXPECT_EQ(page->listBody(), nullptr);
}

// One page is walked through all its bars in turn, so each step relies on the one before having
// put the list back: three plain files shown and the main bar in front.
TEST_F(FileListPageTest, TheBinderListsBarsFollowTheState) {
    const Kelvaro k = binder(1, 50, QStringLiteral("k-1"));
    files(3, 1, 50, QStringLiteral("f"));
    // The callback adjusts each file before it is stored. These two are binned, so the list shows
    // the three f files and the badge reads 2.
    files(2, 1, 50, QStringLiteral("b"), [](File &f, int) { f.recycleBin = true; });
    agent.parentId.setTargetId(owner.id);
    auto *page = open(binderList(k));
    ASSERT_NE(page->scaffold(), nullptr);
    FileListBarStack *bars = page->barStack();
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->shownBar(), FileListBar::main);
    FileListAppBar *main = bars->appBar();
    // The owner of an agency with a member sees the private files and the bin with its count.
    EXPECT_TRUE(main->button(QStringLiteral("private"))->isVisibleTo(main));
    EXPECT_TRUE(main->button(QStringLiteral("bin"))->isVisibleTo(main));
    EXPECT_EQ(main->findChild<AppText *>(QStringLiteral("binBadge"))->fullText(), QStringLiteral("2"));

    QTest::mouseClick(main->button(QStringLiteral("pin")), Qt::LeftButton);
    EXPECT_EQ(page->holder()->state().status, FileListStatus::pinMode);
    EXPECT_EQ(main->iconColour(QStringLiteral("pin")), kActiveRed);
    // Nothing pinned: the pins' own picture.
    EXPECT_TRUE(page->placeholder()->isVisibleTo(page));
    // Goes from pin mode straight to bin mode with one tap: the pin icon loses its red, and the
    // empty picture gives way to the two binned files.
    QTest::mouseClick(main->button(QStringLiteral("bin")), Qt::LeftButton);
    EXPECT_EQ(page->holder()->state().status, FileListStatus::binMode);
    EXPECT_NE(main->iconColour(QStringLiteral("pin")), kActiveRed);
    EXPECT_FALSE(page->placeholder()->isVisibleTo(page));
    // A second tap on the same button leaves bin mode, and the three plain files are back.
    QTest::mouseClick(main->button(QStringLiteral("bin")), Qt::LeftButton);
    EXPECT_EQ(page->holder()->state().files.size(), 3u);

    QTest::mouseClick(main->button(QStringLiteral("search")), Qt::LeftButton);
    EXPECT_EQ(bars->shownBar(), FileListBar::quickSearch);
    QLineEdit *field = bars->searchBar()->input()->lineEdit();
    EXPECT_EQ(field->placeholderText(), kQuickSearchHint);
    // Types the second file's automatic code in Persian digits, so the search has to turn them
    // into a number before it can match. One file is left because the code belongs to one file.
    field->insert(asciiToPersianDigits(QString::number(page->holder()->state().files[1].file.autoCode)));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(page->holder()->state().files.size(), 1u);
    // Closing the bar also drops the search itself: all three files return, not just the main bar.
    QTest::mouseClick(bars->searchBar()->closeButton(), Qt::LeftButton);
    EXPECT_EQ(bars->shownBar(), FileListBar::main);
    EXPECT_EQ(page->holder()->state().files.size(), 3u);

    // The title opens the colour labels.
    QTest::mouseClick(page->scaffold()->headerBar()->titleView(), Qt::LeftButton);
    EXPECT_EQ(bars->shownBar(), FileListBar::labels);
    // The title bar took the outlined icon: it was built again.
    QCoreApplication::processEvents();
    ASSERT_NE(bars->labelBar()->dot(6), nullptr);
    // Choosing a colour sets the label code and moves the mark, so dot 2 is selected and dot 6 is
    // not.
    QTest::mouseClick(bars->labelBar()->dot(2), Qt::LeftButton);
    EXPECT_EQ(page->holder()->state().labelCode, 2);
    EXPECT_TRUE(bars->labelBar()->dot(2)->selected());
    EXPECT_FALSE(bars->labelBar()->dot(6)->selected());
    // The title view is asked for again instead of being kept from the first tap, since the title
    // bar has been built anew in between and an old pointer could be stale.
    QTest::mouseClick(page->scaffold()->headerBar()->titleView(), Qt::LeftButton);
    EXPECT_EQ(bars->shownBar(), FileListBar::main);
    // The dots go after the slide.
    EXPECT_TRUE(waitFor([&] { return !bars->labelBar()->dotsPresent(); }));
}

TEST_F(FileListPageTest, ScrollingTheListLoadsTheNextPageAndShowsTheWayBack) {
    const Kelvaro k = binder(1, 50, QStringLiteral("k-1"));
    // At 100 files a page, 250 files make two full pages and a half one, so the next load must
    // bring the count to exactly 200 and still leave more to come.
    files(250, 1, 50, QStringLiteral("f"));
    auto *page = open(binderList(k));
    ASSERT_NE(page->fileBody(), nullptr);
    QScrollArea *scroll = page->fileBody()->scrollArea();
    ASSERT_NE(scroll, nullptr);
    // Until the cards are laid out the scroll range is 0, and setting the bar to its maximum would
    // move nothing and so load nothing.
    ASSERT_TRUE(waitFor([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
    EXPECT_EQ(page->holder()->state().files.size(), 100u);
    // Reaching the end is what asks for the next page. It also takes the list far enough from the
    // top for the button that leads back.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_TRUE(waitFor([&] { return page->holder()->state().files.size() == 200u; }));
    EXPECT_TRUE(page->holder()->state().showScrollTop);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->scrollTopButton()->isVisibleTo(page));
    // The binder keeps where its list stands.
    EXPECT_GT(binderScrollPosition(local.entityBox<FileRepository>(), k.id)->position, 300);
    QTest::mouseClick(page->scrollTopButton(), Qt::LeftButton);
    // The way back is awaited rather than read at once, as the bar need not be at 0 right after
    // the click.
    EXPECT_TRUE(waitFor([&] { return scroll->verticalScrollBar()->value() == 0; }));
    EXPECT_FALSE(page->holder()->state().showScrollTop);
}

// The bar is worked out from three flags of the state, so the cases need no page: a plain state is
// filled and passed to visibleBar.
TEST_F(FileListPageTest, WhichBarStands) {
    struct Case {
        bool selection, search, labels;
        FileListBar bar;
    };
    // The flags stand in the order selection, search, labels. A selection wins over both others, a
    // single open bar is shown by itself, and search and labels open together give none.
    for (const Case &c : std::vector<Case>{{true, true, true, FileListBar::selection},
                                           {false, false, false, FileListBar::main},
                                           {false, true, false, FileListBar::quickSearch},
                                           {false, false, true, FileListBar::labels},
                                           {false, true, true, FileListBar::none}}) {
        FileListState s;
        s.selectionMode = c.selection;
        s.searchBarOpen = c.search;
        s.labelBarOpen = c.labels;
        EXPECT_EQ(visibleBar(s), c.bar);
    }
}

TEST_F(FileListPageTest, EmptyListPictures) {
    struct Case {
        FileListStatus status;
        QString placeholder;
        QString want;
    };
    // Bin and pin mode have pictures of their own, and the bin's wins even when the list brings a
    // placeholder. In normal mode the list's placeholder is used as it stands, without the /a
    // folder in front; private mode without one falls back to the binder picture.
    for (const Case &c : std::vector<Case>{
             {FileListStatus::binMode, QStringLiteral("/own.webp"), QStringLiteral("/a/image/placeholder/bin_empty.webp")},
             {FileListStatus::pinMode, QString(), QStringLiteral("/a/image/placeholder/pin_empty.webp")},
             {FileListStatus::normal, QStringLiteral("/own.webp"), QStringLiteral("/own.webp")},
             {FileListStatus::isPrivateMode, QString(), QStringLiteral("/a/image/placeholder/kelvaro_empty.webp")}}) {
        FileListState s;
        s.status = c.status;
        s.placeholderImage = c.placeholder;
        EXPECT_EQ(emptyListPicture(s, QStringLiteral("/a")), c.want);
    }
}

// The two kinds of files differ in trade type, 2 for sale and 3 for rent, so the count tells which
// choice took effect.
TEST_F(FileListPageTest, TradeTypeMenusAndTheTitleChip) {
    files(2, 1, 50, QStringLiteral("sale"));
    files(3, 2, 50, QStringLiteral("rent"));
    FileListArgs filtered;
    filtered.isFiltered = true;
    filtered.pageTitle = QStringLiteral("همه فایل ها");
    auto *page = open(filtered);
    ASSERT_NE(page->tradeChip(), nullptr);
    EXPECT_EQ(page->tradeChip()->text(), kAllTradesLabel);
    EXPECT_EQ(page->tabStrip()->tabCount(), 19);
    QTest::mouseClick(page->tradeChip(), Qt::LeftButton);
    const QStringList labels = menuLabels(page);
    // The entry for all trades comes first and 16 trade types follow. Sale is at 1 and archived
    // sale at 9, so a change in the order of the menu fails here.
    ASSERT_EQ(labels.size(), 17);
    EXPECT_EQ(labels[0], kAllTradesLabel);
    EXPECT_EQ(labels[1], QStringLiteral("فروش"));
    EXPECT_EQ(labels[9], QStringLiteral("بایگانی فروش"));
    // Rent has trade code 2 and three stored files. The chip takes over the chosen label, and
    // choosing all trades later sets the code to -1, not 0.
    ASSERT_TRUE(pick(page, QStringLiteral("اجاره")));
    EXPECT_EQ(page->holder()->state().tradeType, 2);
    EXPECT_EQ(page->tradeChip()->text(), QStringLiteral("اجاره"));
    EXPECT_EQ(page->holder()->state().files.size(), 3u);
    QTest::mouseClick(page->tradeChip(), Qt::LeftButton);
    ASSERT_TRUE(pick(page, kAllTradesLabel));
    EXPECT_EQ(page->holder()->state().tradeType, -1);

    // A tap on a tab.
    QTest::mouseClick(page->tabStrip()->tab(1), Qt::LeftButton);
    EXPECT_EQ(page->holder()->state().propertyType, 51);

    // The channel's menu has no entry for all trades: it starts with sale. Labels and codes are
    // parallel lists, so the entry at one index needs its code at the same index, here from 1 to
    // 4.
    const TradeMenu channel = channelTradeMenu();
    EXPECT_EQ(channel.labels.size(), 4u);
    EXPECT_EQ(channel.labels.front(), QStringLiteral("فروش"));
    EXPECT_EQ(channel.codes.front(), 1);
    EXPECT_EQ(channel.codes.back(), 4);
}

TEST_F(FileListPageTest, AChannelListWithItsBarAndFourTradeTypes) {
    files(2, 1, 50, QStringLiteral("sale"));
    files(1, 4, 50, QStringLiteral("pre"));
    FileListArgs a;
    a.channelPage = true;
    a.tradeType = 1;
    a.pageTitle = QStringLiteral("آگهی های کانال");
    FileListPageHooks hooks;
    // The channel's name comes from this hook and not from the arguments. The second string of the
    // pair is left empty here.
    hooks.channel = [] { return std::pair<QString, QString>{QStringLiteral("کانال املاک"), QString()}; };
    auto *page = openText(QString::fromStdString(a.toRouteMap().dump()), true, hooks);
    ASSERT_NE(page->channelBar(), nullptr);
    EXPECT_EQ(page->channelBar()->titleView()->fullText(), QStringLiteral("کانال املاک"));
    // The owner manages the channel.
    EXPECT_TRUE(page->channelBar()->settingsButton()->isVisibleTo(page->channelBar()));
    EXPECT_TRUE(page->channelBar()->editButton()->isVisibleTo(page->channelBar()));
    ASSERT_NE(page->tabStrip(), nullptr);
    EXPECT_EQ(page->tabStrip()->tabCount(), 19);
    // On a channel page the header's title opens the trade-type menu, whereas on a binder's list
    // the same tap opens the colour labels.
    QTest::mouseClick(page->scaffold()->headerBar()->titleView(), Qt::LeftButton);
    EXPECT_EQ(menuLabels(page), (QStringList{QStringLiteral("فروش"), QStringLiteral("اجاره"), QStringLiteral("مشارکت"),
                                             QStringLiteral("پیش فروش")}));
    // The list starts on trade type 1, which matches the two sale files; choosing pre-sale
    // switches to code 4 and leaves the single pre-0.
    ASSERT_TRUE(pick(page, QStringLiteral("پیش فروش")));
    EXPECT_EQ(page->holder()->state().tradeType, 4);
    EXPECT_EQ(ids(page->holder()->state()), std::vector<QString>{QStringLiteral("pre-0")});
}

TEST_F(FileListPageTest, ThePrivateFilesMenuOfTheOwner) {
    const Kelvaro k = binder(1, 50, QStringLiteral("k-1"));
    // The menu lists members by their full name, so the agent's stored record is given one before
    // the page opens. The record is a copy and takes effect with put.
    User named = *box<User>().get(agent.id);
    named.fullName = QStringLiteral("سارا احمدی");
    box<User>().put(named);
    files(2, 1, 50, QStringLiteral("f"));
    // A private file belongs to the agent set on it. Choosing her entry must show this file alone
    // and leave out the two plain ones.
    files(1, 1, 50, QStringLiteral("hers"), [&](File &f, int) {
        f.isPrivate = true;
        f.agentId.setTargetId(agent.id);
    });
    auto *page = open(binderList(k));
    QTest::mouseClick(page->barStack()->appBar()->button(QStringLiteral("private")), Qt::LeftButton);
    EXPECT_EQ(menuLabels(page), (QStringList{kAllFilesEntry, kManagerEntry, QStringLiteral("سارا احمدی")}));
    ASSERT_TRUE(pick(page, QStringLiteral("سارا احمدی")));
    EXPECT_EQ(page->holder()->state().status, FileListStatus::isPrivateMode);
    // The state keeps the agent's store id, not the name that was tapped, so two members of the
    // same name would still be told apart.
    EXPECT_EQ(page->holder()->state().privateAgentId, std::int64_t(agent.id));
    EXPECT_EQ(ids(page->holder()->state()), std::vector<QString>{QStringLiteral("hers-0")});
    QTest::mouseClick(page->barStack()->appBar()->button(QStringLiteral("private")), Qt::LeftButton);
    ASSERT_TRUE(pick(page, kAllFilesEntry));
    EXPECT_EQ(page->holder()->state().status, FileListStatus::normal);
}

// The area of 100 lies between 50 and 150, so all four files meet that condition, while label 4 is
// set on the first two. Two files are therefore found at first, and four once the label condition
// is removed.
TEST_F(FileListPageTest, SearchChipsAndActions) {
    files(4, 1, 50, QStringLiteral("f"), [](File &f, int i) {
        f.area = 100;
        f.label = i < 2 ? 4 : 1;
    });
    FilterItem area = item("meter.area", QStringLiteral("50"), QStringLiteral("150"));
    area.title = QStringLiteral("متراژ زمین از 50 تا 150");
    area.isDefault = true;
    FilterItem label = item("label", QStringLiteral("4"));
    FileListArgs a;
    a.isSearch = true;
    a.tradeType = 1;
    a.propertyType = 50;
    a.filters = {area, label};
    a.pageTitle = QStringLiteral("جستجو");
    auto *page = open(a);
    // The same pointer is used after conditions have been removed, so the row of chips has to
    // refill itself and not be replaced by a new widget.
    SearchFilterChips *chips = page->chips();
    ASSERT_NE(chips, nullptr);
    // Trade type and property type take chips 0 and 1 and the filters follow in their given order,
    // so the area is chip 2 and the label chip 3.
    EXPECT_EQ(chips->chipCount(), 4);
    EXPECT_EQ(chips->chip(0)->findChild<AppText *>()->fullText(), QStringLiteral("فروش"));
    EXPECT_EQ(chips->chip(1)->findChild<AppText *>()->fullText(), QStringLiteral("آپارتمان"));
    // The default condition stays; the label condition shows its dot and can go.
    EXPECT_EQ(chips->removeMark(2), nullptr);
    ASSERT_NE(chips->removeMark(3), nullptr);
    EXPECT_NE(chips->chip(3)->findChild<ColorDot *>(), nullptr);
    EXPECT_EQ(page->holder()->state().files.size(), 2u);
    QTest::mouseClick(chips->removeMark(3), Qt::LeftButton);
    EXPECT_EQ(chips->chipCount(), 3);
    EXPECT_EQ(page->holder()->state().title, QStringLiteral("تعداد 4 فایل پیدا شد"));
    // The first action leaves two of the three remaining chips.
    QTest::mouseClick(page->searchActions()->button(0), Qt::LeftButton);
    EXPECT_EQ(chips->chipCount(), 2);
    // The sort action opens the sheet over the list's codes.
    QTest::mouseClick(page->searchActions()->button(2), Qt::LeftButton);
    ASSERT_NE(page->lastDialog(), nullptr);
    auto *sheet = page->lastDialog()->findChild<SortSheet *>();
    ASSERT_NE(sheet, nullptr);
    // Choosing a field and a direction takes effect with the save button, which hands both to the
    // list. In ascending order of the automatic code f-0 comes first.
    sheet->chooseField(QStringLiteral("code.auto"));
    sheet->chooseDirection(QStringLiteral("asc"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(page->holder()->state().orderField, QStringLiteral("code.auto"));
    EXPECT_EQ(page->holder()->state().orderType, QStringLiteral("asc"));
    EXPECT_EQ(ids(page->holder()->state()).front(), QStringLiteral("f-0"));
}

// The mode lives in the stored settings, so each tap is checked twice: in the settings read back
// from the box and in the body, which must redraw itself without being reopened.
TEST_F(FileListPageTest, TheDisplayModeSwitchTurnsCardsIntoTableRowsAndBack) {
    auto &settings = local.entityBox<SettingsRepository>();
    Settings row = getSettings(settings);
    // A freshly made template shows cards, as the check after opening demands. It has to be stored
    // and the settings reloaded before the page opens, since the page takes its first mode from
    // them.
    row.fileItemTemplateId.setTarget(FileItemTemplate{});
    storeEntity(settings, row);
    reloadSettings(settings);
    files(3, 1, 50, QStringLiteral("f"));
    FileListArgs a;
    a.isSearch = true;
    a.tradeType = 1;
    a.propertyType = 50;
    a.pageTitle = QStringLiteral("جستجو");
    auto *page = open(a);
    ASSERT_NE(page->searchActions(), nullptr);
    ASSERT_FALSE(page->fileBody()->rowMode());
    QTest::mouseClick(page->searchActions()->button(3), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(getSettings(settings).fileItemTemplateId.target()->isRow);
    EXPECT_TRUE(page->fileBody()->rowMode());
    EXPECT_TRUE(page->fileBody()->header()->isVisible());
    // In row mode each item is 64 high, a fixed height of the layout and not one measured from the
    // text.
    EXPECT_DOUBLE_EQ(page->fileBody()->currentLayout().itemHeight, 64);
    QTest::mouseClick(page->searchActions()->button(3), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(getSettings(settings).fileItemTemplateId.target()->isRow);
    EXPECT_FALSE(page->fileBody()->rowMode());
}

TEST(FileListSortSheet, TheFieldsOfAListsCodes) {
    struct Case {
        std::int64_t trade, property;
        std::vector<const char *> labels;
    };
    // Trade and property type together choose the rows. Type 53 under trade 1 has no building
    // area, trades 2 and 14 name deposit and rent where sales name price per metre and total, and
    // the codes 0 and 0 give the sales rows with the room count.
    const std::vector<Case> cases{
        {1, 53, {"پیشفرض", "کد فایل", "متراژ زمین", "قیمت هر متر", "مبلغ کل", "تاریخ ثبت"}},
        {1, 54, {"پیشفرض", "کد فایل", "متراژ بنا", "متراژ زمین", "قیمت هر متر", "مبلغ کل", "تاریخ ثبت"}},
        {2, 50, {"پیشفرض", "کد فایل", "متراژ بنا", "متراژ زمین", "تعداد اتاق", "مبلغ رهن", "مبلغ اجاره", "تاریخ ثبت"}},
        {14, 59, {"پیشفرض", "کد فایل", "متراژ بنا", "متراژ زمین", "مبلغ رهن", "مبلغ اجاره", "تاریخ ثبت"}},
        {0, 0, {"پیشفرض", "کد فایل", "متراژ بنا", "متراژ زمین", "تعداد اتاق", "قیمت هر متر", "مبلغ کل", "تاریخ ثبت"}},
    };
    for (const Case &c : cases) {
        // The trace number joins both codes: trade 1 with property 53 gives 153, and 14 with 59
        // gives 1459.
        SCOPED_TRACE(c.trade * 100 + c.property);
        std::vector<QString> got, want;
        for (const SortOption &o : sortFieldOptions(c.trade, c.property)) got.push_back(o.label);
        for (const char *l : c.labels) want.push_back(QString::fromUtf8(l));
        EXPECT_EQ(got, want);
    }
    // The price rows keep their keys whatever they are called.
    EXPECT_EQ(sortFieldOptions(2, 50)[5].key, QStringLiteral("price.price_1"));
    // Row 5 is the deposit under trade 2, yet its key equals that of row 5 under trade 1. The
    // order field is stored by key, so it does not depend on the wording.
    EXPECT_EQ(sortFieldOptions(1, 50)[5].key, QStringLiteral("price.price_1"));
}

// The answers and the close count are declared before the sheet, because its callbacks hold
// references to them and must not outlive them.
TEST(FileListSortSheet, ItAnswersOnlyWhenSaved) {
    std::vector<std::pair<QString, QString>> answers;
    int closed = 0;
    // The sheet starts with a field but no direction, so neither direction row is marked, and none
    // is filled in on the user's behalf.
    SortSheet sheet(SortSheetValues{QStringLiteral("meter.area"), std::nullopt, 1, 50},
                    [&](const QString &f, const QString &d) { answers.emplace_back(f, d); }, [&] { ++closed; });
    EXPECT_TRUE(sheet.fieldRow(QStringLiteral("meter.area"))->property("marked").toBool());
    EXPECT_FALSE(sheet.directionRow(QStringLiteral("asc"))->property("marked").toBool());
    EXPECT_FALSE(sheet.directionRow(QStringLiteral("desc"))->property("marked").toBool());
    // A tap on a row moves the mark and calls nothing: the list of answers is still empty until
    // the save button is clicked.
    QTest::mouseClick(sheet.fieldRow(QStringLiteral("info.room")), Qt::LeftButton);
    EXPECT_TRUE(sheet.fieldRow(QStringLiteral("info.room"))->property("marked").toBool());
    EXPECT_FALSE(sheet.fieldRow(QStringLiteral("meter.area"))->property("marked").toBool());
    EXPECT_TRUE(answers.empty());
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(answers.size(), 1u);
    // The direction nobody chose arrives as an empty string. QString's comparison does not tell a
    // null string from an empty one, so QString() matches either.
    EXPECT_EQ(answers[0], (std::pair<QString, QString>{QStringLiteral("info.room"), QString()}));
}

}  // namespace
}  // namespace kelvaro::test
