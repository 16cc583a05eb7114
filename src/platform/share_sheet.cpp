#include "platform/share_sheet.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kelvaro::platform {

namespace {
ShareSheet *gInstalled = nullptr;
}

void ClipboardShareSheet::shareText(const QString &text) {
    if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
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

}  // namespace kelvaro::platform
