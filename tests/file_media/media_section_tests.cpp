// The photos and videos section and its upload queue, over an editor that rebuilds the section
// on every emission as the page does, against the stand-in's upload log.

#include <QDir>
#include <QTest>

#include "common/widgets/app_sheet.h"
#include "common/widgets/popup_menu.h"
#include "features/file/file_media_section.h"
#include "media_fixture.h"

using namespace kelvaro;
using namespace kelvaro::file_editor;
using namespace kelvaro::test;

namespace {

// The editor as the section sees it: its media, busy flag and cover, and the events it gets.
struct Editor {
    QList<MediaItemRef> media;
    bool busy = false;
    std::optional<QString> cover;
    std::vector<std::string> events;
    // Null until makeSection sets it. The window owns the section, so a test that deletes the
    // section itself must null this pointer before the next emission.
    FileMediaSection *section = nullptr;
    int emissions = 0;

    // Runs synchronously, so a hook the section calls can bring it back into loadSectionMedia
    // before that hook returns.
    void emitState() {
        ++emissions;
        if (section) section->loadSectionMedia();
    }
    // Sets busy directly instead of through busyChanged, so a pick logs no "busy:true". Tests that
    // pick and then expect just "busy:false" rely on this.
    void pick(const QStringList &pictures, const QStringList &videos) {
        for (const QString &p : pictures) media.append(pickedMediaItem(p, true));
        for (const QString &v : videos) media.append(pickedMediaItem(v, false));
        busy = true;
        emitState();
    }
    // The lambdas hold this Editor's address and read its fields at call time, so the section sees
    // changes made without an emission. The Editor must outlive the section. The upload hook is
    // left out here and added by makeSection.
    MediaSectionEditor hooks() {
        MediaSectionEditor e;
        e.media = [this] { return media; };
        e.busy = [this] { return busy; };
        e.cover = [this] { return cover; };
        // Drops the first item equal by value and emits nothing, so a removal shows up in the
        // section through its own work or through a later hook that emits.
        e.removeMedia = [this](const MediaItem &item) {
            for (int i = 0; i < media.size(); ++i) {
                if (*media[i] == item) {
                    media.removeAt(i);
                    break;
                }
            }
        };
        // Logs each call but emits just on a change. With busy already false, a "busy:false" lands
        // in events without rebuilding the section.
        e.busyChanged = [this](bool value) {
            events.push_back(value ? "busy:true" : "busy:false");
            if (value != busy) {
                busy = value;
                emitState();
            }
        };
        // An empty address means no cover: it is logged as "cover:" and stored as nullopt.
        e.coverChosen = [this](const QString &address) {
            events.push_back("cover:" + address.toStdString());
            cover = address.isEmpty() ? std::nullopt : std::optional<QString>(address);
            emitState();
        };
        e.refreshRequested = [this] {
            events.push_back("refresh");
            emitState();
        };
        return e;
    }
};

class MediaSectionTest : public MediaUploadFixture {
protected:
    void SetUp() override {
        MediaUploadFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        // A fatal failure here makes the test framework skip the test body, so no test clicks or
        // grabs in a window that was not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        // Deletes the section, a child of the window, while the editor and the base fixture its
        // hooks reach into are still up.
        window.reset();
        MediaUploadFixture::TearDown();
    }
    FileMediaSection *makeSection() {
        FileMediaSectionSettings s;
        s.editor = editor.hooks();
        // The captured media is the fixture's member, not editor.media. The closure keeps its own
        // copy and so does not depend on this test object.
        s.editor.upload = [media = media](MediaUploadLinkRef link, MediaUploadDone done) {
            return uploadMediaItem(media, std::move(link), std::move(done));
        };
        s.sideMargin = 16;
        auto *section = new FileMediaSection(std::move(s), window.get());
        // The height follows from the width and the rows shown. The section is still empty here,
        // so tests that look at geometry resize it again after loading media.
        section->setGeometry(0, 0, 760, section->heightForWidth(760));
        section->show();
        // Set after construction, so an emission before this point would skip the section.
        editor.section = section;
        return section;
    }
    MediaItemRef uploaded(const QString &address, bool picture = true) {
        MediaItemRef item = storedMediaItem(address);
        item->isImage = picture;
        return item;
    }
    // Also true at once when no run is going, so it shows that the queue is idle, not that
    // anything was uploaded. Without a section it waits out the time limit and returns false.
    bool settled() {
        return waitUntil([&] { return editor.section && !editor.section->queueRunning(); }, std::chrono::seconds(30));
    }

    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the section's hooks point into this object.
    Editor editor;
    std::unique_ptr<QWidget> window;
};

TEST_F(MediaSectionTest, PickedMediaUploadOneAfterAnotherInListOrder) {
    setServiceData(Json{{"partDelayMs", 60}});
    FileMediaSection *section = makeSection();
    // Videos picked with pictures go after all the pictures.
    editor.pick({picture("a.jpg"), picture("b.png", Qt::green)}, {video("c.mp4")});
    ASSERT_EQ(section->pictures().size(), 2);
    ASSERT_EQ(section->videos().size(), 1);
    // The emission inside pick has already started the run, before the event loop turns.
    EXPECT_TRUE(section->queueRunning());
    // Nothing leaves before the queue's first wait is over.
    EXPECT_TRUE(requestsTo("/v1/upload/start").empty());
    ASSERT_TRUE(waitUntil([&] { return !editor.busy; }, std::chrono::seconds(30)));
    // Each finish comes before the next start, which proves that no two uploads overlap. The PNG
    // is announced as image/jpeg just like the JPEG.
    EXPECT_EQ(uploadSteps(), (std::vector<std::string>{"start:image/jpeg", "finish", "start:image/jpeg", "finish",
                                                       "start:video/mp4", "finish"}));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(editor.media[i]->url);
        // Locations count from one in upload order, so media[0] must hold location(1) and the
        // video, media[2], location(3). A swapped order would fail here.
        EXPECT_EQ(editor.media[i]->url->toStdString(), location(i + 1));
        EXPECT_EQ(editor.media[i]->uploadStatus, mediaUploadDone);
        EXPECT_FALSE(section->tileOf(editor.media[i])->showsRemoveButton());
    }
    for (const Json &start : requestsTo("/v1/upload/start")) EXPECT_EQ(start["body"]["type"], 2);
    // One event for three items: busy ends with the last upload, not after each one.
    EXPECT_EQ(editor.events, (std::vector<std::string>{"busy:false"}));
    // Waited for separately because busy can turn false before the run itself has ended.
    EXPECT_TRUE(settled());
}

TEST_F(MediaSectionTest, FailedItemWaitsForItsRetryInsteadOfLooping) {
    // One failure is handed out, so the first upload, a.jpg, takes it and b.jpg goes through.
    setServiceData(Json{{"failUploads", 1}});
    FileMediaSection *section = makeSection();
    editor.pick({picture("a.jpg"), picture("b.jpg")}, {});
    ASSERT_TRUE(settled());
    MediaItemRef failed = editor.media[0];
    EXPECT_EQ(failed->uploadStatus, mediaUploadFailed);
    EXPECT_FALSE(failed->url);
    EXPECT_TRUE(section->tileOf(failed)->showsFailureOverlay());
    EXPECT_TRUE(editor.media[1]->url);
    // Two uploads, one each: the failure is not taken again, and it holds nothing up: busy ends.
    EXPECT_EQ(requestsTo("/v1/upload/start").size(), 2u);
    EXPECT_FALSE(editor.busy);
    EXPECT_EQ(editor.events, (std::vector<std::string>{"busy:false"}));
    // A later emission (any form change) starts a run that leaves the failed item alone too.
    editor.emitState();
    ASSERT_TRUE(settled());
    EXPECT_EQ(requestsTo("/v1/upload/start").size(), 2u);

    // The overlay's retry uploads it; busy ends once nothing waits.
    MediaUploadTile *tile = section->tileOf(failed);
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, tile->rect().center());
    ASSERT_TRUE(waitUntil([&] { return failed->url.has_value(); }, std::chrono::seconds(30)));
    EXPECT_EQ(failed->uploadStatus, mediaUploadDone);
    EXPECT_FALSE(editor.busy);
    // Two starts from the queue plus one from the retry.
    EXPECT_EQ(requestsTo("/v1/upload/start").size(), 3u);
}

TEST_F(MediaSectionTest, RetryDoneKeepsBusyWhileOthersStillWait) {
    setServiceData(Json{{"failUploads", 1}});
    FileMediaSection *section = makeSection();
    editor.pick({picture("a.jpg")}, {});
    ASSERT_TRUE(settled());
    ASSERT_EQ(editor.media[0]->uploadStatus, mediaUploadFailed);
    // A second pick arrives; its item is waiting while the first is retried.
    setServiceData(Json{{"partDelayMs", 400}});
    // Appended without pick, so busy is not raised by the test. The first run has already ended
    // it, as in the test above, and the true expected below has to come from the section through
    // busyChanged.
    editor.media.append(pickedMediaItem(video("late.mp4"), false));
    editor.emitState();
    // Called right after the emission with no event loop turn between, so the retry begins while
    // the new run is still in its first wait.
    section->tileOf(editor.media[0])->startMediaUpload();
    ASSERT_TRUE(waitUntil([&] { return editor.media[0]->url.has_value(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(editor.busy) << "the late video has not been uploaded yet";
    ASSERT_TRUE(waitUntil([&] { return editor.media[1]->url.has_value(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(waitUntil([&] { return !editor.busy; }));
}

TEST_F(MediaSectionTest, RunEndsWhenItsItemIsNotShownYet) {
    FileMediaSection *section = makeSection();
    editor.media.append(pickedMediaItem(picture("a.jpg"), true));
    editor.busy = true;
    // The state changed without the section being built again: the run cannot upload it.
    section->runUploadQueue();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(requestsTo("/v1/upload/start").empty());
    EXPECT_FALSE(editor.media[0]->uploading);
    // Shown, but its link holds no tile: the run ends as well.
    section->loadSectionMedia();
    // The load above started a run that waits before it takes an item, which leaves time to unlink
    // the tile first.
    section->pictureLinks()[0]->tile.clear();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(requestsTo("/v1/upload/start").empty());
    // The next build links a tile again, and the new run uploads it.
    editor.emitState();
    ASSERT_TRUE(waitUntil([&] { return !editor.busy; }, std::chrono::seconds(30)));
    // Counts the whole test: the two runs that ended early added no start.
    EXPECT_EQ(requestsTo("/v1/upload/start").size(), 1u);
}

TEST_F(MediaSectionTest, GridsTitlesAndRows) {
    // Four tiles fill a row and a started row counts whole: 4 pictures give 1 row, 5 give 2, 9
    // give 3, and none gives 0.
    struct Case {
        int pictures, videos;
        int pictureRows, videoRows;
    } cases[] = {{1, 0, 1, 0}, {0, 2, 0, 1}, {4, 0, 1, 0}, {5, 0, 2, 0}, {9, 4, 3, 1}};
    FileMediaSection *section = makeSection();
    for (const Case &c : cases) {
        // Packs both counts into one number for the failure message: 9 pictures and 4 videos read
        // 94. Unique while there are fewer than ten videos.
        SCOPED_TRACE(c.pictures * 10 + c.videos);
        editor.media.clear();
        for (int i = 0; i < c.pictures; ++i) editor.media.append(uploaded(QString("https://x/p%1.jpg").arg(i)));
        for (int i = 0; i < c.videos; ++i) editor.media.append(uploaded(QString("https://x/v%1.mp4").arg(i), false));
        editor.emitState();
        EXPECT_EQ(section->picturesTitle()->isVisibleTo(window.get()), c.pictures > 0);
        EXPECT_EQ(section->pictureGrid()->isVisibleTo(window.get()), c.pictures > 0);
        EXPECT_EQ(section->videosTitle()->isVisibleTo(window.get()), c.videos > 0);
        EXPECT_EQ(section->videoGrid()->isVisibleTo(window.get()), c.videos > 0);
        EXPECT_EQ(mediaGridRows(c.pictures), c.pictureRows);
        EXPECT_EQ(mediaGridRows(c.videos), c.videoRows);
        // The row count changed with the media, so the height is asked for again before tile
        // geometry is read.
        section->resize(760, section->heightForWidth(760));
        if (c.pictures > 0) {
            const MediaUploadTile *first = section->tileOf(editor.media[0]);
            const int side = first->width();
            EXPECT_EQ(first->height(), side);
            // Rows stand 5 pixels apart with no gap after the last, so 9 pictures need 3 sides
            // plus 10 pixels.
            EXPECT_EQ(section->pictureGrid()->height(), c.pictureRows * side + (c.pictureRows - 1) * 5);
            // Right to left: the first cell stands at the right edge.
            EXPECT_EQ(first->geometry().right(), section->pictureGrid()->width() - 1);
        }
        EXPECT_EQ(section->pictureLinks().size(), std::size_t(c.pictures));
        EXPECT_EQ(section->videoLinks().size(), std::size_t(c.videos));
    }
    EXPECT_TRUE(editor.events.empty()) << "uploaded media start no queue work";
}

TEST_F(MediaSectionTest, CoverMovesOnWhenItsPictureIsRemoved) {
    struct Case {
        const char *what;
        int count;
        int cover;   // position of the cover picture, -1 none
        int removed;
        std::vector<std::string> events;
    };
    // The cover passes to a neighbour, not simply to the first picture left: removing p2 of p0,
    // p1, p2 picks p1, and removing p0 picks p1 too. With no picture left the address is empty and
    // a refresh follows. The order of the events is checked as well.
    const Case cases[] = {
        {"third of three, the cover", 3, 2, 2, {"cover:https://x/p1.jpg", "busy:false"}},
        {"first of three, the cover", 3, 0, 0, {"cover:https://x/p1.jpg", "busy:false"}},
        {"the only picture", 1, 0, 0, {"cover:", "busy:false", "refresh"}},
        {"not the cover", 3, 0, 1, {"busy:false"}},
    };
    FileMediaSection *section = makeSection();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        editor.media.clear();
        editor.events.clear();
        for (int i = 0; i < c.count; ++i) editor.media.append(uploaded(QString("https://x/p%1.jpg").arg(i)));
        editor.cover = c.cover >= 0 ? std::optional<QString>(*editor.media[c.cover]->url) : std::nullopt;
        editor.emitState();
        if (c.cover >= 0) {
            EXPECT_TRUE(section->tileOf(editor.media[c.cover])->showsCoverStrip());
        }
        // Taken out of the list first, because the removal shifts the positions and the tile
        // lookup below still needs the item.
        const MediaItemRef gone = editor.media[c.removed];
        section->removePictureFromSection(c.removed, gone);
        EXPECT_EQ(editor.events, c.events);
        EXPECT_EQ(editor.media.size(), c.count - 1);
        // In the "not the cover" case no hook emits, since busy was already false, so the section
        // must have dropped the picture itself.
        EXPECT_EQ(section->pictures().size(), c.count - 1);
        EXPECT_EQ(section->tileOf(gone), nullptr);
    }
    // The cover that moved is drawn on its new picture.
    editor.media = {uploaded("https://x/a.jpg"), uploaded("https://x/b.jpg")};
    editor.cover = QStringLiteral("https://x/b.jpg");
    editor.emitState();
    section->removePictureFromSection(1, editor.media[1]);
    EXPECT_TRUE(section->tileOf(editor.media[0])->showsCoverStrip());
}

TEST_F(MediaSectionTest, RemovingWhileUploading) {
    setServiceData(Json{{"partDelayMs", 500}});
    FileMediaSection *section = makeSection();
    editor.media.append(uploaded("https://x/done.jpg"));
    editor.pick({picture("a.jpg")}, {});
    MediaItemRef pending = editor.media[1];
    // A part request has arrived but its answer is held back, so the removal below hits a transfer
    // that is under way.
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("/upload-part/").empty(); }));
    MediaUploadTile *tile = section->tileOf(pending);
    // Pending items have no menu; their own button removes them at once.
    EXPECT_EQ(section->showPictureMenu(pending, tile->mapToGlobal(tile->rect().center())), nullptr);
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, tile->removeButtonRect().center());
    // Checked with no wait: the click itself must set the flag and take the item off the list.
    EXPECT_TRUE(pending->cancelRequested);
    EXPECT_EQ(editor.media.size(), 1);
    // The last pending item is gone while the other is uploaded: busy ends.
    EXPECT_EQ(editor.events, (std::vector<std::string>{"busy:false"}));
    ASSERT_TRUE(settled());
    // A cancelled upload must not end as a failed one, or a removed item would be offered for
    // retry.
    EXPECT_NE(pending->uploadStatus, mediaUploadFailed);
    for (MediaUploadTile *t : section->findChildren<MediaUploadTile *>()) {
        if (t->isVisible()) {
            EXPECT_FALSE(t->showsFailureOverlay());
        }
    }
    EXPECT_TRUE(requestsTo("/v1/upload/finish").empty());
}

TEST_F(MediaSectionTest, MenusOfUploadedTiles) {
    FileMediaSection *section = makeSection();
    editor.media = {uploaded("https://x/a.jpg"), uploaded("https://x/b.jpg"), uploaded("https://x/v.mp4", false)};
    editor.emitState();
    MediaUploadTile *second = section->tileOf(editor.media[1]);
    const QPoint at = second->mapToGlobal(second->rect().center());
    PopupMenu *menu = section->showPictureMenu(editor.media[1], at);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items().size(), 2u);
    EXPECT_EQ(menu->items()[0].label, kCoverMenuText);
    EXPECT_EQ(menu->items()[0].icon, AppIcon::image);
    EXPECT_EQ(menu->items()[1].label, kDeleteMenuText);
    menu->choose(0);
    EXPECT_EQ(editor.events, (std::vector<std::string>{"cover:https://x/b.jpg"}));
    EXPECT_TRUE(section->tileOf(editor.media[1])->showsCoverStrip());

    PopupMenu *videoMenu = section->showVideoMenu(editor.media[2], at);
    ASSERT_NE(videoMenu, nullptr);
    ASSERT_EQ(videoMenu->items().size(), 1u);
    EXPECT_EQ(videoMenu->items()[0].label, kDeleteMenuText);

    // Delete asks first; confirming removes the picture.
    SheetRoute *sheet = section->confirmRemoval(editor.media[0]);
    ASSERT_NE(sheet, nullptr);
    // The sheet has to finish opening before its buttons are clicked. The first button confirms,
    // the second cancels.
    ASSERT_TRUE(waitUntil([&] { return sheet->progress() >= 1.0; }));
    const QList<QWidget *> buttons = appSheetButtons(sheet);
    ASSERT_EQ(buttons.size(), 2);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(editor.media.size(), 3) << "cancel keeps it";
    SheetRoute *again = section->confirmRemoval(editor.media[0]);
    ASSERT_TRUE(waitUntil([&] { return again->progress() >= 1.0; }));
    QTest::mouseClick(appSheetButtons(again)[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return editor.media.size() == 2; }));
    EXPECT_EQ(*editor.media[0]->url, "https://x/b.jpg");
}

TEST_F(MediaSectionTest, TearDownStopsTheRunningTransfer) {
    setServiceData(Json{{"partDelayMs", 500}});
    FileMediaSection *section = makeSection();
    editor.pick({}, {video("v.mp4", 256)});
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("/upload-part/").empty(); }));
    // This reference keeps the item within reach after the section is gone, so the end of its
    // transfer can be watched.
    MediaItemRef item = editor.media[0];
    ASSERT_TRUE(item->uploading);
    delete section;
    // Without this, an emission would call into the deleted section.
    editor.section = nullptr;
    EXPECT_TRUE(item->cancelRequested);
    // The flag drops later than the cancel request: the transfer needs event loop turns to stop,
    // and it gets them without a section.
    ASSERT_TRUE(waitUntil([&] { return !item->uploading; }, std::chrono::seconds(20)));
    EXPECT_TRUE(requestsTo("/v1/upload/finish").empty());
    EXPECT_FALSE(item->url);
}

}  // namespace

namespace {

// One picture of each tile state, kept beside the test program for a look.
TEST_F(MediaSectionTest, ShotOfEveryTileState) {
    // The long delay keeps the first upload in progress until the picture is taken. No failure is
    // asked for, because the failed tile is set up by hand.
    setServiceData(Json{{"partDelayMs", 3000}, {"failUploads", 0}});
    FileMediaSection *section = makeSection();
    MediaItemRef done = pickedMediaItem(picture("done.jpg", QColor(0x2a, 0x9d, 0x8f)), true);
    done->url = QStringLiteral("https://x/done.jpg");
    done->uploadStatus = mediaUploadDone;
    MediaItemRef failed = pickedMediaItem(picture("failed.jpg", QColor(0xe9, 0xc4, 0x6a)), true);
    failed->uploadStatus = mediaUploadFailed;
    // Placed before the pick, so the picked items follow at 2, 3 and 4. The queue passes over the
    // finished and the failed item, which makes up.jpg at 2 the one uploading.
    editor.media = {done, failed};
    editor.cover = done->url;
    editor.pick({picture("up.jpg", QColor(0x26, 0x46, 0x53)), picture("next.jpg", QColor(0xf4, 0xa2, 0x61))},
                {video("clip.mp4", 512)});
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("/upload-part/").empty(); }, std::chrono::seconds(20)));
    QTest::qWait(100);
    // Four pictures and one video need a row in each grid, more than the empty section was sized
    // for.
    section->resize(760, section->heightForWidth(760));
    const QString shots = QStringLiteral(KELVARO_MEDIA_SHOTS);
    QDir().mkpath(shots);
    EXPECT_TRUE(section->grab().save(shots + QStringLiteral("/section-uploading.png")));
    MediaUploadTile *up = section->tileOf(editor.media[2]);
    EXPECT_TRUE(up->showsRing());
    EXPECT_TRUE(section->tileOf(failed)->showsFailureOverlay());
    EXPECT_TRUE(section->tileOf(done)->showsCoverStrip());
}

}  // namespace
