#pragma once
// The thread pages' composer upload when their caller gave none: the media service of the user
// signed in at the time of the upload (none signed in: the upload has no tokens and fails).

#include "common/widgets/chat/message_thread_view.h"

namespace kelvaro {
class ApiHub;
namespace sync {
class LocalStore;
}
}  // namespace kelvaro

namespace kelvaro {

// Sets hooks.uploadMedia when it is empty; the hub and store must outlive the page.
void useSignedInUpload(ThreadPageHooks &hooks, ApiHub *hub, sync::LocalStore *local);

}  // namespace kelvaro
