// The file card's pop-up overlay: where the entries go for a card (a table of cards and
// screens), how high they are, the pop-in, and what a tap on an entry, a dot, outside or Esc
// hands back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "features/shared/file_card_menu.h"

namespace kelvaro::test {
namespace {

using file_views::FileCardMenuEntry;
using file_views::FileCardMenuOptions;
using file_views::FileCardPopupMenu;

TEST(FileCardMenuGeometry, HeightLeftAndTop) {
    EXPECT_DOUBLE_EQ(file_views::fileCardMenuHeight(12, 600), 535);  // 570 > 535: scrolls
    EXPECT_DOUBLE_EQ(file_views::fileCardMenuHeight(4, 600), 198);
    EXPECT_DOUBLE_EQ(file_views::fileCardMenuHeight(0, 600), 0);

    struct Left {
        bool row;
        bool smallLandscape;
        double left, width, screen, expected;
    };
    const std::vector<Left> lefts{
        {false, false, 400, 300, 1280, 218},   // room on the left
        {false, false, 100, 300, 1280, 402},   // on the right of the card
        {false, false, 100, 300, 400, 5},      // the card passes the screen's edge
        {false, false, 100, 300, 550, 365},    // right of the card, held inside
        {true, false, 400, 900, 1280, 5},      // a row
        {true, true, 400, 300, 1280, 218},     // a row on a small landscape screen
        {false, false, 184, 300, 1280, 2},     // exactly 2 free
    };
    for (const Left &c : lefts) {
        SCOPED_TRACE(c.left);
        EXPECT_DOUBLE_EQ(file_views::fileCardMenuLeft(c.row, c.smallLandscape, c.left, c.width, c.screen),
                         c.expected);
    }

    struct Top {
        double top, height;
        int entries;
        double menu, available, expected;
    };
    const std::vector<Top> tops{
        {100, 364, 4, 198, 800, 103},  // fits below the card's top
        {40, 364, 4, 198, 800, 206},   // too near the top: aligned with the card's bottom
        {600, 364, 4, 198, 800, 603},  // 600 + 180 still fits
        {760, 64, 4, 198, 800, 597},   // the card passes the bottom
        {700, 64, 4, 198, 800, 566},   // 700 + 180 passes; bottom aligned
        {10, 64, 4, 198, 800, 50},     // never above 50
    };
    for (const Top &c : tops) {
        SCOPED_TRACE(c.top);
        EXPECT_DOUBLE_EQ(file_views::fileCardMenuTop(c.top, c.height, c.entries, c.menu, c.available),
                         c.expected);
    }

    EXPECT_NEAR(file_views::fileCardMenuPopScale(0), 0.8, 1e-9);
    EXPECT_NEAR(file_views::fileCardMenuPopScale(90), 1.05, 1e-9);
    EXPECT_NEAR(file_views::fileCardMenuPopScale(180), 1.05 * 0.95, 1e-9);
}

class FileCardMenuOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(1280, 800);
        window.show();
        card = new QWidget(&window);
        card->setGeometry(500, 120, 300, 364);
    }
    FileCardPopupMenu *open(int label) {
        FileCardMenuOptions o;
        o.face = card->grab();
        o.cardRect = card->geometry();
        o.entries = {{QStringLiteral("کپی"), QStringLiteral("copy"), AppIcon::contentCopy},
                     {QStringLiteral("سنجاق"), QStringLiteral("pin"), AppIcon::pin}};
        o.currentLabel = label;
        o.onChosen = [this](const QString &key) { chosen << key; };
        return FileCardPopupMenu::show(card, std::move(o));
    }
    QWidget window;
    QWidget *card = nullptr;
    QStringList chosen;
};

TEST_F(FileCardMenuOverlay, EntriesDotsOutsideAndEsc) {
    QPointer<FileCardPopupMenu> menu = open(3);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->geometry(), window.rect());
    EXPECT_EQ(menu->menuRect(), QRect(318, 123, 180, 99));
    EXPECT_EQ(menu->labelBarRect(), QRect(318, 78, 180, 40));
    const auto dots = menu->findChildren<QWidget *>(QStringLiteral("fileCardLabelDot"));
    ASSERT_EQ(dots.size(), 6);
    for (QWidget *dot : dots) EXPECT_EQ(dot->property("selected").toBool(), dot->property("label").toInt() == 3);
    menu->chooseLabel(5);
    EXPECT_EQ(chosen, QStringList{"label_5"});
    EXPECT_TRUE(menu->isClosing());

    // Without the label bar; an entry gives its key once.
    chosen.clear();
    menu = open(-1);
    EXPECT_TRUE(menu->findChildren<QWidget *>(QStringLiteral("fileCardLabelDot")).isEmpty());
    EXPECT_TRUE(menu->labelBarRect().isNull());
    menu->choose(1);
    menu->choose(0);
    EXPECT_EQ(chosen, QStringList{"pin"});

    // A press outside the menu and Esc close it with nothing chosen.
    chosen.clear();
    menu = open(0);
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, 700));
    EXPECT_TRUE(!menu || menu->isClosing());
    menu = open(0);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(menu, &esc);
    EXPECT_TRUE(!menu || menu->isClosing());
    EXPECT_TRUE(chosen.isEmpty());

    // No entries: nothing opens.
    FileCardMenuOptions none;
    EXPECT_EQ(FileCardPopupMenu::show(card, std::move(none)), nullptr);
}

}  // namespace
}  // namespace kelvaro::test
