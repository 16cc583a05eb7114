// The editor form's views: what a field sends and when, the phone clean-up, the chooser fields'
// clear buttons, the customer name by the account's rights, the chips' titles and the attached
// panel's grid, the label colours.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "common/widgets/filled_text_field.h"
#include "common/widgets/option_chips.h"
#include "common/widgets/small_controls.h"
#include "data/db/agency_rights.h"
#include "editor_fixture.h"
#include "features/file/editor_form_sections.h"
#include "features/file/file_form_widgets.h"

namespace kelvaro::test {
namespace {

// Tests the form's widgets apart from the page: each gets a context whose send keeps the events in
// sent, and the tests compare that list with what the widget shows. The context can also forward
// events to the holder, so that a tap or an edit changes the real state. The way back is explicit:
// after the holder changes, a test calls setState to show the new state in the widget. Typed text
// is held for a pause before it is sent while pasted text goes out at once, which is why type and
// paste are separate helpers.
class FormViews : public FileEditorTest {
protected:
    // A context over the holder's state whose events are kept, and handed on when asked.
    EditorFormContextRef context(FileEditorStateHolder &h, bool forward = false) {
        auto c = std::make_shared<EditorFormContext>();
        // The lambdas keep a raw pointer to the holder and to this fixture, so the holder must
        // outlive the widgets built on the context. State is read afresh on each call, never
        // copied into the context.
        FileEditorStateHolder *holder = &h;
        c->state = [holder]() -> const FileEditorState & { return holder->state(); };
        c->send = [this, holder, forward](EditorEvent e) {
            // Recorded before it is handed on, because the move below leaves e without its
            // contents.
            sent.push_back(e);
            if (forward) holder->add(std::move(e));
        };
        c->cities = [holder] { return holder->storedCities(); };
        return c;
    }
    template <class E>
    std::vector<E> sentOf() const {
        // Picks the events of one type out of the variant list, in the order they were sent. They
        // are copies, so later events do not change them.
        std::vector<E> out;
        for (const EditorEvent &e : sent)
            if (const auto *x = std::get_if<E>(&e)) out.push_back(*x);
        return out;
    }
    std::vector<QString> fieldValues() const {
        std::vector<QString> out;
        for (const auto &e : sentOf<FormFieldChanged>()) out.push_back(e.value);
        return out;
    }
    static void type(QLineEdit *line, const QString &text) {
        line->setFocus();
        // One key event per character, so the field sees a separate edit for each. The key code is
        // the same throughout and the text argument carries the real character, which lets Persian
        // letters and digits through.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key_A, QString(ch), Qt::NoModifier);
        QApplication::processEvents();
    }
    static void paste(QLineEdit *line, const QString &text) {
        line->setFocus();
        // Replaces the clipboard's content. The whole text then reaches the field as one edit,
        // which is what sets a paste apart from typing.
        QApplication::clipboard()->setText(text);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
    }
    static FormInput in(const QString &group, const QString &key, bool currency = false, int maxLength = 0) {
        FormInput i = input(group, key);
        i.title = key;
        i.currency = currency;
        // Zero means no limit was asked for, and the value that input() gave stays in place.
        if (maxLength > 0) i.maxLength = maxLength;
        return i;
    }

    // Shared by all contexts a test makes, so a test that loops over cases clears it before
    // counting.
    std::vector<EditorEvent> sent;
};

TEST_F(FormViews, TypedTextIsSentOnceAsAsciiAfterTheLastKeystroke) {
    auto h = editor(0);
    FormInputField field(context(*h), in(QStringLiteral("info"), QStringLiteral("room")), InputAction::next);
    field.show();
    type(field.lineEdit(), QStringLiteral("۱۲۳"));
    // All three keystrokes fall within the pause, so the edit is still only pending. The wait
    // below returns as soon as the value is sent; 2000 ms is just its upper bound.
    EXPECT_TRUE(fieldValues().empty()) << "nothing before the pause";
    EXPECT_TRUE(field.hasPendingChange());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fieldValues().empty(); }, 2000));
    EXPECT_EQ(fieldValues(), std::vector<QString>{QStringLiteral("123")});
    // The same value again: nothing more.
    field.lineEdit()->clear();
    // The field is cleared and refilled before the pause ends, so the empty text in between is not
    // sent. The final 123 equals the last value sent and is dropped too, which keeps the count at
    // 1.
    type(field.lineEdit(), QStringLiteral("123"));
    QTest::qWait(300);
    EXPECT_EQ(fieldValues().size(), 1u);
}

TEST_F(FormViews, ACurrencyFieldGroupsWhileTypingAndSendsBareDigits) {
    auto h = editor(0);
    FormInputField field(context(*h), in(QStringLiteral("price"), QStringLiteral("price_1"), true, 15),
                         InputAction::next);
    field.show();
    type(field.lineEdit(), QStringLiteral("1200000"));
    // The separators exist only in the shown text. What is sent is 1200000, so whoever receives
    // the value never has to strip commas.
    EXPECT_EQ(field.text(), QStringLiteral("1,200,000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fieldValues().empty(); }, 2000));
    EXPECT_EQ(fieldValues().back(), QStringLiteral("1200000"));
    // Fifteen digits fit beside their separators.
    field.lineEdit()->clear();
    // The limit of 15 counts digits, not characters: 15 digits with 4 separators make 19
    // characters. A limit on the raw text would cut the number short.
    type(field.lineEdit(), QStringLiteral("123456789012345"));
    EXPECT_EQ(field.text(), QStringLiteral("123,456,789,012,345"));
}

TEST_F(FormViews, APastedMobileIsCleanedAndSentAtOnce) {
    struct Case {
        QString pasted;
        QString sent;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("+98 912-123 4567"), QStringLiteral("09121234567")},
        {QStringLiteral("989121234567"), QStringLiteral("89121234567")},
        {QStringLiteral("۰۹۱۲ ۱۲۳ ۴۵۶۷"), QStringLiteral("09121234567")},
    };
    auto h = editor(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        // Emptied for each case so that the size check below counts this paste alone.
        sent.clear();
        // A new, empty field each time, so the paste makes up the whole text and not an addition
        // to the previous case.
        FormInputField field(context(*h), in(QStringLiteral("customer"), QStringLiteral("mobile_1"), false, 11),
                             InputAction::next);
        field.show();
        paste(field.lineEdit(), c.pasted);
        // Checked right after the paste with no wait, so a value held back for the typing pause
        // would fail here.
        ASSERT_EQ(fieldValues().size(), 1u) << "sent without waiting";
        EXPECT_EQ(fieldValues().front(), c.sent);
        EXPECT_EQ(field.text(), c.sent);
        EXPECT_FALSE(field.hasPendingChange());
    }
}

TEST_F(FormViews, OneTypedDigitOfAMobileWaitsAndIsNotCleaned) {
    auto h = editor(0);
    FormInputField field(context(*h), in(QStringLiteral("customer"), QStringLiteral("mobile_1"), false, 11),
                         InputAction::next);
    field.show();
    // A lone plus may be the start of +98, and cleaning it while the user types would disturb the
    // number. It waits like other typed text and is sent as it stands.
    type(field.lineEdit(), QStringLiteral("+"));
    EXPECT_TRUE(fieldValues().empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fieldValues().empty(); }, 2000));
    EXPECT_EQ(fieldValues().front(), QStringLiteral("+"));
}

TEST_F(FormViews, PhoneTextsAreCleanedByTheTable) {
    struct Case {
        QString in;
        QString out;
    };
    for (const Case &c : std::vector<Case>{{QStringLiteral("+98 912 123 4567"), QStringLiteral("09121234567")},
                                           {QStringLiteral("989121234567"), QStringLiteral("89121234567")},
                                           {QStringLiteral("  0912-1234567 "), QStringLiteral("09121234567")},
                                           {QStringLiteral("0912"), QStringLiteral("0912")}}) {
        // The same rules without a widget. A short number such as 0912 comes back unchanged: it is
        // neither completed nor rejected.
        EXPECT_EQ(normalizePhoneInput(c.in), c.out) << c.in.toStdString();
    }
    // One more character, 091 to 0912, counts as typing. Two characters appearing at once in an
    // empty field count as a whole text, which is what a paste looks like.
    EXPECT_FALSE(isWholeTextEdit(QStringLiteral("091"), QStringLiteral("0912")));
    EXPECT_TRUE(isWholeTextEdit(QStringLiteral(""), QStringLiteral("09")));
}

TEST_F(FormViews, ANewStateKeepsAnEditThatIsNotSentYet) {
    auto h = editor(0);
    FormInputField field(context(*h, true), in(QStringLiteral("info"), QStringLiteral("address")),
                         InputAction::done);
    field.show();
    type(field.lineEdit(), QStringLiteral("خیابان"));
    // The holder has not received the typed text yet, so its state still has the old value. Taking
    // it over here would wipe out what the user is typing.
    field.setState(h->state());
    EXPECT_EQ(field.text(), QStringLiteral("خیابان"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field.hasPendingChange(); }, 2000));
    // Sent and stored: a value the holder writes shows after the next state.
    setFileField(*h->state().fileItem, QStringLiteral("address"), QStringLiteral("info"), QStringLiteral("میدان"));
    field.setState(h->state());
    EXPECT_EQ(field.text(), QStringLiteral("میدان"));
}

TEST_F(FormViews, ClearingAChooserSendsAnEmptyChoice) {
    district(QStringLiteral("d1"), QStringLiteral("ونک"));
    auto h = editor(0);
    auto c = context(*h, true);
    FormInputField districtField(c, in(QStringLiteral("district"), QStringLiteral("title")), InputAction::next);
    FormInputField yearField(c, in(QStringLiteral("info"), QStringLiteral("build_year")), InputAction::next);
    districtField.show();
    yearField.show();
    ASSERT_TRUE(districtField.cover() && districtField.clearButton());
    // Given to the holder directly and so not recorded in sent; the only DistrictsChosen there
    // will be the one from the clear button.
    h->add(DistrictsChosen{std::vector<District>{h->state().allDistricts.at(0)}});
    districtField.setState(h->state());
    EXPECT_EQ(districtField.text(), QStringLiteral("ونک"));
    EXPECT_TRUE(districtField.clearButton()->isVisible());
    districtField.clearButton()->onTap();
    ASSERT_EQ(sentOf<DistrictsChosen>().size(), 1u);
    // Clearing sends no list at all, not an empty one, and the holder must take that as nothing
    // selected.
    EXPECT_FALSE(sentOf<DistrictsChosen>().back().districts.has_value());
    EXPECT_TRUE(h->state().selectedDistricts.empty());

    h->add(FormFieldChanged{QStringLiteral("1395"), in(QStringLiteral("info"), QStringLiteral("build_year"))});
    yearField.setState(h->state());
    EXPECT_EQ(yearField.text(), QStringLiteral("1395"));
    yearField.clearButton()->onTap();
    // The year has no event of its own: clearing it sends an ordinary field change with an empty
    // value. The text and the button change at once, without a setState.
    EXPECT_EQ(fieldValues().back(), QString());
    EXPECT_EQ(yearField.text(), QString());
    EXPECT_FALSE(yearField.clearButton()->isVisible());
}

TEST_F(FormViews, ClearingTheCityUnlinksItAndStoresNoEmptyCity) {
    City tehran;
    tehran.serverId = QStringLiteral("c-1");
    tehran.title = QStringLiteral("تهران");
    box<City>().put(tehran);
    auto h = editor(0);
    FormInputField city(context(*h, true), in(QStringLiteral("info"), QStringLiteral("city")), InputAction::next);
    city.show();
    h->add(CityChosen{box<City>().getAll().front()});
    city.setState(h->state());
    EXPECT_EQ(city.text(), QStringLiteral("تهران"));
    city.clearButton()->onTap();
    // The link itself must go, not just the shown title, and the field empties without waiting for
    // a new state.
    EXPECT_FALSE(h->state().file()->cityId.hasTarget());
    EXPECT_EQ(city.text(), QString());
    h->add(TradeTypeChosen{1});
    h->add(PropertyTypeChosen{50});
    // Saving is the step that could write a row for the cleared city. The count must stay at the
    // one city put in above.
    h->add(DraftSaveRequested{});
    EXPECT_EQ(box<City>().count(), 1u) << "no city row made of the cleared choice";
}

TEST_F(FormViews, TheCustomerNameSuggestsContactsOnlyToWhoMaySeeThem) {
    contact(QStringLiteral("c1"), QStringLiteral("رضا"), QStringLiteral("09120000001"));
    const FormInput name = in(QStringLiteral("customer"), QStringLiteral("name_family"));
    {
        auto h = editor(0);
        FormInputField field(context(*h), name, InputAction::next);
        ASSERT_NE(field.suggestions(), nullptr) << "an independent account sees its contacts";
        field.show();
        type(field.lineEdit(), QStringLiteral("ر"));
        // Unlike the plain fields, this one does not wait for a pause: the letter is there as soon
        // as it is typed, so the suggestions can follow each keystroke.
        EXPECT_EQ(fieldValues(), std::vector<QString>{QStringLiteral("ر")}) << "every change at once";
        EXPECT_NE(field.genderChoice(), nullptr);
    }
    // A member without rights gets a plain text field and no suggestions. Each sign-in is followed
    // by a new holder and field, so that both are built under the new rights.
    signInMember(0);
    auto h = editor(0);
    FormInputField plain(context(*h), name, InputAction::next);
    EXPECT_EQ(plain.suggestions(), nullptr);
    EXPECT_NE(plain.textField(), nullptr);
    // This right alone is enough to bring the suggestions back for a member.
    signInMember(std::int64_t(AgencyAccessRight::sensitiveInfo));
    auto h2 = editor(0);
    FormInputField allowed(context(*h2), name, InputAction::next);
    EXPECT_NE(allowed.suggestions(), nullptr);
}

TEST_F(FormViews, ChipsShowBareTradeNamesAndPanelsTakeOneOrTwoColumns) {
    auto h = editor(1);
    auto c = context(*h, true);
    ASSERT_FALSE(h->state().formCards.empty());
    FormCardSection trades(c, h->state().formCards.front());
    ASSERT_NE(trades.chipBlock(), nullptr);
    QStringList titles;
    // The form is opened for applicants, but the chips leave that word out of their titles: خرید
    // stands alone, without متقاضی.
    for (OptionChip *chip : trades.chipBlock()->chips()) titles << chip->option().title;
    EXPECT_TRUE(titles.contains(QStringLiteral("خرید"))) << titles.join(u',').toStdString();
    EXPECT_FALSE(titles.join(u',').contains(QStringLiteral("متقاضی")));

    for (int count : {1, 2, 3}) {
        SCOPED_TRACE(count);
        FormToggle toggle;
        toggle.key = 900;
        toggle.parentKey = QStringLiteral("condition");
        for (int i = 0; i < count; ++i) toggle.attachedInputs.add(in(QStringLiteral("info"), QStringLiteral("room")));
        AttachedPanel panel(c, toggle, 1, 3);
        // One input takes the full width; two or three share two columns, so the third starts a
        // second row.
        EXPECT_EQ(panel.inputColumns(), count == 1 ? 1 : 2);
        ASSERT_EQ(panel.fields().size(), std::size_t(count));
        EXPECT_EQ(panel.fields().back()->lineEdit() != nullptr, true);
        panel.setLayoutDirection(Qt::RightToLeft);
        // The panel belongs to chip 1 of 3, counted from 0, and points at its middle: (1 + 0.5) /
        // 3 = 0.5. The middle chip gives the same share in either direction.
        EXPECT_DOUBLE_EQ(panel.pointerShare(), 0.5) << "the middle chip of three";
    }
}

TEST_F(FormViews, ATradeChipTapChoosesTheTradeAndTheChipFollowsTheState) {
    auto h = editor(0);
    auto c = context(*h, true);
    FormCardSection trades(c, h->state().formCards.front());
    OptionChip *rent = nullptr;
    for (OptionChip *chip : trades.chipBlock()->chips())
        if (chip->option().value.toLongLong() == 2) rent = chip;
    ASSERT_NE(rent, nullptr);
    EXPECT_FALSE(rent->selected());
    rent->tap();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().tradeType == 2; }, 2000));
    // The chip takes its selection from the state it is given, so it needs this call once the
    // holder has the new trade.
    trades.setState(h->state());
    EXPECT_TRUE(rent->selected());
    const auto toggles = sentOf<FormToggleChanged>();
    // One tap gives exactly one toggle event, switched on. The holder turns it into the trade, as
    // it was forwarded there.
    ASSERT_EQ(toggles.size(), 1u);
    EXPECT_TRUE(toggles.front().value);
}

TEST_F(FormViews, TheCustomersFilesOpenWithEveryTradeAndTheBin) {
    const Json args = Json::parse(customerFilesQuery(42, QStringLiteral("09121112233"), QStringLiteral("/a")).toStdString());
    // The id and the bounds go out as strings, even the numbers. The trade runs from 1 to 16, so
    // archived values such as 10 fall inside it.
    EXPECT_EQ(args["filters"], Json::parse(R"([
        {"key": "customer_id", "value": {"value_1": "42"}, "enabled": true},
        {"key": "trade_ref", "value": {"value_1": "1", "value_2": "16"}, "enabled": true},
        {"key": "ignore_delete", "value": {"value_1": "true"}, "enabled": true}])"));
    EXPECT_EQ(args["page_title"], "فایل های 09121112233");
    EXPECT_EQ(args["is_filtered"], true);
    EXPECT_EQ(args["is_search"], false);
    EXPECT_EQ(args["remove_when_delete"], false);
    EXPECT_EQ(args["channel_page"], false);
    EXPECT_EQ(args["lottie_animation"], "/a/lottie/anim_guitar.json");
}

TEST_F(FormViews, TheLabelRowRunsFromSixToOneAndReportsTheTappedLabel) {
    std::vector<int> chosen;
    FileLabelColorRow row(3, [&](int label) { chosen.push_back(label); });
    row.setLayoutDirection(Qt::RightToLeft);
    row.resize(600, 60);
    row.show();
    // Lets the layout place the dots first; their x positions mean nothing before that.
    QApplication::processEvents();
    EXPECT_GT(row.dot(6)->x(), row.dot(1)->x()) << "6 at the right end";
    EXPECT_TRUE(row.dot(3)->selected());
    row.dot(5)->onTap();
    EXPECT_EQ(chosen, std::vector<int>{5});
    // The row moves its own selection on a tap and clears the old dot, without being given a new
    // state.
    EXPECT_EQ(row.selectedLabel(), 5);
    EXPECT_TRUE(row.dot(5)->selected());
    EXPECT_FALSE(row.dot(3)->selected());
    // Labels run from 1 to 6. Values outside, such as 0, 7 and -1, get one common colour instead
    // of failing.
    for (std::int64_t odd : {0, 7, -1}) EXPECT_EQ(fileLabelColor(odd), QColor(0x15, 0x65, 0xC0));
    EXPECT_EQ(fileLabelColor(1), QColor(0xAD, 0x14, 0x57));
}

}  // namespace
}  // namespace kelvaro::test
