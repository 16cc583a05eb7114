/*
 * Checks that raw amounts become short price texts: trailing zeros are trimmed after at most two
 * decimals, and digit strings are scaled by thousands, with the Persian unit word put after the
 * number.
 */
#include <gtest/gtest.h>

#include "common/text_format.h"

using namespace kelvaro;

TEST(PriceTexts, TrimmedScaledAndWithTheirUnit) {
    EXPECT_EQ(trimTrailingZeros(1500.5), "1500.5");
    EXPECT_EQ(trimTrailingZeros(100), "100");
    EXPECT_EQ(trimTrailingZeros(0.25), "0.25");
    // Rounding to two decimals gives 1500.50, and the zero left at the end then goes.
    EXPECT_EQ(trimTrailingZeros(1500.504), "1500.5");
    EXPECT_EQ(trimTrailingZeros(0), "0");

    struct Case {
        const char *digits, *scaled, *withUnit;
    };
    const Case cases[] = {
        {"12", "12", "12 "},
        {"500", "500", "500 "},
        {"1500", "1.5", "1.5 هزار"},
        {"1050", "1", "1 هزار"},          // second digit 0: rounded down
        {"999999", "1000", "1000 هزار"},  // two decimals at most
        {"1000000", "1", "1 میلیون"},
        {"1500000", "1.5", "1.5 میلیون"},
        {"2050000", "2", "2 میلیون"},
        {"12345678", "12.35", "12.35 میلیون"},
        {"500000000", "500", "500 میلیون"},
        {"1000000000", "1", "1 میلیارد"},
        {"2500000000", "2.5", "2.5 میلیارد"},
        {"1500000.5", "1.5", "1.5 میلیون"},
        {"abc", "abc", "abc "},
    };
    // Below 1000 there is no unit word, yet the separating space stays, so 500 reads "500 ". Text
    // that is no number passes through the same way.
    for (const Case &c : cases) {
        EXPECT_EQ(scaledPriceNumber(c.digits), QString::fromUtf8(c.scaled)) << c.digits;
        EXPECT_EQ(shortPriceText(c.digits), QString::fromUtf8(c.withUnit)) << c.digits;
    }
}
