#include "data/sync/quick_search.h"

#include "common/digits.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

std::optional<db::File> findFileByCode(const FileRepository &files, const QString &text) {
    return findRecordByIdText(files, toAsciiDigits(text.trimmed()));
}

}  // namespace kelvaro::sync
