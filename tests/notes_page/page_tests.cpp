// The page's two layouts across their width breakpoints, the grid columns, the new-item buttons
// and the rights they follow, the badges, and the cards a state draws.

#include <QApplication>

#include "common/widgets/segmented_tabs.h"
#include "common/widgets/small_controls.h"
#include "features/notes/notes_page.h"
#include "notes_fixture.h"

namespace kelvaro::test {
namespace {

// Checks the width rules first as plain functions, then on a live page. The page tests store their
// notes or tasks before page() builds the widget at a given width, then drive it by resizing,
// clicking or adding an event to holder(). They read back the state, the column count and the
// drawn cards, so input, state and widgets are tested as one path.
TEST(NotesLayout, Breakpoints) {
    EXPECT_FALSE(notesWideLayout(899));
    EXPECT_TRUE(notesWideLayout(900));
    EXPECT_EQ(notesGridColumns(1000), 2);
    EXPECT_EQ(notesGridColumns(1001), 3);
    EXPECT_EQ(notesGridColumns(1500), 3);
    EXPECT_EQ(notesGridColumns(1501), 4);
    EXPECT_TRUE(notesButtonsSideBySide(1600));
    EXPECT_FALSE(notesButtonsSideBySide(1599));
    // Both rows fit half the width beyond 700: (800 − 700) / 2 = 50, and nothing is left over at
    // 700.
    EXPECT_EQ(notesNarrowMargin(800), 50);
    EXPECT_EQ(notesNarrowMargin(700), 0);
    // Every tab change and view-mode change gives another key.
    EXPECT_EQ(notesSwitcherKey(0, 0, 1), 2);
    // With the third argument at 1, a step in the second argument adds 1 and a step in the first
    // adds 9, so the four keys 2, 3, 11 and 12 stay apart.
    EXPECT_EQ(notesSwitcherKey(0, 1, 1), 3);
    EXPECT_EQ(notesSwitcherKey(1, 0, 1), 11);
    EXPECT_EQ(notesSwitcherKey(1, 1, 1), 12);
}


TEST_F(NotesPageTest, WideAndNarrowFollowTheWidth) {
    storedNote("n1", todayAt(8, 0));
    storedNote("n2", todayAt(9, 0));
    auto p = page(1600);
    EXPECT_TRUE(p->wide());
    EXPECT_EQ(p->noteCards().size(), 2u);
    EXPECT_EQ(p->cardsBox()->columns(), 4);
    ASSERT_TRUE(p->newTaskButton()->isVisible());
    // Side by side at 1600.
    EXPECT_EQ(p->newNoteButton()->y(), p->newTaskButton()->y());
    p->resize(1599, 700);
    // Qt posts layout requests, so events are processed before positions and columns are read.
    QApplication::processEvents();
    EXPECT_LT(p->newNoteButton()->y(), p->newTaskButton()->y());
    p->resize(900, 700);
    QApplication::processEvents();
    EXPECT_TRUE(p->wide());
    EXPECT_EQ(p->cardsBox()->columns(), 2);
    p->resize(899, 700);
    QApplication::processEvents();
    EXPECT_FALSE(p->wide());
    EXPECT_EQ(p->cardsBox()->columns(), 1);
    EXPECT_EQ(p->noteCards().size(), 2u);
    EXPECT_TRUE(p->floatingButton()->isVisible());
    EXPECT_TRUE(p->kindTabs()->isVisible());
}

TEST_F(NotesPageTest, MenuBadgesAndTheViewToggle) {
    storedNote("n1", todayAt(8, 0));
    auto p = page(1200);
    EXPECT_TRUE(p->menuEntry(0)->selected());
    EXPECT_NE(p->menuEntry(0)->badgeColour(), p->menuEntry(1)->badgeColour());
    QTest::mouseClick(p->menuEntry(2), Qt::LeftButton);
    // Menu positions and kinds are numbered differently: entry 2 sets kind 1.
    EXPECT_EQ(p->holder()->state().kind, 1);
    EXPECT_TRUE(p->menuEntry(2)->selected());
    EXPECT_EQ(p->fadeCount(), 1);
    QTest::mouseClick(p->viewToggle(), Qt::LeftButton);
    EXPECT_EQ(p->holder()->state().gridView, 0);
    EXPECT_EQ(p->viewToggle()->icon(), AppIcon::apps);
    // The count is cumulative: one fade for the menu click and one for the toggle.
    EXPECT_EQ(p->fadeCount(), 2);
    EXPECT_EQ(p->cardsBox()->columns(), 1);
}

TEST_F(NotesPageTest, ATaskShowsAtMostFourAssignees) {
    std::vector<User> six;
    for (int i = 0; i < 6; ++i) six.push_back(storedMember(QStringLiteral("m%1").arg(i), QStringLiteral("عضو"), me));
    storedTask("t6", 1, false, six);
    storedTask("t0", 2, true);
    auto p = page(1200);
    p->holder()->add(NotesTabChosen{1, 0});
    // The tab lists t6 alone, because t0 was stored with its flag set and appears under the next
    // tab.
    ASSERT_EQ(p->taskCards().size(), 1u);
    EXPECT_EQ(p->taskCards()[0]->assigneePictures(), 4);
    p->holder()->add(NotesTabChosen{1, 1});
    ASSERT_EQ(p->taskCards().size(), 1u);
    EXPECT_FALSE(p->taskCards()[0]->menuButton());
    EXPECT_TRUE(p->taskCards()[0]->doneByButton());
    // t0 was stored without members, so its card has no pictures to draw.
    EXPECT_EQ(p->taskCards()[0]->assigneePictures(), 0);
}

}  // namespace
}  // namespace kelvaro::test
