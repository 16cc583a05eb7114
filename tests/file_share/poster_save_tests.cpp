// Saving the designed poster into Documents/kelvaro and Downloads/kelvaro, with a host widget
// standing in for the designer and the folders in the test's own home; choosing its pictures.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include "common/media_cache.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/toast.h"
#include "features/instagram/poster_save.h"
#include "run_task.h"
#include "test_env.h"
#include "url_recorder.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

// Runs the poster designer's save and picture-picking actions against a plain host widget. SetUp
// fills a PosterDesignerState with the host, a label as the area to capture, and callbacks that
// read or count in the fixture's own members. Tests change those members or replace a callback,
// run an action to its end with runTask, then look at the two folders, the open sheets, the toasts
// and the counters. The state must be complete before an action starts, and the toast hook is
// cleared before the host goes.
class PosterSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kelvaroDocumentsFolder().startsWith(sandboxRoot()));
        QDir(kelvaroDocumentsFolder()).removeRecursively();
        QDir(kelvaroDownloadsFolder()).removeRecursively();
        host.setLayoutDirection(Qt::RightToLeft);
        host.resize(800, 600);
        auto *layout = new QVBoxLayout(&host);
        poster = new QLabel(QStringLiteral("آپارتمان ۷۵ متری ونک"), &host);
        poster->setAlignment(Qt::AlignCenter);
        poster->setStyleSheet(QStringLiteral("background:#1565c0;color:white;font-size:28px"));
        // The fixed size is what the saved picture is measured against later.
        poster->setFixedSize(320, 400);
        layout->addWidget(poster, 0, Qt::AlignCenter);
        host.show();
        // Waits until the window is really on screen, so the layout has been applied before a test
        // captures the poster.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        kelvaro::test::useToastHost(&host);
        state = std::make_shared<PosterDesignerState>();
        state->designer = &host;
        state->captureArea = poster;
        // The callbacks hold this and read the member when called, so a test can set maximized
        // after SetUp and the next save sees it.
        state->isMaximized = [this] { return maximized; };
        state->maximize = [this] { ++maximizeCalls; };
        state->update = [this] { ++redraws; };
    }
    void TearDown() override {
        kelvaro::test::useToastHost(nullptr);
        for (SheetRoute *route : host.findChildren<SheetRoute *>()) route->close();
    }
    // Sorted by name, so the lists of two folders can be compared directly.
    static QStringList pngsIn(const QString &folder) {
        return QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }
    QStringList toastTexts() {
        QStringList out;
        for (ToastOverlay *t : host.findChildren<ToastOverlay *>()) out << t->text();
        return out;
    }
    QStringList sheetTexts() {
        QStringList out;
        for (SheetRoute *route : host.findChildren<SheetRoute *>())
            for (const AppText *text : route->findChildren<AppText *>()) out << text->fullText();
        return out;
    }
    // The open sheet as a picture in the build folder, to be looked at.
    void shoot(const QString &name) {
        // qWait keeps the event loop running, so pending paints are handled before the grab. The
        // result of the save is not checked, as no test depends on the picture.
        QTest::qWait(400);
        QDir().mkpath(QStringLiteral(KELVARO_POSTER_SHOTS));
        host.grab().save(QStringLiteral(KELVARO_POSTER_SHOTS "/") + name + QStringLiteral(".png"));
    }
    // Expects one open sheet with one button; with more, the click could land on the wrong one.
    void clickOnlyButton() {
        const auto routes = host.findChildren<SheetRoute *>();
        ASSERT_EQ(routes.size(), 1);
        const auto buttons = appSheetButtons(routes[0]);
        ASSERT_EQ(buttons.size(), 1);
        QTest::mouseClick(buttons[0], Qt::LeftButton);
    }

    QWidget host;
    QLabel *poster = nullptr;
    std::shared_ptr<PosterDesignerState> state;
    // True by default, so a save goes through unless a test turns it off.
    bool maximized = true;
    int maximizeCalls = 0;
    int redraws = 0;
};

TEST_F(PosterSaveTest, TwoSavesGiveTwoFilesInBothFolders) {
    UrlRecorder urls;
    // The result is tested first because it is dereferenced below to compare the two saves.
    const auto first = runTask(saveDesignedImage(state));
    ASSERT_TRUE(first);
    EXPECT_TRUE(sheetTexts().contains(kPosterSaveTitle));
    EXPECT_TRUE(sheetTexts().contains(kPosterSavedText));
    shoot(QStringLiteral("poster_saved_sheet"));
    clickOnlyButton();
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0], QUrl::fromLocalFile(kelvaroDownloadsFolder()));

    const auto second = runTask(saveDesignedImage(state));
    ASSERT_TRUE(second);
    // Two saves of an unchanged poster must not overwrite each other, so the names have to differ
    // even when the saves follow closely.
    EXPECT_NE(*first, *second);
    const QStringList documents = pngsIn(kelvaroDocumentsFolder());
    EXPECT_EQ(documents.size(), 2);
    // Each save uses one name for both folders, which lets the loop below open the pair by that
    // name.
    EXPECT_EQ(pngsIn(kelvaroDownloadsFolder()), documents);
    for (const QString &name : documents) {
        // Without Unicode properties \d matches only 0 to 9, so a name written in Persian digits
        // would fail here.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{16,}\\.png$")).match(name).hasMatch()) << name.toStdString();
        QFile a(kelvaroDocumentsFolder() + "/" + name), b(kelvaroDownloadsFolder() + "/" + name);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray bytes = a.readAll();
        EXPECT_EQ(bytes, b.readAll());
        // The poster as drawn, at its size in the window.
        const QImage image = QImage::fromData(bytes, "PNG");
        // The label is 320 by 400, so at a pixel ratio of 1 the file must decode to just that
        // size.
        EXPECT_EQ(image.size() / image.devicePixelRatio(), poster->size());
    }
    EXPECT_TRUE(toastTexts().isEmpty());
}

// The save gives up before writing and opens a sheet instead. The maximize callback only counts,
// so maximized stays false throughout.
TEST_F(PosterSaveTest, NotMaximisedWritesNothingAndOffersToMaximise) {
    maximized = false;
    EXPECT_FALSE(runTask(saveDesignedImage(state)));
    EXPECT_TRUE(pngsIn(kelvaroDocumentsFolder()).isEmpty());
    EXPECT_TRUE(pngsIn(kelvaroDownloadsFolder()).isEmpty());
    EXPECT_TRUE(sheetTexts().contains(kPosterMaximizeText));
    shoot(QStringLiteral("poster_maximize_sheet"));
    clickOnlyButton();
    // Counted over the save and the click together, so maximizing happens once.
    EXPECT_EQ(maximizeCalls, 1);
}

TEST_F(PosterSaveTest, NoPictureOrNoDownloadsFolderWritesNothingAndSaysSo) {
    // The poster area gone: the capture gives no bytes.
    delete poster;
    EXPECT_FALSE(runTask(saveDesignedImage(state)));
    EXPECT_EQ(toastTexts(), QStringList{kPosterNotCaptured});

    // This label is in no layout, so it needs its own size, and a child added to a visible parent
    // stays hidden until shown. It makes the capture work again, leaving the folder as the only
    // cause of failure.
    poster = new QLabel(QStringLiteral("پوستر"), &host);
    poster->resize(100, 100);
    poster->show();
    state->captureArea = poster;
    // SetUp leaves this callback alone, so the other tests save to the usual folder. An empty
    // answer means there is no Downloads folder.
    state->downloadsFolder = [] { return QString(); };
    EXPECT_FALSE(runTask(saveDesignedImage(state)));
    // The first toast is still there, hence two and a contains check instead of an exact list.
    EXPECT_EQ(toastTexts().size(), 2);
    EXPECT_TRUE(toastTexts().contains(kNoDownloadsFolder));

    // A Downloads folder that cannot be written to: the Documents copy is taken back too.
    const QString missing = sandboxRoot() + "/no-such-folder/kelvaro";
    state->downloadsFolder = [missing] { return missing; };
    EXPECT_FALSE(runTask(saveDesignedImage(state)));
    EXPECT_TRUE(pngsIn(kelvaroDocumentsFolder()).isEmpty());
    EXPECT_TRUE(pngsIn(kelvaroDownloadsFolder()).isEmpty());
    // None of the three failures may open the saved sheet.
    EXPECT_TRUE(host.findChildren<SheetRoute *>().isEmpty());
}

TEST_F(PosterSaveTest, APickedPictureSetsOnlyItsOwnSlot) {
    // Real pictures: a file that is no readable picture is refused.
    const QString bg = QDir::tempPath() + QStringLiteral("/bg.jpg");
    const QString me = QDir::tempPath() + QStringLiteral("/me.png");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(bg, "JPG") && picture.save(me, "PNG"));
    QString next = bg;
    // Holds next by reference, so assigning to it changes what the following pick returns; next
    // has to live until the last pick.
    state->pickImageFile = [&next](QWidget *) { return next; };
    // The flag picks the slot: false sets the background, true the agent photo.
    runTask(pickImageIntoState(state, false));
    EXPECT_EQ(state->backgroundPath, bg);
    EXPECT_FALSE(state->agentPhotoPath);
    next = me;
    runTask(pickImageIntoState(state, true));
    EXPECT_EQ(state->agentPhotoPath, me);
    EXPECT_EQ(state->backgroundPath, bg);
    // One redraw for each accepted picture; the two picks below must add none.
    EXPECT_EQ(redraws, 2);

    // Nothing chosen, or the designer gone meanwhile: nothing changes.
    next.clear();
    runTask(pickImageIntoState(state, false));
    EXPECT_EQ(state->backgroundPath, bg);
    // A valid file is offered again, so only the missing designer can be the reason nothing
    // changes.
    next = bg;
    state->designer = nullptr;
    runTask(pickImageIntoState(state, true));
    EXPECT_EQ(state->agentPhotoPath, me);
    EXPECT_EQ(redraws, 2);
}

}  // namespace
}  // namespace kelvaro::test
