#pragma once
// The share sheet actions of a file's details page that need no other page: copying the share
// text, sharing the file's photos and saving them into Downloads.

#include <QWidget>
#include <vector>

#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"
#include "platform/share_sheet.h"

namespace kelvaro {

struct FileShareSheetData {
    db::FileItem item;
    sync::AccountScope scope;
    sync::LocalStore *local = nullptr;
};

inline const QString kPhotosSavedTitle = QStringLiteral("دانلود تصاویر");
inline const QString kPhotosSavedText = QStringLiteral("تصاویر فایل با موفقیت ذخیره شدند");
inline const QString kPhotosSavedButton = QStringLiteral("نمایش");
inline const QString kNoPhotoDownloaded = QStringLiteral("هنوز هیچ تصویری از این فایل دانلود نشده است.");

// A photo of a file: an address whose extension is exactly ".jpg", ".jpeg" or ".png".
bool isFilePhotoAddress(const QString &address);

// The share text to the clipboard with the copied toast, which offers to share it too.
void copyFileShareText(QWidget *context, const FileShareSheetData &data);
// The photos already in the image cache, copied into Documents/kelvaro (once), offered
// together; gives what was offered.
std::vector<platform::SharedFile> shareFilePhotos(const FileShareSheetData &data);
// The photos already in the image cache, copied into Downloads/kelvaro (once). The saved sheet,
// whose button opens the folder, shows when at least one photo is there; else a toast says
// none is downloaded yet. A file without a media list does nothing. Gives the saved paths.
QStringList saveFilePhotos(QWidget *context, const FileShareSheetData &data);

}  // namespace kelvaro
