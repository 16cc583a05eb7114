// The taskbar driven as a user drives it, offscreen over a real store and a real page panel:
// shortcuts by rank, the mode menu and field, page buttons with their three clicks and the
// close menu, and the colour gestures with the kept colour.

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>
#include <QUrlQuery>

#include "common/color_utils.h"
#include "common/navigation.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/preferences.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/icon_font.h"
#include "common/widgets/popup_menu.h"
#include "common/widgets/toast.h"
#include "features/desktop/desktop_taskbar.h"
#include "features/desktop/quick_search.h"
#include "features/shared/binders/binder_tiles.h"
#include "taskbar_fixture.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::desktop;
using db::Json;

class TaskbarTest : public AgencyStoreTest {
protected:
    void SetUp() override {
        AgencyStoreTest::SetUp();
        window.resize(1000, 600);
        window.show();
        kelvaro::test::useToastHost(&window);
        prefs = std::make_unique<Preferences>(dir.path() + "/prefs.ini");
    }
    void TearDown() override {
        kelvaro::test::useToastHost(nullptr);
        delete taskbar;
    }

    DesktopTaskbar *make() {
        delete taskbar;
        TaskbarOptions o;
        o.local = &local;
        o.preferences = prefs.get();
        const int stored = prefs->readInt(kTaskbarColorKey);
        o.colorIndex = stored < 0 ? 0 : stored;
        o.onColorChanged = [this](int i) { announced.push_back(i); };
        taskbar = new DesktopTaskbar(panel, std::move(o), &window);
        taskbar->setGeometry(0, window.height() - kTaskbarHeight, window.width(), kTaskbarHeight);
        taskbar->show();
        QApplication::processEvents();
        return taskbar;
    }

    QStringList shortcutKeys() const {
        QStringList keys;
        for (Tappable *t : taskbar->shortcuts()) keys << t->objectName().mid(QStringLiteral("shortcut_").size());
        return keys;
    }
    void clickShortcut(const QString &key) {
        for (Tappable *t : taskbar->shortcuts())
            if (t->objectName() == "shortcut_" + key) QTest::mouseClick(t, Qt::LeftButton);
    }
    QStringList toasts() const {
        QStringList out;
        for (auto *t : window.findChildren<ToastOverlay *>()) out << t->text();
        return out;
    }
    QStringList pages() const {
        QStringList ids = panel.pageIds();
        ids.removeAll("desktop");
        return ids;
    }
    QString openedQuery(const QString &id, const QString &key) const {
        const QString location = panel.route(id)->initialLocation;
        return QUrlQuery(QUrl(location).query()).queryItemValue(key, QUrl::FullyDecoded);
    }
    // A mouse event at the strip's point with the event time given.
    void mouse(QEvent::Type type, int x, Qt::MouseButton button, quint64 time) {
        const QPointF at(x, 20);
        QMouseEvent e(type, at, taskbar->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton),
                      Qt::NoModifier);
        e.setTimestamp(time);
        QApplication::sendEvent(taskbar, &e);
    }
    void waitColour() {
        const QColor target = taskbarStripColor(taskbar->colorIndex());
        EXPECT_TRUE(QTest::qWaitFor([&] { return taskbar->paintedColour() == target; }, 5000));
    }

    QWidget window;
    DesktopPagePanel panel;
    std::unique_ptr<Preferences> prefs;
    DesktopTaskbar *taskbar = nullptr;
    std::vector<int> announced;
};

TEST_F(TaskbarTest, ShortcutsFollowTheRankOfTheSignedInAccount) {
    struct Case {
        const char *who;
        User user;
        QStringList keys;
    };
    const Case cases[] = {
        {"owner", owner, {"notePlus", "accountPlus", "wardrobe", "filter", "map"}},
        {"vice manager", vice, {"notePlus", "accountPlus", "wardrobe", "filter", "map"}},
        {"agent", agent, {"notePlus", "accountPlus", "map"}},
        {"agent with advanced search", searcher, {"notePlus", "accountPlus", "filter", "map"}},
    };
    for (const Case &c : cases) {
        signIn(c.user);
        make();
        EXPECT_EQ(shortcutKeys(), c.keys) << c.who;
    }
    // A rebuild follows the account: the panel changing rebuilds the set.
    signIn(owner);
    panel.showTaskbar();
    QApplication::processEvents();
    EXPECT_EQ(shortcutKeys().size(), 5);
    // Right to left: the first shortcut is the rightmost.
    const auto list = taskbar->shortcuts();
    EXPECT_GT(list.first()->x(), list.last()->x());
}

TEST_F(TaskbarTest, ShortcutsOpenTheirPagesAndCheckTheRightsOnPress) {
    make();
    clickShortcut("notePlus");
    clickShortcut("accountPlus");
    clickShortcut("wardrobe");
    clickShortcut("filter");
    clickShortcut("map");
    ASSERT_EQ(pages(), (QStringList{"file_1", "file_2", "shelves_3", "filter_4", "map_5"}));
    EXPECT_EQ(panel.tab("file_1")->title, "فایل ملکی");
    EXPECT_EQ(panel.tab("file_1")->iconName, "notePlus");
    EXPECT_EQ(panel.route("file_1")->kind, "icon");
    EXPECT_EQ(openedQuery("file_1", "query"), R"({"page_type":0})");
    EXPECT_EQ(openedQuery("file_2", "query"), R"({"page_type":1})");
    EXPECT_EQ(panel.tab("file_2")->title, "فایل متقاضی");
    EXPECT_EQ(openedQuery("shelves_3", "query"), "{}");
    EXPECT_EQ(panel.tab("shelves_3")->title, "کمد جدید");
    EXPECT_EQ(openedQuery("filter_4", "query"), R"({"filters":[],"can_change_trade":true,"return_results":false})");
    EXPECT_EQ(openedQuery("map_5", "query"), "{}");
    EXPECT_EQ(panel.activeId(), "map_5");

    // The rights drop while the strip still shows the manager's shortcuts: nothing opens, and
    // the new-file shortcuts say why.
    signIn(agent);
    clickShortcut("wardrobe");
    clickShortcut("filter");
    EXPECT_EQ(pages().size(), 5);
    make();
    clickShortcut("notePlus");
    clickShortcut("accountPlus");
    EXPECT_EQ(pages().size(), 5);
    EXPECT_EQ(toasts(), (QStringList{kAddRightRefused, kAddRightRefused}));
    // A secretary holding the add right may.
    signIn(secretary);
    clickShortcut("notePlus");
    EXPECT_EQ(pages().size(), 6);
}

TEST_F(TaskbarTest, ModeMenuAndSearchField) {
    const Id found = file(123, owner.id);
    make();
    EXPECT_EQ(taskbar->searchMode(), kSearchModeAll);
    EXPECT_EQ(taskbar->searchField()->placeholderText(), "جستجوی سریع...");

    QTest::mouseClick(taskbar->modeBox(), Qt::LeftButton);
    auto *menu = window.findChild<PopupMenu *>("searchModeMenu");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->rowCount(), 3);
    menu->choose(1);
    EXPECT_EQ(taskbar->searchMode(), kSearchModeCode);

    // Only digits go into the field in this mode.
    QTest::keyClicks(taskbar->searchField(), "9a9b9");
    EXPECT_EQ(taskbar->searchField()->text(), "999");
    QTest::keyClick(taskbar->searchField(), Qt::Key_Return);
    EXPECT_TRUE(pages().isEmpty());
    EXPECT_EQ(toasts(), QStringList{sync::kFileCodeNotFound});
    taskbar->searchField()->setText("123");
    QTest::keyClick(taskbar->searchField(), Qt::Key_Return);
    ASSERT_EQ(pages(), QStringList{"file_details_1"});
    EXPECT_EQ(panel.tab("file_details_1")->title, "جستجوی 123");
    EXPECT_EQ(Json::parse(openedQuery("file_details_1", "params").toStdString())["file_id"], found);

    // The mode and text stay; the other modes take any text; an empty field does nothing.
    taskbar->setSearchMode(kSearchModeAll);
    QTest::keyClicks(taskbar->searchField(), "ab");
    EXPECT_EQ(taskbar->searchField()->text(), "123ab");
    QTest::keyClick(taskbar->searchField(), Qt::Key_Return);
    EXPECT_EQ(pages().last(), "file_list_2");
    EXPECT_EQ(panel.tab("file_list_2")->title, "نتایج جستجو");
    taskbar->searchField()->clear();
    for (const QString &mode : kTaskbarSearchModes) {
        taskbar->setSearchMode(mode);
        QTest::keyClick(taskbar->searchField(), Qt::Key_Return);
    }
    EXPECT_EQ(pages().size(), 2);
}

TEST_F(TaskbarTest, PageButtonsPressMinimiseActivateAndClose) {
    make();
    panel.addDesktopPage("/file_list", {{"query", "{}"}}, "search", "icon", "نتایج جستجو", "file_list");
    panel.addDesktopPage("/file_details", {{"params", "{}"}}, "9", "file", "کد 12", "file_details");
    QApplication::processEvents();
    TaskbarTabButton *first = taskbar->pageButton("file_list_1");
    TaskbarTabButton *second = taskbar->pageButton("file_details_2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(taskbar->pageButton("desktop"), nullptr);
    // Left to right from the strip's left edge, 130 wide with 5 on each side.
    EXPECT_EQ(first->mapTo(&window, QPoint(0, 0)).x(), 5);
    EXPECT_EQ(second->mapTo(&window, QPoint(0, 0)).x(), 145);
    EXPECT_EQ(first->size(), QSize(130, 45));
    EXPECT_FALSE(first->front());
    EXPECT_TRUE(second->front());

    // The active page shrinks toward the centre of its button; a second press brings it back.
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(panel.tab("file_details_2")->minimised);
    EXPECT_EQ(panel.tab("file_details_2")->minimisedAt, QPointF(145 + 65, 600 - 22.5));
    // The page header's minimise aims at the same point.
    for (const QString id : {"file_list_1", "file_details_2"})
        EXPECT_EQ(taskbar->buttonCentre(id), taskbarPosition(panel.taskbarSlotOf(id), 600)) << id.toStdString();
    EXPECT_FALSE(taskbar->pageButton("file_details_2")->front());
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_FALSE(panel.tab("file_details_2")->minimised);
    EXPECT_EQ(panel.activeId(), "file_details_2");
    // An inactive page comes in front.
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(panel.activeId(), "file_list_1");
    EXPECT_TRUE(first->front());

    // Middle click closes a page that is not in front; the front one stays.
    panel.addDesktopPage("/map", {{"query", "{}"}}, "map", "icon", "نقشه", "map");
    panel.activateDesktopPage("file_list_1");
    QTest::mouseClick(taskbar->pageButton("map_3"), Qt::MiddleButton);
    EXPECT_EQ(pages(), (QStringList{"file_list_1", "file_details_2"}));
    EXPECT_EQ(panel.activeId(), "file_list_1");

    // The close menu: dismissed by a tap elsewhere, then its entry closes the page.
    QTest::mouseClick(taskbar->pageButton("file_details_2"), Qt::RightButton);
    auto *menu = window.findChild<TaskbarCloseMenu *>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->progress() >= 1.0; }, 5000));
    // Just above the button, the button's width.
    EXPECT_EQ(menu->panel()->geometry(), QRect(145, 600 - 45 - 50, 130, 50));
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(600, 100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.findChild<TaskbarCloseMenu *>() == nullptr; }, 5000));
    EXPECT_EQ(pages().size(), 2);
    EXPECT_EQ(taskbar->colorIndex(), 0);  // the menu's press is no colour press
    QTest::mouseClick(taskbar->pageButton("file_details_2"), Qt::RightButton);
    menu = window.findChild<TaskbarCloseMenu *>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->progress() >= 1.0; }, 5000));
    QTest::mouseClick(menu->entry(), Qt::LeftButton);
    EXPECT_EQ(pages(), QStringList{"file_list_1"});
    EXPECT_EQ(panel.activeId(), "file_list_1");
    // The remaining buttons close up.
    QApplication::processEvents();
    EXPECT_EQ(taskbar->pageButton("file_list_1")->mapTo(&window, QPoint(0, 0)).x(), 5);
}

TEST_F(TaskbarTest, ColourGesturesCycleTheTwentyOneColoursAndKeepThem) {
    make();
    EXPECT_EQ(taskbar->colorIndex(), 0);
    EXPECT_EQ(taskbar->paintedColour(), darkenColor(QColor("#1E88E5"), 0.4));
    EXPECT_EQ(taskbarStripColor(0), taskbarStripColor(6));
    EXPECT_EQ(taskbarStripColor(20), QColor(0, 0, 0));

    // A secondary click on the strip outside the buttons, here on the empty page row.
    auto *row = taskbar->findChild<QScrollArea *>("taskbarPages");
    QTest::mouseClick(row->viewport(), Qt::RightButton, {}, QPoint(row->viewport()->width() / 2, 20));
    EXPECT_EQ(taskbar->colorIndex(), 1);
    EXPECT_EQ(prefs->readInt(kTaskbarColorKey), 1);
    waitColour();
    EXPECT_EQ(taskbar->paintedColour(), taskbarStripColor(1));

    // Drags: leftward at the end advances; rightward, or standing still at the end, does not.
    mouse(QEvent::MouseButtonPress, 600, Qt::LeftButton, 1000);
    mouse(QEvent::MouseMove, 550, Qt::NoButton, 1010);
    mouse(QEvent::MouseMove, 400, Qt::NoButton, 1030);
    mouse(QEvent::MouseButtonRelease, 380, Qt::LeftButton, 1040);
    EXPECT_EQ(taskbar->colorIndex(), 2);
    mouse(QEvent::MouseButtonPress, 400, Qt::LeftButton, 2000);
    mouse(QEvent::MouseMove, 500, Qt::NoButton, 2010);
    mouse(QEvent::MouseButtonRelease, 600, Qt::LeftButton, 2030);
    EXPECT_EQ(taskbar->colorIndex(), 2);
    mouse(QEvent::MouseButtonPress, 600, Qt::LeftButton, 3000);
    mouse(QEvent::MouseMove, 400, Qt::NoButton, 3010);
    mouse(QEvent::MouseMove, 400, Qt::NoButton, 3500);
    mouse(QEvent::MouseButtonRelease, 400, Qt::LeftButton, 3600);
    EXPECT_EQ(taskbar->colorIndex(), 2);
    // A plain click is no drag.
    mouse(QEvent::MouseButtonPress, 600, Qt::LeftButton, 4000);
    mouse(QEvent::MouseButtonRelease, 600, Qt::LeftButton, 4000);
    EXPECT_EQ(taskbar->colorIndex(), 2);

    // Twenty-one steps come back to the same colour; after 20 comes 0.
    for (int i = 0; i < kTaskbarColorCount; ++i) taskbar->advanceColor();
    EXPECT_EQ(taskbar->colorIndex(), 2);
    for (int i = 0; i < 18; ++i) taskbar->advanceColor();
    EXPECT_EQ(taskbar->colorIndex(), 20);
    taskbar->advanceColor();
    EXPECT_EQ(taskbar->colorIndex(), 0);
    taskbar->advanceColor();
    EXPECT_EQ(announced.back(), 1);
    EXPECT_EQ(announced.size(), 2u + 21u + 18u + 2u);

    // A taskbar made again, as after a restart, starts from the kept colour.
    Preferences reread(dir.path() + "/prefs.ini");
    EXPECT_EQ(reread.readInt(kTaskbarColorKey), 1);
    make();
    EXPECT_EQ(taskbar->colorIndex(), 1);
    EXPECT_EQ(taskbar->paintedColour(), taskbarStripColor(1));
    // A kept value outside the 21 colours starts at the first.
    EXPECT_EQ(nextTaskbarColor(20), 0);
}

TEST(TaskbarWithoutStore, ShowsTheShortcutsOfNobodyAndSearchesNothing) {
    // The shell is built before the store opens.
    sync::LocalStore closed;
    DesktopPagePanel panel;
    TaskbarOptions o;
    o.local = &closed;
    DesktopTaskbar taskbar(panel, std::move(o));
    QStringList keys;
    for (Tappable *t : taskbar.shortcuts()) keys << t->objectName();
    EXPECT_EQ(keys, (QStringList{"shortcut_notePlus", "shortcut_accountPlus", "shortcut_map"}));
    taskbar.searchField()->setText("12");
    taskbar.submitSearch();
    EXPECT_EQ(panel.pageIds(), QStringList{"desktop"});
}

TEST(TaskbarPictures, PreviewImagesAndIconKeys) {
    struct Case {
        QString kind, key;
        bool night;
        QString image;
    };
    const Case cases[] = {
        {"file", "9", false, "file/img_file_preview_3_day"},
        {"file", "x", false, "file/img_file_preview_3_day"},
        {"file", "2", false, "file/img_file_preview_2_day"},
        {"file", "6", true, "file/img_file_preview_6"},
        {"file", "0", true, "file/img_file_preview_3"},
        {"shelf", "5", false, cabinetImageByStyle(5)},
        {"kelvaro", "12", false, binders::binderImageAsset(12)},
        {"contact", "1", false, "kelvaro/img_contact_t"},
        {"image", "file_details", false, "shelves/img_shelves00"},
        {"Desktop", "", false, "shelves/img_shelves00"},
    };
    for (const Case &c : cases) EXPECT_EQ(tabPreviewImage(c.kind, c.key, c.night), c.image) << c.kind.toStdString();

    EXPECT_EQ(taskbarIconName("notePlus"), "note-plus");
    EXPECT_EQ(taskbarIconName("settings"), "application-settings-outline");
    EXPECT_EQ(taskbarIconName("nothing"), "");
    // Every key of the table draws a glyph, from the installed icon font or the kit.
    for (const char *key :
         {"notePlus", "accountPlus", "wardrobe", "map", "filter", "search", "instagram", "edit", "noteFile", "print",
          "attachment", "clipboardAccount", "settings", "rentDue", "notes", "colleagues", "messages", "my_agency",
          "channel", "myFiles", "pinFiles", "hashtags", "districts", "draftFiles", "report", "sms", "oldFiles",
          "profile"}) {
        EXPECT_TRUE(taskbarIconDrawable(key)) << key;
    }
    EXPECT_NE(materialIconCodePoint("menu-down"), 0u);
}

// The desktop mode as the shell reports it, and nothing else of the shell.
class DesktopModeOn : public PageNavigation {
public:
    bool desktopMode() const override { return true; }
    bool openDesktopPage(QWidget *, const DesktopPageRequest &) override { return false; }
    bool pushPage(QWidget *, const QString &, const PageQuery &, PageCallbacks) override { return false; }
    bool deliverPageResult(QWidget *, const QVariant &) override { return false; }
    bool closeHostingPage(QWidget *) override { return false; }
    void relabelHostingPage(QWidget *, const QString &, const QString &, const QString &) override {}
};

TEST_F(TaskbarTest, APageInsideItsDesktopPageRelabelsItsButton) {
    DesktopModeOn mode;
    kelvaro::test::useNavigation(&mode);
    QPointer<QPushButton> print;
    // The shell's layers with one page whose button relabels the page it stands in, as a file
    // page does before it opens the print page.
    DesktopShell shell(panel, [&](DesktopPagePanel &, const QString &id, const QString &, QWidget *parent) {
        auto *body = new QWidget(parent);
        if (id != QLatin1String(kDesktopPageName)) {
            auto *column = new QVBoxLayout(body);
            auto *button = new QPushButton(QStringLiteral("چاپ فایل"), body);
            QObject::connect(button, &QPushButton::clicked, button, [button] {
                labelHostTabAfterFrame(button, QStringLiteral("چاپ 1024"), QStringLiteral("print"),
                                       QStringLiteral("icon"));
            });
            column->addWidget(button);
            column->addStretch(1);
            print = button;
        }
        return body;
    }, &window);
    shell.setGeometry(0, 0, window.width(), window.height() - kTaskbarHeight);
    shell.show();
    make();
    const QString id = panel.addDesktopPage("/file_details", {{"params", "{}"}}, "4", "file", "1024", "file_details");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !print.isNull() && print->isVisible(); }, 5000));
    ASSERT_NE(taskbar->pageButton(id), nullptr);
    EXPECT_EQ(taskbar->pageButton(id)->title(), "1024");
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return taskbar->pageButton(id)->title() == "چاپ 1024"; }, 5000));
    EXPECT_EQ(panel.tab(id)->iconName, "print");
    EXPECT_EQ(panel.route(id)->kind, "icon");
    QTest::qWait(100);
    EXPECT_TRUE(window.grab().save(QStringLiteral(KELVARO_TEST_SHOTS "/host_tab_relabelled.png")));
    kelvaro::test::useNavigation(nullptr);
}

// Past the room left of the search box the page row scrolls: the page that comes in front is
// brought into view, and the wheel moves the row sideways.
TEST_F(TaskbarTest, PageRowScrollsWhenThePagesOutgrowTheStrip) {
    for (const int width : {1400, 800}) {
        SCOPED_TRACE(width);
        window.resize(width, 600);
        make();
        taskbar->resize(width, kTaskbarHeight);
        auto *scroll = taskbar->findChild<QScrollArea *>("taskbarPages");
        ASSERT_NE(scroll, nullptr);
        const auto inView = [&](const QString &id) {
            TaskbarTabButton *b = taskbar->pageButton(id);
            if (b == nullptr) return false;
            const QRect r(b->mapTo(scroll->viewport(), QPoint(0, 0)), b->size());
            return scroll->viewport()->rect().contains(r);
        };
        QStringList ids;
        for (int i = 0; i < 10; ++i) {
            ids << panel.addDesktopPage("/map", {{"query", "{}"}}, "map", "icon", "نقشه", "map");
            QApplication::processEvents();
            EXPECT_TRUE(inView(ids.last())) << ids.last().toStdString();
        }
        EXPECT_FALSE(inView(ids.first()));
        panel.activateDesktopPage(ids.first());
        QApplication::processEvents();
        EXPECT_TRUE(inView(ids.first()));
        // The wheel turned toward the user runs the row on to the later pages.
        QWheelEvent wheel(QPointF(10, 10), scroll->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -360),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &wheel);
        EXPECT_GT(scroll->horizontalScrollBar()->value(), 0);
        EXPECT_FALSE(inView(ids.first()));
        for (const QString &id : ids) panel.closeDesktopPage(id);
    }
}

// A double click, or a click while the new page is still being built, opens one page.
TEST_F(TaskbarTest, ARepeatedShortcutClickDoesNotStackPages) {
    make();
    clickShortcut("notePlus");
    clickShortcut("notePlus");
    EXPECT_EQ(pages(), QStringList{"file_1"});
    // Another shortcut is another request.
    clickShortcut("accountPlus");
    EXPECT_EQ(pages(), (QStringList{"file_1", "file_2"}));
}

// A Persian or Arabic-Indic keyboard types a code the field takes as the same digits.
TEST_F(TaskbarTest, CodeModeTakesPersianAndArabicDigits) {
    const Id found = file(123, owner.id);
    make();
    taskbar->setSearchMode(kSearchModeCode);
    for (const QString &typed : {QStringLiteral("۱۲۳"), QStringLiteral("١٢٣"), QStringLiteral("1۲x3")}) {
        taskbar->searchField()->clear();
        // One key event per character, as a Persian keyboard sends them.
        for (const QChar c : typed) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(taskbar->searchField(), &press);
        }
        EXPECT_EQ(taskbar->searchField()->text(), "123") << typed.toStdString();
    }
    QTest::keyClick(taskbar->searchField(), Qt::Key_Return);
    ASSERT_EQ(pages(), QStringList{"file_details_1"});
    EXPECT_EQ(Json::parse(openedQuery("file_details_1", "params").toStdString())["file_id"], found);
}

// The field takes keys only when clicked while the strip is shown; sign-out (the strip slides
// away) leaves no search behind for the next account.
TEST_F(TaskbarTest, TheSearchFieldTakesFocusOnlyWhenClickedAndForgetsAtSignOut) {
    auto *editor = new QLineEdit(&window);
    editor->setObjectName("editorField");
    editor->show();
    make();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit *field = taskbar->searchField();
    // Before login the strip is away: nothing reaches it.
    EXPECT_EQ(field->focusPolicy(), Qt::NoFocus);
    panel.showTaskbar();
    EXPECT_EQ(field->focusPolicy(), Qt::ClickFocus);
    // A control that goes away (a closed suggestion list) hands the focus on, never to the field.
    editor->setFocus();
    editor->hide();
    EXPECT_NE(QApplication::focusWidget(), field);
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), field);

    taskbar->setSearchMode(kSearchModeCode);
    field->setText("12");
    panel.hideTaskbar();
    EXPECT_EQ(taskbar->searchMode(), kSearchModeAll);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_NE(QApplication::focusWidget(), field);
    EXPECT_EQ(field->focusPolicy(), Qt::NoFocus);
}

// The SMS panel's page shows a message, not a cross that reads as close.
TEST(TaskbarPictures, TheSmsAndSendPagesShowTheirOwnIcons) {
    EXPECT_NE(taskbarIconName("sms"), "close-circle");
    EXPECT_NE(taskbarIconName("sms"), "close");
    EXPECT_TRUE(taskbarIconDrawable("sms"));
    // The send-to page shows its own icon, not the story page's.
    EXPECT_TRUE(taskbarIconDrawable("send"));
    EXPECT_NE(taskbarIconName("send"), taskbarIconName("instagram"));
}

}  // namespace
}  // namespace kelvaro::test
