// The editor page with its photos and videos section, driven as a user would: the add-media
// button asks the injected picker, the uploads run against the stand-in with a slow part, the
// page is captured while uploading, after a failure and when done, and the save button sends
// the addresses and the cover shown. Under a real display (QT_QPA_PLATFORM=xcb) the whole
// screen is captured too.

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>

#include "common/widgets/option_chips.h"
#include "common/widgets/popup_menu.h"
#include "editor_fixture.h"
#include "features/file/file_editor_page.h"
#include "features/file/file_media_section.h"
#include "network/media_upload.h"

namespace kelvaro::test {
namespace {

class HandedPicker : public MediaFilePicker {
public:
    QStringList pickFiles(QWidget *, const QStringList &) override { return paths; }
    QStringList paths;
};

class MediaPageDrive : public FileEditorTest {
protected:
    void SetUp() override {
        FileEditorTest::SetUp();
        ASSERT_TRUE(files_.isValid());
        shots = QStringLiteral(KELVARO_MEDIA_SHOTS);
        QDir().mkpath(shots);
    }
    QString photo(const QString &name, QColor sky, QColor floor) {
        QImage image(1600, 1200, QImage::Format_RGB32);
        image.fill(sky);
        QPainter p(&image);
        p.fillRect(0, 840, 1600, 360, floor);
        p.fillRect(960, 240, 400, 480, Qt::white);
        for (int i = 0; i < 40; ++i) p.fillRect(i * 40, 900 + (i % 3) * 60, 20, 20, floor.darker(130));
        p.end();
        const QString path = files_.filePath(name);
        EXPECT_TRUE(image.save(path, nullptr, 95));
        return path;
    }
    void shoot(FileEditorPage &page, const QString &name) {
        page.list()->ensureWidgetVisible(page.mediaSlot(), 0, 20);
        QTest::qWait(150);
        EXPECT_TRUE(page.grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png")));
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                         shots + QStringLiteral("/screen-") + name + QStringLiteral(".png")});
        }
    }
    static OptionChip *chip(FileEditorPage &p, std::int64_t key) {
        for (FormCardSection *s : p.sections())
            if (s->chipBlock())
                for (OptionChip *c : s->chipBlock()->chips())
                    if (c->option().value.toLongLong() == key) return c;
        return nullptr;
    }

    QTemporaryDir files_;
    QString shots;
};

TEST_F(MediaPageDrive, PhotosAndAVideoAddedThroughThePicker) {
    district("d-1", "ونک");
    auto picker = std::make_shared<HandedPicker>();
    picker->paths = {photo("hall.jpg", QColor(0x8e, 0xca, 0xe6), QColor(0xc9, 0xa6, 0x6b)),
                     photo("kitchen.png", QColor(0xe9, 0xed, 0xc9), QColor(0x7f, 0x55, 0x39)),
                     [&] {
                         QFile f(files_.filePath("walk.mp4"));
                         EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                         f.write(QByteArray(7 * 1024 * 1024, 'v'));
                         return f.fileName();
                     }(),
                     photo("facade.jpg", QColor(0xbd, 0xe0, 0xfe), QColor(0x58, 0x81, 0x57))};
    FileEditorPageHooks hooks;
    hooks.socketConnected = [] { return true; };
    hooks.filePicker = picker;
    FileEditorPage page(editor(0), std::move(hooks));
    page.setWindowTitle(QStringLiteral("ثبت فایل ملــکی"));
    page.resize(800, 600);
    // As the app makes it.
    auto uploads = std::make_shared<MediaUploader>(hub, [] { return std::optional<SessionTokens>(SessionTokens{"a1", "r1"}); });
    page.setMediaSection(file_editor::makeEditorMediaSection(*page.holder(), uploads, {}));
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    FileEditorStateHolder &h = *page.holder();

    // A sale of an apartment.
    ASSERT_NE(chip(page, 1), nullptr);
    chip(page, 1)->tap();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.state().tradeType == 1 && chip(page, 50); }, 3000));
    chip(page, 50)->tap();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.state().propertyType == 50; }, 3000));
    type(h, "customer", "name_family", "مریم احمدی");
    type(h, "customer", "mobile_1", "09121112233");

    // The first upload fails; each part is held long enough to watch, the video has two parts.
    serviceControl(scope, "POST", "/__state", Json{{"data", {{"partDelayMs", 1500}, {"failUploads", 1}}}});
    page.list()->ensureWidgetVisible(page.addMediaButton());
    QTest::qWait(50);
    QTest::mouseClick(page.addMediaButton(), Qt::LeftButton);
    ASSERT_EQ(h.state().media.size(), 4u);
    auto *section = qobject_cast<file_editor::FileMediaSection *>(page.mediaSection());
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(page.mediaSlot()->isVisible());
    // Handed over before the types were chosen, it moved into the slot with them.
    EXPECT_EQ(section->parentWidget(), page.mediaSlot());
    EXPECT_TRUE(section->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo("/v1/upload/start").size() >= 2; }, 20000));
    QTest::qWait(300);
    shoot(page, QStringLiteral("media-uploading"));
    const std::vector<MediaItemRef> m = h.state().media;
    EXPECT_EQ(m[0]->uploadStatus, mediaUploadFailed);
    EXPECT_TRUE(section->tileOf(m[1])->showsRing());

    // The video is on its way: its tile counts the bytes sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m[3]->uploading; }, 30000));
    QTest::qWait(700);
    shoot(page, QStringLiteral("media-video-uploading"));
    EXPECT_TRUE(section->tileOf(m[3])->showsSizeLine());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !section->queueRunning(); }, 60000));
    EXPECT_FALSE(h.state().busy) << "the failed photo holds up the save of the rest";
    shoot(page, QStringLiteral("media-one-failed"));

    // Its retry overlay uploads it; the editor is no longer busy.
    serviceControl(scope, "POST", "/__state", Json{{"data", {{"partDelayMs", 100}}}});
    MediaUploadTile *failed = section->tileOf(m[0]);
    QTest::mouseClick(failed, Qt::LeftButton, Qt::NoModifier, failed->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.state().busy; }, 30000));
    // The kitchen becomes the cover through its menu.
    MediaUploadTile *kitchen = section->tileOf(m[1]);
    QTest::mouseClick(kitchen, Qt::LeftButton, Qt::NoModifier, kitchen->rect().center());
    PopupMenu *menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto menus = page.window()->findChildren<PopupMenu *>();
        if (!menus.isEmpty()) menu = menus.last();
        return menu && menu->progress() >= 1.0;
    }, 3000));
    QTest::mouseClick(menu->row(0), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->tileOf(m[1])->showsCoverStrip(); }, 3000));
    shoot(page, QStringLiteral("media-done"));

    ASSERT_TRUE(page.saveButton());
    QTest::mouseClick(page.saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requestsTo("/v1/property").empty() && !h.state().busy; }, 10000));
    const Json body = requestsTo("/v1/property").at(0)["body"];
    Json links = Json::array();
    for (const MediaItemRef &item : m) links.push_back(item->url->toStdString());
    EXPECT_EQ(body["media_links"], links);
    EXPECT_EQ(body["cover"], m[1]->url->toStdString());
}

}  // namespace
}  // namespace kelvaro::test
