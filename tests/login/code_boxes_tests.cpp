/*
 * Drives the row of one-character boxes for phone numbers and login codes, and the link that asks
 * for a new code. The paste rule is tested alone as a function and then through the paste key of a
 * shown row. The widget tests send real key and mouse events, so they need a shown, active window
 * and a focused box before typing. Callbacks and signals are recorded in counters and lists that
 * the checks compare.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "common/widgets/digit_code_boxes.h"
#include "features/login/login_page.h"
#include "run_task.h"

namespace kelvaro {
namespace {

// A mobile is brought to the form 09 plus nine digits: "+98" is replaced by "0", and ten digits
// that begin with 9 get a "0" in front. Otherwise exactly six ASCII digits pass as a code; five or
// seven give nothing.
TEST(DigitCodeBoxes, PasteRules) {
    struct Case {
        QString clipboard;
        std::optional<QString> pasted;
    } cases[] = {
        {QStringLiteral("09121234567"), QStringLiteral("09121234567")},
        {QStringLiteral("+989121234567"), QStringLiteral("09121234567")},
        {QStringLiteral("9351234567"), QStringLiteral("09351234567")},
        {QStringLiteral("0912 123 4567"), std::nullopt},  // blanks: not a number
        {QStringLiteral("123456"), QStringLiteral("123456")},
        {QStringLiteral("12345"), std::nullopt},
        {QStringLiteral("1234567"), std::nullopt},
        {QStringLiteral("12a456"), std::nullopt},
        {QStringLiteral("۱۲۳۴۵۶"), std::nullopt},  // not a whole number in ASCII digits
        {QString(), std::nullopt},
        {QStringLiteral("09851234567"), std::nullopt},  // no mobile prefix, eleven characters
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pastedPhoneOrCode(c.clipboard), c.pasted) << c.clipboard.toStdString();
    }
}

// Owns one row of boxes per test and counts what its callbacks report. The callbacks capture the
// fixture, which outlives the row it holds.
class CodeBoxesWidget : public ::testing::Test {
protected:
    DigitCodeBoxes &make(int count, int fixed, const QString &text = QString()) {
        DigitCodeBoxesOptions o;
        o.count = count;
        o.fixed = fixed;
        o.onSubmit = [this] { ++submits; };
        o.onComplete = [this] { ++completes; };
        o.onPaste = [this](const QString &t) { pastes.push_back(t); };
        boxes = std::make_unique<DigitCodeBoxes>(o, text);
        boxes->show();
        // Qt gives keyboard focus to a widget only in the active window, so focus() would wait in
        // vain without this.
        QApplication::setActiveWindow(boxes.get());
        return *boxes;
    }
    // Focus may arrive after the call, hence the wait. A failed assertion here leaves only this
    // helper, and the test goes on.
    void focus(int i) {
        boxes->box(i)->setFocus();
        ASSERT_TRUE(test::waitUntil([&] { return boxes->currentBox() == i; })) << i;
    }

    std::unique_ptr<DigitCodeBoxes> boxes;
    int submits = 0;
    int completes = 0;
    std::vector<QString> pastes;
};

TEST_F(CodeBoxesWidget, FillsFromTextAndJoinsTheBoxes) {
    auto &row = make(11, 2, QStringLiteral("09"));
    EXPECT_EQ(row.box(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(row.box(1)->text(), QStringLiteral("9"));
    EXPECT_TRUE(row.box(2)->text().isEmpty());
    EXPECT_EQ(row.enteredCode(), QStringLiteral("09"));
    // Fifteen characters for eleven boxes: the first eleven are kept and the last four dropped.
    row.fillCodeBoxes(QStringLiteral("091212345678999"));
    EXPECT_EQ(row.enteredCode(), QStringLiteral("09121234567"));
    EXPECT_TRUE(row.box(0)->isReadOnly());
    // Digits read from left to right even where the interface around them runs from right to left.
    EXPECT_EQ(row.layoutDirection(), Qt::LeftToRight);
}

TEST_F(CodeBoxesWidget, TypingWalksToTheLastBoxAndCompletesOnce) {
    auto &row = make(6, 0);
    focus(0);
    for (QChar c : QStringLiteral("123456")) {
        // Each key goes to whichever widget has the focus now, so the code comes out whole only if
        // every digit moves the focus on.
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    EXPECT_EQ(row.enteredCode(), QStringLiteral("123456"));
    // Completion is reported for the sixth digit alone, and the focus then stays in box 5 as there
    // is no next one.
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(row.currentBox(), 5);

    // Return submits only from the last box and only without Shift, so the first two presses leave
    // the count at 0.
    QTest::keyClick(row.box(5), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(submits, 0);
    QTest::keyClick(row.box(3), Qt::Key_Return);
    EXPECT_EQ(submits, 0);
    QTest::keyClick(row.box(5), Qt::Key_Return);
    EXPECT_EQ(submits, 1);
}

TEST_F(CodeBoxesWidget, BackspaceNeverReachesTheFixedBoxes) {
    auto &row = make(11, 2, QStringLiteral("0912"));
    focus(3);
    // The text "0912" fills boxes 0 to 3. Backspace in box 3 removes the "2" and steps back to box
    // 2, the first one that is not fixed.
    QTest::keyClick(row.box(3), Qt::Key_Backspace);
    EXPECT_EQ(row.currentBox(), 2);
    EXPECT_EQ(row.enteredCode(), QStringLiteral("091"));
    // In the first free box Backspace only empties it; the fixed "09" stays as it is.
    QTest::keyClick(row.box(2), Qt::Key_Backspace);
    EXPECT_EQ(row.currentBox(), 2);
    EXPECT_EQ(row.enteredCode(), QStringLiteral("09"));
}

TEST_F(CodeBoxesWidget, PasteKeyHandsOnAMobileOrACode) {
    auto &row = make(6, 0);
    focus(2);
    QApplication::clipboard()->setText(QStringLiteral("+989121234567"));
    QTest::keySequence(row.box(2), QKeySequence::Paste);
    QApplication::clipboard()->setText(QStringLiteral("12345"));
    QTest::keySequence(row.box(2), QKeySequence::Paste);
    QApplication::clipboard()->setText(QStringLiteral("654321"));
    QTest::keySequence(row.box(2), QKeySequence::Paste);
    // Three pastes give two reports: the mobile in its 09 form and the six-digit code. The five
    // digits between them are dropped without a call.
    EXPECT_EQ(pastes, (std::vector<QString>{QStringLiteral("09121234567"), QStringLiteral("654321")}));
    // The row's own paste replaces the ordinary one: nothing lands in the box.
    EXPECT_TRUE(row.enteredCode().isEmpty());
}

TEST(ResendCodeLink, CountsDownAfterATapAndIsReadyAgainAtTheEnd) {
    login::ResendCodeLink link;
    // Set before the tap, so that the whole countdown takes a fraction of a second instead of a
    // minute.
    link.tickInterval = std::chrono::milliseconds(1);
    int resends = 0;
    link.onResend = [&] { ++resends; };
    std::vector<int> seen;
    QObject::connect(&link, &login::ResendCodeLink::counterChanged, [&](int c) { seen.push_back(c); });
    link.resize(200, 30);
    link.show();
    EXPECT_EQ(link.text(), QStringLiteral("ارسال مجدد کد"));

    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(resends, 1);
    // The tap itself takes the first step, from the resting 60 to 59, without waiting for a tick.
    EXPECT_EQ(link.counter(), 59);
    EXPECT_EQ(link.text(), QStringLiteral("ارسال مجدد کد (59)"));
    // Taps while counting do nothing.
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(resends, 1);

    // 60 stands for ready, not for a second to be shown, so the text loses its number again.
    ASSERT_TRUE(test::waitUntil([&] { return link.counter() == 60; }));
    std::vector<int> expected;
    // The signal carries 59 down to 0 and then 60, which makes 61 values with none skipped or
    // repeated.
    for (int c = 59; c >= 0; --c) expected.push_back(c);
    expected.push_back(60);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(link.text(), QStringLiteral("ارسال مجدد کد"));
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(resends, 2);
}

}  // namespace
}  // namespace kelvaro
