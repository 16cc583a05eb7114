// The option chip, the chip grid, the multi-select sheet and the host-tab relabel, driven as a
// user would with QTest; and one screenshot of them by day and by night.

#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "common/navigation.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/file_looks.h"
#include "common/widgets/multi_select_sheet.h"
#include "common/widgets/option_chips.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/text_fields.h"
#include "kit_fixture.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

using FileLooks = KitTest;

// The vector is shared rather than copied, so a test that keeps the pointer reads the ticks made
// in the sheet straight from it. The options start unticked, without a tick hook, and carry their
// title in both text fields.
std::shared_ptr<SelectOptions> optionsNamed(const QStringList &titles) {
    auto options = std::make_shared<SelectOptions>();
    for (const QString &t : titles) options->push_back(SelectOption{t, false, false, t, {}});
    return options;
}

// Labels count from 1 while options are indexed from 0, so index 9 carries the number 10. The
// index lists in the search test rest on this shift.
QStringList numbered(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i) out << QStringLiteral("مشاور %1").arg(i);
    return out;
}

// The selected flags in option order, so one comparison covers both the rows that must be ticked
// and those that must not.
std::vector<bool> ticks(const SelectOptions &options) {
    std::vector<bool> out;
    for (const SelectOption &o : options) out.push_back(o.selected);
    return out;
}

}  // namespace

// Three chips share one tap counter, so the counts run on through the test: 1 after the plain
// chip, 2 after the controlled one, and still 2 after the disabled one. The plain chip flips its
// own state, while the controlled one reports the tap and leaves the decision to its parent.
TEST_F(FileLooks, ChipTapsPlainControlledAndDisabled) {
    int taps = 0;
    OptionChip plain({{1, QStringLiteral("آپارتمان")}, false, false, false, {}, [&] { ++taps; }}, host.get());
    plain.show();
    EXPECT_FALSE(plain.selected());
    clickAt(&plain);
    EXPECT_TRUE(plain.selected());
    EXPECT_EQ(taps, 1);
    // targetFill() is the colour the chip is heading for and holds right after the tap. fill() is
    // the eased colour on its way there, so it is waited for instead.
    EXPECT_EQ(plain.targetFill(), QColor(0x0D, 0x47, 0xA1));
    EXPECT_EQ(plain.textColour(), QColor(Qt::white));
    // The fill eases to the selected colour.
    ASSERT_TRUE(waitUntil([&] { return plain.fill() == QColor(0x0D, 0x47, 0xA1); }));

    bool parentSays = false;
    // The chip is marked as initially selected while the callback answers false. The two disagree
    // on purpose, to show which one a controlled chip follows.
    OptionChip controlled({{2, QStringLiteral("ویلا")}, true, false, true, [&] { return parentSays; }, [&] { ++taps; }},
                          host.get());
    controlled.show();
    EXPECT_FALSE(controlled.selected());  // the parent's word, not initiallySelected
    clickAt(&controlled);
    EXPECT_EQ(taps, 2);
    EXPECT_FALSE(controlled.selected());
    // The tap was reported but the parent still answers false, so the chip must not even start
    // easing towards the selected colour.
    EXPECT_EQ(controlled.targetFill(), AppColors::fieldFillMuted);
    parentSays = true;
    // The parent's answer lives in a local variable that sends no signal, so refresh() is what
    // brings the chip's fill in line with it.
    controlled.refresh();
    EXPECT_TRUE(controlled.selected());
    ASSERT_TRUE(waitUntil([&] { return controlled.fill() == QColor(0x0D, 0x47, 0xA1); }));

    // Initially selected and disabled at once: the tap neither counts nor unselects it, and its
    // fill differs from the selected blue although selected() is true.
    OptionChip disabled({{3, QStringLiteral("زمین")}, true, true, false, {}, [&] { ++taps; }}, host.get());
    disabled.show();
    clickAt(&disabled);
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(disabled.selected());
    EXPECT_NE(disabled.targetFill(), QColor(0x0D, 0x47, 0xA1));
}

TEST_F(FileLooks, ChipGridRowsOfThree) {
    // The counts cover no row, a row begun, a row exactly full, and one item over a full row. (n +
    // 2) / 3 rounds up in whole numbers: 0 gives 0, 3 gives 5 / 3 = 1, 4 gives 6 / 3 = 2 and 7
    // gives 9 / 3 = 3.
    for (int n : {0, 1, 3, 4, 7}) {
        QStringList items;
        for (int i = 0; i < n; ++i) items << QStringLiteral("گزینه %1").arg(i);
        TitledChipGrid grid(items, QStringLiteral("امکانات"), AppColors::blue50, Qt::black, host.get());
        EXPECT_EQ(grid.rowCount(), (n + 2) / 3) << n;
        // Rows are found by object name, so renaming them in the grid breaks this count.
        const QList<QWidget *> rows = grid.findChildren<QWidget *>(QStringLiteral("chipGridRow"));
        EXPECT_EQ(rows.size(), (n + 2) / 3);
        // 5 + title + 5 + 40 a row + one closing 10.
        const int title = grid.layout()->itemAt(1)->sizeHint().height();
        // The title's height depends on the font, so it is read from the layout rather than
        // written as a number. With 4 items there are two rows, and the rest adds up to 5 + 5 + 80
        // + 10 = 100.
        EXPECT_EQ(grid.sizeHint().height(), 5 + title + 5 + 40 * grid.rowCount() + 10) << n;
    }
    InfoPairRow pair(AppColors::blue50, QStringLiteral("نوع معامله"), QStringLiteral("فروش"),
                     QStringLiteral("نوع ملک"), QStringLiteral("آپارتمان"), host.get());
    // Equal minimum and maximum heights mean that no layout can stretch or squeeze the row.
    EXPECT_EQ(pair.minimumHeight(), 60);
    EXPECT_EQ(pair.maximumHeight(), 60);
}

TEST_F(FileLooks, SheetSearchFieldAndHeight) {
    // 7 and 8 stand on either side of the search field's threshold, and 0 checks that an empty
    // list still opens with its select-all row.
    for (int n : {0, 3, 7, 8, 30}) {
        SCOPED_TRACE(n);
        SearchDialog *d = showMultiSelectSheet({optionsNamed(numbered(n)), QStringLiteral("انتخاب"),
                                                AppIcon::poundBox, true, false, {}},
                                               host.get());
        ASSERT_NE(d, nullptr);
        MultiSelectList *list = multiSelectListOf(d);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->searchField() != nullptr, n > 7);
        // All options × 55 + 70, at most 0.6 of the 600-high window.
        EXPECT_EQ(list->height(), int(std::min(n * 55 + 70, 360)));
        EXPECT_EQ(list->visibleRows(), n);
        ASSERT_NE(list->selectAllRow(), nullptr);
        // For n = 0 this also settles the empty case: with no option left unticked, select-all
        // still does not count as ticked.
        EXPECT_FALSE(list->selectAllBox()->value());
        d->close();
        // Deletions posted so far are carried out here, because the loop goes on to the next sheet
        // without returning to the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The same rule without a window: 3 × 55 + 70 = 235 is below 0.6 × 1000, while 30 × 55 + 70 =
    // 1720 is cut to 0.6 × 800 = 480.
    EXPECT_EQ(multiSelectContentHeight(3, 1000), 235);
    EXPECT_EQ(multiSelectContentHeight(30, 800), 480);
}

// Follows one set of options through a search, select-all, a single untick, a cleared search and
// the submit button. Ticks belong to the options and not to the rows on show, so filtering must
// neither lose nor add any.
TEST_F(FileLooks, SheetSearchSelectAllAndClear) {
    auto options = optionsNamed(numbered(12));
    std::vector<bool> marks(12, false);
    // The index is captured by value, since the loop variable is gone by the time a hook runs.
    // marks is captured by reference and has to live as long as the hooks can be called.
    for (std::size_t i = 0; i < options->size(); ++i) (*options)[i].onTick = [&marks, i](bool on) { marks[i] = on; };
    (*options)[0].selected = true;  // ticked before the search; it survives it
    int submitted = 0;
    SearchDialog *d = showMultiSelectSheet(
        {options, QStringLiteral("انتخاب مشاور"), AppIcon::account, true, false, [&] { ++submitted; }}, host.get());
    // Clicks and keys are sent only once the opening animation has finished and the panel is
    // visible.
    ASSERT_TRUE(waitOpen(d));
    MultiSelectList *list = multiSelectListOf(d);
    typeText(list->searchField(), QStringLiteral("1"));  // 1, 10, 11, 12
    list = multiSelectListOf(d);
    EXPECT_EQ(list->visibleRows(), 4);
    // rowOf() takes the index in the whole option list, not the position among the shown rows.
    // Index 1 is number 2, which the search has filtered out, so there is no row for it.
    EXPECT_EQ(list->rowOf(1), nullptr);
    // Select-all reaches the rows the search shows and no others; the eight hidden options stay as
    // they were.
    clickAt(list->selectAllRow());
    EXPECT_TRUE(list->selectAllBox()->value());
    std::vector<bool> expected(12, false);
    // Numbers 1, 10, 11 and 12 sit at indices 0, 9, 10 and 11.
    for (int i : {0, 9, 10, 11}) expected[std::size_t(i)] = true;
    EXPECT_EQ(ticks(*options), expected);
    // The tick hook saw every tick the sheet gave (the first one's too, set again).
    EXPECT_EQ(marks, std::vector<bool>({true, false, false, false, false, false, false, false, false, true, true, true}));
    // Unticking one shown row clears the select-all tick.
    clickAt(list->rowOf(10));
    // Index 10 is the third of the four shown rows, which again shows that rowOf() counts in the
    // full list.
    EXPECT_FALSE((*options)[10].selected);
    EXPECT_FALSE(list->selectAllBox()->value());
    // Searching is case-sensitive and plain: Persian digits do not match ASCII ones.
    list->searchField()->setText(QStringLiteral("۱"));
    EXPECT_EQ(multiSelectListOf(d)->visibleRows(), 0);
    list->searchField()->clear();
    list = multiSelectListOf(d);
    // Clearing the text brings back all twelve rows with the ticks kept in the options: index 9
    // from select-all, and index 10 without the one taken away.
    EXPECT_EQ(list->visibleRows(), 12);
    EXPECT_TRUE(list->checkBoxOf(9)->value());
    EXPECT_FALSE(list->checkBoxOf(10)->value());
    // Ticking, unticking and searching have not submitted anything; the callback belongs to the
    // submit button, which also closes the sheet.
    EXPECT_EQ(submitted, 0);
    clickAt(list->submitButton());
    EXPECT_EQ(submitted, 1);
    ASSERT_TRUE(waitUntil([&] { return live<SearchDialog>().isEmpty(); }));
}

TEST_F(FileLooks, SheetSingleChoiceAndCancel) {
    // Eight entries are one over the limit of seven, so there is a search field to type into. The
    // searched word occurs in all titles but the first, which makes the first the hidden one.
    auto options = optionsNamed({QStringLiteral("پیش فرض"), QStringLiteral("جدیدترین"), QStringLiteral("گران ترین"),
                                 QStringLiteral("ارزان ترین"), QStringLiteral("بزرگ ترین"), QStringLiteral("کوچک ترین"),
                                 QStringLiteral("بیشترین بازدید"), QStringLiteral("کمترین بازدید")});
    (*options)[0].selected = true;
    int submitted = 0;
    SearchDialog *d = showMultiSelectSheet(
        {options, QStringLiteral("ترتیب"), AppIcon::arrowUpDown, true, true, [&] { ++submitted; }}, host.get());
    ASSERT_TRUE(waitOpen(d));
    MultiSelectList *list = multiSelectListOf(d);
    EXPECT_EQ(list->selectAllRow(), nullptr);  // single choice leaves it out
    typeText(list->searchField(), QStringLiteral("ترین"));
    list = multiSelectListOf(d);
    EXPECT_EQ(list->visibleRows(), 7);
    clickAt(list->rowOf(2));
    // The shown ones are unticked; the first, hidden by the search, stays ticked.
    EXPECT_EQ(ticks(*options), std::vector<bool>({true, false, true, false, false, false, false, false}));
    // The check box acts like its row: the choice moves from index 2 to index 3, and only one
    // shown option stays ticked.
    clickAt(list->checkBoxOf(3));
    EXPECT_EQ(ticks(*options), std::vector<bool>({true, false, false, true, false, false, false, false}));
    // Closing by the close button keeps the ticks and calls nothing.
    clickAt(d->backButton());
    ASSERT_TRUE(waitUntil([&] { return live<SearchDialog>().isEmpty(); }));
    EXPECT_EQ(submitted, 0);
    EXPECT_TRUE((*options)[3].selected);

    // The diff runs on a copy with its own starting state: 1 and 3 were selected at first, 0 and 3
    // are now. So 1 is removed, 0 is added, and 3, unchanged, appears in neither list.
    SelectOptions changed = *options;
    for (std::size_t i = 0; i < changed.size(); ++i) changed[i].initiallySelected = i == 1 || i == 3;
    const SelectChanges c = selectionChanges(changed);
    EXPECT_EQ(c.removed, QStringList({QStringLiteral("جدیدترین")}));
    EXPECT_EQ(c.added, QStringList({QStringLiteral("پیش فرض")}));
}

namespace {

// The desktop mode the shell would report, and nothing else of the shell.
class DesktopModeOnly : public PageNavigation {
public:
    // Public so that the test can switch the mode while the object stays installed.
    bool on = true;
    bool desktopMode() const override { return on; }
    bool openDesktopPage(QWidget *, const DesktopPageRequest &) override { return false; }
    bool pushPage(QWidget *, const QString &, const PageQuery &, PageCallbacks) override { return false; }
    bool deliverPageResult(QWidget *, const QVariant &) override { return false; }
    bool closeHostingPage(QWidget *) override { return false; }
    // Does nothing on purpose, so a new title seen on the panel cannot have come through the
    // navigation.
    void relabelHostingPage(QWidget *, const QString &, const QString &, const QString &) override {}
};

}  // namespace

// The relabel is asked for at one moment and carried out later, so the test changes the world in
// between: the mode is switched off, the tab is closed, or there was no tab to begin with. The spy
// tells a silent no-op from a redraw.
TEST_F(FileLooks, HostTabRelabelAfterTheFrame) {
    DesktopModeOnly mode;
    // Installed by pointer for the code under test to find. mode is a local, so the last line of
    // the test takes it out again.
    kelvaro::test::useNavigation(&mode);
    DesktopPagePanel panel;
    const QString id = panel.addDesktopPage(QStringLiteral("/file_details"), {}, QStringLiteral("3"),
                                            QStringLiteral("file"), QStringLiteral("1024"),
                                            QStringLiteral("file_details"));
    auto *page = new QWidget;
    // labelHostTabAfterFrame() is given just the page. This host ties the page to the panel and
    // the tab id, which is how the right tab is reached.
    DesktopTabHost tabHost(panel, id, page, host.get());
    QSignalSpy redraws(&panel.pages(), &DesktopPages::changed);

    labelHostTabAfterFrame(page, QStringLiteral("چاپ 1024"), QStringLiteral("print"), QStringLiteral("icon"));
    EXPECT_EQ(panel.tab(id)->title, "1024");  // not before the frame
    ASSERT_TRUE(waitUntil([&] { return redraws.count() > 0; }));
    // The extra wait gives a second signal time to arrive. Title, icon and kind change together,
    // and together they may cause one redraw only.
    QTest::qWait(20);
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_EQ(panel.tab(id)->title, "چاپ 1024");
    EXPECT_EQ(panel.tab(id)->iconName, "print");
    EXPECT_EQ(panel.route(id)->kind, "icon");

    // Outside the multi-window mode nothing is relabelled.
    mode.on = false;
    labelHostTabAfterFrame(page, QStringLiteral("یادداشت 1024"), QStringLiteral("noteFile"), QStringLiteral("icon"));
    // There is no signal to wait for when nothing should happen, so a fixed pause stands in for
    // the frame that would have carried the change.
    QTest::qWait(20);
    EXPECT_EQ(panel.tab(id)->title, "چاپ 1024");

    // The tab closed before the frame ended: nothing changes, nothing redraws.
    mode.on = true;
    labelHostTabAfterFrame(page, QStringLiteral("ویرایش 1024"), QStringLiteral("edit"), QStringLiteral("icon"));
    panel.closeDesktopPage(id);
    // Counted after the close, so a redraw caused by the closing itself is not mistaken for one
    // from the pending relabel.
    const int afterClose = redraws.count();
    QTest::qWait(20);
    EXPECT_EQ(redraws.count(), afterClose);
    EXPECT_EQ(panel.tab(id), nullptr);
    // The direct, undelayed form is held to the same rule: an id with no tab is ignored without a
    // redraw.
    labelHostTab(panel, id, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("icon"));
    EXPECT_EQ(redraws.count(), afterClose);

    // A page outside any desktop page finds no scope.
    QWidget loose;
    EXPECT_EQ(panelScopeOf(&loose), nullptr);
    labelHostTabAfterFrame(&loose, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("icon"));
    QTest::qWait(20);
    EXPECT_EQ(redraws.count(), afterClose);
    kelvaro::test::useNavigation(nullptr);
}

TEST_F(FileLooks, Screenshot) {
    for (bool night : {false, true}) {
        // The mode is set before anything is built, because the palettes below take their colours
        // by value at this point and would not follow a later switch.
        setNightMode(night);
        auto *page = new QWidget(host.get());
        // A plain QWidget does not paint its background by itself; without this the palette colour
        // set below would not show.
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, AppColors::sheetBackground);
        page->setPalette(pal);
        page->setGeometry(0, 0, 800, 600);
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(20, 20, 20, 20);
        auto *chips = new QHBoxLayout;
        const QStringList names = {QStringLiteral("آپارتمان"), QStringLiteral("ویلا"), QStringLiteral("مغازه"),
                                   QStringLiteral("زمین")};
        for (int i = 0; i < names.size(); ++i) {
            // Index 1 is selected and index 3 disabled, so one row of the picture shows the chip's
            // three looks.
            chips->addWidget(new OptionChip({{i, names[i]}, i == 1, i == 3, false, {}, {}}));
        }
        chips->addStretch(1);
        column->addLayout(chips);
        column->addWidget(new InfoPairRow(fileCardAccentColor(4), QStringLiteral("نوع معامله"), QStringLiteral("فروش"),
                                          QStringLiteral("نوع ملک"), QStringLiteral("آپارتمان")));
        column->addWidget(new TitledChipGrid({QStringLiteral("آسانسور"), QStringLiteral("پارکینگ"),
                                              QStringLiteral("انباری"), QStringLiteral("بالکن")},
                                             QStringLiteral("امکانات"), labelColor(4), AppColors::text));
        auto *avatars = new QHBoxLayout;
        avatars->addWidget(new PersonAvatar(QString(), 60, 60, AvatarBorder{kit_colors::blue, 2}));
        auto *missing = new PersonAvatar(QStringLiteral("/missing/picture.png"), 45, 45);
        // A picture file that is gone goes on to the default picture and the icon, not an empty circle.
        EXPECT_NE(missing->shown(), ProfilePicture::Shown::localPicture);
        avatars->addWidget(missing);
        // Plain squares filled with the label colours, so the palettes of day and night can be
        // compared side by side.
        for (int label : {0, 1, 2, 4, 5, 6}) {
            auto *swatch = new QWidget;
            swatch->setFixedSize(40, 40);
            swatch->setAutoFillBackground(true);
            QPalette sp = swatch->palette();
            sp.setColor(QPalette::Window, labelColor(label));
            swatch->setPalette(sp);
            avatars->addWidget(swatch);
        }
        avatars->addStretch(1);
        column->addLayout(avatars);
        column->addStretch(1);
        page->show();
        QTest::qWait(50);
        // Saving a pixmap does not create directories, so the folder has to exist first.
        QDir().mkpath(QStringLiteral(KELVARO_WIDGET_SHOTS));
        // The macro is a string literal that the compiler joins to the file name. Page and sheet
        // get different names, so neither picture overwrites the other.
        EXPECT_TRUE(page->grab().save(QStringLiteral(KELVARO_WIDGET_SHOTS "/file_looks_page_") +
                                      (night ? QStringLiteral("night") : QStringLiteral("day")) +
                                      QStringLiteral(".png")));

        // Nine options are enough for the search field to appear in the picture.
        auto options = optionsNamed(numbered(9));
        (*options)[1].selected = true;
        SearchDialog *d = showMultiSelectSheet(
            {options, QStringLiteral("انتخاب برچسب"), AppIcon::poundBox, true, false, {}}, page);
        ASSERT_TRUE(waitOpen(d));
        QTest::qWait(50);
        QDir().mkpath(QStringLiteral(KELVARO_WIDGET_SHOTS));
        const QString name = QStringLiteral(KELVARO_WIDGET_SHOTS "/file_looks_") +
                             (night ? QStringLiteral("night") : QStringLiteral("day")) + QStringLiteral(".png");
        // The whole window is grabbed here, not just the page, to catch the sheet together with
        // what lies behind it.
        EXPECT_TRUE(host->grab().save(name));
        d->close();
        // The sheet was opened on the page, so it has to be gone before the page is deleted.
        // Deleting the page then keeps it out of the night pictures.
        ASSERT_TRUE(waitUntil([&] { return live<SearchDialog>().isEmpty(); }));
        delete page;
    }
    setNightMode(false);
}
