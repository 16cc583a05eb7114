/*
 * Checks the formatters that rewrite a field's text after an edit, given the value before and
 * after it. Besides the text, the selection and composing offsets must still suit the rewritten
 * text.
 */
#include <gtest/gtest.h>

#include "common/input_formatters.h"

using namespace kelvaro;

namespace {
EditingValue ev(const QString &text, int base = -1, int extent = -1, int cs = -1, int ce = -1) {
    return EditingValue{text, base, extent, cs, ce};
}

// Types the text one character at a time at the end, as a user would.
QString typeInto(QString shown, const QString &keys) {
    // Only the text is carried to the next key; the caret is put at the end each time. For 1000,
    // the last step passes "1000" after "100" and gets "1,000".
    for (QChar key : keys) {
        EditingValue oldValue = ev(shown);
        EditingValue newValue = ev(shown + key, int(shown.size()) + 1, int(shown.size()) + 1);
        shown = thousandsInputFormat(oldValue, newValue).text;
    }
    return shown;
}
}  // namespace

TEST(ThousandsInputFormatter, Typing) {
    EXPECT_EQ(typeInto("", "05"), "5");
    EXPECT_EQ(typeInto("", "1234567"), "1,234,567");
    EXPECT_EQ(typeInto("", "000"), "0");
    EXPECT_EQ(typeInto("", "1000"), "1,000");
}

TEST(ThousandsInputFormatter, DeletingRegroupsWithCursorAtEnd) {
    const EditingValue oldValue = ev("1,234", 5, 5);
    // Removing the 4 leaves "1,23", whose comma is now misplaced; regrouping gives "123", so the
    // caret moves from 4 to 3.
    const EditingValue newValue = ev("1,23", 4, 4);
    const EditingValue out = thousandsInputFormat(oldValue, newValue);
    EXPECT_EQ(out.text, "123");
    EXPECT_EQ(out.selectionBase, 3);
    EXPECT_EQ(out.selectionExtent, 3);
    EXPECT_EQ(out.composingStart, -1);
}

TEST(ThousandsInputFormatter, UnchangedGroupedTextStaysAsItIs) {
    const EditingValue value = ev("1,234", 2, 2, 0, 1);
    EXPECT_EQ(thousandsInputFormat(value, value), value);
}

TEST(ThousandsInputFormatter, AllZerosGiveOneZeroWithoutSelection) {
    const EditingValue out = thousandsInputFormat(ev("0"), ev("00", 2, 2));
    EXPECT_EQ(out.text, "0");
    // An offset of -1 means no selection, so the caret at 2 is dropped, not moved to 1.
    EXPECT_EQ(out.selectionBase, -1);
}

TEST(TextTransformFormatter, PersianLettersAndSelectionKept) {
    const EditingValue in = ev(QString::fromUtf8("علي كريمي"), 3, 5);
    const EditingValue out = textTransformFormat(ev(""), in);
    // Arabic yeh and kaf become their Persian forms one for one, so the length is unchanged and
    // offsets 3 and 5 stay valid.
    EXPECT_EQ(out.text, QString::fromUtf8("علی کریمی"));
    EXPECT_EQ(out.selectionBase, 3);
    EXPECT_EQ(out.selectionExtent, 5);
}
