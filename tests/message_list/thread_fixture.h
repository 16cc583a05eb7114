/*
 * Seeds one conversation in the service and gives a test the means to open it and look at the
 * outcome. SetUp signs the owner in and starts the connection before a test calls seed(), and a
 * page or holder is then opened with the text from query(). Both sides build on conversation(), so
 * the same admins must be passed to seed() and query() for them to agree. Loading is asynchronous,
 * so settle() comes before any look at the holder's state, while chatCalls() and lastBody() read
 * the service's log.
 */
#pragma once
// A signed-in owner ("owner-1") joined to the stand-in, one conversation seeded there, and the
// conversation requests the stand-in logged.

#include <QFile>
#include <QWidget>
#include <memory>

#include "common/widgets/toast.h"
#include "features/message_list/message_list_holder.h"
#include "live_fixture.h"
#include "kit_host_edit.h"

namespace kelvaro::test {

class ThreadTest : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        addOwner();
        start();
        // Texts meant for the user land in a list, where a test can compare them.
        hub.showMessage = [this](const QString &text) { messages << text; };
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        host->show();
        kelvaro::test::useToastHost(host.get());
    }
    void TearDown() override {
        // The toast host is a bare pointer to the widget, so it is cleared while the widget is
        // still alive; the host itself goes later, with the fixture.
        kelvaro::test::useToastHost(nullptr);
        LiveTest::TearDown();
    }

    // The user and links defaults make a plain message by the owner. The creation time is the same
    // for all, so the order comes from the list and not from the time.
    static Json message(const std::string &id, int type, const std::string &text, const std::string &user = "owner-1",
                        Json links = Json::array()) {
        Json m{{"_id", id}, {"conversation_ref", "conv-1"}, {"user_ref", user}, {"type", type}, {"seen_count", 3},
               {"media_links", links}, {"message", text}, {"create", 1767000000}};
        return m;
    }

    // The conversation "conv-1" with its messages (oldest first) and its admins.
    Json conversation(Json admins = Json::array({"owner-1"})) const {
        return Json{{"_id", "conv-1"}, {"members_count", 1250}, {"count", 4}, {"server", false}, {"admins", admins},
                    {"description", ""}, {"last_message", nullptr}, {"type", 2}, {"image", ""}, {"name", "کانال"}};
    }
    void seed(const Json &messagesOldestFirst, Json admins = Json::array({"owner-1"})) {
        // The stand-in keeps them newest first.
        Json newestFirst = Json::array();
        // Tests write [m-1, m-2] in reading order, and the service receives [m-2, m-1].
        for (auto it = messagesOldestFirst.rbegin(); it != messagesOldestFirst.rend(); ++it) newestFirst.push_back(*it);
        serviceControl(scope, "POST", "/__state",
                       {{"data",
                         {{"chat",
                           {{"conversations", Json::array({conversation(admins)})},
                            {"messages", {{"conv-1", newestFirst}}},
                            {"caller", "owner-1"}}}}}});
    }
    QString query(Json admins = Json::array({"owner-1"})) const {
        return QString::fromStdString(conversation(admins).dump());
    }

    std::unique_ptr<message_list::MessageListStateHolder> openHolder(const QString &text) {
        message_list::MessageListServices s;
        s.local = &local;
        s.hub = &hub;
        auto h = std::make_unique<message_list::MessageListStateHolder>(s);
        // The load is merely requested here; the caller still has to settle the holder.
        h->add(message_list::MessagesLoadRequested{text});
        return h;
    }

    // The conversation requests the stand-in received, oldest first, as "METHOD path".
    QStringList chatCalls() {
        QStringList out;
        for (const Json &r : serviceRequests(scope)) {
            const std::string path = r.value("path", "");
            // rfind with position 0 matches at the start alone, so it is a prefix test.
            if (path.rfind("/v1/conversation", 0) == 0 || path.rfind("/v1/upload", 0) == 0) {
                out << QString::fromStdString(r.value("method", "") + " " + path);
            }
        }
        return out;
    }
    Json lastBody(const std::string &pathPrefix) {
        Json found;
        for (const Json &r : serviceRequests(scope)) {
            // Later matches overwrite earlier ones, which leaves the newest body, or null when
            // nothing matched.
            if (r.value("path", "").rfind(pathPrefix, 0) == 0) found = r["body"];
        }
        return found;
    }

    static QStringList ids(const message_list::MessageListStateHolder &h) {
        QStringList out;
        for (const ThreadMessage &m : h.state().messages) out << m.id;
        return out;
    }
    static void settle(const message_list::MessageListStateHolder &h) {
        ASSERT_TRUE(waitUntil([&] { return h.pendingCalls() == 0; }));
    }

    // A file in the sandbox with some bytes, for uploads.
    QString writeFile(const QString &name, const QByteArray &bytes = QByteArray(2048, 'k')) {
        // The default content is 2048 bytes of 'k', which is not a readable picture.
        const QString path = dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        return path;
    }

    QStringList messages;
    // Parent of the pages under test, and so their owner.
    std::unique_ptr<QWidget> host;
};

}  // namespace kelvaro::test
