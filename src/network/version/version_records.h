#pragma once
// The version check: the request the client sends and the records of the service's answer.
// Readers throw nlohmann::json::exception on a missing required key or a key of another
// type; writers add an optional key only when it is set, in insertion order.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kelvaro {

struct Wallpaper {
    std::optional<std::string> name;
    std::optional<double> type;
    std::optional<double> width;
    std::optional<double> height;
    bool active = false;

    static Wallpaper fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    // `type`, `width` and `height` present, as whole numbers: what a stored row needs.
    bool isStorable() const;
};

struct AssetPack {
    std::string id;
    std::optional<std::string> url;
    std::optional<double> version;
    std::optional<std::vector<Wallpaper>> walls;
    // The archive's SHA-256 in hexadecimal, when the service gives one.
    std::optional<std::string> sha256;

    static AssetPack fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    // The version as a whole number (fraction dropped), 0 when the pack has none.
    int versionOrZero() const;
    std::string urlOrEmpty() const { return url.value_or(std::string()); }
};

struct UpdateEntry {
    bool update = false;
    std::optional<AssetPack> data;

    static UpdateEntry fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    // `update` true and a pack given.
    bool offersPack() const { return update && data.has_value(); }
};

struct VersionCheckResult {
    UpdateEntry structureVersion;
    UpdateEntry assetsVersion;
    UpdateEntry wallpapersVersion;
    UpdateEntry appVersion;

    static VersionCheckResult fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};

// The body of POST "version/check": application_version, assets_version,
// structure_version, wallpapers_version, platform, in this order.
nlohmann::ordered_json versionCheckBody(int assetsVersion, int structureVersion, int wallpapersVersion);

// The service's answer read as a result when its `data` is present; none otherwise.
std::optional<VersionCheckResult> readVersionAnswer(const nlohmann::ordered_json &answer);

// A wallpaper pack whose list can replace the stored one: `walls` present and every entry
// storable. Checked before anything is removed, so a bad list leaves the stored one.
bool isValidWallpaperList(const AssetPack &pack);

}  // namespace kelvaro
