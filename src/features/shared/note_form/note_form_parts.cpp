/*
 * Makes the parts of the editor form and keeps the body field in step with its controller. The
 * body text has two forms: the controller may hold "\r\n" pairs while the field shows each as one
 * "\n", so a position has to be converted when it crosses between them. An edit is merged into the
 * controller's text as a difference, normalised there when the cursor stands after a line break,
 * and written back to the field only if the visible text changed. `addNoteFields` creates the
 * fields and the colour row and wires them to the page.
 */
#include "features/shared/note_form/note_form_parts.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"

namespace kelvaro::note_form {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The field's form of a controller text: a "\r\n" pair shows as one line break.
QString shownForm(const QString &text) {
    QString out = text;
    out.replace(kCrLf, QStringLiteral("\n"));
    return out;
}

// The offset in the controller text of a position in its shown form.
int textOffsetOf(const QString &text, int shown) {
    // Steps over a pair as one position: in "a\r\nb" the shown position 2, just before the b, is
    // offset 3. A position past the end gives the text's size.
    int i = 0;
    int n = 0;
    while (i < text.size() && n < shown) {
        i += (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
        ++n;
    }
    return i;
}

// The position in the shown form of an offset in the controller text.
int shownOffsetOf(const QString &text, int offset) {
    // An offset between the two characters of a pair counts as after the break: in "a\r\nb" the
    // offsets 2 and 3 both give 2.
    int i = 0;
    int n = 0;
    while (i < text.size() && i < offset) {
        i += (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
        ++n;
    }
    return n;
}

}  // namespace

std::optional<std::pair<QString, int>> normalizedBody(const QString &text, int cursor) {
    // Work is done only when the character just before the cursor is a line feed, as after
    // pressing Enter. The range checks come first because they make the index `cursor - 1` valid.
    if (text.isEmpty() || cursor <= 0 || cursor > text.size() || text[cursor - 1] != QLatin1Char('\n'))
        return std::nullopt;
    qInfo().noquote() << "Enter key pressed!";
    QString out;
    out.reserve(text.size() + 8);
    for (int i = 0; i < text.size(); ++i) {
        // Only a line feed without a carriage return before it gets one, so pairs from earlier
        // edits are not doubled.
        if (text[i] == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r'))) out += QLatin1Char('\r');
        out += text[i];
    }
    // Two breaks in a row get a space between them. With the cursor at the end, "a\r\n\n" first
    // becomes "a\r\n\r\n" and then "a\r\n \r\n"; the text grows from 4 to 6 and the cursor moves
    // from 4 to 6.
    out.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n \r\n"));
    if (out == text) return std::nullopt;
    return std::make_pair(out, cursor + int(out.size() - text.size()));
}

bool normalizeBodyLineBreaks(TextController &controller, int &cursor, const QString &text) {
    // The text is stored in either case. The result only tells whether normalising then changed
    // it, and `cursor` is touched only when it did.
    controller.text = text;
    const auto result = normalizedBody(text, cursor);
    if (!result) return false;
    controller.text = result->first;
    cursor = result->second;
    return true;
}

// ---- BodyFieldBinding -----------------------------------------------------------------------

BodyFieldBinding::BodyFieldBinding(QPlainTextEdit *edit, QObject *parent) : QObject(parent), edit_(edit) {
    // `setPlainText` emits this signal before it returns. The flag keeps the binding's own writes
    // from being taken for typing.
    connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
        if (!writing_) edited();
    });
}

void BodyFieldBinding::bind(const TextControllerRef &controller) {
    // The page binds on each render, mostly with the controller already bound. Filling the field
    // again would throw away the cursor position and the undo history.
    if (controller == controller_) return;
    controller_ = controller;
    shown_ = controller_ ? shownForm(controller_->text) : QString();
    writing_ = true;
    edit_->setPlainText(shown_);
    writing_ = false;
}

void BodyFieldBinding::edited() {
    const QString now = edit_->toPlainText();
    // With no controller there is nowhere to store the text; it is only remembered as the base for
    // the next comparison.
    if (!controller_) {
        shown_ = now;
        return;
    }
    // What changed between the shown form and the field goes into the controller's text; the
    // unchanged ends keep their "\r\n" pairs.
    const QString &was = shown_;
    // Example: "a\nb" becomes "a\nxb" while the controller holds "a\r\nb". The prefix is 2 and the
    // suffix 1, so head and tail are both offset 3 and the result is "a\r\nxb", with the pair
    // intact.
    int prefix = 0;
    while (prefix < was.size() && prefix < now.size() && was[prefix] == now[prefix]) ++prefix;
    int suffix = 0;
    // The suffix may not reach into the prefix. When "aa" becomes "a", the one remaining letter
    // would otherwise count at both ends.
    while (suffix < was.size() - prefix && suffix < now.size() - prefix &&
           was[was.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    // `old` refers to the controller's own text, so the merged text must be complete before
    // `normalizeBodyLineBreaks` overwrites it.
    const QString &old = controller_->text;
    const int head = textOffsetOf(old, prefix);
    const int tail = textOffsetOf(old, int(was.size()) - suffix);
    const QString text = old.left(head) + now.mid(prefix, now.size() - prefix - suffix) + old.mid(tail);
    int cursor = textOffsetOf(text, edit_->textCursor().position());
    // Set before the early returns below, so that the next edit is compared with what the field
    // really shows.
    shown_ = now;
    if (!normalizeBodyLineBreaks(*controller_, cursor, text)) return;
    const QString shown = shownForm(controller_->text);
    // A first Enter only turns "\n" into a pair, which looks the same, and the field is left
    // alone. A second one adds a space to the blank line, and then the field must be rewritten.
    if (shown == now) return;
    writing_ = true;
    edit_->setPlainText(shown);
    QTextCursor c = edit_->textCursor();
    // `setPlainText` has put the cursor back at the start, so it is placed again, held within the
    // text because the document has no position beyond its end.
    c.setPosition(std::min<int>(shownOffsetOf(controller_->text, cursor), int(shown.size())));
    edit_->setTextCursor(c);
    writing_ = false;
    shown_ = shown;
}

// ---- NoteColorRow ---------------------------------------------------------------------------

NoteColorRow::NoteColorRow(std::function<void(const QColor &)> onChosen, QWidget *parent)
    : QWidget(parent), onChosen_(std::move(onChosen)) {
    setObjectName(QStringLiteral("noteColorRow"));
    // Code 0 stands at the right whatever the surrounding direction.
    setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Swatches are added in code order, so an index in `dots_` is also the palette code; the
    // methods below rely on that.
    for (int code = 0; code <= 10; ++code) {
        ColorDotOptions o;
        o.index = code;
        o.diameter = 40;
        o.colour = paletteColor(code);
        // A ring keeps the swatch of the page's own colour visible.
        o.ringWidth = 4;
        o.checkSize = 20;
        o.onTap = [this, code] {
            if (onChosen_) onChosen_(paletteColor(code));
        };
        auto *dot = new ColorDot(o, this);
        dot->setObjectName(QStringLiteral("noteColour%1").arg(code));
        dots_.push_back(dot);
        row->addWidget(dot, 1, Qt::AlignCenter);
    }
}

ColorDot *NoteColorRow::swatch(int code) const {
    if (code < 0 || code >= int(dots_.size())) return nullptr;
    return dots_[std::size_t(code)];
}

void NoteColorRow::setSelectedColor(const QColor &colour) {
    // Comparing `rgb()` values leaves out alpha and the way the colour was specified. A colour
    // outside the palette marks no swatch, and `selectedCode` then returns nothing.
    for (int code = 0; code < int(dots_.size()); ++code)
        dots_[std::size_t(code)]->setSelected(paletteColor(code).rgb() == colour.rgb());
}

std::optional<int> NoteColorRow::selectedCode() const {
    for (int code = 0; code < int(dots_.size()); ++code)
        if (dots_[std::size_t(code)]->selected()) return code;
    return std::nullopt;
}

QColor scaledColor(const QColor &colour, double factor) {
    // Each channel is rounded and held in range: 200 × 0.9 gives 180, while 200 × 1.5 stops at
    // 255. The result is opaque, as alpha is not carried over.
    auto scale = [factor](int c) { return std::clamp(int(std::lround(c * factor)), 0, 255); };
    return QColor(scale(colour.red()), scale(colour.green()), scale(colour.blue()));
}

// ---- NoteFormColumn -------------------------------------------------------------------------

NoteFormColumn::NoteFormColumn(QWidget *parent) : QWidget(parent) {
    // A plain `QWidget` subclass does not paint a style sheet background without this attribute,
    // and `setPageColor` depends on it.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("noteFormPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("noteFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scrolled_ = new QWidget;
    auto *line = new QHBoxLayout(scrolled_);
    line->setContentsMargins(0, 10, 0, 20);
    column_ = new QWidget(scrolled_);
    column_->setObjectName(QStringLiteral("noteFormColumn"));
    column_->setMaximumWidth(700);
    line->addWidget(column_, 1, Qt::AlignTop | Qt::AlignHCenter);
    scroll->setWidget(scrolled_);
    outer->addWidget(scroll);
    setPageColor(QColor(0xFF, 0xFF, 0xFF));
}

void NoteFormColumn::setPageColor(const QColor &colour) {
    // The rule names this one object so that the fields inside do not take on the page colour; it
    // stops matching if the object name set in the constructor changes.
    setStyleSheet(QStringLiteral("#noteFormPage { background: %1; }").arg(colour.name()));
}

void NoteFormColumn::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // (width − 700) / 2 free on each side of a wider page; 10 on a narrower one.
    const int w = event->size().width();
    // A page 600 wide gives a column of 580. Below 20 the subtraction would go negative, so the
    // width stops at 0.
    column_->setFixedWidth(w > 700 ? 700 : std::max(0, w - 20));
}

AppTextField *makeBodyField(const QString &hint, QWidget *parent) {
    AppTextFieldOptions o;
    o.label = hint;
    o.minLines = 7;
    o.maxLines = 20;
    o.direction = Qt::RightToLeft;
    auto *field = new AppTextField(o, parent);
    // `defaultTextOption` returns a copy, so the changed option has to be set on the document
    // again to take effect.
    QTextOption centred = field->textEdit()->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTextDirection(Qt::RightToLeft);
    field->textEdit()->document()->setDefaultTextOption(centred);
    return field;
}

AppTextField *makeTitleField(const QString &hint, std::function<void(const QString &)> onChanged,
                             QWidget *parent) {
    AppTextFieldOptions o;
    o.label = hint;
    o.textSize = 22;
    o.direction = Qt::RightToLeft;
    o.onChanged = std::move(onChanged);
    auto *field = new AppTextField(o, parent);
    field->lineEdit()->setAlignment(Qt::AlignCenter);
    return field;
}

NoteFields addNoteFields(QVBoxLayout *column, QWidget *parent, QObject *owner, NoteFieldsSetup setup) {
    NoteFields f;
    // The callback outlives `setup`, so it captures the pointer itself. It looks through it on
    // each change and so follows whichever controller is bound then; with none bound, nothing is
    // stored.
    TextControllerRef *bound = setup.titleBound;
    f.title = makeTitleField(QStringLiteral("عنوان ") + setup.noun,
                             [bound](const QString &text) {
                                 if (bound && *bound) (*bound)->text = text;
                             },
                             parent);
    f.title->setObjectName(setup.name + QStringLiteral("Title"));
    column->addWidget(f.title);
    f.body = makeBodyField(QStringLiteral("متن ") + setup.noun, parent);
    f.body->setObjectName(setup.name + QStringLiteral("Body"));
    // The binding is owned by `owner`, not by the field it listens to.
    f.bodyBinding = new BodyFieldBinding(f.body->textEdit(), owner);
    column->addWidget(f.body);
    f.colours = new NoteColorRow(std::move(setup.onColour), parent);
    column->addWidget(f.colours);
    return f;
}

}  // namespace kelvaro::note_form
