#include "common/text_format.h"

#include <QDateTime>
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

QString formatThousands(qint64 number, const QString &text) {
    return formatThousands(number >= 0 ? QString::number(number) : text);
}

QString asciiToPersianDigits(const QString &text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            out[i] = QChar(char16_t(0x06F0 + (c - u'0')));
        }
    }
    return out;
}

QString timeOfDayText(std::optional<qint64> millisecondsSinceEpoch) {
    constexpr qint64 kLimit = 8'640'000'000'000'000;
    if (!millisecondsSinceEpoch || *millisecondsSinceEpoch > kLimit || *millisecondsSinceEpoch < -kLimit) {
        return {};
    }
    const QTime time = QDateTime::fromMSecsSinceEpoch(*millisecondsSinceEpoch, Qt::LocalTime).time();
    return QStringLiteral("%1:%2")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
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
