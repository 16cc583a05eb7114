#include "network/version/version_api.h"

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <exception>
#include <memory>

#include "network/downloads/app_update.h"

namespace kelvaro {

QCoro::Task<std::optional<VersionCheckResult>> VersionApi::checkVersion(int assetsVersion,
                                                                        int structureVersion,
                                                                        int wallpapersVersion) {
    ApiRequestOptions options;
    options.version = 1;
    options.method = QStringLiteral("POST");
    options.data = versionCheckBody(assetsVersion, structureVersion, wallpapersVersion);
    const std::optional<Json> answer = co_await client_.apiRequest(QStringLiteral("version/check"), options);
    if (!answer) co_return std::nullopt;
    std::optional<VersionCheckResult> result = readVersionAnswer(*answer);
    // The archive the answer offers is run only when its bytes are those the answer names.
    if (result && result->appVersion.offersPack()) {
        const AssetPack &app = *result->appVersion.data;
        downloads::expectUpdateChecksum(QString::fromStdString(app.urlOrEmpty()),
                                        QString::fromStdString(app.sha256.value_or(std::string())));
    }
    co_return result;
}

namespace {

struct Pending {
    bool done = false;
    std::optional<VersionCheckResult> result;
    std::exception_ptr error;
    QTimer *wake = nullptr;
};

// Runs on by itself when the waiter has given up; the shared state outlives both.
QCoro::Task<> runCheck(VersionApi api, int a, int s, int w, std::shared_ptr<Pending> pending) {
    try {
        pending->result = co_await api.checkVersion(a, s, w);
    } catch (...) {
        pending->error = std::current_exception();
    }
    pending->done = true;
    if (pending->wake != nullptr) pending->wake->start(0);
}

}  // namespace

QCoro::Task<std::optional<VersionCheckResult>> VersionClient::requestVersions(
    int assetsVersion, int structureVersion, int wallpapersVersion, std::chrono::milliseconds limit) {
    auto pending = std::make_shared<Pending>();
    QTimer wake;
    wake.setSingleShot(true);
    pending->wake = &wake;
    wake.start(limit);
    runCheck(api_, assetsVersion, structureVersion, wallpapersVersion, pending);
    if (!pending->done) co_await wake;
    pending->wake = nullptr;
    if (!pending->done) co_return std::nullopt;
    if (pending->error) std::rethrow_exception(pending->error);
    co_return std::move(pending->result);
}

}  // namespace kelvaro
