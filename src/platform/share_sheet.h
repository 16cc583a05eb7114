#pragma once
// The system share sheet. This desktop has none: sharing a text puts it on the clipboard;
// sharing files puts the file list on the clipboard and opens their folder. Tests install a
// sheet of their own to see what was shared.

#include <QString>
#include <vector>

namespace kelvaro::platform {

// A local file offered to other programs, with its MIME type ("image/jpg").
struct SharedFile {
    QString path;
    QString mimeType;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Offers the text alone; returns once it has been handed over.
    virtual void shareText(const QString &text) = 0;
    // Offers the files together: on this desktop, as the clipboard's file list, with the folder
    // of the first one opened in the file manager.
    virtual void shareFiles(const std::vector<SharedFile> &files);
};

// Writes the text to the system clipboard.
class ClipboardShareSheet : public ShareSheet {
public:
    void shareText(const QString &text) override;
};

// The sheet in use: the clipboard one unless another was installed.
ShareSheet &shareSheet();
// nullptr goes back to the clipboard sheet; the caller keeps the sheet alive while installed.
void setShareSheet(ShareSheet *sheet);

// shareSheet().shareText(text).
void shareText(const QString &text);
// shareSheet().shareFiles(files); nothing for an empty list.
void shareFiles(const std::vector<SharedFile> &files);

}  // namespace kelvaro::platform
