#pragma once
// Template texts: the placeholders (stored as their key in brackets, shown as their label in
// brackets) and the line-break rule of the edit input. The input's text is kept as a plain
// QString model because a QPlainTextEdit folds CR LF into one paragraph break; the model is what
// is saved and sent.

#include <QObject>
#include <QString>
#include <vector>

class QPlainTextEdit;

namespace kelvaro::sms {

struct SmsPlaceholder {
    QString key;
    QString label;
};

// The placeholders in the order their buttons are offered.
const std::vector<SmsPlaceholder> &smsTemplatePlaceholders();
QString placeholdersToLabels(QString text);
QString placeholdersToKeys(QString text);

struct NormalisedText {
    QString text;
    int caret = 0;
};

// Every LF that stands first or does not follow a CR becomes CR LF; then every non-overlapping
// pair of CR LF pairs gets one blank between them. The caret moves by what was inserted before it.
NormalisedText normaliseLineBreaks(const QString &text, int caret);

// Binds a QPlainTextEdit to a text model. Every edit of the widget updates the model; when the
// character before the caret is then a line feed, the whole model is normalised.
class TemplateTextBinding : public QObject {
    Q_OBJECT
public:
    // With normalise false the model takes the widget's edits as they are (no rule).
    TemplateTextBinding(QPlainTextEdit *edit, bool normalise, QObject *parent = nullptr);

    QString text() const { return model_; }
    // Replaces the model and the widget's text; the caret goes to the end.
    void setText(const QString &text);
    // The caret's and the selection anchor's positions in the model.
    int caret() const;
    // Replaces the selection (or inserts at the caret) and puts the caret after the insertion.
    // While the input never had a caret the text goes to the end.
    void insertAtCaret(const QString &text);
    bool hadCaret() const { return hadCaret_; }

signals:
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void widgetChanged();
    void show(int caret);
    int modelPos(int displayPos) const;
    int displayPos(int modelPos) const;

    QPlainTextEdit *edit_;
    bool normalise_;
    QString model_;
    // The widget's text as last shown, and for each of its characters where it starts in the model.
    QString display_;
    std::vector<int> starts_;
    bool updating_ = false;
    bool hadCaret_ = false;
};

}  // namespace kelvaro::sms
