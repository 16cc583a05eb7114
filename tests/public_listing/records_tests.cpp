// The public listing records, the map point and the envelope writer: round trips in the keys'
// order, and the reads that must fail.

#include <gtest/gtest.h>

#include "data/sync/public_listing.h"

using namespace kelvaro;
using namespace kelvaro::sync;

namespace {

// The six keys stand in the order publicDistrictToJson writes them; tests copy this valid record
// and break one part at a time, so an expected throw has a single cause.
Json district(const std::string &id = "pd1") {
    return Json{{"_id", id},
                {"city_ref", "c1"},
                {"title", "ولنجک"},
                {"status", 1},
                {"created_at", 1704067200000},
                {"updated_at", 1704067300000}};
}

// Names come out in the map's own iteration order, so comparing them with a literal vector checks
// key order as well as presence.
std::vector<std::string> keys(const Json &map) {
    std::vector<std::string> out;
    for (const auto &[key, value] : map.items()) out.push_back(key);
    return out;
}

}  // namespace

TEST(PublicDistrictRecord, RoundTripAndStrictRead) {
    const Json in = district();
    const PublicDistrict d = publicDistrictFromJson(in);
    EXPECT_EQ(d.title, QStringLiteral("ولنجک"));
    EXPECT_EQ(publicDistrictToJson(d), in);
    EXPECT_EQ(keys(publicDistrictToJson(d)),
              (std::vector<std::string>{"_id", "city_ref", "title", "status", "created_at", "updated_at"}));

    // Any number, stored whole.
    Json reals = in;
    // Fractions are cut toward zero, neither rounded nor floored: 2.9 becomes 2 and -3.5 becomes
    // -3.
    reals["status"] = 2.9;
    reals["created_at"] = -3.5;
    const PublicDistrict cut = publicDistrictFromJson(reals);
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.created_at, -3);

    // This record has no optional part: a null value is refused just like a key left out. Each
    // round starts from a fresh copy of in, so removals do not add up.
    for (const char *key : {"_id", "city_ref", "title", "status", "created_at", "updated_at"}) {
        Json missing = in;
        missing.erase(key);
        EXPECT_THROW(publicDistrictFromJson(missing), JsonTypeError) << "without " << key;
        Json null = in;
        null[key] = nullptr;
        EXPECT_THROW(publicDistrictFromJson(null), JsonTypeError) << key << " null";
    }
    // Text and booleans are not converted to numbers. 1e300 is a number, but far beyond 64 bits,
    // so it has to be refused rather than cut to an integer.
    const std::pair<const char *, Json> wrong[] = {
        {"_id", 5}, {"title", Json::array()}, {"status", "1"}, {"updated_at", true}, {"created_at", 1e300},
    };
    for (const auto &[key, value] : wrong) {
        Json bad = in;
        bad[key] = value;
        EXPECT_THROW(publicDistrictFromJson(bad), JsonTypeError) << key << " = " << value.dump();
    }
    EXPECT_THROW(publicDistrictFromJson(Json::array()), JsonTypeError);
}

TEST(PublicInfoRecord, RoundTripAbsentPartsAndFailedReads) {
    const Json full = {{"public_description", "نورگیر"},
                       {"public_map", {{"lat", 35.7}, {"lng", 51.4}}},
                       {"public_district", district()},
                       {"public_media", {"a.jpg", "b.mp4"}}};
    const PublicInfo info = publicInfoFromJson(full);
    // Must be an ASSERT, because the next line dereferences public_media.
    ASSERT_TRUE(info.public_map && info.public_district && info.public_media);
    EXPECT_EQ(info.public_media->size(), 2u);
    EXPECT_EQ(publicInfoToJson(info), full);

    // Keys in their order, absent values as null.
    const Json empty = publicInfoToJson(publicInfoFromJson(Json::object()));
    EXPECT_EQ(keys(empty), (std::vector<std::string>{"public_description", "public_map", "public_district",
                                                     "public_media"}));
    for (const auto &[key, value] : empty.items()) EXPECT_TRUE(value.is_null()) << key;

    EXPECT_FALSE(publicInfoFromJson(Json{{"public_description", "x"}}).public_map);
    const PublicInfo nullPoint =
        publicInfoFromJson(Json{{"public_map", {{"lat", nullptr}, {"lng", nullptr}}}});
    // A map object with null coordinates still counts as a present point; leaving the key out, as
    // above, gives no point.
    ASSERT_TRUE(nullPoint.public_map);
    EXPECT_EQ(*nullPoint.public_map, GeoPoint{});
    EXPECT_FALSE(
        publicInfoFromJson(Json{{"public_map", nullptr}, {"public_district", nullptr}}).public_district);

    // The district is optional as a whole but strict inside: one without its title fails the
    // entire read instead of turning into an absent district.
    Json noTitle = district();
    noTitle.erase("title");
    const Json bad[] = {
        {{"public_description", 3}},    {{"public_map", "35,51"}},   {{"public_map", {{"lat", "35"}}}},
        {{"public_district", noTitle}}, {{"public_media", "a.jpg"}}, {{"public_media", {"a.jpg", 2}}},
    };
    for (const Json &b : bad) EXPECT_THROW(publicInfoFromJson(b), JsonTypeError) << b.dump();
}

TEST(PublicDistrictListRecord, EnvelopeReadAndWrapData) {
    const Json answer = {{"data", {district("pd1"), district("pd2")}}, {"timestamp", 5}};
    const PublicDistrictList list = publicDistrictListFromJson(answer);
    ASSERT_TRUE(list.data);
    EXPECT_EQ(list.data->at(1)._id, QStringLiteral("pd2"));
    // The read does not keep timestamp, so the written envelope holds data alone.
    EXPECT_EQ(wrapData(list), (Json{{"data", {district("pd1"), district("pd2")}}}));

    EXPECT_FALSE(publicDistrictListFromJson(Json::object()).data);
    EXPECT_FALSE(publicDistrictListFromJson(Json{{"data", nullptr}}).data);
    // No list and an empty list stay apart: the first is written as null, the second as [].
    EXPECT_EQ(wrapData(PublicDistrictList{}), (Json{{"data", nullptr}}));
    EXPECT_EQ(wrapData(PublicDistrictList{std::vector<PublicDistrict>{}}), (Json{{"data", Json::array()}}));

    // One bad element fails the whole list, even after a good one. An object in place of the array
    // fails too, as does a district with nothing but _id.
    for (const Json &bad : {Json{{"data", {district(), "pd2"}}}, Json{{"data", district()}},
                            Json{{"data", {{{"_id", "x"}}}}}}) {
        EXPECT_THROW(publicDistrictListFromJson(bad), JsonTypeError) << bad.dump();
    }
}

TEST(GeoPointRecord, ReadAndWrite) {
    const GeoPoint p = readGeoPoint(Json{{"lat", 35}, {"lng", 51.5}});
    EXPECT_EQ(p.lat, 35.0);
    EXPECT_EQ(p.lng, 51.5);
    // Comparing the text pins lat before lng and shows that the integer 35 was stored as a double.
    EXPECT_EQ(geoPointToJson(p).dump(), R"({"lat":35.0,"lng":51.5})");
    EXPECT_EQ(geoPointToJson(readGeoPoint(Json::object())), (Json{{"lat", nullptr}, {"lng", nullptr}}));
    EXPECT_THROW(readGeoPoint(Json{{"lng", "51"}}), JsonTypeError);
}

TEST(PlaceChoiceRecord, SelectableFirstThenThePlaceWhenSet) {
    // An unset place is left out, unlike the listing records, which write null for an absent part.
    EXPECT_EQ(placeChoiceToJson(PlaceChoice{true, std::nullopt}).dump(), R"({"selectable":true})");
    PlaceChoice choice;
    choice.place = MapPoint{std::nullopt, 35.7, 51.4};
    // The pair is written longitude first, as in GeoJSON: 35.7 and 51.4 go in, [51.4,35.7] comes
    // out.
    EXPECT_EQ(placeChoiceToJson(choice).dump(),
              R"({"selectable":false,"place":{"coordinates":[51.4,35.7]}})");
}

TEST(PublicDistrictFilter, QueryDigitsMadeAsciiTitlesKeptAsTheyAre) {
    std::vector<PublicDistrict> all;
    for (const char *title : {"منطقه 22", "منطقه ۲۲", "Elahieh", "ولنجک 2"}) {
        PublicDistrict d;
        d.title = QString::fromUtf8(title);
        all.push_back(d);
    }
    const auto titles = [&](const QString &query) {
        QStringList out;
        for (const auto &d : filterPublicDistricts(all, query)) out << d.title;
        return out;
    };
    // The query becomes 22 and finds the first title. The second title keeps its Persian digits,
    // so the converted query no longer matches it.
    EXPECT_EQ(titles(QString::fromUtf8("۲۲")), QStringList{QString::fromUtf8("منطقه 22")});
    // The Arabic-Indic digit becomes 2 and matches anywhere in a title, inside 22 as well.
    EXPECT_EQ(titles(QString::fromUtf8("٢")),
              (QStringList{QString::fromUtf8("منطقه 22"), QString::fromUtf8("ولنجک 2")}));
    EXPECT_EQ(titles(QStringLiteral("eLAH")), QStringList{QStringLiteral("Elahieh")});
    EXPECT_EQ(titles(QString()).size(), 4);
    EXPECT_TRUE(titles(QStringLiteral("zz")).isEmpty());
}
