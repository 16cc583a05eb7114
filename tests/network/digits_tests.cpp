// Digit normalisation of what the user types and of whole request maps.

#include <gtest/gtest.h>

#include "common/digits.h"
#include "network/api_client.h"

using kelvaro::Json;

// Checks that Persian and Arabic-Indic digits turn into ASCII ones while other text stays as it
// was, first in single strings and then throughout a JSON request object, keys included.
TEST(Digits, PersianAndArabicIndicBecomeAscii) {
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"۱۲۰", "120"},
        {"٣", "3"},
        {"۰۱۲۳۴۵۶۷۸۹", "0123456789"},
        {"٠١٢٣٤٥٦٧٨٩", "0123456789"},
        {"متراژ ۸۵ و ٤ خواب", "متراژ 85 و 4 خواب"},
        {"۰۹۱۲-٣٤٥", "0912-345"},
        {"abc 42", "abc 42"},
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(kelvaro::toAsciiDigits(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
        // In UTF-8 these digits take two bytes each and their ASCII forms one, so this overload
        // also changes the length of the string.
        EXPECT_EQ(kelvaro::toAsciiDigits(std::string(c.in)), std::string(c.out)) << c.in;
    }
}

TEST(Digits, RequestMapKeysTextsAndNestedValues) {
    const Json in = Json::parse(R"({"price":"۱۲۰","rooms":"٣","کد۲":[{"x":"۹"}],"n":5,"ok":true})");
    const Json out = kelvaro::normalizeRequestDigits(in);
    EXPECT_EQ(out.dump(), R"({"price":"120","rooms":"3","کد2":[{"x":"9"}],"n":5,"ok":true})");
    // An array is refused at the top level, though one below a key is walked.
    EXPECT_THROW(kelvaro::normalizeRequestDigits(Json::array({1})), std::invalid_argument);
}
