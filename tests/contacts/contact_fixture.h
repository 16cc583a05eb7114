/*
 * Gives contact tests a ready account and direct access to the local boxes, so that a test can lay
 * down rows without going through the service. SetUp stores the account first, because the makers
 * below use its id as the owner of what they store. Local rows and the service's own list are
 * filled separately: a contact put in a box is unknown to the service until it is seeded there
 * too.
 */
#pragma once
// A signed-in independent account over a real store, the stand-in in a scope of its own, and
// small makers of contacts and files.

#include <QStringList>

#include "account_fixture.h"
#include "data/sync/contact_service.h"
#include "data/sync/repositories.h"

namespace kelvaro::test {

class ContactTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        me = storeAccount(independentAccount());
    }

    auto contactBox() { return local.entityBox<sync::ContactRepository>().box<db::Contact>(); }
    auto fileBox() { return local.entityBox<sync::FileRepository>().box<db::File>(); }

    // An owner of 0 means the signed-in account; another id makes a contact that belongs to
    // someone else. An empty mobile is left unset and is not stored as an empty text.
    db::Contact storeContact(const QString &serverId, const QString &name, QStringList types,
                             const QString &mobile = {}, db::Id owner = 0) {
        db::Contact c;
        c.serverId = serverId;
        c.fullName = name;
        c.typeList = std::move(types);
        if (!mobile.isEmpty()) c.mobile = mobile;
        c.userId.setTargetId(owner ? owner : me.id);
        // The id given by the box is copied back, so the returned contact can be used as the
        // target of a file's relation.
        c.id = contactBox().put(c);
        return c;
    }

    // An id of 0 leaves that relation unset, so a file can have a customer, a guard, both or
    // neither.
    struct FileOf {
        db::Id customer = 0;
        db::Id guard = 0;
        std::int64_t trade = 1;
        bool binned = false;
        bool draft = false;
    };
    db::File storeFile(FileOf of) {
        db::File f;
        // The running number gives each file of a test its own server id: f1, f2 and so on.
        f.serverId = QStringLiteral("f%1").arg(++serial);
        f.userId.setTargetId(me.id);
        f.tradeType = of.trade;
        f.propertyType = 50;
        f.recycleBin = of.binned;
        f.draft = of.draft;
        if (of.customer) f.customerId.setTargetId(of.customer);
        if (of.guard) f.guardId.setTargetId(of.guard);
        f.id = fileBox().put(f);
        return f;
    }

    // The stand-in's contact list of this scope.
    void seedContacts(const Json &list) { serviceControl(scope, "POST", "/__state", {{"data", {{"contactBook", {{"list", list}}}}}}); }
    // The list goes along with the failure message and is empty unless the test passes one.
    void failContacts(const QString &message, const Json &list = Json::array()) {
        serviceControl(scope, "POST", "/__state",
                       {{"data", {{"contactBook", {{"fail", message.toStdString()}, {"list", list}}}}}});
    }

    db::User me;
    int serial = 0;
};

}  // namespace kelvaro::test
