#pragma once
// The preference keys that record the versions of the start-up data and the build that
// last ran, and the readers and writers over them.

#include <optional>

#include "common/preferences.h"

namespace kelvaro {

// None when the key was never stored.
std::optional<bool> readBoolSetting(const Preferences &prefs, const QString &key);

// Integer keys read as -1 when absent.
int readFormVersion(const Preferences &prefs);
int readAssetsVersion(const Preferences &prefs);
int readWallpapersVersion(const Preferences &prefs);
int readAppBuild(const Preferences &prefs);

void saveFormVersion(Preferences &prefs, int version);
void saveAssetsVersion(Preferences &prefs, int version);
void saveWallpapersVersion(Preferences &prefs, int version);
void saveAppBuild(Preferences &prefs, int build);

// True when never stored.
bool isMultiWindowModeEnabled(const Preferences &prefs);

// The build rule of every start that reaches it: stores this build as `app_build` and
// gives true when the stored build is older than 210 (not -1), so the caller marks the
// signed-in owner account as not synchronised.
bool applyBuildRule(Preferences &prefs);

}  // namespace kelvaro
