/*
 * Pins how small value records compare and how they print as text. The printed forms are matched
 * character for character, so a change in field order, in the word for a missing value or in how
 * reals are written shows up here.
 */
#include <gtest/gtest.h>

#include "common/value_records.h"

using namespace kelvaro;

TEST(MediaItem, EqualByBothAddresses) {
    // The two items differ in placeholder and image flag, and still count as equal because the
    // local and remote addresses match.
    MediaItem a{QString("p"), QString("/tmp/a.jpg"), QString("https://x/a.jpg"), std::nullopt, true};
    MediaItem b{std::nullopt, QString("/tmp/a.jpg"), QString("https://x/a.jpg"), std::nullopt, false};
    EXPECT_EQ(a, b);
    // Dropping one of the two addresses is enough to make them differ.
    b.url = std::nullopt;
    EXPECT_NE(a, b);
    EXPECT_EQ(MediaItem{}, MediaItem{});
}

TEST(MediaItem, TextForm) {
    MediaItem a{std::nullopt, QString("/a.jpg"), std::nullopt, std::nullopt, false};
    EXPECT_EQ(toText(a), "{placeHolder: null, localUrl: /a.jpg, url: null, isImage: false}");
}

TEST(ValueText, RealsKeepAPoint) {
    // A whole real keeps its ".0", so it can be told from an integer in the text.
    EXPECT_EQ(valueText(1.0), "1.0");
    EXPECT_EQ(valueText(35.6892), "35.6892");
    EXPECT_EQ(valueText(-0.5), "-0.5");
}

TEST(MapPoint, EqualityAndText) {
    MapPoint p{QString("x1"), 35.5, 51.0};
    EXPECT_EQ(p, (MapPoint{QString("x1"), 35.5, 51.0}));
    EXPECT_NE(p, (MapPoint{QString("x2"), 35.5, 51.0}));
    EXPECT_EQ(toText(p), "{lat: 35.5, lng: 51.0, id: x1}");
}

TEST(GridLayoutInfo, Text) {
    // The width is given as 120 but is held as a real and prints 120.0, while the span count
    // prints without a point.
    EXPECT_EQ(toText(GridLayoutInfo{3, 120, 80.5, 1.5}),
              "{spanCount: 3, width: 120.0, height: 80.5, aspectRatio: 1.5}");
}

TEST(District, TextPrintsNullForMissingTitle) {
    EXPECT_EQ(districtText(std::nullopt, QString("d1")), "district ==> null(d1)");
    EXPECT_EQ(districtText(QString::fromUtf8("ونک"), QString("d2")),
              QString::fromUtf8("district ==> ونک(d2)"));
}
