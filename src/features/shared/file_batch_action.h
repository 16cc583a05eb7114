#pragma once
// One action on one file, as the file list's card menu and the details page's menus build it: the
// request FileRequests carries out (data/sync/file_requests.h).

#include "data/sync/file_requests.h"

namespace kelvaro::file_views {

using FileActionValue = sync::FileRequestValue;
using FileBatchAction = sync::FileRequest;

}  // namespace kelvaro::file_views
