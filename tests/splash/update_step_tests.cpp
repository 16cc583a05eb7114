// The start-up behind the splash route against the stand-in: the version check, the packs,
// the form import, the places and the page chosen at the end.

#include <QFile>
#include <algorithm>

#include "common/app_preferences.h"
#include "data/sync/startup/form_structure.h"
#include "data/sync/store_access.h"
#include "run_task.h"
#include "splash_fixture.h"
#include "test_env.h"

using namespace kelvaro;
using namespace kelvaro::test;
using std::chrono::seconds;

namespace {

std::vector<QString> withoutControl(const std::vector<QString> &paths) {
    std::vector<QString> out;
    for (const QString &p : paths)
        if (!p.startsWith(QStringLiteral("/__"))) out.push_back(p);
    return out;
}

// An empty list gives false, so a check that expects no such state also passes when nothing was
// emitted.
bool anyState(const std::vector<AppUpdateState> &states,
              const std::function<bool(const AppUpdateState &)> &pred) {
    return std::any_of(states.begin(), states.end(), pred);
}

}  // namespace

TEST_F(SplashTest, FirstStartChecksVersionsFetchesPacksImportsAndGoesToLogin) {
    const Json walls =
        Json::array({{{"name", "w1.webp"}, {"type", 1}, {"width", 500}, {"height", 800}, {"active", true}},
                     {{"name", "w2.webp"}, {"type", 2}, {"width", 500}, {"height", 500}, {"active", false}}});
    // Wallpapers have no pack to download. The entry is built like the others for its version,
    // then loses its url and carries the list itself.
    Json wallpaperEntry = pack(QString(), 4);
    wallpaperEntry["data"].erase("url");
    wallpaperEntry["data"]["walls"] = walls;
    answerVersions(pack(makeStructurePack(QStringLiteral("structure.zip")), 1),
                   pack(makeAssetsPack(QStringLiteral("assets.zip")), 3), wallpaperEntry);

    const std::vector<AppUpdateState> states = runSplash(seconds(15));
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().status, AppUpdateStatus::navigateToLogin);

    // Check, packs, places in that order; the version body carries the three absent versions.
    const std::vector<QString> paths = withoutControl(requestPaths());
    const std::vector<QString> expected = {
        QStringLiteral("/v1/version/check"), QStringLiteral("/files/structure.zip"),
        QStringLiteral("/files/assets.zip"), QStringLiteral("/v1/province")};
    std::vector<QString> firstGets;
    // Neighbouring repeats are folded, so one file asked for twice in a row counts once: a, a, b
    // becomes a, b. A path that comes back later is kept and would break the comparison.
    for (const QString &p : paths)
        if (firstGets.empty() || firstGets.back() != p) firstGets.push_back(p);
    EXPECT_EQ(firstGets, expected);
    const Json requests = serviceRequests(scope);
    const auto check = std::find_if(requests.begin(), requests.end(), [](const Json &r) {
        return r.value("path", std::string()).find("/v1/version/check") != std::string::npos;
    });
    ASSERT_NE(check, requests.end());
    // Both sides are parsed first, so spacing in the body does not matter. A version that was
    // never stored is sent as -1.
    EXPECT_EQ(Json::parse((*check)["raw"].get<std::string>()),
              Json::parse(R"({"application_version":230,"assets_version":-1,"structure_version":-1,)"
                          R"("wallpapers_version":-1,"platform":64})"));

    // Each stored version is the one its own entry announced (1, 3 and 4), while the build is the
    // application_version sent in the check.
    EXPECT_EQ(readFormVersion(*prefs), 1);
    EXPECT_EQ(readAssetsVersion(*prefs), 3);
    EXPECT_EQ(readWallpapersVersion(*prefs), 4);
    EXPECT_EQ(readAppBuild(*prefs), 230);

    EXPECT_EQ(box<db::FormCard>().count(), 2u);
    EXPECT_EQ(box<db::City>().count(), 3u);
    EXPECT_EQ(box<db::Province>().count(), 2u);
    const auto stored = box<db::Wallpapers>().getAll();
    // The inactive wallpaper is stored as well, so both rows are expected. The size is asserted
    // because the rows are indexed next.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, QStringLiteral("w1.webp"));
    EXPECT_EQ(stored[0].height, 800);
    EXPECT_TRUE(stored[0].active);
    const QString assets = local->appSupportFolder() + QStringLiteral("/cache/assets");
    EXPECT_TRUE(QFile::exists(assets + QStringLiteral("/lottie/anim_logo_roll.json")));
    EXPECT_TRUE(QFile::exists(assets + QStringLiteral("/db_structure/database.json")));
    // The downloaded packs leave the cache once unpacked.
    EXPECT_FALSE(QFile::exists(local->appSupportFolder() + QStringLiteral("/cache/assets.zip")));

    // Progress while fetching, then logo, animations while importing, logo, the decision.
    EXPECT_TRUE(anyState(states, [](const AppUpdateState &s) { return s.showProgress && s.received > 0; }));
    // Takes the first animated state. Animation, logo and progress exclude each other, so a change
    // to one flag must go along with the others.
    const auto animating =
        std::find_if(states.begin(), states.end(), [](const AppUpdateState &s) { return s.showAnimation; });
    ASSERT_NE(animating, states.end());
    EXPECT_TRUE(animating->animate);
    EXPECT_FALSE(animating->showLogo);
    EXPECT_FALSE(animating->showProgress);
    const AppUpdateState &beforeLast = states[states.size() - 2];
    EXPECT_TRUE(beforeLast.showLogo);
    EXPECT_FALSE(beforeLast.showAnimation);
    EXPECT_FALSE(beforeLast.animate);
    // Only the status changes at the decision.
    AppUpdateState decided = beforeLast;
    decided.status = AppUpdateStatus::navigateToLogin;
    EXPECT_EQ(states.back(), decided);
    // No state but the last may carry a final status, as the page acts on it. Writing i + 1 on the
    // left keeps the unsigned index from wrapping when the list is empty.
    for (std::size_t i = 0; i + 1 < states.size(); ++i) EXPECT_EQ(states[i].status, AppUpdateStatus::open);
}

TEST_F(SplashTest, TheBuildRuleChoosesBetweenSynchronisationAndTheHomeDesk) {
    struct Case {
        int storedBuild;
        AppUpdateStatus expected;
        bool syncDataAfter;
    };
    // The limit is 210. A stored build of 209 clears the account's flag and leads to the
    // synchronisation; 210 and above leave both alone. A missing build, written here as -1, does
    // not count as an old one although the number is smaller.
    const Case cases[] = {
        {209, AppUpdateStatus::navigateToCloud, false},
        {210, AppUpdateStatus::navigateToHome, true},
        {-1, AppUpdateStatus::navigateToHome, true},
        {230, AppUpdateStatus::navigateToHome, true},
    };
    answerVersions(pack(makeStructurePack(QStringLiteral("structure.zip")), 1));
    signIn(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.storedBuild);
        // No stored build is a different case from a stored number, so the key is removed. Each
        // run saves 230, which is why every case has to set its own starting value.
        if (c.storedBuild == -1)
            prefs->remove(QStringLiteral("app_build"));
        else
            saveAppBuild(*prefs, c.storedBuild);
        prefs->sync();
        db::User owner = *sync::currentOwnerUser(*local);
        // The 209 case leaves the flag false. Without setting it again, the next case would go to
        // the synchronisation because of the account and not the build.
        owner.syncData = true;
        sync::saveEntityWithRelations(local->entityBox<sync::UserRepository>(), owner);

        const std::vector<AppUpdateState> states = runSplash(seconds(15));
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.back().status, c.expected);
        EXPECT_EQ(readAppBuild(*prefs), 230);
        EXPECT_EQ(sync::currentOwnerUser(*local)->syncData, c.syncDataAfter);
    }
}

TEST_F(SplashTest, NeverSynchronisedOwnerGoesToTheInitialSynchronisation) {
    answerVersions(pack(makeStructurePack(QStringLiteral("structure.zip")), 1));
    // An unset flag counts like false. No build is stored either, and the table above shows that
    // this alone leads to the home desk, so it is the account that decides here.
    signIn(std::nullopt);
    const auto states = runSplash(seconds(15));
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().status, AppUpdateStatus::navigateToCloud);
}

TEST_F(SplashTest, ThreeFailedDownloadsEndOnTheErrorStatus) {
    // The pack is not there: every attempt fails before a byte arrives.
    answerVersions(pack(fileUrl(QStringLiteral("missing.zip")), 2),
                   pack(makeAssetsPack(QStringLiteral("a.zip")), 1));
    const auto states = runSplash(seconds(15));
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().status, AppUpdateStatus::error);
    // No byte arrived in any attempt, so no leftover progress may be shown with the error.
    EXPECT_EQ(states.back().received, 0);

    const std::vector<QString> paths = withoutControl(requestPaths());
    // The three attempts are counted by path; HEAD requests are already left out of the list.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), QStringLiteral("/files/missing.zip")), 3);
    // Nothing after the failed pack: no assets, no build rule, no places.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), QStringLiteral("/files/a.zip")), 0);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), QStringLiteral("/v1/province")), 0);
    // No version is recorded for a pack that did not arrive, so the next check reports -1 again
    // and the packs are offered anew.
    EXPECT_EQ(readFormVersion(*prefs), -1);
    EXPECT_EQ(readAssetsVersion(*prefs), -1);
    EXPECT_EQ(readAppBuild(*prefs), -1);
}

TEST_F(SplashTest, AStructureThatCannotBeReadEndsOnTheErrorStatus) {
    // Nothing offered and nothing unpacked: there is no structure file to import.
    answerVersions(Json{{"update", false}});
    const auto states = runSplash(seconds(15));
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().status, AppUpdateStatus::error);

    // A broken one leaves the same panel.
    answerVersions(pack(makeStructurePack(QStringLiteral("broken.zip"), "{ not json"), 3));
    // This pack downloads and unpacks, and only its content is unreadable, so the failure comes
    // from the import and not from the download.
    const auto again = runSplash(seconds(15));
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.back().status, AppUpdateStatus::error);
}

TEST_F(SplashTest, FormIsImportedOnlyWhenTheStructureVersionChanges) {
    answerVersions(pack(makeStructurePack(QStringLiteral("s5.zip")), 5));
    ASSERT_EQ(runSplash(seconds(15)).back().status, AppUpdateStatus::navigateToLogin);
    ASSERT_EQ(readFormVersion(*prefs), 5);
    const std::vector<db::FormCard> first = box<db::FormCard>().getAll();
    ASSERT_EQ(first.size(), 2u);

    // The user's own settings, then a start with nothing new: kept, and the rows are the same.
    auto &settings = local->entityBox<sync::SettingsRepository>();
    db::Settings mine = sync::getSettings(settings);
    mine.locked = true;
    mine.wallpaper = 3;
    sync::storeEntity(settings, mine);
    // The repository keeps a cached copy of the settings. Dropping it makes the next read come
    // from the store, here and before the later checks; otherwise the test could compare its own
    // object with itself.
    settings.cachedSettings.reset();
    answerVersions(Json{{"update", false}});
    const auto quiet = runSplash(seconds(15));
    ASSERT_EQ(quiet.back().status, AppUpdateStatus::navigateToLogin);
    // With no new version there is nothing to fetch or import, so neither the bar nor the
    // animation may appear.
    EXPECT_FALSE(anyState(quiet, [](const AppUpdateState &s) { return s.showAnimation || s.showProgress; }));
    settings.cachedSettings.reset();
    EXPECT_TRUE(sync::getSettings(settings).locked);
    EXPECT_EQ(sync::getSettings(settings).wallpaper, 3);
    // A count of two would also hold if the cards were deleted and written again. Equal ids prove
    // that the rows were left alone.
    std::vector<db::Id> ids, again;
    for (const auto &c : first) ids.push_back(c.id);
    for (const auto &c : box<db::FormCard>().getAll()) again.push_back(c.id);
    EXPECT_EQ(again, ids);

    // A new structure: imported again, and the user's settings and card colours kept.
    mine = sync::getSettings(settings);
    // Works on a copy of the linked template. The copy keeps its id, so the put below updates the
    // existing row instead of adding one.
    db::FileItemTemplate look = *mine.fileItemTemplateId.target();
    look.shade500 = QStringLiteral("#8e24aa");
    look.isRow = true;
    settings.box<db::FileItemTemplate>().put(look);
    settings.cachedSettings.reset();
    answerVersions(pack(makeStructurePack(QStringLiteral("s6.zip")), 6));
    const auto updated = runSplash(seconds(15));
    ASSERT_EQ(updated.back().status, AppUpdateStatus::navigateToLogin);
    EXPECT_TRUE(anyState(updated, [](const AppUpdateState &s) { return s.showAnimation; }));
    EXPECT_EQ(readFormVersion(*prefs), 6);
    EXPECT_EQ(box<db::FormCard>().count(), 2u);
    // A different id shows that the cards were really replaced by the import, although their
    // number is the same.
    EXPECT_NE(box<db::FormCard>().getAll().front().id, ids.front());
    settings.cachedSettings.reset();
    const db::Settings after = sync::getSettings(settings);
    EXPECT_TRUE(after.locked);
    EXPECT_EQ(after.wallpaper, 3);
    // The link itself must survive the import, and it is asserted before it is followed.
    ASSERT_TRUE(after.fileItemTemplateId.target());
    EXPECT_EQ(after.fileItemTemplateId.target()->shade500, QStringLiteral("#8e24aa"));
    EXPECT_TRUE(after.fileItemTemplateId.target()->isRow);
}

TEST_F(SplashTest, ABadWallpaperListKeepsTheStoredOneAndStopsTheStart) {
    db::Wallpapers kept;
    kept.name = QStringLiteral("old.webp");
    box<db::Wallpapers>().put(kept);
    Json entry = pack(QString(), 9);
    // The second wallpaper has no width or height. The first is complete but must not be stored
    // either: the list is taken whole or not at all.
    entry["data"]["walls"] =
        Json::array({{{"name", "a"}, {"type", 1}, {"width", 1}, {"height", 1}, {"active", true}},
                     {{"name", "b"}, {"type", 1}, {"active", true}}});
    answerVersions(Json{{"update", false}}, Json{{"update", false}}, entry);
    // No final status is expected, so the run is judged after the default 1500 ms of quiet.
    const auto states = runSplash();
    EXPECT_TRUE(states.empty() || !isFinal(states.back().status));
    const auto walls = box<db::Wallpapers>().getAll();
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0].name, QStringLiteral("old.webp"));
    // The version stays unrecorded along with the list, and the missing build shows that the start
    // stopped before the build rule.
    EXPECT_EQ(readWallpapersVersion(*prefs), -1);
    EXPECT_EQ(readAppBuild(*prefs), -1);
}

TEST_F(SplashTest, WithoutTheServiceTheStartGoesOnOnlyFromUnpackedAssets) {
    reachable = false;
    // Without the service and without assets the controller emits no state at all and sends no
    // request.
    EXPECT_TRUE(runSplash().empty());
    EXPECT_TRUE(withoutControl(requestPaths()).empty());

    // Assets unpacked before, cities stored, a structure imported: straight to the decision.
    answerVersions(pack(makeStructurePack(QStringLiteral("structure.zip")), 1));
    reachable = true;
    // This run online prepares the store: it imports the structure and brings the cities that the
    // offline start relies on.
    ASSERT_EQ(runSplash(seconds(15)).back().status, AppUpdateStatus::navigateToLogin);
    // The run above was offered no assets pack, so the version is recorded by hand. That record is
    // what differs from the first offline start of this test.
    saveAssetsVersion(*prefs, 2);
    prefs->sync();
    reachable = false;
    const auto offline = runSplash(seconds(15));
    ASSERT_FALSE(offline.empty());
    EXPECT_EQ(offline.back().status, AppUpdateStatus::navigateToLogin);
}

TEST_F(SplashTest, AnApplicationUpdateShowsThePromptAfterTheStructureAndStops) {
    // The offered version is 231, one above the build 230 that the check reports.
    Json app = pack(QStringLiteral("https://kelvaro.ir/app.zip"), 231);
    answerVersions(pack(makeStructurePack(QStringLiteral("structure.zip")), 1), Json{{"update", false}},
                   Json{{"update", false}}, app);
    const auto states = runSplash();
    EXPECT_TRUE(states.empty() || !isFinal(states.back().status));
    // The prompt must appear exactly once, and the size is asserted before the entry is read.
    ASSERT_EQ(promptedUrls.size(), 1u);
    EXPECT_EQ(promptedUrls[0], QStringLiteral("https://kelvaro.ir/app.zip"));
    // The structure is imported before the prompt. The build and the places belong to later steps,
    // so both are still absent.
    EXPECT_EQ(readFormVersion(*prefs), 1);
    EXPECT_EQ(readAppBuild(*prefs), -1);
    EXPECT_EQ(box<db::City>().count(), 0u);
}

TEST_F(SplashTest, APlaceListThatDoesNotComeStopsTheStartOnTheLogo) {
    answerVersions(pack(makeStructurePack(QStringLiteral("structure.zip")), 1));
    // Only the place list is answered with a server error; the version check and the pack go
    // through as usual.
    serviceOverride(scope, QStringLiteral("/v1/province"), 500,
                    Json{{"statusCode", 500}, {"message", "down"}}, 1);
    // This start ends without a final status, so the run is told when to stop: once the client has
    // shown its message. Quiet alone could end it before the failure has arrived.
    const auto states = runSplash(std::chrono::milliseconds(1500), [&] { return !shownMessages.isEmpty(); });
    ASSERT_FALSE(states.empty());
    // A missing place list is not the error status: no panel and no retry, just the logo with the
    // animation ended.
    EXPECT_EQ(states.back().status, AppUpdateStatus::open);
    EXPECT_TRUE(states.back().showLogo);
    EXPECT_FALSE(states.back().showAnimation);
    EXPECT_EQ(box<db::City>().count(), 0u);
    // The client told the user itself.
    EXPECT_FALSE(shownMessages.isEmpty());
}

// A pack that cannot be had (refused, or not placed on a full disk) stops on the error panel,
// which offers to run the update step again and, when an earlier start left assets in place,
// to go on with them.
TEST_F(SplashTest, AFailedPackOffersRetryAndGoingOnWithThePresentAssets) {
    // First start without assets: only the retry is offered.
    answerVersions(pack(makeStructurePack(QStringLiteral("s1.zip")), 1),
                   pack(fileUrl(QStringLiteral("later.zip")), 2));
    {
        // The controller lives in its own block, so it is gone before the second start creates
        // another over the same store and preferences.
        splash::AppUpdateHolder controller(services());
        ASSERT_TRUE(waitUntil([&] { return isFinal(controller.state().status); }, seconds(20)));
        ASSERT_EQ(controller.state().status, AppUpdateStatus::error);
        // A retry is offered after any failed pack here, but going on needs an assets version from
        // an earlier start, and none is stored yet.
        EXPECT_TRUE(controller.state().canRetry);
        EXPECT_FALSE(controller.state().canContinue);
        controller.continueWithPresentAssets();  // nothing to go on with
        EXPECT_EQ(controller.state().status, AppUpdateStatus::error);

        // The pack is there now: the retry takes the start to its end.
        makeAssetsPack(QStringLiteral("later.zip"));
        // The structure is no longer offered, as its pack came down in the first attempt. The
        // retry asks for the versions again and only the assets are left to fetch.
        answerVersions(Json{{"update", false}}, pack(fileUrl(QStringLiteral("later.zip")), 2));
        controller.retry();
        // The status returns to open within the call to retry(). Without that, the wait below
        // would see the old error, which is final too, and end at once.
        EXPECT_EQ(controller.state().status, AppUpdateStatus::open);
        ASSERT_TRUE(waitUntil([&] { return isFinal(controller.state().status); }, seconds(20)));
        EXPECT_EQ(controller.state().status, AppUpdateStatus::navigateToLogin);
        EXPECT_EQ(readAssetsVersion(*prefs), 2);
    }

    // A later start whose newer pack fails: the assets of version 2 are still in place.
    answerVersions(Json{{"update", false}}, pack(fileUrl(QStringLiteral("missing.zip")), 3));
    // A new controller over the same folder and preferences stands for the next launch of the
    // application.
    splash::AppUpdateHolder controller(services());
    ASSERT_TRUE(waitUntil([&] { return isFinal(controller.state().status); }, seconds(20)));
    ASSERT_EQ(controller.state().status, AppUpdateStatus::error);
    EXPECT_TRUE(controller.state().canRetry);
    // Version 2 was stored by the block above, so its assets can be used although version 3
    // failed.
    EXPECT_TRUE(controller.state().canContinue);
    controller.continueWithPresentAssets();
    ASSERT_TRUE(waitUntil([&] { return controller.state().status != AppUpdateStatus::open; }, seconds(20)));
    // Going on skips the failed pack and runs the remaining steps to the usual decision; no
    // account is signed in, hence the login.
    EXPECT_EQ(controller.state().status, AppUpdateStatus::navigateToLogin);
    EXPECT_EQ(readAssetsVersion(*prefs), 2);  // asked for again at the next start
}

// A structure file that cannot be imported is asked for again: the retry mends it.
TEST_F(SplashTest, AStructureThatCannotBeImportedIsFetchedAgainOnRetry) {
    answerVersions(pack(makeStructurePack(QStringLiteral("broken.zip"), "{ not json"), 3));
    splash::AppUpdateHolder controller(services());
    ASSERT_TRUE(waitUntil([&] { return isFinal(controller.state().status); }, seconds(20)));
    ASSERT_EQ(controller.state().status, AppUpdateStatus::error);
    // The same panel serves a failed import. No assets were ever unpacked here, so only the retry
    // is open.
    EXPECT_TRUE(controller.state().canRetry);
    EXPECT_FALSE(controller.state().canContinue);
    // The version is recorded only after a successful import. Had 3 been saved with the download,
    // the next check would report the broken structure as present.
    EXPECT_EQ(readFormVersion(*prefs), -1);

    // The version is again 3 and only the content differs, so the import must follow from the
    // unrecorded version and not from a higher number.
    answerVersions(pack(makeStructurePack(QStringLiteral("good.zip")), 3));
    controller.retry();
    // Any status other than open ends this wait, a second error included; the next line tells
    // which one it was.
    ASSERT_TRUE(waitUntil([&] { return controller.state().status != AppUpdateStatus::open; }, seconds(20)));
    EXPECT_EQ(controller.state().status, AppUpdateStatus::navigateToLogin);
    EXPECT_EQ(readFormVersion(*prefs), 3);
}
