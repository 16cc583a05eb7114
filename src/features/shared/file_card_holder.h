#pragma once
// What a file card reads from the store, so that the card itself only shows its file: the count
// of the file's counterparts, the file read again once a page the card opened has closed, and
// the look the cards take from the stored settings. Store failures are logged and read as none.
//
//   const FileCardHolder cards(context->local);
//   if (const auto count = cards.countMatches(item.file)) ...

#include <cstdint>
#include <optional>

#include "data/db/json_maps.h"
#include "features/shared/file_card_looks.h"
#include "features/shared/file_list_state.h"

namespace kelvaro::sync {
class LocalStore;
}

namespace kelvaro::file_views {

class FileCardHolder {
public:
    // Without a store nothing is read.
    explicit FileCardHolder(sync::LocalStore *local) : local_(local) {}

    // The stored files the file matches (0 for a file without prices).
    std::optional<std::int64_t> countMatches(const db::File &file) const;
    // The item read again by its local id. On a related-files list a file without a visit result
    // of its own takes its pair's stored one, or keeps the item's when that read fails. None when
    // the file is no longer stored.
    std::optional<db::FileItem> readAgain(const db::FileItem &item, const FileListState &state) const;
    FileCardLook look() const;

private:
    sync::LocalStore *local_ = nullptr;
};

}  // namespace kelvaro::file_views
