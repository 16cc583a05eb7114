#pragma once
// The thread pages' uploads when their caller gave none: through the media uploader of the user
// signed in at the time of the upload (none signed in: the upload has no tokens and fails).

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

#include "common/widgets/chat/message_thread_view.h"

namespace kelvaro {
class ApiHub;
namespace sync {
class LocalStore;
}
}  // namespace kelvaro

namespace kelvaro {

// Uploads a recording (upload kind 3) and gives its address; none when it failed.
using VoiceUpload = std::function<QCoro::Task<std::optional<QString>>(QString path)>;

// Sets hooks.uploadMedia when it is empty; the hub and store must outlive the page.
void useSignedInUpload(ThreadPageHooks &hooks, ApiHub *hub, sync::LocalStore *local);
// The voice upload of both threads; the hub and store must outlive the holder.
VoiceUpload signedInVoiceUpload(ApiHub *hub, sync::LocalStore *local);

}  // namespace kelvaro
