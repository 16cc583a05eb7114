// The message thread's holder against the stand-in over loopback: load order and skipping, the
// seen mark, positions after sends and edits, deletes, refused and failed sends, and the kinds
// of voice and media messages.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/media/fixture_audio_recorder.h"

#include "run_task.h"
#include "thread_fixture.h"

using namespace kelvaro;
using namespace kelvaro::message_list;
using namespace kelvaro::test;

namespace {

using ThreadHolder = ThreadTest;

}  // namespace

TEST_F(ThreadHolder, LoadSkipsUnknownKindsPutsTheNewestFirstAndThenMarksSeen) {
    Json noType = message("m-4", 1, "بی نوع");
    noType.erase("type");
    Json noUser = message("m-5", 1, "بی نویسنده");
    noUser.erase("user_ref");
    // Of these five, m-2 with type 9 and m-4 without a type are dropped. A missing author is no
    // reason to drop a message: m-5 stays with an empty author id. The service holds them oldest
    // first, so the list comes out as m-5, m-3, m-1.
    seed(Json::array({message("m-1", 1, "اول"), message("m-2", 9, "ناشناخته"),
                      message("m-3", 3, "عکس", "u-other", Json::array({"https://files.test/a/b.jpg"})), noType,
                      noUser}));
    // Taken before the holder exists, so the time sent with the seen mark cannot be smaller. Both
    // are in milliseconds.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    auto h = openHolder(query());
    settle(*h);

    EXPECT_EQ(ids(*h), QStringList({"m-5", "m-3", "m-1"}));
    const auto &list = h->state().messages;
    EXPECT_EQ(list[0].author.id, QString());
    EXPECT_EQ(list[1].author.id, QStringLiteral("u-other"));
    EXPECT_EQ(list[1].kind, ThreadMessageKind::image);
    EXPECT_EQ(list[1].name, QStringLiteral("b.jpg"));
    EXPECT_EQ(list[1].caption(), QStringLiteral("عکس"));
    EXPECT_EQ(list[1].metadata->value("seen").toLongLong(), 3);
    // Times in the list are in milliseconds, so 1767000000 seconds become 1767000000000. That does
    // not fit into 32 bits, hence the LL.
    EXPECT_EQ(list[2].createdAt, 1767000000LL * 1000);
    ASSERT_TRUE(h->state().author);
    EXPECT_EQ(h->state().author->id, QStringLiteral("owner-1"));
    EXPECT_TRUE(h->state().textController && h->state().scrollController);
    EXPECT_FALSE(h->state().viewKey.isEmpty());
    EXPECT_TRUE(h->canManage());

    // The comparison is exact: the list is fetched once, the seen mark follows it, and nothing
    // else is sent.
    EXPECT_EQ(chatCalls(), QStringList({"GET /v1/conversation/message/conv-1", "POST /v1/conversation/seen/conv-1"}));
    const Json seen = lastBody("/v1/conversation/seen/");
    ASSERT_TRUE(seen.contains("timestamp") && seen["timestamp"].is_number_integer());
    EXPECT_GE(seen["timestamp"].get<qint64>(), before);
}

TEST_F(ThreadHolder, SeenIsMarkedAlsoWhenNoListCame) {
    struct Case {
        const char *name;
        int status;
        Json body;
        bool authorSet;
    };
    // The refusal arrives with HTTP status 200 and carries its 500 only in the body, so both have
    // to be looked at. Of the three answers, only the one without a data field leaves the author
    // unset; an empty list still counts as an answer.
    const Case cases[] = {
        // No answer: an empty thread, still with its author and controllers.
        {"refused", 200, Json{{"statusCode", 500}, {"message", "خطای سرور"}}, true},
        {"no data", 200, Json{{"timestamp", 1}}, false},
        {"empty list", 200, Json{{"data", Json::array()}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A real message is seeded first, so an empty list below shows that the override answered
        // and not the seeded thread.
        seed(Json::array({message("m-1", 1, "اول")}));
        serviceOverride(scope, "/v1/conversation/message/conv-1", c.status, c.body);
        auto h = openHolder(query());
        settle(*h);
        EXPECT_TRUE(h->state().messages.empty());
        EXPECT_EQ(h->state().author.has_value(), c.authorSet);
        EXPECT_EQ(chatCalls().last(), QStringLiteral("POST /v1/conversation/seen/conv-1"));
    }
}

TEST_F(ThreadHolder, AQueryThatIsNoConversationSendsNothing) {
    // These fail at different points: JSON null, no text, broken JSON, an object without an id, an
    // array, an id that is a number, an id with a path in it, and an empty id. The id becomes part
    // of the request path, so "../property" would lead the call out of the conversation's own
    // path.
    const QString queries[] = {QStringLiteral("null"), QString(), QStringLiteral("{"), QStringLiteral("{}"),
                               QStringLiteral("[1]"), QStringLiteral(R"({"_id":7})"),
                               QStringLiteral(R"({"_id":"../property"})"), QStringLiteral(R"({"_id":""})")};
    for (const QString &q : queries) {
        SCOPED_TRACE(q.toStdString());
        auto h = openHolder(q);
        settle(*h);
        EXPECT_FALSE(h->state().conversation);
        EXPECT_FALSE(h->state().author);
    }
    // Checked after the loop, so one request from any of the eight holders is enough to fail.
    EXPECT_TRUE(chatCalls().isEmpty());
}

TEST_F(ThreadHolder, SentAndEditedTextsTakeTheirPositions) {
    struct Case {
        const char *name;
        int editAt;  // position in the list being edited, -1: a new message
        QStringList expected;
        const char *method;
    };
    const Case cases[] = {
        {"new goes first", -1, {"msg-new", "m-3", "m-2", "m-1"}, "POST"},
        {"first in place", 0, {"m-3", "m-2", "m-1"}, "PUT"},
        {"middle in place", 1, {"m-3", "m-2", "m-1"}, "PUT"},
        {"last in place", 2, {"m-3", "m-2", "m-1"}, "PUT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded again in each round because the round before changed the thread. The list shows
        // the newest first, so editAt 0 means m-3 and 2 means m-1.
        seed(Json::array({message("m-1", 1, "یک"), message("m-2", 1, "دو"), message("m-3", 1, "سه")}));
        auto h = openHolder(query());
        settle(*h);
        if (c.editAt >= 0) {
            // Starting an edit takes effect at once, without settling, and puts the message's text
            // into the composer.
            h->add(MessageEditStarted{h->state().messages[std::size_t(c.editAt)]});
            ASSERT_TRUE(h->state().editing);
            EXPECT_EQ(h->state().textController->text, h->state().messages[std::size_t(c.editAt)].text);
        }
        // The event carries its own text. The composer is filled as well, as a user's typing would
        // do, so that its clearing after the send can be seen.
        h->state().textController->text = QStringLiteral("تازه");
        h->add(TextMessageSent{QStringLiteral("تازه")});
        settle(*h);
        // The sent text leaves the composer.
        EXPECT_EQ(h->state().textController->text, QString());
        QStringList got = ids(*h);
        // The service makes up the id of a new message, so an id beginning with "msg-" is replaced
        // by a fixed name before comparing. Another id is left as it is and fails the comparison.
        if (c.editAt < 0) got[0] = got[0].startsWith(QStringLiteral("msg-")) ? QStringLiteral("msg-new") : got[0];
        EXPECT_EQ(got, c.expected);
        // A new message is found at 0, while an edited one keeps the index it had.
        const int at = c.editAt < 0 ? 0 : c.editAt;
        EXPECT_EQ(h->state().messages[std::size_t(at)].text, QStringLiteral("تازه"));
        EXPECT_FALSE(h->state().editing);
        EXPECT_TRUE(chatCalls().last().startsWith(QString::fromLatin1(c.method)));
        // A new text and an edit send the same body and differ only in method and path. For a
        // text, media_links goes out as an empty array and is not left out.
        EXPECT_EQ(lastBody(c.editAt < 0 ? "/v1/conversation/message/conv-1" : "/v1/conversation/message/edit/"),
                  (Json{{"type", 1}, {"message", "تازه"}, {"media_links", Json::array()}}));
    }
}

// What the user chose or typed while a send was on its way is not taken away by its answer.
TEST_F(ThreadHolder, AnEditChosenWhileATextIsOnItsWayStays) {
    seed(Json::array({message("m-1", 1, "یک")}));
    auto h = openHolder(query());
    settle(*h);
    h->state().textController->text = QStringLiteral("تازه");
    h->add(TextMessageSent{QStringLiteral("تازه")});
    // There is no settling between the send and this event, so the edit begins while the POST is
    // unanswered. The sent text is not listed yet, so index 0 is still m-1.
    h->add(MessageEditStarted{h->state().messages[0]});
    settle(*h);
    // A POST and not a PUT: the send was already a new message when the edit began, and the later
    // choice does not change it.
    EXPECT_EQ(chatCalls().last(), QStringLiteral("POST /v1/conversation/message/conv-1"));
    EXPECT_EQ(h->state().messages.size(), 2u);
    ASSERT_TRUE(h->state().editing);
    EXPECT_EQ(h->state().editing->id, QStringLiteral("m-1"));
    // The answer to a send normally empties the composer. Here the composer holds the text of the
    // edit by then, so it has to be left alone.
    EXPECT_EQ(h->state().textController->text, QStringLiteral("یک"));
}

TEST_F(ThreadHolder, AnEditOfAMessageNoLongerListedGoesToTheTop) {
    // m-2's kind is unknown here, so it is not listed; the service still edits it into a text.
    seed(Json::array({message("m-1", 1, "یک"), message("m-2", 9, "دو")}));
    auto h = openHolder(query());
    settle(*h);
    // The list offers no m-2 to pick, so one is built by hand with the two things an edit asks
    // for: the text kind and an id.
    ThreadMessage gone;
    gone.kind = ThreadMessageKind::text;
    gone.id = QStringLiteral("m-2");
    h->add(MessageEditStarted{gone});
    h->add(TextMessageSent{QStringLiteral("ویرایش شده")});
    settle(*h);
    // The answer finds no m-2 to replace, so the message goes to the front and is not lost.
    EXPECT_EQ(ids(*h), QStringList({"m-2", "m-1"}));
    EXPECT_EQ(chatCalls().last(), QStringLiteral("PUT /v1/conversation/message/edit/m-2"));
}

TEST_F(ThreadHolder, OnlyTextsWithAnIdCanBeEdited) {
    seed(Json::array({message("m-1", 3, "", "owner-1", Json::array({"https://files.test/p.png"})),
                      message("m-2", 1, "متن")}));
    auto h = openHolder(query());
    settle(*h);
    // Newest first puts the text m-2 at index 0 and the picture m-1 at 1.
    h->add(MessageEditStarted{h->state().messages[1]});  // the picture
    EXPECT_FALSE(h->state().editing);
    // This is a copy, so clearing its id leaves the message in the list as it was.
    ThreadMessage unnamed = h->state().messages[0];
    unnamed.id.clear();
    h->add(MessageEditStarted{unnamed});
    EXPECT_FALSE(h->state().editing);
    h->add(MessageDeleteRequested{unnamed});
    // Settled before the calls are read, so a delete request on its way would have been recorded.
    settle(*h);
    // No request to the bare collection path.
    for (const QString &call : chatCalls()) EXPECT_FALSE(call.contains(QStringLiteral("/delete"))) << call.toStdString();
    EXPECT_EQ(ids(*h), QStringList({"m-2", "m-1"}));
}

TEST_F(ThreadHolder, DeletingTheEditedMessageEndsTheEdit) {
    seed(Json::array({message("m-1", 1, "یک"), message("m-2", 1, "دو")}));
    auto h = openHolder(query());
    settle(*h);
    h->add(MessageEditStarted{h->state().messages[0]});
    // Both events mean m-2, the newest at index 0; the delete comes while its edit is still open.
    // If the edit outlived the message, the next send would go to the edit path of an id that is
    // gone.
    h->add(MessageDeleteRequested{h->state().messages[0]});
    settle(*h);
    EXPECT_EQ(ids(*h), QStringList({"m-1"}));
    EXPECT_FALSE(h->state().editing);
    EXPECT_EQ(chatCalls().last(), QStringLiteral("DELETE /v1/conversation/message/delete/m-2"));
    // The DELETE request carries an empty JSON object as its body.
    EXPECT_EQ(lastBody("/v1/conversation/message/delete/"), Json::object());

    // The next send is a new message, not an edit of the deleted one.
    h->add(TextMessageSent{QStringLiteral("بعدی")});
    settle(*h);
    EXPECT_EQ(chatCalls().last(), QStringLiteral("POST /v1/conversation/message/conv-1"));
    EXPECT_EQ(h->state().messages.size(), 2u);
}

TEST_F(ThreadHolder, CancellingKeepsTheTypedText) {
    seed(Json::array({message("m-1", 1, "یک")}));
    auto h = openHolder(query());
    settle(*h);
    h->add(MessageEditStarted{h->state().messages[0]});
    h->add(MessageEditCancelled{});
    EXPECT_FALSE(h->state().editing);
    // This is the text that the edit itself put into the composer. Cancelling drops the tie to m-1
    // but does not empty the field, so the next send would be a new message with this text.
    EXPECT_EQ(h->state().textController->text, QStringLiteral("یک"));
}

TEST_F(ThreadHolder, MediaKindFollowsTheExtensionAndNeverEdits) {
    struct Case {
        const char *address;
        int type;
        ThreadMessageKind kind;
    };
    // The type sent is 3 for a picture and 4 for a video. Case makes no difference, so .PNG is a
    // picture, and an address without an extension is taken for a video.
    const Case cases[] = {
        {"https://files.test/a.jpg", 3, ThreadMessageKind::image},
        {"https://files.test/a.PNG", 3, ThreadMessageKind::image},
        {"https://files.test/a.webp", 3, ThreadMessageKind::image},
        {"https://files.test/a.mp4", 4, ThreadMessageKind::video},
        {"https://files.test/a", 4, ThreadMessageKind::video},
    };
    seed(Json::array({message("m-1", 1, "یک")}));
    auto h = openHolder(query());
    settle(*h);
    // A text being edited stays pending while media go out as new messages.
    h->add(MessageEditStarted{h->state().messages[0]});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        h->add(MediaMessageSent{QString::fromLatin1(c.address), QStringLiteral("توضیح")});
        // Settled in each round, so that the last call and the front of the list belong to this
        // address and not to the one before.
        settle(*h);
        EXPECT_EQ(chatCalls().last(), QStringLiteral("POST /v1/conversation/message/conv-1"));
        EXPECT_EQ(lastBody("/v1/conversation/message/conv-1"),
                  (Json{{"type", c.type}, {"message", "توضیح"}, {"media_links", Json::array({c.address})}}));
        const ThreadMessage &front = h->state().messages.front();
        EXPECT_EQ(front.kind, c.kind);
        EXPECT_EQ(front.address, QString::fromLatin1(c.address));
        EXPECT_EQ(front.caption(), QStringLiteral("توضیح"));
        // A message listed from its own send has no "seen" entry, unlike the picture that came
        // with a loaded list, so readers of the metadata have to allow for both.
        EXPECT_FALSE(front.metadata->contains("seen"));
        ASSERT_TRUE(h->state().editing);
        EXPECT_EQ(h->state().editing->id, QStringLiteral("m-1"));
    }
    // The five sends share one holder and pile up in front, which leaves the loaded text last.
    EXPECT_EQ(ids(*h).last(), QStringLiteral("m-1"));
}

TEST_F(ThreadHolder, AVoiceIsUploadedThenPostedAndItsRecordingRemoved) {
    serviceControl(scope, "POST", "/__state", {{"data", {{"keepUploads", true}}}});
    seed(Json::array({message("m-1", 1, "یک")}));
    auto h = openHolder(query());
    settle(*h);
    h->add(MessageEditStarted{h->state().messages[0]});
    const QString recording = writeFile(QStringLiteral("1700000000000.m4a"));
    h->add(VoiceMessageRecorded{recording});
    settle(*h);

    const QStringList calls = chatCalls();
    // The load and the seen mark come first and are cut off here, so the rest can be compared
    // exactly. The upload has to be finished before the message is posted, because the post
    // carries the address that the upload gave.
    const int start = int(calls.indexOf(QStringLiteral("POST /v1/upload/start")));
    ASSERT_GE(start, 0);
    EXPECT_EQ(calls.mid(start), QStringList({"POST /v1/upload/start", "POST /v1/upload/finish",
                                             "POST /v1/conversation/message/conv-1"}));
    // The upload and the message number their types differently: a voice is 3 in the upload but 2
    // in the message, where 3 is a picture.
    EXPECT_EQ(lastBody("/v1/upload/start")["type"], 3);
    const Json post = lastBody("/v1/conversation/message/conv-1");
    EXPECT_EQ(post["type"], 2);
    ASSERT_EQ(post["media_links"].size(), 1u);
    const QString address = QString::fromStdString(post["media_links"][0].get<std::string>());
    // The posted address is one on the loopback service, not the path of the recording, which
    // other users could not open.
    EXPECT_TRUE(address.startsWith(QStringLiteral("http://127.0.0.1:")));

    const ThreadMessage &voice = h->state().messages.front();
    EXPECT_EQ(voice.kind, ThreadMessageKind::audio);
    EXPECT_EQ(voice.address, address);
    EXPECT_EQ(voice.mimeType, QStringLiteral("audio/mp4"));
    // The event brings only a path and no length, so the duration stays at -1. Code that shows it
    // has to expect that value.
    EXPECT_EQ(voice.durationMs, -1);
    EXPECT_FALSE(voice.metadata);
    // Like the other media, a voice goes out as a new message and leaves the edit of m-1 open.
    EXPECT_TRUE(h->state().editing);
    EXPECT_FALSE(QFileInfo::exists(recording));
}

TEST_F(ThreadHolder, AFailedVoiceUploadSendsNothing) {
    serviceControl(scope, "POST", "/__state", {{"data", {{"failUploads", 1}}}});
    seed(Json::array({message("m-1", 1, "یک")}));
    auto h = openHolder(query());
    settle(*h);
    const QString recording = writeFile(QStringLiteral("1700000000001.m4a"));
    h->add(VoiceMessageRecorded{recording});
    settle(*h);
    EXPECT_FALSE(chatCalls().contains(QStringLiteral("POST /v1/conversation/message/conv-1")));
    EXPECT_EQ(ids(*h), QStringList({"m-1"}));
    // The recording is removed after a failed upload too, so the same voice cannot be sent again
    // from its file.
    EXPECT_FALSE(QFileInfo::exists(recording));
}

// The caller's voice upload is the one used: its address is posted, the media uploader is not asked.
TEST_F(ThreadHolder, AGivenVoiceUploadIsTheOneUsed) {
    seed(Json::array({message("m-1", 1, "یک")}));
    QStringList uploaded;
    // The services are put together by hand here so that the voice upload can be set before the
    // holder is made.
    message_list::MessageListServices s;
    s.local = &local;
    s.hub = &hub;
    // The path is taken by value, so it lives in the coroutine's own frame however long the upload
    // takes. The list it is added to is declared before the holder and outlives it.
    s.uploadVoice = [&uploaded](QString path) -> QCoro::Task<std::optional<QString>> {
        uploaded << path;
        co_return QStringLiteral("https://media.example/voice/given.m4a");
    };
    auto h = std::make_unique<message_list::MessageListStateHolder>(s);
    h->add(message_list::MessagesLoadRequested{query()});
    settle(*h);
    const QString recording = writeFile(QStringLiteral("1700000000002.m4a"));
    h->add(VoiceMessageRecorded{recording});
    settle(*h);
    EXPECT_EQ(uploaded, QStringList{recording});
    EXPECT_FALSE(chatCalls().contains(QStringLiteral("POST /v1/upload/start")));
    const Json post = lastBody("/v1/conversation/message/conv-1");
    EXPECT_EQ(post["type"], 2);
    EXPECT_EQ(post["media_links"], Json::array({"https://media.example/voice/given.m4a"}));
    EXPECT_EQ(h->state().messages.front().address, QStringLiteral("https://media.example/voice/given.m4a"));
    // The holder removes the recording itself, also when the upload was the caller's; an upload
    // function must not count on the file staying there afterwards.
    EXPECT_FALSE(QFileInfo::exists(recording));
}

TEST_F(ThreadHolder, RefusedCallsLeaveTheListWithTheServicesMessage) {
    // The signed-in user reads this conversation but does not run it.
    seed(Json::array({message("m-1", 1, "یک")}), Json::array({"u-other"}));
    // The query names owner-1 where the service was given u-other. The holder therefore lets the
    // calls go out, and it is the service that refuses them.
    auto h = openHolder(query(Json::array({"owner-1"})));
    settle(*h);
    ASSERT_EQ(ids(*h), QStringList({"m-1"}));
    // The attempts run one after another on the same holder, so each refusal has to leave m-1 at
    // index 0 for the next. They cover a text, a picture, a delete and an edit.
    const std::vector<std::function<void()>> attempts = {
        [&] {
            h->state().textController->text = QStringLiteral("نوشته");
            h->add(TextMessageSent{QStringLiteral("نوشته")});
        },
        [&] { h->add(MediaMessageSent{QStringLiteral("https://files.test/a.jpg"), QString()}); },
        [&] { h->add(MessageDeleteRequested{h->state().messages[0]}); },
        [&] {
            h->add(MessageEditStarted{h->state().messages[0]});
            h->add(TextMessageSent{QStringLiteral("ویرایش")});
        },
    };
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        SCOPED_TRACE(i);
        // This is the fixture's record of the messages shown to the user, not the thread's list.
        // Emptied before each attempt, it shows that one refusal brings exactly one message.
        messages.clear();
        attempts[i]();
        settle(*h);
        // The text of a refused send stays in the composer for another try.
        if (i == 0) {
            EXPECT_EQ(h->state().textController->text, QStringLiteral("نوشته"));
        }
        EXPECT_EQ(ids(*h), QStringList({"m-1"}));
        EXPECT_EQ(h->state().messages[0].text, QStringLiteral("یک"));
        EXPECT_EQ(messages, QStringList({"شما اجازه ارسال پیام در این کانال را ندارید."}));
    }
}

TEST_F(ThreadHolder, ReplacingPutsTheMessageAtItsIndexOnly) {
    seed(Json::array({message("m-1", 1, "یک"), message("m-2", 1, "دو")}));
    auto h = openHolder(query());
    settle(*h);
    // The copy keeps the id of m-1 and changes only the text, which is why the ids at the end are
    // the same as before.
    ThreadMessage next = copyTextMessage(h->state().messages[1], QStringLiteral("نو"));
    h->add(MessageReplaced{1, next});
    EXPECT_EQ(h->state().messages[1].text, QStringLiteral("نو"));
    // The list has two entries, so 5 lies past its end and -1 before its start. Both have to be
    // ignored, neither adding an entry nor touching memory outside the list.
    h->add(MessageReplaced{5, next});
    h->add(MessageReplaced{-1, next});
    EXPECT_EQ(ids(*h), QStringList({"m-2", "m-1"}));
}

TEST(FixtureRecorder, StopCopiesTheSoundWhereTheRecordingWasAsked) {
    QTemporaryDir folder;
    const QString fixture = QStringLiteral(KELVARO_TEST_SOURCE_DIR "/tests/fixtures/media/note.m4a");
    platform::FixtureAudioRecorder recorder(fixture);
    recorder.create(QStringLiteral("r"));
    // Stopping before anything was started gives an empty result and not a path.
    EXPECT_FALSE(runTask(recorder.stop(QStringLiteral("r"))));
    // The temporary folder starts out empty and has no "temp" in it, so the recorder has to make
    // the missing folder itself.
    const QString target = folder.filePath(QStringLiteral("temp/1700000000000.m4a"));
    ASSERT_TRUE(runTask(recorder.start(QStringLiteral("r"), media::voiceRecorderSettings(), target)));
    EXPECT_TRUE(runTask(recorder.isRecording(QStringLiteral("r"))));
    // Stopping returns the very path that start was given, and the copy is complete by then, since
    // it is read and compared byte by byte below.
    EXPECT_EQ(runTask(recorder.stop(QStringLiteral("r"))), target);
    EXPECT_FALSE(runTask(recorder.isRecording(QStringLiteral("r"))));
    QFile copy(target);
    QFile original(fixture);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());
    // Without a fixture nothing records.
    platform::FixtureAudioRecorder none{QString()};
    EXPECT_FALSE(runTask(none.start(QStringLiteral("r"), media::voiceRecorderSettings(), target)));
}
