#pragma once
// The order people's names are listed in: Persian alphabetical order (پ after ب, چ after ج,
// ژ after ز, گ after ک), not the order of the characters' codes. Every list, export and query
// that sorts names by text uses these.

#include <QString>
#include <string_view>
#include <vector>

namespace kelvaro {

// Negative, zero or positive as a comes before, with or after b.
int compareNames(const QString &a, const QString &b);
// The same over UTF-8 text (as the store holds it).
int compareUtf8Names(std::string_view a, std::string_view b);
// a before b.
inline bool nameLess(const QString &a, const QString &b) {
    return compareNames(a, b) < 0;
}

}  // namespace kelvaro
