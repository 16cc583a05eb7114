#include <gtest/gtest.h>

#include "common/color_utils.h"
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

TEST(FormatThousands, Numbers) {
    EXPECT_EQ(formatThousands(qint64(0)), "0");
    EXPECT_EQ(formatThousands(qint64(1000)), "1,000");
    EXPECT_EQ(formatThousands(qint64(-1234567)), "-1,234,567");
    EXPECT_EQ(formatThousands(qint64(-123)), "-123");
    EXPECT_EQ(formatThousands(std::numeric_limits<qint64>::min()), "-9,223,372,036,854,775,808");
}

TEST(PersianDigits, OnlyAsciiDigitsChange) {
    EXPECT_EQ(toPersianDigits("1405/10/09 a"), QString::fromUtf8("۱۴۰۵/۱۰/۰۹ a"));
    EXPECT_EQ(toPersianDigits(QString::fromUtf8("٣x")), QString::fromUtf8("٣x"));
}

TEST(MapText, JoinsEntries) {
    EXPECT_EQ(mapText({}), "{}");
    EXPECT_EQ(mapText({{"a", "1"}, {"b", "null"}}), "{a: 1, b: null}");
}

TEST(DarkenColor, ChannelsScaledAndOpaque) {
    EXPECT_EQ(darkenColor(QColor(255, 255, 255), 0.5), QColor(0x80, 0x80, 0x80));
    const QColor half(10, 20, 30, 128);
    const QColor same = darkenColor(half, 0);
    EXPECT_EQ(same, QColor(10, 20, 30));
    EXPECT_EQ(same.alpha(), 255);
    EXPECT_EQ(darkenColor(QColor(200, 100, 0), 1), QColor(0, 0, 0));
    EXPECT_EQ(darkenColor(QColor(0x21, 0x96, 0xF3), 0.25), QColor(25, 113, 182));
}
