#pragma once
// The system share sheet. This desktop has none: sharing a text puts it on the clipboard.
// Tests install a sheet of their own to see what was shared.

#include <QString>

namespace kelvaro::platform {

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Offers the text alone; returns once it has been handed over.
    virtual void shareText(const QString &text) = 0;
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

}  // namespace kelvaro::platform
