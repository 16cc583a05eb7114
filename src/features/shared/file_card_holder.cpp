/*
 * Runs the cards' store queries through a borrowed store pointer, testing it for null before it is
 * used. The count and the repeated read catch std::exception here, while the look leaves that to
 * currentCardLook. No result is kept between calls.
 */
#include "features/shared/file_card_holder.h"

#include <QtDebug>

#include "common/widgets/palette.h"
#include "data/sync/query/file_list_services.h"

namespace kelvaro::file_views {

std::optional<std::int64_t> FileCardHolder::countMatches(const db::File &file) const {
    if (local_ == nullptr) return std::nullopt;
    db::File counted = file;
    try {
        return sync::countMatchingFiles(local_->entityBox<sync::FileRepository>(), counted);
    } catch (const std::exception &e) {
        qWarning().noquote() << "file card: counterparts not counted:" << e.what();
        return std::nullopt;
    }
}

std::optional<db::FileItem> FileCardHolder::readAgain(const db::FileItem &item,
                                                      const FileListState &state) const {
    // An id of 0 is taken as a file that was never stored, so no query runs for it.
    if (local_ == nullptr || item.file.id == 0) return std::nullopt;
    std::optional<db::FileItem> fresh;
    try {
        fresh = sync::getFileById(local_->entityBox<sync::FileRepository>(), item.file.id);
    } catch (const std::exception &e) {
        qWarning().noquote() << "file card: file not read again:" << e.what();
        return std::nullopt;
    }
    if (!fresh) return std::nullopt;
    // A result the fresh item already carries wins; the pair's result is looked up only to fill a
    // gap.
    if (const auto &source = state.matchSource; source && !fresh->visitResult) {
        try {
            fresh->visitResult =
                sync::matchVisitResult(local_->entityBox<sync::FileRepository>(), fresh->file,
                                       source->file.serverId.value_or(QString()));
        } catch (const std::exception &e) {
            qWarning().noquote() << "file card: visit result not read:" << e.what();
            // The file itself was read, so only the visit result falls back to the old value and
            // the other fresh fields are kept.
            fresh->visitResult = item.visitResult;
        }
    }
    return fresh;
}

FileCardLook FileCardHolder::look() const {
    if (local_ != nullptr) return currentCardLook(*local_);
    FileCardLook look;
    look.night = nightMode();
    return look;
}

}  // namespace kelvaro::file_views
