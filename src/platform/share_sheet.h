#pragma once
// The system share sheet. This desktop has none: sharing a text puts it on the clipboard;
// sharing files puts the file list on the clipboard and opens their folder. Tests install a
// sheet of their own (KitHost::share) to see what was shared.

#include <QString>
#include <vector>

#include "common/share_sheet.h"

namespace kelvaro::platform {

using ::kelvaro::SharedFile;
using ::kelvaro::ShareSheet;

// Writes the text to the system clipboard.
class ClipboardShareSheet : public ShareSheet {
public:
    void shareText(const QString &text) override;
};

// The sheet in use: the KitHost's, else the clipboard one.
ShareSheet &shareSheet();

// shareSheet().shareText(text).
void shareText(const QString &text);
// shareSheet().shareFiles(files); nothing for an empty list.
void shareFiles(const std::vector<SharedFile> &files);

}  // namespace kelvaro::platform
