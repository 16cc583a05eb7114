// The channel post of a new file through the bridge on the stand-in, the bridge settings, and
// the window and folder operations.

#include <QSignalSpy>
#include <QUrlQuery>
#include <QWidget>

#include "common/page_result.h"
#include "console_capture.h"
#include "editor_fixture.h"
#include "network/channel_bridge.h"
#include "platform/shell_links.h"
#include "platform/window_manager.h"
#include "run_task.h"
#include "url_recorder.h"

namespace kelvaro::test {
namespace {

// Forms one segment of the bridge address, so the tests build the request path and the expected
// addresses from it.
const QString kToken = QStringLiteral("kelvaroTestBridgeToken0000000000000");

class ChannelPostTest : public FileEditorTest {
protected:
    void SetUp() override {
        FileEditorTest::SetUp();
        // services() copies the bridge into each new editor, so a change to it counts only for
        // editors made afterwards.
        bridge = {serviceBaseUrl(scope), kToken};
    }
    void setTelegram(const std::optional<QString> &telegram) {
        PersonalInfo info;
        info.telegram = telegram;
        me.infoId.setTarget(info);
        // The account is stored first and then loaded again as the current user, so that the next
        // editor works with the new telegram.
        saveEntityWithRelations(users(), me);
        loadCurrentUser(local);
    }
    // channel, text and pics[] of each post the bridge received.
    std::vector<std::tuple<QString, QString, QStringList>> posts() {
        std::vector<std::tuple<QString, QString, QStringList>> out;
        std::string path = "/";
        path += kToken.toStdString();
        path += "/channel_api.php";
        for (const Json &r : requestsTo(path)) {
            EXPECT_EQ(r["headers"]["content-type"], "application/x-www-form-urlencoded");
            // The form body has the syntax of a URL query, so it is read as one. Decoding the
            // values fully lets the tests compare plain text.
            const QUrlQuery q(QString::fromStdString(r["raw"].get<std::string>()));
            const auto value = [&](const char *k) {
                return q.queryItemValue(QString::fromLatin1(k), QUrl::FullyDecoded);
            };
            out.emplace_back(value("channel"), value("text"),
                             q.allQueryItemValues(QStringLiteral("pics[]"), QUrl::FullyDecoded));
        }
        return out;
    }
    // Saves a new sale with the channel option on; true when the post ended.
    bool saveAndPost(bool post = true, int waitMs = 5000) {
        // A test may save twice, and the second save uses the contact of the first instead of
        // storing k-1 again.
        if (!box<Contact>().count()) contact("k-1", "مریم احمدی", "09121112233");
        auto h = editor(0);
        // The spy must exist before the save, because the post can end while settle() is still
        // running the event loop.
        QSignalSpy ended(h.get(), &FileEditorStateHolder::channelPostFinished);
        h->add(TradeTypeChosen{1});
        h->add(PropertyTypeChosen{52});
        h->add(CustomerChosen{"k-1"});
        h->add(SaveOptionsChanged{post, false, false, false});
        h->add(SaveRequested{});
        // A save that did not insert the file gives false as well, so a test that expects false
        // needs another sign that the save went through.
        if (!settle(*h) || h->state().status != FileEditorStatus::inserted) return false;
        // wait() sees only signals that come after it starts. One that has already arrived must be
        // looked for first, or the call would use up waitMs and give false.
        return !ended.isEmpty() || ended.wait(waitMs);
    }
};

TEST_F(ChannelPostTest, TheChannelGetsItsAtSignAndTheShareText) {
    setTelegram(QStringLiteral("mohammadi_homes"));
    ASSERT_TRUE(saveAndPost());
    const auto got = posts();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::get<0>(got[0]), "@mohammadi_homes");
    EXPECT_FALSE(std::get<1>(got[0]).isEmpty());
    // The file was saved without media, so no pics[] field is sent.
    EXPECT_TRUE(std::get<2>(got[0]).isEmpty());
}

TEST_F(ChannelPostTest, AnEmptyTelegramPostsToTheBareAtSignAndAnAtSignIsNotDoubled) {
    setTelegram(std::nullopt);
    ASSERT_TRUE(saveAndPost());
    setTelegram(QStringLiteral("@already"));
    ASSERT_TRUE(saveAndPost());
    const auto got = posts();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::get<0>(got[0]), "@");
    EXPECT_EQ(std::get<0>(got[1]), "@already");
}

TEST_F(ChannelPostTest, NoPostWithoutTheOptionOrWithoutABridge) {
    setTelegram(QStringLiteral("x"));
    EXPECT_FALSE(saveAndPost(false, 300));
    // Takes effect in the editor that the next saveAndPost() makes.
    bridge = {};
    EXPECT_FALSE(saveAndPost(true, 300));
    QTest::qWait(100);
    EXPECT_TRUE(posts().empty());
    // Both files did reach the service, which tells a post that was not made from a save that
    // failed.
    EXPECT_EQ(requestsTo("/v1/property").size(), 2u);
}

// The bridge made the post, then the link broke before its answer: the channel gets it once.
TEST_F(ChannelPostTest, APostWhoseAnswerIsLostIsNotMadeTwice) {
    QNetworkAccessManager network;
    // A first post leaves a kept-alive connection for the next one to reuse.
    ASSERT_TRUE(runTask(postToChannelBridge(network, bridge, "@c", "first", {})));
    std::string path = "/";
    path += kToken.toStdString();
    path += "/channel_api.php";
    serviceControl(scope, "POST", "/__control", Json{{"path", path}, {"drop", true}});
    EXPECT_FALSE(runTask(postToChannelBridge(network, bridge, "@c", "second", {})));
    // One post is "first" and the other "second"; a resend after the broken link would make three.
    ASSERT_EQ(posts().size(), 2u);
    EXPECT_EQ(std::get<1>(posts()[1]), QStringLiteral("second"));
}

TEST(ChannelBridge, OnlyHttpsOrLoopbackAndATokenThatIsOneSegment) {
    const QString t = kToken;
    struct Case {
        QString base, token;
        std::optional<QString> address;
    };
    // With https a named host is accepted, with http only a loopback one. A path in the base is
    // kept and a final slash is not doubled. A query, a missing host or another scheme gives no
    // address, and neither does a token that is empty or holds a slash, a percent sign or a space,
    // since it must stay one path segment.
    const std::vector<Case> cases{
        {"https://bridge.example/", t, "https://bridge.example/" + t + "/channel_api.php"},
        {"https://bridge.example/api", t, "https://bridge.example/api/" + t + "/channel_api.php"},
        {"http://127.0.0.1:9/t/x/", t, "http://127.0.0.1:9/t/x/" + t + "/channel_api.php"},
        {"http://localhost:9", t, "http://localhost:9/" + t + "/channel_api.php"},
        {"http://[::1]:9", t, "http://[::1]:9/" + t + "/channel_api.php"},
        {"", t, std::nullopt},
        {"http://bridge.example", t, std::nullopt},
        {"ftp://bridge.example", t, std::nullopt},
        {"https://bridge.example/?a=1", t, std::nullopt},
        {"https:///nohost", t, std::nullopt},
        {"https://bridge.example", "", std::nullopt},
        {"https://bridge.example", "ab/../cd", std::nullopt},
        {"https://bridge.example", "ab%2Fcd", std::nullopt},
        {"https://bridge.example", "ab cd", std::nullopt},
    };
    for (const Case &c : cases) EXPECT_EQ(channelBridgeAddress({c.base, c.token}), c.address) << c.base.toStdString();
}

TEST(ChannelBridge, TheFormBodyAndTheTokenNeverShown) {
    // A space becomes %20 and not a plus sign. The & and = inside the text are escaped, so they
    // cannot be read as field borders, and the Persian letter goes as its two UTF-8 bytes, %D9%87.
    // The pics[] key is repeated for each picture.
    EXPECT_EQ(channelPostBody("@ch", "a b&c=d\nه", {"https://x/1.jpg", "https://x/2.png"}),
              QByteArray("channel=%40ch&text=a%20b%26c%3Dd%0A%D9%87&pics%5B%5D=https%3A%2F%2Fx%2F1.jpg"
                         "&pics%5B%5D=https%3A%2F%2Fx%2F2.png"));
    const ChannelBridgeSettings s{"http://127.0.0.1:1", kToken};
    EXPECT_EQ(redactBridgeToken("failed: http://127.0.0.1:1/" + kToken + "/channel_api.php", s),
              "failed: http://127.0.0.1:1/***/channel_api.php");

    // Nobody listens on port 1: the failure is logged without the token.
    ConsoleCapture console;
    QNetworkAccessManager network;
    EXPECT_FALSE(runTask(postToChannelBridge(network, s, "@c", "t", {})));
    const QString log = console.lines().join('\n');
    EXPECT_TRUE(log.contains("channel post failed")) << log.toStdString();
    EXPECT_FALSE(log.contains(kToken));
}

TEST(WindowAndFolder, TheContainingFolderOfASavedFile) {
    // A file directly under the root has the root as its folder, while a bare name has no folder
    // to give.
    EXPECT_EQ(platform::containingFolderOf("/home/a/posters/p1.png"), "/home/a/posters");
    EXPECT_EQ(platform::containingFolderOf("/p1.png"), "/");
    EXPECT_EQ(platform::containingFolderOf("p1.png"), std::nullopt);

    QTemporaryDir dir;
    UrlRecorder recorder;
    // The poster itself is not written: the folder has to exist, not the file, and the missing
    // folder below is refused.
    EXPECT_TRUE(platform::openContainingFolder(dir.path() + "/poster.png"));
    EXPECT_FALSE(platform::openContainingFolder("poster.png"));
    EXPECT_FALSE(platform::openContainingFolder(dir.path() + "/missing/poster.png"));
    // The two refused calls opened nothing, so only the first one is recorded.
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(dir.path()));
}

TEST(WindowAndFolder, TheWindowManagerTellsWhetherTheWindowIsMaximised) {
    QWidget window;
    platform::WindowManager windows(&window);
    EXPECT_FALSE(windows.isMaximized());
    windows.maximize();
    EXPECT_TRUE(windows.isMaximized());
    // Without a window the manager has to answer false rather than reach through the null pointer.
    platform::WindowManager none(nullptr);
    EXPECT_FALSE(none.isMaximized());
}

}  // namespace
}  // namespace kelvaro::test

namespace kelvaro::test {
namespace {

TEST(PageResult, TheWaitingCallbackRunsOnceAndTheSlotIsEmptiedFirst) {
    PageResultSlot slot;
    int calls = 0;
    // Starts as true, so a callback that did not run cannot pass for an emptied slot.
    bool heldDuringCall = true;
    slot.set([&](const QVariant &) {
        ++calls;
        // Read during the call, because afterwards the slot is empty in either order. Were it
        // emptied only after the call, the delivery below would enter this callback again and
        // again.
        heldDuringCall = slot.holds();
        // Delivering again from inside the callback reaches nobody.
        EXPECT_FALSE(slot.deliver(QVariant(2)));
    });
    EXPECT_TRUE(slot.deliver(QVariant(1)));
    EXPECT_FALSE(slot.deliver(QVariant(1)));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(heldDuringCall);
    slot.set([&](const QVariant &) { ++calls; });
    // Dropping removes the waiting callback without running it, so calls stays at 1.
    slot.drop();
    EXPECT_FALSE(slot.deliver(QVariant(1)));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kelvaro::test
