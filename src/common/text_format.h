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

}  // namespace kelvaro
