#pragma once
// An agency in a real store: the signed-in managing account with members, binders and cabinets
// of its own, the REST client pointed at the stand-in in a scope of its own.

#include <QStringList>

#include "account_fixture.h"
#include "data/db/agency_rights.h"

namespace kelvaro::test {

class AgencyTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Kept with the id the store gave it; rows added before this would have no owner to point
        // to.
        owner = storeAccount(independentAccount());
    }

    db::User storeMember(const char *serverId, const QString &name, db::AgencyUserType type,
                         std::optional<std::int64_t> access = 960, std::optional<db::Id> parent = std::nullopt) {
        db::User u;
        u.serverId = QString::fromUtf8(serverId);
        u.fullName = name;
        // The number is made from the last four characters of the id, padded with zeros: m1 gives
        // 091200000m1. Ids that differ in those characters get different numbers.
        u.mobile = QStringLiteral("0912000") + QString::fromUtf8(serverId).right(4).rightJustified(4, QLatin1Char('0'));
        u.accountKind = db::AccountKind::agent;
        u.agencyUserType = type;
        u.access = access;
        // Without an explicit parent the member belongs to the signed-in owner; another id puts it
        // in a different agency.
        u.parentId.setTargetId(parent.value_or(owner.id));
        u.id = users().box<db::User>().put(u);
        return u;
    }

    db::Kelvaro storeBinder(const char *serverId, const QString &name, std::optional<QStringList> access = {}) {
        db::Kelvaro k;
        // A null id leaves the service id unset, as for a binder the service does not know yet.
        if (serverId) k.serverId = QString::fromUtf8(serverId);
        k.name = name;
        k.tradeType = 1;
        k.propertyType = 50;
        k.access = std::move(access);
        k.userId.setTargetId(owner.id);
        k.id = local.entityBox<sync::KelvaroRepository>().box<db::Kelvaro>().put(k);
        return k;
    }

    db::Shelves storeCabinet(const char *serverId, const QString &title, std::optional<QStringList> access = {},
                             std::int64_t position = 0) {
        db::Shelves s;
        if (serverId) s.serverId = QString::fromUtf8(serverId);
        s.title = title;
        s.type = 1;
        s.access = std::move(access);
        s.position = position;
        s.userId.setTargetId(owner.id);
        s.id = local.entityBox<sync::ShelvesRepository>().box<db::Shelves>().put(s);
        return s;
    }

    // Reads the row again, since the struct passed in is a copy from when it was stored. No value
    // means either no row or a row without an access list, which differs from an empty list.
    std::optional<QStringList> binderAccess(const db::Kelvaro &k) {
        auto row = local.entityBox<sync::KelvaroRepository>().box<db::Kelvaro>().get(k.id);
        return row ? row->access : std::nullopt;
    }
    std::optional<QStringList> cabinetAccess(const db::Shelves &s) {
        auto row = local.entityBox<sync::ShelvesRepository>().box<db::Shelves>().get(s.id);
        return row ? row->access : std::nullopt;
    }
    std::optional<db::User> storedMember(const char *serverId) {
        return users().findUserByServerId(QString::fromUtf8(serverId), db::AccountKind::agent);
    }

    // The stand-in's members: each id with its answer record.
    void seedServiceMembers(const std::vector<std::string> &ids) {
        Json members = Json::object();
        for (const std::string &id : ids) {
            members[id] = {{"agent_ref", {{"_id", id}, {"mobile", "09120000999"}, {"name_family", "عضو " + id}}},
                           {"access", 960}, {"type", 0}, {"status", {{"type", 1}}}};
        }
        serviceControl(scope, "POST", "/__state", {{"data", {{"agency", {{"members", members}}}}}});
    }

    db::User owner;
};

}  // namespace kelvaro::test
