// The body's line-break rule as a table of (text, cursor) cases, and the body field that keeps
// its controller's "\r\n" pairs while the field shows plain line breaks.

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "features/shared/note_form/note_form_parts.h"

namespace kelvaro::test {
namespace {

using note_form::normalizedBody;

// Runs the line-break rule over a table of bodies and cursors, then types into a field bound to a
// controller to see the same rule at work. A case gives a text and the cursor's offset in it;
// expected holds the new text and cursor, or nothing when the body must stay as it is. A converted
// break counts as two characters in the controller and one in the field, so offsets differ between
// them.
struct BreakCase {
    const char *what;
    QString text;
    int cursor;
    std::optional<std::pair<QString, int>> expected;
};

TEST(BodyLineBreaks, TheRuleOnEveryKindOfChange) {
    const QString crlf = QStringLiteral("\r\n");
    // In each changed case the cursor moves on by as much as the text grows. For three line feeds,
    // the first two pairs get a space between them and the third follows directly, so 3 characters
    // become 7 and the cursor goes from 3 to 7.
    const std::vector<BreakCase> cases{
        {"a line feed typed between a and b", QStringLiteral("a\nb"), 2, std::make_pair(QStringLiteral("a\r\nb"), 3)},
        {"Enter after a body ending in CRLF", QStringLiteral("x\r\n\n"), 4,
         std::make_pair(QStringLiteral("x\r\n \r\n"), 6)},
        {"every bare line feed converts at the next Enter", QStringLiteral("p\nq\n"), 4,
         std::make_pair(QStringLiteral("p\r\nq\r\n"), 6)},
        {"empty lines met left to right without overlap", QStringLiteral("\n\n\n"), 3,
         std::make_pair(QStringLiteral("\r\n \r\n\r\n"), 7)},
        {"a letter typed leaves bare line feeds", QStringLiteral("ab\ncd"), 4, std::nullopt},
        {"a paste in the middle", QStringLiteral("x\ny z"), 4, std::nullopt},
        {"the empty text", QString(), 0, std::nullopt},
        {"cursor at the start", QStringLiteral("\nq"), 0, std::nullopt},
        {"already converted", QStringLiteral("a") + crlf, 3, std::nullopt},
        {"a cursor beyond the text", QStringLiteral("a\n"), 9, std::nullopt},
    };
    for (const BreakCase &c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = normalizedBody(c.text, c.cursor);
        // Ends the test when just one side has a result, so c.expected is sure to hold a value
        // where it is read below.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->first, c.expected->first);
            EXPECT_EQ(got->second, c.expected->second);
        }
    }
}

TEST(BodyLineBreaks, TheFieldKeepsPairsInItsControllerAndSpacesEmptyLines) {
    QPlainTextEdit edit;
    note_form::BodyFieldBinding binding(&edit);
    auto controller = std::make_shared<TextController>(QStringLiteral("ab"));
    binding.bind(controller);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("ab"));
    QTextCursor c = edit.textCursor();
    c.setPosition(1);
    edit.setTextCursor(c);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(controller->text, QStringLiteral("a\r\nb"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(edit.textCursor().position(), 2);

    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_Return);
    // The second Return leaves an empty line, which gets a space. The field then has 6 characters
    // with the cursor at 6, while the controller has 9.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(controller->text, QStringLiteral("a\r\nb\r\n \r\n"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("a\nb\n \n"));
    EXPECT_EQ(edit.textCursor().position(), 6);
    QTest::keyClicks(&edit, QStringLiteral("c"));
    EXPECT_EQ(controller->text, QStringLiteral("a\r\nb\r\n \r\nc"));

    // A controller that holds pairs already shows them as plain breaks; deleting one removes the pair.
    auto other = std::make_shared<TextController>(QStringLiteral("x\r\ny"));
    binding.bind(other);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("x\ny"));
    c = edit.textCursor();
    // Position 2 is right after the break, so one Backspace takes a single character from the
    // field and both from the controller.
    c.setPosition(2);
    edit.setTextCursor(c);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(other->text, QStringLiteral("xy"));
    EXPECT_EQ(controller->text, QStringLiteral("a\r\nb\r\n \r\nc"));  // the old one is left alone
}

}  // namespace
}  // namespace kelvaro::test
