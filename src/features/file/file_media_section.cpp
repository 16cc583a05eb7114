/*
 * Shows the editor's media as a grid of pictures and a grid of videos, and drives their upload and
 * removal. The section reaches the editor only through the callbacks of MediaSectionEditor. Each
 * new state of the holder leads to loadSectionMedia, which splits the media, makes one link per
 * item, lays the tiles and starts the upload queue. Items are shared with the editor state, so an
 * address or upload flag set on one is seen on both sides. Items and links are matched by index,
 * so an entry has to leave both lists together.
 */
#include "features/file/file_media_section.h"

#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <utility>

#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/popup_menu.h"
#include "features/file/file_editor_holder.h"

namespace kelvaro::file_editor {

namespace {

constexpr int kTitleGap = 10;
constexpr int kBlockGap = 10;

// Compares the items themselves and not their pointers, and skips null entries; -1 means that none
// is equal.
int indexOfEqual(const QList<MediaItemRef> &list, const MediaItem &item) {
    for (int i = 0; i < list.size(); ++i) {
        if (list[i] && *list[i] == item) return i;
    }
    return -1;
}

// The upload of a holder that has gone: nothing is sent, the tile is left as it is.
QCoro::Task<std::optional<QString>> noUpload() {
    co_return std::nullopt;
}

}  // namespace

MediaSectionEditor mediaSectionEditorFor(FileEditorStateHolder &holder) {
    // The callbacks keep this guarded pointer and not the reference, so they may outlive the
    // holder: the getters then give an empty list, false or no cover, and the events are dropped.
    QPointer<FileEditorStateHolder> h(&holder);
    MediaSectionEditor e;
    e.media = [h] {
        QList<MediaItemRef> list;
        if (h)
            for (const MediaItemRef &m : h->state().media) list.append(m);
        return list;
    };
    e.busy = [h] { return h && h->state().busy; };
    e.cover = [h]() -> std::optional<QString> {
        const db::File *f = h ? h->state().file() : nullptr;
        // An empty cover text counts as no cover, the counterpart of coverChosen, which sends an
        // empty text to clear it.
        if (!f || !f->cover || f->cover->isEmpty()) return std::nullopt;
        return f->cover;
    };
    e.removeMedia = [h](const MediaItem &item) {
        if (h) h->removeMedia(item);
    };
    e.busyChanged = [h](bool busy) {
        if (h) h->add(BusyChanged{busy});
    };
    e.coverChosen = [h](const QString &cover) {
        if (h) h->add(CoverChosen{cover});
    };
    e.refreshRequested = [h] {
        if (h) h->add(EditorRefreshRequested{});
    };
    e.upload = [h](MediaUploadLinkRef link, MediaUploadDone done) -> QCoro::Task<std::optional<QString>> {
        if (h) return h->uploadMedia(std::move(link), std::move(done));
        return noUpload();
    };
    return e;
}

FileMediaSection::FileMediaSection(FileMediaSectionSettings settings, QWidget *parent)
    : QWidget(parent),
      settings_(std::move(settings)),
      picturesTitle_(new QLabel(kPicturesTitle, this)),
      videosTitle_(new QLabel(kVideosTitle, this)),
      pictureGrid_(new QWidget(this)),
      videoGrid_(new QWidget(this)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The cells are squares cut from the width, so the height follows from it; this flag makes a
    // parent layout ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (QLabel *title : {picturesTitle_, videosTitle_}) {
        title->setFont(appFont(20));
        title->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    }
    followTheme(this, [this] {
        for (QLabel *title : {picturesTitle_, videosTitle_}) {
            QPalette pal = title->palette();
            // Each title carries its own palette, so the text colour has to be written again
            // whenever the theme changes; the card itself only needs the repaint below.
            pal.setColor(QPalette::WindowText, AppColors::text);
            title->setPalette(pal);
        }
        update();
    });
    loadSectionMedia();
}

FileMediaSection::~FileMediaSection() {
    for (const QList<MediaItemRef> *list : {&pictures_, &videos_}) {
        for (const MediaItemRef &item : *list) {
            // The editor state can keep the item alive after the section, so the flag is left on
            // the item, where it can still be read once the tiles are gone.
            if (item && item->uploading) item->cancelRequested = true;
        }
    }
}

QWidget *FileMediaSection::picturesTitle() const {
    return picturesTitle_;
}
QWidget *FileMediaSection::videosTitle() const {
    return videosTitle_;
}

MediaUploadTile *FileMediaSection::tileOf(const MediaItemRef &item) const {
    return item ? tiles_.value(item.get()).data() : nullptr;
}

void FileMediaSection::loadSectionMedia() {
    const QList<MediaItemRef> media = settings_.editor.media ? settings_.editor.media() : QList<MediaItemRef>{};
    pictures_.clear();
    videos_.clear();
    for (const MediaItemRef &item : media) {
        if (!item) continue;
        (item->isImage ? pictures_ : videos_).append(item);
    }
    // Links are new on every load. A tile that stays gets its new link through setSettings in
    // layTiles, and an upload already running holds its own reference to the old one.
    pictureLinks_.clear();
    videoLinks_.clear();
    for (int i = 0; i < pictures_.size(); ++i) pictureLinks_.push_back(std::make_shared<MediaUploadLink>());
    for (int i = 0; i < videos_.size(); ++i) videoLinks_.push_back(std::make_shared<MediaUploadLink>());
    layTiles();
    // Detached: the run ends by itself; the section's guard stops it when the section goes.
    runUploadQueue();
}

MediaUploadTileSettings FileMediaSection::tileSettings(const MediaItemRef &item, const MediaUploadLinkRef &link,
                                                       bool picture) {
    MediaUploadTileSettings s;
    s.item = item;
    s.link = link;
    s.uploadKind = 2;
    s.shape = MediaTileShape::rectangle;
    s.fit = MediaTileFit::cover;
    const std::optional<QString> cover = settings_.editor.cover ? settings_.editor.cover() : std::nullopt;
    // An item without an address is never the cover, and videos are left out whatever their
    // address is.
    s.isCover = picture && item->url && cover && *item->url == *cover;
    QPointer<FileMediaSection> self(this);
    // The callbacks lock this when they run, so they do not by themselves keep a removed item
    // alive.
    const std::weak_ptr<MediaItem> weak = item;
    s.onRemove = [self, weak, picture] {
        const MediaItemRef it = weak.lock();
        if (self && it) self->removeFromSection(picture, it);
    };
    s.onUploadStarted = [self] {
        if (self && self->settings_.editor.busyChanged) self->settings_.editor.busyChanged(true);
    };
    s.onUploadDone = [self, weak](const std::optional<QString> &key) {
        const MediaItemRef it = weak.lock();
        // Stored before the section is checked, so a finished upload is kept even when the section
        // has gone. It must also come before anyPending, which would otherwise still count this
        // item as waiting.
        if (it && key) it->url = key;
        if (!self) return;
        // Busy ends only when nothing else still waits: other items may be queued behind this one.
        if (!self->anyPending() && self->settings_.editor.busyChanged) self->settings_.editor.busyChanged(false);
    };
    s.upload = [upload = settings_.editor.upload](MediaUploadLinkRef l, MediaUploadDone done) {
        // The returned task is not awaited: QCoro tasks start at once and run on by themselves.
        if (upload) upload(std::move(l), std::move(done));
    };
    s.loadImage = settings_.loadImage;
    // Only uploaded items have a menu; the address may arrive after this tile was set up.
    s.onTap = [self, weak, picture](const QPoint &at) {
        const MediaItemRef it = weak.lock();
        if (!self || !it || !it->url) return;
        if (picture)
            self->showPictureMenu(it, at);
        else
            self->showVideoMenu(it, at);
    };
    return s;
}

void FileMediaSection::dropTile(MediaUploadTile *tile) {
    if (!tile) return;
    // The tile may be the one whose button is being handled: it goes after this event.
    tile->tileState()->unmount();
    tile->hide();
    tile->deleteLater();
}

// Tiles are kept by item address, so a tile survives a reload as long as its item object does.
// Placing comes first and notes every item in shown; the sweep afterwards drops the tiles whose
// item was not noted.
void FileMediaSection::layTiles() {
    QSet<const MediaItem *> shown;
    const auto place = [&](const QList<MediaItemRef> &list, const std::vector<MediaUploadLinkRef> &links,
                           QWidget *grid, bool picture) {
        for (int i = 0; i < list.size(); ++i) {
            const MediaItemRef &item = list[i];
            shown.insert(item.get());
            MediaUploadTileSettings s = tileSettings(item, links[std::size_t(i)], picture);
            // For a new item the lookup inserts an empty entry, which is filled below. An entry
            // whose tile was destroyed elsewhere reads as null and gets a new tile in the same
            // way.
            QPointer<MediaUploadTile> &tile = tiles_[item.get()];
            // An item that has changed between picture and video needs a tile in the other grid,
            // so the old one is replaced and not moved.
            if (tile && tile->parentWidget() != grid) {
                dropTile(tile);
                tile = nullptr;
            }
            if (tile) {
                tile->setSettings(std::move(s));
            } else {
                tile = new MediaUploadTile(std::move(s), grid);
                // A child created under a parent that is already visible stays hidden until it is
                // shown.
                tile->show();
            }
        }
    };
    place(pictures_, pictureLinks_, pictureGrid_, true);
    place(videos_, videoLinks_, videoGrid_, false);
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (!shown.contains(it.key())) {
            dropTile(it.value());
            it = tiles_.erase(it);
        } else {
            ++it;
        }
    }
    picturesTitle_->setVisible(!pictures_.isEmpty());
    pictureGrid_->setVisible(!pictures_.isEmpty());
    videosTitle_->setVisible(!videos_.isEmpty());
    videoGrid_->setVisible(!videos_.isEmpty());
    updateGeometry();
    // Called by hand because the tiles can change while the section keeps its size, and Qt then
    // sends no resize event. The null makes it skip the base class handler.
    resizeEvent(nullptr);
}

int FileMediaSection::cellSide(int width) const {
    const int inner = width - 2 * kPadding;
    // At width 400 the inner width is 380; less three gaps of 10 that is 350, so a side is 87 and
    // the 2 pixels left over stay empty. The floor of 1 keeps the side positive in a very narrow
    // section.
    return std::max(1, (inner - (kColumns - 1) * kColumnGap) / kColumns);
}

int FileMediaSection::gridHeight(int count, int width) const {
    const int rows = mediaGridRows(count);
    // Without this an empty grid would come out at minus one row gap. Five items at width 400 make
    // 2 rows: 2 * 87 + 5 = 179.
    if (rows == 0) return 0;
    return rows * cellSide(width) + (rows - 1) * kRowGap;
}

// Has to add up the same parts as resizeEvent lays out, or the last row is cut off or space is
// left below it. Five pictures and no video at width 400 give 10 + title + 10 + 179 + 10; with no
// media at all only the two paddings remain, 20.
int FileMediaSection::heightForWidth(int width) const {
    const int titleH = picturesTitle_->sizeHint().height();
    int h = kPadding;
    bool first = true;
    for (int count : {int(pictures_.size()), int(videos_.size())}) {
        if (count == 0) continue;
        if (!first) h += kBlockGap;
        first = false;
        h += titleH + kTitleGap + gridHeight(count, width);
    }
    return h + kPadding;
}

QSize FileMediaSection::sizeHint() const {
    // Before the first layout the width says little, so the hint assumes at least 400 and does not
    // report the height of tiny cells.
    const int w = std::max(width(), 400);
    return {w, heightForWidth(w)};
}

QSize FileMediaSection::minimumSizeHint() const {
    return {200, heightForWidth(std::max(width(), 200))};
}

void FileMediaSection::resizeEvent(QResizeEvent *event) {
    if (event) QWidget::resizeEvent(event);
    const int w = width();
    const int side = cellSide(w);
    const int titleH = picturesTitle_->sizeHint().height();
    const int innerW = w - 2 * kPadding;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = kPadding;
    const auto block = [&](QLabel *title, QWidget *grid, const QList<MediaItemRef> &list) {
        if (list.isEmpty()) return;
        // y has moved past the padding only if the pictures block was laid, so the gap appears
        // only between two blocks, as in heightForWidth.
        if (y > kPadding) y += kBlockGap;
        title->setGeometry(kPadding, y, innerW, titleH);
        y += titleH + kTitleGap;
        const int gh = gridHeight(int(list.size()), w);
        grid->setGeometry(kPadding, y, innerW, gh);
        for (int i = 0; i < list.size(); ++i) {
            MediaUploadTile *tile = tileOf(list[i]);
            if (!tile) continue;
            const int row = i / kColumns;
            const int col = i % kColumns;
            // Cells run in the reading direction.
            const int x = rtl ? innerW - (col + 1) * side - col * kColumnGap : col * (side + kColumnGap);
            // Positions are relative to the grid, not the section. At width 400 the first two
            // cells start at 0 and 97 from left to right, and at 293 and 196 from right to left.
            tile->setGeometry(x, row * (side + kRowGap), side, side);
        }
        y += gh;
    };
    block(picturesTitle_, pictureGrid_, pictures_);
    block(videosTitle_, videoGrid_, videos_);
}

void FileMediaSection::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(card, AppColors::surface);
}

// Asks the editor's media and not the section's own lists, which are only as fresh as the last
// load. An item is pending while it uploads, or while it has no address and has not failed.
bool FileMediaSection::anyPending() const {
    if (!settings_.editor.media) return false;
    for (const MediaItemRef &item : settings_.editor.media()) {
        // A failed item waits for its retry, not the form: saving leaves it out.
        if (item && (item->uploading || (!item->url && item->uploadStatus != mediaUploadFailed))) return true;
    }
    return false;
}

void FileMediaSection::removePictureFromSection(int position, MediaItemRef item) {
    if (!item) return;
    const std::optional<QString> cover = settings_.editor.cover ? settings_.editor.cover() : std::nullopt;
    // Done while the picture is still in the list, because the new cover is found from its
    // neighbours by position.
    if (item->url && cover && *item->url == *cover && settings_.editor.coverChosen) {
        // The cover moves to the picture before it, or to the next one when it was the first.
        QString next;
        // With A, B, C and the cover on C at position 2, B becomes the cover; with the cover on A
        // at position 0, B does too. A lone picture, or a neighbour without an address yet, leaves
        // the text empty, which means no cover.
        if (position >= 1 && position - 1 < pictures_.size()) {
            next = pictures_[position - 1]->url.value_or(QString());
        } else if (position == 0 && pictures_.size() >= 2) {
            next = pictures_[1]->url.value_or(QString());
        }
        settings_.editor.coverChosen(next);
    }
    // If the cover event has already led to a reload, the lists are new and the position may be
    // stale, so it counts only when this very item is still there. Picture and link go together to
    // keep the indexes matched.
    if (position >= 0 && position < pictures_.size() && pictures_[position] == item) {
        pictures_.removeAt(position);
        pictureLinks_.erase(pictureLinks_.begin() + position);
    }
    settleAfterRemoval(*item);
}

void FileMediaSection::removeVideoFromSection(int position, MediaItemRef item) {
    if (!item) return;
    if (position >= 0 && position < videos_.size() && videos_[position] == item) {
        videos_.removeAt(position);
        videoLinks_.erase(videoLinks_.begin() + position);
    }
    settleAfterRemoval(*item);
}

// After an item left a grid: the editor forgets it, the tiles close up, and the queue goes on
// or the section stops being busy.
void FileMediaSection::settleAfterRemoval(const MediaItem &item) {
    // Must come before anyPending, which reads the editor's media: a removed item without an
    // address would otherwise still count as waiting and keep the section busy.
    if (settings_.editor.removeMedia) settings_.editor.removeMedia(item);
    layTiles();
    if (anyPending()) {
        if (settings_.editor.media && settings_.editor.media().isEmpty() && settings_.editor.refreshRequested)
            settings_.editor.refreshRequested();
        // Returns at once when a run is already going; that run finds the remaining items by
        // itself.
        runUploadQueue();
    } else {
        if (settings_.editor.busyChanged) settings_.editor.busyChanged(false);
        if (settings_.editor.media && settings_.editor.media().isEmpty() && settings_.editor.refreshRequested)
            settings_.editor.refreshRequested();
    }
}

void FileMediaSection::removeFromSection(bool picture, MediaItemRef item) {
    // The position now, not when the menu opened: an earlier removal may have moved it.
    const int position = int((picture ? pictures_ : videos_).indexOf(item));
    // The lookup compares pointers, so only the same object matches. An item that has already left
    // the grid gives -1, and a second removal does nothing.
    if (position < 0) return;
    if (picture)
        removePictureFromSection(position, item);
    else
        removeVideoFromSection(position, item);
}

SheetRoute *FileMediaSection::confirmRemoval(const MediaItemRef &item) {
    if (!item) return nullptr;
    const bool picture = item->isImage;
    AppSheet sheet;
    sheet.title = picture ? kDeletePictureTitle : kDeleteVideoTitle;
    sheet.message = kDeleteMediaMessage;
    sheet.confirmLabel = kDeleteMenuText;
    sheet.secondLabel = kSureCancel;
    QPointer<FileMediaSection> self(this);
    // The sheet can stay open while the state changes; if the item no longer exists when the user
    // confirms, nothing happens.
    const std::weak_ptr<MediaItem> weak = item;
    sheet.onConfirm = [self, weak, picture] {
        const MediaItemRef it = weak.lock();
        if (self && it) self->removeFromSection(picture, it);
    };
    return showAppSheet(std::move(sheet), this);
}

PopupMenuItem FileMediaSection::removalEntry(int value, const MediaItemRef &item) {
    QPointer<FileMediaSection> self(this);
    const std::weak_ptr<MediaItem> weak = item;
    PopupMenuItem remove;
    remove.value = value;
    remove.label = kDeleteMenuText;
    remove.icon = AppIcon::deleteIcon;
    remove.onChosen = [self, weak] {
        const MediaItemRef it = weak.lock();
        // After the menu has closed, so the sheet opens over the page.
        if (self && it) QTimer::singleShot(0, self, [self, it] {
                // The section is also the timer's context, so nothing runs if it is destroyed
                // first. The strong reference holds the item for this one turn of the event loop.
                if (self) self->confirmRemoval(it);
            });
    };
    return remove;
}

PopupMenu *FileMediaSection::showPictureMenu(const MediaItemRef &item, const QPoint &globalPoint) {
    if (!item || !item->url) return nullptr;
    QPointer<FileMediaSection> self(this);
    const std::weak_ptr<MediaItem> weak = item;
    std::vector<PopupMenuItem> entries;
    PopupMenuItem cover;
    cover.value = 0;
    cover.label = kCoverMenuText;
    cover.icon = AppIcon::image;
    cover.onChosen = [self, weak] {
        const MediaItemRef it = weak.lock();
        // The address is read when the entry is chosen, not when the menu opens, so the cover gets
        // the item's current one.
        if (self && it && it->url && self->settings_.editor.coverChosen) self->settings_.editor.coverChosen(*it->url);
    };
    entries.push_back(std::move(cover));
    entries.push_back(removalEntry(1, item));
    return showPopupMenu(this, globalPoint, std::move(entries));
}

PopupMenu *FileMediaSection::showVideoMenu(const MediaItemRef &item, const QPoint &globalPoint) {
    if (!item || !item->url) return nullptr;
    std::vector<PopupMenuItem> entries;
    entries.push_back(removalEntry(0, item));
    return showPopupMenu(this, globalPoint, std::move(entries));
}

// Uploads one waiting item per round until none is left or the editor stops being busy. The part
// before the first wait runs inside the call, so queueRunning_ is set when the caller goes on and
// later calls return at once. Items added during a run are still found, because each round reads
// the editor's media again.
QCoro::Task<> FileMediaSection::runUploadQueue() {
    if (queueRunning_) co_return;
    queueRunning_ = true;
    QPointer<FileMediaSection> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(settings_.queueDelayMs));
    // The section may be destroyed during any wait. The guard lives in the coroutine's own frame,
    // so it can be tested before a member is touched; the loop condition does the same after each
    // upload.
    if (!self) co_return;
    // Each item at most once per run: a failure waits for its retry overlay instead of looping.
    QSet<const MediaItem *> taken;
    while (self) {
        // Refers into settings_, so it is taken inside the loop, after the condition has shown
        // that the section still exists.
        const MediaSectionEditor &editor = settings_.editor;
        if (!editor.busy || !editor.busy()) break;
        MediaItemRef next;
        for (const MediaItemRef &item : editor.media()) {
            if (item && !item->url && !item->uploading && item->uploadStatus != mediaUploadFailed &&
                !taken.contains(item.get())) {
                next = item;
                break;
            }
        }
        if (!next) break;
        taken.insert(next.get());
        // Lists and links are looked up again each round, since a state emitted during the last
        // upload may have replaced them.
        const QList<MediaItemRef> &list = next->isImage ? pictures_ : videos_;
        const int position = indexOfEqual(list, *next);
        const std::vector<MediaUploadLinkRef> &links = next->isImage ? pictureLinks_ : videoLinks_;
        // Not shown yet, or its tile is gone: nothing would upload; the next build runs again.
        if (position < 0 || std::size_t(position) >= links.size() || !links[std::size_t(position)]->mountedTile()) break;
        const std::weak_ptr<MediaItem> weak = next;
        // The key is stored and the uploading flag cleared before anyPending looks, so the last
        // item does not count itself as pending. Without a key the flag is cleared all the same
        // and the address stays as it was.
        auto completion = [self, weak](const std::optional<QString> &key) {
            const MediaItemRef it = weak.lock();
            if (it) {
                if (key) it->url = key;
                it->uploading = false;
            }
            if (self && !self->anyPending() && self->settings_.editor.busyChanged)
                self->settings_.editor.busyChanged(false);
        };
        if (!editor.upload) break;
        auto upload = editor.upload(links[std::size_t(position)], std::move(completion));
        // Waiting here is what keeps the queue to one upload at a time.
        co_await std::move(upload);
    }
    // Each break above ends here, so a later load can start a new run; when the section is gone
    // there is no flag left to reset.
    if (self) queueRunning_ = false;
}

FileMediaSection *makeEditorMediaSection(FileEditorStateHolder &holder, std::shared_ptr<MediaUploader> media,
                                         ImageLoader loadImage, QWidget *parent) {
    FileMediaSectionSettings settings;
    // Comes before the section is made, because its constructor already starts a queue run that
    // uploads through the holder.
    holder.setMediaUploads(std::move(media));
    settings.editor = mediaSectionEditorFor(holder);
    settings.loadImage = std::move(loadImage);
    auto *section = new FileMediaSection(std::move(settings), parent);
    // The section is the connection's context, so Qt drops the connection when the section is
    // destroyed and the raw pointer in the lambda is not used after that.
    QObject::connect(&holder, &StateHolderBase::stateChanged, section, [section] { section->loadSectionMedia(); });
    return section;
}

}  // namespace kelvaro::file_editor
