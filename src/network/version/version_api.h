#pragma once
// The service's version check over the REST client.

#include <QCoro/QCoroTask>
#include <chrono>
#include <optional>

#include "network/api_client.h"
#include "network/version/version_records.h"

namespace kelvaro {

class VersionApi {
public:
    explicit VersionApi(ApiClient &client) : client_(client) {}

    // POST "version/check", version 1, with the versions held locally. None when the client
    // gave no answer or the answer has no `data`; throws nlohmann::json::exception when
    // `data` is not a whole result.
    QCoro::Task<std::optional<VersionCheckResult>> checkVersion(int assetsVersion, int structureVersion,
                                                                int wallpapersVersion);

private:
    ApiClient &client_;
};

class VersionClient {
public:
    explicit VersionClient(ApiClient &client) : api_(client) {}

    // The version check, waited for at most `limit`; an answer later than that counts as
    // none (the request itself runs on and its answer is dropped).
    QCoro::Task<std::optional<VersionCheckResult>> requestVersions(
        int assetsVersion, int structureVersion, int wallpapersVersion,
        std::chrono::milliseconds limit = std::chrono::seconds(5));

private:
    VersionApi api_;
};

}  // namespace kelvaro
