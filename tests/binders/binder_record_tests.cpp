// The service's binder record read into a stored or a new binder, the placement element, and
// the merge of a cabinet change straight on the store (the live updates take the same way).

#include "binder_fixture.h"
#include "data/sync/import/record_import.h"
#include "data/sync/socket/live_store_ops.h"

namespace kelvaro::test {
namespace {

using BinderRecordTest = BinderTest;

// Kind 2/51 and color 12 differ from the 1/50 and 4 that the fixture's binder() uses, so values
// taken from a record can be told from values already stored. Filters and access are left out and
// added where a test needs them.
Json record(const char *id) {
    return Json{{"_id", id}, {"name", "ویلا"}, {"trade_ref", 2}, {"property_ref", 51}, {"color", 12}};
}

// "<unset>" keeps an absent second value apart from the text "null", which is a value of its own.
QStringList values2Of(const Kelvaro &k) {
    QStringList out;
    for (const auto &f : k.filters.items()) out << f->value2.value_or("<unset>");
    return out;
}

TEST_F(BinderRecordTest, ARecordBecomesANewBinderOrUpdatesTheStoredOneWithoutWriting) {
    Json r = record("k1");
    r["access"] = {"u2", "u1"};
    r["filter"] = Json::array({{{"key", "price.price_1"}, {"value", {{"value_1", "10"}}}},
                               {{"key", "meter.area"}, {"value", {{"value_1", "80"}, {"value_2", 2000}}}},
                               {{"key", "date"}, {"value", {{"value_1", "5"}, {"value_2", "9"}}}},
                               {{"key", "wc"}, {"value", {{"value_1", "1"}, {"value_2", nullptr}}}}});
    Kelvaro fresh = binderFromJson(binders(), r);
    // An id of 0 marks an object that was never put, and the count below confirms that reading a
    // record stores nothing.
    EXPECT_EQ(fresh.id, 0u);
    EXPECT_EQ(box<Kelvaro>().count(), 0u);
    EXPECT_EQ(fresh.serverId, "k1");
    EXPECT_EQ(fresh.name, QStringLiteral("ویلا"));
    EXPECT_EQ(std::tuple(fresh.tradeType, fresh.propertyType, fresh.color), std::tuple(2, 51, 12));
    EXPECT_EQ(fresh.userId.targetId(), me.id);
    EXPECT_EQ(fresh.access, (QStringList{"u2", "u1"}));
    // The four filters cover the forms of value_2: absent becomes the text "null", the number 2000
    // becomes "2000", the text "9" stays, and a JSON null becomes "null" again.
    EXPECT_EQ(values2Of(fresh), (QStringList{"null", "2000", "9", "null"}));
    // The record carries no sort, so a new binder starts with this default one.
    EXPECT_EQ(fresh.orderField, "_id");
    EXPECT_EQ(fresh.orderType, "desc");

    // Stored with a count and a sort of its own, read again from a plainer record.
    fresh.count = 31;
    fresh.orderField = "price.price_1";
    fresh.orderType = "asc";
    box<Kelvaro>().put(fresh);
    // The first record leaves out name, filter and access, the second sends them as null or empty,
    // and both must clear the stored values. The count of 31 and the price sort are not in the
    // record and must survive.
    for (const Json &plainer : {Json{{"_id", "k1"}, {"trade_ref", 1}, {"property_ref", 50}, {"color", 3}},
                                Json{{"_id", "k1"},
                                     {"name", nullptr},
                                     {"trade_ref", 1},
                                     {"property_ref", 50},
                                     {"color", 3},
                                     {"filter", Json::array()},
                                     {"access", nullptr}}}) {
        SCOPED_TRACE(plainer.dump());
        Kelvaro again = binderFromJson(binders(), plainer);
        EXPECT_EQ(again.id, fresh.id);
        EXPECT_EQ(again.count, 31);
        EXPECT_EQ(again.orderField, "price.price_1");
        EXPECT_EQ(again.orderType, "asc");
        EXPECT_FALSE(again.name.has_value());
        EXPECT_EQ(std::tuple(again.tradeType, again.propertyType, again.color), std::tuple(1, 50, 3));
        EXPECT_TRUE(again.filters.empty());
        EXPECT_EQ(again.access, QStringList());
        EXPECT_EQ(box<Kelvaro>().get(fresh.id)->filters.size(), 4u);  // nothing written yet
    }
}

TEST_F(BinderRecordTest, ARecordOfTheWrongShapeFailsToRead) {
    // Each record has a single fault, so a check that is dropped fails in its own case: a numeric
    // id, no trade_ref, a property_ref in quotes, a fractional color, a numeric name, a filter
    // that is an object instead of an array, a numeric key, a numeric value_1, a plain text as
    // value, and a number in access. Note that value_1 must be text, while value_2 may be a
    // number, as 2000 in the test above.
    const std::vector<Json> bad = {
        {{"_id", 1}, {"trade_ref", 1}, {"property_ref", 50}, {"color", 3}},
        {{"_id", "k"}, {"property_ref", 50}, {"color", 3}},
        {{"_id", "k"}, {"trade_ref", 1}, {"property_ref", "50"}, {"color", 3}},
        {{"_id", "k"}, {"trade_ref", 1}, {"property_ref", 50}, {"color", 1.5}},
        {{"_id", "k"}, {"trade_ref", 1}, {"property_ref", 50}, {"color", 3}, {"name", 7}},
        {{"_id", "k"}, {"trade_ref", 1}, {"property_ref", 50}, {"color", 3}, {"filter", {{"key", "x"}}}},
        {{"_id", "k"},
         {"trade_ref", 1},
         {"property_ref", 50},
         {"color", 3},
         {"filter", Json::array({{{"key", 4}, {"value", {{"value_1", "1"}}}}})}},
        {{"_id", "k"},
         {"trade_ref", 1},
         {"property_ref", 50},
         {"color", 3},
         {"filter", Json::array({{{"key", "x"}, {"value", {{"value_1", 1}}}}})}},
        {{"_id", "k"},
         {"trade_ref", 1},
         {"property_ref", 50},
         {"color", 3},
         {"filter", Json::array({{{"key", "x"}, {"value", "1"}}})}},
        {{"_id", "k"}, {"trade_ref", 1}, {"property_ref", 50}, {"color", 3}, {"access", Json::array({1})}},
    };
    for (const Json &r : bad) {
        SCOPED_TRACE(r.dump());
        EXPECT_THROW(binderFromJson(binders(), r), JsonTypeError);
    }
}

TEST_F(BinderRecordTest, APlacementNamesAKnownBinderOrDescribesANewOne) {
    Kelvaro known = binder("k1");
    // A binder with a server id is sent by that id alone. The second one has neither a stored row
    // nor a server id, so its kind and color are sent instead. Comparing the dump also fixes the
    // key order.
    EXPECT_EQ(binderPlacementToJson({known, &binders()}).dump(), R"({"kelvaro_id":"k1"})");
    Kelvaro kind;
    kind.tradeType = 5;
    kind.propertyType = 52;
    kind.color = 4;
    EXPECT_EQ(binderPlacementToJson({kind, &binders()}).dump(),
              R"({"kelvaro":{"trade_ref":5,"property_ref":52,"color":4}})");
}

TEST_F(BinderRecordTest, AMergeIntoAnUnknownCabinetOrOfUnknownIdsChangesNothing) {
    const Shelves s1 = shelf("s1");
    const Kelvaro a = binder("A");
    place(s1, a, 0);
    const Json records = Json::array({record("N")});
    // The record N is well formed and A is named for removal, yet neither is acted on, because the
    // cabinet is looked up by server id and not found.
    EXPECT_FALSE(mergeServerBinders(local, {"A"}, records, {"A"}, "s-unknown"));
    EXPECT_EQ(box<Kelvaro>().count(), 1u);
    EXPECT_EQ(rowsOf(s1), (Rows{{"A", 0}}));

    // Three rows left and two binders queued: they go after the last position.
    const Kelvaro b = binder("B"), c = binder("C");
    place(s1, b, 1);
    place(s1, c, 2);
    // Ids that match no binder are skipped without failing the merge. A is already placed and
    // keeps 0, and the new N gets 2 + 1 = 3. The second merge then puts D at 4.
    EXPECT_TRUE(mergeServerBinders(local, {"nobody", "A"}, records, {"also-nobody"}, "s1"));
    const Kelvaro d = binder("D");
    EXPECT_TRUE(mergeServerBinders(local, {"D"}, Json::array(), {}, "s1"));
    EXPECT_EQ(rowsOf(s1), (Rows{{"A", 0}, {"B", 1}, {"C", 2}, {"N", 3}, {"D", 4}}));

    // A record named twice is one binder with the later values, placed once.
    Json twice = record("T"), later = record("T");
    later["color"] = 40;
    // T is also in the list of ids to add, so it is named three times in one call and must still
    // end with one row.
    EXPECT_TRUE(mergeServerBinders(local, {"T"}, Json::array({twice, later}), {}, "s1"));
    const auto t = findKelvaroByServerId(binders(), "T");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->color, 40);
    EXPECT_EQ(rowsOf(s1).back(), (std::pair<QString, std::int64_t>{"T", 5}));
    EXPECT_EQ(rowsOf(s1).size(), 6u);
}

TEST_F(BinderRecordTest, ACreatedBinderGoesAfterTheCabinetsLastPositionAndReplacesANegativeRow) {
    const Shelves s1 = shelf("s1");
    const Kelvaro a = binder("A"), n = binder("N");
    place(s1, a, 7);
    place(s1, n, -1);
    // N's row at -1 does not count as a place, so it is replaced by one at 7 + 1 = 8. M is new and
    // follows at 9. A already stands at 7, so importing it again leaves its row alone.
    importKelvaro(binders(), record("N"), QStringLiteral("s1"));
    importKelvaro(binders(), record("M"), QStringLiteral("s1"));
    importKelvaro(binders(), record("A"), QStringLiteral("s1"));
    EXPECT_EQ(rowsOf(s1), (Rows{{"A", 7}, {"N", 8}, {"M", 9}}));
}

}  // namespace
}  // namespace kelvaro::test
