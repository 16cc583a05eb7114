#pragma once
// The system share sheet as screens and the kit call it; platform/share_sheet.h gives this
// desktop's clipboard sheet, and the KitHost the one in use.

#include <QString>
#include <vector>

namespace kelvaro {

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
    // Offers the files together: on this desktop (platform/share_sheet.cpp), as the clipboard's
    // file list, with the folder of the first one opened in the file manager.
    virtual void shareFiles(const std::vector<SharedFile> &files);
};

}  // namespace kelvaro
