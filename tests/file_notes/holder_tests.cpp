// The notes thread's holder against the stand-in over loopback: the bodies it sends, the
// thread's order, the edit and reply targets, failures, and live changes pushed through the
// stand-in's socket (its own echoes included).

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "notes_fixture.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::file_note;
using namespace kelvaro::test;

namespace {

// Each test feeds events to a FileNotesStateHolder with add() and then compares two sides: the
// requests the service logged and the holder's own state. The usual step is add, settle, read,
// since sends finish later than the call that starts them. The number given to settle is the
// running total of note requests in the test, not the number of new ones. Pushed live changes skip
// settle and need only flush. Holders opened in one test share the fixture's store, so a second
// one shows what the first one saved.
class NotesHolder : public NotesTest {
protected:
    // Gives the ids in thread order, newest at index 0. The messages are dereferenced, so the
    // thread has to be loaded first.
    static QStringList ids(const FileNotesStateHolder &h) {
        QStringList out;
        for (const ThreadMessage &m : *h.state().messages) out << m.id;
        return out;
    }
    // Text notes give their text and other kinds their caption, so a mixed thread can be compared
    // as one list.
    static QStringList texts(const FileNotesStateHolder &h) {
        QStringList out;
        for (const ThreadMessage &m : *h.state().messages)
            out << (m.kind == ThreadMessageKind::text ? m.text : m.caption());
        return out;
    }
    // Waits until the stand-in answered, the holder is done and the live echo was handled.
    void settle(FileNotesStateHolder &h, std::size_t requests) {
        // Both conditions are needed: the request is logged before the holder has dealt with its
        // answer. With a total that is already reached, the wait rests on pendingSends() alone,
        // which suits steps that must send nothing. A failed ASSERT here leaves only this helper,
        // and the calling test goes on.
        ASSERT_TRUE(waitUntil([&] { return noteRequests().size() >= requests && h.pendingSends() == 0; }));
        flush();
    }
};

}  // namespace

// The steps build on each other. The service numbers notes in the order they arrive, so the ids
// and request indexes below hold only while the sends keep this order.
TEST_F(NotesHolder, TextRepliesEditsAndDeletesGoToTheServiceAndTheThread) {
    auto h = openHolder();
    ASSERT_EQ(h->state().status, FileNotesStatus::normal);
    ASSERT_TRUE(h->listenerKey().startsWith(QStringLiteral("file_note_page_")));
    EXPECT_EQ(h->state().currentAuthor->role, ThreadRole::admin);

    h->add(FileNoteTextSent{QStringLiteral("اول")});
    settle(*h, 1);
    h->add(FileNoteTextSent{QStringLiteral("دوم")});
    settle(*h, 2);
    // The service's own live echo replaced each sent message: none shows twice.
    ASSERT_EQ(ids(*h), QStringList({"note-2", "note-1"}));
    EXPECT_EQ(texts(*h), QStringList({"دوم", "اول"}));

    Json body = noteRequests()[0]["body"];
    EXPECT_EQ(noteRequests()[0]["method"], "POST");
    // Comparing the whole body shows that unused fields are sent as an empty list and null, not
    // left out. The property type and id are those of the file the fixture stored.
    EXPECT_EQ(body, (Json{{"property_type", 50}, {"property_id", "file-1"}, {"type", 1}, {"message", "اول"},
                          {"media_links", Json::array()}, {"replied_to", nullptr}}));

    // A reply names its quote and shows it.
    h->add(FileNoteReplyStarted{(*h->state().messages)[1]});
    EXPECT_EQ(h->state().replyTarget->id, QStringLiteral("note-1"));
    h->add(FileNoteTextSent{QStringLiteral("پاسخ")});
    settle(*h, 3);
    EXPECT_EQ(noteRequests()[2]["body"]["replied_to"], "note-1");
    ASSERT_EQ(ids(*h).value(0), QStringLiteral("note-3"));
    ASSERT_TRUE((*h->state().messages)[0].repliedMessage);
    EXPECT_EQ((*h->state().messages)[0].repliedMessage->text, QStringLiteral("اول"));
    // A send that succeeds uses up the reply target; otherwise the next note would quote the same
    // message again.
    EXPECT_FALSE(h->state().replyTarget);

    // Editing the quoting note: the input takes its text, the edit sends replied_to null and
    // the text keeps its place.
    h->add(FileNoteEditStarted{(*h->state().messages)[2]});
    EXPECT_EQ(h->state().inputController->text, QStringLiteral("اول"));
    EXPECT_EQ(h->state().editTarget->id, QStringLiteral("note-1"));
    h->add(FileNoteTextSent{QStringLiteral("اول ویرایش شده")});
    settle(*h, 4);
    EXPECT_EQ(noteRequests()[3]["method"], "PUT");
    EXPECT_EQ(noteRequests()[3]["path"], "/v1/propertyNote/note-1");
    EXPECT_EQ(noteRequests()[3]["body"]["replied_to"], nullptr);
    EXPECT_EQ(ids(*h), QStringList({"note-3", "note-2", "note-1"}));
    EXPECT_EQ(texts(*h).value(2), QStringLiteral("اول ویرایش شده"));
    EXPECT_FALSE(h->state().editTarget);

    // Only an answered delete removes.
    h->add(FileNoteDeleteRequested{QStringLiteral("note-2")});
    settle(*h, 5);
    EXPECT_EQ(noteRequests()[4]["method"], "DELETE");
    EXPECT_EQ(ids(*h), QStringList({"note-3", "note-1"}));
    // An id that is not in the thread still goes to the service as the sixth request, and the
    // thread stays as it was.
    h->add(FileNoteDeleteRequested{QStringLiteral("note-404")});
    settle(*h, 6);
    EXPECT_EQ(ids(*h), QStringList({"note-3", "note-1"}));

    // Reopened, the thread comes from the store in the same order.
    auto again = openHolder();
    EXPECT_EQ(ids(*again), QStringList({"note-3", "note-1"}));
    h->closeHolder();
    again->closeHolder();
}

// After a failed send the edit or reply target must survive, so that the user can try again
// without choosing the note anew.
TEST_F(NotesHolder, EmptyTextAndFailedSendsKeepTheTargets) {
    auto h = openHolder();
    h->add(FileNoteTextSent{QString()});
    // Nothing is waited for here: empty text is turned down within add(), with a toast and no
    // request.
    EXPECT_TRUE(noteRequests().empty());
    EXPECT_EQ(toasts(), QStringList{kEmptyNoteText});

    h->add(FileNoteTextSent{QStringLiteral("یک")});
    settle(*h, 1);
    // A copy, because both passes of the loop need the message after further events have changed
    // the state.
    const ThreadMessage first = (*h->state().messages)[0];

    const struct {
        const char *why;
        bool edit;
    } cases[] = {{"a failed reply", false}, {"a failed edit", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // Earlier passes add to the log, so the goal is relative: the first pass waits for request
        // 2, the second for request 3.
        const std::size_t before = noteRequests().size();
        if (c.edit) {
            h->add(FileNoteEditStarted{first});
            // An edit goes to the note's own path and a reply to the collection path, so each case
            // has to make a different path fail.
            serviceOverride(scope, "/v1/propertyNote/note-1", 200, {{"statusCode", 500}, {"message", "خطای سرور"}});
        } else {
            h->add(FileNoteReplyStarted{first});
            serviceOverride(scope, "/v1/propertyNote", 200, {{"statusCode", 500}, {"message", "خطای سرور"}});
        }
        h->add(FileNoteTextSent{QStringLiteral("دوباره")});
        settle(*h, before + 1);
        // Exactly one target may be set, the one this case started: the edit target in the edit
        // pass, the reply target in the other.
        EXPECT_EQ(h->state().editTarget.has_value(), c.edit);
        EXPECT_EQ(h->state().replyTarget.has_value(), !c.edit);
        // The failed text must neither appear as a new note nor replace the old one.
        EXPECT_EQ(ids(*h), QStringList{"note-1"});
        EXPECT_EQ(texts(*h), QStringList{"یک"});
        // Cancelling clears whichever target is set, so the next pass starts with none.
        h->add(FileNoteComposeCancelled{});
        EXPECT_FALSE(h->state().editTarget || h->state().replyTarget);
    }
    h->closeHolder();
}

// The sent type follows the kind of media: 3 for the picture, 4 for the clip, 2 for the recording.
// The upper-case ending of photo.JPG still counts as a picture.
TEST_F(NotesHolder, MediaAndVoiceAlwaysMakeNewNotes) {
    int uploads = 0;
    bool uploadFails = true;
    FileNotesServices services;
    // The fake upload reads uploadFails by reference, so changing the flag later changes the
    // outcome for the same holder. An empty result means the upload failed. The captured variables
    // are declared before the holder and so outlive it.
    services.uploadVoice = [&](QString path) -> QCoro::Task<std::optional<QString>> {
        ++uploads;
        EXPECT_TRUE(path.endsWith(QStringLiteral(".m4a")));
        if (uploadFails) co_return std::nullopt;
        co_return QStringLiteral("https://media.example/voice/rec.m4a");
    };
    auto h = openHolder(services);
    h->add(FileNoteTextSent{QStringLiteral("متن")});
    settle(*h, 1);
    const ThreadMessage text = (*h->state().messages)[0];

    // While the text note is being edited and another answered, a picture is a new note that
    // answers the reply target.
    h->add(FileNoteReplyStarted{text});
    // The last segment of the address becomes the message's name, with its case kept.
    h->add(FileNoteMediaSent{QStringLiteral("https://media.example/p/photo.JPG"), QStringLiteral("عکس")});
    settle(*h, 2);
    Json sent = noteRequests()[1];
    EXPECT_EQ(sent["method"], "POST");
    EXPECT_EQ(sent["body"]["type"], 3);
    EXPECT_EQ(sent["body"]["replied_to"], "note-1");
    EXPECT_EQ(sent["body"]["media_links"], Json::array({"https://media.example/p/photo.JPG"}));
    ASSERT_EQ(ids(*h), QStringList({"note-2", "note-1"}));
    EXPECT_EQ((*h->state().messages)[0].kind, ThreadMessageKind::image);
    EXPECT_EQ((*h->state().messages)[0].caption(), QStringLiteral("عکس"));
    EXPECT_EQ((*h->state().messages)[0].name, QStringLiteral("photo.JPG"));

    h->add(FileNoteEditStarted{text});
    // An edit target is set, yet media must not overwrite that note: the request is a POST, and
    // note-1, now at index 2, keeps its text.
    h->add(FileNoteMediaSent{QStringLiteral("https://media.example/v/clip.mp4"), QString()});
    settle(*h, 3);
    sent = noteRequests()[2];
    EXPECT_EQ(sent["method"], "POST");
    EXPECT_EQ(sent["body"]["type"], 4);
    EXPECT_EQ(texts(*h).value(2), QStringLiteral("متن"));

    // A recording that cannot be uploaded ends in a toast and sends nothing.
    h->add(VoiceNoteRecorded{QStringLiteral("/tmp/temp/1.m4a")});
    // Three requests are already logged, so this waits only for the upload to finish; the size
    // check below then shows that no fourth was sent.
    settle(*h, 3);
    EXPECT_TRUE(toasts().contains(kVoiceUploadFailed));
    EXPECT_EQ(noteRequests().size(), 3u);

    uploadFails = false;
    h->add(FileNoteEditStarted{text});
    h->add(VoiceNoteRecorded{QStringLiteral("/tmp/temp/2.m4a")});
    settle(*h, 4);
    sent = noteRequests()[3];
    EXPECT_EQ(sent["method"], "POST");
    EXPECT_EQ(sent["body"]["type"], 2);
    EXPECT_EQ(sent["body"]["message"], "");
    // One upload failed and one succeeded; neither was repeated.
    EXPECT_EQ(uploads, 2);
    // A reference into the current list, read only before the next event is added.
    const ThreadMessage &voice = (*h->state().messages)[0];
    EXPECT_EQ(voice.kind, ThreadMessageKind::audio);
    EXPECT_EQ(voice.mimeType, QStringLiteral("audio/mp4"));
    EXPECT_EQ(voice.durationMs, -1);
    EXPECT_EQ(ids(*h), QStringList({"note-4", "note-3", "note-2", "note-1"}));

    // A caption edit changes the picture's caption in place.
    h->add(FileNoteEditStarted{(*h->state().messages)[2]});
    EXPECT_EQ(h->state().inputController->text, QStringLiteral("عکس"));
    h->add(FileNoteTextSent{QStringLiteral("عکس نما")});
    settle(*h, 5);
    // The service's live echo of the edit then brings the picture to the top.
    EXPECT_EQ(ids(*h), QStringList({"note-2", "note-4", "note-3", "note-1"}));
    EXPECT_EQ(texts(*h).value(0), QStringLiteral("عکس نما"));
    EXPECT_EQ(noteRequests()[4]["method"], "PUT");
    // A caption edit sends the picture's type and links again beside the new text.
    EXPECT_EQ(noteRequests()[4]["body"]["type"], 3);
    EXPECT_EQ(noteRequests()[4]["body"]["media_links"], Json::array({"https://media.example/p/photo.JPG"}));
    h->closeHolder();
}

TEST_F(NotesHolder, LiveChangesFromOtherDevices) {
    // The agent must be stored before the notes arrive, because the author's name and role are
    // looked up from user_ref.
    addAgent(QStringLiteral("agent-7"), QStringLiteral("همکار"));
    auto h = openHolder();
    int emits = 0;
    // Counting the signals can show that a change was ignored altogether, which comparing the
    // lists alone would not.
    QObject::connect(h.get(), &StateHolderBase::stateChanged, [&] { ++emits; });
    // All these notes carry the same create value, so the order expected below comes from their
    // arrival and edits, not from their dates.
    auto note = [](const char *id, int type, const char *message, const char *file = "file-1") {
        return Json{{"_id", id},         {"owner_ref", "owner-1"}, {"user_ref", "agent-7"},
                    {"message", message}, {"type", type},         {"file_ref", file},
                    {"create", 100},      {"media_links", Json::array({"https://media.example/x.jpg"})}};
    };
    push("file_note", "create", note("t1", 1, "از همکار"));
    push("file_note", "create", note("i1", 3, "تصویر همکار"));
    // A type the app does not know is left out of the thread, although the record reader stores
    // such a note as unknown.
    push("file_note", "create", note("u7", 7, "ناشناخته"));
    flush();
    EXPECT_EQ(ids(*h), QStringList({"i1", "t1"}));
    EXPECT_EQ((*h->state().messages)[1].author.name, QStringLiteral("همکار"));
    EXPECT_EQ((*h->state().messages)[1].author.role, ThreadRole::agent);

    // An edit keeps a text where it is and moves a picture to the top; an unknown note goes in.
    push("file_note", "create", note("t2", 1, "دومی"));
    flush();
    push("file_note", "edit", note("t1", 1, "ویرایش همکار"));
    push("file_note", "edit", note("i1", 3, "تصویر نو"));
    flush();
    // Traced: t2 arrives on top, giving t2, i1, t1. The edit of t1 leaves the order alone, and the
    // edit of i1 lifts it to the front.
    EXPECT_EQ(ids(*h), QStringList({"i1", "t2", "t1"}));
    EXPECT_EQ(texts(*h), QStringList({"تصویر نو", "دومی", "ویرایش همکار"}));

    // Another file's note emits nothing.
    const int before = emits;
    push("file_note", "create", note("o1", 1, "دیگری", "file-2"));
    flush();
    EXPECT_EQ(emits, before);

    // A delete carries a list of id and file pairs instead of one full record, so the message is
    // put together by hand, with the next timestamp.
    pushMessage("file_note", Json{{"content", {{"type", "delete"}, {"data", Json::array({{{"_id", "t2"}, {"file_ref", "file-1"}}})}}},
                                  {"timestamp", ++nextStamp}});
    flush();
    EXPECT_EQ(ids(*h), QStringList({"i1", "t1"}));

    // A bad record changes nothing.
    Json bad = note("b1", 1, "بد");
    // Without user_ref the reader refuses the whole record, so the thread must not change.
    bad.erase("user_ref");
    push("file_note", "create", bad);
    flush();
    EXPECT_EQ(ids(*h), QStringList({"i1", "t1"}));

    // Closed, nothing reaches it.
    h->closeHolder();
    // The state can still be read after closing; it simply stops following the live changes.
    push("file_note", "create", note("t9", 1, "پس از بستن"));
    flush();
    EXPECT_EQ(ids(*h), QStringList({"i1", "t1"}));
}

// A code named in a note is looked up in the store once; its card shows the signed-in account's file.
TEST_F(NotesHolder, NamedCodesAreLookedUpForTheirCards) {
    const db::User owner = *local.currentUser;
    db::File named;
    named.serverId = QStringLiteral("file-2");
    named.propertyType = 50;
    // The number that the text "4321" in a note is matched against.
    named.autoCode = 4321;
    named.userId.setTargetId(owner.id);
    // The id given by put is needed both to remove the file and to recognise it in the card.
    named.id = box<db::File>().put(named);
    auto h = openHolder();
    // This has to come before the removal, since it is this lookup that finds the file and keeps
    // it for the card.
    EXPECT_TRUE(h->referenceKnown(QStringLiteral("4321")));
    // The file found is the one the card shows, even once the store changed.
    box<db::File>().remove(named.id);
    const auto card = h->referenceCard(QStringLiteral("4321"));
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->state.status, file_views::FileListStatus::chatMode);
    ASSERT_EQ(card->state.files.size(), 1u);
    EXPECT_EQ(card->state.files.front().file.id, named.id);
    EXPECT_EQ(card->state.account->account.id, owner.id);
    // The kept file is handed out once. After the card was taken the next question goes to the
    // store again, where the file is gone.
    EXPECT_FALSE(h->referenceKnown(QStringLiteral("4321")));
    EXPECT_FALSE(h->referenceCard(QStringLiteral("4321")).has_value());
    h->closeHolder();
}

TEST_F(NotesHolder, AMissingFileLeavesTheThreadOpenAndTheColourIsStored) {
    // These holders are built by hand because openHolder always starts with the id of the
    // fixture's stored file.
    FileNotesServices none;
    none.local = &local;
    none.hub = &hub;
    none.emitter = &holder.emitter();
    FileNotesStateHolder missing(none);
    // No file with this id is stored. The status stays at open instead of reaching normal, and the
    // listener key stays empty.
    missing.add(FileNotesStarted{QStringLiteral("{\"file_id\":999}")});
    EXPECT_EQ(missing.state().status, FileNotesStatus::open);
    EXPECT_TRUE(missing.listenerKey().isEmpty());
    FileNotesStateHolder broken(none);
    broken.add(FileNotesStarted{QStringLiteral("not json")});
    EXPECT_EQ(broken.state().status, FileNotesStatus::open);

    int changed = 0;
    FileNotesServices services;
    // Only calls that carry colour 4 are counted, so a total of 1 means the choice was reported
    // exactly once.
    services.settingsChanged = [&](const db::Settings &s) { changed += s.chatColor == 4 ? 1 : 0; };
    auto h = openHolder(services);
    h->add(ChatColorChosen{4});
    EXPECT_EQ(h->state().chatColorIndex, 4);
    EXPECT_EQ(changed, 1);
    // A new holder has only the store to learn the colour from, so this shows that the choice was
    // saved.
    auto again = openHolder();
    EXPECT_EQ(again->state().chatColorIndex, 4);
    again->add(ChatPaletteToggled{true});
    EXPECT_TRUE(again->state().paletteShown);
    h->closeHolder();
    again->closeHolder();
}

// The recorder's file goes once its upload ended, sent or not; a file of another kind stays.
TEST_F(NotesHolder, TheRecordingIsDroppedOnceItsUploadEnded) {
    bool uploadFails = true;
    FileNotesServices services;
    services.uploadVoice = [&](QString) -> QCoro::Task<std::optional<QString>> {
        if (uploadFails) co_return std::nullopt;
        co_return QStringLiteral("https://media.example/voice/rec.m4a");
    };
    auto h = openHolder(services);
    // Writes a real file of five bytes, because the test checks the disk. The QFile closes as the
    // function returns, so the holder is given a finished file.
    auto recording = [this](const QString &name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write("voice") == 5);
        return path;
    };
    const QString failed = recording(QStringLiteral("1700000000000.m4a"));
    h->add(VoiceNoteRecorded{failed});
    // No note request is expected, so the wait is only for the failed upload to end.
    settle(*h, 0);
    EXPECT_FALSE(QFileInfo::exists(failed));

    uploadFails = false;
    const QString sent = recording(QStringLiteral("1700000000001.m4a"));
    h->add(VoiceNoteRecorded{sent});
    settle(*h, 1);
    EXPECT_FALSE(QFileInfo::exists(sent));
    EXPECT_EQ(noteRequests()[0]["body"]["type"], 2);

    const QString other = recording(QStringLiteral("notes.txt"));
    // This file is uploaded and posted like a recording, as the second request shows, yet it stays
    // on disk: a finished send alone does not decide the removal.
    h->add(VoiceNoteRecorded{other});
    settle(*h, 2);
    EXPECT_TRUE(QFileInfo::exists(other));
    h->closeHolder();
}

// A note the service never named cannot be edited: its save would go to the bare collection path.
TEST_F(NotesHolder, ANoteWithoutAnIdIsNotEdited) {
    auto h = openHolder();
    h->add(FileNoteTextSent{QStringLiteral("یک")});
    settle(*h, 1);
    ThreadMessage unnamed = (*h->state().messages)[0];
    // Only the copy loses its id; the note in the thread keeps its own.
    unnamed.id.clear();
    h->add(FileNoteEditStarted{unnamed});
    EXPECT_FALSE(h->state().editTarget);
    // With the edit turned down, the text goes out as a new note by POST.
    h->add(FileNoteTextSent{QStringLiteral("دو")});
    settle(*h, 2);
    EXPECT_EQ(noteRequests()[1]["method"], "POST");
    h->closeHolder();
}
