#pragma once
// The details page's toolbar under the pager: six buttons, right to left — edit, notes,
// contacts, related files, share, print — and what each opens for the current file.

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "common/widgets/icons.h"
#include "data/db/json_maps.h"

namespace kelvaro {
class Tappable;
}

namespace kelvaro::file_details {

// Opens the route `file_note` for the file, the query {"file_id": its local id}; a draft gets the
// draft toast instead and nothing opens. While the multi-window mode is on the hosting desktop
// page is retitled "یادداشت " + the code. False when nothing opened.
bool openFileNotesPage(QWidget *from, const db::FileItem &item);
// Opens the route `print` with `fileId` the file's server id ("" without one); a draft gets the
// draft toast. Retitles the hosting page "چاپ " + the code.
bool openFilePrintPage(QWidget *from, const db::FileItem &item);
// Opens the related files of the file as a new file list, retitled "فایل مرتبط با " + the code.
bool openRelatedFilesPage(QWidget *from, const db::FileItem &item);

enum class ToolbarAction { edit, notes, contacts, related, share, print };

// The related-files button's icon: an offer's, or a request's (also for no file).
AppIcon relatedFilesIcon(const std::optional<db::FileItem> &item);
// The editor page type: 2 edits an offer, 3 a request.
std::int64_t editPageType(std::int64_t tradeType);

class FileDetailsToolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 390;
    static constexpr int kHeight = 55;

    explicit FileDetailsToolbar(std::function<void(ToolbarAction)> onAction, QWidget *parent = nullptr);
    // The related-files icon follows the file on the pager's page.
    void setRelatedIcon(AppIcon icon);
    Tappable *button(ToolbarAction action) const;
    AppIcon relatedIcon() const { return related_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<Tappable *> buttons_;
    AppIcon related_ = AppIcon::attachment;
};

}  // namespace kelvaro::file_details
