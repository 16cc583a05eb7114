#pragma once
// The note and task editors over a real store and the stand-in service: an independent account
// signed in (or an agency member in its place), the editors' holders with a recording result
// slot, and the requests the stand-in got for notes and tasks.

#include <QTest>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "account_fixture.h"
#include "common/color_utils.h"
#include "common/state_holder.h"
#include "common/widgets/palette.h"
#include "features/shared/routes/note_routes.h"
#include "data/sync/notes/note_task_service.h"
#include "features/note_create/note_editor_holder.h"
#include "features/task_create/task_editor_holder.h"
#include "kit_host_edit.h"

namespace kelvaro::test {

using namespace kelvaro::db;
using namespace kelvaro::note_create;
using namespace kelvaro::task_create;

// Sets TZ for the test's length and restores the old value.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *zone) {
        if (const char *old = std::getenv("TZ")) old_ = old;
        had_ = std::getenv("TZ") != nullptr;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

class EditorTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        setNightMode(false);
        me = storeAccount(independentAccount());
        kelvaro::test::useStateErrorObserver(
            [this](const QString &, const QString &error, const QString &) { holderErrors.push_back(error); });
    }
    void TearDown() override {
        kelvaro::test::useStateErrorObserver({});
        setNightMode(false);
    }

    template <class T>
    ObjectBox<T> box() const {
        return local.store()->box<T>();
    }

    // An agency user under the account (not signed in).
    User storedMember(const QString &serverId, const QString &name, const User &parent,
                      AgencyUserType role = AgencyUserType::agent) {
        User m;
        m.serverId = serverId;
        m.fullName = name;
        m.accountKind = AccountKind::agent;
        m.agencyUserType = role;
        m.parentId.setTargetId(parent.id);
        box<User>().put(m);
        return *box<User>().get(m.id);
    }

    // The signed-in account becomes a member of an agency managed by "boss" with the role.
    User signInAsMember(AgencyUserType role) {
        User boss{};
        boss.serverId = QStringLiteral("boss");
        boss.fullName = QStringLiteral("مدیر");
        boss.accountKind = AccountKind::user;
        box<User>().put(boss);
        User m{};
        m.serverId = QStringLiteral("member-me");
        m.fullName = QStringLiteral("عضو");
        m.accountKind = AccountKind::agent;
        m.agencyUserType = role;
        m.parentId.setTargetId(boss.id);
        me = storeAccount(m);
        managing = *box<User>().get(boss.id);
        return me;
    }

    NoteEditorServices noteServices() {
        return {&local, &hub, [this](const QVariant &v) { delivered.push_back(v); }};
    }
    TaskEditorServices taskServices() {
        return {&local, &hub, [this](const QVariant &v) { delivered.push_back(v); }};
    }

    std::unique_ptr<NoteEditorStateHolder> noteEditor(const QString &query) {
        auto h = std::make_unique<NoteEditorStateHolder>(noteServices());
        QObject::connect(h.get(), &StateHolderBase::stateChanged, [this] { ++emitted; });
        h->add(NoteEditorStarted{query});
        return h;
    }
    std::unique_ptr<TaskEditorStateHolder> taskEditor(const QString &query) {
        auto h = std::make_unique<TaskEditorStateHolder>(taskServices());
        QObject::connect(h.get(), &StateHolderBase::stateChanged, [this] { ++emitted; });
        h->add(TaskEditorStarted{query});
        return h;
    }

    // The opener's arguments of a new note in the colour and at the moment.
    static QString newNoteQuery(const QColor &colour, std::int64_t date) {
        routes::NoteFormArgs args;
        args.color = colorToHexString(colour);
        args.date = date;
        return QString::fromStdString(args.toJson().dump());
    }

    // Waits until the holder's save has ended (a result, a refusal or a message).
    template <class H>
    void waitSaved(H &h) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.state().saving; }, 10000));
    }

    // The requests of a method to paths under the prefix ("/v1/note"), oldest first.
    Json requestsUnder(const char *method, const std::string &prefix) {
        Json out = Json::array();
        for (const Json &r : serviceRequests(scope))
            if (r["method"] == method && std::string(r["path"]).rfind(prefix, 0) == 0) out.push_back(r);
        return out;
    }

    // The stand-in keeps these notes and tasks (id → service record).
    void serviceBook(const Json &notes, const Json &tasks) {
        serviceControl(scope, "POST", "/__state",
                       Json{{"data", {{"notes", {{"notes", notes}, {"tasks", tasks}, {"owner", "me"}}}}}});
    }

    User me;
    User managing;
    int emitted = 0;
    std::vector<QVariant> delivered;
    QStringList holderErrors;
};

}  // namespace kelvaro::test
