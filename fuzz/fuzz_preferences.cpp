// Preferences as they are read back at start: the stored settings row of the account (lock,
// wallpaper, list kinds) read from its record bytes, or the preference file read through the
// start-up readers (the first byte picks). A damaged row may only fail as the store's error.

#include <QFile>
#include <QTemporaryDir>
#include <span>

#include "common/app_preferences.h"
#include "common/preferences.h"
#include "data/db/record_codec.h"
#include "data/store/store_error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    kelvaro::fuzz::startProcess(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace kelvaro;
    if (size < 1) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        try {
            const store::RecordView view(rest);
            db::Settings settings;
            // No device key: a sealed passcode reads as unopenable, which is what a stranger sees.
            db::readRecordFields(view, settings, nullptr);
        } catch (const store::StoreError &) {
        }
        return 0;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prefs.ini"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char *>(rest.data()), static_cast<qint64>(rest.size()));
    }
    Preferences prefs(file);
    readFormVersion(prefs);
    readAssetsVersion(prefs);
    readWallpapersVersion(prefs);
    isMultiWindowModeEnabled(prefs);
    readBoolSetting(prefs, QStringLiteral("night_mode"));
    prefs.readInt(QStringLiteral("taskbarColor"));
    prefs.readString(QStringLiteral("db_version"));
    applyBuildRule(prefs);
    readAppBuild(prefs);
    return 0;
}
