/*
 * Builds the text fields, suggestion box, switch and check box, drives them with typed keys and
 * clicks, and reads back their text, colours and callback records. Widgets that must be shown,
 * focused or laid out are children of the fixture's host, while those asked only for their
 * settings mostly live on the stack. Callbacks write into local variables, which are declared
 * before the widget that captures them. Tests that read focus colours wait for the focus first,
 * because it may arrive only after events have run.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include "common/widgets/filled_text_field.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/text_fields.h"
#include "kit_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

using TextFieldTest = KitTest;

TEST_F(TextFieldTest, AppTextFieldKeyboardFollowsMaxLines) {
    AppTextFieldOptions one;
    one.label = QString::fromUtf8("نام قفسه");
    AppTextField single(one);
    EXPECT_EQ(single.keyboard(), KeyboardKind::text);
    EXPECT_NE(single.lineEdit(), nullptr);
    AppTextFieldOptions four;
    four.maxLines = 4;
    AppTextField multi(four);
    EXPECT_EQ(multi.keyboard(), KeyboardKind::multiline);
    EXPECT_NE(multi.textEdit(), nullptr);
    // maxLines is still 4 here, so this shows that a keyboard kind set by hand wins over the
    // multiline one derived from the line count.
    four.keyboardKind = KeyboardKind::number;
    EXPECT_EQ(AppTextField(four).keyboard(), KeyboardKind::number);
}

TEST_F(TextFieldTest, MultiLineFieldRunsLinesInTheFieldsDirection) {
    // Each line starts at the field's leading edge whatever its first character.
    struct Case {
        const char *name;
        Qt::LayoutDirection direction;
        QString text;
    };
    const Case cases[] = {
        {"persian, right to left", Qt::RightToLeft, QString::fromUtf8("سلام دنیا")},
        {"latin first, right to left", Qt::RightToLeft, QString::fromUtf8("SMS پیامک")},
        {"digits first, right to left", Qt::RightToLeft, QString::fromUtf8("09120000001 شماره")},
        {"latin, left to right", Qt::LeftToRight, QStringLiteral("hello")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Building the layout on the host installs it there. A widget can have only one layout,
        // hence the deletes at the end of each round.
        auto *column = new QVBoxLayout(host.get());
        AppTextFieldOptions o;
        o.maxLines = 4;
        o.minLines = 3;
        o.direction = c.direction;
        auto *field = new AppTextField(o, host.get());
        column->addWidget(field);
        field->setText(c.text);
        // Lets the pending layout events run, so that the field has its real width and the block
        // its lines before they are measured.
        QCoreApplication::processEvents();
        QPlainTextEdit *edit = field->textEdit();
        ASSERT_NE(edit, nullptr);
        const QTextBlock block = edit->document()->firstBlock();
        ASSERT_NE(block.layout(), nullptr);
        ASSERT_GT(block.layout()->lineCount(), 0);
        // naturalTextRect covers only the text itself, not the whole line width, so its left and
        // right sides show where the text sits.
        const QRectF line = block.layout()->lineAt(0).naturalTextRect();
        const double width = edit->viewport()->width();
        // The text is far narrower than the field: the side it keeps to shows the alignment.
        ASSERT_LT(line.width(), width / 2);
        const double leftGap = line.left();
        const double rightGap = width - line.right();
        // Allows for the document margin and a few pixels more: a margin of 4 gives 2 * 4 + 3 =
        // 11.
        const double edge = 2 * edit->document()->documentMargin() + 3;
        if (c.direction == Qt::RightToLeft) {
            EXPECT_LE(rightGap, edge) << leftGap << " " << rightGap;
        } else {
            EXPECT_LE(leftGap, edge) << leftGap << " " << rightGap;
        }
        delete field;
        delete column;
    }
}

TEST_F(TextFieldTest, DisabledAppTextFieldIsMutedAndTakesNoInput) {
    AppTextFieldOptions o;
    o.enabled = false;
    auto *field = new AppTextField(o, host.get());
    field->show();
    EXPECT_EQ(field->fillColour(), AppColors::fieldFillMuted);
    // The outline has the same colour as the fill, so a disabled field shows no visible border.
    EXPECT_EQ(field->outlineColour(), AppColors::fieldFillMuted);
    typeText(field->lineEdit(), "abc");
    EXPECT_EQ(field->text(), QString());
}

TEST_F(TextFieldTest, AppTextFieldOutlineAndSquareStyle) {
    QStringList changes;
    AppTextFieldOptions o;
    o.onChanged = [&](const QString &t) { changes.append(t); };
    auto *field = new AppTextField(o, host.get());
    field->show();
    EXPECT_EQ(field->cornerRadius(), 27.5);
    EXPECT_EQ(field->outlineColour(), AppColors::fieldFill);
    field->lineEdit()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return field->lineEdit()->hasFocus(); }));
    EXPECT_EQ(field->outlineColour(), QColor("#2196F3"));
    typeText(field->lineEdit(), "ab");
    // The callback runs once for each key and gets the whole text, not just the new letter.
    EXPECT_EQ(changes, (QStringList{"a", "ab"}));
    // The style changes while the field exists, so the radius has to follow without the field
    // being rebuilt: 27.5 becomes 1.
    setKitStyle({true, std::nullopt});
    EXPECT_EQ(field->cornerRadius(), 1);
}

TEST_F(TextFieldTest, FilledTextFieldDirectionAndKeyboard) {
    FilledTextFieldOptions o;
    FilledTextField plain(o);
    EXPECT_EQ(plain.keyboard(), KeyboardKind::text);
    EXPECT_TRUE(plain.forcesRightToLeft());
    o.maxLines = 4;
    EXPECT_EQ(FilledTextField(o).keyboard(), KeyboardKind::multiline);
    // Back to one line, so that the number keyboard is the only difference from the plain field
    // above, which does force right to left.
    o.maxLines = 1;
    o.keyboardType = KeyboardKind::number;
    FilledTextField number(o);
    EXPECT_FALSE(number.forcesRightToLeft());
}

TEST_F(TextFieldTest, FilledTextFieldErrorOutlineAndCorners) {
    FilledTextFieldOptions o;
    o.error = true;
    auto *field = new FilledTextField(o, host.get());
    field->show();
    EXPECT_EQ(field->outlineColour(), QColor("#F44336"));
    field->lineEdit()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return field->lineEdit()->hasFocus(); }));
    // The error colour wins over the focus colour. Once the error is cleared below, the blue
    // appears because the field still has the focus.
    EXPECT_EQ(field->outlineColour(), QColor("#F44336"));
    field->setError(false);
    EXPECT_EQ(field->outlineColour(), QColor("#2196F3"));
    EXPECT_EQ(field->cornerRadius(), 25);
    setKitStyle({true, std::nullopt});
    EXPECT_EQ(field->cornerRadius(), 1);
}

TEST_F(TextFieldTest, AmountFieldGroupsWhileTyping) {
    FilledTextFieldOptions o;
    o.ownFormatters = true;
    o.formatters = {thousandsInputFormat};
    o.keyboardType = KeyboardKind::number;
    auto *field = new FilledTextField(o, host.get());
    field->show();
    typeText(field->lineEdit(), "1234567");
    EXPECT_EQ(field->text(), "1,234,567");
    // Seven digits and two commas make nine characters, so the cursor has to move past the
    // inserted commas to stay at the end.
    EXPECT_EQ(field->lineEdit()->cursorPosition(), 9);
    field->setText(QString());
    // The leading zero is dropped when the next digit arrives, so "05" ends as "5".
    typeText(field->lineEdit(), "05");
    EXPECT_EQ(field->text(), "5");
}

TEST_F(TextFieldTest, DefaultFormatterWritesPersianLetters) {
    auto *field = new FilledTextField(FilledTextFieldOptions{}, host.get());
    field->show();
    // The typed word ends in the Arabic yeh (U+064A) and the expected one in the Persian yeh
    // (U+06CC). They look alike in the source, so take care not to make the two strings the same
    // when editing.
    typeText(field->lineEdit(), QString::fromUtf8("علي"));
    EXPECT_EQ(field->text(), QString::fromUtf8("علی"));
}

TEST_F(TextFieldTest, ObscuredFieldHidesText) {
    FilledTextFieldOptions o;
    o.obscure = true;
    FilledTextField field(o);
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(field.lineEdit()->inputMethodHints() & Qt::ImhNoPredictiveText);
}

using SuggestionBoxTest = KitTest;

TEST_F(SuggestionBoxTest, ListHeightAndSelection) {
    // Three rows take 255, or 85 each. Five would need 425, so the height is held at 350, as it is
    // for nine.
    EXPECT_EQ(suggestionListHeight(3), 255);
    EXPECT_EQ(suggestionListHeight(5), 350);
    EXPECT_EQ(suggestionListHeight(9), 350);
    std::vector<SuggestionOption> options;
    for (const char *t : {"خیابان ولیعصر", "خیابان آزادی", "خیابان انقلاب", "میدان ونک"}) {
        options.push_back({QString::fromUtf8(t), QString::fromUtf8("تهران"), QVariant(QString::fromUtf8(t))});
    }
    EXPECT_EQ(filterSuggestions(options, QString()).size(), 4u);
    std::optional<QString> picked;
    SuggestionBoxOptions o;
    o.label = QString::fromUtf8("آدرس");
    o.options = options;
    o.onSelected = [&](const SuggestionOption &s) { picked = s.title; };
    auto *page = new QWidget(host.get());
    auto *col = new QVBoxLayout(page);
    auto *box = new SuggestionBox(o);
    col->addWidget(box);
    col->addStretch();
    page->resize(400, 600);
    page->show();
    box->field()->lineEdit()->setFocus();
    typeText(box->field()->lineEdit(), QString::fromUtf8("خیابان"));
    ASSERT_NE(box->list(), nullptr);
    EXPECT_EQ(box->list()->height(), 255);
    EXPECT_EQ(box->list()->width(), box->field()->width());
    // These are indexes into the options given, not titles. The fourth title lacks the typed word,
    // so 3 is left out.
    EXPECT_EQ(box->shownOptions(), (std::vector<int>{0, 1, 2}));
    // This adds to the text already typed, so the query is now the first word, a space and one
    // letter, which only option 1 matches.
    typeText(box->field()->lineEdit(), QString::fromUtf8(" آ"));
    ASSERT_NE(box->list(), nullptr);
    EXPECT_EQ(box->shownOptions(), std::vector<int>{1});
    auto rows = box->list()->findChildren<Tappable *>();
    ASSERT_EQ(rows.size(), 1);
    QPointer<QWidget> list = box->list();
    clickAt(rows[0]);
    EXPECT_EQ(picked, QString::fromUtf8("خیابان آزادی"));
    EXPECT_EQ(box->list(), nullptr);
}

// Esc puts the open list away, which lies over the fields below, and the key goes no further.
TEST_F(SuggestionBoxTest, EscapeClosesTheOpenList) {
    SuggestionBoxOptions o;
    o.label = QString::fromUtf8("نام مشتری");
    o.options = {{QString::fromUtf8("مریم احمدی"), QString(), QVariant(1)},
                 {QString::fromUtf8("مریم نوری"), QString(), QVariant(2)}};
    auto *page = new QWidget(host.get());
    auto *col = new QVBoxLayout(page);
    auto *box = new SuggestionBox(o);
    col->addWidget(box);
    col->addStretch();
    page->resize(400, 600);
    page->show();
    int escapes = 0;
    // Counts the Escape presses that reach the page. A key press the focused widget does not
    // accept goes on to its parents, so a count of 0 shows that the box used the key up. Returning
    // false lets each event continue as usual.
    struct Count : QObject {
        int *n;
        explicit Count(int *c) : n(c) {}
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) ++*n;
            return false;
        }
    } counter(&escapes);
    page->installEventFilter(&counter);
    box->field()->lineEdit()->setFocus();
    typeText(box->field()->lineEdit(), QString::fromUtf8("مریم"));
    ASSERT_NE(box->list(), nullptr);
    QTest::keyClick(box->field()->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(box->list(), nullptr);
    EXPECT_EQ(escapes, 0);
    // Escape closes only the list, and the typed text stays.
    EXPECT_EQ(box->field()->lineEdit()->text(), QString::fromUtf8("مریم"));
}

using TogglesTest = KitTest;

TEST_F(TogglesTest, DisabledSwitchIgnoresTaps) {
    std::vector<bool> calls;
    auto *off = new AppSwitch(
        false, [&](bool v) { calls.push_back(v); }, host.get());
    off->show();
    clickAt(off);
    EXPECT_FALSE(off->value());
    EXPECT_TRUE(calls.empty());
    // The first argument says whether the switch takes taps, not its value: built with true, it
    // still shows the off colours until it is clicked.
    auto *on = new AppSwitch(
        true, [&](bool v) { calls.push_back(v); }, host.get());
    on->show();
    EXPECT_EQ(on->trackColour(), AppColors::switchTrackOff);
    EXPECT_EQ(on->thumbColour(), AppColors::switchThumbOff);
    clickAt(on);
    EXPECT_TRUE(on->value());
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(on->trackColour(), QColor("#17A81A"));
    EXPECT_EQ(on->thumbColour(), QColor(Qt::white));
    EXPECT_EQ(on->thumbIcon(), AppIcon::check);
    EXPECT_EQ(on->layoutDirection(), Qt::LeftToRight);
}

TEST_F(TogglesTest, CheckBoxReportsNewValue) {
    std::vector<bool> calls;
    // Here the first argument is the starting value, so two clicks report true and then false.
    auto *box = new AppCheckBox(
        false, [&](bool v) { calls.push_back(v); }, host.get());
    box->show();
    EXPECT_EQ(box->currentColour(), AppColors::secondaryText);
    clickAt(box);
    clickAt(box);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    box->setValue(true);
    EXPECT_EQ(box->currentColour(), QColor("#17A81A"));
}

TEST_F(TextFieldTest, SearchInputLimitsAndCentres) {
    SearchInput input(SearchInput::Options{});
    EXPECT_EQ(input.lineEdit()->maxLength(), 50);
    // The alignment is a set of flags that may hold a vertical one too, so only the horizontal bit
    // is tested.
    EXPECT_TRUE(input.lineEdit()->alignment() & Qt::AlignHCenter);
}

TEST_F(TextFieldTest, ClearTextInputEmptiesWithTheCursorAtTheStart) {
    QLineEdit line;
    line.setText(QString::fromUtf8("سلام دنیا"));
    // Selects characters 2 to 4 and leaves the cursor at 5, so both the selection and the cursor
    // have something to reset.
    line.setSelection(2, 3);
    clearTextInput(&line);
    EXPECT_TRUE(line.text().isEmpty());
    EXPECT_FALSE(line.hasSelectedText());
    EXPECT_EQ(line.cursorPosition(), 0);

    QPlainTextEdit multi;
    multi.setPlainText(QString::fromUtf8("سطر یک\nسطر دو"));
    multi.selectAll();
    clearTextInput(&multi);
    EXPECT_TRUE(multi.toPlainText().isEmpty());
    EXPECT_FALSE(multi.textCursor().hasSelection());
    EXPECT_EQ(multi.textCursor().position(), 0);
}
