/*
 * Rewrites what was typed into a field: amounts are grouped, number fields keep only numbers, and
 * two Arabic letters become Persian. Of the formatters, only the thousands one looks at the old
 * value.
 */
#include "common/input_formatters.h"

#include <QRegularExpression>

#include "common/text_format.h"

namespace kelvaro {

QString numberRunsText(const QString &text) {
    static const QRegularExpression runs(QStringLiteral("[+-]?(([0-9]+(\\.[0-9]*)?)|(\\.[0-9]+))"));
    QString kept;
    for (auto it = runs.globalMatch(text); it.hasNext();) kept += it.next().captured(0);
    return kept;
}

EditingValue numberRunsFormat(const EditingValue &oldValue, const EditingValue &newValue) {
    (void)oldValue;
    EditingValue out;
    out.text = numberRunsText(newValue.text);
    // Nothing was dropped, so the cursor stays where it is instead of jumping to the end.
    if (out.text == newValue.text) return newValue;
    out.selectionBase = out.selectionExtent = int(out.text.size());
    return out;
}

EditingValue thousandsInputFormat(const EditingValue &oldValue, const EditingValue &newValue) {
    const QString &typed = newValue.text;
    if (!typed.isEmpty() && typed.count(QLatin1Char('0')) == typed.size()) {
        return EditingValue{QStringLiteral("0"), -1, -1, -1, -1};
    }
    // The text is unchanged and already grouped; grouping it again would throw a moved cursor to
    // the end.
    if (typed == oldValue.text && typed.contains(QLatin1Char(','))) {
        return newValue;
    }
    QString plain = typed;
    plain.remove(QLatin1Char(','));
    // The commas are gone but the zero is still first, so "0,500" becomes "500".
    if (typed.size() > 1 && typed.startsWith(QLatin1Char('0'))) {
        plain.remove(0, 1);
    }
    const QString grouped = formatThousands(plain);
    const int end = static_cast<int>(grouped.size());
    return EditingValue{grouped, end, end, -1, -1};
}

QString textTransform(const QString &text) {
    QString out = text;
    out.replace(QChar(0x064A), QChar(0x06CC));
    out.replace(QChar(0x0643), QChar(0x06A9));
    return out;
}

EditingValue textTransformFormat(const EditingValue & /*oldValue*/, const EditingValue &newValue) {
    // Each letter is replaced by exactly one letter, so the copied selection positions still fit
    // the text.
    EditingValue out = newValue;
    out.text = textTransform(newValue.text);
    return out;
}

}  // namespace kelvaro
