/*
 * Offers one way to share text and files, with the clipboard as the fallback. The free functions
 * pick a sheet through shareSheet() and forward to it. ClipboardShareSheet supplies the text half
 * itself and takes the file half from ShareSheet::shareFiles, which is defined here too.
 */
#include "platform/share_sheet.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "common/kit_host.h"
#include "platform/shell_links.h"

namespace kelvaro::platform {

void ClipboardShareSheet::shareText(const QString &text) {
    if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

}  // namespace kelvaro::platform

// This desktop's way with files, for every sheet that has no better one.
void kelvaro::ShareSheet::shareFiles(const std::vector<SharedFile> &files) {
    if (files.empty()) return;
    QList<QUrl> urls;
    QStringList paths;
    for (const SharedFile &f : files) {
        urls.append(QUrl::fromLocalFile(f.path));
        paths.append(f.path);
    }
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        auto *data = new QMimeData;
        data->setUrls(urls);
        data->setText(paths.join(QLatin1Char('\n')));
        // The clipboard takes ownership of data, so it is not deleted here.
        clipboard->setMimeData(data);
    }
    // The folder of the first file is opened, even when the others lie elsewhere.
    platform::openLocalFolder(QFileInfo(files.front().path).absolutePath());
}

namespace kelvaro::platform {

ShareSheet &shareSheet() {
    static ClipboardShareSheet clipboard;
    // Read anew on every call, so a newly installed sheet takes effect with the next share.
    ShareSheet *installed = kitHost().share;
    return installed != nullptr ? *installed : clipboard;
}

void shareText(const QString &text) {
    shareSheet().shareText(text);
}

void shareFiles(const std::vector<SharedFile> &files) {
    if (!files.empty()) shareSheet().shareFiles(files);
}

}  // namespace kelvaro::platform
