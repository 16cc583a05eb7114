#pragma once
// The app's filled, rounded text field, and the text field with a drop-down list of suggestions.

#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "common/widgets/text_fields.h"

class QScrollArea;

namespace kelvaro {

struct FilledTextFieldOptions {
    std::function<void(const QString &)> onChanged;
    std::function<void(const QString &)> onSubmitted;
    int minLines = 1;
    int maxLines = 1;
    std::optional<int> maxLength;
    bool ownFormatters = false;
    QString hint;
    std::optional<KeyboardKind> keyboardType;
    std::optional<InputAction> inputAction;
    bool flagC = true;
    bool flagA = true;
    bool obscure = false;
    bool flagB = true;
    double textSize = 20;
    std::function<void()> onTap;
    std::vector<InputFormatter> formatters;
    double cornerRadius = 25;
    Qt::Alignment textAlign = Qt::AlignCenter;
    std::optional<QString> fontFamily;
    bool error = false;
};

class FilledTextField : public FieldFrame {
    Q_OBJECT
public:
    explicit FilledTextField(FilledTextFieldOptions options, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    void setError(bool error);
    KeyboardKind keyboard() const { return keyboard_; }
    // Right to left when no keyboard kind or plain text is asked for; otherwise the surroundings decide.
    bool forcesRightToLeft() const;
    QLineEdit *lineEdit() const { return line_; }
    QPlainTextEdit *textEdit() const { return multi_; }

    QColor fillColour() const override;
    QColor outlineColour() const override;
    double cornerRadius() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyStyle();

    FilledTextFieldOptions options_;
    KeyboardKind keyboard_;
    QLineEdit *line_ = nullptr;
    QPlainTextEdit *multi_ = nullptr;
};

struct SuggestionOption {
    QString title;
    QString subtitle;
    QVariant value;
};

// Options whose title contains the text, in list order; an empty text keeps them all.
std::vector<int> filterSuggestions(const std::vector<SuggestionOption> &options, const QString &text);
// 85 per option shown, at most 350.
int suggestionListHeight(int shown);

struct SuggestionBoxOptions {
    std::function<void(const QString &)> onChanged;
    std::optional<int> maxLength;
    std::optional<QMargins> padding;
    QString label;
    std::optional<KeyboardKind> keyboardType;
    std::optional<InputAction> inputAction;
    std::vector<SuggestionOption> options;
    std::function<void(const SuggestionOption &)> onSelected;
};

class SuggestionBox : public QWidget {
    Q_OBJECT
public:
    explicit SuggestionBox(SuggestionBoxOptions options, QWidget *parent = nullptr);
    ~SuggestionBox() override;

    SuggestionField *field() const { return field_; }
    // The open list, or none while it is closed.
    QWidget *list() const;
    std::vector<int> shownOptions() const { return shown_; }
    void setOptions(std::vector<SuggestionOption> options);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void closeList();
    void placeList();

    SuggestionBoxOptions options_;
    SuggestionField *field_;
    QPointer<QWidget> list_;
    std::vector<int> shown_;
};

}  // namespace kelvaro
