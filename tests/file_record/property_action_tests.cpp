// The eight property actions sent to the stand-in service through FileService: what the
// service received, what the store holds after its answer, and that a refusal or no answer
// leaves every stored file as it was.

#include <functional>

#include "account_fixture.h"
#include "data/sync/property_actions.h"
#include "run_task.h"

namespace kelvaro::test {
namespace {

using db::File;

class PropertyActionTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        me = storeAccount(independentAccount());
        // The hashtag action is given ids only, so these rows supply the titles that it adds to or
        // takes out of hashtagNames.
        tag("h-red", "قرمز");
        tag("h-green", "سبز");
        // The repeated entries are deliberate: marking the file seen takes out one of the two "me"
        // entries, but removing the red hashtag takes out both copies of its title. The other
        // title in the text has no hashtag row and must survive.
        one = put("f-1", [](File &f) {
            f.autoCode = 11;
            f.notSeen = QStringList{"x", "me", "me"};
            f.hashtags = QStringList{"h-red"};
            f.hashtagNames = QString("قرمز#,#,#,#آبی#,#,#,#قرمز#,#,#,#");
            f.tradeType = 1;
            f.date = 500;
        });
        // The counterpart of f-1: already pinned, not unseen by the user, and in the bin. Actions
        // that find nothing to change are tried on it, and its date 700 is there to be kept.
        two = put("f-2", [](File &f) {
            f.autoCode = 12;
            f.notSeen = QStringList{"x"};
            f.pin = QStringList{"me"};
            f.tradeType = 2;
            f.date = 700;
            f.recycleBin = true;
        });
    }
    auto box() { return local.store()->box<File>(); }
    // The account must be stored before this runs, as its id becomes the owner. The id returned by
    // put is written into the returned copy, because later lookups go by it.
    File put(const QString &serverId, const std::function<void(File &)> &fill) {
        File f;
        f.serverId = serverId;
        f.userId.setTargetId(me.id);
        fill(f);
        f.id = box().put(f);
        return f;
    }
    void tag(const char *serverId, const char *title) {
        db::Hashtag h;
        h.serverId = QString(serverId);
        h.title = QString::fromUtf8(title);
        h.userId.setTargetId(me.id);
        local.store()->box<db::Hashtag>().put(h);
    }
    std::optional<File> stored(const File &f) { return box().get(f.id); }
    // Every field these actions touch, of every stored file.
    std::string snapshot() {
        // A removed file is recorded as gone. An unset list and an empty one give the same text,
        // so a change between those two alone does not show in a comparison.
        std::string out;
        for (const File &f : {one, two}) {
            const auto s = stored(f);
            if (!s) {
                out += "gone;";
                continue;
            }
            out += s->serverId.value_or("").toStdString() + " " +
                   s->notSeen.value_or(QStringList()).join(",").toStdString() + " " +
                   s->pin.value_or(QStringList()).join(",").toStdString() + " " +
                   s->hashtags.value_or(QStringList()).join(",").toStdString() + " " +
                   s->hashtagNames.value_or("").toStdString() + " " + std::to_string(s->label) + " " +
                   std::to_string(s->tradeType) + " " + std::to_string(s->date) + " " +
                   std::to_string(s->recycleBin) + " " +
                   std::to_string(int(s->adStatus.value_or(db::AdStatus::unknown))) + ";";
        }
        return out;
    }
    Json lastRequest() { return serviceRequests(scope).back(); }

    sync::FileService service{local, hub};
    db::User me;
    File one, two;
};

using Call = std::function<QCoro::Task<bool>(sync::FileService &)>;

// One call with the exact request it must produce. The name also selects the check of the store
// that follows the call.
struct ActionCase {
    const char *name;
    Call call;
    const char *method;
    const char *path;  // as it arrived
    Json body;
};

// The order matters when the cases run on one store: die removes f-2, so the bin case after it
// finds no row and must still succeed. The seen case addresses f-1 by its auto code 11, the others
// use server ids.
std::vector<ActionCase> actionCases() {
    return {
        {"seen",
         [](sync::FileService &s) { return s.markFileSeen(11); },
         "POST",
         "/v1/property/seen/",
         {{"property_code", 11}}},
        {"send",
         [](sync::FileService &s) {
             return s.sendFilesToColleagues({"f-1", "f-2"}, {"u-7"});
         },
         "POST",
         "/v1/property/send/",
         {{"property_ids", {"f-1", "f-2"}}, {"receivers", {"u-7"}}}},
        {"hashtags",
         [](sync::FileService &s) { return s.saveFileHashtags({"h-green"}, "f-1", {"h-red"}); },
         "PUT",
         "/v1/property/property_hashtag/f-1",
         {{"hashtag_add", {"h-green"}}, {"hashtag_remove", {"h-red"}}}},
        {"label",
         [](sync::FileService &s) { return s.saveFileLabel("f-1", 4); },
         "PUT",
         "/v1/property/label",
         {{"property_id", "f-1"}, {"type", 4}}},
        {"pin",
         [](sync::FileService &s) {
             return s.pinPropertiesAndStore({"f-1", "f-2"}, true);
         },
         "PUT",
         "/v1/property/pin",
         {{"property_ids", {"f-1", "f-2"}}, {"type", true}}},
        {"archive",
         [](sync::FileService &s) { return s.archivePropertiesAndStore(1700000000000, {"f-1"}, 9); },
         "PUT",
         "/v1/property/archive",
         {{"property_ids", {"f-1"}}, {"trade_type", 9}, {"date", 1700000000000}}},
        {"die",
         [](sync::FileService &s) { return s.markDeadAndStore({"f-2"}, true); },
         "PUT",
         "/v1/property/die",
         {{"property_ids", {"f-2"}}, {"type", true}}},
        {"bin",
         [](sync::FileService &s) { return s.deletePropertiesAndStore({"f-2"}, false); },
         "PUT",
         "/v1/property/delete",
         {{"property_ids", {"f-2"}}, {"type", false}}},
    };
}

TEST_F(PropertyActionTest, EachCallSendsItsRequestThenChangesTheStore) {
    // Each case has its check here under the same name; at() throws for a name without one, so no
    // case is passed over. The store is not reset in between, so later checks see what earlier
    // calls left.
    const std::map<std::string, std::function<void()>> effects = {
        {"seen",
         [&] {
             EXPECT_EQ(stored(one)->notSeen, (QStringList{"x", "me"}));
             EXPECT_EQ(stored(two)->notSeen, QStringList{"x"});
         }},
        {"send", [&] { EXPECT_EQ(stored(one)->label, 0); }},
        {"hashtags",
         [&] {
             // Both occurrences of the removed title go; the added one is appended.
             EXPECT_EQ(stored(one)->hashtagNames, QString("آبی#,#,#,#سبز#,#,#,#"));
             EXPECT_EQ(stored(one)->hashtags, QStringList{"h-green"});
         }},
        {"label", [&] { EXPECT_EQ(stored(one)->label, 4); }},
        {"pin",
         [&] {
             EXPECT_EQ(stored(one)->pin, QStringList{"me"});
             EXPECT_EQ(stored(two)->pin, QStringList{"me"});  // no second copy
         }},
        {"archive",
         [&] {
             EXPECT_EQ(stored(one)->tradeType, 9);
             EXPECT_EQ(stored(one)->date, 1700000000000);
             // Archiving also sets the ad status to unpublished. The request body does not mention
             // it, so this part is done by the local step.
             EXPECT_EQ(stored(one)->adStatus, db::AdStatus::unpublished);
         }},
        {"die", [&] { EXPECT_FALSE(stored(two)); }},
        {"bin", [&] { EXPECT_FALSE(stored(two)); }},  // already gone: skipped
    };
    for (const ActionCase &c : actionCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(runTask(c.call(service))) << shown.join("|").toStdString();
        const Json r = lastRequest();
        EXPECT_EQ(r["method"], c.method);
        EXPECT_EQ(r["arrivedPath"], c.path);
        EXPECT_EQ(r["body"], c.body);
        EXPECT_EQ(r["headers"]["authorization"], "Bearer a1");
        effects.at(c.name)();
    }
    // Success is silent: none of the calls may show the user a message.
    EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
}

TEST_F(PropertyActionTest, EdgeCasesOfTheLocalChanges) {
    // Seen when the user is not in notSeen: the request goes, nothing changes.
    const std::string before = snapshot();
    // Code 12 is f-2, whose notSeen holds only x. The call still counts as a success, because the
    // service accepted it.
    EXPECT_TRUE(runTask(service.markFileSeen(12)));
    EXPECT_EQ(lastRequest()["path"], "/v1/property/seen/");
    EXPECT_EQ(snapshot(), before);
    // Unpinning a file never pinned changes nothing; pinning twice keeps one copy.
    EXPECT_TRUE(runTask(service.pinPropertiesAndStore({"f-1"}, false)));
    // Written so that both an unset pin list and an empty one are accepted.
    EXPECT_FALSE(stored(one)->pin && !stored(one)->pin->isEmpty());
    EXPECT_TRUE(runTask(service.pinPropertiesAndStore({"f-1"}, true)));
    EXPECT_TRUE(runTask(service.pinPropertiesAndStore({"f-1"}, true)));
    EXPECT_EQ(stored(one)->pin, QStringList{"me"});
    // A hashtag added to a file without names gives the title and the separator.
    EXPECT_TRUE(runTask(service.saveFileHashtags({"h-red"}, "f-2", {})));
    EXPECT_EQ(stored(two)->hashtagNames, QString("قرمز#,#,#,#"));
    // Out of the bin.
    EXPECT_TRUE(runTask(service.deletePropertiesAndStore({"f-2"}, false)));
    EXPECT_FALSE(stored(two)->recycleBin);
    // An archive without a date keeps the stored date.
    EXPECT_TRUE(runTask(service.archivePropertiesAndStore(0, {"f-2"}, 10)));
    // A date of 0 stands for no date: the trade changes to 10 while the 700 from the setup stays.
    EXPECT_EQ(stored(two)->tradeType, 10);
    EXPECT_EQ(stored(two)->date, 700);
    // die with false keeps the file; an unknown id is skipped.
    EXPECT_TRUE(runTask(service.markDeadAndStore({"f-1", "f-none"}, false)));
    EXPECT_TRUE(stored(one));
    EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
}

TEST_F(PropertyActionTest, ARefusalOrNoAnswerChangesNothing) {
    const QString refusal = QString::fromUtf8("دسترسی ندارید");
    for (const ActionCase &c : actionCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(c.path);
        // Since no failing call may change anything, f-2 is still stored when the bin case is
        // reached, unlike in the run where the calls succeed.
        const std::string before = snapshot();
        // The service's refusal: its message is shown.
        shown.clear();
        // The HTTP status is 200 and the refusal sits in the body's statusCode, so an answer has
        // to be judged by its body as well.
        serviceOverride(scope, QString::fromStdString(path), 200,
                        Json{{"statusCode", 403}, {"message", refusal.toStdString()}});
        EXPECT_FALSE(runTask(c.call(service)));
        EXPECT_EQ(shown, QStringList{refusal});
        EXPECT_EQ(snapshot(), before);
        // No readable answer: the client's own text.
        shown.clear();
        // The same path now returns text that is not JSON. There is no message from the service to
        // pass on, so the client's fixed text is expected instead.
        serviceControl(scope, "POST", "/__control", Json{{"path", path}, {"raw", "not json"}});
        EXPECT_FALSE(runTask(c.call(service)));
        EXPECT_EQ(shown, QStringList{api_texts::kServerError});
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(PropertyActionTest, AFileIdInThePathIsOneSegmentAndAnEmptyOneSendsNothing) {
    const std::size_t before = serviceRequests(scope).size();
    // This string hides the member function of the same name for the rest of the test.
    const std::string stored = snapshot();
    // The collection path would be addressed: no request, a failure, the store as it was.
    EXPECT_FALSE(runTask(service.saveFileHashtags({"h-green"}, QString(), {"h-red"})));
    EXPECT_EQ(serviceRequests(scope).size(), before);
    EXPECT_EQ(snapshot(), stored);
    // Slashes, dots and a query mark stay inside one segment of the path.
    const std::vector<std::pair<const char *, const char *>> ids = {
        {"../x/y?z", "/v1/property/property_hashtag/..%2Fx%2Fy%3Fz"},
        {"a b#c", "/v1/property/property_hashtag/a%20b%23c"},
    };
    // A slash arrives as %2F, a question mark as %3F, a blank as %20 and # as %23, while dots
    // inside a longer id stay as they are. Empty add and remove lists do not stop the request.
    for (const auto &[id, arrived] : ids) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(runTask(service.saveFileHashtags({}, id, {})));
        EXPECT_EQ(lastRequest()["arrivedPath"], arrived);
    }
    // An id that is only dots would step up a segment: the client sends nothing.
    const std::size_t sent = serviceRequests(scope).size();
    // Escaping would not help here, since URL handling reads %2E%2E as two dots too.
    EXPECT_FALSE(runTask(service.saveFileHashtags({}, "..", {})));
    EXPECT_EQ(serviceRequests(scope).size(), sent);
    EXPECT_EQ(snapshot(), stored);  // no stored file has those ids
}

TEST_F(PropertyActionTest, TheServiceRefusesMistypedBodies) {
    // Each body breaks one rule: a code as text, an id as a number, hashtag_remove left out, a
    // fractional label, a flag as text, no date, a single text in place of a list, no ids. The
    // paths are relative and leave out the /v1/ prefix seen on arrival.
    const std::vector<std::tuple<const char *, const char *, Json>> bad = {
        {"property/seen/", "POST", {{"property_code", "11"}}},
        {"property/send/", "POST", {{"property_ids", {1}}, {"receivers", Json::array()}}},
        {"property/property_hashtag/f-1", "PUT", {{"hashtag_add", Json::array()}}},
        {"property/label", "PUT", {{"property_id", "f-1"}, {"type", 1.5}}},
        {"property/pin", "PUT", {{"property_ids", {"f-1"}}, {"type", "true"}}},
        {"property/archive", "PUT", {{"property_ids", {"f-1"}}, {"trade_type", 9}}},
        {"property/die", "PUT", {{"property_ids", "f-1"}, {"type", true}}},
        {"property/delete", "PUT", {{"type", true}}},
    };
    for (const auto &[path, method, body] : bad) {
        SCOPED_TRACE(path);
        shown.clear();
        const auto answer = runTask(hub.apiClient().apiRequest(
            path, {.accessToken = "a1", .refreshToken = "r1", .method = method, .data = body}));
        EXPECT_FALSE(answer);
        EXPECT_EQ(shown, QStringList{QString::fromUtf8("درخواست نامعتبر است")});
    }
}

}  // namespace
}  // namespace kelvaro::test
