#include "features/shared/thread_upload.h"

#include <memory>

#include "data/sync/account_scope.h"
#include "data/sync/store_access.h"
#include "network/media_upload.h"

namespace kelvaro {

void useSignedInUpload(ThreadPageHooks &hooks, ApiHub *hub, sync::LocalStore *local) {
    if (hooks.uploadMedia) return;
    ApiHub *h = hub;
    sync::LocalStore *l = local;
    hooks.uploadMedia = [h, l](MediaUploadLinkRef link) -> QCoro::Task<std::optional<QString>> {
        auto media = std::make_shared<MediaService>(*h, [l]() -> std::optional<SessionTokens> {
            if (!sync::currentUser(*l)) return std::nullopt;
            return sync::signedInTokens(*l);
        });
        auto pending = uploadMediaItem(std::move(media), std::move(link), {});
        auto address = co_await std::move(pending);
        co_return address;
    };
}

}  // namespace kelvaro
