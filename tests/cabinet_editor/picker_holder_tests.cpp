// The binder chooser's holder over a real store and the stand-in service: the four tabs and the
// search, the assignment it sends, a refused save and a deletion.

#include "data/sync/binders/binder_titles.h"
#include "editor_fixture.h"

namespace kelvaro::test {
namespace {

class PickerHolder : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Flats and villas for the sale and rent kinds and their requests; flats for the rest.
        for (std::int64_t trade = 1; trade <= 8; ++trade) {
            FormCard card;
            card.tradeType = trade;
            card.propertyType = trade <= 4 ? -1 : -2;
            for (std::int64_t key : trade % 4 == 1 || trade % 4 == 2 ? std::vector<std::int64_t>{50, 51}
                                                                     : std::vector<std::int64_t>{50}) {
                FormToggle t;
                t.key = key;
                card.toggles.add(t);
            }
            box<FormCard>().put(card);
        }
        cabinet = shelf(QStringLiteral("s1"));
        sale = binder(QStringLiteral("SALE"), 1, 50);
        place(cabinet, sale, 0);
        personal = binder(QStringLiteral("MINE"), 2, 51, {{"room", "2"}});
        cabinet = *box<Shelves>().get(cabinet.id);
    }

    // Trade and property of each shown item.
    static std::vector<std::pair<std::int64_t, std::int64_t>> kinds(const CabinetBinderPickerState &s) {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        for (int i : s.shownItems) {
            const Kelvaro &k = s.allItems()[std::size_t(i)].kelvaro;
            out.emplace_back(k.tradeType, k.propertyType);
        }
        return out;
    }
    KelvaroListItem &itemOf(const CabinetBinderPickerState &s, std::int64_t trade, std::int64_t property) {
        for (KelvaroListItem &item : s.choices->allItems)
            if (item.kelvaro.tradeType == trade && item.kelvaro.propertyType == property &&
                !binderHasFilters(item.kelvaro))
                return item;
        throw std::logic_error("no such item");
    }
    Json assignments() { return requestsTo("/v1/kelvaro/shelf/s1/kelvaro"); }
    void search(CabinetBinderPickerHolder &h, const QString &text) {
        h.state().searchController->text = text;
        h.add(CabinetBinderSearchChanged{});
    }

    Shelves cabinet;
    Kelvaro sale;
    Kelvaro personal;
};

TEST_F(PickerHolder, TabsSortTheKindsAndTheSearchFollowsTheTab) {
    auto h = picker(cabinet.id);
    const CabinetBinderPickerState &s = h->state();
    ASSERT_EQ(s.status, CabinetBinderPickerStatus::normal);
    EXPECT_EQ(s.kind, offerKind);
    using K = std::vector<std::pair<std::int64_t, std::int64_t>>;
    EXPECT_EQ(kinds(s), (K{{1, 50}, {1, 51}, {2, 50}, {2, 51}, {3, 50}, {4, 50}}));
    // The binder on the cabinet shows ticked; the ready-made kinds are unsaved, by trade colour.
    const KelvaroListItem &onShelf = itemOf(s, 1, 50);
    EXPECT_EQ(onShelf.kelvaro.serverId.value_or(QString()), QStringLiteral("SALE"));
    EXPECT_TRUE(onShelf.kelvaro.selected && onShelf.kelvaro.onShelf);
    EXPECT_FALSE(itemOf(s, 2, 50).kelvaro.serverId);
    EXPECT_EQ(itemOf(s, 2, 50).kelvaro.color, 16);

    h->add(CabinetBinderKindChosen{requestKind});
    EXPECT_EQ(kinds(h->state()), (K{{5, 50}, {5, 51}, {6, 50}, {6, 51}, {7, 50}, {8, 50}}));
    h->add(CabinetBinderKindChosen{archiveKind});
    EXPECT_EQ(h->state().shownItems.size(), 12u);
    EXPECT_EQ(itemOf(h->state(), 9, 50).kelvaro.color, 20);
    // The binder with filters stands only on the personal tab, whatever its trade.
    h->add(CabinetBinderKindChosen{personalKind});
    EXPECT_EQ(kinds(h->state()), (K{{2, 51}}));

    // A text that matches nothing empties the tab; another tab keeps the text.
    search(*h, QStringLiteral("هیچ چیز"));
    EXPECT_TRUE(h->state().shownItems.empty());
    search(*h, QStringLiteral("ویلا"));
    EXPECT_EQ(kinds(h->state()), (K{{2, 51}}));
    h->add(CabinetBinderKindChosen{offerKind});
    EXPECT_EQ(h->state().kind, offerKind);
    EXPECT_EQ(kinds(h->state()), (K{{1, 51}, {2, 51}}));
    search(*h, QStringLiteral("اجاره"));
    EXPECT_EQ(kinds(h->state()), (K{{2, 50}, {2, 51}}));
}

TEST_F(PickerHolder, SavingSendsWhatChangedAndClosesThePage) {
    auto h = picker(cabinet.id);
    // Off the cabinet, a new kind on it, and one ticked and unticked again: that one is not sent.
    itemOf(h->state(), 1, 50).kelvaro.selected = false;
    itemOf(h->state(), 2, 51).kelvaro.selected = true;
    itemOf(h->state(), 3, 50).kelvaro.selected = true;
    itemOf(h->state(), 3, 50).kelvaro.selected = false;
    save(*h);
    const Json sent = assignments();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "PUT");
    EXPECT_EQ(
        sent[0]["body"].dump(),
        R"({"kelvaro_remove":["SALE"],"kelvaro_add":[{"kelvaro":{"trade_ref":2,"property_ref":51,"color":16}}]})");
    EXPECT_EQ(h->state().status, CabinetBinderPickerStatus::close);
    // The store has the new binder in the cabinet and the old one out of it.
    EXPECT_EQ(relationOf(cabinet).size(), 1u);
    EXPECT_FALSE(relationOf(cabinet).contains(QStringLiteral("SALE")));
}

TEST_F(PickerHolder, ASecondSaveWhileOneRunsIsIgnored) {
    auto h = picker(cabinet.id);
    itemOf(h->state(), 4, 50).kelvaro.selected = true;
    h->add(CabinetBindersSaveRequested{});
    EXPECT_TRUE(h->state().saving);
    h->add(CabinetBindersSaveRequested{});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return h->state().status == CabinetBinderPickerStatus::close; }, 10000));
    // One request, so the service made the new pre-sale binder once.
    EXPECT_EQ(assignments().size(), 1u);
    int made = 0;
    for (const Kelvaro &k : box<Kelvaro>().getAll()) made += k.tradeType == 4 ? 1 : 0;
    EXPECT_EQ(made, 1);
}

TEST_F(PickerHolder, ARefusedSaveKeepsThePageAndItsTicks) {
    serviceOverride(scope, "/v1/kelvaro/shelf/s1/kelvaro", 500,
                    {{"statusCode", 500}, {"message", "خطای سرویس"}});
    auto h = picker(cabinet.id);
    itemOf(h->state(), 1, 50).kelvaro.selected = false;
    itemOf(h->state(), 1, 51).kelvaro.selected = true;
    save(*h);
    EXPECT_EQ(shown, QStringList{QStringLiteral("خطای سرویس")});
    EXPECT_EQ(h->state().status, CabinetBinderPickerStatus::normal);
    EXPECT_FALSE(itemOf(h->state(), 1, 50).kelvaro.selected);
    EXPECT_TRUE(itemOf(h->state(), 1, 51).kelvaro.selected);
    EXPECT_EQ(relationOf(cabinet), QStringList{QStringLiteral("SALE")});
    // The same choice goes again, and now it is taken.
    save(*h);
    EXPECT_EQ(assignments().size(), 2u);
    EXPECT_EQ(h->state().status, CabinetBinderPickerStatus::close);
}

TEST_F(PickerHolder, ADeletedBinderLeavesTheListsForGood) {
    auto h = picker(cabinet.id);
    h->add(CabinetBinderKindChosen{personalKind});
    // Not on the shown tab: nothing is sent.
    h->add(CabinetBinderKindChosen{offerKind});
    h->add(CabinetBinderDeleteRequested{QStringLiteral("MINE")});
    QTest::qWait(50);
    EXPECT_TRUE(requestsTo("/v1/kelvaro/MINE").empty());

    h->add(CabinetBinderKindChosen{personalKind});
    const int before = emitted;
    h->add(CabinetBinderDeleteRequested{QStringLiteral("MINE")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return emitted > before; }, 10000));
    EXPECT_EQ(requestsTo("/v1/kelvaro/MINE").size(), 1u);
    EXPECT_TRUE(h->state().shownItems.empty());
    EXPECT_FALSE(box<Kelvaro>().get(personal.id));
    for (int kind : {offerKind, requestKind, archiveKind, personalKind}) {
        h->add(CabinetBinderKindChosen{kind});
        for (int i : h->state().shownItems)
            EXPECT_NE(h->state().allItems()[std::size_t(i)].kelvaro.serverId, QStringLiteral("MINE"));
    }
    // The title lines still match their items after the removal.
    search(*h, QStringLiteral("فروش"));
    h->add(CabinetBinderKindChosen{offerKind});
    EXPECT_EQ(kinds(h->state()),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 50}, {1, 51}, {4, 50}}));
}

TEST_F(PickerHolder, ACabinetThatIsNotStoredShowsEmptyTabs) {
    auto h = picker(9999);
    EXPECT_EQ(h->state().status, CabinetBinderPickerStatus::normal);
    EXPECT_FALSE(h->state().cabinet);
    EXPECT_TRUE(h->state().allItems().empty());
    auto text = std::make_unique<CabinetBinderPickerHolder>(local, hub);
    text->add(CabinetBinderPickerStarted{QStringLiteral("abc")});
    EXPECT_TRUE(text->state().allItems().empty());
}

}  // namespace
}  // namespace kelvaro::test
