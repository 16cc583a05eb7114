/*
 * Builds the upload functions the thread pages and holders fall back on, each making a fresh
 * uploader per call with tokens read through a callback, so a change of user between two uploads
 * is followed.
 */
#include "features/shared/thread_upload.h"

#include <memory>

#include "data/sync/account_scope.h"
#include "data/sync/store_access.h"
#include "network/media_upload.h"

namespace kelvaro {

namespace {

constexpr int kVoiceUploadKind = 3;

std::function<std::optional<SessionTokens>()> signedInTokensOf(sync::LocalStore *local) {
    return [local]() -> std::optional<SessionTokens> {
        if (!sync::currentUser(*local)) return std::nullopt;
        return sync::signedInTokens(*local);
    };
}

}  // namespace

// An upload the caller has set is kept.
void useSignedInUpload(ThreadPageHooks &hooks, ApiHub *hub, sync::LocalStore *local) {
    if (hooks.uploadMedia) return;
    ApiHub *h = hub;
    sync::LocalStore *l = local;
    hooks.uploadMedia = [h, l](MediaUploadLinkRef link) -> QCoro::Task<std::optional<QString>> {
        // The captures live in the lambda, not in the coroutine, so they are read before the first
        // co_await and not after it.
        auto media = std::make_shared<MediaUploader>(*h, signedInTokensOf(l));
        auto pending = uploadMediaItem(std::move(media), std::move(link), {});
        auto address = co_await std::move(pending);
        co_return address;
    };
}

VoiceUpload signedInVoiceUpload(ApiHub *hub, sync::LocalStore *local) {
    return [hub, local](QString path) -> QCoro::Task<std::optional<QString>> {
        // A local of the coroutine, so the uploader lives until the awaited upload has answered.
        MediaUploader media(*hub, signedInTokensOf(local));
        auto pending = media.uploadFileOrBytes(kVoiceUploadKind, std::move(path), std::nullopt, UploadCallbacks{});
        auto address = co_await std::move(pending);
        co_return address;
    };
}

}  // namespace kelvaro
