#include "network/version/version_records.h"

#include <cmath>
#include <cstdint>

#include "common/config.h"

namespace kelvaro {

using Json = nlohmann::ordered_json;

namespace {

std::optional<double> optionalNumber(const Json &json, const char *key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return std::nullopt;
    if (!it->is_number()) {
        throw Json::type_error::create(302, std::string("'") + key + "' is not a number", &*it);
    }
    return it->get<double>();
}

std::optional<std::string> optionalText(const Json &json, const char *key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return std::nullopt;
    return it->get<std::string>();
}

void putNumber(Json &json, const char *key, const std::optional<double> &value) {
    if (!value) return;
    double whole = 0.0;
    if (std::modf(*value, &whole) == 0.0 && std::fabs(*value) < 9.0e15) {
        json[key] = static_cast<std::int64_t>(*value);
    } else {
        json[key] = *value;
    }
}

bool isWhole(const std::optional<double> &value) {
    double whole = 0.0;
    return value.has_value() && std::isfinite(*value) && std::modf(*value, &whole) == 0.0;
}

const Json &requireObject(const Json &json) {
    if (!json.is_object()) throw Json::type_error::create(302, "record is not an object", &json);
    return json;
}

}  // namespace

Wallpaper Wallpaper::fromJson(const Json &json) {
    requireObject(json);
    Wallpaper w;
    w.name = optionalText(json, "name");
    w.type = optionalNumber(json, "type");
    w.width = optionalNumber(json, "width");
    w.height = optionalNumber(json, "height");
    w.active = json.at("active").get<bool>();
    return w;
}

Json Wallpaper::toJson() const {
    Json json = Json::object();
    if (name) json["name"] = *name;
    putNumber(json, "type", type);
    putNumber(json, "width", width);
    putNumber(json, "height", height);
    json["active"] = active;
    return json;
}

bool Wallpaper::isStorable() const {
    return isWhole(type) && isWhole(width) && isWhole(height);
}

AssetPack AssetPack::fromJson(const Json &json) {
    requireObject(json);
    AssetPack pack;
    pack.id = json.at("_id").get<std::string>();
    pack.url = optionalText(json, "url");
    pack.version = optionalNumber(json, "version");
    const auto walls = json.find("walls");
    if (walls != json.end() && !walls->is_null()) {
        if (!walls->is_array()) throw Json::type_error::create(302, "'walls' is not an array", &*walls);
        std::vector<Wallpaper> list;
        list.reserve(walls->size());
        for (const Json &entry : *walls) list.push_back(Wallpaper::fromJson(entry));
        pack.walls = std::move(list);
    }
    pack.sha256 = optionalText(json, "sha256");
    return pack;
}

Json AssetPack::toJson() const {
    Json json = Json::object();
    json["_id"] = id;
    if (url) json["url"] = *url;
    putNumber(json, "version", version);
    if (walls) {
        Json list = Json::array();
        for (const Wallpaper &w : *walls) list.push_back(w.toJson());
        json["walls"] = std::move(list);
    }
    if (sha256) json["sha256"] = *sha256;
    return json;
}

int AssetPack::versionOrZero() const {
    if (!version || !std::isfinite(*version)) return 0;
    return static_cast<int>(std::trunc(*version));
}

UpdateEntry UpdateEntry::fromJson(const Json &json) {
    requireObject(json);
    UpdateEntry entry;
    entry.update = json.at("update").get<bool>();
    const auto data = json.find("data");
    if (data != json.end() && !data->is_null()) entry.data = AssetPack::fromJson(*data);
    return entry;
}

Json UpdateEntry::toJson() const {
    Json json = Json::object();
    json["update"] = update;
    if (data) json["data"] = data->toJson();
    return json;
}

VersionCheckResult VersionCheckResult::fromJson(const Json &json) {
    requireObject(json);
    VersionCheckResult result;
    result.structureVersion = UpdateEntry::fromJson(json.at("structure_version"));
    result.assetsVersion = UpdateEntry::fromJson(json.at("assets_version"));
    result.wallpapersVersion = UpdateEntry::fromJson(json.at("wallpapers_version"));
    result.appVersion = UpdateEntry::fromJson(json.at("app_version"));
    return result;
}

Json VersionCheckResult::toJson() const {
    Json json = Json::object();
    json["structure_version"] = structureVersion.toJson();
    json["assets_version"] = assetsVersion.toJson();
    json["wallpapers_version"] = wallpapersVersion.toJson();
    json["app_version"] = appVersion.toJson();
    return json;
}

Json versionCheckBody(int assetsVersion, int structureVersion, int wallpapersVersion) {
    Json body = Json::object();
    body["application_version"] = config::kBuildNumber;
    body["assets_version"] = assetsVersion;
    body["structure_version"] = structureVersion;
    body["wallpapers_version"] = wallpapersVersion;
    body["platform"] = config::kPlatformCode;
    return body;
}

std::optional<VersionCheckResult> readVersionAnswer(const Json &answer) {
    if (!answer.is_object()) return std::nullopt;
    const auto data = answer.find("data");
    if (data == answer.end() || data->is_null()) return std::nullopt;
    return VersionCheckResult::fromJson(*data);
}

bool isValidWallpaperList(const AssetPack &pack) {
    if (!pack.walls) return false;
    for (const Wallpaper &w : *pack.walls) {
        if (!w.isStorable()) return false;
    }
    return true;
}

}  // namespace kelvaro
