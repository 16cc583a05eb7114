// Conversation and message records, their list answers, and the chat client against the
// stand-in over loopback: paths as they arrived, bodies and their key order, empty and absent
// data, failed calls and round trips.

#include <gtest/gtest.h>

#include <stdexcept>

#include "account_fixture.h"
#include "data/sync/account_scope.h"
#include "network/chat_api.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Walks the object in its stored order, so the order checks below see what was really written. The
// expected lists are not alphabetical, so a key-sorting Json type would fail them.
std::vector<std::string> keysOf(const Json &json) {
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    return keys;
}

// All eight fields are filled, and KindsAndTimes relies on two of them: "create" is in seconds
// (1767225600 is 2026-01-01 00:00 UTC), and "media_links" has two entries, so a first link can be
// told from the rest.
Json message(const std::string &id = "m-1") {
    return Json{{"_id", id},          {"conversation_ref", "c-1"}, {"user_ref", "u-2"},
                {"type", 2},          {"seen_count", 1200},       {"media_links", {"http://x/v.m4a", "b"}},
                {"message", "متن"}, {"create", 1767225600}};
}

// A readable conversation with a whole message nested in it. The tests change or drop one key at a
// time, so a refusal can be put down to that key.
Json conversation(const std::string &id = "c-1") {
    return Json{{"_id", id},        {"members_count", 12}, {"count", 3},       {"server", false},
                {"admins", {"u-1"}}, {"description", "d"}, {"last_message", message()}, {"type", 1},
                {"image", "http://x/i.png"}, {"name", "گروه"}};
}

TEST(ChatRecords, ReadConversations) {
    // hasLast counts only when reads is true; a case that must be refused leaves the loop before
    // it is looked at.
    struct Case {
        const char *name;
        Json json;
        bool reads;
        bool hasLast;
    };
    // Works on a fresh copy for each call, so one case's change never reaches another.
    auto with = [](const char *key, Json value) {
        Json c = conversation();
        c[key] = std::move(value);
        return c;
    };
    // Removes the key itself, which is a different input from a key holding null; the table has
    // both for "last_message" and "_id".
    auto without = [](const char *key) {
        Json c = conversation();
        c.erase(key);
        return c;
    };
    // The fault sits one level down: the outer record is whole, but its last message has a text
    // for a time. That must fail the conversation, not quietly leave it without a last message.
    Json lastWrong = conversation();
    lastWrong["last_message"]["create"] = "yesterday";
    // Absent or null is accepted for optional fields, while a value of the wrong type is refused:
    // 1 is not taken for a bool, nor "3" for a number. A whole number written as 3.0 still counts
    // as 3. The id must be there and must be a text.
    const Case cases[] = {
        {"whole", conversation(), true, true},
        {"null last message", with("last_message", nullptr), true, false},
        {"no last message", without("last_message"), true, false},
        {"only an id", Json{{"_id", "c-9"}}, true, false},
        {"count as 3.0", with("count", 3.0), true, true},
        {"no id", without("_id"), false, false},
        {"null id", with("_id", nullptr), false, false},
        {"numeric id", with("_id", 17), false, false},
        {"admin not a text", with("admins", Json::array({"u-1", 2})), false, false},
        {"count a text", with("count", "3"), false, false},
        {"server a number", with("server", 1), false, false},
        {"last message not readable", lastWrong, false, false},
        {"not a map", Json::array(), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The exception type is part of the check: anything other than std::runtime_error, or a
        // type derived from it, fails the case.
        if (!c.reads) {
            EXPECT_THROW(conversationFromJson(c.json), std::runtime_error);
            continue;
        }
        const Conversation read = conversationFromJson(c.json);
        EXPECT_EQ(read.lastMessage.has_value(), c.hasLast);
        // Written and read back, the record is the same, its last message included.
        EXPECT_EQ(conversationFromJson(conversationToJson(read)), read);
    }
    // The round trip above would also pass if reading lost a field the same way both times, so
    // some values are compared with the literals they came from.
    const Conversation whole = conversationFromJson(conversation());
    EXPECT_EQ(whole.id, "c-1");
    EXPECT_EQ(whole.count, 3);
    EXPECT_EQ(whole.admins, QStringList{"u-1"});
    // Stops the test here when there is no last message, as the next line dereferences it.
    ASSERT_TRUE(whole.lastMessage);
    EXPECT_EQ(whole.lastMessage->seenCount, 1200);
}

// A record with nothing but an id is still written with all ten keys: a missing value becomes null
// and its key stays in place.
TEST(ChatRecords, KeysInOrderAndAbsentAsNull) {
    const Json written = conversationToJson(conversationFromJson(Json{{"_id", "c-9"}}));
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"_id", "members_count", "count", "server", "admins",
                                                         "description", "last_message", "type", "image", "name"}));
    EXPECT_TRUE(written["last_message"].is_null());
    EXPECT_TRUE(written["count"].is_null());
    // Unlike a conversation, a message reads without an id; here "type" alone is enough.
    const Json m = chatMessageToJson(chatMessageFromJson(Json{{"type", 1}}));
    EXPECT_EQ(keysOf(m), (std::vector<std::string>{"_id", "conversation_ref", "user_ref", "type", "seen_count",
                                                   "media_links", "message", "create"}));
    // With all fields present, reading and writing give back the very JSON that went in.
    EXPECT_EQ(chatMessageToJson(chatMessageFromJson(message())), message());
}

// An unknown type is no reason to refuse a message. It reads normally and kind() is empty, so the
// caller decides what to do with it.
TEST(ChatRecords, KindsAndTimes) {
    struct Case {
        // Held as Json rather than int so that null can stand in the same table as the numbers.
        Json type;
        std::optional<MessageType> kind;
    };
    // 0 and 5 are the neighbours just outside the known range of 1 to 4.
    const Case cases[] = {{1, MessageType::text},  {2, MessageType::voice}, {3, MessageType::image},
                          {4, MessageType::video}, {0, std::nullopt},       {5, std::nullopt},
                          {nullptr, std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type.dump());
        EXPECT_EQ(chatMessageFromJson(Json{{"type", c.type}}).kind(), c.kind);
    }
    // Seconds become milliseconds; no time is no time, not the epoch.
    EXPECT_EQ(chatMessageFromJson(message()).createdAtMs(), 1767225600000LL);
    EXPECT_EQ(chatMessageFromJson(Json::object()).createdAtMs(), std::nullopt);
    // The first of the two links is taken. With no links the answer is an empty text, where the
    // time above is an empty optional.
    EXPECT_EQ(chatMessageFromJson(message()).firstMediaLink(), "http://x/v.m4a");
    EXPECT_EQ(chatMessageFromJson(Json::object()).firstMediaLink(), "");
}

// An empty array gives a list with no entries, while a missing or null "data" gives no list at
// all. The client passes this difference on to its callers.
TEST(ChatRecords, ListAnswers) {
    EXPECT_EQ(conversationListFromJson(Json{{"data", Json::array()}}).data, std::vector<Conversation>{});
    EXPECT_EQ(conversationListFromJson(Json{{"statusCode", 200}}).data, std::nullopt);
    EXPECT_EQ(conversationListFromJson(Json{{"data", nullptr}}).data, std::nullopt);
    // One bad record fails the whole answer: the second entry has a name but no id, and the
    // readable first one is not returned without it.
    EXPECT_THROW(conversationListFromJson(Json{{"data", {conversation(), Json{{"name", "x"}}}}}), std::runtime_error);
    EXPECT_THROW(conversationListFromJson(Json{{"data", "x"}}), std::runtime_error);
    const ConversationList list = conversationListFromJson(Json{{"data", {conversation("a"), conversation("b")}}});
    ASSERT_TRUE(list.data);
    ASSERT_EQ(list.data->size(), 2u);
    // The other keys an answer may carry, such as "statusCode", are not written back.
    EXPECT_EQ(keysOf(conversationListToJson(list)), std::vector<std::string>{"data"});
    EXPECT_EQ(conversationListFromJson(conversationListToJson(list)).data, list.data);
    // A list without data is written as null, not as an empty array, so reading it again still
    // gives no data.
    EXPECT_TRUE(conversationListToJson(ConversationList{}).at("data").is_null());

    const ChatMessageList messages = chatMessageListFromJson(Json{{"data", {message("a"), message("b")}}});
    ASSERT_TRUE(messages.data);
    EXPECT_EQ(chatMessageListFromJson(chatMessageListToJson(messages)).data, messages.data);
    EXPECT_EQ(chatMessageListFromJson(Json::object()).data, std::nullopt);
}

// Signs an account in before each test and gives the tests a client, plus helpers to plan an
// answer and look at the request that arrived.
class ChatServiceTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        storeAccount(independentAccount());
    }
    void answerOnce(const std::string &path, const Json &body) {
        serviceControl(scope, "POST", "/__control", Json{{"path", path}, {"body", body}});
    }
    // The failure is carried in the answer's body, with a status code and the message that the
    // client is expected to show.
    void failOnce(const std::string &path) {
        answerOnce(path, Json{{"statusCode", 500}, {"message", "خطای سرور"}});
    }
    // Reads the request log anew at each use and takes its newest entry, so use it right after the
    // call under test and before another one.
    Json last() { return serviceRequests(scope).back(); }

    // The client is built before SetUp stores the account, so it gets a callback that looks the
    // tokens up when called rather than the tokens themselves.
    ChatClient service{hub, [this]() -> std::optional<SessionTokens> { return sync::signedInTokens(local); }};
};

TEST_F(ChatServiceTest, ConversationsFromScopeState) {
    serviceControl(scope, "POST", "/__state",
                   {{"data", {{"chat", {{"conversations", {conversation("c-1"), Json{{"_id", "c-2"}}}}}}}}});
    const auto list = runTask(service.fetchConversations());
    ASSERT_TRUE(list);
    // Guards the at() calls below, which would throw on a shorter list.
    ASSERT_EQ(list->size(), 2u);
    // The client must return what the record reader makes of the same JSON, with nothing added or
    // lost on the way.
    EXPECT_EQ(list->at(0), conversationFromJson(conversation("c-1")));
    EXPECT_EQ(list->at(1).id, "c-2");
    const Json r = last();
    EXPECT_EQ(r["method"], "GET");
    EXPECT_EQ(r["arrivedPath"], "/v1/conversation");
    EXPECT_EQ(r["headers"]["authorization"], "Bearer a1");
    EXPECT_TRUE(shown.isEmpty());
}

// A failed fetch returns an empty list, so by the result alone it looks like an empty one; the
// shown message tells them apart. An answer without data returns no list, and a broken record
// throws out of the task.
TEST_F(ChatServiceTest, EmptyAbsentFailedAndBrokenLists) {
    // An empty list, no data, a failure (its message shown by the client) and a broken record.
    answerOnce("/v1/conversation", Json{{"data", Json::array()}});
    auto empty = runTask(service.fetchConversations());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    // A successful answer that has no "data" key.
    answerOnce("/v1/conversation", Json{{"timestamp", 1}});
    auto absent = runTask(service.fetchConversations());
    EXPECT_EQ(absent, std::nullopt);

    failOnce("/v1/conversation");
    auto failed = runTask(service.fetchConversations());
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->empty());
    // The whole list is compared, so this also proves that the empty and the absent answer before
    // it showed nothing.
    EXPECT_EQ(shown, QStringList{"خطای سرور"});

    // The second id is a number, so reading fails although the first conversation is whole.
    answerOnce("/v1/conversation", Json{{"data", {conversation(), Json{{"_id", 5}}}}});
    EXPECT_THROW(runTask(service.fetchConversations()), std::runtime_error);

    answerOnce("/v1/conversation/message/c-1", Json{{"data", {message("a"), message("b")}}});
    auto messages = runTask(service.fetchMessages("c-1"));
    ASSERT_TRUE(messages);
    EXPECT_EQ(messages->size(), 2u);
    EXPECT_EQ(last()["arrivedPath"], "/v1/conversation/message/c-1");
    EXPECT_EQ(last()["method"], "GET");

    // Messages follow the same rule as conversations: a failure gives an empty list.
    failOnce("/v1/conversation/message/c-1");
    auto noMessages = runTask(service.fetchMessages("c-1"));
    ASSERT_TRUE(noMessages);
    EXPECT_TRUE(noMessages->empty());
}

TEST_F(ChatServiceTest, SendEditDeleteAndSeenReachTheirPaths) {
    // editing chooses the request. Without it the message is posted under the conversation's id;
    // with it a PUT goes to the edited message's id, and the conversation's id is not in the path.
    struct Case {
        const char *name;
        std::optional<QString> editing;
        int type;
        QString text;
        QStringList links;
        std::string method;
        std::string path;
        Json body;
    };
    // The text case has no links and the voice case no text. Both are still sent, as an empty
    // array and an empty string, so the body has the same three keys throughout.
    const Case cases[] = {
        {"new text", std::nullopt, 1, "سلام", {}, "POST", "/v1/conversation/message/c-1",
         Json{{"type", 1}, {"message", "سلام"}, {"media_links", Json::array()}}},
        {"new voice", std::nullopt, 2, "", {"http://x/v.m4a"}, "POST", "/v1/conversation/message/c-1",
         Json{{"type", 2}, {"message", ""}, {"media_links", {"http://x/v.m4a"}}}},
        {"edit", QString("m-7"), 3, "عنوان", {"http://x/p.jpg"}, "PUT", "/v1/conversation/message/edit/m-7",
         Json{{"type", 3}, {"message", "عنوان"}, {"media_links", {"http://x/p.jpg"}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answerOnce(c.path, Json{{"data", message("m-back")}});
        const auto sent = runTask(service.sendChatMessage("c-1", c.editing, c.type, c.text, c.links));
        ASSERT_TRUE(sent);
        // "m-back" appears in none of the arguments, so the returned message can only come from
        // the answer.
        EXPECT_EQ(sent->id, "m-back");
        const Json r = last();
        EXPECT_EQ(r["method"], c.method);
        EXPECT_EQ(r["arrivedPath"], c.path);
        EXPECT_EQ(r["body"], c.body);
        EXPECT_EQ(keysOf(r["body"]), (std::vector<std::string>{"type", "message", "media_links"}));
    }
    // No answer, or an answer without data: nothing.
    failOnce("/v1/conversation/message/c-1");
    // Sending returns nothing on failure, unlike the list calls, so no sent message can be
    // mistaken for a real one.
    auto failed = runTask(service.sendChatMessage("c-1", std::nullopt, 1, "x"));
    EXPECT_EQ(failed, std::nullopt);
    answerOnce("/v1/conversation/message/c-1", Json{{"timestamp", 1}});
    auto bare = runTask(service.sendChatMessage("c-1", std::nullopt, 1, "x"));
    EXPECT_EQ(bare, std::nullopt);

    // Here null data still means success: deleting and marking as seen report whether the call
    // went through, not whether it brought data back.
    answerOnce("/v1/conversation/message/delete/m-7", Json{{"data", nullptr}});
    EXPECT_EQ(runTask(service.deleteChatMessage("m-7")), true);
    EXPECT_EQ(last()["method"], "DELETE");
    EXPECT_EQ(last()["arrivedPath"], "/v1/conversation/message/delete/m-7");
    // The DELETE carries an empty object as its body.
    EXPECT_EQ(last()["body"], Json::object());
    failOnce("/v1/conversation/message/delete/m-7");
    EXPECT_EQ(runTask(service.deleteChatMessage("m-7")), false);

    answerOnce("/v1/conversation/seen/c-1", Json{{"data", nullptr}});
    // This timestamp is in milliseconds and goes out unchanged, its last 123 included, whereas a
    // message's "create" is in seconds.
    EXPECT_EQ(runTask(service.markConversationSeen("c-1", 1767225600123LL)), true);
    EXPECT_EQ(last()["method"], "POST");
    EXPECT_EQ(last()["arrivedPath"], "/v1/conversation/seen/c-1");
    // The outer parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(last()["body"], (Json{{"timestamp", 1767225600123LL}}));
    failOnce("/v1/conversation/seen/c-1");
    EXPECT_EQ(runTask(service.markConversationSeen("c-1", 1)), false);
}

TEST_F(ChatServiceTest, IdentifiersStayOneSegment) {
    // An identifier from the service cannot step out of its path segment or start a query.
    runTask(service.fetchMessages("../../account?x=1"));
    // The path is compared as it arrived, still encoded: "/" is %2F, "?" is %3F and "=" is %3D.
    // The dots stay as they are, harmless without a real slash beside them.
    EXPECT_EQ(last()["arrivedPath"], "/v1/conversation/message/..%2F..%2Faccount%3Fx%3D1");
    runTask(service.deleteChatMessage("a/b"));
    EXPECT_EQ(last()["arrivedPath"], "/v1/conversation/message/delete/a%2Fb");
}

}  // namespace
