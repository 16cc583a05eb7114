/*
 * Rewrites Persian and Arabic-Indic digits as ASCII, once on UTF-16 characters and once on UTF-8
 * bytes, and builds the search test of lists on the first.
 */
#include "common/digits.h"

namespace kelvaro {

QString toAsciiDigits(const QString &text) {
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // The offset from the range's zero is the digit's value: U+06F5 minus U+06F0 is 5, giving
        // '5'.
        if (u >= 0x06F0 && u <= 0x06F9) {
            c = QChar(u'0' + (u - 0x06F0));
        } else if (u >= 0x0660 && u <= 0x0669) {
            c = QChar(u'0' + (u - 0x0660));
        }
    }
    return out;
}

std::string toAsciiDigits(const std::string &utf8) {
    // Both digit ranges are two-byte sequences: U+0660…U+0669 is D9 A0…D9 A9 and
    // U+06F0…U+06F9 is DB B0…DB B9. No other sequence starts with those pairs.
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        // The last byte has no partner to test, so it is copied as it is.
        if (i + 1 < utf8.size()) {
            const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
            if (b0 == 0xD9 && b1 >= 0xA0 && b1 <= 0xA9) {
                out.push_back(static_cast<char>('0' + (b1 - 0xA0)));
                ++i;
                continue;
            }
            if (b0 == 0xDB && b1 >= 0xB0 && b1 <= 0xB9) {
                out.push_back(static_cast<char>('0' + (b1 - 0xB0)));
                ++i;
                continue;
            }
        }
        out.push_back(static_cast<char>(b0));
    }
    return out;
}

// An empty query is found in every text.
bool containsQuery(const QString &text, const QString &query) {
    return text.toCaseFolded().contains(toAsciiDigits(query).toCaseFolded());
}

}  // namespace kelvaro
