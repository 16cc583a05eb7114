// The create-binder holder over a real store and the stand-in service: its event sequences, the
// duplicate refusal, the request body, where the new binder is stored and when the page closes.

#include "editor_fixture.h"

namespace kelvaro::test {
namespace {

// Key, value_1, value_2 and the default mark of each entry.
QStringList shape(const BinderEditorState &s) {
    // An absent value prints as "-" and an empty one as nothing, so "district_ref=d1/-" and
    // "district_ref=d1/" are different entries. A start placeholder reads "trade=-/-*". Titles are
    // left out and have to be checked apart.
    QStringList out;
    for (const FilterItem &f : s.filters)
        out << f.key + "=" + f.value.value1.value_or("-") + "/" + f.value.value2.value_or("-") +
                   (f.isDefault.value_or(false) ? "*" : "");
    return out;
}

class EditorHolderTest : public EditorTest {
protected:
    // Started on the cabinet, colour 7, sale of apartments.
    std::unique_ptr<BinderEditorHolder> readyEditor(const Shelves &s) {
        // The order matters: choosing a trade resets the property entry, so the property type has
        // to come after it, and filters are allowed once that type is chosen. The result holds two
        // default entries, trade=1 and property=50, ahead of whatever a test adds.
        auto h = editor();
        h->add(BinderEditorStarted{QString::number(s.id)});
        h->add(BinderColorChosen{7});
        h->add(BinderTradeTypeChosen{1, "فروش"});
        h->add(BinderPropertyTypeChosen{50, "آپارتمان"});
        return h;
    }
    Json createRequests() { return requestsTo("/v1/kelvaro"); }
};

TEST_F(EditorHolderTest, StepsKindsAndFiltersInOrder) {
    auto h = editor();
    EXPECT_EQ(h->state().status, BinderEditorStatus::open);
    h->add(BinderEditorStarted{"12"});
    // This reference is used just until the next event; after that the test asks for state()
    // again.
    const BinderEditorState &s = h->state();
    EXPECT_EQ(s.status, BinderEditorStatus::colorSelect);
    EXPECT_EQ(s.shelfId, "12");
    ASSERT_TRUE(s.account.has_value());
    EXPECT_EQ(s.account->account.serverId, me.serverId);
    EXPECT_EQ(shape(s), QStringList({"trade=-/-*"}));
    EXPECT_EQ(s.filters[0].title, "نوع معامله");

    h->add(BinderColorChosen{9});
    EXPECT_EQ(h->state().status, BinderEditorStatus::normal);
    EXPECT_EQ(h->state().colour, 9);
    // Going back to the colour step changes the status alone; the colour chosen before must
    // survive.
    h->add(BinderColorStepRequested{});
    EXPECT_EQ(h->state().status, BinderEditorStatus::colorSelect);
    EXPECT_EQ(h->state().colour, 9);
    h->add(BinderColorChosen{9});

    // The property placeholder carries the trade code.
    h->add(BinderTradeTypeChosen{2, "اجاره"});
    EXPECT_EQ(shape(h->state()), QStringList({"trade=2/-*", "property=2/-*"}));
    EXPECT_EQ(h->state().filters[1].title, "نوع ملک");
    EXPECT_FALSE(h->state().filtersAllowed);
    h->add(BinderPropertyTypeChosen{50, "آپارتمان"});
    EXPECT_TRUE(h->state().filtersAllowed);
    h->add(BinderFilterAdded{entry("district_ref", "d1", {}, "ونک")});
    h->add(BinderFilterAdded{entry("price.price_1", "100", "200")});
    EXPECT_EQ(shape(h->state()),
              QStringList({"trade=2/-*", "property=50/-*", "district_ref=d1/-", "price.price_1=100/200"}));
    // Removal takes the very record the row shows: a record at another place, or an equal
    // condition under another title, takes nothing away, yet the editor still answers.
    const int before = emitted;
    // Three removals that match nothing: the right record at the wrong place 3, the right place 2
    // with a record lacking the title, and place 7 in a list of four. Each must still emit once,
    // hence before + 3.
    h->add(BinderFilterRemoved{h->state().filters[2], 3});
    h->add(BinderFilterRemoved{entry("district_ref", "d1"), 2});
    h->add(BinderFilterRemoved{h->state().filters[2], 7});
    EXPECT_EQ(emitted, before + 3);
    EXPECT_EQ(h->state().status, BinderEditorStatus::normal);
    EXPECT_EQ(shape(h->state()).size(), 4);
    h->add(BinderFilterRemoved{h->state().filters[2], 2});
    EXPECT_EQ(shape(h->state()), QStringList({"trade=2/-*", "property=50/-*", "price.price_1=100/200"}));
    EXPECT_TRUE(h->state().filtersAllowed);

    // Another property type drops the filters but keeps the trade; another trade drops both.
    h->add(BinderPropertyTypeChosen{51, "ویلا"});
    EXPECT_EQ(shape(h->state()), QStringList({"trade=2/-*", "property=51/-*"}));
    h->add(BinderFilterAdded{entry("room", "2")});
    h->add(BinderTradeTypeChosen{1, "فروش"});
    EXPECT_EQ(shape(h->state()), QStringList({"trade=1/-*", "property=1/-*"}));
    EXPECT_FALSE(h->state().filtersAllowed);

    h->add(BinderNameChanged{"ویژه"});
    EXPECT_EQ(h->state().name, "ویژه");
    // An empty name is stored as absent, not as an empty string.
    h->add(BinderNameChanged{""});
    EXPECT_FALSE(h->state().name.has_value());
    EXPECT_TRUE(toasts.isEmpty());
}

// The filter dialogs take their lists from the holder: for the kinds chosen so far and the
// members of the state's account, read afresh each time.
TEST_F(EditorHolderTest, TheFilterDialogsListsFollowTheChosenKindsAndTheAccount) {
    member("m-1", "سارا");
    auto h = editor();
    // The member is already stored, but no account is in the state before the start event, so the
    // list must be empty.
    EXPECT_TRUE(h->accountMembers().empty());
    h->add(BinderEditorStarted{"12"});
    h->add(BinderColorChosen{7});
    h->add(BinderTradeTypeChosen{1, "فروش"});
    const FormRepository &forms = local.entityBox<FormRepository>();
    // Toggles are compared by title; a missing title becomes an empty string so that the lists
    // keep their length.
    const auto titles = [](const std::vector<FormToggle> &types) {
        QStringList out;
        for (const FormToggle &t : types) out << t.title.value_or(QString());
        return out;
    };
    EXPECT_EQ(titles(h->tradeTypes()), titles(loadTradeTypes(forms)));
    EXPECT_EQ(titles(h->propertyTypes()), titles(binderPropertyTypes(forms, 1)));
    h->add(BinderTradeTypeChosen{5, "درخواست خرید"});
    EXPECT_EQ(titles(h->propertyTypes()), titles(binderPropertyTypes(forms, 5)));
    h->add(BinderPropertyTypeChosen{50, "آپارتمان"});
    EXPECT_EQ(h->filterChoices(), binderFilterChoices(forms, 5, 50));
    EXPECT_FALSE(h->filterChoices().empty());

    QStringList members;
    for (const User &u : h->accountMembers()) members << u.serverId.value_or(QString());
    // Asks for membership alone, so the test does not depend on who else is listed or in which
    // order.
    EXPECT_TRUE(members.contains("m-1"));
    district("d-9", "تجریش");
    hashtag("h-9", "نورگیر");
    // Both rows are stored after the holder has started, so a list kept from the start would miss
    // them; new rows are expected at the end.
    EXPECT_EQ(h->districts().back().serverId, "d-9");
    EXPECT_EQ(h->hashtags().back().serverId, "h-9");

    const std::optional<FormInput> year = h->formInput(10);
    ASSERT_TRUE(year);
    // Unlike rangeEntry, this call is given no trade.
    const FilterItem range = h->rangeFilterEntry(*year, "1400", "1402");
    EXPECT_EQ(range.key, "info.build_year");
    EXPECT_EQ(range.title, "سال ساخت 1400 تا 1402");
}

TEST_F(EditorHolderTest, TheSameConditionTwiceIsRefused) {
    auto h = readyEditor(shelf("s1"));
    h->add(BinderFilterAdded{entry("district_ref", "d1", {}, "ونک")});
    const int before = emitted;
    // Another title, the same condition.
    h->add(BinderFilterAdded{entry("district_ref", "d1", {}, "دیگر")});
    // A refused duplicate emits nothing, unlike a removal that matches nothing, so the toast is
    // the sole sign of it.
    EXPECT_EQ(emitted, before);
    EXPECT_EQ(toasts, QStringList({"!فیلتر انتخابی در لیست فیلتر ها وجود دارد"}));
    // The same key with other values, and an absent value against a given one, are new.
    h->add(BinderFilterAdded{entry("price.price_1", "100", "200")});
    h->add(BinderFilterAdded{entry("price.price_1", "100", "300")});
    // The earlier entry has no second value and this one has an empty one; the two must count as
    // different conditions.
    h->add(BinderFilterAdded{entry("district_ref", "d1", "")});
    // The kinds count too.
    h->add(BinderFilterAdded{entry("trade", "1")});
    // mid(2) skips the trade and property entries. The four left and the two toasts account for
    // the six entries tried.
    EXPECT_EQ(shape(h->state()).mid(2), QStringList({"district_ref=d1/-", "price.price_1=100/200",
                                                     "price.price_1=100/300", "district_ref=d1/"}));
    EXPECT_EQ(toasts.size(), 2);
}

TEST_F(EditorHolderTest, CreatesTheBinderAfterTheCabinetsLastPositionAndCloses) {
    Shelves s = shelf("s1");
    // The gap between 0 and 4 is deliberate: the new binder must get 5, one past the highest
    // position, where counting the rows would give 2.
    place(s, binder("A"), 0);
    place(s, binder("B"), 4);
    auto h = readyEditor(s);
    h->add(BinderFilterAdded{entry("district_ref", "d1", {}, "ونک")});
    h->add(BinderFilterAdded{entry("price.price_2", "1500000", "2000000", "قیمت کل")});
    h->add(BinderCreateRequested{{"u2", "u3"}});
    // Creation finishes asynchronously, so the event loop has to run until the page closes. The
    // 10000 ms are an upper limit, not a fixed delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().status == BinderEditorStatus::close; }, 10000));

    const Json sent = createRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "POST");
    EXPECT_EQ(sent[0]["headers"]["authorization"], "Bearer a1");
    // Both sides go through the same Json type, so the layout of the literal does not matter. The
    // name that was not set is sent as "", the trade and property entries leave the filter list
    // and become trade_id and property_id, and an absent value_2 is left out instead of sent as
    // null.
    EXPECT_EQ(sent[0]["body"].dump(),
              Json::parse(R"({"shelf_id":"s1","name":"","trade_id":1,"property_id":50,"access":["u2","u3"],
                  "color":7,"filter":[{"key":"district_ref","value":{"value_1":"d1"}},
                  {"key":"price.price_2","value":{"value_1":"1500000","value_2":"2000000"}}]})")
                  .dump());

    ASSERT_EQ(delivered.size(), 1u);
    const Kelvaro &k = delivered[0].kelvaro;
    // A local id other than 0 shows that the record was stored by the time it was handed over.
    EXPECT_NE(k.id, 0u);
    EXPECT_EQ(k.tradeType, 1);
    EXPECT_EQ(k.propertyType, 50);
    EXPECT_EQ(k.color, 7);
    ASSERT_EQ(k.filters.items().size(), 2u);
    EXPECT_EQ(k.filters.items()[1]->value2, "2000000");
    EXPECT_EQ(delivered[0].repository, &binders());
    // Stored under its cabinet after the last position.
    const QString created = k.serverId.value_or("");
    EXPECT_EQ(rowsOf(s), (Rows{{"A", 0}, {"B", 4}, {created, 5}}));
    EXPECT_EQ(relationOf(s).last(), created);
}

TEST_F(EditorHolderTest, ClosesWithoutAWaitingCallbackAndIgnoresASecondConfirmation) {
    // Makes deliverResult answer false; the holder must close the page all the same.
    waiting = false;
    Shelves s = shelf("s1");
    auto h = readyEditor(s);
    h->add(BinderFilterAdded{entry("room", "2", {}, "2 خواب")});
    h->add(BinderNameChanged{"کلوارو من"});
    // Holding the answer back for 600 ms keeps the first creation running while the second
    // confirmation is sent; without the delay the overlap would depend on timing.
    serviceControl(scope, "POST", "/__control", Json{{"path", "/v1/kelvaro"}, {"delayMs", 600}});
    h->add(BinderCreateRequested{{}});
    EXPECT_TRUE(h->creating());
    // Pressed again while the first is on its way.
    h->add(BinderCreateRequested{{"u9"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().status == BinderEditorStatus::close; }, 10000));
    // Leaves time for a second request to reach the service before the requests are counted.
    QTest::qWait(200);
    const Json sent = createRequests();
    ASSERT_EQ(sent.size(), 1u);
    // The empty access list belongs to the first confirmation; "u9" here would mean the second one
    // had got through.
    EXPECT_EQ(sent[0]["body"]["access"], Json::array());
    EXPECT_EQ(sent[0]["body"]["name"], "کلوارو من");
    // Nobody waited for the binder; it is stored all the same and the page closes.
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_EQ(box<Kelvaro>().count(), 1u);
    EXPECT_FALSE(h->creating());
}

TEST_F(EditorHolderTest, ARefusedRequestKeepsEveryChoiceForAnotherTry) {
    Shelves s = shelf("s1");
    auto h = readyEditor(s);
    h->add(BinderFilterAdded{entry("room", "2", {}, "2 خواب")});
    h->add(BinderNameChanged{"ویژه"});
    // Taken as a copy, since it has to keep the choices as they were before the request for the
    // comparison further down.
    const BinderEditorState before = h->state();
    const int states = emitted;
    serviceControl(scope, "POST", "/__control",
                   Json{{"path", "/v1/kelvaro"},
                        {"body", Json::parse(R"({"statusCode": 400, "message": "کلوارو ساخته نشد"})")}});
    h->add(BinderCreateRequested{{}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 10000));
    // The message may appear before the holder has finished with the answer, so the loop runs a
    // little longer before creating() is read.
    QTest::qWait(50);
    EXPECT_EQ(shown, QStringList({"کلوارو ساخته نشد"}));
    // The whole failed attempt emits no state change, so creating() rises and falls without one;
    // code that depends on it cannot wait for the signal.
    EXPECT_EQ(emitted, states);
    EXPECT_FALSE(h->creating());
    EXPECT_EQ(shape(h->state()), shape(before));
    EXPECT_EQ(h->state().name, "ویژه");
    EXPECT_EQ(h->state().colour, 7);
    EXPECT_EQ(h->state().status, BinderEditorStatus::normal);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(box<Kelvaro>().count(), 0u);

    // An answer without a readable record is no binder either.
    serviceControl(
        scope, "POST", "/__control",
        Json{{"path", "/v1/kelvaro"}, {"body", Json::parse(R"({"data": {"result": {"_id": 5}}})")}});
    h->add(BinderCreateRequested{{}});
    // Two requests are expected because the refused one is counted as well. Both conditions are
    // needed: the request is recorded while its answer may still be on the way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return createRequests().size() == 2u && !h->creating(); }, 10000));
    EXPECT_EQ(h->state().status, BinderEditorStatus::normal);
    EXPECT_EQ(box<Kelvaro>().count(), 0u);

    // No answer is prepared this time, so the service replies normally and the choices kept
    // through both failures are enough to create the binder. The single delivery belongs to this
    // attempt.
    h->add(BinderCreateRequested{{}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().status == BinderEditorStatus::close; }, 10000));
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(EditorHolderTest, ACabinetNotStoredSendsAnEmptyShelfAndPlacesNothing) {
    auto h = editor();
    // Two ways for a cabinet not to be found: "999" is a number without a stored cabinet, and
    // "abc" is no number.
    for (const QString &shelfId : {QString("999"), QString("abc")}) {
        h->add(BinderEditorStarted{shelfId});
        h->add(BinderColorChosen{3});
        h->add(BinderTradeTypeChosen{6, "متقاضی اجاره"});
        h->add(BinderPropertyTypeChosen{50, "آپارتمان"});
        h->add(BinderFilterAdded{entry("date", "1", "2")});
        h->add(BinderCreateRequested{{}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().status == BinderEditorStatus::close; }, 10000));
        // The finished holder is already in the close status, so the next id gets a new one that
        // starts from the beginning.
        h = editor();
    }
    const Json sent = createRequests();
    ASSERT_EQ(sent.size(), 2u);
    for (const Json &r : sent) {
        EXPECT_EQ(r["body"]["shelf_id"], "");
        EXPECT_EQ(r["body"]["trade_id"], 6);
    }
    // Both binders are stored even without a cabinet, but no position row is written because there
    // is nothing to place them under.
    EXPECT_EQ(box<Kelvaro>().count(), 2u);
    EXPECT_EQ(box<KelvaroPosition>().count(), 0u);
}

}  // namespace
}  // namespace kelvaro::test
