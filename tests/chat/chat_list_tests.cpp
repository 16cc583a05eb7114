// The conversation list: its rows' texts under two time zones, the badge and its space, the
// placeholder picture, the inset of wide windows, the query a tap hands on, and the holder over
// the stand-in (a failed call leaves the list empty, an unreadable record keeps the last list).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "account_fixture.h"
#include "common/widgets/app_text.h"
#include "common/widgets/profile_picture.h"
#include "data/sync/account_scope.h"
#include "features/chat_list/chat_list_page.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::chat_list;
using namespace kelvaro::test;

namespace {

// Switches the time zone for one scope and puts the old one back on leaving it. The TZ variable
// belongs to the whole process, so other threads would see the change too, and two of these must
// end in reverse order of their creation.
class TimeZone {
public:
    // The old value is read in the initializer list, before the body overwrites it.
    explicit TimeZone(const char *zone) : old_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        // Makes the C library read TZ again; changing the variable alone need not reach times that
        // are converted later.
        tzset();
    }
    ~TimeZone() {
        // qgetenv gives an empty array for an unset variable, so an empty old value is restored by
        // removing the variable.
        if (old_.isEmpty()) qunsetenv("TZ");
        else qputenv("TZ", old_);
        tzset();
    }

private:
    QByteArray old_;
};

// The time is in seconds. 21:00 UTC plus 3:30 is 00:30 on the next day in Tehran, so the same
// message is dated 1404/10/10 under UTC and 1404/10/11 under Tehran.
Json conversationJson(const std::string &id) {
    // The last message: 2025-12-31 21:00 UTC, already 1 January in Tehran.
    return Json{{"_id", id},
                {"members_count", 12},
                {"count", 12},
                {"admins", {"u-1", "u-2"}},
                {"last_message", {{"_id", "m-1"}, {"type", 1}, {"message", "آخرین پیام"}, {"create", 1767214800}}},
                {"image", ""},
                {"name", "گروه مشاوران"}};
}

}  // namespace

TEST(ChatListRows, TextsUnderTwoZones) {
    struct Case {
        const char *name;
        Json json;
        const char *zone;
        QString lastMessage;
        std::optional<QString> date;
        std::optional<QString> badge;
    };
    Json noLast = conversationJson("c");
    noLast.erase("last_message");
    Json noCreate = conversationJson("c");
    noCreate["last_message"].erase("create");
    Json zero = conversationJson("c");
    zero["count"] = 0;
    Json noCount = conversationJson("c");
    noCount.erase("count");
    const Case cases[] = {
        {"Tehran", conversationJson("c"), "Asia/Tehran", "آخرین پیام", QString("1404/10/11"), QString("12")},
        {"UTC", conversationJson("c"), "UTC", "آخرین پیام", QString("1404/10/10"), QString("12")},
        {"no last message", noLast, "Asia/Tehran", "", std::nullopt, QString("12")},
        {"a last message without its time", noCreate, "UTC", "آخرین پیام", std::nullopt, QString("12")},
        {"count 0", zero, "UTC", "آخرین پیام", QString("1404/10/10"), std::nullopt},
        {"no count", noCount, "UTC", "آخرین پیام", QString("1404/10/10"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Lives to the end of the loop body, so the texts and the row widget are both made under
        // the case's zone, and the next case starts from the original one.
        TimeZone zone(c.zone);
        const Conversation conversation = conversationFromJson(c.json);
        const ConversationRowTexts texts = conversationRowTexts(conversation);
        EXPECT_EQ(texts.name, "گروه مشاوران");
        EXPECT_EQ(texts.lastMessage, c.lastMessage);
        EXPECT_EQ(texts.date, c.date);
        EXPECT_EQ(texts.badge, c.badge);
        ConversationRow row(conversation);
        EXPECT_EQ(row.lastMessageView()->fullText(), c.lastMessage);
        // Without a date the row has no date view at all, rather than an empty one.
        EXPECT_EQ(row.dateView() != nullptr, c.date.has_value());
        if (c.date) {
            EXPECT_EQ(row.dateView()->fullText(), *c.date);
        }
        // No badge keeps its 25 of space.
        EXPECT_EQ(row.badge() != nullptr, c.badge.has_value());
        EXPECT_EQ(row.badgeSpace() != nullptr, !c.badge.has_value());
        if (row.badge()) {
            EXPECT_EQ(row.badge()->property("count").toString(), *c.badge);
            EXPECT_EQ(row.badge()->height(), 25);
            // 25 is only the least width, as a longer number may widen the badge.
            EXPECT_GE(row.badge()->width(), 25);
        }
        if (row.badgeSpace()) {
            EXPECT_EQ(row.badgeSpace()->height(), 25);
        }
        // No picture: the placeholder icon.
        EXPECT_EQ(row.picture()->shown(), ProfilePicture::Shown::icon);
    }
}

TEST(ChatListRows, InsetAndTheQueryOfATap) {
    struct Inset {
        int width;
        int inset;
    };
    // The expected values fit half of what exceeds 700, rounded down: 1100 leaves 400 and so 200 a
    // side, 1280 leaves 580 and so 290, and 701 leaves 1, which halves to 0. At 700 and below
    // there is no inset.
    for (const Inset &i : {Inset{1100, 200}, Inset{701, 0}, Inset{700, 0}, Inset{600, 0}, Inset{1280, 290}}) {
        EXPECT_EQ(chatListInset(i.width), i.inset) << i.width;
    }
    const Conversation c = conversationFromJson(conversationJson("c-7"));
    const auto query = conversationQuery(c);
    ASSERT_EQ(query.keys(), QStringList{"query"});
    // The conversation travels as JSON text under a single key, so reading it back must give an
    // equal one.
    const Conversation back = conversationFromJson(Json::parse(query.value("query").toStdString()));
    EXPECT_EQ(back, c);
    // Equality alone would also hold if reading dropped these fields on both sides, so they are
    // checked by value too, after making sure that both optionals are filled.
    ASSERT_TRUE(back.admins && back.lastMessage);
    EXPECT_EQ(*back.admins, (QStringList{"u-1", "u-2"}));
    EXPECT_EQ(back.membersCount, 12);
}

// Stores an account before each test, because the chat client takes its tokens from the signed-in
// user.
class ChatListPageTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        storeAccount(independentAccount());
    }
    // The tokens are looked up by a callback instead of being copied in. It captures the fixture,
    // so the client must not outlive it.
    std::shared_ptr<ChatClient> service() {
        return std::make_shared<ChatClient>(hub, [this]() -> std::optional<SessionTokens> {
            return sync::signedInTokens(local);
        });
    }
    void seed(const Json &conversations) {
        serviceControl(scope, "POST", "/__state", {{"data", {{"chat", {{"conversations", conversations}}}}}});
    }
};

TEST_F(ChatListPageTest, LoadsOnceAndATapOpensTheThread) {
    // The second record has only an id and a name, which is enough for a row; its message text is
    // then empty.
    seed(Json::array({conversationJson("c-1"), Json{{"_id", "c-2"}, {"name", "بدون پیام"}}}));
    ChatListPage page(std::make_unique<ChatListHolder>(service()));
    std::vector<QMap<QString, QString>> opened;
    // Takes the place of opening a thread and keeps the query that the tapped conversation would
    // hand on.
    page.openThread = [&](QWidget *, const routes::ChatThreadArgs &a) {
        opened.push_back(conversationQuery(a.conversation));
    };
    page.resize(1100, 700);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.rows().size() == 2; }));
    EXPECT_EQ(page.rows()[0]->nameView()->fullText(), "گروه مشاوران");
    EXPECT_EQ(page.rows()[1]->lastMessageView()->fullText(), "");
    // Lets pending layout work run, so that the row has its final width before it is measured and
    // clicked.
    QApplication::processEvents();
    // 1100 wide: 200 free on each side.
    EXPECT_NEAR(page.rows()[0]->width(), 700, 30);
    QTest::mouseClick(page.rows()[0], Qt::LeftButton, {}, QPoint(300, 20));
    ASSERT_EQ(opened.size(), 1u);
    // Both sides are read into conversations first, so key order or spacing in the text cannot
    // fail the comparison.
    EXPECT_EQ(conversationFromJson(Json::parse(opened[0].value("query").toStdString())),
              conversationFromJson(conversationJson("c-1")));
    int loads = 0;
    for (const Json &r : serviceRequests(scope)) loads += r["path"] == "/v1/conversation";
    // Neither showing the page nor tapping a row may load the list again.
    EXPECT_EQ(loads, 1);
}

TEST_F(ChatListPageTest, FailuresAndUnreadableRecords) {
    // No answer: an empty list (the client showed its message).
    serviceControl(scope, "POST", "/__control",
                   Json{{"path", "/v1/conversation"}, {"body", {{"statusCode", 500}, {"message", "خطا"}}}});
    ChatListHolder failed(service());
    // No load event is sent here, so creating the holder is what starts the load. The serial moves
    // to 1 even though the call failed, which makes it usable as an end marker.
    ASSERT_TRUE(waitUntil([&] { return failed.state().serial == 1; }));
    EXPECT_TRUE(failed.state().conversations.empty());
    EXPECT_EQ(shown, QStringList{"خطا"});

    // One record without a text id fails the load; the list stays as it was.
    seed(Json::array({conversationJson("c-1")}));
    ChatListHolder holder(service());
    ASSERT_TRUE(waitUntil([&] { return holder.state().serial == 1; }));
    ASSERT_EQ(holder.state().conversations.size(), 1u);
    seed(Json::array({conversationJson("c-2"), Json{{"_id", 7}}}));
    const auto before = serviceRequests(scope).size();
    holder.add(LoadConversations{});
    // The serial is not expected to move, so the wait is for the request itself, and the pause
    // after it leaves time for the answer to be handled.
    ASSERT_TRUE(waitUntil([&] { return serviceRequests(scope).size() > before; }));
    QTest::qWait(200);
    EXPECT_EQ(holder.state().serial, 1u);
    ASSERT_EQ(holder.state().conversations.size(), 1u);
    // The readable "c-2" is not taken over either: a list with one bad record is dropped as a
    // whole, whereas a failed first call gave an empty list.
    EXPECT_EQ(holder.state().conversations[0].id, "c-1");
}
