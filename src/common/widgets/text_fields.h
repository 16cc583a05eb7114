#pragma once
// The kit's input controls that are not pickers: the outlined text field with its label inside,
// the suggestion box's input, the two toggles, and the hook that runs input formatters.

#include <QColor>
#include <QLineEdit>
#include <QMargins>
#include <QPlainTextEdit>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "common/input_formatters.h"
#include "common/widgets/icons.h"
#include "common/widgets/input_kinds.h"

class QVariantAnimation;

namespace kelvaro {

class AppText;

enum class InputAction { done, next, search, send };

using InputFormatter =
    std::function<EditingValue(const EditingValue &oldValue, const EditingValue &newValue)>;

// Runs the formatters on every edit of the line edit.
void attachFormatters(QLineEdit *edit, std::vector<InputFormatter> formatters);
void attachFormatters(QPlainTextEdit *edit, std::vector<InputFormatter> formatters);

// Empties the input: no text, the cursor at 0 with nothing selected, no composition pending.
void clearTextInput(QLineEdit *edit);
void clearTextInput(QPlainTextEdit *edit);

// The keyboard a field asks for: the given kind, else plain text for one line and multi-line text otherwise.
KeyboardKind effectiveKeyboard(std::optional<KeyboardKind> kind, int maxLines);
Qt::InputMethodHints inputHintsFor(KeyboardKind kind);

// Paints a field's rounded fill and outline around an editor, following its focus.
class FieldFrame : public QWidget {
    Q_OBJECT
public:
    explicit FieldFrame(QWidget *parent = nullptr);
    void watch(QWidget *editor);
    bool editorFocused() const;

    // The colours and radius the frame draws with; subclasses decide.
    virtual QColor fillColour() const = 0;
    virtual QColor outlineColour() const = 0;
    virtual double cornerRadius() const = 0;
    // Empty space above the drawn field.
    void setTopGap(int gap) { topGap_ = gap; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *editor_ = nullptr;
    int topGap_ = 0;
};

struct AppTextFieldOptions {
    std::function<void(const QString &)> onChanged;
    std::function<void()> onSubmitted;
    int minLines = 1;
    int maxLines = 1;
    std::optional<QMargins> padding;
    bool flag = false;
    QString label;
    std::optional<KeyboardKind> keyboardKind;
    std::optional<InputAction> inputAction;
    bool decorationFlag = false;
    bool enabled = true;
    std::optional<double> textSize;
    std::optional<double> labelSize;
    // The outline's corner radius; the kit's field radius when none.
    std::optional<double> cornerRadius;
    QVariant decorationValue;
    Qt::LayoutDirection direction = Qt::RightToLeft;
};

class AppTextField : public FieldFrame {
    Q_OBJECT
public:
    explicit AppTextField(AppTextFieldOptions options, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    KeyboardKind keyboard() const { return keyboard_; }
    QLineEdit *lineEdit() const { return line_; }
    QPlainTextEdit *textEdit() const { return multi_; }
    AppText *labelView() const { return label_; }
    QWidget *editor() const { return editor_; }

    QColor fillColour() const override;
    QColor outlineColour() const override;
    double cornerRadius() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyStyle();
    // The multi-line editor's lines run in the field's direction from its leading edge, whatever
    // their first character; the editor's own direction and polish steps may reset the option.
    void applyTextDirection();

    AppTextFieldOptions options_;
    KeyboardKind keyboard_;
    QLineEdit *line_ = nullptr;
    QPlainTextEdit *multi_ = nullptr;
    AppText *label_;
};

// The input of the suggestion box.
class SuggestionField : public FieldFrame {
    Q_OBJECT
public:
    SuggestionField(QString label, std::optional<int> maxLength,
                    std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    QLineEdit *lineEdit() const { return edit_; }
    QColor fillColour() const override;
    QColor outlineColour() const override;
    double cornerRadius() const override;

private:
    QLineEdit *edit_;
    AppText *label_;
};

class AppCheckBox : public QWidget {
    Q_OBJECT
public:
    AppCheckBox(bool value, std::function<void(bool)> onChanged, QWidget *parent = nullptr);
    bool value() const { return value_; }
    // A new value from the host (the field changed).
    void setValue(bool value);
    // Stores the value and hands it to the change callback, as a tap does.
    void setSelectedValue(bool value);
    QColor currentColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool value_;
    std::function<void(bool)> onChanged_;
};

class AppSwitch : public QWidget {
    Q_OBJECT
public:
    AppSwitch(bool enabled, std::function<void(bool)> onChanged, QWidget *parent = nullptr);
    bool value() const { return value_; }
    // A new value from the host: shown at once, not reported.
    void setValue(bool value);
    bool switchEnabled() const { return enabled_; }
    void setSwitchEnabled(bool enabled) { enabled_ = enabled; }
    QColor trackColour() const;
    QColor thumbColour() const;
    QColor thumbIconColour() const;
    AppIcon thumbIcon() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool enabled_;
    bool value_ = false;
    double position_ = 0;
    std::function<void(bool)> onChanged_;
    QVariantAnimation *slide_;
};

}  // namespace kelvaro
