/*
 * Checks how an open tab maps to a taskbar place, and what minimising and closing do to the tab
 * list. Pages are found by name, and the desktop entry is a tab that takes no slot and can be
 * neither minimised nor closed. Unknown names are ignored.
 */
#include <gtest/gtest.h>

#include "common/desktop_pages.h"

using namespace kelvaro;

namespace {
void fill(DesktopPages &pages, std::initializer_list<const char *> names) {
    for (const char *n : names) {
        DesktopTab tab;
        tab.name = QString::fromLatin1(n);
        pages.tabs.push_back(tab);
    }
}
}  // namespace

TEST(DesktopPages, SlotSkipsTheDesktopPage) {
    DesktopPages pages;
    fill(pages, {"desktop", "a", "b", "c"});
    EXPECT_EQ(desktopPageSlot(pages, "a"), 0);
    EXPECT_EQ(desktopPageSlot(pages, "c"), 2);
    EXPECT_EQ(desktopPageSlot(pages, "desktop"), -1);
    EXPECT_EQ(desktopPageSlot(pages, "zz"), -1);
    // Slot 2 gives x 350 and slot -1 gives x -70, which both fit 70 + 140 * slot, so a page
    // without a slot lands left of the screen edge.
    const QPointF third = taskbarPosition(desktopPageSlot(pages, "c"), 768);
    EXPECT_DOUBLE_EQ(third.x(), 350);
    EXPECT_DOUBLE_EQ(third.y(), 768 - 22.5);
    EXPECT_DOUBLE_EQ(taskbarPosition(-1, 600).x(), -70);
}

TEST(DesktopPages, MinimiseMarksTheFirstPageOfThatName) {
    DesktopPages pages;
    fill(pages, {"desktop", "a", "a"});
    int notified = 0;
    QObject::connect(&pages, &DesktopPages::changed, [&] { ++notified; });
    minimiseDesktopPage(pages, "a", QPointF(66, 577.5));
    EXPECT_TRUE(pages.tabs[1].minimised);
    EXPECT_TRUE(pages.tabs[1].frozen);
    EXPECT_EQ(pages.tabs[1].minimisedAt, QPointF(66, 577.5));
    EXPECT_FALSE(pages.tabs[2].minimised);
    EXPECT_EQ(notified, 1);
    // Neither call matches a page that may be minimised, so the change signal must stay silent and
    // the count stays at 1.
    minimiseDesktopPage(pages, "desktop", QPointF());
    minimiseDesktopPage(pages, "missing", QPointF());
    EXPECT_FALSE(pages.tabs[0].minimised);
    EXPECT_EQ(notified, 1);
}

TEST(DesktopPages, CloseRunsClosingAndReturnsToDesktop) {
    DesktopPages pages;
    fill(pages, {"desktop", "a", "b"});
    bool closed = false;
    // The callback belongs to the tab being removed, so it has to run during the close.
    pages.tabs[1].onClosing = [&] { closed = true; };
    pages.activeName = "a";
    closeDesktopPage(pages, "a");
    EXPECT_TRUE(closed);
    ASSERT_EQ(pages.tabs.size(), 2u);
    EXPECT_EQ(pages.activeName, "desktop");
    closeDesktopPage(pages, "desktop");
    closeDesktopPage(pages, "nope");
    EXPECT_EQ(pages.tabs.size(), 2u);
}
