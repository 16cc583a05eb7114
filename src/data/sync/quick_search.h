#pragma once
// The quick search of the local store: a file by its automatic code (the free-text and
// manual-identifier searches are file list routes, features/shared/routes/file_routes.h).
//
//   if (auto file = findFileByCode(files, "۱۲۳")) openFileDetails(from, foundFileDetailsArgs(file->id));
//   else showToast(kFileCodeNotFound);

#include <QString>
#include <optional>

#include "data/sync/repositories.h"

namespace kelvaro::sync {

inline const QString kFileCodeNotFound = QStringLiteral("فایلی با این کد پیدا نشد!");

// The file of the signed-in user's owning account with that automatic code, as far as the user
// may see it. The text is trimmed and its digits made ASCII; a text that is no number looks for
// code −1, which no file has.
std::optional<db::File> findFileByCode(const FileRepository &files, const QString &text);

}  // namespace kelvaro::sync
