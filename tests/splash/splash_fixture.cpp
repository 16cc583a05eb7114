/*
 * Gives each splash test its own temporary folder, open local store, preferences, API client and
 * service scope, then lets it run the start-up and look at the results. Packs are written into a
 * served folder whose path is posted to the service during set-up, and are fetched through URLs
 * under the same scope. A test makes its packs and posts the version answer first, then calls
 * runSplash, which returns the states seen, and can read the requested paths afterwards.
 */
#include "splash_fixture.h"

#include <QDir>

#include "common/archive.h"
#include "data/sync/store_access.h"
#include "../updates/zip_fixture.h"
#include "run_task.h"
#include "test_env.h"

namespace kelvaro::test {

// The cards overlap on purpose: input 10 and toggle "rooms" 1 appear in both with different
// fields, and only the first card has a stepper. The import tests count rows by these ids and
// keys, so a change here changes their numbers.
const char *const kStructureJson = R"([
  {"trade_type": 1, "property_type": 2, "title": "فروش آپارتمان", "single_select": 1,
   "inputs": [{"id": 10, "key": "area", "parent_key": "info", "title": "متراژ", "request_title": "متراژ",
               "input_type": 1, "filter_type": null, "max_length": 5, "filter": 1}],
   "toggles": [{"key": 1, "parent_key": "rooms", "title": "یک خواب", "request_title": "یک خواب",
                "attachedToggles": [{"key": 3, "parent_key": "extra", "title": "انباری", "request_title": "انباری"}]}],
   "stepper": {"id": 11, "key": "floor", "parent_key": "info", "title": "طبقه", "request_title": "طبقه",
               "max_length": 2, "filter": 0}},
  {"trade_type": 3, "property_type": 2, "title": "رهن آپارتمان", "single_select": 2,
   "inputs": [{"id": 10, "key": "other", "parent_key": "x", "title": "دیگر", "request_title": "دیگر",
               "max_length": 9, "currency": 1, "filter": 0}],
   "toggles": [{"key": 1, "parent_key": "rooms", "title": "نام دیگر", "request_title": "نام دیگر",
                "attachedInputs": [{"id": 12, "key": "rooms_count", "parent_key": "rooms", "title": "تعداد",
                                    "request_title": "تعداد", "max_length": 1, "single_line": 1, "filter": 1}]}]}
])";

// Any status other than open ends a run, including the ones that report a failure.
bool isFinal(AppUpdateStatus status) {
    return status != AppUpdateStatus::open;
}

void SplashTest::SetUp() {
    // A failed ASSERT in set-up skips the test body but TearDown still runs, which is why TearDown
    // checks that the store exists.
    ASSERT_TRUE(appSupport.isValid());
    scope = uniqueScope();
    served = appSupport.path() + QStringLiteral("/served");
    QDir().mkpath(served);
    // The store and the served packs sit in sibling folders under one temporary root, so neither
    // shows up among the other's files.
    local = std::make_unique<sync::LocalStore>(appSupport.path() + QStringLiteral("/support"));
    sync::openLocalStore(*local, true);
    ASSERT_TRUE(local->isOpen());
    // The preferences file's path comes from the store, so the store is created first.
    prefs = std::make_unique<Preferences>(local->preferencesFile());

    ApiClient::Callbacks callbacks;
    callbacks.saveTokens = [](const QString &, const QString &) {};
    callbacks.signOut = [] {};
    // The only callback that records something; tests read the collected texts from shownMessages.
    callbacks.showMessage = [this](const QString &text) { shownMessages << text; };
    callbacks.saveServerTimestamp = [](std::optional<qint64>) {};
    callbacks.isConnectionJoined = [] { return true; };
    // Left alive on purpose: a request given up on by its waiter still finishes later.
    client = new ApiClient(serviceBaseUrl(scope), ApiClient::defaultExemptPaths(), callbacks);
    // Tells the service which folder to serve packs from. The scope keeps this setting apart from
    // that of other tests.
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                   Json{{"data", {{"updates", {{"folder", served.toStdString()}}}}}});
}

void SplashTest::TearDown() {
    if (local) local->close();
}

QString SplashTest::fileUrl(const QString &name) const {
    return serviceBaseUrl(scope) + QStringLiteral("files/") + name;
}

QString SplashTest::makeStructurePack(const QString &name, const QByteArray &json) const {
    // The entry path db_structure/database.json, the pkware cipher and the shared archive password
    // together form the structure pack. The folder has an entry of its own ahead of the file.
    writeZip(
        served + QLatin1Char('/') + name,
        {{QStringLiteral("db_structure/"), {}, true}, {QStringLiteral("db_structure/database.json"), json}},
        ZipCipher::pkware, archive::archivePassword());
    return fileUrl(name);
}

QString SplashTest::makeAssetsPack(const QString &name) const {
    // Two layers: the assets go into an inner archive made without a cipher, which becomes the
    // single entry of an AES-encrypted outer one. Reading an asset therefore takes two unpacking
    // steps.
    const QByteArray inner = zipBytes({{QStringLiteral("lottie/"), {}, true},
                                        {QStringLiteral("lottie/anim_logo_roll.json"), "{}"},
                                        {QStringLiteral("lottie/anim_logo_roll_down.json"), "{}"},
                                        {QStringLiteral("image/"), {}, true},
                                        {QStringLiteral("image/wallpaper/"), {}, true},
                                        {QStringLiteral("image/wallpaper/w1.webp"), "webp"}});
    writeZip(served + QLatin1Char('/') + name, {{QStringLiteral("inner.zip"), inner}}, ZipCipher::aes256,
              archive::archivePassword());
    return fileUrl(name);
}

Json SplashTest::pack(const QString &url, std::optional<int> version) {
    // The id is built from the last part of the URL: one ending in files/a.zip gives "pack-a.zip".
    Json data = {{"_id", "pack-" + url.section(QLatin1Char('/'), -1).toStdString()},
                 {"url", url.toStdString()}};
    // Without a version the key is left out altogether, not sent as null.
    if (version) data["version"] = *version;
    return Json{{"update", true}, {"data", data}};
}

void SplashTest::answerVersions(const Json &structure, const Json &assets, const Json &wallpapers,
                                const Json &app) const {
    // The four parts are passed on as given, so a test can also hand in a malformed or empty one.
    const Json answer = {{"structure_version", structure},
                         {"assets_version", assets},
                         {"wallpapers_version", wallpapers},
                         {"app_version", app}};
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                   Json{{"data", {{"version", answer}}}});
}

db::User SplashTest::signIn(std::optional<bool> syncData) {
    db::User user;
    user.serverId = QStringLiteral("owner-1");
    user.accountKind = db::AccountKind::user;
    user.current = true;
    user.loggedIn = true;
    user.syncData = syncData;
    // The row has to be in the store before loadCurrentUser, which works from the store and is not
    // given this object.
    sync::saveEntityWithRelations(local->entityBox<sync::UserRepository>(), user);
    sync::loadCurrentUser(*local);
    return user;
}

splash::SplashServices SplashTest::services() {
    // The bundle borrows plain pointers to the fixture's members, so it is usable only while the
    // fixture lives.
    splash::SplashServices s;
    s.apiClient = client;
    s.localStore = local.get();
    s.preferences = prefs.get();
    s.network = &network;
    // The flag is read when the check is called, not when the bundle is built, so a test can
    // change the answer in between.
    s.isServiceReachable = [this]() -> QCoro::Task<bool> {
        const bool answer = reachable;
        co_return answer;
    };
    s.showUpdatePrompt = [this](const QString &url) { promptedUrls.push_back(url); };
    s.folders.assetsRoot = local->appSupportFolder() + QStringLiteral("/cache/assets");
    s.folders.cache = local->appSupportFolder() + QStringLiteral("/cache");
    // Short pauses keep a run quick while still passing through the waiting steps.
    s.importPause = std::chrono::milliseconds(30);
    s.startPause = std::chrono::milliseconds(10);
    return s;
}

std::vector<AppUpdateState> SplashTest::runSplash(std::chrono::milliseconds settle, std::function<bool()> stopped) {
    // Declared before the controller and so destroyed after it; the signal handler below writes
    // here for as long as the controller lives.
    std::vector<AppUpdateState> states;
    splash::AppUpdateHolder controller(services());
    // Only changes signalled after this connection are recorded; the state the controller starts
    // with is not in the list.
    QObject::connect(&controller, &splash::AppUpdateHolder::stateChanged, &controller,
                     [&] { states.push_back(controller.state()); });
    const auto finished = [&] { return !states.empty() && isFinal(states.back().status); };
    if (stopped) {
        // On a busy machine the failure may take its time; once it is in, a short quiet shows
        // that nothing follows it.
        waitUntil([&] { return finished() || stopped(); }, std::chrono::milliseconds(10000));
        // Entered after a stop as well as after a final status. If a final status is already there
        // the wait has nothing to do; otherwise 200 ms are left for one to follow.
        waitUntil(finished, std::chrono::milliseconds(200));
    } else {
        // A start that stops without a final status is seen as quiet for `settle`.
        waitUntil(finished, settle);
    }
    return states;
}

std::vector<QString> SplashTest::requestPaths() const {
    std::vector<QString> paths;
    // Paths are returned relative to the scope: with scope "abc", "/t/abc/files/a.zip" becomes
    // "/files/a.zip". A path without the prefix is kept whole.
    const QString prefix = QStringLiteral("/t/") + scope;
    for (const Json &r : serviceRequests(scope)) {
        // A download may ask for the length first; the fetches are what counts.
        if (r.value("method", std::string()) == "HEAD") continue;
        QString p = QString::fromStdString(r.value("path", std::string()));
        if (p.startsWith(prefix)) p = p.mid(prefix.size());
        paths.push_back(p);
    }
    return paths;
}

}  // namespace kelvaro::test
