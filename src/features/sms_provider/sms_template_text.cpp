#include "features/sms_provider/sms_template_text.h"

#include <QDebug>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kelvaro::sms {

const std::vector<SmsPlaceholder> &smsTemplatePlaceholders() {
    static const std::vector<SmsPlaceholder> table{
        {QStringLiteral("gender"), QStringLiteral("آقا/خانم")},
        {QStringLiteral("ownerName"), QStringLiteral("نام مالک")},
        {QStringLiteral("tradeName"), QStringLiteral("نوع معامله")},
        {QStringLiteral("realEstateName"), QStringLiteral("نام املاک")},
        {QStringLiteral("fileCode"), QStringLiteral("کدفایل")},
        {QStringLiteral("agentName"), QStringLiteral("نام مشاور")},
        {QStringLiteral("agentPhone"), QStringLiteral("شماره همراه مشاور")},
        {QStringLiteral("officeAddress"), QStringLiteral("آدرس دفتر املاک")},
    };
    return table;
}

namespace {
QString bracketed(const QString &t) { return QLatin1Char('[') + t + QLatin1Char(']'); }
}  // namespace

QString placeholdersToLabels(QString text) {
    for (const SmsPlaceholder &p : smsTemplatePlaceholders()) text.replace(bracketed(p.key), bracketed(p.label));
    return text;
}

QString placeholdersToKeys(QString text) {
    for (const SmsPlaceholder &p : smsTemplatePlaceholders()) text.replace(bracketed(p.label), bracketed(p.key));
    return text;
}

NormalisedText normaliseLineBreaks(const QString &text, int caret) {
    const QChar cr(u'\r'), lf(u'\n');
    QString first;
    first.reserve(text.size() + 8);
    int moved = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == lf && (i == 0 || text[i - 1] != cr)) {
            first.append(cr);
            if (i < caret) ++moved;
        }
        first.append(text[i]);
    }
    int at = caret + moved;
    const QString pairs = QStringLiteral("\r\n\r\n");
    QString out;
    out.reserve(first.size() + 8);
    int inserted = 0;
    int i = 0;
    while (i < first.size()) {
        if (first.mid(i, 4) == pairs) {
            out.append(QStringLiteral("\r\n"));
            out.append(QLatin1Char(' '));
            out.append(QStringLiteral("\r\n"));
            if (i + 2 < at) ++inserted;
            i += 4;
        } else {
            out.append(first[i]);
            ++i;
        }
    }
    return {out, at + inserted};
}

TemplateTextBinding::TemplateTextBinding(QPlainTextEdit *edit, bool normalise, QObject *parent)
    : QObject(parent), edit_(edit), normalise_(normalise) {
    edit_->installEventFilter(this);
    connect(edit_, &QPlainTextEdit::textChanged, this, &TemplateTextBinding::widgetChanged);
    connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!updating_) hadCaret_ = true;
    });
    setText(QString());
}

bool TemplateTextBinding::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edit_ && event->type() == QEvent::FocusIn) hadCaret_ = true;
    return QObject::eventFilter(watched, event);
}

int TemplateTextBinding::modelPos(int pos) const {
    if (pos <= 0) return 0;
    if (pos >= int(starts_.size())) return int(model_.size());
    return starts_[std::size_t(pos)];
}

int TemplateTextBinding::displayPos(int pos) const {
    // The first display character that starts at or after the model position.
    int d = 0;
    while (d < int(starts_.size()) && starts_[std::size_t(d)] < pos) ++d;
    return d;
}

void TemplateTextBinding::show(int caret) {
    // CR LF, a lone CR and a lone LF each become one paragraph break of the widget.
    display_.clear();
    starts_.clear();
    for (int i = 0; i < model_.size(); ++i) {
        const QChar c = model_[i];
        starts_.push_back(i);
        if (c == u'\r') {
            display_.append(QLatin1Char('\n'));
            if (i + 1 < model_.size() && model_[i + 1] == u'\n') ++i;
        } else {
            display_.append(c);
        }
    }
    updating_ = true;
    if (edit_->toPlainText() != display_) edit_->setPlainText(display_);
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(displayPos(caret));
    edit_->setTextCursor(cursor);
    updating_ = false;
}

void TemplateTextBinding::setText(const QString &text) {
    model_ = text;
    show(int(model_.size()));
    emit textChanged(model_);
}

int TemplateTextBinding::caret() const { return modelPos(edit_->textCursor().position()); }

void TemplateTextBinding::insertAtCaret(const QString &text) {
    int from = int(model_.size()), to = int(model_.size());
    if (hadCaret_) {
        const QTextCursor cursor = edit_->textCursor();
        from = modelPos(cursor.selectionStart());
        to = modelPos(cursor.selectionEnd());
    }
    model_.replace(from, to - from, text);
    show(from + int(text.size()));
    // The button took the focus; typing goes on in the input.
    edit_->setFocus();
    emit textChanged(model_);
}

void TemplateTextBinding::widgetChanged() {
    if (updating_) return;
    const QString now = edit_->toPlainText();
    // A change signal without a change of text (a format step) is no edit.
    if (now == display_) return;
    // The changed stretch between the common start and the common end of the old and new text.
    int head = 0;
    const int oldSize = int(display_.size()), newSize = int(now.size());
    while (head < oldSize && head < newSize && display_[head] == now[head]) ++head;
    int tail = 0;
    while (tail < oldSize - head && tail < newSize - head &&
           display_[oldSize - 1 - tail] == now[newSize - 1 - tail]) {
        ++tail;
    }
    const int modelFrom = modelPos(head);
    const int modelTo = modelPos(oldSize - tail);
    const QString typed = now.mid(head, newSize - head - tail);
    model_.replace(modelFrom, modelTo - modelFrom, typed);
    // The caret collapses right after what was typed.
    int caret = modelFrom + int(typed.size());
    if (normalise_ && caret > 0 && model_[caret - 1] == u'\n') {
        qInfo().noquote() << "Enter key pressed!";
        const NormalisedText n = normaliseLineBreaks(model_, caret);
        model_ = n.text;
        caret = n.caret;
    }
    show(caret);
    emit textChanged(model_);
}

}  // namespace kelvaro::sms
