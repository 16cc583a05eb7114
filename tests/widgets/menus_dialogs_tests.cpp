/*
 * Drives dropdowns, search dialogs, popup menus, sheets and toasts with real clicks and key events
 * inside the fixture's window. A dropdown is built as a SearchDialog, so the helpers reach its
 * list and rows through the dialog's content. Overlays open and close over several turns of the
 * event loop: a test waits for one to be open before touching it, and watches its end through a
 * QPointer. What matters most is order, such as closing before reporting a choice, or asking
 * before deleting. Further tests check what an awaiting caller receives and that right-to-left
 * text stands at the right edge.
 */
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include "common/widgets/app_sheet.h"
#include "common/widgets/popup_menu.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/search_field.h"
#include "kit_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {
// Labels count from 1. The index field is left at its default, which makes a tap report the row's
// position.
std::vector<MenuEntry> entries(int n) {
    std::vector<MenuEntry> out;
    for (int i = 0; i < n; ++i) {
        MenuEntry e;
        e.label = QString::fromUtf8("گزینه ") + QString::number(i + 1);
        out.push_back(e);
    }
    return out;
}

// Gives null when the content is not a scroll area, so this is for dropdowns, whose content is
// one.
QScrollArea *listOf(SearchDialog *d) {
    return qobject_cast<QScrollArea *>(d->content());
}

// Hidden rows are left out, so the result is what the user sees whether a search removes rows or
// merely hides them.
QList<MenuRow *> rowsOf(SearchDialog *d) {
    QList<MenuRow *> rows;
    for (MenuRow *r : d->content()->findChildren<MenuRow *>()) {
        if (!r->isHidden()) {
            rows.append(r);
        }
    }
    return rows;
}
}  // namespace

using SearchableDropdownTest = KitTest;

TEST_F(SearchableDropdownTest, SearchInputFromNineEntries) {
    // 8 and 9 stand on either side of the limit from which a search field is offered.
    for (int n : {8, 9}) {
        SearchableDropdown menu;
        menu.title = QString::fromUtf8("انتخاب");
        menu.entries = entries(n);
        SearchDialog *d = buildSearchableDropdown(menu, host.get());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->searchInput() != nullptr, n == 9) << n;
        EXPECT_EQ(d->options().width, 550);
        EXPECT_EQ(d->panel()->width(), 570);  // 10 of space on each side
        d->close();
        QPointer<SearchDialog> gone(d);
        // Closing takes some turns of the event loop; the next dialog is built only after this one
        // has been destroyed.
        EXPECT_TRUE(waitUntil([&] { return gone.isNull(); }));
    }
}

TEST_F(SearchableDropdownTest, ListBoxHeightFollowsEntriesAndScreen) {
    // Both values fit 55 an entry, up to 0.6 of the height: 4 × 55 = 220 stays, while 30 × 55 =
    // 1650 is cut to 360.
    EXPECT_EQ(dropdownListHeight(30, 600), 360);
    EXPECT_EQ(dropdownListHeight(4, 600), 220);
    SearchableDropdown menu;
    menu.entries = entries(30);
    SearchDialog *d = buildSearchableDropdown(menu, host.get());
    EXPECT_EQ(listOf(d)->height(), 360);
    // A search that matches nothing leaves an empty list in a box of the same height.
    typeText(d->searchInput()->lineEdit(), "zzz");
    EXPECT_EQ(rowsOf(d).size(), 0);
    EXPECT_EQ(listOf(d)->height(), 360);
}

TEST_F(SearchableDropdownTest, PersianDigitsFindAsciiDigits) {
    std::vector<MenuEntry> list = entries(9);
    list[4].label = QStringLiteral("Room 12");
    // The filter returns positions in the full list, not copies of entries. Persian digits match
    // ASCII ones and case is ignored, unlike in the multi-select sheet, whose search is literal.
    EXPECT_EQ(filterMenuEntries(list, QString::fromUtf8("۱۲")), std::vector<int>{4});
    EXPECT_EQ(filterMenuEntries(list, QStringLiteral("ROOM")), std::vector<int>{4});
    SearchableDropdown menu;
    menu.entries = list;
    SearchDialog *d = buildSearchableDropdown(menu, host.get());
    ASSERT_TRUE(waitOpen(d));
    // The same query once more through the real input, to show that the dialog uses this filter
    // for its rows.
    typeText(d->searchInput()->lineEdit(), QString::fromUtf8("۱۲"));
    const QList<MenuRow *> rows = rowsOf(d);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->entry().label, "Room 12");
}

TEST_F(SearchableDropdownTest, TapClosesThenReportsIndexOrPosition) {
    std::vector<MenuEntry> list = entries(3);
    // An entry with an index of its own reports that; the others report their position. So row 1
    // gives 1 and row 2 gives 42.
    list[2].index = 42;
    for (auto [row, expected] : {std::pair{1, 1}, std::pair{2, 42}}) {
        // Both variables start with values the test would reject, so a callback that does not run
        // is noticed.
        int selected = -100;
        bool openAtSelection = true;
        SearchableDropdown menu;
        menu.entries = list;
        // Declared ahead of the callback, which captures it by reference and reads it only at the
        // tap, when it has long been assigned.
        SearchDialog *d = nullptr;
        menu.onSelected = [&](int i) {
            selected = i;
            openAtSelection = !d->isClosing();
        };
        d = buildSearchableDropdown(menu, host.get());
        ASSERT_TRUE(waitOpen(d));
        QPointer<SearchDialog> guard(d);
        clickAt(rowsOf(d)[row]);
        EXPECT_EQ(selected, expected);
        // The dialog must already be closing when the callback runs, so that a handler can open
        // something else without this dialog in the way.
        EXPECT_FALSE(openAtSelection);
        EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }));
    }
}

using SearchDialogTest = KitTest;

TEST_F(SearchDialogTest, EveryKeystrokeReachesTheCallbackAndRebuilds) {
    QStringList seen;
    int builds = 0;
    SearchDialogOptions options;
    options.searchable = true;
    options.onSearch = [&](const QString &t) { seen.append(t); };
    options.contentBuilder = [&](SearchDialog *, std::function<void()>) -> QWidget * {
        ++builds;
        return new QWidget;
    };
    SearchDialog *d = showSearchDialog(options, host.get());
    ASSERT_TRUE(waitOpen(d));
    // Opening the dialog builds the body as well, so the builds are counted from here: five
    // letters, five more builds.
    const int before = builds;
    typeText(d->searchInput()->lineEdit(), QString::fromUtf8("تهران"));
    EXPECT_EQ(seen, (QStringList{QString::fromUtf8("ت"), QString::fromUtf8("ته"), QString::fromUtf8("تهر"),
                                 QString::fromUtf8("تهرا"), QString::fromUtf8("تهران")}));
    EXPECT_EQ(builds - before, 5);
    // The clear button empties the text and reports the empty text.
    ASSERT_TRUE(d->searchInput()->clearButtonShown());
    clickAt(d->searchInput()->clearButton());
    // The clear button goes through the same callback as typing, so a caller that filters by the
    // text gets its full list back.
    EXPECT_EQ(seen.last(), QString());
    EXPECT_FALSE(d->searchInput()->clearButtonShown());
}

TEST_F(SearchDialogTest, RebuiltBodyIsShownAndSizedAtOnce) {
    // The body grows on each build, by the callback the builder is handed and by rebuild().
    int height = 100;
    // Keeps the rebuild function handed to the builder, so the test can call it later from
    // outside, as a body does when its own state changes.
    std::function<void()> again;
    SearchDialogOptions options;
    options.showHeader = true;
    options.title = QString::fromUtf8("عنوان");
    options.contentBuilder = [&](SearchDialog *, std::function<void()> rebuild) -> QWidget * {
        again = rebuild;
        auto *w = new QWidget;
        w->setFixedHeight(height);
        return w;
    };
    SearchDialog *d = showSearchDialog(options, host.get());
    ASSERT_TRUE(waitOpen(d));
    const int first = d->panel()->height();
    struct Step {
        const char *name;
        bool byCallback;
    };
    for (const Step &step : {Step{"rebuild()", false}, Step{"builder's callback", true}}) {
        SCOPED_TRACE(step.name);
        const int before = d->panel()->height();
        // The builder captured height by reference, so the next body comes out 150 taller: 100,
        // then 250, then 400.
        height += 150;
        if (step.byCallback) {
            again();
        } else {
            d->rebuild();
        }
        // No event loop turn in between: the panel fits the new body right away.
        ASSERT_NE(d->content(), nullptr);
        EXPECT_TRUE(d->content()->isVisible());
        EXPECT_EQ(d->panel()->height(), before + 150);
    }
    // Measured against the first height, so that small errors in the two steps cannot cancel out
    // unseen.
    EXPECT_EQ(d->panel()->height(), first + 300);
}

TEST_F(SearchDialogTest, BarrierTapClosesOnlyWhenAllowed) {
    for (bool dismissible : {false, true}) {
        SearchDialogOptions options;
        options.barrierDismissible = dismissible;
        // A low body keeps the panel small, so the corner clicked below belongs to the barrier and
        // not to the panel.
        options.contentBuilder = [](SearchDialog *, std::function<void()>) -> QWidget * {
            auto *w = new QWidget;
            w->setFixedHeight(100);
            return w;
        };
        SearchDialog *d = showSearchDialog(options, host.get());
        ASSERT_TRUE(waitOpen(d));
        clickAt(d, QPoint(5, 5));
        EXPECT_EQ(d->isClosing(), dismissible);
        if (!dismissible) {
            // The tap left this one open, so it is closed by hand before the next round.
            d->close();
        }
    }
}

TEST_F(SearchDialogTest, BackButtonRunsOnCloseInsteadOfClosing) {
    int closes = 0;
    SearchDialogOptions options;
    options.showHeader = true;
    options.showBackButton = true;
    options.title = QString::fromUtf8("عنوان");
    // With onClose set, the back button hands the decision to the caller: it calls this and leaves
    // the dialog open.
    options.onClose = [&] { ++closes; };
    SearchDialog *d = showSearchDialog(options, host.get());
    ASSERT_TRUE(waitOpen(d));
    ASSERT_NE(d->backButton(), nullptr);
    EXPECT_EQ(d->header()->height(), 55);
    clickAt(d->backButton());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(d->isClosing());
}

TEST_F(SearchDialogTest, OptionsCompareByValue) {
    SearchDialogOptions a;
    SearchDialogOptions b;
    EXPECT_TRUE(a == b);
    b.width = 400;
    EXPECT_FALSE(a == b);
    b = a;
    // Setting a callback on one side only is enough to make two otherwise equal option sets
    // differ.
    b.onSearch = [](const QString &) {};
    EXPECT_FALSE(a == b);
}

using EditDeleteMenuTest = KitTest;

TEST_F(EditDeleteMenuTest, OnlyManagersGetTheMenu) {
    // A missing manager list and a missing user id both mean no. The answer is yes only when both
    // are known and the list holds the id.
    EXPECT_FALSE(canManageChannel(std::nullopt, QString("u1")));
    EXPECT_FALSE(canManageChannel(QStringList{"u2"}, QString("u1")));
    EXPECT_TRUE(canManageChannel(QStringList{"u2", "u1"}, QString("u1")));
    EXPECT_FALSE(canManageChannel(QStringList{"u1"}, std::nullopt));
    // Without the right to manage, no menu is opened and the caller gets null, so the result has
    // to be checked before use.
    EXPECT_EQ(showEditDeleteMenu(host.get(), false, {}, {}, "/nowhere"), nullptr);
}

TEST_F(EditDeleteMenuTest, DeleteOnlyAfterConfirmation) {
    int deletes = 0;
    int edits = 0;
    SearchDialog *menu = showEditDeleteMenu(
        host.get(), true, [&] { ++edits; }, [&] { ++deletes; }, "/nowhere");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitOpen(menu));
    EXPECT_EQ(menu->searchInput(), nullptr);
    EXPECT_EQ(menu->header(), nullptr);
    const QList<MenuRow *> rows = rowsOf(menu);
    ASSERT_EQ(rows.size(), 2);
    // The entries carry explicit indices 1 and 2, so what a tap reports here is not its position,
    // 0 or 1.
    EXPECT_EQ(rows[0]->entry().index, 1);
    EXPECT_EQ(rows[1]->entry().index, 2);
    clickAt(rows[0]);
    EXPECT_EQ(deletes, 0);
    SheetRoute *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The confirmation sheet comes up some time after the tap, so the window is searched again
        // until it is there. Sheets already closing are passed over.
        for (SheetRoute *s : live<SheetRoute>()) {
            if (!s->isClosing()) sheet = s;
        }
        return sheet != nullptr;
    }));
    ASSERT_TRUE(waitOpen(sheet));
    const QList<QWidget *> buttons = appSheetButtons(sheet);
    ASSERT_EQ(buttons.size(), 2);
    // The first button is the confirming one. Until it is pressed, deletes stays at 0.
    clickAt(buttons[0]);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(edits, 0);
}

TEST_F(SearchDialogTest, AwaitedDialogCompletesWhenItsHostGoesAtOnce) {
    // Closed and then torn down with its window in the same turn of the loop.
    auto window = std::make_unique<QWidget>();
    window->resize(600, 400);
    window->show();
    SearchDialog *closed = showSearchDialog(SearchDialogOptions{}, window.get());
    ASSERT_TRUE(waitOpen(closed));
    QCoro::Task<QVariant> answer = searchDialogResult(closed);
    // The timer fires once the event loop runs again, so the window goes while the caller is
    // already waiting.
    QTimer::singleShot(0, [&] {
        // The window is destroyed in the same turn, before a closing animation could finish. The
        // value 7 must reach the caller all the same.
        closed->close(QVariant(7));
        window.reset();
    });
    EXPECT_EQ(runTask(std::move(answer), std::chrono::seconds(3)).toInt(), 7);

    // Torn down without being closed: no value.
    window = std::make_unique<QWidget>();
    window->resize(600, 400);
    window->show();
    SearchDialog *dropped = showSearchDialog(SearchDialogOptions{}, window.get());
    ASSERT_TRUE(waitOpen(dropped));
    QCoro::Task<QVariant> none = searchDialogResult(dropped);
    QTimer::singleShot(0, [&] { window.reset(); });
    // Destroyed without close(), the dialog must still end the wait, with an invalid QVariant to
    // tell this from a real answer.
    EXPECT_FALSE(runTask(std::move(none), std::chrono::seconds(3)).isValid());
}

TEST_F(SearchDialogTest, AwaitedDialogCompletesWithItsClosingValue) {
    SearchDialogOptions options;
    options.contentBuilder = [](SearchDialog *dialog, std::function<void()>) -> QWidget * {
        auto *pick = new Tappable;
        pick->setObjectName("pick");
        pick->setFixedHeight(40);
        // The button knows nothing of the dialog: popNearestRoute() finds the route around the
        // widget and closes it with the value.
        pick->onTap = [pick] { popNearestRoute(pick, QVariant(7)); };
        Q_UNUSED(dialog);
        return pick;
    };
    SearchDialog *d = showSearchDialog(options, host.get());
    ASSERT_TRUE(waitOpen(d));
    // The click is put off until the result is being awaited. With d as context, the timer is
    // dropped if the dialog goes first.
    QTimer::singleShot(0, d, [d] { clickAt(d->content()); });
    EXPECT_EQ(runTask(searchDialogResult(d)).toInt(), 7);
}

using StackedOverlaysTest = KitTest;

// The columns of the image that hold ink other than the row's own background.
std::pair<int, int> inkColumns(const QImage &image) {
    // The pixel near the top left corner stands for the background, which holds as long as no text
    // reaches it.
    const QRgb background = image.pixel(1, 1);
    // Starting values for an empty range: a row without ink returns its width and -1, which the
    // caller rules out by asking for right >= 0.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// In a right-to-left window a menu's labels stand against its right edge.
TEST_F(StackedOverlaysTest, PopupMenuLabelsAreRightAligned) {
    std::vector<PopupMenuItem> items;
    // The long label widens the menu and leaves the short one plenty of room, so the side it
    // stands on can be told.
    for (const char *label : {"همه", "یک گزینه با متنی بسیار بلندتر"}) {
        PopupMenuItem item;
        item.label = QString::fromUtf8(label);
        items.push_back(item);
    }
    PopupMenu *menu = showPopupMenu(host.get(), host->mapToGlobal(QPoint(600, 100)), items);
    ASSERT_TRUE(waitOpen(menu));
    QWidget *row = menu->row(0);
    ASSERT_NE(row, nullptr);
    const auto [left, right] = inkColumns(row->grab().toImage());
    ASSERT_GE(right, 0);
    // Even the leftmost ink lies in the right half, so the whole label does, not just its end.
    EXPECT_GT(left, row->width() / 2) << left << ".." << right << " of " << row->width();
}

// A menu whose entry opens the next sheet or dialog is gone before that one is drawn: it is
// neither left sliding out under it nor caught in the dialog's picture of the window.
TEST_F(StackedOverlaysTest, AMenuClosingIntoTheNextOverlayIsGoneAtOnce) {
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog);
        QPointer<ModalRoute> next;
        PopupMenuItem item;
        item.label = QString::fromUtf8("بایگانی");
        item.onChosen = [&] {
            if (dialog) {
                next = showSearchDialog(SearchDialogOptions{}, host.get());
            } else {
                AppSheet sheet;
                sheet.title = kSureTitle;
                next = showAppSheet(sheet, host.get());
            }
        };
        QPointer<PopupMenu> menu = showPopupMenu(host.get(), host->mapToGlobal(QPoint(600, 100)), {item});
        ASSERT_TRUE(waitOpen(menu));
        menu->choose(0);
        // Not waited for: choose() must have run onChosen and opened the next overlay by the time
        // it returns.
        ASSERT_TRUE(next);
        // Either end is accepted, deleted or merely hidden, as long as the menu can no longer be
        // seen.
        EXPECT_TRUE(menu.isNull() || !menu->isVisible());
        ASSERT_TRUE(waitOpen(next));
        EXPECT_TRUE(next->isVisible());
        next->close();
        ASSERT_TRUE(waitUntil([&] { return next.isNull(); }));
    }
}

using ToastStackTest = KitTest;

// Two toasts in a row: the later takes the place of the earlier, so no two cards of different
// sizes overlap into garbled text; a persistent one stays and the later one sits above it.
TEST_F(ToastStackTest, ALaterToastTakesThePlaceOfTheEarlier) {
    QPointer<ToastOverlay> first = showToast(QString::fromUtf8("حذف کمد ناموفق بود، دوباره تلاش کنید"), true);
    // 50 is the offset at which a toast comes to rest, so this waits for the end of its slide.
    ASSERT_TRUE(waitUntil([&] { return first && first->bottomOffset() == 50; }));
    QPointer<ToastOverlay> second = showToast(QString::fromUtf8("خطا"));
    ASSERT_TRUE(first && second);
    // Checked at once, with the second toast only just created: the first must not stay visible
    // while its successor slides in.
    EXPECT_FALSE(first->isVisible());
    ASSERT_TRUE(waitUntil([&] { return second && second->bottomOffset() == 50; }));
    EXPECT_TRUE(second->isVisible());

    QPointer<ToastOverlay> persistent = showToast(QString::fromUtf8("در حال دریافت نسخه جدید ..."), false, true);
    ASSERT_TRUE(waitUntil([&] { return persistent && persistent->bottomOffset() == 50; }));
    QPointer<ToastOverlay> third = showToast(QString::fromUtf8("ذخیره شد"));
    ASSERT_TRUE(waitUntil([&] { return third && third->bottomOffset() == 50; }));
    EXPECT_TRUE(persistent->isVisible());
    // Compared after the third toast has come to rest. Both have an offset of 50, so the offset
    // alone does not show that they are apart.
    EXPECT_FALSE(third->geometry().intersects(persistent->geometry()));
}

// The several-line field of a text dialog (a task's completion note) is written from the right
// edge, as its one-line form and the rest of the dialog.
TEST_F(StackedOverlaysTest, ASeveralLineFieldStartsAtTheRightEdge) {
    SearchField field(QString::fromUtf8("توضیحات"), {}, QString::fromUtf8("انجام شد"));
    // More than one line makes the field's editor a QPlainTextEdit, which the cast below relies
    // on.
    field.maxLines = 5;
    SearchDialog *dialog = field.show(host.get());
    ASSERT_TRUE(waitOpen(dialog));
    auto *editor = qobject_cast<QPlainTextEdit *>(searchFieldEditor(dialog));
    ASSERT_NE(editor, nullptr);
    EXPECT_GT(editor->cursorRect().center().x(), editor->viewport()->width() / 2);
    // Latin text runs from left to right by itself, so this shows that the right edge comes from
    // the field and not from the direction of the Persian text.
    editor->setPlainText(QStringLiteral("ok"));
    editor->moveCursor(QTextCursor::End);
    EXPECT_GT(editor->cursorRect().center().x(), editor->viewport()->width() / 2);
}

