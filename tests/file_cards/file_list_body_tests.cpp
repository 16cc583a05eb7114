// The list body and its cards as widgets, offscreen over a real store: the grid at a width,
// only the cards near the visible part made, rows under the header when the template asks, the
// tap rules and each list's own menus, the customer's name kept out of every widget without access, and a
// file with nothing filled in.

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "data/sync/query/file_list_services.h"
#include "features/file_list/file_list_body.h"
#include "features/shared/file_card.h"
#include "features/shared/file_table_row.h"
#include "file_card_fixture.h"

using namespace kelvaro::file_list;

namespace kelvaro::test {
namespace {

class FileListBodyTest : public FileCardTest {
protected:
    FileListState stateWithFiles(int count, FileListPageType type = FileListPageType::kelvaro) {
        FileListState s = listState(type);
        for (int i = 0; i < count; ++i) s.files.push_back(storedFile(1, 50, {{"meter", "home", "90"}}));
        s.scrollController = std::make_shared<FileListScrollController>();
        return s;
    }
    void useRowTemplate() {
        Settings row = getSettings(repo<SettingsRepository>());
        FileItemTemplate t;
        t.isRow = true;
        row.fileItemTemplateId.setTarget(t);
        storeEntity(repo<SettingsRepository>(), row);
        reloadSettings(repo<SettingsRepository>());
    }
    static bool anyTextHolds(QWidget *root, const QString &needle) {
        if (root->accessibleName().contains(needle) || root->toolTip().contains(needle)) return true;
        for (QLabel *label : root->findChildren<QLabel *>()) {
            if (label->text().contains(needle) || label->accessibleName().contains(needle)) return true;
        }
        for (QWidget *w : root->findChildren<QWidget *>()) {
            if (w->accessibleName().contains(needle)) return true;
        }
        return false;
    }
};

TEST_F(FileListBodyTest, GridAtAWidthMakesOnlyTheCardsNearTheView) {
    FileListBody body(local.get(), {}, {});
    body.resize(900, 700);
    body.show();
    FileListState s = stateWithFiles(60);
    body.setState(s);
    QCoreApplication::processEvents();
    const double viewport = body.scrollArea()->viewport()->width();
    EXPECT_EQ(body.currentLayout().columns, static_cast<int>(viewport / 200));
    EXPECT_FALSE(body.rowMode());
    EXPECT_FALSE(body.header()->isVisible());
    ASSERT_NE(body.cardAt(0), nullptr);
    EXPECT_LT(body.madeCardCount(), 60);
    // Right to left: the first card stands at the right edge.
    EXPECT_GT(body.cardAt(0)->geometry().left(), body.cardAt(1)->geometry().left());
    EXPECT_EQ(body.cardAt(0)->height(), 364);
    // Scrolling down makes the cards there and reports the position to the controller.
    body.scrollArea()->verticalScrollBar()->setValue(372 * 8);
    QCoreApplication::processEvents();
    EXPECT_EQ(body.cardAt(0), nullptr);
    EXPECT_NE(body.cardAt(8 * body.currentLayout().columns), nullptr);
    EXPECT_DOUBLE_EQ(s.scrollController->offset(), 372 * 8);
    EXPECT_EQ(s.scrollController->attachedViews(), 1);
    // The holder moves the view.
    s.scrollController->jumpTo(0);
    EXPECT_EQ(body.scrollArea()->verticalScrollBar()->value(), 0);

    // A pane narrower than one card: one column.
    body.resize(150, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(body.currentLayout().columns, 1);
    // Not shown: the width is not known and nothing is drawn.
    body.hide();
    body.setState(s);
    EXPECT_EQ(body.currentLayout().columns, 0);
    EXPECT_EQ(body.madeCardCount(), 0);
}

TEST_F(FileListBodyTest, RowsUnderTheHeaderOnBinderListsWhenTheTemplateAsks) {
    useRowTemplate();
    FileListBody body(local.get(), {}, {});
    body.resize(1400, 600);
    body.show();
    FileListState s = stateWithFiles(5);
    s.tradeType = 7;
    s.propertyType = 53;
    body.setState(s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(body.rowMode());
    EXPECT_TRUE(body.header()->isVisible());
    EXPECT_EQ(body.currentLayout().columns, 1);
    ASSERT_NE(body.cardAt(0), nullptr);
    EXPECT_NE(body.cardAt(0)->row(), nullptr);
    EXPECT_EQ(body.cardAt(0)->imageArea(), nullptr);
    EXPECT_EQ(body.cardAt(1)->geometry().top(), 64);
    EXPECT_EQ(body.header()->titles().size(), 9u);  // land for trade 7: no area, floor or rooms
    // A related-files list with the same template still shows cards.
    body.setState(stateWithFiles(2, FileListPageType::match));
    QCoreApplication::processEvents();
    EXPECT_FALSE(body.rowMode());
    ASSERT_NE(body.cardAt(0), nullptr);
    EXPECT_NE(body.cardAt(0)->imageArea(), nullptr);
}

TEST_F(FileListBodyTest, TapRulesAndTheTwoHooks) {
    std::vector<std::pair<int, bool>> selections;
    FileCardCallbacks callbacks;
    callbacks.selectionSet = [&](int index, bool on) { selections.emplace_back(index, on); };
    int menus = 0, visitMenus = 0;
    callbacks.menu = [&](FileCard &, const QPoint &) { ++menus; };
    callbacks.visitMenu = [&](FileCard &) { ++visitMenus; };
    FileListBody body(local.get(), callbacks, {});
    body.resize(900, 700);
    body.show();
    FileListState s = stateWithFiles(3);
    s.selectionMode = true;
    s.files[1].selected = true;
    body.setState(s);
    QCoreApplication::processEvents();
    QTest::mouseClick(body.cardAt(0), Qt::LeftButton, {}, QPoint(50, 200));
    QTest::mouseClick(body.cardAt(1), Qt::LeftButton, {}, QPoint(50, 200));
    EXPECT_EQ(selections, (std::vector<std::pair<int, bool>>{{0, true}, {1, false}}));
    // A right click in selection mode opens no menu.
    QTest::mouseClick(body.cardAt(0), Qt::RightButton, {}, QPoint(50, 200));
    EXPECT_EQ(menus, 0);
    s.selectionMode = false;
    body.setState(s);
    QTest::mouseClick(body.cardAt(0), Qt::RightButton, {}, QPoint(50, 200));
    EXPECT_EQ(menus, 1);
    s.status = FileListStatus::chatMode;
    body.setState(s);
    QTest::mouseClick(body.cardAt(0), Qt::RightButton, {}, QPoint(50, 200));
    EXPECT_EQ(menus, 1);
    // On a related-files list a tap opens the visit menu, even in selection mode.
    FileListState match = stateWithFiles(1, FileListPageType::match);
    match.matchSource = storedFile(5, 50);
    match.selectionMode = true;
    body.setState(match);
    QTest::mouseClick(body.cardAt(0), Qt::LeftButton, {}, QPoint(50, 200));
    EXPECT_EQ(visitMenus, 1);
    EXPECT_EQ(selections.size(), 2u);
}

TEST_F(FileListBodyTest, EachListsCardsOpenTheMenuOfTheirOwnList) {
    // Two lists at once (a page and the related files over it): a card's press reaches its own
    // list's menu only, whichever list was made last.
    std::vector<std::string> menus;
    auto bodyWithMenu = [&](const std::string &name) {
        FileCardCallbacks callbacks;
        callbacks.menu = [&menus, name](FileCard &, const QPoint &) { menus.push_back(name); };
        auto body = std::make_unique<FileListBody>(local.get(), callbacks, ImageLoader{});
        body->resize(900, 700);
        body->show();
        body->setState(stateWithFiles(1));
        return body;
    };
    const auto first = bodyWithMenu("first");
    const auto second = bodyWithMenu("second");
    QCoreApplication::processEvents();
    QTest::mouseClick(first->cardAt(0), Qt::RightButton, {}, QPoint(50, 200));
    QTest::mouseClick(second->cardAt(0), Qt::RightButton, {}, QPoint(50, 200));
    QTest::mouseClick(first->cardAt(0), Qt::RightButton, {}, QPoint(50, 200));
    EXPECT_EQ(menus, (std::vector<std::string>{"first", "second", "first"}));
}

TEST_F(FileListBodyTest, WithoutAccessNoWidgetHoldsTheCustomersName) {
    Contact customer;
    customer.serverId = "c-9";
    customer.fullName = "کامران نادری";
    customer.userId.setTargetId(owner.id);
    box<Contact>().put(customer);
    FileItem item = storedFile(1, 50, {}, [&](File &f) { f.customerId.setTargetId(customer.id); });
    auto context = std::make_shared<FileCardContext>();
    context->local = local.get();
    FileCardLook look;
    FileListState seen = listState();
    seen.files = {item};
    FileCard visible(context, seen, item, 0, look);
    ASSERT_TRUE(visible.body()->customerName().has_value());
    EXPECT_EQ(*visible.body()->customerName(), "کامران نادری");

    FileListState anonymous = seen;
    anonymous.account.reset();
    for (const bool row : {false, true}) {
        FileCard hidden(context, anonymous, item, 0, look, row);
        hidden.resize(row ? 1200 : 260, hidden.height());
        hidden.grab();
        if (!row) {
            EXPECT_FALSE(hidden.body()->customerName().has_value());
            EXPECT_FALSE(hidden.body()->locationText().contains("کامران"));
        } else {
            EXPECT_TRUE(hidden.row()->customerHidden());
        }
        EXPECT_FALSE(anyTextHolds(&hidden, "کامران")) << row;
    }
}

TEST_F(FileListBodyTest, AFileWithNothingFilledInDrawsEmptyTextsAndThePlaceholder) {
    auto context = std::make_shared<FileCardContext>();
    context->local = local.get();
    FileListState s = listState();
    FileItem bare;  // never stored: no relations, no values
    s.files = {bare};
    for (const bool row : {false, true}) {
        FileCard card(context, s, bare, 0, FileCardLook{}, row);
        card.resize(row ? 1200 : 260, card.height());
        EXPECT_FALSE(card.grab().isNull());
        if (!row) {
            EXPECT_TRUE(card.imageArea()->showsPlaceholder());
            EXPECT_EQ(card.imageArea()->age(), 0);
            EXPECT_TRUE(card.imageArea()->marks().empty());
            EXPECT_TRUE(card.body()->measures().empty());
            EXPECT_EQ(card.body()->prices().first.value, "");
            EXPECT_FALSE(card.body()->notesStrip()->hasNotes());
        } else {
            EXPECT_EQ(card.row()->age(), 0);
        }
    }
}

TEST_F(FileListBodyTest, RefreshReadsTheFileAgainAndTheListTakesIt) {
    std::vector<QString> refreshed;
    FileCardCallbacks callbacks;
    callbacks.fileRefreshRequested = [&](const QString &id) { refreshed.push_back(id); };
    FileListBody body(local.get(), callbacks, {});
    body.resize(900, 700);
    body.show();
    FileListState s = stateWithFiles(2);
    body.setState(s);
    QCoreApplication::processEvents();
    File changed = *box<File>().get(s.files[1].file.id);
    changed.label = 5;
    box<File>().put(changed);
    refreshFileFromStore(*body.cardAt(1));
    EXPECT_EQ(body.cardAt(1)->item().file.label, 5);
    EXPECT_EQ(body.items()[1].file.label, 5);
    EXPECT_EQ(refreshed, (std::vector<QString>{*changed.serverId}));
    // A file that is no longer stored leaves the card as it was.
    box<File>().remove(changed.id);
    refreshFileFromStore(*body.cardAt(1));
    EXPECT_EQ(body.cardAt(1)->item().file.label, 5);
    EXPECT_EQ(refreshed.size(), 1u);
}

// The list's holder as the scroll listener sees it, reading the body's state.
class RecordingHolder : public file_views::FileListScrollHolder {
public:
    explicit RecordingHolder(const FileListBody &body) : body_(body) {}
    file_views::FileListScrollFields scrollFields() const override { return fileListScrollFields(body_.state()); }
    void sendScrolledDown(bool down) override { downs.push_back(down); }
    void sendLoadNextPage() override { ++nextPages; }
    std::vector<bool> downs;
    int nextPages = 0;

private:
    const FileListBody &body_;
};

TEST_F(FileListBodyTest, ScrollingABinderListSavesItsPlaceAndAsksForPages) {
    FileListBody body(local.get(), {}, {});
    RecordingHolder holder(body);
    body.setScrollHolder(&holder);
    body.resize(900, 700);
    body.show();
    FileListState s = stateWithFiles(24);
    s.binderId = 42;
    body.setState(s);
    QCoreApplication::processEvents();
    QScrollBar *bar = body.scrollArea()->verticalScrollBar();
    bar->setValue(1000);
    EXPECT_EQ(binderScrollPosition(files(), 42)->position, 1000);
    EXPECT_EQ(holder.downs, (std::vector<bool>{true}));
    const int bottom = bar->maximum();
    bar->setValue(bottom);
    EXPECT_GE(holder.nextPages, 1);
    // Without more pages nothing is asked; without a controller nobody is told.
    s.hasMore = false;
    body.setState(s);
    const int asked = holder.nextPages;
    bar->setValue(bottom - 10);  // less than half a card: not saved again
    EXPECT_EQ(holder.nextPages, asked);
    s.scrollController.reset();
    body.setState(s);
    bar->setValue(0);
    EXPECT_EQ(binderScrollPosition(files(), 42)->position, bottom);
}

TEST_F(FileListBodyTest, AListTooShortToScrollAsksForItsNextPageAtOnce) {
    FileListBody body(local.get(), {}, {});
    RecordingHolder holder(body);
    body.setScrollHolder(&holder);
    body.resize(900, 700);
    body.show();
    FileListState s = stateWithFiles(3);
    body.setState(s);
    QTest::qWait(20);
    EXPECT_EQ(holder.nextPages, 1);
    // Without more pages nothing is asked; a list that fills the view waits for the scroll.
    holder.nextPages = 0;
    s.hasMore = false;
    body.setState(s);
    QTest::qWait(20);
    EXPECT_EQ(holder.nextPages, 0);
    body.setState(stateWithFiles(40));
    QTest::qWait(20);
    EXPECT_EQ(holder.nextPages, 0);
}

TEST_F(FileListBodyTest, HiddenUnderAnotherPageTheListKeepsItsPlace) {
    FileListBody body(local.get(), {}, {});
    body.resize(900, 700);
    body.show();
    FileListState s = stateWithFiles(60);
    body.setState(s);
    QCoreApplication::processEvents();
    QScrollBar *bar = body.scrollArea()->verticalScrollBar();
    bar->setValue(3000);
    ASSERT_EQ(bar->value(), 3000);
    // A page opened over the list; a card changes meanwhile, then the page closes.
    body.hide();
    FileListState changed = s;
    changed.files[5].file.label = 4;
    changed.listReplaced = false;
    body.setState(changed);
    body.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 3000);
    EXPECT_DOUBLE_EQ(s.scrollController->offset(), 3000);
}

}  // namespace
}  // namespace kelvaro::test
