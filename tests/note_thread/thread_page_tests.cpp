// The notes page wired to its holder against the stand-in over loopback: sending from the input
// bar (the input emptied only once the note is saved), a failed send, reply by swipe, delete
// with its confirmation, the palette, file references, bad queries, and a voice note's download
// over the stand-in's ranged file route.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QTest>

#include "common/widgets/app_sheet.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
#include "data/sync/store_access.h"
#include "features/file_note/file_notes_page.h"
#include "features/shared/file_card.h"
#include "network/downloads/item_download.h"
#include "notes_fixture.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::file_note;
using namespace kelvaro::test;

namespace {

// Types any text, Persian included, one key event per character.
void typeText(QWidget *widget, const QString &text) {
    // The character travels as the event's text while the key code stays Key_unknown, so a letter
    // with no Qt::Key of its own still reaches the field.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Builds the page on the base fixture's local store, hub and emitter, so that what the page sends
// can be read back with noteRequests().
class NotesPage : public NotesTest {
protected:
    // Returns a page that is already exposed, because the tests then set focus, click and ask
    // isVisible(). The wait is checked with EXPECT_TRUE since gtest's ASSERT macros need a
    // function that returns void.
    std::unique_ptr<FileNotesPage> open(const QString &query, FileNotesPageHooks hooks = {}) {
        FileNotesServices s;
        s.local = &local;
        s.hub = &hub;
        s.emitter = &holder.emitter();
        auto page = std::make_unique<FileNotesPage>(s, query, std::move(hooks));
        page->resize(900, 640);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page;
    }
    // The id is written as a bare JSON number. The same key with a quoted number is one of the bad
    // queries tested further down.
    QString fileQuery() const { return QStringLiteral("{\"file_id\":%1}").arg(fileId); }
    // The count runs from the start of the test, not from the last call: a test waits for 1 after
    // its first request and for 2 after its second. The count alone could be reached while a send
    // is still open, so pendingSends() must be 0 as well.
    void settle(FileNotesPage &page, std::size_t requests) {
        ASSERT_TRUE(waitUntil([&] { return noteRequests().size() >= requests && page.holder().pendingSends() == 0; }));
        flush();
        // qWait() runs the event loop, so queued signals and deferred deletions are handled before
        // the caller looks at the widgets.
        QTest::qWait(20);
    }
    // Gives null both for a position without an item and for an item that is not a NoteRow. The
    // tests look the row up again after a change instead of keeping the pointer.
    static NoteRow *rowAt(FileNotesPage &page, int position) {
        return qobject_cast<NoteRow *>(page.threadView()->itemAt(position));
    }
};

}  // namespace

TEST_F(NotesPage, TheInputBarSendsAndIsEmptiedOnceTheNoteIsSaved) {
    auto page = open(fileQuery());
    ASSERT_EQ(page->holder().state().status, FileNotesStatus::normal);
    EXPECT_EQ(page->titleText(), QStringLiteral("یادداشت های فایل 0"));
    EXPECT_TRUE(page->emptyAnimation()->isVisible());
    NoteInputBar *bar = page->threadView()->inputBar();
    ASSERT_NE(bar, nullptr);
    bar->field()->setFocus();
    typeText(bar->field(), QStringLiteral("اول"));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    settle(*page, 1);
    EXPECT_EQ(noteRequests()[0]["body"]["message"], "اول");
    EXPECT_TRUE(bar->text().isEmpty());
    EXPECT_EQ(page->threadView()->list()->count(), 1);
    EXPECT_FALSE(page->emptyAnimation()->isVisible());

    // A send the service refuses keeps what was typed.
    serviceOverride(scope, "/v1/propertyNote", 500, Json{{"statusCode", 500}, {"message", "خطا"}});
    typeText(bar->field(), QStringLiteral("دوم"));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    // The refused request is counted too, so the wait is for 2 although only one note was saved.
    settle(*page, 2);
    // The field was empty after the first send, so an exact match also shows that nothing of the
    // first note came back.
    EXPECT_EQ(bar->text(), QStringLiteral("دوم"));
    EXPECT_EQ(page->threadView()->list()->count(), 1);
}

TEST_F(NotesPage, ReplyBySwipeDeleteWithConfirmationAndThePalette) {
    auto page = open(fileQuery());
    // The note goes in as an event to the holder, so this test does not depend on the input bar's
    // keys.
    page->holder().add(FileNoteTextSent{QStringLiteral("یادداشت")});
    settle(*page, 1);
    NoteRow *row = rowAt(*page, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isMine());
    // A negative velocity at the end of the swipe means reply, even on one's own note. A positive
    // one would start an edit here.
    row->endSwipe(-800);
    ASSERT_TRUE(page->holder().state().replyTarget);
    EXPECT_TRUE(page->threadView()->inputBar()->strip()->isOpen());
    EXPECT_TRUE(page->threadView()->inputBar()->strip()->titleText().startsWith(QStringLiteral("پاسخ به ")));
    page->holder().add(FileNoteComposeCancelled{});

    // Cancelling the confirmation sends nothing; confirming sends the id once.
    rowAt(*page, 0)->confirmDelete();
    SheetRoute *sheet = nullptr;
    // The assignment inside the condition keeps the very sheet that ended the wait.
    ASSERT_TRUE(waitUntil([&] { return (sheet = page->window()->findChild<SheetRoute *>()) != nullptr; }));
    QList<QWidget *> buttons = appSheetButtons(sheet);
    ASSERT_GE(buttons.size(), 2);
    // The buttons are picked by position: index 1 cancels and index 0, used further down,
    // confirms.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    // Leaves time for a wrongly sent delete to arrive. The one request counted afterwards is the
    // one that created the note.
    QTest::qWait(400);
    EXPECT_EQ(noteRequests().size(), 1u);
    rowAt(*page, 0)->confirmDelete();
    // The cancelled sheet can still be among the window's children while it closes, so taking the
    // first one found could give the old sheet. isClosing() filters it out.
    ASSERT_TRUE(waitUntil([&] {
        for (auto *s : page->window()->findChildren<SheetRoute *>())
            if (!s->isClosing()) return (sheet = s) != nullptr;
        return false;
    }));
    QTest::mouseClick(appSheetButtons(sheet)[0], Qt::LeftButton);
    settle(*page, 2);
    EXPECT_EQ(noteRequests()[1]["method"], "DELETE");
    EXPECT_EQ(page->threadView()->list()->count(), 0);

    // The palette slides in over the thread and a swatch chooses the colour.
    QTest::mouseClick(page->threadView()->inputBar()->paletteButton(), Qt::LeftButton);
    // The state changes with the click itself while the widget still has to slide, so its
    // visibility and position are checked only after the wait.
    EXPECT_TRUE(page->holder().state().paletteShown);
    QTest::qWait(450);
    EXPECT_TRUE(page->palette()->isVisible());
    // The palette rests 70 pixels above the bottom of the thread area. In an area 600 high, a
    // palette 100 high would have its top at 600 - 70 - 100 = 430.
    EXPECT_EQ(page->paletteTop(), page->threadArea()->height() - 70 - page->palette()->height());
    QTest::mouseClick(page->palette()->swatches()[3], Qt::LeftButton);
    EXPECT_EQ(page->holder().state().chatColorIndex, 3);
    EXPECT_TRUE(page->palette()->swatches()[3]->selected());
    QTest::mouseClick(page->threadView()->inputBar()->paletteButton(), Qt::LeftButton);
    QTest::qWait(450);
    EXPECT_FALSE(page->palette()->isVisible());
}

TEST_F(NotesPage, FileReferencesShowTheCardOfAVisibleFile) {
    db::File visible;
    visible.serverId = QStringLiteral("file-12");
    visible.autoCode = 12;
    visible.propertyType = 50;
    visible.tradeType = 1;
    visible.userId.setTargetId(local.currentUser->id);
    box<db::File>().put(visible);
    // A code that does not fit 64 bits is no code, never the code 0 it would wrap to.
    db::File zero = visible;
    // The copy may carry an id from the put above. With 0 it is stored as a second record instead
    // of replacing file 12.
    zero.id = 0;
    zero.serverId = QStringLiteral("file-0");
    zero.autoCode = 0;
    box<db::File>().put(zero);
    // Twenty nines exceed 18446744073709551615, the largest unsigned 64-bit value. Since a record
    // with code 0 is now stored, a lookup that fell back to 0 would find it and fail this check.
    EXPECT_FALSE(sync::findRecordByIdText(local.entityBox<sync::FileRepository>(),
                                          QStringLiteral("99999999999999999999")));
    // The text "0" does find its record, so the refusal above comes from the overflow and not from
    // how zero is treated.
    EXPECT_TRUE(sync::findRecordByIdText(local.entityBox<sync::FileRepository>(), QStringLiteral("0")));

    auto page = open(fileQuery());
    // Three references, one card: the Persian digits of the first match the stored code 12, the
    // second does not fit 64 bits, and no file with code 77 was stored here.
    page->holder().add(FileNoteTextSent{QStringLiteral("ببین #۱۲# و #99999999999999999999# و #77#")});
    settle(*page, 1);
    auto *bubble = qobject_cast<TextNoteBubble *>(page->threadView()->itemAt(0));
    ASSERT_NE(bubble, nullptr);
    ASSERT_EQ(bubble->cards().size(), 1);
    auto *card = qobject_cast<file_views::FileCard *>(bubble->cards().front());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->item().file.autoCode, 12);
    EXPECT_EQ(card->listState().status, file_views::FileListStatus::chatMode);
}

TEST_F(NotesPage, AQueryWithoutAStoredFileGivesAnEmptyFrame) {
    // Four ways to have no file: the key is absent, the id has no record, the text is not JSON,
    // and the id is a string instead of a number.
    for (const QString &query : {QStringLiteral("{}"), QStringLiteral("{\"file_id\":987654}"), QStringLiteral("nonsense"),
                                 QStringLiteral("{\"file_id\":\"12\"}")}) {
        auto page = open(query);
        EXPECT_EQ(page->titleText(), kFileNotesTitle) << query.toStdString();
        EXPECT_EQ(page->threadView()->list()->count(), 0);
        EXPECT_NE(page->threadView()->inputBar(), nullptr);
        // Back with no pane around the page: nothing to relabel, nothing breaks.
        page->goBack();
    }
}

TEST_F(NotesPage, AnUnknownKindIsNotShown) {
    MessageThreadOptions o;
    ThreadMessage text;
    text.id = QStringLiteral("t");
    text.text = QStringLiteral("x");
    ThreadMessage voice = text;
    voice.id = QStringLiteral("v");
    voice.kind = ThreadMessageKind::audio;
    o.messages = {text, voice};
    // The makers map a kind to the function that builds its item. Without an entry the message is
    // skipped and leaves no empty row: two messages go in and one item comes out.
    o.makers.erase(ThreadMessageKind::audio);
    MessageThreadView view(o);
    EXPECT_EQ(view.list()->count(), 1);
    EXPECT_NE(view.itemAt(0), nullptr);
    EXPECT_EQ(view.itemAt(1), nullptr);
}

TEST_F(NotesPage, AVoiceNoteDownloadsOnceShownAndAFailedOneOffersTheButtonAgain) {
    const QString served = dir.path() + QStringLiteral("/served");
    QDir().mkpath(served);
    QFile voiceFile(served + QStringLiteral("/v1.m4a"));
    ASSERT_TRUE(voiceFile.open(QIODevice::WriteOnly));
    // The size is 3 * 1024 * 1024 + 17 = 3145745 bytes. The odd tail makes a download that stops
    // at a round boundary fail the size check below.
    voiceFile.write(QByteArray(3 * 1024 * 1024 + 17, 'v'));
    // Closing writes out what is still buffered, so the whole file is on disk before it is served.
    voiceFile.close();
    serviceControl(scope, "POST", "/__state", {{"data", {{"updates", {{"folder", served.toStdString()}}}}}});

    QNetworkAccessManager nam;
    const QString cache = dir.path() + QStringLiteral("/cache");
    // Holds nam and cache by reference. The items that receive a copy are declared after both and
    // so are destroyed first.
    auto fetch = [&](const QString &address, QObject *receiver, std::function<void(qint64, qint64)> progress,
                     std::function<void(const QString &)> done) {
        downloads::fetchVoiceNote(nam, address, receiver, std::move(progress), std::move(done), cache);
    };
    // The name serves as the note's id and as the last part of its address, so the caller chooses
    // a file that exists or one that does not.
    auto item = [&](const QString &name) {
        ThreadMessage m;
        m.kind = ThreadMessageKind::audio;
        m.id = name;
        m.address = serviceBaseUrl(scope) + QStringLiteral("files/") + name;
        ThreadItemContext c;
        c.message = m;
        c.canWrite = true;
        c.fetchVoice = fetch;
        return std::make_unique<VoiceNoteItem>(c);
    };
    auto good = item(QStringLiteral("v1.m4a"));
    // Building the item fetches nothing; the download begins once the item is shown.
    EXPECT_FALSE(good->state().downloadStarted);
    good->resize(500, 120);
    good->show();
    ASSERT_TRUE(waitUntil([&] { return good->state().downloaded; }));
    EXPECT_EQ(QFileInfo(good->state().localPath).size(), 3 * 1024 * 1024 + 17);
    EXPECT_FALSE(good->downloadButton()->isVisible());
    EXPECT_TRUE(good->playButton()->isVisible());

    auto missing = item(QStringLiteral("none.m4a"));
    // The unique_ptr still owns the item. It is deleted before its parent and leaves the parent's
    // child list then, so it is not deleted twice.
    missing->setParent(host.get());
    missing->show();
    // downloading is false before an attempt as well as after it, so downloadStarted is needed to
    // tell a failed download from one not yet begun.
    ASSERT_TRUE(waitUntil([&] { return missing->state().downloadStarted && !missing->state().downloading; }));
    EXPECT_FALSE(missing->state().downloaded);
    EXPECT_TRUE(missing->downloadButton()->isVisible());
    EXPECT_TRUE(toasts().contains(kVoiceDownloadFailed));
    // The button tries again.
    QFile::copy(served + QStringLiteral("/v1.m4a"), served + QStringLiteral("/none.m4a"));
    // The same item asks for the same address again, which now has a file behind it, so one
    // failure does not bar a later success.
    missing->startDownload();
    ASSERT_TRUE(waitUntil([&] { return missing->state().downloaded; }));
}
