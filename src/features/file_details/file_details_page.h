#pragma once
// The page of the route `file_details`: the pager of file page cards over a six-button toolbar,
// a close control at the top left, the pane's own buttons at the top right and two round arrow
// buttons at the sides. A removal closes the page and hands the file's server id to the opener.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "common/media/viewer_media.h"
#include "features/file_details/file_details_holder.h"
#include "features/file_details/file_details_toolbar.h"
#include "features/file_details/file_pager.h"
#include "features/shared/screen_context.h"

class QVBoxLayout;

namespace kelvaro {
class RoundIconButton;
class Tappable;
}  // namespace kelvaro

namespace kelvaro::file_details {

class FilePageCard;

// Shown in place of the pager when the tapped file is no longer stored.
inline const QString kFileGoneText = QStringLiteral("فایل مورد نظر یافت نشد.");

struct FileDetailsPageHooks {
    media::ViewerMedia media;
    // The editor route's query text for a stored file and the editor page type (2 edits an
    // offer, 3 a request).
    std::function<QString(db::Id, std::int64_t pageType)> editorQuery;
    // The link dialogs the share menu opens.
    ScreenContextRef screen;
};

// Where an arrow button takes the pager from `position` with `count` files; none for no move.
// The left button goes to the next file, the right one to the previous.
std::optional<int> arrowButtonTarget(bool left, double position, int count);

class FileDetailsPage : public QWidget {
    Q_OBJECT
public:
    FileDetailsPage(FileDetailsServices services, const QString &params, FileDetailsPageHooks hooks = {},
                    QWidget *parent = nullptr);
    ~FileDetailsPage() override;

    FileDetailsStateHolder &holder() { return *holder_; }
    FilePager *pager() const { return pager_; }
    FileDetailsToolbar *toolbar() const { return toolbar_; }
    RoundIconButton *leftArrow() const { return left_; }
    RoundIconButton *rightArrow() const { return right_; }
    Tappable *closeButton() const { return close_; }
    FilePageCard *cardAt(int index) const;
    // Opens the editor on the file at the current index; its close reloads that file.
    void editCurrentFile();
    void runToolbarAction(ToolbarAction action);
    // The close control: the hosting tab labelled back to the list, then the page closes.
    void closeDetails();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    QWidget *makePage(int index);
    void placeOverlays();
    void stepPager(bool left);
    std::optional<db::FileItem> currentItem() const;
    // The file on the page the pager shows now (it may differ from the holder's while it moves).
    std::optional<db::FileItem> pagerItem() const;

    FileDetailsServices services_;
    FileDetailsPageHooks hooks_;
    FileDetailsStateHolder *holder_;
    QWidget *content_ = nullptr;
    QVBoxLayout *body_ = nullptr;
    QPointer<FilePager> pager_;
    FileDetailsToolbar *toolbar_ = nullptr;
    RoundIconButton *left_ = nullptr;
    RoundIconButton *right_ = nullptr;
    Tappable *close_ = nullptr;
    QWidget *pane_ = nullptr;
    QWidget *goneNote_ = nullptr;
    bool closing_ = false;
};

}  // namespace kelvaro::file_details
