#pragma once
// The editor's card of photos and videos: two grids of upload tiles, the menus of uploaded
// tiles (cover, delete), removal with the cover moving on, and the queue that uploads picked
// media one at a time while the editor is busy.

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/media_upload_link.h"
#include "common/widgets/media/media_upload_tile.h"

class QLabel;
class QVBoxLayout;

namespace kelvaro {
class MediaUploader;
class SheetRoute;
class PopupMenu;
struct PopupMenuItem;
}  // namespace kelvaro

namespace kelvaro::file_editor {

// What the section reads of the editor and the events it sends it.
struct MediaSectionEditor {
    // The editor state's media, in order.
    std::function<QList<MediaItemRef>()> media;
    std::function<bool()> busy;
    // The edited file's cover.
    std::function<std::optional<QString>()> cover;
    // Takes the item out of the state's media in place (by media-item equality); emits nothing:
    // the removal's own events make the page build again.
    std::function<void(const MediaItem &)> removeMedia;
    std::function<void(bool)> busyChanged;
    // An address, or an empty text for no cover.
    std::function<void(const QString &)> coverChosen;
    std::function<void()> refreshRequested;
    // The holder's upload of the item the link's tile shows; the completion gets its key.
    std::function<QCoro::Task<std::optional<QString>>(MediaUploadLinkRef, MediaUploadDone)> upload;
};

class FileEditorStateHolder;

// The section's view of the editor's state holder; it does nothing once the holder is gone.
MediaSectionEditor mediaSectionEditorFor(FileEditorStateHolder &holder);

struct FileMediaSectionSettings {
    MediaSectionEditor editor;
    ImageLoader loadImage;
    // The page's side margin; the grids' cells are squares a quarter of the inner width.
    int sideMargin = 0;
    // Before the first upload of a run.
    int queueDelayMs = 200;
};

inline const QString kPicturesTitle = QStringLiteral("تصاویر فایل");
inline const QString kVideosTitle = QStringLiteral("ویدئو های فایل");
inline const QString kCoverMenuText = QStringLiteral("کاور");
inline const QString kDeleteMenuText = QStringLiteral("حذف");
inline const QString kDeletePictureTitle = QStringLiteral("حذف تصویر");
inline const QString kDeleteVideoTitle = QStringLiteral("حذف ویدئو");
inline const QString kDeleteMediaMessage = QStringLiteral("آیا مطمئن هستید میخواهید حذف کنید؟");

// Rows of a grid of four columns.
inline int mediaGridRows(int count) {
    return (count + 3) / 4;
}

class FileMediaSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr int kRowGap = 5;
    static constexpr int kColumnGap = 10;
    static constexpr int kPadding = 10;

    explicit FileMediaSection(FileMediaSectionSettings settings, QWidget *parent = nullptr);
    // Marks the items still uploading as cancelled: their transfers stop.
    ~FileMediaSection() override;

    // The editor emitted a state: lists and links anew, and a queue run when none is going.
    void loadSectionMedia();

    const QList<MediaItemRef> &pictures() const { return pictures_; }
    const QList<MediaItemRef> &videos() const { return videos_; }
    const std::vector<MediaUploadLinkRef> &pictureLinks() const { return pictureLinks_; }
    const std::vector<MediaUploadLinkRef> &videoLinks() const { return videoLinks_; }
    bool queueRunning() const { return queueRunning_; }
    // The tile now showing the item, nullptr when none.
    MediaUploadTile *tileOf(const MediaItemRef &item) const;
    QWidget *picturesTitle() const;
    QWidget *videosTitle() const;
    QWidget *pictureGrid() const { return pictureGrid_; }
    QWidget *videoGrid() const { return videoGrid_; }

    // The item is taken by value: the events sent on the way replace the state it may come from.
    void removePictureFromSection(int position, MediaItemRef item);
    void removeVideoFromSection(int position, MediaItemRef item);
    void settleAfterRemoval(const MediaItem &item);
    PopupMenu *showPictureMenu(const MediaItemRef &item, const QPoint &globalPoint);
    PopupMenu *showVideoMenu(const MediaItemRef &item, const QPoint &globalPoint);
    // The confirmation sheets; confirming removes the item.
    SheetRoute *confirmRemoval(const MediaItemRef &item);

    QCoro::Task<> runUploadQueue();

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The menus' delete entry: it asks first, once the menu has closed.
    PopupMenuItem removalEntry(int value, const MediaItemRef &item);
    void layTiles();
    void removeFromSection(bool picture, MediaItemRef item);
    bool anyPending() const;
    MediaUploadTileSettings tileSettings(const MediaItemRef &item, const MediaUploadLinkRef &link, bool picture);
    int cellSide(int width) const;
    int gridHeight(int count, int width) const;
    void dropTile(MediaUploadTile *tile);

    FileMediaSectionSettings settings_;
    QList<MediaItemRef> pictures_;
    QList<MediaItemRef> videos_;
    std::vector<MediaUploadLinkRef> pictureLinks_;
    std::vector<MediaUploadLinkRef> videoLinks_;
    bool queueRunning_ = false;
    QHash<const MediaItem *, QPointer<MediaUploadTile>> tiles_;
    QLabel *picturesTitle_;
    QLabel *videosTitle_;
    QWidget *pictureGrid_;
    QWidget *videoGrid_;
};

// The section of the holder's editor as the page shows it: built again on every state of the
// holder; the holder uploads through the media uploader, stored pictures come through the loader.
FileMediaSection *makeEditorMediaSection(FileEditorStateHolder &holder, std::shared_ptr<MediaUploader> media,
                                         ImageLoader loadImage, QWidget *parent = nullptr);

}  // namespace kelvaro::file_editor
