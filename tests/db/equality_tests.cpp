// Identity rules and text forms of records that screens compare and print.

#include "data/db/entities.h"
#include "data/db/filter_item.h"
#include "data/db/json_maps.h"

#include <gtest/gtest.h>

using namespace kelvaro::db;

// Fixes what makes two records equal and how they print, using plain objects without a store. A
// file needs a non-empty server id to equal another, while a filter goes by key and values. The
// text checks compare whole strings, so spacing and field order count.
TEST(RecordEquality, FilesFileItemsAndFilters) {
    File a, b;
    EXPECT_FALSE(a == b) << "two files without a server id are unequal";
    a.serverId = QString();
    b.serverId = QString();
    EXPECT_FALSE(a == b) << "two empty server ids are unequal";
    a.serverId = QStringLiteral("f1");
    b.serverId = QStringLiteral("f1");
    EXPECT_TRUE(a == b);

    // Files without a server id are unequal, but items wrapping them are equal, so the two
    // comparisons are not interchangeable.
    EXPECT_TRUE(FileItem{} == FileItem{}) << "file items of files with no server id are equal";
    FileItem x{a}, y{};
    EXPECT_FALSE(x == y);

    FilterItem f1{QStringLiteral("price"), {QStringLiteral("1"), QStringLiteral("9")}, QStringLiteral("قیمت"), {}, true};
    FilterItem f2 = f1;
    f2.title = QStringLiteral("another title");
    f2.enabled = false;
    EXPECT_TRUE(f1 == f2) << "title and flags do not count";
    f2.value.value2 = QStringLiteral("8");
    EXPECT_FALSE(f1 == f2);
}

TEST(RecordText, DistrictFilterItemAndCabinet) {
    District d;
    d.serverId = QStringLiteral("d1");
    EXPECT_EQ(districtText(d), QStringLiteral("district ==> null(d1)"));
    d.title = QStringLiteral("ونک");
    EXPECT_EQ(districtText(d), QStringLiteral("district ==> ونک(d1)"));

    FilterItem f{QStringLiteral("room"), {QStringLiteral("2"), std::nullopt}, QStringLiteral("اتاق"), {}, true};
    // The unset second value is left out here, whereas the cabinet text below writes unset fields
    // as null.
    EXPECT_EQ(filterItemText(f), QStringLiteral("{key: room, value: {value_1: 2}, enabled: true, title: اتاق}"));

    Shelves s;
    s.id = 3;
    s.serverId = QStringLiteral("s3");
    s.title = QStringLiteral("قفسه");
    s.position = 2;
    EXPECT_EQ(shelvesText(s).toStdString(),
              R"({"id":3,"server_id":"s3","title":"قفسه","type":null,"banner_color":null,"user":null,"access":null,"position":2})");
}
