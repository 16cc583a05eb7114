#pragma once
// Persian (U+06F0…U+06F9) and Arabic-Indic (U+0660…U+0669) digits typed by the user become
// ASCII digits before they are sent or compared; every other character stays as it is.

#include <QString>
#include <string>

namespace kelvaro {

QString toAsciiDigits(const QString &text);

// The same on UTF-8 text, for JSON that is already encoded.
std::string toAsciiDigits(const std::string &utf8);

// The search rule of lists: the text holds the query, whose digits are made ASCII first; both
// compared case-blind. The text's own digits stay as they are.
bool containsQuery(const QString &text, const QString &query);

}  // namespace kelvaro
