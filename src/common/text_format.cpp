#include "common/text_format.h"

#include <QStringList>

namespace kelvaro {

QString formatThousands(const QString &text) {
    const qsizetype n = text.size();
    if (n <= 3) {
        return text;
    }
    QString out;
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            out.append(QLatin1Char(','));
        }
        out.append(text.at(i));
    }
    return out;
}

QString formatThousands(qint64 number) {
    if (number >= 0) {
        return formatThousands(QString::number(number));
    }
    // The magnitude of the smallest qint64 does not fit a qint64: work on the text.
    QString digits = QString::number(number);
    digits.remove(0, 1);
    return QLatin1Char('-') + formatThousands(digits);
}

QString toPersianDigits(const QString &text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            out[i] = QChar(char16_t(0x06F0 + (c - u'0')));
        }
    }
    return out;
}

QString mapText(const MapTextEntries &entries) {
    QStringList parts;
    parts.reserve(entries.size());
    for (const auto &[key, value] : entries) {
        parts.append(key + QStringLiteral(": ") + value);
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

}  // namespace kelvaro
