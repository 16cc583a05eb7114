/*
 * Fills the store that the export tests read back as vCards and workbooks. SetUp opens it, then a
 * test stores an account and signs it in, seeds the form where files are exported, and adds
 * contacts and files that point to that account by id. Each helper stores its object before
 * returning it with its id, so owners come before members, contacts and files. A change made to a
 * returned object reaches the exports only after another put.
 */
#pragma once
// A real store in a temporary folder with a signed-in account, a small file form (one property
// kind, an untitled inputs card per trade and a titled card of features) and helpers that store
// contacts and property files of the owner account.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/sync/local_store.h"
#include "data/sync/store_access.h"

namespace kelvaro::test {

class ExportStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        documents = dir.path() + QStringLiteral("/Documents");
        // The store gets a subfolder of its own, apart from the documents folder the exports write
        // to. No helper below works before this call.
        local.open(dir.path() + QStringLiteral("/obx"));
    }

    sync::UserRepository &users() { return local.entityBox<sync::UserRepository>(); }
    sync::FormRepository &forms() { return local.entityBox<sync::FormRepository>(); }

    // Works on a copy, so the caller must use the returned user to see loggedIn set. Calling it
    // again with another user switches the account, which is how a test exports first as manager
    // and then as member.
    db::User signIn(db::User user) {
        user.loggedIn = true;
        sync::setCurrentUser(users(), user);
        sync::saveEntityWithRelations(users(), user);
        sync::loadCurrentUser(local);
        return user;
    }
    // Stored but not yet signed in. The server id is fixed, so a test should create this account
    // once.
    db::User independent() {
        db::User u;
        u.serverId = QStringLiteral("owner");
        u.fullName = QStringLiteral("مدیر دفتر");
        u.accountKind = db::AccountKind::user;
        u.id = users().box<db::User>().put(u);
        return u;
    }
    // A member of the owner's agency, stored but not signed in.
    db::User member(const db::User &owner, const QString &serverId, const QString &name,
                    db::AgencyUserType type = db::AgencyUserType::agent, std::int64_t access = 0) {
        // The link to the owner is what makes this user a member, so the owner must already have
        // an id. With the default access of 0 the member holds no rights, such as seeing contact
        // details.
        db::User u;
        u.serverId = serverId;
        u.fullName = name;
        u.accountKind = db::AccountKind::agent;
        u.agencyUserType = type;
        u.access = access;
        u.parentId.setTargetId(owner.id);
        u.id = users().box<db::User>().put(u);
        return u;
    }

    db::Contact contact(const db::User &owner, const QString &name, const QStringList &kinds,
                        std::optional<QString> mobile = std::nullopt) {
        db::Contact c;
        // The running number keeps server ids distinct within a test: c1, c2 and so on.
        c.serverId = QStringLiteral("c") + QString::number(++serial);
        c.userId.setTargetId(owner.id);
        c.fullName = name;
        c.typeList = kinds;
        // A missing mobile stays missing and is not turned into an empty text; the vCard writes a
        // line for an empty number but none for an absent one.
        c.mobile = mobile;
        c.id = local.entityBox<sync::ContactRepository>().box<db::Contact>().put(c);
        return c;
    }

    db::FormToggle toggle(std::int64_t key, const QString &parent, const QString &title,
                          const QString &requestTitle = QString()) {
        // A file refers to a toggle by parent and key joined with a point: key 10 under facility
        // is facility.10.
        db::FormToggle t;
        t.key = key;
        t.parentKey = parent;
        t.title = title;
        // Left unset when not given, so a toggle without a wording for requests differs from one
        // with an empty wording.
        if (!requestTitle.isEmpty()) t.requestTitle = requestTitle;
        t.id = forms().box<db::FormToggle>().put(t);
        return t;
    }
    // The same title serves offers and requests, so an input shared by both gives one column
    // heading.
    db::FormInput input(const QString &key, const QString &group, const QString &title) {
        db::FormInput in;
        in.key = key;
        in.parentKey = group;
        in.title = title;
        in.requestTitle = title;
        in.id = forms().box<db::FormInput>().put(in);
        return in;
    }
    void card(std::optional<QString> title, std::int64_t trade, std::int64_t property,
              const std::vector<db::FormInput> &inputs, const std::vector<db::FormToggle> &toggles = {}) {
        // One card belongs to one trade and one property kind. The inputs and toggles must be
        // stored before, since the card links to them.
        db::FormCard c;
        c.title = title;
        c.tradeType = trade;
        c.propertyType = property;
        for (const auto &i : inputs) c.inputs.add(i);
        for (const auto &t : toggles) c.toggles.add(t);
        forms().box<db::FormCard>().put(c);
    }

    // Apartments (50) for sale (1) and for a buyer (5); villas (51) have no cards at all.
    void seedForm() {
        toggle(50, QStringLiteral("property"), QStringLiteral("آپارتمان"));
        // The kind exists without cards, so an export has a villa sheet with headings but no rows.
        toggle(51, QStringLiteral("property"), QStringLiteral("ویلا"));
        const auto code = input(QStringLiteral("auto"), QStringLiteral("code"), QStringLiteral("کد"));
        const auto area = input(QStringLiteral("area"), QStringLiteral("meter"), QStringLiteral("متراژ"));
        const auto district = input(QStringLiteral("district"), QStringLiteral("district"), QStringLiteral("محله"));
        const auto name = input(QStringLiteral("name_family"), QStringLiteral("customer"), QStringLiteral("نام مالک"));
        const auto mobile = input(QStringLiteral("mobile_1"), QStringLiteral("customer"), QStringLiteral("موبایل مالک"));
        const auto mobile2 = input(QStringLiteral("mobile_2"), QStringLiteral("customer"), QStringLiteral("موبایل دوم"));
        const auto phone2 = input(QStringLiteral("phone_2"), QStringLiteral("customer"), QStringLiteral("تلفن دوم"));
        // The two wordings differ on purpose: a sale lists the plain title, a buyer's request the
        // wording that asks for it. Both toggles are kept as fields for the tests.
        lift = toggle(10, QStringLiteral("facility"), QStringLiteral("آسانسور"), QStringLiteral("آسانسور بخواهد"));
        store = toggle(11, QStringLiteral("facility"), QStringLiteral("انباری"), QStringLiteral("انباری بخواهد"));
        const auto city = input(QStringLiteral("city"), QStringLiteral("info"), QStringLiteral("شهر"));
        // The second mobile and phone stand between wanted inputs, so leaving their columns out
        // must not shift the others.
        card(std::nullopt, 1, 50, {area, mobile2, district, name, phone2, mobile, city});
        card(QStringLiteral("امکانات"), 1, 50, {}, {lift, store});
        // The code input appears only for buyers. Sale rows share the sheet and leave that column
        // empty.
        card(std::nullopt, 5, 50, {area, code});
        card(QStringLiteral("امکانات"), 5, 50, {}, {lift, store});
    }

    db::File file(const db::User &owner, std::int64_t trade, std::int64_t property, std::int64_t code,
                  std::optional<db::Id> agent = std::nullopt, std::optional<db::Contact> customer = std::nullopt) {
        // The server id comes from the code, so codes must be unique within a test: 101 gives
        // f101.
        db::File f;
        f.serverId = QStringLiteral("f") + QString::number(code);
        f.userId.setTargetId(owner.id);
        // Without an agent the link stays unset, and the export names the manager as registrar.
        if (agent) f.agentId.setTargetId(*agent);
        // Only the customer's id is taken; changes to the contact need a put of their own.
        if (customer) f.customerId.setTargetId(customer->id);
        f.tradeType = trade;
        f.propertyType = property;
        f.autoCode = code;
        // 1403/01/01 at noon, local time.
        f.date = QDateTime(QDate(2024, 3, 20), QTime(12, 0)).toMSecsSinceEpoch();
        f.id = local.entityBox<sync::FileRepository>().box<db::File>().put(f);
        return f;
    }
    // The file already carries its id, so this overwrites its row instead of adding a second one.
    void put(db::File &f) { local.entityBox<sync::FileRepository>().box<db::File>().put(f); }

    // Must stand before local: its path is needed to construct local, and being destroyed later it
    // removes the folder only after the store object is gone.
    QTemporaryDir dir;
    sync::LocalStore local{dir.path()};
    QString documents;
    // Empty until seedForm has run.
    db::FormToggle lift;
    db::FormToggle store;
    int serial = 0;
};

}  // namespace kelvaro::test
