#pragma once
// What the note and task editors share: the body's line-break rule with the binding of a body
// field to its text controller, the eleven-swatch colour row, and the form's column that keeps
// 700 wide on wide windows.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/text_controller.h"

class QPlainTextEdit;
class QVBoxLayout;

namespace kelvaro {
class AppTextField;
class ColorDot;
}  // namespace kelvaro

namespace kelvaro::note_form {

// The line-break rule on a change of the body: when the character before the cursor is a line
// feed, every bare line feed becomes carriage return and line feed and every "\r\n\r\n" (left
// to right, not overlapping) "\r\n \r\n". Gives the new text and cursor, or none when nothing
// changes.
std::optional<std::pair<QString, int>> normalizedBody(const QString &text, int cursor);

// Keeps a body field and its controller in step: the field shows the controller's text (a
// "\r\n" as one line break), every edit goes into the controller and runs the rule, and the
// field takes what the rule added (the space of an empty line) with the cursor after it.
class BodyFieldBinding : public QObject {
    Q_OBJECT
public:
    explicit BodyFieldBinding(QPlainTextEdit *edit, QObject *parent = nullptr);
    // A controller of a new state; the same one again changes nothing.
    void bind(const TextControllerRef &controller);
    const TextControllerRef &controller() const { return controller_; }

private:
    void edited();

    QPlainTextEdit *edit_;
    TextControllerRef controller_;
    QString shown_;  // the field's text as last written or read
    bool writing_ = false;
};

// The rule as the body field applies it to the controller and its cursor (offset in the
// controller's text); true when the rule changed the text.
bool normalizeBodyLineBreaks(TextController &controller, int &cursor, const QString &text);

// The eleven swatches of colour codes 0 to 10, code 0 rightmost.
class NoteColorRow : public QWidget {
    Q_OBJECT
public:
    explicit NoteColorRow(std::function<void(const QColor &)> onChosen, QWidget *parent = nullptr);
    // Marks the swatch of the colour (compared without alpha) as selected.
    void setSelectedColor(const QColor &colour);
    ColorDot *swatch(int code) const;
    // The code of the swatch shown selected, or none.
    std::optional<int> selectedCode() const;

private:
    std::vector<ColorDot *> dots_;
    std::function<void(const QColor &)> onChosen_;
};

// Red, green and blue each times the factor, halves away from zero; opaque.
QColor scaledColor(const QColor &colour, double factor);

// A vertical scroll area over the page's colour with a column at most 700 wide, centred.
class NoteFormColumn : public QWidget {
    Q_OBJECT
public:
    explicit NoteFormColumn(QWidget *parent = nullptr);
    QWidget *column() const { return column_; }
    void setPageColor(const QColor &colour);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *scrolled_;
    QWidget *column_;
};

// A body field of the editors: at least 7 and at most 20 lines, text centred.
AppTextField *makeBodyField(const QString &hint, QWidget *parent);
// A one-line title field, text centred at size 22.
AppTextField *makeTitleField(const QString &hint, std::function<void(const QString &)> onChanged,
                             QWidget *parent);

// The title, body and colour rows both editors open with, added to `column` in that order: hints
// "عنوان <noun>" and "متن <noun>", names <name>Title and <name>Body; the title's edits go to the
// controller `titleBound` points at (when it holds one), the binding belongs to `owner`.
struct NoteFields {
    AppTextField *title = nullptr;
    AppTextField *body = nullptr;
    BodyFieldBinding *bodyBinding = nullptr;
    NoteColorRow *colours = nullptr;
};
struct NoteFieldsSetup {
    QString noun;
    QString name;
    TextControllerRef *titleBound = nullptr;
    std::function<void(const QColor &)> onColour;
};
NoteFields addNoteFields(QVBoxLayout *column, QWidget *parent, QObject *owner, NoteFieldsSetup setup);

}  // namespace kelvaro::note_form
