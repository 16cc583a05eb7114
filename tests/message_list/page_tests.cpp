// The message thread page offscreen against the stand-in: the header texts, what an admin and a
// reader are offered (composer, message menu, media composer), and the media composer's upload.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include "common/widgets/app_text.h"
#include "common/widgets/chat/thread_look.h"
#include "common/widgets/palette.h"
#include "common/widgets/chat/media_composer.h"
#include "common/widgets/media/media_upload_tile.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "features/message_list/message_list_page.h"
#include "run_task.h"
#include "thread_fixture.h"

using namespace kelvaro;
using namespace kelvaro::message_list;
using namespace kelvaro::test;

namespace {

// Pages made here are children of the host widget, so the host deletes whatever a test leaves
// open. The two counters read the service's request log, which shows what was really sent and not
// what the page believes it sent.
class ThreadPage : public ThreadTest {
protected:
    // The text is the conversation as JSON, normally from query(). The page has no layout around
    // it inside the host, so it is given the host's 800 by 600 size by hand before it is shown.
    MessageListPage *openPage(const QString &text) {
        message_list::MessageListServices s;
        s.local = &local;
        s.hub = &hub;
        auto *page = new MessageListPage(s, text, {}, host.get());
        page->resize(host->size());
        page->show();
        return page;
    }
    // The page loads its messages asynchronously, so its state and rows are read after this wait.
    // A timeout records a failure inside settle() but does not end the calling test.
    static void settlePage(MessageListPage *page) { settle(page->holder()); }

    // QImage picks the format from the suffix, so "pick.png" becomes a PNG and "photo.jpg" a JPEG,
    // both 64 by 48 pixels.
    QString writePicture(const QString &name) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    }
    // Both method and path must match exactly, so loading the messages of conv-1 with another
    // method does not count as a sent message.
    int posts() {
        int n = 0;
        for (const Json &r : serviceRequests(scope)) {
            if (r.value("method", "") == "POST" && r.value("path", "") == "/v1/conversation/message/conv-1") ++n;
        }
        return n;
    }
    int finishedUploads() {
        int n = 0;
        // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
        for (const Json &r : serviceRequests(scope)) n += r.value("path", "") == "/v1/upload/finish";
        return n;
    }
};

}  // namespace

// An unknown count differs from a count of zero: nullopt leaves the label with its trailing space
// and no digits, while 0 prints "0". From four digits on, a comma groups the thousands, so 1250
// reads "1,250".
TEST(ThreadHeader, MemberCountText) {
    EXPECT_EQ(membersText(1250), QStringLiteral("تعداد اعضاء 1,250"));
    EXPECT_EQ(membersText(0), QStringLiteral("تعداد اعضاء 0"));
    EXPECT_EQ(membersText(std::nullopt), QStringLiteral("تعداد اعضاء "));
}

// The seeded conversation has an empty image and 1250 members, hence the icon in place of a photo
// and the grouped number in the text.
TEST_F(ThreadPage, HeaderShowsNameCountAndThePlaceholderPicture) {
    seed(Json::array({message("m-1", 1, "یک")}));
    MessageListPage *page = openPage(query());
    settlePage(page);
    EXPECT_EQ(page->nameView()->fullText(), QStringLiteral("کانال"));
    EXPECT_EQ(page->membersView()->fullText(), QStringLiteral("تعداد اعضاء 1,250"));
    ASSERT_TRUE(page->picture());
    EXPECT_EQ(page->picture()->shown(), ProfilePicture::Shown::icon);
    EXPECT_EQ(page->picture()->size(), QSize(45, 45));
}

TEST_F(ThreadPage, TheWallpaperAddsTheTintToThePicture) {
    // A black wallpaper: what shows is the added tint alone, 0.9 of palette colour 2.
    const QString path = wallpaperAssetPath(kThreadWallpaper);
    // The path comes from the app's own lookup and its folder may not exist yet. The picture has
    // to be in place before the page opens, and it is removed at the end so that it does not serve
    // as wallpaper for later tests.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage black(8, 6, QImage::Format_RGB32);
    black.fill(Qt::black);
    // The format is named explicitly, and save() returns false when Qt has no WebP support, which
    // ends the test here instead of at a puzzling colour mismatch.
    ASSERT_TRUE(black.save(path, "WEBP", 100));
    seed(Json::array());
    MessageListPage *page = openPage(query());
    settlePage(page);
    const QImage tile = page->wallpaper()->tile().toImage();
    // The unusual 8 by 6 size proves that the tile was made from the picture written above.
    ASSERT_EQ(tile.size(), QSize(8, 6));
    const QColor tint = paletteColor(2);
    const QColor got = tile.pixelColor(3, 3);
    // Black adds nothing, so each channel is the tint's own value times 0.9: a channel of 200
    // would give 180. The tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(got.red(), tint.red() * 0.9, 2);
    EXPECT_NEAR(got.green(), tint.green() * 0.9, 2);
    EXPECT_NEAR(got.blue(), tint.blue() * 0.9, 2);
    // The empty thread says so.
    EXPECT_TRUE(page->threadView()->emptyView()->isVisible());
    EXPECT_EQ(page->threadView()->emptyView()->fullText(), kEmptyChannelText);
    QFile::remove(path);
}

// The signed-in user is "owner-1", so the admins list alone decides each case. An empty list gives
// no rights, the same as a list naming someone else.
TEST_F(ThreadPage, AReaderGetsNoComposerMenuOrMediaComposer) {
    struct Case {
        const char *name;
        Json admins;
        bool manages;
    };
    const Case cases[] = {
        {"admin", Json::array({"u-other", "owner-1"}), true},
        {"reader", Json::array({"u-other"}), false},
        {"no admins", Json::array(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seed(Json::array({message("m-1", 1, "یک"), message("m-2", 3, "عکس", "owner-1",
                                                            Json::array({"https://files.test/x.jpg"}))}),
             c.admins);
        // The query repeats the admins that were seeded, so the page gets the same answer from its
        // opening text and from the service.
        MessageListPage *page = openPage(query(c.admins));
        settlePage(page);
        // An ASSERT, because messages[0] is indexed below and a short list would be read out of
        // bounds.
        ASSERT_EQ(page->holder().state().messages.size(), 2u);
        EXPECT_EQ(page->threadView()->inputBar() != nullptr, c.manages);
        EXPECT_EQ(page->threadView()->options().emptyText, kEmptyChannelText);
        EXPECT_EQ(page->threadView()->options().colorCode, 0);

        SearchDialog *menu = page->openMessageMenu(page, page->holder().state().messages[0]);
        EXPECT_EQ(menu != nullptr, c.manages);
        if (menu) {
            QStringList labels;
            for (MenuRow *row : menu->findChildren<MenuRow *>()) labels << row->entry().label;
            EXPECT_EQ(labels, QStringList({"حذف", "ویرایش"}));
            menu->close();
        }
        // A text bubble's own menu gesture reaches the same menu.
        auto *textRow = qobject_cast<NoteRow *>(page->threadView()->itemAt(1));
        ASSERT_TRUE(textRow);
        // A closed dialog can remain a child of the host for a while. The count below therefore
        // skips those that are closing, and this loop makes sure none from the earlier step is
        // counted.
        for (SearchDialog *d : host->findChildren<SearchDialog *>()) d->close();
        textRow->openMenu(QPoint(10, 10));
        int open = 0;
        for (SearchDialog *d : host->findChildren<SearchDialog *>()) open += !d->isClosing();
        EXPECT_EQ(open == 1, c.manages);
        for (SearchDialog *d : host->findChildren<SearchDialog *>()) d->close();

        SearchDialog *composer = page->openMediaComposer(writePicture(QStringLiteral("pick.png")));
        EXPECT_EQ(composer != nullptr, c.manages);
        if (composer) composer->close();
        // Each case needs its own page, so this one is deleted now and does not stay in the host
        // beside the next.
        delete page;
    }
}

TEST_F(ThreadPage, AMessageWithoutIdOffersNoMenu) {
    seed(Json::array({message("m-1", 1, "یک")}));
    MessageListPage *page = openPage(query());
    settlePage(page);
    // The id is cleared on a copy, so the page's own state stays intact. The user is an admin
    // here, which leaves the missing id as the sole reason for getting no menu.
    ThreadMessage unnamed = page->holder().state().messages[0];
    unnamed.id.clear();
    EXPECT_EQ(page->openMessageMenu(page, unnamed), nullptr);
}

TEST_F(ThreadPage, TheMediaComposerUploadsThenSendsWithTheCaption) {
    // This goes to the same state endpoint as seed(), which sends just the chat part, so the
    // upload settings are made first and remain in force.
    serviceControl(scope, "POST", "/__state", {{"data", {{"keepUploads", true}, {"partDelayMs", 300}}}});
    seed(Json::array({message("m-1", 1, "یک")}));
    MessageListPage *page = openPage(query());
    settlePage(page);
    SearchDialog *dialog = page->openMediaComposer(writePicture(QStringLiteral("photo.png")));
    ASSERT_TRUE(dialog);
    auto *composer = dialog->findChild<MediaComposerView *>();
    ASSERT_TRUE(composer);
    EXPECT_EQ(dialog->options().width, 550);
    EXPECT_EQ(composer->tile()->height(), 300);
    EXPECT_EQ(composer->tile()->settings().fit, MediaTileFit::contain);
    EXPECT_TRUE(composer->tile()->showsPicture());
    EXPECT_TRUE(composer->sendButton()->isSendEnabled());

    composer->captionField()->setPlainText(QStringLiteral("نمای ساختمان"));
    composer->send();
    EXPECT_TRUE(composer->isUploading());
    EXPECT_FALSE(composer->sendButton()->isSendEnabled());
    composer->send();  // a second tap while uploading starts nothing
    // The service logs the post before its answer is back in the holder. Waiting for the log and
    // then settling the page covers both steps before the state is read.
    ASSERT_TRUE(waitUntil([&] { return posts() == 1; }));
    settlePage(page);
    EXPECT_TRUE(dialog->isClosing());
    // One finished upload, together with the single post, confirms that the second send() was
    // ignored.
    EXPECT_EQ(finishedUploads(), 1);
    const Json post = lastBody("/v1/conversation/message/conv-1");
    EXPECT_EQ(post["type"], 3);
    EXPECT_EQ(post["message"], "نمای ساختمان");
    // A sent message goes to the front of the newest-first list, ahead of the seeded m-1.
    const ThreadMessage &front = page->holder().state().messages.front();
    EXPECT_EQ(front.kind, ThreadMessageKind::image);
    EXPECT_EQ(front.caption(), QStringLiteral("نمای ساختمان"));
}

TEST_F(ThreadPage, AFailedUploadReenablesSendAndClosingMidUploadSendsNothing) {
    serviceControl(scope, "POST", "/__state", {{"data", {{"failUploads", 1}, {"partDelayMs", 300}}}});
    seed(Json::array({message("m-1", 1, "یک")}));
    MessageListPage *page = openPage(query());
    settlePage(page);
    const QString picture = writePicture(QStringLiteral("photo.jpg"));

    SearchDialog *dialog = page->openMediaComposer(picture);
    auto *composer = dialog->findChild<MediaComposerView *>();
    composer->send();
    // isUploading() turns false on failure as well as on success, so the checks after it tell the
    // two apart: the dialog stays open, the tile shows the failure and nothing was posted.
    ASSERT_TRUE(waitUntil([&] { return !composer->isUploading(); }));
    EXPECT_TRUE(composer->sendButton()->isSendEnabled());
    EXPECT_TRUE(composer->tile()->showsFailureOverlay());
    EXPECT_FALSE(dialog->isClosing());
    EXPECT_EQ(posts(), 0);

    // Tried again and closed while the bytes are on their way.
    composer->send();
    ASSERT_TRUE(composer->isUploading());
    dialog->close();
    // Closing destroys the composer view, so its pointer must not be used from here on. The wait
    // looks through the host's children instead.
    ASSERT_TRUE(waitUntil([&] { return host->findChildren<MediaComposerView *>().isEmpty(); }));
    QEventLoop idle;
    // A post that should not happen can't be waited for, so the event loop runs for 900 ms, three
    // times the 300 ms part delay, to give a late one time to appear.
    QTimer::singleShot(900, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_EQ(posts(), 0);
    EXPECT_EQ(page->holder().state().messages.size(), 1u);
}
