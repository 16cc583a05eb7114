// The cabinet editor's page and the chooser's page driven with QTest offscreen: the style pager
// by keys and swipes through a resize, the leave guards of both forms, and the chooser's grid.

#include <QLineEdit>
#include <QTest>

#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/segmented_tabs.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "editor_fixture.h"
#include "features/kelvaro_select/binder_picker_page.h"
#include "features/shared/binders/binder_choice_tile.h"
#include "features/shared/binders/binder_tiles.h"
#include "features/shelves/cabinet_editor_page.h"
#include "features/shelves/cabinet_style_pager.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

// Shows the real editor and chooser pages in an offscreen window, feeds them keys and mouse
// events, and reads the result from the widgets, from the page's holder and from the requests the
// service logged. The picture, scale and margin functions are checked first, without a window. For
// the pages, the fixture shows the window and makes it the toast host before a page is opened. A
// click or key reaches the holder at once, while animations and saves need the event loop, so the
// tests wait for those before they go on.
TEST(CabinetPictures, PreviewNamesAndScales) {
    // The picture's number is not always the style's: 6 keeps shelves06, but 7 uses the second
    // door of shelves04 and 9 that of shelves06.
    const std::vector<std::pair<int, const char *>> names = {
        {0, "shelves/img_shelves00_door_preview"},   {6, "shelves/img_shelves06_door_preview"},
        {7, "shelves/img_shelves04_door2_preview"},  {9, "shelves/img_shelves06_door2_preview"},
        {10, "shelves/img_shelves03_door2_preview"}, {13, "shelves/img_shelves02_door2_preview"},
        {21, "shelves/img_shelves021_door_preview"}};
    for (const auto &[style, name] : names)
        EXPECT_EQ(cabinetPreviewImageByStyle(style), QString::fromLatin1(name));
    // The scale falls with the distance from the current page: 0 gives 1, 1 gives 0.85 and 2 gives
    // 0.75, on either side; style 0 seen from 9 is nine away and gets 0.65.
    EXPECT_EQ(stylePreviewScale(9, 9), 1);
    EXPECT_EQ(stylePreviewScale(8, 9), 0.85);
    EXPECT_EQ(stylePreviewScale(11, 9), 0.75);
    EXPECT_EQ(stylePreviewScale(0, 9), 0.65);
    // At 1600 the two margins of 450 leave a form 700 wide; at 700 the margins of 10 leave 680.
    EXPECT_EQ(editorSideMargin(1600), 450);
    EXPECT_EQ(editorSideMargin(700), 10);
}

// Pages are children of window, and window is a member of this derived class, so they are
// destroyed before the base fixture's members that their services point to.
class EditorView : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        window.resize(800, 700);
        window.show();
        kelvaro::test::useToastHost(&window);
    }
    void TearDown() override {
        // The host is a plain pointer to a member of this test, so it is taken back before the
        // window is gone.
        kelvaro::test::useToastHost(nullptr);
        EditorTest::TearDown();
    }
    // The window owns the page, so nothing deletes it here, and a second open() lays another page
    // over the first.
    CabinetEditorPage *open(const QString &query) {
        auto *page = new CabinetEditorPage(editorServices(), query, &window);
        page->setGeometry(window.rect());
        page->show();
        // Lets the pending show and layout events run, so sizes read by the test are the final
        // ones.
        QCoreApplication::processEvents();
        return page;
    }
    // Collects every toast still alive under the window, old ones included. Tests therefore
    // compare counts before and after a step.
    QStringList toastTexts() const {
        QStringList out;
        for (auto *t : window.findChildren<ToastOverlay *>()) out << t->text();
        return out;
    }
    // The id is part of each name, which is what lets a search for "m-b" find exactly one of the
    // two.
    void storeMembers() {
        for (const char *id : {"m-a", "m-b"}) {
            User m = member(QString::fromLatin1(id));
            m.fullName = QStringLiteral("مشاور ") + QString::fromLatin1(id);
            box<User>().put(m);
        }
    }
    // The window has no layout, so a page does not follow its size and must be given the new
    // geometry too. page_ has to be set first.
    void resizeTo(int w, int h) {
        window.resize(w, h);
        page_->setGeometry(0, 0, w, h);
        QCoreApplication::processEvents();
    }

    QWidget window;
    CabinetEditorPage *page_ = nullptr;
};

TEST_F(EditorView, ThePagerTurnsByKeysAndSwipesAndKeepsTheStyleThroughAResize) {
    page_ = open(QStringLiteral("{}"));
    ASSERT_FALSE(page_->showsWizard());
    CabinetStylePager *pager = page_->form()->pager();
    // A new cabinet opens on style 3: the fourth page, centred, with the fourth dot active.
    EXPECT_EQ(pager->currentPage(), 3);
    EXPECT_DOUBLE_EQ(pager->controller().viewportFraction, 0.5);
    EXPECT_EQ(pager->dotDiameter(3), 12);
    EXPECT_EQ(pager->dotDiameter(2), 8);
    // The chosen door at full size, 400 by 0.6 of the window (smaller in both on a low pager),
    // its neighbour at 0.85.
    const QRectF chosen = pager->previewRect(3);
    EXPECT_LE(chosen.width(), 400);
    EXPECT_LE(chosen.height(), pager->pagerHeight());
    // The ratio is checked instead of the size, as a low pager shrinks both sides alike: 0.6 * 700
    // / 400 = 1.05.
    EXPECT_DOUBLE_EQ(chosen.height() / chosen.width(), 0.6 * window.height() / 400);
    EXPECT_DOUBLE_EQ(chosen.center().x(), pager->width() / 2.0);
    EXPECT_DOUBLE_EQ(pager->previewRect(4).width() / chosen.width(), 0.85);

    pager->setFocus();
    QTest::keyClick(pager, Qt::Key_Right);
    // The style changes with the key press itself, while the pager is still gliding. The wait for
    // position 4 lets the swipe below start from a resting page.
    EXPECT_EQ(page_->holder()->state().style, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pager->controller().position == 4; }, 2000));
    // A swipe to the left turns to the next page.
    const QPoint mid(pager->width() / 2, int(pager->pagerHeight() / 2));
    QTest::mousePress(pager, Qt::LeftButton, {}, mid);
    QTest::mouseMove(pager, mid - QPoint(120, 0));
    QTest::mouseRelease(pager, Qt::LeftButton, {}, mid - QPoint(120, 0));
    EXPECT_EQ(page_->holder()->state().style, 5);
    // The dot has its own size to grow to, so both must settle before the resize.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return pager->currentPage() == 5 && pager->dotDiameter(5) == 12; }, 2000));

    const int made = pager->controllersMade();
    resizeTo(1600, 700);
    EXPECT_DOUBLE_EQ(pager->controller().viewportFraction, 0.25);
    // The new width needs another viewport fraction and so a new controller, exactly one. It has
    // to start on page 5; starting on the style the form opened with would throw the user back to
    // 3.
    EXPECT_EQ(pager->controllersMade(), made + 1);
    EXPECT_EQ(pager->controller().initialPage, 5);
    EXPECT_EQ(pager->currentPage(), 5);
    EXPECT_DOUBLE_EQ(pager->previewRect(5).center().x(), pager->width() / 2.0);
    EXPECT_EQ(page_->holder()->state().style, 5);
    // The last page reports 13.
    pager->animateToPage(13);
    // Read without a wait: the holder learns the target page when the animation starts, not when
    // it ends.
    EXPECT_EQ(page_->holder()->state().style, 13);
}

TEST_F(EditorView, AnExistingCabinetOpensOnItsStyle) {
    Shelves s = shelf(QStringLiteral("s1"));
    s.type = 9;
    s.bannerColor = 2;
    s.title = QStringLiteral("کمد");
    box<Shelves>().put(s);
    page_ = open(QStringLiteral(R"({"shelves_id":%1})").arg(s.id));
    // An existing cabinet is shown under the same title as a new one; only the form's contents
    // differ.
    EXPECT_EQ(page_->titleView()->fullText(), kNewCabinetTitle);
    EXPECT_EQ(page_->form()->nameField()->text(), QStringLiteral("کمد"));
    EXPECT_EQ(page_->form()->pager()->currentPage(), 9);
    EXPECT_TRUE(page_->form()->colourButton(2)->selected());
    EXPECT_FALSE(page_->form()->colourButton(3)->selected());
    QTest::mouseClick(page_->form()->colourButton(6), Qt::LeftButton);
    EXPECT_EQ(page_->holder()->state().boardColor, 6);
}

TEST_F(EditorView, TheFirstCabinetCannotBeLeftBackwardsButItsPageCloses) {
    page_ = open(QStringLiteral(R"({"first_shelves":true})"));
    EXPECT_TRUE(page_->form()->firstLine()->isVisible());
    QTest::mouseClick(page_->backButton(), Qt::LeftButton);
    QTest::keyClick(page_, Qt::Key_Escape);
    // The back button and Escape each leave one toast, so two equal texts are expected.
    EXPECT_EQ(toastTexts(), QStringList(2, kFirstCabinetNeeded));
    EXPECT_FALSE(page_->backAction());
    // The close button leaves for the desk, where sign-out and the settings are: never shut in.
    ASSERT_NE(page_->closeButton(), nullptr);
    EXPECT_TRUE(page_->mayClose());
    // Two toasts from above and one from the refused backAction(); mayClose() added none.
    EXPECT_EQ(toastTexts().size(), 3);

    // Not the first cabinet: every way out is open, without a toast.
    auto *other = open(QStringLiteral("{}"));
    // The first page's toasts are still in the window, so only a change in the count tells about
    // this page.
    const auto before = toastTexts().size();
    EXPECT_TRUE(other->backAction());
    EXPECT_TRUE(other->mayClose());
    EXPECT_EQ(toastTexts().size(), before);
}

TEST_F(EditorView, TheWizardStepsForwardOnlyWithANameAndBackWithoutLeaving) {
    storeMembers();
    page_ = open(QStringLiteral(R"({"first_shelves":true})"));
    ASSERT_TRUE(page_->showsWizard());
    EXPECT_EQ(page_->bottomButton()->text(), QStringLiteral("ادامه"));
    QTest::mouseClick(page_->bottomButton(), Qt::LeftButton);
    // The missing name is caught at the first step already, before the members are shown.
    EXPECT_EQ(toastTexts(), QStringList{kCabinetNameMissing});
    EXPECT_EQ(page_->step(), 0);

    page_->form()->nameField()->lineEdit()->insert(QStringLiteral("کمد اول"));
    EXPECT_EQ(page_->holder()->state().nameController->text, QStringLiteral("کمد اول"));
    QTest::mouseClick(page_->bottomButton(), Qt::LeftButton);
    EXPECT_EQ(page_->step(), 1);
    EXPECT_EQ(page_->bottomButton()->text(), QStringLiteral("ثبت"));
    CabinetUserList *list = page_->userList();
    // One row for selecting all, then the two members, so member rows start at 1.
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->rowTitle(0), QStringLiteral("انتخاب همه"));
    list->tapRow(0);
    EXPECT_TRUE(list->rowBox(1)->value() && list->rowBox(2)->value());
    // Row 2 is m-b. Only m-a stays ticked, which the request at the end must show.
    list->tapRow(2);
    EXPECT_FALSE(list->rowBox(2)->value());
    QTest::keyClicks(list->searchField(), QStringLiteral("m-b"));
    // The row for selecting all stays during a search, beside the single match.
    EXPECT_EQ(list->rowCount(), 2);

    // Back on the second step: to the first, no toast, even for the first cabinet.
    const auto before = toastTexts().size();
    // What back does depends on the step: from step 1 it returns to step 0, and only at step 0
    // does the first cabinet's guard answer with a toast.
    QTest::keyClick(page_, Qt::Key_Escape);
    EXPECT_EQ(page_->step(), 0);
    EXPECT_EQ(toastTexts().size(), before);
    QTest::mouseClick(page_->backButton(), Qt::LeftButton);
    EXPECT_EQ(page_->step(), 0);
    EXPECT_EQ(toastTexts().size(), before + 1);
    EXPECT_EQ(toastTexts().last(), kFirstCabinetNeeded);

    // The submit: the button waits while the save runs, and the members' ticks are sent.
    QTest::mouseClick(page_->bottomButton(), Qt::LeftButton);
    ASSERT_EQ(page_->step(), 1);
    QTest::mouseClick(page_->bottomButton(), Qt::LeftButton);
    // Checked before the event loop runs again, so the save cannot have ended yet.
    EXPECT_EQ(page_->bottomButton()->text(), kPleaseWaitText);
    EXPECT_FALSE(page_->bottomButton()->isButtonEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page_->holder()->state().status == CabinetEditorStatus::close; },
                                10000));
    // m-a is sent although the search for "m-b" hides its row: the ticks outlive the filter.
    EXPECT_EQ(requestsTo("/v1/shelf")[0]["body"]["access"], Json::array({"m-a"}));
    // Once the save has closed the editor, the first cabinet's guard no longer holds the user
    // back.
    EXPECT_TRUE(page_->backAction());
    EXPECT_TRUE(page_->mayClose());
}

class PickerView : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        FormCard card;
        card.tradeType = 1;
        card.propertyType = -1;
        // Three keys give three ready-made tiles on the first tab. The test's stored binder has
        // key 50 and takes the place of that tile, so the grid shows three and not four.
        for (std::int64_t key : {50, 51, 52}) {
            FormToggle t;
            t.key = key;
            card.toggles.add(t);
        }
        box<FormCard>().put(card);
        window.resize(950, 700);
        window.show();
        kelvaro::test::useToastHost(&window);
    }
    void TearDown() override {
        kelvaro::test::useToastHost(nullptr);
        EditorTest::TearDown();
    }
    QWidget window;
};

TEST_F(PickerView, TheGridTicksTilesAndTheSaveButtonSendsThem) {
    Shelves s = shelf(QStringLiteral("s1"));
    place(s, binder(QStringLiteral("K"), 1, 50), 0);
    auto *page = new kelvaro_select::BinderPickerPage(local, hub, QString::number(s.id), &window);
    page->setGeometry(window.rect());
    page->show();
    QCoreApplication::processEvents();
    ChoiceShelfGrid *grid = page->grid();
    EXPECT_EQ(grid->columns(), 9);
    EXPECT_DOUBLE_EQ(grid->cellHeight(), grid->cellWidth() * 2.2);
    // A screenful of cells and one row more.
    EXPECT_EQ(grid->cells(),
              kelvaro::binders::binderGridCellCount(9, grid->viewport()->height(), grid->cellHeight(), 3));
    ASSERT_EQ(grid->shownCount(), 3);
    EXPECT_TRUE(grid->tileAt(0)->selected());
    QTest::mouseClick(grid->tileAt(0), Qt::LeftButton);
    QTest::mouseClick(grid->tileAt(2), Qt::LeftButton);
    // The ticks are read from the holder's items, so this proves that a click on a tile reaches
    // the data and not just the drawing. Tile 1 is left alone and must appear in neither list
    // sent.
    EXPECT_FALSE(page->holder()->state().allItems()[0].kelvaro.selected);
    EXPECT_TRUE(page->holder()->state().allItems()[2].kelvaro.selected);

    // Another tab and back: the ticks stay.
    QTest::mouseClick(page->tabs(), Qt::LeftButton, {}, page->tabs()->segmentRect(3).center().toPoint());
    EXPECT_EQ(page->holder()->state().kind, personalKind);
    // No binder with filters is stored, so the personal tab is empty.
    EXPECT_EQ(grid->shownCount(), 0);
    QTest::mouseClick(page->tabs(), Qt::LeftButton, {}, page->tabs()->segmentRect(0).center().toPoint());
    EXPECT_FALSE(grid->tileAt(0)->selected());
    page->searchField()->insert(QStringLiteral("حیاط"));
    EXPECT_EQ(grid->shownCount(), 1);
    page->searchField()->clear();

    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page->holder()->state().status == CabinetBinderPickerStatus::close; }, 10000));
    const Json sent = requestsTo("/v1/kelvaro/shelf/s1/kelvaro");
    // Removal and addition travel in one request: K from tile 0, and from tile 2 a kind not saved
    // yet, sent by its property key 52 since it has no server id.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["body"]["kelvaro_remove"], Json::array({"K"}));
    EXPECT_EQ(sent[0]["body"]["kelvaro_add"][0]["kelvaro"]["property_ref"], 52);
}

}  // namespace
}  // namespace kelvaro::test
