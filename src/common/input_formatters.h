#pragma once
// Input formatters: given the field's old and new editing value, the value it is to show.

#include <QString>

namespace kelvaro {

struct EditingValue {
    QString text;
    // Selection as cursor positions; -1 for none.
    int selectionBase = -1;
    int selectionExtent = -1;
    // Composing (input method) range; -1 for none.
    int composingStart = -1;
    int composingEnd = -1;

    friend bool operator==(const EditingValue &, const EditingValue &) = default;
};

// Amounts grouped in threes: "05" → "5", "000" → "0", "1,2345" → "12,345"; cursor at the end.
EditingValue thousandsInputFormat(const EditingValue &oldValue, const EditingValue &newValue);

// Number fields: only the runs of the pattern [+-]?((\d+(\.\d*)?)|(\.\d+)), ASCII digits only,
// joined in order ("12 34-5 ab" → "1234-5"); the cursor at the end.
QString numberRunsText(const QString &text);
EditingValue numberRunsFormat(const EditingValue &oldValue, const EditingValue &newValue);

// The kit's default transform: Arabic yeh and kaf become the Persian letters, so typed names
// match the stored ones whichever keyboard was used. The selection is kept.
QString textTransform(const QString &text);
EditingValue textTransformFormat(const EditingValue &oldValue, const EditingValue &newValue);

}  // namespace kelvaro
