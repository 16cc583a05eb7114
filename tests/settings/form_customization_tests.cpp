// The form customisation list, the setting's value, the tile rule, the holder and the page
// against a real store and the stand-in service.

#include <gtest/gtest.h>

#include <QTest>

#include "account_fixture.h"
#include "common/widgets/form_toggle_chip.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "data/sync/form_customization.h"
#include "data/sync/account_service.h"
#include "features/settings/form_customization_page.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::settings;
using namespace kelvaro::test;

namespace {

// Adds a form and a signed-in user to the account fixture. The helpers store toggles, cards and
// the user's hidden choice; services() connects the holder or page to the real account service, so
// a save goes through the request to the stored user row.
class FormCustomization : public AccountTest {
protected:
    // The base part must run first: it sets up the hub and the store that the account service is
    // built from.
    void SetUp() override {
        AccountTest::SetUp();
        // The REST client exists once the fixture has set it up.
        accounts = std::make_unique<sync::AccountService>(hub.apiClient(), local);
    }
    sync::FormRepository &forms() { return local.entityBox<sync::FormRepository>(); }

    // Stores a new row on each call, even for a key and parent that exist already, which is how
    // the seed gets its duplicates. The new id is copied into the returned value, so tests can
    // tell which of two equal rows was used.
    db::FormToggle toggle(std::int64_t key, const QString &parent, const QString &title) {
        db::FormToggle t;
        t.key = key;
        t.parentKey = parent;
        t.title = title;
        t.id = forms().box<db::FormToggle>().put(t);
        return t;
    }
    void card(const QString &title, std::int64_t trade, std::int64_t property, const std::vector<db::FormToggle> &toggles) {
        db::FormCard c;
        c.title = title;
        c.tradeType = trade;
        c.propertyType = property;
        for (const auto &t : toggles) c.toggles.add(t);
        forms().box<db::FormCard>().put(c);
    }
    // Replaces the user's hidden choice and does not add to it. It needs me to be set, as the row
    // is looked up by that id and dereferenced.
    void hide(std::vector<db::FormToggle> toggles) {
        db::User u = *users().box<db::User>().get(me.id);
        u.invisibleToggles.clear();
        for (const auto &t : toggles) u.invisibleToggles.add(t);
        users().box<db::User>().put(u);
        // Renews the cached user after the direct write, which would otherwise still hold the old
        // choice.
        sync::loadCurrentUser(local);
    }
    // Reads the hidden ids from the user's row and not from the cached user, so a choice kept just
    // in memory does not count as saved. A missing row gives an empty list.
    std::vector<db::Id> storedHidden() {
        std::vector<db::Id> ids;
        const std::optional<db::User> row = users().box<db::User>().get(me.id);
        if (!row) return ids;
        const auto &items = row->invisibleToggles.items();
        for (const auto &t : items) ids.push_back(t->id);
        return ids;
    }
    FormCustomizationServices services() {
        FormCustomizationServices s;
        s.local = &local;
        // A coroutine lambda finds its captures through the closure object, so this function must
        // stay alive until the save has finished. The services, and whoever holds a copy, have to
        // outlast a running save.
        s.saveFormSettings = [this](QString value, std::vector<std::shared_ptr<db::FormToggle>> list) -> QCoro::Task<bool> {
            auto save = accounts->saveFormSettings(std::move(value), std::move(list));
            const bool saved = co_await std::move(save);
            co_return saved;
        };
        return s;
    }
    // A form of two property kinds, a card title met twice and cards that are never listed.
    void seedForm() {
        // The toggles under "property" are put in no card by hand; the list builder gathers them
        // into the kind card at the top.
        flat = toggle(1, "property", "آپارتمان");
        villa = toggle(2, "property", "ویلا");
        lift = toggle(10, "facility", "آسانسور");
        parking = toggle(11, "facility", "پارکینگ");
        // A second row with the same key and parent as lift but its own id, as happens when two
        // cards offer the same option.
        const db::FormToggle liftAgain = toggle(10, "facility", "آسانسور");
        store = toggle(12, "facility", "انباری");
        const db::FormToggle storeAgain = toggle(12, "facility", "انباری");
        // The same key, 10, under another parent. Key and parent together identify a toggle, so
        // this one must not be merged with lift.
        const db::FormToggle otherParent = toggle(10, "view", "ویو");
        card("امکانات", 1, 1, {lift, parking});
        // A card without a title, which must not be listed.
        card("", 1, 1, {toggle(20, "x", "بی عنوان")});
        // Left out as well, this time with a proper title but trade type 0.
        card("نوع سند", 0, 1, {toggle(30, "doc", "تک برگ")});
        // Repeats the title of the first card for another trade type, so the builder has to merge
        // the two into one.
        card("امکانات", 2, 1, {liftAgain, store, storeAgain, otherParent});
        card("جهت", 1, 2, {toggle(40, "side", "شمالی")});
    }

    std::unique_ptr<sync::AccountService> accounts;
    // Set by each test from the stored account before hide() or storedHidden() is used, since both
    // look the user up by its id.
    db::User me;
    db::FormToggle flat, villa, lift, parking, store;
};

TEST_F(FormCustomization, ListsEachTitleOnceWithTheUnionOfItsToggles) {
    me = storeAccount(independentAccount());
    seedForm();
    hide({villa, store});
    // The counts are taken before the list is built. The builder makes a kind card and marks
    // toggles as hidden, and comparing afterwards shows that this stays in memory.
    const std::size_t cards = forms().box<db::FormCard>().getAll().size();
    const std::size_t toggles = forms().box<db::FormToggle>().getAll().size();

    const auto list = sync::buildFormFieldList(forms());
    std::vector<QString> titles;
    for (const auto &c : list) titles.push_back(c.title.value_or(QString()));
    // Five cards are stored and two of those titles remain, with the kind card in front: the
    // repeated title is listed once, where it first appeared.
    EXPECT_EQ(titles, (std::vector<QString>{"نوع ملک", "امکانات", "جهت"}));

    struct Row {
        std::int64_t key;
        QString parent;
        bool hidden;
    };
    // Flattens a card into key, parent and hidden mark, so that content and order are compared in
    // one go.
    auto rows = [](const db::FormCard &c) {
        std::vector<std::tuple<std::int64_t, QString, bool>> out;
        for (const auto &t : c.toggles.items()) out.emplace_back(*t->key, *t->parentKey, t->hidden);
        return out;
    };
    using R = std::vector<std::tuple<std::int64_t, QString, bool>>;
    EXPECT_EQ(rows(list[0]), (R{{1, "property", false}, {2, "property", true}}));
    // The second card's copy of 10/facility is skipped, 10/view is another toggle; 12 once.
    EXPECT_EQ(rows(list[1]), (R{{10, "facility", false}, {11, "facility", false}, {12, "facility", true},
                                {10, "view", false}}));
    // Nothing was written.
    EXPECT_EQ(forms().box<db::FormCard>().getAll().size(), cards);
    EXPECT_EQ(forms().box<db::FormToggle>().getAll().size(), toggles);
    EXPECT_EQ(storedHidden().size(), 2u);
}

TEST_F(FormCustomization, TheKindCardComesFirstAndNobodyGivesNothing) {
    // No account is stored yet, and the result is empty, without even the kind card.
    EXPECT_TRUE(sync::buildFormFieldList(forms()).empty());
    me = storeAccount(independentAccount());
    card("امکانات", 1, 1, {toggle(10, "facility", "آسانسور")});
    const auto list = sync::buildFormFieldList(forms());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].title, sync::kPropertyKindCardTitle);
    // The kind card is there even when the form has no property toggles, so the first position can
    // be relied on.
    EXPECT_TRUE(list[0].toggles.empty());
}

TEST_F(FormCustomization, TheSettingValueListsHiddenTogglesInOrder) {
    me = storeAccount(independentAccount());
    seedForm();
    auto list = sync::buildFormFieldList(forms());
    // With nothing hidden the value is the text of an empty list and not an empty string, so it
    // can always be parsed.
    EXPECT_EQ(sync::hiddenFormToggles(list).value, "[]");
    // Marked in reverse of the list order. The value must still name 1 before 12, so it follows
    // the cards and not the order in which the user tapped.
    list[1].toggles.items()[2]->hidden = true;  // 12
    list[0].toggles.items()[0]->hidden = true;  // 1
    const auto hidden = sync::hiddenFormToggles(list);
    // The parent goes along with each key, because a key alone is ambiguous: 10 exists under both
    // facility and view.
    EXPECT_EQ(hidden.value, R"([{"key":1,"parent_key":"property"},{"key":12,"parent_key":"facility"}])");
    ASSERT_EQ(hidden.toggles.size(), 2u);
    EXPECT_EQ(hidden.toggles[0]->id, flat.id);
    // Of the two stored rows for 12, the first one is kept, so the id is that of store and not of
    // its copy.
    EXPECT_EQ(hidden.toggles[1]->id, store.id);
    // The list travels as a string inside the body, not as nested JSON, so it is encoded a second
    // time when the request is written.
    EXPECT_EQ(accountSettingBody(hidden.value),
              (Json{{"setting", {{"key", "form"}, {"value", hidden.value.toStdString()}}}}));
}

TEST_F(FormCustomization, SearchKeepsWholeCardsAndTilesFollowTheRowRule) {
    me = storeAccount(independentAccount());
    seedForm();
    std::vector<std::shared_ptr<db::FormCard>> cards;
    // The cards are moved into shared pointers, which lets the filtered and the full list refer to
    // the same objects.
    for (auto &c : sync::buildFormFieldList(forms())) cards.push_back(std::make_shared<db::FormCard>(std::move(c)));
    struct Search {
        QString text;
        std::vector<QString> titles;
    };
    // A text may match a card's title or one of its toggles: "پارک" is found in a toggle and
    // brings the whole card, "جهت" is a title. Empty text keeps them all.
    const Search searches[] = {{"", {"نوع ملک", "امکانات", "جهت"}},
                               {"پارک", {"امکانات"}},
                               {"جهت", {"جهت"}},
                               {"نیست", {}}};
    for (const Search &s : searches) {
        SCOPED_TRACE(s.text.toStdString());
        std::vector<QString> titles;
        for (const auto &c : sync::filterFormCards(cards, s.text)) titles.push_back(*c->title);
        EXPECT_EQ(titles, s.titles);
    }
    // Compares addresses: the filter hands back the same card and not a copy, so a mark made while
    // filtering is seen in the full list.
    EXPECT_EQ(sync::filterFormCards(cards, "پارک").front().get(), cards[1].get());

    struct Rule {
        const char *name;
        std::vector<std::optional<QString>> titles;
        int perRow;
    };
    // Long titles or many tiles bring the row down from 4 to 3. Four titles of 8 make 32 and give
    // 3, four of 7 make 28 and give 4; one title of 13 is enough for 3, one of 12 is not; five
    // tiles give 3 however short. Lengths are counted in characters, as the Persian digits take
    // two bytes each in UTF-8.
    const Rule rules[] = {
        {"four of 8 (32 in all)", {"۱۲۳۴۵۶۷۸", "۱۲۳۴۵۶۷۸", "۱۲۳۴۵۶۷۸", "۱۲۳۴۵۶۷۸"}, 3},
        {"four of 7 (28 in all)", {"۱۲۳۴۵۶۷", "۱۲۳۴۵۶۷", "۱۲۳۴۵۶۷", "۱۲۳۴۵۶۷"}, 4},
        {"one of 13", {"۱۲۳۴۵۶۷۸۹۰۱۲۳"}, 3},
        {"one of 12", {"۱۲۳۴۵۶۷۸۹۰۱۲"}, 4},
        {"five short", {"a", "b", "c", "d", "e"}, 3},
        {"untitled ones count as empty", {std::nullopt, std::nullopt}, 4},
        {"none", {}, 4},
    };
    for (const Rule &r : rules) {
        SCOPED_TRACE(r.name);
        db::FormCard c;
        for (const auto &title : r.titles) {
            db::FormToggle t;
            t.title = title;
            c.toggles.add(t);
        }
        EXPECT_EQ(sync::formTilesPerRow(c), r.perRow);
    }
}

TEST_F(FormCustomization, MarksOutsideTheFilterAreSavedAndTheSettingIsSent) {
    me = storeAccount(independentAccount());
    seedForm();
    FormCustomizationHolder holder(services());
    ASSERT_EQ(holder.state().status, FormCustomizationStatus::normal);
    ASSERT_EQ(holder.state().shownCards.size(), 3u);
    // Shown and full list share their cards from the start, which the marks below depend on.
    EXPECT_EQ(holder.state().shownCards[1].get(), holder.state().allCards[1].get());

    holder.state().allCards[0]->toggles.items()[1]->hidden = true;  // villa, then filtered away
    // Setting the text does nothing by itself; the holder reads it when the search event arrives.
    holder.state().searchController->text = QStringLiteral("پارک");
    holder.add(FormFieldSearch{});
    ASSERT_EQ(holder.state().shownCards.size(), 1u);
    // With the filter on, index 0 is the card that has index 1 in the full list, so this marks
    // parking through the filtered view.
    holder.state().shownCards[0]->toggles.items()[1]->hidden = true;  // parking
    holder.state().searchController->text.clear();
    holder.add(FormFieldSearch{});
    ASSERT_EQ(holder.state().shownCards.size(), 3u);
    EXPECT_TRUE(holder.state().shownCards[1]->toggles.items()[1]->hidden);

    holder.add(SaveFormCustomization{});
    // The save waits for the answer of the service, so the status is polled and not read at once.
    ASSERT_TRUE(waitUntil([&] { return holder.state().status == FormCustomizationStatus::close; }));
    const Json sent = requestsTo("/v1/account/setting");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "PUT");
    // Both marks are sent, including villa, whose card was filtered out after it was marked.
    // Saving therefore has to go through the full list and not the shown one.
    EXPECT_EQ(sent[0]["body"], (Json{{"setting",
                                      {{"key", "form"},
                                       {"value", R"([{"key":2,"parent_key":"property"},{"key":11,"parent_key":"facility"}])"}}}}));
    EXPECT_EQ(storedHidden(), (std::vector<db::Id>{villa.id, parking.id}));
    ASSERT_TRUE(local.currentUser);
    // The cached user must hold the new choice as well, or forms opened next would still use the
    // old one.
    EXPECT_EQ(local.currentUser->invisibleToggles.size(), 2u);
}

TEST_F(FormCustomization, SavingNothingSendsAnEmptyListAndEmptiesTheHiddenOptions) {
    me = storeAccount(independentAccount());
    seedForm();
    // Starts with a stored choice, so that an empty result can be told from one that was never
    // written.
    hide({villa, lift});
    FormCustomizationHolder holder(services());
    for (const auto &c : holder.state().allCards)
        for (const auto &t : c->toggles.items()) t->hidden = false;
    holder.add(SaveFormCustomization{});
    ASSERT_TRUE(waitUntil([&] { return holder.state().status == FormCustomizationStatus::close; }));
    // Clearing everything is a change like any other: the request is still sent, with an empty
    // list as its value, and the stored choice is emptied too.
    EXPECT_EQ(requestsTo("/v1/account/setting")[0]["body"]["setting"]["value"], "[]");
    EXPECT_TRUE(storedHidden().empty());
}

TEST_F(FormCustomization, AFailedSaveKeepsThePageAndTheStoredChoice) {
    me = storeAccount(independentAccount());
    seedForm();
    hide({lift});
    FormCustomizationHolder holder(services());
    holder.state().allCards[1]->toggles.items()[1]->hidden = true;
    // The HTTP status is 200 and the failure stands in the body, so the transport status alone
    // must not count as success.
    serviceOverride(scope, "/v1/account/setting", 200, {{"statusCode", 500}, {"message", "خطا"}});
    holder.add(SaveFormCustomization{});
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    // Leaves time for a late change, so that a page closing shortly after the message would be
    // caught.
    QTest::qWait(50);
    EXPECT_EQ(holder.state().status, FormCustomizationStatus::normal);
    // The user's mark stays on the page for another try, while the store keeps just lift: the
    // choice is not written before the service has accepted it.
    EXPECT_TRUE(holder.state().allCards[1]->toggles.items()[1]->hidden);
    EXPECT_EQ(storedHidden(), (std::vector<db::Id>{lift.id}));

    // Without a cached account the answer counts for nothing.
    local.currentUser.reset();
    db::FormToggle copy = parking;
    // Passes parking while lift is stored, so a choice written in spite of the missing account
    // would show up in the ids.
    const bool saved = runTask(accounts->saveFormSettings("[]", {std::make_shared<db::FormToggle>(copy)}));
    EXPECT_FALSE(saved);
    EXPECT_EQ(storedHidden(), (std::vector<db::Id>{lift.id}));
}

TEST_F(FormCustomization, ThePageFlipsTilesFiltersAndLaysOutRows) {
    me = storeAccount(independentAccount());
    seedForm();
    FormCustomizationPage page(services());
    page.resize(1000, 700);
    page.show();
    ASSERT_EQ(page.cardViews().size(), 3);
    // The second card has four toggles with short titles, about 23 characters in all, so the row
    // rule gives 4 and they fit in a single row.
    EXPECT_EQ(page.cardViews()[1]->rowSizes(), (QList<int>{4}));
    // Wider than 700: the content keeps 700.
    QTest::qWait(20);
    EXPECT_LE(page.content()->width(), 700);

    // The chip shows what is hidden: it is off for a visible option, and switching it on sets the
    // toggle's hidden mark.
    FormToggleChip *parkingTile = page.cardViews()[1]->tiles()[1];
    EXPECT_FALSE(parkingTile->isOn());
    QTest::mouseClick(parkingTile, Qt::LeftButton);
    EXPECT_TRUE(parkingTile->isOn());
    // The click changes the toggle in the holder's full list directly, with no save needed for the
    // mark to count.
    EXPECT_TRUE(page.holder()->state().allCards[1]->toggles.items()[1]->hidden);

    // Editing the field is enough to filter. The text is the title of a toggle in the third card,
    // so that card alone remains.
    page.searchBox()->lineEdit()->setText(QStringLiteral("شمالی"));
    ASSERT_EQ(page.cardViews().size(), 1);
    EXPECT_EQ(page.holder()->state().shownCards[0]->title, "جهت");
    page.searchBox()->lineEdit()->clear();
    ASSERT_EQ(page.cardViews().size(), 3);
    // The tile is looked up again, as the search changed the set of card views and the earlier
    // pointer may be out of date. The mark survives because it lives in the shared card and not in
    // the widget.
    EXPECT_TRUE(page.cardViews()[1]->tiles()[1]->isOn());
}

}  // namespace
