#pragma once
// Text helpers of the interface kit: digit groups, Persian digits for display, and the
// "{key: value, …}" text that records print themselves as.

#include <QList>
#include <QPair>
#include <QString>

namespace kelvaro {

// Inserts "," before every group of three characters counted from the right. Any character
// counts; nothing is parsed ("1234567" → "1,234,567", "" → "").
QString formatThousands(const QString &text = QString());

// A number's decimal text, grouped the same way. A negative number keeps its sign in front
// of the grouped digits ("-1,234"), never "-,123".
QString formatThousands(qint64 number);

// ASCII digits become Persian digits (U+06F0…U+06F9); everything else stays.
QString toPersianDigits(const QString &text);

using MapTextEntries = QList<QPair<QString, QString>>;

// "{" + key + ": " + value joined by ", " + "}".
QString mapText(const MapTextEntries &entries);

}  // namespace kelvaro
