// The small shared controls, the note menus and the list scroll-and-highlight, over a window.

#include <QListWidget>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>

#include "common/widgets/app_text.h"
#include "common/widgets/chat/note_menus.h"
#include "common/widgets/form_rows.h"
#include "common/widgets/icon_font.h"
#include "common/widgets/icons.h"
#include "common/widgets/list_scroll.h"
#include "common/widgets/popup_menu.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/text_fields.h"
#include "kit_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

using SharedControlsTest = KitTest;

TEST_F(SharedControlsTest, CheckTileSwitchRowAndTheCheckBoxSetter) {
    // Declared before the controls, so the vectors outlive the callbacks that write to them. The
    // controls are locals with the host as parent: they are destroyed first and take themselves
    // off the host, which therefore doesn't delete them again.
    std::vector<bool> tile, row, box;
    CheckTile check(QString::fromUtf8("پارکینگ"), std::nullopt, false, [&](bool v) { tile.push_back(v); },
                    host.get());
    SwitchRow toggle(QString::fromUtf8("آسانسور"), true, [&](bool v) { row.push_back(v); }, host.get());
    // Both controls start at the host's top left corner; without the move the switch row would lie
    // over the check tile.
    toggle.move(0, 60);
    check.show();
    toggle.show();
    EXPECT_EQ(check.titleView()->font().family(), QStringLiteral("IranBakhFarsi"));
    clickAt(check.checkBox());
    EXPECT_TRUE(check.value());
    EXPECT_EQ(check.checkBox()->currentColour(), QColor(0x17, 0xA8, 0x1A));
    EXPECT_TRUE(toggle.value());
    EXPECT_EQ(toggle.switchControl()->trackColour(), QColor(0x17, 0xA8, 0x1A));
    clickAt(toggle.switchControl());
    EXPECT_FALSE(toggle.value());
    EXPECT_EQ(toggle.switchControl()->thumbIcon(), AppIcon::close);
    // The switch keeps left to right even in a right-to-left window, so its on and off sides don't
    // swap.
    EXPECT_EQ(toggle.switchControl()->layoutDirection(), Qt::LeftToRight);
    // One click on the inner control must come out of the outer row as one report, with the new
    // value.
    EXPECT_EQ(tile, std::vector<bool>{true});
    EXPECT_EQ(row, std::vector<bool>{false});

    AppCheckBox plain(false, [&](bool v) { box.push_back(v); });
    plain.setSelectedValue(true);
    plain.setSelectedValue(true);
    EXPECT_TRUE(plain.value());
    // The setter reports each call, even when the value stays the same: two calls with true give
    // two entries. Code that sets the box from its own callback has to reckon with that.
    EXPECT_EQ(box, (std::vector<bool>{true, true}));
}

TEST_F(SharedControlsTest, TapCheckRowTurnsOverFromAnywhereAndReportsEachChange) {
    std::vector<bool> changes;
    TapCheckRow row(QString::fromUtf8("فقط فایل‌های من"), {}, 50, false, [&](bool v) { changes.push_back(v); },
                    host.get());
    row.resize(400, 50);
    row.show();
    // On the label, far from the check box; then on the box itself.
    clickAt(&row, QPoint(20, 25));
    // The box lies inside the row, so a click on it could be counted by both. Exactly one change
    // per click is expected: the label click gives true, this one false, and the row ends where it
    // began.
    clickAt(row.checkBox());
    EXPECT_FALSE(row.value());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(row.height(), 50);
}

TEST_F(SharedControlsTest, TextInputClearButtonFromTheFirstCharacter) {
    std::vector<QString> changed, cleared, submitted;
    AppTextInputOptions o;
    o.onChanged = [&](const QString &t) { changed.push_back(t); };
    o.onCleared = [&](const QString &t) { cleared.push_back(t); };
    o.onSubmitted = [&](const QString &t) { submitted.push_back(t); };
    AppTextInput input(o, host.get());
    input.resize(400, input.height());
    input.show();
    EXPECT_FALSE(input.clearButtonShown());
    EXPECT_EQ(input.lineEdit()->alignment(), Qt::AlignCenter);
    typeText(input.lineEdit(), QString::fromUtf8("ش"));
    EXPECT_TRUE(input.clearButtonShown());
    EXPECT_EQ(input.clearButton()->size(), QSize(35, 35));
    // The button sits at the left end, from 15 to 50 of the 400 pixels, clear of the right side
    // where Persian text would start.
    EXPECT_EQ(input.clearButton()->x(), 15);
    typeText(input.lineEdit(), QString::fromUtf8("۱۲"));
    // Return hands over the whole text and leaves it in the field; the clear button below still
    // has something to remove.
    QTest::keyClick(input.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(submitted, std::vector<QString>{QString::fromUtf8("ش۱۲")});
    clickAt(input.clearButton());
    EXPECT_TRUE(input.text().isEmpty());
    EXPECT_FALSE(input.clearButtonShown());
    EXPECT_EQ(changed.back(), QString());
    // Clearing is reported twice over, through onChanged and through onCleared, both times with
    // the empty text.
    EXPECT_EQ(cleared, std::vector<QString>{QString()});
    // Three typed characters give one change each and the clear button gives the fourth.
    EXPECT_EQ(changed.size(), 4u);
}

TEST(NoteMenus, EntriesByKindAndOwner) {
    // Reduces a menu to the values of its items. These are fixed per action and are not row
    // numbers: 0 replies, 1 copies, 2 edits, 3 deletes, so a menu without copy reads 0, 2, 3.
    auto values = [](const std::vector<PopupMenuItem> &items) {
        std::vector<int> v;
        for (const PopupMenuItem &i : items) v.push_back(i.value);
        return v;
    };
    // With no action set the entries are still listed: what the menu offers depends on the two
    // flags alone. The first adds copy, the second adds edit and delete, and reply is there in all
    // four cases.
    const NoteMenuActions none;
    EXPECT_EQ(values(noteMenuItems({false, true}, none)), (std::vector<int>{0, 2, 3}));   // own image, no caption
    EXPECT_EQ(values(noteMenuItems({true, false}, none)), (std::vector<int>{0, 1}));      // someone's text
    EXPECT_EQ(values(noteMenuItems({true, true}, none)), (std::vector<int>{0, 1, 2, 3}));
    // An empty text counts as no text, just like nullopt in the next check, so there is nothing to
    // copy. Callers may pass on a caption without testing it first.
    EXPECT_EQ(values(buildNoteMenuItems(QString(), false, none)), std::vector<int>{0});
    EXPECT_EQ(values(buildNoteMenuItems(std::nullopt, true, none)), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(values(buildNoteMenuItems(QStringLiteral("x"), false, none)), (std::vector<int>{0, 1}));
    const std::vector<PopupMenuItem> all = noteMenuItems({true, true}, none);
    EXPECT_EQ(all[0].label, QString::fromUtf8("پاسخ به"));
    EXPECT_EQ(all[1].label, QString::fromUtf8("کپی"));
    EXPECT_EQ(all[2].label, QString::fromUtf8("ویرایش"));
    EXPECT_EQ(all[3].label, QString::fromUtf8("حذف"));
    EXPECT_TRUE(all[0].mirrorIcon);
    EXPECT_EQ(all[0].icon, AppIcon::reply);
}

// An anchor holds the point's distance to the overlay's edges, and popupMenuRect turns it into a
// rectangle, changing sides when the menu would not fit. Downwards from y 580 the menu would end
// at 788, past 600, so it goes up to 580 - 208 = 372; its left edge is 400 - 150 = 250.
TEST(NoteMenus, AnchorsOpenTowardsTheFreeSide) {
    const QSize overlay(800, 600);
    const QSize menu(150, 208);
    const MenuAnchor nearRight = menuAnchorAt(overlay, QPoint(790, 100));
    // From the point (790, 100) in 800 × 600: right is 800 - 790 = 10 and bottom is 600 - 100 =
    // 500.
    EXPECT_EQ(nearRight.left, 790);
    EXPECT_EQ(nearRight.right, 10);
    EXPECT_EQ(nearRight.bottom, 500);
    // Right to left the menu opens to the left of the point; near the left edge, to its right.
    EXPECT_EQ(popupMenuRect(nearRight, menu, overlay, Qt::RightToLeft), QRect(640, 100, 150, 208));
    // Opening to the left would start at 20 - 150 = -130, outside the overlay, so the menu starts
    // at the point itself.
    EXPECT_EQ(popupMenuRect(menuAnchorAt(overlay, QPoint(20, 100)), menu, overlay, Qt::RightToLeft),
              QRect(20, 100, 150, 208));
    // Left to right would end at 790 + 150 = 940, past 800, so this direction gives way too and
    // lands on the same rectangle.
    EXPECT_EQ(popupMenuRect(nearRight, menu, overlay, Qt::LeftToRight), QRect(640, 100, 150, 208));
    // Near the bottom it opens above the point.
    EXPECT_EQ(popupMenuRect(menuAnchorAt(overlay, QPoint(400, 580)), menu, overlay, Qt::RightToLeft),
              QRect(250, 372, 150, 208));
}

TEST_F(SharedControlsTest, NoteMenuRunsTheChosenActionOrNothing) {
    std::vector<QString> ran;
    NoteMenuActions actions;
    actions.reply = [&] { ran.push_back("reply"); };
    actions.copy = [&] { ran.push_back("copy"); };
    actions.edit = [&] { ran.push_back("edit"); };
    actions.remove = [&] { ran.push_back("delete"); };
    // The menu functions take screen coordinates, while the anchor and the panel are measured in
    // the host; x 780 in the host must come back as 20 from the right.
    const QPoint tap = host->mapToGlobal(QPoint(780, 200));
    QPointer<PopupMenu> menu = showImageNoteMenu(host.get(), tap, QString(), true, actions);
    ASSERT_TRUE(menu && waitOpen(menu));
    ASSERT_EQ(menu->rowCount(), 3);
    EXPECT_EQ(menu->row(0)->height(), 48);
    EXPECT_EQ(menu->anchor().right, 20);
    const QRect box = menu->panel()->geometry();
    EXPECT_LE(box.right(), 780);
    EXPECT_EQ(box.top(), 200);
    EXPECT_TRUE(host->rect().contains(box));
    // Asked for before the click, so the task is already there to receive the choice when the menu
    // closes.
    auto choice = popupMenuChoice(menu);
    // The empty caption leaves copy out, so row 1 is edit. The choice is the item's value 2, not
    // the row number.
    clickAt(menu->row(1));
    EXPECT_EQ(runTask(std::move(choice)), std::optional<int>(2));
    EXPECT_EQ(ran, std::vector<QString>{QStringLiteral("edit")});

    QPointer<PopupMenu> other = showTextNoteMenu(host.get(), host->mapToGlobal(QPoint(100, 100)), false, actions);
    ASSERT_TRUE(other && waitOpen(other));
    EXPECT_EQ(other->rowCount(), 2);
    auto dismissed = popupMenuChoice(other);
    // Outside the panel. The task then ends with nullopt and no action runs, so the list of
    // actions keeps its one entry.
    clickAt(other, QPoint(600, 500));
    EXPECT_EQ(runTask(std::move(dismissed)), std::nullopt);
    EXPECT_EQ(ran.size(), 1u);
}

namespace {

// Writes down the starts and ends of a list's scrolls in the order they come. The connections end
// with the state, but the lambdas hold this log's address: it must not be moved or destroyed while
// the list can still scroll.
struct ScrollLog {
    std::vector<QString> events;
    void attach(ListScrollState *state) {
        QObject::connect(state, &ListScrollState::scrollStarted, state,
                         [this](int p) { events.push_back(QStringLiteral("start %1").arg(p)); });
        QObject::connect(state, &ListScrollState::scrollEnded, state,
                         [this](int p) { events.push_back(QStringLiteral("end %1").arg(p)); });
    }
};

// Gives 200 rows, each with a key, so row 150 is found as "m150". The host owns the list. The keys
// are put on the state that listScrollState returns for the list, and the tests get at the same
// state by calling it again.
QListWidget *longList(QWidget *host) {
    auto *list = new QListWidget(host);
    list->setGeometry(0, 0, 400, 500);
    // By whole items the scroll bar could stop at row edges only, and a row could not be brought
    // to the middle.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int i = 0; i < 200; ++i) {
        list->addItem(QStringLiteral("پیام %1").arg(i));
    }
    list->show();
    ListScrollState *state = listScrollState(list);
    for (int i = 0; i < 200; ++i) {
        state->setItemKey(QStringLiteral("m%1").arg(i), i);
    }
    return list;
}

}  // namespace

TEST_F(SharedControlsTest, KeyedScrollsRunOneAfterTheOtherAndTheNewerHighlightHolds) {
    QListWidget *list = longList(host.get());
    ListScrollState *state = listScrollState(list);
    ScrollLog log;
    log.attach(state);
    // A second call for the same message while the first one's highlight is held.
    auto first = scrollToKeyedItem(list, QStringLiteral("m150"));
    ASSERT_TRUE(waitUntil([&] { return state->highlightOf(150) >= 1.0; }));
    // The task starts with the call. Its scroll waits for the first call's scroll, but not for the
    // first highlight, which is why all four events are in the log once the first task is done.
    auto second = scrollToKeyedItem(list, QStringLiteral("m150"));
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_EQ(log.events, (std::vector<QString>{"start 150", "end 150", "start 150", "end 150"}));
    // The second highlight began later: the first one's end does not fade it out.
    EXPECT_TRUE(state->isHighlighted(150));
    EXPECT_TRUE(waitUntil([&] { return state->highlightOf(150) >= 1.0; }));
    const QRect row = list->visualRect(list->model()->index(150, 0));
    EXPECT_TRUE(list->viewport()->rect().contains(row.center()));
    // Centred to within one row height.
    EXPECT_NEAR(row.center().y(), list->viewport()->height() / 2, row.height());
    EXPECT_TRUE(runTask(std::move(second)));
    EXPECT_FALSE(state->isHighlighted(150));
    // A key that was not registered ends the task with false, with no scroll to wait for.
    EXPECT_FALSE(runTask(scrollToKeyedItem(list, QStringLiteral("unknown"))));

    // Two calls in the same moment: the second scroll waits for the first one's end.
    log.events.clear();
    auto near = scrollToKeyedItem(list, QStringLiteral("m20"));
    auto far = scrollToKeyedItem(list, QStringLiteral("m180"));
    // Checked before the event loop runs again: the first scroll starts within its call, the
    // second has only been queued.
    EXPECT_EQ(log.events, std::vector<QString>{QStringLiteral("start 20")});
    EXPECT_TRUE(runTask(std::move(far)));
    // Run last, although it was called first: a scroll that a later one has followed still counts
    // as done.
    EXPECT_TRUE(runTask(std::move(near)));
    EXPECT_EQ(log.events, (std::vector<QString>{"start 20", "end 20", "start 180", "end 180"}));
}

TEST_F(SharedControlsTest, ScrollJobsQueueAndItemsOffScreenAreNotHighlighted) {
    QListWidget *list = longList(host.get());
    ListScrollState *state = listScrollState(list);
    ScrollLog log;
    log.attach(state);
    auto a = scrollListToIndex(list, 120, 300, QAbstractItemView::PositionAtCenter);
    auto b = scrollListToIndex(list, 10, 300, QAbstractItemView::PositionAtTop);
    auto c = scrollListToIndex(list, 999, 300, QAbstractItemView::PositionAtTop);  // no such row
    auto d = scrollListToIndex(list, 60, 100, QAbstractItemView::PositionAtTop);
    // Jobs run in the order of the calls, so the end of the last one means the three before it are
    // through. Row 999 logs its start and end as well and hands on the turn; otherwise row 60
    // would wait for ever.
    runTask(std::move(d));
    EXPECT_EQ(log.events, (std::vector<QString>{"start 120", "end 120", "start 10", "end 10", "start 999",
                                                "end 999", "start 60", "end 60"}));
    EXPECT_EQ(list->visualRect(list->model()->index(60, 0)).top(), 0);
    runTask(highlightListItem(list, 150, 10));  // off screen
    EXPECT_FALSE(state->isHighlighted(150));
    // Row 60 is at the top edge now, so row 61 is in view right below it.
    runTask(highlightListItem(list, 61, 10));
    EXPECT_FALSE(state->isHighlighted(61));  // faded in, held, faded out and dropped
}

TEST(IconFont, NamesMapToGlyphsOfTheInstalledFont) {
    EXPECT_EQ(materialIconName(QStringLiteral("contentCopy")), QStringLiteral("content-copy"));
    EXPECT_EQ(materialIconName(QStringLiteral("deleteForever")), QStringLiteral("delete-forever"));
    EXPECT_EQ(materialIconCodePoint(QStringLiteral("clock")), 0xF150u);
    EXPECT_EQ(materialIconCodePoint(QStringLiteral("content-copy")), 0xF18Fu);
    // 0 stands for a name without a glyph, and the path of such a name is empty, so callers can
    // test for either.
    EXPECT_EQ(materialIconCodePoint(QStringLiteral("flip-horizontal")), 0u);  // not in the font
    EXPECT_TRUE(materialIconPath(QStringLiteral("no-such-icon")).isEmpty());
    for (AppIcon icon : {AppIcon::calendar, AppIcon::clock, AppIcon::reply, AppIcon::minus, AppIcon::deleteForever,
                         AppIcon::viewWeek, AppIcon::menu}) {
        // The bounds checked below run from -0.5 to 24.5, which lets an outline stand half a unit
        // over the 24 grid.
        const QPainterPath path = materialIconPath(fontIconName(icon));
        ASSERT_FALSE(path.isEmpty()) << fontIconName(icon).toStdString();
        // On the 24 grid of the kit's own glyphs.
        EXPECT_TRUE(QRectF(-0.5, -0.5, 25, 25).contains(path.boundingRect())) << fontIconName(icon).toStdString();
    }
    // An empty name tells that the icon has no font glyph to look up, so this icon must stay out
    // of the loop above.
    EXPECT_TRUE(fontIconName(AppIcon::pencil).isEmpty());  // drawn by the kit
    // Every named icon, from the font or drawn, puts ink on the pixmap.
    for (AppIcon icon : {AppIcon::clock, AppIcon::reply, AppIcon::flipHorizontal, AppIcon::downloadMultiple,
                         AppIcon::viewWeek, AppIcon::menu, AppIcon::wallpaper, AppIcon::arrowLeftRight,
                         AppIcon::arrowLeft, AppIcon::arrowRight}) {
        // Only alpha is counted, so the colour doesn't matter. At a pixel ratio of 1 there are 576
        // pixels, of which more than 20 must be over half opaque; a blank pixmap gives 0.
        const QImage image = iconPixmap(icon, 24, Qt::black).toImage();
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(ink, 20) << int(icon);
    }
}
