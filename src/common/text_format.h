#pragma once
// Text helpers of the interface kit: digit groups, Persian digits for display, the time of
// day of a stored time, and the "{key: value, …}" text that records print themselves as.

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace kelvaro {

// The font family of the app's texts.
inline constexpr const char *kAppFontFamily = "IranBakhFarsi";

// Inserts "," before every group of three characters counted from the right. Any character
// counts; nothing is parsed ("1234567" → "1,234,567", "" → "").
QString formatThousands(const QString &text = QString());

// A number of 0 or more: its decimal text, grouped the same way. A negative number is ignored
// and the text is grouped instead (so -5 alone gives "").
QString formatThousands(qint64 number, const QString &text = QString());

// ASCII digits become Persian digits (U+06F0…U+06F9); everything else stays.
QString asciiToPersianDigits(const QString &text);

// "hh:mm" of the local time that many milliseconds after the epoch; "" for an absent time
// and for one outside ±8,640,000,000,000,000.
QString timeOfDayText(std::optional<qint64> millisecondsSinceEpoch);

using MapTextEntries = QList<QPair<QString, QString>>;

// "{" + key + ": " + value joined by ", " + "}".
QString mapText(const MapTextEntries &entries);

// The number with two decimals, then without trailing zeros and without a trailing point
// (1500.5 → "1500.5", 100 → "100", 0.25 → "0.25").
QString trimTrailingZeros(double number);

// A price of digits in thousands, millions or milliards by its number of digits L (of its
// whole part): 4–6 ÷ 1000, 7–9 ÷ 1000000, 10 and more ÷ 1000000000. When the second digit
// is 0 the quotient is rounded down ("1000000" → "1"), else it is written by
// trimTrailingZeros ("1500000" → "1.5"). Fewer than 4 digits, or no number: the text itself.
QString scaledPriceNumber(const QString &digits);

// scaledPriceNumber, a space and the unit word: "میلیارد" from 10 digits, "میلیون" from 7,
// "هزار" from 4, nothing below ("1500000" → "1.5 میلیون").
QString shortPriceText(const QString &digits);

}  // namespace kelvaro
