// The version check's records and body, the preference readers with the build rule, the
// province list's two passes and cache names.

#include <gtest/gtest.h>

#include "common/app_preferences.h"
#include "network/downloads/file_download.h"
#include "network/places/province_records.h"
#include "network/version/version_records.h"
#include "zip_fixture.h"

using namespace kelvaro;
using Json = nlohmann::ordered_json;

TEST(VersionRecords, BodyKeysInOrderWithStoredVersions) {
    // The arguments run assets, structure, wallpapers, while the three differing values expose any
    // swap: 3 lands in assets_version and -1 in structure_version. The -1 is sent as it is, not
    // left out.
    const Json body = versionCheckBody(3, -1, 7);
    // Json is ordered_json here, which keeps insertion order. With plain nlohmann::json the keys
    // would come out sorted and this check would say nothing about the order of the body.
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"application_version", "assets_version", "structure_version",
                                              "wallpapers_version", "platform"}));
    EXPECT_EQ(
        body.dump(),
        R"({"application_version":230,"assets_version":3,"structure_version":-1,"wallpapers_version":7,"platform":64})");
}

TEST(VersionRecords, AnswerReadsAndWritesBack) {
    const Json data = Json::parse(R"({
      "structure_version": {"update": true, "data": {"_id": "s1", "url": "https://x/s.zip", "version": 4.9}},
      "assets_version": {"update": false, "data": null},
      "wallpapers_version": {"update": true, "data": {"_id": "w1", "version": 2,
          "walls": [{"name": "a.webp", "type": 1, "width": 1080, "height": 1920, "active": true},
                    {"type": 2, "width": 10, "height": 20, "active": false}]}},
      "app_version": {"update": true}
    })");
    const auto result = readVersionAnswer(Json{{"data", data}});
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->structureVersion.offersPack());
    // versionOrZero() cuts the fraction, so 4.9 becomes 4, but the record keeps the number it
    // read: the written form below still holds 4.9.
    EXPECT_EQ(result->structureVersion.data->versionOrZero(), 4);
    EXPECT_EQ(result->structureVersion.data->urlOrEmpty(), "https://x/s.zip");
    // A null "data" reads as absent, and an absent field is left out on writing. That is why
    // assets_version comes back as {"update":false} and the second wall has no "name" key.
    EXPECT_FALSE(result->assetsVersion.data);
    // update true without data: nothing to take.
    EXPECT_FALSE(result->appVersion.offersPack());
    ASSERT_TRUE(result->wallpapersVersion.data->walls);
    EXPECT_EQ(result->wallpapersVersion.data->walls->size(), 2u);
    EXPECT_TRUE(isValidWallpaperList(*result->wallpapersVersion.data));

    const Json back = result->toJson();
    EXPECT_EQ(
        back.dump(),
        R"({"structure_version":{"update":true,"data":{"_id":"s1","url":"https://x/s.zip","version":4.9}},)"
        R"("assets_version":{"update":false},)"
        R"("wallpapers_version":{"update":true,"data":{"_id":"w1","version":2,"walls":[)"
        R"({"name":"a.webp","type":1,"width":1080,"height":1920,"active":true},)"
        R"({"type":2,"width":10,"height":20,"active":false}]}},)"
        R"("app_version":{"update":true}})");
    // Compared with the rewritten form, not the input, because the input's null is dropped in the
    // first pass. From then on reading and writing must change nothing.
    EXPECT_EQ(VersionCheckResult::fromJson(back).toJson(), back);
}

TEST(VersionRecords, MissingOrMistypedRequiredKeysThrow) {
    const Json entry = {{"update", false}};
    const Json full = {{"structure_version", entry},
                       {"assets_version", entry},
                       {"wallpapers_version", entry},
                       {"app_version", entry}};
    // Each round erases one key from a new copy of the full answer, so a throw can be blamed on
    // that key alone. Json::exception is the base of both the missing-key and the wrong-type
    // errors.
    for (const char *key : {"structure_version", "assets_version", "wallpapers_version", "app_version"}) {
        Json broken = full;
        broken.erase(key);
        EXPECT_THROW(VersionCheckResult::fromJson(broken), Json::exception) << key;
    }
    // A present key of the wrong type is refused as firmly as a missing one: "yes" is not taken
    // for true, nor the string "3" for a version. A pack also needs its _id.
    EXPECT_THROW(UpdateEntry::fromJson(Json{{"update", "yes"}}), Json::exception);
    EXPECT_THROW(AssetPack::fromJson(Json{{"url", "u"}}), Json::exception);
    EXPECT_THROW(AssetPack::fromJson(Json{{"_id", "a"}, {"version", "3"}}), Json::exception);
    EXPECT_THROW(Wallpaper::fromJson(Json{{"name", "n"}}), Json::exception);
    // An answer without "data", or with a null one, gives an empty result instead of throwing.
    // Callers thus meet two outcomes: empty for no answer, an exception for a malformed one.
    EXPECT_FALSE(readVersionAnswer(Json{{"statusCode", 500}}));
    EXPECT_FALSE(readVersionAnswer(Json{{"data", nullptr}}));
}

TEST(VersionRecords, PackVersionAndWallpaperListRules) {
    EXPECT_EQ(AssetPack::fromJson(Json{{"_id", "a"}}).versionOrZero(), 0);
    EXPECT_EQ(AssetPack::fromJson(Json{{"_id", "a"}, {"version", 7.99}}).versionOrZero(), 7);
    // No list, or an entry without a size, must not replace the stored list.
    EXPECT_FALSE(isValidWallpaperList(AssetPack::fromJson(Json{{"_id", "a"}})));
    // One bad entry rejects the whole list: the first wall is complete, the second lacks its
    // height. Parsing itself must accept such a record, since a throw here would fail the test.
    EXPECT_FALSE(isValidWallpaperList(AssetPack::fromJson(Json::parse(
        R"({"_id":"a","walls":[{"type":1,"width":2,"height":3,"active":true},{"type":1,"width":2,"active":true}]})"))));
    // Sizes are present, but type 1.5 is not a whole number, so the list is refused.
    EXPECT_FALSE(isValidWallpaperList(AssetPack::fromJson(
        Json::parse(R"({"_id":"a","walls":[{"type":1.5,"width":2,"height":3,"active":true}]})"))));
    // An empty list is valid, unlike an absent one, so it may replace the stored list.
    EXPECT_TRUE(isValidWallpaperList(AssetPack::fromJson(Json::parse(R"({"_id":"a","walls":[]})"))));
}

TEST(AppPreferences, AbsentKeysAndBuildRule) {
    const QString file = test::freshFolder(QStringLiteral("prefs")) + QStringLiteral("/p.ini");
    {
        // The inner block ends the first Preferences object after sync(), so the second one below
        // has to get its values from the file.
        Preferences prefs(file);
        EXPECT_EQ(readFormVersion(prefs), -1);
        EXPECT_EQ(readAssetsVersion(prefs), -1);
        EXPECT_EQ(readWallpapersVersion(prefs), -1);
        EXPECT_EQ(readAppBuild(prefs), -1);
        // The same absent key reads as false through the plain reader but as enabled through
        // isMultiWindowModeEnabled(), whose default is true. A stored false must therefore stay
        // distinct from no value.
        EXPECT_FALSE(readBoolSetting(prefs, QStringLiteral("multiWindowMode")));
        EXPECT_TRUE(isMultiWindowModeEnabled(prefs));
        prefs.writeBool(QStringLiteral("multiWindowMode"), false);
        saveFormVersion(prefs, 1);
        // Zero is a real stored version and must not be confused with -1, the answer for an absent
        // key.
        saveAssetsVersion(prefs, 0);
        saveWallpapersVersion(prefs, 5);
        prefs.sync();
    }
    Preferences again(file);
    EXPECT_FALSE(isMultiWindowModeEnabled(again));
    EXPECT_EQ(readFormVersion(again), 1);
    EXPECT_EQ(readAssetsVersion(again), 0);
    EXPECT_EQ(readWallpapersVersion(again), 5);

    struct Case {
        int stored;
        bool clearsSync;
    };
    // The rule reports true for a stored build below 210: 209 and 0 do, 210 and 229 don't. An
    // absent build (-1) is no old build and gives false. Whatever was stored, even the higher 300,
    // the build afterwards reads 230.
    for (const Case c : {Case{-1, false}, Case{230, false}, Case{209, true}, Case{0, true}, Case{210, false},
                         Case{229, false}, Case{300, false}}) {
        // The cases share one store, and applyBuildRule() leaves 230 in it. Removing the key makes
        // the absent case hold wherever it stands in the list.
        if (c.stored == -1) {
            again.remove(QStringLiteral("app_build"));
        } else {
            saveAppBuild(again, c.stored);
        }
        EXPECT_EQ(applyBuildRule(again), c.clearsSync) << c.stored;
        EXPECT_EQ(readAppBuild(again), 230) << c.stored;
    }
}

TEST(ProvinceRecords, TwoPassesLinkCitiesToTheFirstProvince) {
    // The city c1 stands before its province p1, so links can be resolved only once all provinces
    // are collected. An entry whose province_ref is missing or null counts as a province.
    const Json data = Json::parse(R"([
      {"_id": "c1", "name": "شهر یک", "province_ref": "p1"},
      {"_id": "p1", "name": "استان یک"},
      {"_id": "p2", "name": "استان دو", "province_ref": null},
      {"_id": "p1", "name": "استان تکراری"},
      {"_id": "c2", "name": "شهر بی‌استان", "province_ref": "nowhere"},
      {"_id": "c3", "name": "شهر دو", "province_ref": "p2"}
    ])");
    const PlaceImportPlan plan = planProvincesAndCities(data);
    ASSERT_EQ(plan.provinces.size(), 3u);  // the repeat stays, for the store to refuse
    EXPECT_EQ(plan.provinces[0].name, "استان یک");
    ASSERT_EQ(plan.cities.size(), 3u);
    EXPECT_EQ(plan.cities[0].record.id, "c1");
    // The link is an index into plan.provinces, not an id. The list is p1, p2, p1 again, so "p1"
    // matches positions 0 and 2 and the first wins; c3 points to p2 at position 1.
    EXPECT_EQ(plan.cities[0].province, std::optional<std::size_t>(0));
    // A city whose reference matches no province stays in the plan, just without a link.
    EXPECT_FALSE(plan.cities[1].province);
    EXPECT_EQ(plan.cities[2].province, std::optional<std::size_t>(1));
    EXPECT_EQ(plan.cities[0].record.toJson().dump(), R"({"_id":"c1","name":"شهر یک","province_ref":"p1"})");

    // A value that is not an array, an entry without a name and a numeric _id each throw, so no
    // partial plan is returned.
    EXPECT_THROW(planProvincesAndCities(Json::object()), Json::exception);
    EXPECT_THROW(planProvincesAndCities(Json::parse(R"([{"_id":"a"}])")), Json::exception);
    EXPECT_THROW(planProvincesAndCities(Json::parse(R"([{"_id":5,"name":"x"}])")), Json::exception);
}

TEST(CacheNames, FromTheLinksPathOnly) {
    struct Case {
        const char *url;
        const char *name;  // nullptr: refused
    };
    // The name is the last piece of the decoded path, with both slash kinds as separators:
    // "a%5Cb%5Cwin.zip" decodes to a\b\win.zip and gives win.zip. Query and fragment don't count.
    // An empty piece, "." or ".." is refused, also when written as %2E%2E.
    const Case cases[] = {
        {"https://h/packs/assets_v3.zip", "assets_v3.zip"},
        {"https://h/packs/assets.zip?name=../../evil.zip#x/y", "assets.zip"},
        {"https://h/a%5Cb%5Cwin.zip", "win.zip"},
        {"https://h/a/%2E%2E", nullptr},
        {"https://h/a/..", nullptr},
        {"https://h/a/.", nullptr},
        {"https://h/a/", nullptr},
        {"https://h", nullptr},
        {"https://h/x%2F..%2F..%2Fetc%2Fpasswd", "passwd"},
        {"https://h/%D8%A8%D8%B3%D8%AA%D9%87.zip", "بسته.zip"},
    };
    for (const Case &c : cases) {
        const auto name = downloads::cacheFileNameFromUrl(QUrl(QString::fromUtf8(c.url)));
        if (c.name == nullptr) {
            EXPECT_FALSE(name) << c.url << " gave " << name.value_or(QString()).toStdString();
        } else {
            // ASSERT ends the test here, before the empty optional would be dereferenced below.
            ASSERT_TRUE(name) << c.url;
            EXPECT_EQ(name->toStdString(), c.name) << c.url;
        }
    }
}
