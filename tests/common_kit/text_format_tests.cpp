/*
 * Pins the exact output of small shared helpers for digit grouping, Persian digits, map text,
 * colour darkening and name order. Each test calls a helper and compares the result, with no
 * fixture and no state shared between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/color_utils.h"
#include "common/name_order.h"
#include "common/text_format.h"

using namespace kelvaro;

TEST(FormatThousands, GroupsTextFromTheRight) {
    const struct {
        QString in, out;
    } cases[] = {
        {"", ""},
        {"1", "1"},
        {"123", "123"},
        {"1234", "1,234"},
        {"1234567", "1,234,567"},
        {"123456", "123,456"},
        {"abcd", "a,bcd"},  // any character counts
        {QString::fromUtf8("۱۲۳۴"), QString::fromUtf8("۱,۲۳۴")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(formatThousands(c.in), c.out) << c.in.toStdString();
    }
}

TEST(FormatThousands, NumbersOfZeroOrMoreElseTheText) {
    // The cast makes the argument a number and not a text. Zero counts as a number, so it prints
    // "0" and does not fall back to the text.
    EXPECT_EQ(formatThousands(qint64(0)), "0");
    EXPECT_EQ(formatThousands(qint64(1000)), "1,000");
    EXPECT_EQ(formatThousands(qint64(1000000)), "1,000,000");
    // A negative number is ignored: the text (empty by default) is grouped instead.
    EXPECT_EQ(formatThousands(qint64(-5)), "");
    // The lowest qint64 has no positive counterpart, so code that negated it before grouping would
    // overflow.
    EXPECT_EQ(formatThousands(std::numeric_limits<qint64>::min()), "");
    EXPECT_EQ(formatThousands(qint64(-1234567), "1234"), "1,234");
    EXPECT_EQ(formatThousands(qint64(12), "9999"), "12");
    EXPECT_EQ(formatThousands(), "");
    EXPECT_EQ(formatThousands(QStringLiteral("12")), "12");
    // The point is counted like a digit: six characters split into 123 and 4.5.
    EXPECT_EQ(formatThousands(QStringLiteral("1234.5")), "123,4.5");
}

TEST(PersianDigits, OnlyAsciiDigitsChange) {
    EXPECT_EQ(asciiToPersianDigits("1405/10/09 a"), QString::fromUtf8("۱۴۰۵/۱۰/۰۹ a"));
    // The Arabic-Indic three is not ASCII, so it stays as it came.
    EXPECT_EQ(asciiToPersianDigits(QString::fromUtf8("٣x")), QString::fromUtf8("٣x"));
}

TEST(MapText, JoinsEntries) {
    EXPECT_EQ(mapText({}), "{}");
    EXPECT_EQ(mapText({{"a", "1"}, {"b", "null"}}), "{a: 1, b: null}");
}

TEST(DarkenColor, ChannelsScaledAndOpaque) {
    // 255 * 0.5 is 127.5, which rounds up to 128 (0x80).
    EXPECT_EQ(darkenColor(QColor(255, 255, 255), 0.5), QColor(0x80, 0x80, 0x80));
    const QColor half(10, 20, 30, 128);
    const QColor same = darkenColor(half, 0);
    // An amount of 0 keeps the channels, but the alpha of 128 is still raised to 255.
    EXPECT_EQ(same, QColor(10, 20, 30));
    EXPECT_EQ(same.alpha(), 255);
    EXPECT_EQ(darkenColor(QColor(200, 100, 0), 1), QColor(0, 0, 0));
    // Each channel keeps three quarters: 33 gives 24.75, so 25; 150 gives 112.5, so 113; 243 gives
    // 182.25, so 182.
    EXPECT_EQ(darkenColor(QColor(0x21, 0x96, 0xF3), 0.25), QColor(25, 113, 182));
}

// Names sort in Persian alphabetical order, which the characters' codes get wrong for پ, چ, ژ,
// ک, گ and ی (each coded after letters it comes before).
TEST(NameOrder, PersianAlphabeticalOrder) {
    const QStringList persian = {"بهرام", "پریسا", "جواد", "چنگیز", "زهرا", "ژاله", "کاوه", "گلاره", "نرگس", "یاسمن"};
    QStringList names = persian;
    // Starting from the reversed list means the sort has to move the names to pass.
    std::reverse(names.begin(), names.end());
    std::sort(names.begin(), names.end(), nameLess);
    EXPECT_EQ(names, persian);
    EXPECT_LT(compareNames(QStringLiteral("کاوه"), QStringLiteral("نرگس")), 0);
    EXPECT_LT(compareUtf8Names("کاوه", "نرگس"), 0);
    EXPECT_GT(compareUtf8Names("یاسمن", "گلاره"), 0);
    EXPECT_EQ(compareUtf8Names("نرگس", "نرگس"), 0);
}
