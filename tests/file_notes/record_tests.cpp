// The reader of the service's note records, through the path both the REST answers and the live
// handler take: what is stored, and what is refused whole.

#include <gtest/gtest.h>

#include "console_capture.h"
#include "data/sync/file_note_service.h"
#include "notes_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// JSON note records are run through FileNoteLocalSource, and the store is then read to see what
// they left there. Each case starts from the valid record made by base() and changes it in one
// respect. A stored record gives back a note; a refused one gives an empty result, leaves the
// store without a note and writes one console line. The second test stores records with equal and
// different ids to show when a note is replaced and when one is added.
class NoteRecords : public NotesTest {};

// Owner and user are the same here, so the author is the owner. The dates, media links and quote
// are left out, which shows they are optional. Each call returns a fresh object that a case may
// alter freely.
Json base() {
    return Json{{"_id", "n1"},      {"owner_ref", "owner-1"}, {"user_ref", "owner-1"},
                {"message", "متن"}, {"type", 1},             {"file_ref", "file-1"}};
}

}  // namespace

TEST_F(NoteRecords, StoredFieldsAndRefusedRecords) {
    // Stored up front because the agent case looks its author up by user_ref; a reference that
    // matches nobody leaves the note without an author.
    addAgent(QStringLiteral("agent-7"), QStringLiteral("مشاور"));
    sync::FileNoteLocalSource source(local);
    // The rows for refused records leave check empty, and calling an empty std::function throws,
    // so it may run only where stored is true.
    struct Case {
        const char *why;
        std::function<void(Json &)> change;
        bool stored;
        std::function<void(const db::FileNote &)> check;
    };
    const Case cases[] = {
        {"a plain text note", [](Json &) {}, true,
         [](const db::FileNote &n) {
             EXPECT_EQ(n.messageType, db::NoteMessageType::text);
             EXPECT_EQ(n.message, QStringLiteral("متن"));
             EXPECT_EQ(n.fileServerId, QStringLiteral("file-1"));
             ASSERT_TRUE(n.userId.target());
             EXPECT_EQ(n.userId.target()->serverId, QStringLiteral("owner-1"));
         }},
        {"create wins over created_at", [](Json &r) { r["created_at"] = 10; r["create"] = 20; }, true,
         [](const db::FileNote &n) { EXPECT_EQ(n.createdDate, 20); }},
        {"created_at alone", [](Json &r) { r["created_at"] = 10; }, true,
         [](const db::FileNote &n) { EXPECT_EQ(n.createdDate, 10); }},
        {"type 7 is unknown", [](Json &r) { r["type"] = 7; }, true,
         [](const db::FileNote &n) { EXPECT_EQ(n.messageType, db::NoteMessageType::unknown); }},
        {"a missing type is unknown", [](Json &r) { r.erase("type"); }, true,
         [](const db::FileNote &n) { EXPECT_EQ(n.messageType, db::NoteMessageType::unknown); }},
        {"another owner: the author is an agent",
         [](Json &r) { r["owner_ref"] = "owner-1"; r["user_ref"] = "agent-7"; r["type"] = 3; }, true,
         [](const db::FileNote &n) {
             // In this row user_ref differs from owner_ref, so the author is found among the
             // agents, under the name stored above.
             EXPECT_EQ(n.messageType, db::NoteMessageType::image);
             ASSERT_TRUE(n.userId.target());
             EXPECT_EQ(n.userId.target()->fullName, QStringLiteral("مشاور"));
         }},
        {"same refs but no such user: no author", [](Json &r) { r["owner_ref"] = "x"; r["user_ref"] = "x"; }, true,
         [](const db::FileNote &n) { EXPECT_FALSE(n.userId.hasTarget()); }},
        {"a quote", [](Json &r) { r["replied_to"] = "n0"; }, true,
         [](const db::FileNote &n) { EXPECT_EQ(n.repliedTo, QStringLiteral("n0")); }},
        {"no _id", [](Json &r) { r.erase("_id"); }, false, {}},
        {"a number as _id", [](Json &r) { r["_id"] = 5; }, false, {}},
        {"no owner_ref", [](Json &r) { r.erase("owner_ref"); }, false, {}},
        {"no user_ref", [](Json &r) { r.erase("user_ref"); }, false, {}},
        {"a text type", [](Json &r) { r["type"] = "1"; }, false, {}},
        {"a number as message", [](Json &r) { r["message"] = 3; }, false, {}},
        {"media links not texts", [](Json &r) { r["media_links"] = Json::array({1}); }, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Nearly every row uses the id n1. Without emptying the store first, a note from an
        // earlier row would spoil the counts and could pass for this row's result.
        for (const auto &n : all<db::FileNote>()) box<db::FileNote>().remove(n.id);
        Json record = base();
        c.change(record);
        // A new capture for each pass, so the single refusal line counted below can only come from
        // this record.
        ConsoleCapture console;
        const auto note = source.storeFileNoteFromJson(record);
        EXPECT_EQ(note.has_value(), c.stored);
        if (c.stored) {
            ASSERT_EQ(all<db::FileNote>().size(), 1u);
            // The note is looked up again by its id instead of using the returned one, so the
            // check sees what the store really holds.
            c.check(*source.findFileNote(record["_id"].get<std::string>().c_str()));
        } else {
            EXPECT_TRUE(all<db::FileNote>().empty());
            // A refusal must be reported once and leave nothing half written.
            EXPECT_EQ(console.starting(QStringLiteral("file note refused")).size(), 1);
        }
    }
}

TEST_F(NoteRecords, ReReadingReplacesTheDocumentsAndKeepsOneNote) {
    sync::FileNoteLocalSource source(local);
    Json record = base();
    record["type"] = 3;
    record["media_links"] = Json::array({"https://img.example/a.jpg"});
    ASSERT_TRUE(source.storeFileNoteFromJson(record));
    // The same record a second time: the _id decides identity, so there is still one note, and its
    // links are replaced, not appended, which leaves one document and not two.
    ASSERT_TRUE(source.storeFileNoteFromJson(record));
    auto notes = all<db::FileNote>();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].documents, QStringList{QStringLiteral("https://img.example/a.jpg")});
    // With b.jpg in place of a.jpg the old link has to go, not stay beside the new one.
    record["media_links"] = Json::array({"https://img.example/b.jpg"});
    ASSERT_TRUE(source.storeFileNoteFromJson(record));
    EXPECT_EQ(all<db::FileNote>()[0].documents, QStringList{QStringLiteral("https://img.example/b.jpg")});

    // Newest first, only the file's own.
    Json other = base();
    other["_id"] = "n2";
    // The first note has no date at all, so the one with create 500 counts as newer and comes
    // first.
    other["create"] = 500;
    Json elsewhere = base();
    elsewhere["_id"] = "n3";
    elsewhere["file_ref"] = "file-2";
    ASSERT_TRUE(source.storeFileNoteFromJson(other));
    ASSERT_TRUE(source.storeFileNoteFromJson(elsewhere));
    // Three notes are stored by now; n3 belongs to file-2 and must be missing from this list.
    const auto ofFile = source.loadNotesOfFile(QStringLiteral("file-1"));
    ASSERT_EQ(ofFile.size(), 2u);
    EXPECT_EQ(ofFile[0].serverId, QStringLiteral("n2"));
    EXPECT_EQ(ofFile[1].serverId, QStringLiteral("n1"));
}
