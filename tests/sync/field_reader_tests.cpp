// The typed readers of a record's keys, the base name of a path, and the strict filter reader
// that reads back what the filter writer gives.

#include <gtest/gtest.h>

#include "common/media_cache.h"
#include "data/sync/import/filter_json.h"

namespace kelvaro::test {
namespace {

using sync::Json;
using sync::JsonTypeError;

// What a reader gives for one value: a text, an integer, none, or a read error.
struct Read {
    // readWith sets exactly one of these four, so a Read with nothing set matches no outcome.
    std::optional<std::string> text;
    std::optional<std::int64_t> number;
    bool fails = false;
    bool none = false;
};

// Runs a reader and turns its value or its JsonTypeError into a Read. The branch is chosen at
// compile time from the return type, since code for an optional would not compile for a plain
// QString. Any other exception passes through and fails the test.
template <class Fn>
Read readWith(Fn &&fn) {
    Read r;
    try {
        auto v = fn();
        if constexpr (std::is_same_v<decltype(v), std::optional<QString>>) {
            if (v)
                r.text = v->toStdString();
            else
                r.none = true;
        } else if constexpr (std::is_same_v<decltype(v), QString>) {
            // A reader that returns a plain QString cannot say "none", so a missing value has to
            // come out as a failure.
            r.text = v.toStdString();
        } else {
            // Testing v and not *v keeps a stored 0 apart from an absent number.
            if (v)
                r.number = *v;
            else
                r.none = true;
        }
    } catch (const JsonTypeError &) {
        r.fails = true;
    }
    return r;
}

TEST(FieldReaders, EachReaderTakesOnlyItsKind) {
    Read none, fails;
    none.none = true;
    fails.fails = true;
    const auto text = [](const char *t) {
        Read r;
        r.text = std::string(t);
        return r;
    };
    const auto number = [](std::int64_t n) {
        Read r;
        r.number = n;
        return r;
    };
    struct Case {
        const char *name;
        Json record;  // the value under "k", or {} for an absent key
        // The outcomes wanted from jsonString, jsonInt and jsonRequiredString, in that order.
        Read string, integer, required;
    };
    // Nothing is converted: "5" is a text and fails as an integer, and 5.0 fails too although it
    // is whole. Null counts as an absent key, which gives none in the two optional readers and a
    // failure in the required one.
    const std::vector<Case> cases = {
        {"text", {{"k", "ونک"}}, text("ونک"), fails, text("ونک")},
        {"empty text", {{"k", ""}}, text(""), fails, text("")},
        {"integer", {{"k", 5}}, fails, number(5), fails},
        {"negative", {{"k", -7}}, fails, number(-7), fails},
        {"real", {{"k", 5.0}}, fails, fails, fails},
        {"digits as text", {{"k", "5"}}, text("5"), fails, text("5")},
        {"null", {{"k", nullptr}}, none, none, fails},
        {"absent", Json::object(), none, none, fails},
        {"list", {{"k", Json::array({"a"})}}, fails, fails, fails},
        {"map", {{"k", {{"a", 1}}}}, fails, fails, fails},
        {"truth value", {{"k", true}}, fails, fails, fails},
    };
    // Compares field by field, so that a failed check names the part that differs.
    const auto same = [](const Read &got, const Read &want) {
        EXPECT_EQ(got.fails, want.fails);
        EXPECT_EQ(got.none, want.none);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.number, want.number);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        same(readWith([&] { return sync::jsonString(c.record, "k"); }), c.string);
        same(readWith([&] { return sync::jsonInt(c.record, "k"); }), c.integer);
        same(readWith([&] { return sync::jsonRequiredString(c.record, "k"); }), c.required);
    }
}

TEST(FieldReaders, FileBaseName) {
    // Both kinds of slash separate, and the last one counts, whichever it is. A path that ends in
    // a separator gives an empty name. The query has to be cut off before the last slash is looked
    // for: "clip.mp4?x=/y" would otherwise give "y".
    const std::vector<std::pair<QString, QString>> cases = {
        {"C:\\notes\\a.m4a", "a.m4a"},
        {"dir/sub/c.mp4", "c.mp4"},
        {"dir\\sub/mixed.jpg", "mixed.jpg"},
        {"plain.png", "plain.png"},
        {"dir/sub/", ""},
        {"dir\\", ""},
        {"", ""},
        {"https://cdn.example/v/clip.mp4?x=/y", "clip.mp4"},
    };
    for (const auto &[path, want] : cases) EXPECT_EQ(fileBaseName(path), want) << path.toStdString();
}

TEST(FilterReader, ReadsBackTheWritersOutput) {
    // The items differ in what they leave out: both values present, only the first, or neither. An
    // empty place must come back empty and in its own position.
    const std::vector<db::FilterItem> items = {
        {"price.price_1", {QString("100"), QString("900")}, QString("قیمت"), true, false},
        {"label", {QString("3"), std::nullopt}, std::nullopt, std::nullopt, true},
        {"status.delete", {std::nullopt, std::nullopt}, std::nullopt, false, true},
    };
    for (const db::FilterItem &item : items) {
        SCOPED_TRACE(item.key.toStdString());
        const db::FilterItem back = sync::filterItemFromJson(db::toggleOptionToJson(item));
        EXPECT_EQ(back.key, item.key);
        EXPECT_EQ(back.value, item.value);
        EXPECT_EQ(back.title, item.title);
        EXPECT_EQ(back.isDefault, item.isDefault);
        EXPECT_TRUE(back.enabled);  // read back enabled, whatever was written
    }
    // The value pair is also written and read on its own. The parentheses around the expected pair
    // keep the macro from splitting it at its commas.
    EXPECT_EQ(sync::filterValuesFromJson(db::filterValuesToJson({QString("1"), std::nullopt})),
              (db::FilterValues{QString("1"), std::nullopt}));
}

TEST(FilterReader, RefusesAMissingOrMistypedField) {
    const Json good = {{"key", "label"}, {"value", {{"value_1", "2"}}}};
    // Shows that value_2, title and is_default may be left out, so the entries below cannot be
    // failing for lack of those.
    EXPECT_NO_THROW(sync::filterItemFromJson(good));
    // key and value must be there and of the right kind. An optional field may be absent but not
    // mistyped: the title 1 and the text "true" for is_default are both refused.
    const std::vector<std::pair<const char *, Json>> bad = {
        {"no key", {{"value", Json::object()}}},
        {"no value", {{"key", "label"}}},
        {"null value", {{"key", "label"}, {"value", nullptr}}},
        {"key a number", {{"key", 5}, {"value", Json::object()}}},
        {"value a list", {{"key", "label"}, {"value", Json::array()}}},
        {"value_1 a number", {{"key", "label"}, {"value", {{"value_1", 2}}}}},
        {"title a number", {{"key", "label"}, {"value", Json::object()}, {"title", 1}}},
        {"is_default a text", {{"key", "label"}, {"value", Json::object()}, {"is_default", "true"}}},
        {"not a map", Json::array()},
    };
    for (const auto &[name, map] : bad) EXPECT_THROW(sync::filterItemFromJson(map), JsonTypeError) << name;
}

}  // namespace
}  // namespace kelvaro::test
