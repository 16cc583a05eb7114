/*
 * Reads and writes the start-up version numbers, the window mode and the last build through fixed
 * preference keys. Each key is named once here, so its reader and writer cannot drift apart.
 */
#include "common/app_preferences.h"

#include "common/config.h"

namespace kelvaro {

namespace {
// These strings name values already stored on users' machines; with a changed key the old number
// is no longer found and reads as -1.
const QString kFormVersion = QStringLiteral("form_version");
const QString kAssetsVersion = QStringLiteral("assets_version");
const QString kWallpapersVersion = QStringLiteral("wallpapers_version");
const QString kAppBuild = QStringLiteral("app_build");
const QString kMultiWindowMode = QStringLiteral("multiWindowMode");
}  // namespace

std::optional<bool> readBoolSetting(const Preferences &prefs, const QString &key) {
    return prefs.readBool(key);
}

int readFormVersion(const Preferences &prefs) {
    return prefs.readInt(kFormVersion);
}
int readAssetsVersion(const Preferences &prefs) {
    return prefs.readInt(kAssetsVersion);
}
int readWallpapersVersion(const Preferences &prefs) {
    return prefs.readInt(kWallpapersVersion);
}
int readAppBuild(const Preferences &prefs) {
    return prefs.readInt(kAppBuild);
}

void saveFormVersion(Preferences &prefs, int version) {
    prefs.writeInt(kFormVersion, version);
}
void saveAssetsVersion(Preferences &prefs, int version) {
    prefs.writeInt(kAssetsVersion, version);
}
void saveWallpapersVersion(Preferences &prefs, int version) {
    prefs.writeInt(kWallpapersVersion, version);
}
void saveAppBuild(Preferences &prefs, int build) {
    prefs.writeInt(kAppBuild, build);
}

bool isMultiWindowModeEnabled(const Preferences &prefs) {
    return readBoolSetting(prefs, kMultiWindowMode).value_or(true);
}

bool applyBuildRule(Preferences &prefs) {
    const int stored = readAppBuild(prefs);
    // A stored 209 gives true unless it is this very build; 210 and above give false, and so does
    // -1, where no build was recorded.
    const bool clearSync = stored != -1 && stored != config::kBuildNumber && stored < 210;
    // Saved after the comparison, so a second call finds this build stored and gives false.
    saveAppBuild(prefs, config::kBuildNumber);
    return clearSync;
}

}  // namespace kelvaro
