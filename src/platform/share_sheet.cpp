#include "platform/share_sheet.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "platform/shell_links.h"

namespace kelvaro::platform {

namespace {
ShareSheet *gInstalled = nullptr;
}

void ClipboardShareSheet::shareText(const QString &text) {
    if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

void ShareSheet::shareFiles(const std::vector<SharedFile> &files) {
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
        clipboard->setMimeData(data);
    }
    openLocalFolder(QFileInfo(files.front().path).absolutePath());
}

ShareSheet &shareSheet() {
    static ClipboardShareSheet clipboard;
    return gInstalled ? *gInstalled : clipboard;
}

void setShareSheet(ShareSheet *sheet) {
    gInstalled = sheet;
}

void shareText(const QString &text) {
    shareSheet().shareText(text);
}

void shareFiles(const std::vector<SharedFile> &files) {
    if (!files.empty()) shareSheet().shareFiles(files);
}

}  // namespace kelvaro::platform
