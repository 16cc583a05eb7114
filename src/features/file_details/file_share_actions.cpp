/*
 * Carries out a file's share actions: the text goes to the shared copy helper, and the photos pass
 * through one common step that copies cached images into a folder. Sharing and saving differ in
 * the folder they name and in what they do with the copied paths. Nothing is downloaded here, so a
 * photo that is not in the image cache is left out.
 */
#include "features/file_details/file_share_actions.h"

#include <QFile>

#include "common/media_cache.h"
#include "common/widgets/info_sheet.h"
#include "common/widgets/toast.h"
#include "data/sync/file_record/share_text.h"
#include "features/shared/copy_or_share.h"
#include "platform/shell_links.h"

namespace kelvaro {

namespace {

struct PhotoCopy {
    QString path;
    QString extension;
};

// Each photo of the file that is in the image cache, copied into the folder unless it is there.
std::vector<PhotoCopy> copyCachedPhotos(const db::File &file, const QString &folder) {
    std::vector<PhotoCopy> out;
    if (!file.documents || folder.isEmpty()) return out;
    for (const QString &address : *file.documents) {
        if (!isFilePhotoAddress(address)) continue;
        const QString source = imageCachePath(address);
        if (!QFile::exists(source)) continue;
        const QString extension = fileExtension(address);
        // The check below relies on one address giving the same name on every run; that is how an
        // earlier copy is found.
        const QString target = folder + QLatin1Char('/') + imageCacheName(address) + extension;
        // QFile::copy refuses to overwrite, so an existing target counts as done and a failed copy
        // drops just that photo.
        if (!QFile::exists(target) && !QFile::copy(source, target)) continue;
        out.push_back({target, extension});
    }
    return out;
}

}  // namespace

bool isFilePhotoAddress(const QString &address) {
    const QString extension = fileExtension(address);
    return extension == u".jpg" || extension == u".jpeg" || extension == u".png";
}

void copyFileShareText(QWidget *context, const FileShareSheetData &data) {
    if (!context || !data.local) return;
    copyOrShareText(sync::buildFileShareText(data.item, data.scope, *data.local), context);
}

std::vector<platform::SharedFile> shareFilePhotos(const FileShareSheetData &data) {
    std::vector<platform::SharedFile> files;
    for (const PhotoCopy &c : copyCachedPhotos(data.item.file, kelvaroDocumentsFolder()))
        files.push_back({c.path, QStringLiteral("image/") + c.extension.mid(1)});
    platform::shareFiles(files);
    return files;
}

QStringList saveFilePhotos(QWidget *context, const FileShareSheetData &data) {
    QStringList saved;
    // Leaving here keeps the toast below for files that do have a list.
    if (!data.item.file.documents) return saved;
    const QString folder = kelvaroDownloadsFolder();
    for (const PhotoCopy &c : copyCachedPhotos(data.item.file, folder)) saved.append(c.path);
    // The copying is already done, so a null context costs the messages and not the photos.
    if (!context) return saved;
    if (saved.isEmpty()) {
        showToast(kNoPhotoDownloaded, true);
        return saved;
    }
    InfoSheet sheet;
    sheet.title = kPhotosSavedTitle;
    sheet.text = kPhotosSavedText;
    sheet.buttonText = kPhotosSavedButton;
    sheet.onButton = [folder] { platform::openLocalFolder(folder); };
    showInfoSheet(std::move(sheet), context);
    return saved;
}

}  // namespace kelvaro
