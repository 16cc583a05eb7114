// The counterpart count of the cards and the visit-status tabs of a related-files list, as
// widgets offscreen over a real store.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <map>

#include "features/file_list/file_list_body.h"
#include "features/file_list/visit_result_menu.h"
#include "features/file_list/visit_status_tabs.h"
#include "features/shared/file_card_menu.h"
#include "features/shared/file_card.h"
#include "file_card_fixture.h"

using namespace kelvaro::file_list;

namespace kelvaro::test {
namespace {

// Runs the event loop in passes of up to 20 ms until the condition holds or the time is up. False
// means it ran out, so callers wrap it in an ASSERT.
bool turnUntil(const std::function<bool()> &done, int ms = 6000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met during the last pass counts even if that
    // pass ran over the time.
    return done();
}

// Adds stored files whose matches are known in advance, so that a count can be checked by number.
class RelatedCardTest : public FileCardTest {
protected:
    // A sale of 1000 and a request that matches it.
    FileItem saleWithRequest() {
        // The request is only stored, not returned: it has to be in the store for the sale to find
        // it. Each call leaves one more request behind, so after twelve calls every sale has 12
        // matches, not one.
        storedFile(5, 50, {}, [](File &f) { f.price2 = 1050; });
        return storedFile(1, 50, {}, [](File &f) { f.price2 = 1000; });
    }
    // For picture cards only: a card drawn as a row has no image area, and this would follow a
    // null pointer.
    static bool showsCountMark(FileCard *card) {
        for (const FileCardMark &m : card->imageArea()->marks())
            if (m.icon == AppIcon::clipboardAccount || m.icon == AppIcon::attachment) return true;
        return false;
    }
};

TEST_F(RelatedCardTest, CardsInViewCountTheirFileOnceAndTheListKeepsIt) {
    // Reports per file id, so that a file counted twice shows up as 2. Declared before the body
    // because the callback holds a reference to it.
    std::map<Id, int> reported;
    FileCardCallbacks callbacks;
    callbacks.matchCounted = [&](Id id, std::int64_t count) {
        ++reported[id];
        EXPECT_EQ(count, 12);  // every sale here matches each of the 12 requests
    };
    FileListBody body(local.get(), callbacks, {});
    body.resize(420, 700);
    body.show();
    FileListState s = listState();
    s.scrollController = std::make_shared<FileListScrollController>();
    for (int i = 0; i < 12; ++i) s.files.push_back(saleWithRequest());
    body.setState(s);
    // Counts arrive through the event loop after a delay, so nothing can be checked straight after
    // setState.
    ASSERT_TRUE(turnUntil([&] { return reported.size() >= 2; }));
    FileCard *first = body.cardAt(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->item().file.matchCount, 12);
    EXPECT_TRUE(showsCountMark(first));
    // Cards made next to the view but out of it wait; the far ones are not made at all.
    QTest::qWait(300);
    // Taken before the scroll: fewer than 12 shows that some files are still waiting for their
    // card to come into view.
    const int counted = int(reported.size());
    EXPECT_LT(counted, 12);
    // The list is still at its top, so the made cards are looked up from index 0. An index without
    // a card gives null and is passed over.
    for (int i = 0; i < body.madeCardCount(); ++i) {
        FileCard *card = body.cardAt(i);
        if (card && card->visibleRegion().isEmpty()) {
            EXPECT_FALSE(reported.count(card->item().file.id)) << i;
        }
    }
    // The list state again, items without counts: the body's loaded files keep theirs.
    body.setState(s, body.items());
    // Waits past the card's own delay with 400 ms to spare, so a second count started by the
    // repeated state would have been reported by now.
    QTest::qWait(FileCard::kMatchCountDelayMs + 400);
    for (const auto &[id, times] : reported) EXPECT_EQ(times, 1) << id;
    // Scrolled down, the cards now in view count too.
    body.scrollArea()->verticalScrollBar()->setValue(body.scrollArea()->verticalScrollBar()->maximum());
    // On a map, count() tells only whether the id is there, so this waits for the last file's
    // first report.
    ASSERT_TRUE(turnUntil([&] { return reported.count(s.files.back().file.id) == 1; }));
}

TEST_F(RelatedCardTest, NoCountOnRelatedListsInTheBinForArchivedOrCountedFiles) {
    struct Case {
        const char *name;
        FileListPageType type;
        FileListStatus status;
        std::int64_t trade;
        bool binned;
        std::optional<std::int64_t> known;
        bool counts;
    };
    // Each row that must not count differs from the first row in a single field, so a failing name
    // points at the one rule that broke.
    const Case cases[] = {
        {"binder list", FileListPageType::kelvaro, FileListStatus::normal, 1, false, std::nullopt, true},
        {"request", FileListPageType::search, FileListStatus::normal, 8, false, std::nullopt, true},
        {"related list", FileListPageType::match, FileListStatus::normal, 1, false, std::nullopt, false},
        {"bin mode", FileListPageType::kelvaro, FileListStatus::binMode, 1, false, std::nullopt, false},
        {"binned file", FileListPageType::kelvaro, FileListStatus::normal, 1, true, std::nullopt, false},
        {"archived", FileListPageType::kelvaro, FileListStatus::normal, 9, false, std::nullopt, false},
        {"counted", FileListPageType::kelvaro, FileListStatus::normal, 1, false, 4, false},
    };
    auto context = std::make_shared<FileCardContext>();
    context->local = local.get();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FileListState s = listState(c.type);
        s.status = c.status;
        FileItem item = storedFile(c.trade, 50, {}, [&](File &f) {
            f.price2 = 1000;
            f.recycleBin = c.binned;
        });
        // Set on the item after it was read back, so the card sees exactly this value: nullopt is
        // not counted yet, 4 is a count already known.
        item.file.matchCount = c.known;
        FileCard card(context, s, item, 0, FileCardLook{});
        EXPECT_EQ(card.needsMatchCount(), c.counts);
        // No event loop turn comes between making the card and this check, so the count must be
        // pending as soon as the card is built.
        EXPECT_EQ(card.matchCountPending(), c.counts);
    }
}

TEST_F(RelatedCardTest, VisitTabsCountTheirItemsAndShowTheChosenOne) {
    FileListState s = listState(FileListPageType::match);
    // No result and unknown share tab 0, which gives 2. Nothing here is notSuitable, so tab 1 has
    // 0; the two visited files make 2 in tab 2, and partPaid makes 1 in tab 3.
    const std::optional<VisitResult> results[] = {std::nullopt,
                                                  VisitResult::unknown,
                                                  VisitResult::visited,
                                                  VisitResult::visited,
                                                  VisitResult::partPaid};
    for (const auto &r : results) {
        FileItem item = storedFile(5, 50);
        item.visitResult = r;
        s.files.push_back(item);
    }
    EXPECT_EQ(visitTabCounts(s.files), (std::array<int, 4>{2, 0, 2, 1}));
    const auto visited = visitTabItems(s.files, 2);
    ASSERT_EQ(visited.size(), 2u);
    // The first visited file of the list comes first in the tab too: the filter keeps the list's
    // order.
    EXPECT_EQ(visited[0].file.id, s.files[2].file.id);
    EXPECT_TRUE(visitTabItems(s.files, 1).empty());

    std::vector<int> chosen;
    VisitStatusTabs tabs([&](int tab) { chosen.push_back(tab); });
    tabs.resize(800, 64);
    tabs.show();
    s.visitTab = 3;
    tabs.showState(s);
    EXPECT_EQ(tabs.selectedTab(), 3);
    EXPECT_EQ(tabs.countOf(0), 2);
    QTest::mouseClick(tabs.tab(1), Qt::LeftButton);
    // Exactly one entry: showing a state with tab 3 chosen must not call back, while a click on
    // tab 1 must, even though that tab is empty.
    EXPECT_EQ(chosen, std::vector<int>{1});
    // A result recorded moves the item: the counts follow the next state.
    s.files[0].visitResult = VisitResult::notSuitable;
    tabs.showState(s);
    // The first file had no result before, so it leaves tab 0 (2 to 1) and enters tab 1 (0 to 1).
    EXPECT_EQ(tabs.countOf(0), 1);
    EXPECT_EQ(tabs.countOf(1), 1);
    EXPECT_EQ(visitTabLooks()[0].label, QStringLiteral("بررسی نشده"));
    EXPECT_EQ(visitTabLooks()[3].icon, AppIcon::cash);
}

TEST_F(RelatedCardTest, ATapOnARelatedCardOpensTheVisitMenuWithoutTheLabelBar) {
    std::vector<std::pair<Id, VisitResult>> chosen;
    FileCardCallbacks callbacks;
    // The tap reaches this hook, which opens the real menu; the entry picked there comes back
    // through visitResultChosen with the card's item.
    callbacks.visitMenu = [](FileCard &card) { showVisitResultMenu(card); };
    callbacks.visitResultChosen = [&](const FileItem &item, VisitResult r) { chosen.emplace_back(item.file.id, r); };
    QWidget window;
    window.resize(1000, 760);
    // The window owns the body as its Qt parent, so it is not deleted here. The menu is later
    // looked up among the same window's children.
    auto *body = new FileListBody(local.get(), callbacks, {}, &window);
    body->setGeometry(window.rect());
    window.show();
    FileListState s = listState(FileListPageType::match);
    s.matchSource = storedFile(1, 50);
    s.scrollController = std::make_shared<FileListScrollController>();
    s.files.push_back(storedFile(5, 50));
    body->setState(s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(body->cardAt(0));
    // Starts at 1 because entry 0 only shows the file's details and records no result.
    for (const int entry : {1, 2, 3}) {
        body->cardAt(0)->tap();
        auto *menu = window.findChild<FileCardPopupMenu *>();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->entries(), visitResultMenuEntries());
        // A null rectangle means that the menu has no label bar at all.
        EXPECT_TRUE(menu->labelBarRect().isNull());
        menu->choose(entry);
        // The closed overlay goes before the next tap looks for one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(chosen, (std::vector<std::pair<Id, VisitResult>>{{s.files[0].file.id, VisitResult::notSuitable},
                                                               {s.files[0].file.id, VisitResult::visited},
                                                               {s.files[0].file.id, VisitResult::partPaid}}));
    // Keys that record no result, such as the view entry's or one the function does not know, must
    // give unknown.
    const std::vector<std::pair<const char *, VisitResult>> keys = {{"notSuitable", VisitResult::notSuitable},
                                                                     {"visited", VisitResult::visited},
                                                                     {"partPaid", VisitResult::partPaid},
                                                                     {"view", VisitResult::unknown},
                                                                     {"other", VisitResult::unknown}};
    for (const auto &[key, result] : keys) EXPECT_EQ(visitResultOfKey(QString::fromLatin1(key)), result) << key;
    EXPECT_EQ(visitResultMenuEntries().front().label, QStringLiteral("مشاهده جزئیات فایل"));
}

}  // namespace
}  // namespace kelvaro::test
