// The photos and videos section over the real editor holder: picked media upload to the
// stand-in, and the save that follows carries their addresses and the cover the section shows.

#include <QImage>

#include "common/widgets/popup_menu.h"
#include "editor_fixture.h"
#include "features/file/file_media_section.h"
#include "network/media_upload.h"

namespace kelvaro::test {
namespace {

// Ties the editor holder, a real media section and one uploader together, so a test can send picks
// through the holder and read the result off the tiles. The window owns the sections.
class EditorMediaTest : public FileEditorTest {
protected:
    void SetUp() override {
        FileEditorTest::SetUp();
        ASSERT_TRUE(files_.isValid());
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        media = std::make_shared<MediaUploader>(hub, [] { return std::optional<SessionTokens>(SessionTokens{"a1", "r1"}); });
    }
    void TearDown() override {
        // Destroying the window first deletes the sections inside it. Deletions queued through
        // deleteLater are then run by hand, since no event loop is running at this point to do it.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString picture(const QString &name, QColor colour) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = files_.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QString video(const QString &name) {
        QFile f(files_.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // 96 KiB of one letter is no playable video; the tests need just a name and a size. The
        // destructor of f writes out and closes the file as the method returns.
        f.write(QByteArray(96 * 1024, 'v'));
        return f.fileName();
    }
    // The section as the page keeps it: built again on every state of the holder.
    file_editor::FileMediaSection *sectionFor(FileEditorStateHolder &h) {
        file_editor::FileMediaSectionSettings s;
        h.setMediaUploads(media);
        s.editor = file_editor::mediaSectionEditorFor(h);
        auto *section = new file_editor::FileMediaSection(std::move(s), window.get());
        section->setGeometry(0, 0, 760, 400);
        section->show();
        // The section is also the connection's context object, so Qt drops the connection when the
        // section is destroyed and a later state change can't reach a dead pointer.
        QObject::connect(&h, &StateHolderBase::stateChanged, section, [section] { section->loadSectionMedia(); });
        return section;
    }
    std::string location(int serial) const {
        return "https://files.kelvaro.test/files/" + scope.toStdString() + "/upload-" + std::to_string(serial);
    }

    QTemporaryDir files_;
    std::unique_ptr<QWidget> window;
    std::shared_ptr<MediaUploader> media;
};

TEST_F(EditorMediaTest, SaveAfterUploadsCarriesTheAddressesAndTheCoverShown) {
    district("d-1", "ونک");
    auto h = editor(0);
    h->add(TradeTypeChosen{1});
    h->add(PropertyTypeChosen{52});
    type(*h, "customer", "name_family", "مریم احمدی");
    type(*h, "customer", "mobile_1", "09121112233");
    auto *section = sectionFor(*h);

    // Slower parts keep the uploads running long enough for the busy check and the early save
    // request below to fall inside them.
    serviceControl(scope, "POST", "/__state", Json{{"data", {{"partDelayMs", 80}}}});
    // The video comes first in the pick, so finding it at m[2] later shows that pictures are
    // sorted ahead of it.
    h->add(MediaPicked{{video("walk.mp4"), picture("front.jpg", Qt::darkCyan), picture("hall.png", Qt::darkRed)}});
    ASSERT_TRUE(h->state().busy);
    // A save while the media upload is ignored: it would leave them out.
    h->add(SaveRequested{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h->state().busy; }, 30000));
    // The early save was dropped, not put off: the holder is idle again and still nothing has been
    // sent.
    EXPECT_TRUE(requestsTo("/v1/property").empty());

    // Pictures first, then the video, each with the address its upload gave.
    const auto &m = h->state().media;
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0]->url->toStdString(), location(1));
    EXPECT_EQ(m[1]->url->toStdString(), location(2));
    EXPECT_EQ(m[2]->url->toStdString(), location(3));
    EXPECT_FALSE(m[2]->isImage);

    // The second picture becomes the cover through its menu; its tile shows the strip.
    file_editor::FileMediaSection *s = section;
    MediaUploadTile *hall = s->tileOf(m[1]);
    PopupMenu *menu = s->showPictureMenu(m[1], hall->mapToGlobal(hall->rect().center()));
    ASSERT_NE(menu, nullptr);
    menu->choose(0);
    // The tile is looked up again at each poll because a state change makes the section load its
    // media again, and a pointer taken earlier may no longer be the tile shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->tileOf(m[1]) && s->tileOf(m[1])->showsCoverStrip(); }, 5000));
    EXPECT_FALSE(s->tileOf(m[0])->showsCoverStrip());

    h->add(SaveRequested{});
    // Both halves are needed: busy alone could be read before the save has begun, and a logged
    // request doesn't mean the holder has dealt with the answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requestsTo("/v1/property").empty() && !h->state().busy; }, 10000));
    const Json body = requestsTo("/v1/property").at(0)["body"];
    EXPECT_EQ(body["media_links"], Json::array({location(1), location(2), location(3)}));
    // upload-2 is hall.png, so the cover follows the menu choice and not the first place in
    // media_links.
    EXPECT_EQ(body["cover"], location(2));
}

TEST_F(EditorMediaTest, RemovingTheCoverOfAStoredFileMovesItAndSavesWithoutIt) {
    const Contact c = contact("k-1", "مریم احمدی", "09121112233");
    const Id id = storedFile(1, 52, c.id, QStringLiteral("p-1"));
    File f = *box<File>().get(id);
    // Two pictures and a video: the .mp4 ending puts the third address among the section's videos.
    f.documents = QStringList{"https://cdn/a.jpg", "https://cdn/b.jpg", "https://cdn/v.mp4"};
    f.cover = QStringLiteral("https://cdn/a.jpg");
    box<File>().put(f);
    serviceControl(scope, "POST", "/__state",
                   Json{{"data", {{"properties", {{"p-1", {{"_id", "p-1"}, {"code", {{"auto", 5}}}}}}}}}});
    auto h = editor(2, id);
    auto *section = sectionFor(*h);
    ASSERT_EQ(section->pictures().size(), 2);
    ASSERT_EQ(section->videos().size(), 1);
    EXPECT_TRUE(section->tileOf(h->state().media[0])->showsCoverStrip());
    // Stored media upload nothing.
    section->removePictureFromSection(0, h->state().media[0]);
    // With b.jpg and v.mp4 left, the cover passes to the remaining picture.
    EXPECT_EQ(h->state().file()->cover, "https://cdn/b.jpg");
    ASSERT_EQ(h->state().media.size(), 2u);
    EXPECT_TRUE(section->tileOf(h->state().media[0])->showsCoverStrip());
    h->add(SaveRequested{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requestsTo("/v1/property/edit/p-1").empty() && !h->state().busy; }, 10000));
    const Json body = requestsTo("/v1/property/edit/p-1").at(0)["body"];
    EXPECT_EQ(body["media_links"], Json::array({"https://cdn/b.jpg", "https://cdn/v.mp4"}));
    EXPECT_EQ(body["cover"], "https://cdn/b.jpg");
    EXPECT_TRUE(requestsTo("/v1/upload/start").empty());
}

TEST_F(EditorMediaTest, AFailedUploadDoesNotHoldUpTheSaveOfTheRest) {
    district("d-1", "ونک");
    auto h = editor(0);
    h->add(TradeTypeChosen{1});
    h->add(PropertyTypeChosen{52});
    type(*h, "customer", "name_family", "مریم احمدی");
    type(*h, "customer", "mobile_1", "09121112233");
    auto *section = sectionFor(*h);

    // The first of the two pictures fails.
    serviceControl(scope, "POST", "/__state", Json{{"data", {{"failUploads", 1}}}});
    h->add(MediaPicked{{picture("front.jpg", Qt::darkCyan), picture("hall.png", Qt::darkRed)}});
    ASSERT_TRUE(h->state().busy);
    // Waiting for the second picture's address as well as the end of the queue shows that the
    // queue went on after the failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section->queueRunning() && h->state().media[1]->url; }, 30000));
    const auto &m = h->state().media;
    EXPECT_EQ(m[0]->uploadStatus, mediaUploadFailed);
    EXPECT_TRUE(section->tileOf(m[0])->showsFailureOverlay());
    EXPECT_FALSE(h->state().busy) << "a failed picture keeps the form from being saved";
    // Read from the item instead of built with location, so the check doesn't depend on whether
    // the failed upload used up a number.
    const std::string hall = m[1]->url->toStdString();

    h->add(SaveRequested{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requestsTo("/v1/property").empty() && !h->state().busy; }, 10000));
    const Json body = requestsTo("/v1/property").at(0)["body"];
    // The failed front.jpg has no address to send, so the list holds one entry and no empty place
    // for it.
    EXPECT_EQ(body["media_links"], Json::array({hall}));
}

}  // namespace
}  // namespace kelvaro::test
