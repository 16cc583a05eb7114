// The form structure import over a real store: shared rows, flags, and bad files that leave
// the stored structure as it was.

#include <algorithm>

#include "common/app_preferences.h"
#include "data/sync/import/json_readers.h"
#include "data/sync/startup/form_structure.h"
#include "data/sync/store_access.h"
#include "splash_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Works for a relation to any row type with an optional title; a missing title becomes an empty
// string, so the list keeps one element per row.
template <class T>
std::vector<QString> titles(const db::ToManyRelation<T> &list) {
    std::vector<QString> out;
    for (const auto &item : list.items()) out.push_back(item->title.value_or(QString()));
    return out;
}

}  // namespace

// Both cards in kStructureJson list input 10 and toggle "rooms" 1, with different fields each
// time. The import must keep one row for each, link it from both cards, and let the first card's
// fields stand.
TEST_F(SplashTest, SharedInputsAndTogglesAreOneRowWithTheirFirstFields) {
    sync::FormService forms(*local, *prefs);
    forms.importFormStructure(QString::fromUtf8(kStructureJson));

    const auto cards = box<db::FormCard>().getAll();
    ASSERT_EQ(cards.size(), 2u);
    // Inputs 10 and 11 from the first card, 12 attached under the second.
    const auto inputs = box<db::FormInput>().getAll();
    ASSERT_EQ(inputs.size(), 3u);
    const auto input10 = box<db::FormInput>().get(10);
    ASSERT_TRUE(input10);
    // The second card gives this input the key "other", currency 1 and filter 0. Seeing "area", no
    // currency and filter on shows that the later copy changed nothing.
    EXPECT_EQ(input10->key, QStringLiteral("area"));
    EXPECT_EQ(input10->inputType, 1);
    EXPECT_FALSE(input10->filterType.has_value());
    EXPECT_FALSE(input10->currency);
    EXPECT_TRUE(input10->filter);
    EXPECT_FALSE(input10->stepper);
    // Nothing in the JSON marks input 11 as a stepper; the flag comes from its place under the
    // card's "stepper" key.
    EXPECT_TRUE(box<db::FormInput>().get(11)->stepper);
    EXPECT_TRUE(box<db::FormInput>().get(12)->singleLine);

    EXPECT_TRUE(cards[0].singleSelect);
    EXPECT_FALSE(cards[1].singleSelect);  // 2 is not 1
    EXPECT_EQ(cards[0].stepperId.targetId(), 11u);
    EXPECT_EQ(cards[1].inputs.items().front()->id, 10u);

    // "rooms.1" once; its attached toggles from the first card, attached inputs from the second.
    const auto toggles = box<db::FormToggle>().getAll();
    // Two rows: "rooms" 1, shared by the cards, and "extra" 3, attached under it. Toggles carry no
    // id in the file, so the row is found by its parent key.
    ASSERT_EQ(toggles.size(), 2u);
    const auto rooms = std::find_if(toggles.begin(), toggles.end(), [](const db::FormToggle &t) {
        return t.parentKey == QStringLiteral("rooms");
    });
    ASSERT_NE(rooms, toggles.end());
    EXPECT_EQ(rooms->title, QStringLiteral("یک خواب"));
    EXPECT_EQ(titles(rooms->attachedToggles), std::vector<QString>{QStringLiteral("انباری")});
    EXPECT_EQ(titles(rooms->attachedInputs), std::vector<QString>{QStringLiteral("تعداد")});
    EXPECT_EQ(cards[0].toggles.items().front()->id, rooms->id);
    EXPECT_EQ(cards[1].toggles.items().front()->id, rooms->id);
}

TEST_F(SplashTest, ABadStructureFileLeavesTheStoredStructure) {
    sync::FormService forms(*local, *prefs);
    forms.importFormStructure(QString::fromUtf8(kStructureJson));
    // Taken from the good import, so each bad file below is measured against the same stored rows.
    const std::uint64_t inputs = box<db::FormInput>().count();

    // A complete card apart from an extra key holding 100000 nested arrays, so depth is the only
    // thing wrong with it.
    const std::string deep =
        R"([{"trade_type": 1, "property_type": 2, "title": "t", "single_select": 1, "inputs": [], "toggles": [],
             "extra": )" +
        std::string(100000, '[') + std::string(100000, ']') + "}]";
    const std::string bad[] = {
        "not json",
        // nested past the reader's bound
        deep,
        R"({"cards": []})",
        R"([1])",
        // a required key missing
        R"([{"trade_type": 1, "property_type": 2, "single_select": 1, "inputs": [], "toggles": []}])",
        // a flag of another type
        R"([{"trade_type": 1, "property_type": 2, "title": "t", "single_select": true, "inputs": [], "toggles": []}])",
        // a null stepper
        R"([{"trade_type": 1, "property_type": 2, "title": "t", "single_select": 1, "inputs": [], "toggles": [],
             "stepper": null}])",
        // a bad input after a good card
        R"([{"trade_type": 1, "property_type": 2, "title": "t", "single_select": 1, "inputs": [], "toggles": []},
            {"trade_type": 1, "property_type": 2, "title": "t", "single_select": 1, "toggles": [],
             "inputs": [{"id": "7", "key": "k", "parent_key": "p", "title": "t", "request_title": "r",
                         "max_length": 1, "filter": 1}]}])",
    };
    // No clean-up between the files: each must leave the store as it found it, or the next ones
    // fail as well.
    for (const std::string &text : bad) {
        // Cut to 300 characters because the deeply nested text is over 200000 long.
        SCOPED_TRACE(text.substr(0, 300));
        // Syntax errors, excess depth, wrong types and missing keys must all surface as this one
        // exception type.
        EXPECT_THROW(forms.importFormStructure(QString::fromStdString(text)), sync::JsonTypeError);
        // In the last file a good card precedes the bad input, so a card written before the whole
        // file was read would change this count.
        EXPECT_EQ(box<db::FormCard>().count(), 2u);
        EXPECT_EQ(box<db::FormInput>().count(), inputs);
    }
}

TEST_F(SplashTest, NeedsImportFollowsTheStoredRowsAndTheDownloadedVersion) {
    sync::FormService forms(*local, *prefs);
    EXPECT_TRUE(forms.formNeedsImport());  // nothing stored

    // The version is saved before the import, so the stored rows count as belonging to version 5.
    saveFormVersion(*prefs, 5);
    forms.importFormStructure(QString::fromUtf8(kStructureJson));
    EXPECT_FALSE(forms.formNeedsImport());
    EXPECT_EQ(box<db::FormCard>().count(), 2u);

    // Another structure downloaded: the old rows go at once.
    saveFormVersion(*prefs, 6);
    // More than a query: saveFormVersion is given only the preferences, so it is this check that
    // empties the tables when the versions differ.
    EXPECT_TRUE(forms.formNeedsImport());
    EXPECT_EQ(box<db::FormCard>().count(), 0u);
    EXPECT_EQ(box<db::FormInput>().count(), 0u);

    forms.importFormStructure(QString::fromUtf8(kStructureJson));
    EXPECT_FALSE(forms.formNeedsImport());
    // The downloaded version is still 6 and matches the import, so here the empty tables alone
    // make a new import necessary.
    forms.clearFormTables();
    EXPECT_TRUE(forms.formNeedsImport());
}
