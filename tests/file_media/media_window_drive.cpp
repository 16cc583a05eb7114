// The photos and videos section in a window of its own, driven as a user would: the add-media
// button asks the injected picker, the uploads run against the stand-in with a slow part, and
// the window is captured while uploading, after a failure and when done. Under a real display
// (QT_QPA_PLATFORM=xcb) the whole screen is captured too.

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "editor_fixture.h"
#include "features/file/file_media_section.h"
#include "network/media_upload.h"

namespace kelvaro::test {
namespace {

class MediaWindowDrive : public FileEditorTest {
protected:
    void SetUp() override {
        FileEditorTest::SetUp();
        ASSERT_TRUE(files_.isValid());
        shots = QStringLiteral(KELVARO_MEDIA_SHOTS);
        QDir().mkpath(shots);
    }
    QString photo(const QString &name, QColor sky, QColor floor) {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(sky);
        QPainter p(&image);
        p.fillRect(0, 420, 800, 180, floor);
        p.fillRect(480, 120, 200, 240, Qt::white);
        p.end();
        const QString path = files_.filePath(name);
        EXPECT_TRUE(image.save(path, nullptr, 85));
        return path;
    }
    void shoot(QWidget *window, const QString &name) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png")));
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                         shots + QStringLiteral("/screen-") + name + QStringLiteral(".png")});
        }
    }

    QTemporaryDir files_;
    QString shots;
};

TEST_F(MediaWindowDrive, PhotosAndAVideoAddedThroughThePicker) {
    auto h = editor(0);
    h->add(TradeTypeChosen{1});
    h->add(PropertyTypeChosen{50});
    const QStringList picked{photo("hall.jpg", QColor(0x8e, 0xca, 0xe6), QColor(0xc9, 0xa6, 0x6b)),
                             photo("kitchen.png", QColor(0xe9, 0xed, 0xc9), QColor(0x7f, 0x55, 0x39)),
                             [&] {
                                 QFile f(files_.filePath("walk.mp4"));
                                 EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                                 f.write(QByteArray(3 * 1024 * 1024, 'v'));
                                 return f.fileName();
                             }(),
                             photo("facade.jpg", QColor(0xbd, 0xe0, 0xfe), QColor(0x58, 0x81, 0x57))};
    // The picker hands these over as the system dialog would.
    const auto picker = [&] { return picked; };

    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.setWindowTitle(QStringLiteral("تصاویر و ویدئوهای فایل"));
    window.resize(800, 600);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, AppColors::lightPage);
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(16, 16, 16, 16);
    AppButtonOptions add;
    add.height = 55;
    add.text = QStringLiteral("انتخاب تصویر و ویدئو");
    FileEditorStateHolder *holder = h.get();
    add.onTap = [holder, picker] { holder->add(MediaPicked{picker()}); };
    auto *button = new AppButton(add, &window);
    column->addWidget(button);
    auto *scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto service = std::make_shared<MediaService>(hub, [] { return std::optional<SessionTokens>(SessionTokens{"a1", "r1"}); });
    file_editor::FileMediaSection *section = file_editor::makeEditorMediaSection(*h, service, {}, scroll);
    scroll->setWidget(section);
    column->addWidget(scroll, 1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The first upload fails; each part is held long enough to watch.
    serviceControl(scope, "POST", "/__state", Json{{"data", {{"partDelayMs", 1500}, {"failUploads", 1}}}});
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(h->state().media.size(), 4u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo("/v1/upload/start").size() >= 2; }, 20000));
    QTest::qWait(300);
    shoot(&window, QStringLiteral("media-uploading"));
    const auto &m = h->state().media;
    EXPECT_EQ(m[0]->uploadStatus, mediaUploadFailed);
    EXPECT_TRUE(section->tileOf(m[1])->showsRing());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !section->queueRunning(); }, 30000));
    shoot(&window, QStringLiteral("media-one-failed"));
    EXPECT_TRUE(h->state().busy) << "the failed photo still waits";

    // Its retry overlay uploads it; the editor is no longer busy.
    serviceControl(scope, "POST", "/__state", Json{{"data", {{"partDelayMs", 100}}}});
    MediaUploadTile *failed = section->tileOf(m[0]);
    QTest::mouseClick(failed, Qt::LeftButton, Qt::NoModifier, failed->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h->state().busy; }, 30000));
    // The second photo becomes the cover.
    h->add(CoverChosen{*m[1]->url});
    QTest::qWait(100);
    shoot(&window, QStringLiteral("media-done"));
    for (const MediaItemRef &item : h->state().media) EXPECT_TRUE(item->url.has_value());
    EXPECT_TRUE(section->tileOf(m[1])->showsCoverStrip());
}

}  // namespace
}  // namespace kelvaro::test
