#pragma once
// The quick search of the local store: a file by its automatic code, and the route arguments
// of the free-text and manual-identifier searches that the file list evaluates.
//
//   if (auto file = findFileByCode(files, "۱۲۳")) open(foundFileDetailsArgs(file->id));
//   else showToast(kFileCodeNotFound);

#include <optional>

#include "data/sync/file_list_args.h"
#include "data/sync/repositories.h"

namespace kelvaro::sync {

inline const QString kFileCodeNotFound = QStringLiteral("فایلی با این کد پیدا نشد!");

// The file of the signed-in user's owning account with that automatic code, as far as the user
// may see it. The text is trimmed and its digits made ASCII; a text that is no number looks for
// code −1, which no file has.
std::optional<db::File> findFileByCode(const FileRepository &files, const QString &text);

// The free-text search: files whose texts hold the text (bin left out), titled by the text.
FileListArgs freeTextSearchArgs(const QString &text);
// The manual-identifier search for the (trimmed) identifier: files whose identifier contains it,
// the bin included, with the empty-result picture.
FileListArgs buildCodeSearchFilter(const QString &identifier);
// The details of one found file.
FileDetailsArgs foundFileDetailsArgs(Id fileId);
// The advanced search opened from the quick search: no filters, the trade may change.
FileFilterArgs advancedSearchArgs();

// The query map of each route: "query" for file_list and filter, "params" for file_details.
QMap<QString, QString> fileListQuery(const FileListArgs &args);
QMap<QString, QString> fileDetailsQuery(const FileDetailsArgs &args);
QMap<QString, QString> fileFilterQuery(const FileFilterArgs &args);

}  // namespace kelvaro::sync
