/*
 * Turns numbers, times and key-value pairs into display text without keeping any state. The price
 * functions build on each other: shortPriceText picks the unit and scaledPriceNumber the quotient,
 * and both count digits through wholeDigits, so their length limits must change together.
 */
#include "common/text_format.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <optional>

namespace kelvaro {

QString formatThousands(const QString &text) {
    const qsizetype n = text.size();
    if (n <= 3) {
        return text;
    }
    QString out;
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        // Counting what is left from the right puts the commas in place: with seven characters
        // they fall before i = 4 and i = 1. The test on i keeps a six-character text from starting
        // with a comma.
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
    // Both limits are themselves still accepted.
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

QString trimTrailingZeros(double number) {
    QString text = QString::number(number, 'f', 2);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    // A value that rounds to zero from below must not show a sign.
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

namespace {

// The digits of the whole part of a price text, none when the text is no plain number.
std::optional<QString> wholeDigits(const QString &text) {
    // Only the part before the first point counts, so "1500.75" gives "1500". A sign, a space or a
    // grouping comma makes the result none.
    const QString whole = text.section(QLatin1Char('.'), 0, 0);
    if (whole.isEmpty()) return std::nullopt;
    for (QChar c : whole) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    return whole;
}

}  // namespace

QString scaledPriceNumber(const QString &digits) {
    const auto whole = wholeDigits(digits);
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!whole || !ok) return digits;
    const qsizetype length = whole->size();
    if (length < 4) return digits;
    const double divisor = length <= 6 ? 1e3 : length <= 9 ? 1e6 : 1e9;
    // A zero as second digit drops the fraction: "1050000" gives "1", while "1250000" goes on to
    // give "1.25". Whole division keeps this exact; the floor of the double serves only digit
    // strings too long for qint64.
    if (whole->at(1) == QLatin1Char('0')) {
        bool fits = false;
        const qint64 n = whole->toLongLong(&fits);
        if (fits) return QString::number(n / static_cast<qint64>(divisor));
        return QString::number(std::floor(value / divisor), 'f', 0);
    }
    return trimTrailingZeros(value / divisor);
}

QString shortPriceText(const QString &digits) {
    const qsizetype length = wholeDigits(digits).value_or(QString()).size();
    const char *unit = length >= 10 ? "میلیارد" : length >= 7 ? "میلیون" : length >= 4 ? "هزار" : "";
    // The space is added even when the unit is empty, so "500" becomes "500 ".
    return scaledPriceNumber(digits) + QLatin1Char(' ') + QString::fromUtf8(unit);
}

}  // namespace kelvaro
