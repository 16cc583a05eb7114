#pragma once
// The editor holder over a real store with the form structure of tests/fixtures/form, a
// signed-in account and the REST client on the stand-in service.

#include <QFile>
#include <QTest>
#include <memory>

#include "account_fixture.h"
#include "features/shared/routes/file_routes.h"
#include "data/db/query_properties.h"
#include "data/sync/file_record/form_keys.h"
#include "data/sync/startup/form_structure.h"
#include "features/file/file_editor_holder.h"

namespace kelvaro::test {

using namespace kelvaro::db;
using namespace kelvaro::sync;
using namespace kelvaro::routes;
using namespace kelvaro::file_editor;

class FileEditorTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        QFile f(QStringLiteral(KELVARO_TEST_SOURCE_DIR "/tests/fixtures/form/database.json"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The holder loads its cards from this repository, so they must be there before the first
        // editor is made.
        importFormCards(local.entityBox<FormRepository>(), Json::parse(f.readAll().toStdString()));
        me = storeAccount(independentAccount());
    }

    // An agency with a signed-in member whose rights are the mask.
    void signInMember(std::int64_t access) {
        User agency;
        agency.serverId = QStringLiteral("agency");
        agency.accountKind = AccountKind::agent;
        // The agency is stored before the member is built, because the member's parentId needs its
        // id.
        agency = storeAccount(agency, false);
        User member;
        member.serverId = QStringLiteral("member");
        member.mobile = QStringLiteral("09125550000");
        member.accountKind = AccountKind::agent;
        member.agencyUserType = AgencyUserType::agent;
        member.access = access;
        member.parentId.setTargetId(agency.id);
        me = storeAccount(member);
        owner = agency;
    }

    template <class T>
    ObjectBox<T> box() const {
        return local.store()->box<T>();
    }
    FileRepository &files() const { return local.entityBox<FileRepository>(); }
    // The owner's id stays 0 until signInMember() runs, and until then the signed-in account owns
    // its own records.
    Id ownerId() const { return owner.id != 0 ? owner.id : me.id; }

    FileEditorServices services() {
        FileEditorServices s;
        s.local = &local;
        s.hub = &hub;
        // The callbacks capture the fixture, so a holder must not outlive the test that made it.
        s.showToast = [this](const QString &text) { toasts << text; };
        s.deliverResult = [this](const FileItem &item) {
            delivered.push_back(item);
            return waiting;
        };
        // A fixed time lets a test compare a new file's date exactly.
        s.nowMs = [] { return std::int64_t{1767000000000}; };
        s.bridge = bridge;
        return s;
    }

    std::unique_ptr<FileEditorStateHolder> editor(int pageType, std::optional<Id> fileId = std::nullopt) {
        FileEditorArgs args;
        args.pageType = pageType;
        args.fileId = fileId;
        auto h = std::make_unique<FileEditorStateHolder>(services(), fileEditorArgsToJson(args));
        // The counter is shared by all editors of a test and connected only after construction, so
        // it misses what a constructor emits. Tests compare it with a value taken just before the
        // event.
        QObject::connect(h.get(), &StateHolderBase::stateChanged, [this] { ++emitted; });
        return h;
    }

    static FormInput input(const QString &group, const QString &key) {
        FormInput in;
        in.parentKey = group;
        in.key = key;
        return in;
    }
    static void type(FileEditorStateHolder &h, const QString &group, const QString &key, const QString &text) {
        h.add(FormFieldChanged{text, input(group, key)});
    }
    static QString field(const FileEditorStateHolder &h, const QString &group, const QString &key) {
        // A dash stands for a missing value, which lets a test tell it from an empty one. The
        // state must already hold a file item.
        return fileFieldValue(*h.state().fileItem, key, group).value_or(QStringLiteral("-"));
    }

    Contact contact(const QString &serverId, const QString &name, const QString &mobile) {
        Contact c;
        c.serverId = serverId;
        c.fullName = name;
        c.mobile = mobile;
        c.userId.setTargetId(ownerId());
        // Storing fills in the new id, so the returned contact can serve as a relation target.
        box<Contact>().put(c);
        return c;
    }
    District district(const QString &serverId, const QString &title) {
        District d;
        d.serverId = serverId;
        d.title = title;
        d.userId.setTargetId(ownerId());
        box<District>().put(d);
        return d;
    }
    Hashtag hashtag(const QString &serverId, const QString &title) {
        Hashtag t;
        t.serverId = serverId;
        t.title = title;
        t.userId.setTargetId(ownerId());
        box<Hashtag>().put(t);
        return t;
    }
    // A stored file of the owner.
    Id storedFile(std::int64_t trade, std::int64_t property, std::optional<Id> customer = std::nullopt,
                  std::optional<QString> serverId = std::nullopt) {
        File f;
        f.tradeType = trade;
        f.propertyType = property;
        f.serverId = serverId;
        f.userId.setTargetId(ownerId());
        if (customer) f.customerId.setTargetId(*customer);
        return box<File>().put(f);
    }

    // The bodies of the requests to the path, oldest first.
    Json bodiesTo(const std::string &path) {
        Json out = Json::array();
        for (const Json &r : requestsTo(path)) out.push_back(r["body"]);
        return out;
    }
    // Waits for the holder's save to end.
    static bool settle(FileEditorStateHolder &h) {
        // Returns at once when the holder is not busy, so it has to be called after the save was
        // requested. After ten seconds it gives false.
        return QTest::qWaitFor([&] { return !h.state().busy; }, 10000);
    }

    User me;
    User owner;
    ChannelBridgeSettings bridge;
    QStringList toasts;
    std::vector<FileItem> delivered;
    bool waiting = true;
    int emitted = 0;
};

}  // namespace kelvaro::test
