/*
 * Builds cabinets, binders and their placements straight in the store, so that a test controls the
 * exact rows its subject starts from. A cabinet holds its binders twice, in a relation on its own
 * record and in separate position rows, and place writes both unless told otherwise. After the
 * tested call, rowsOf and relationOf read the two sides back independently, which shows up a
 * change that reached only one of them. SetUp must run before any helper, because new cabinets and
 * binders are linked to the id of the account it stores.
 */
#pragma once
// A real store with a signed-in independent account, the REST client on the stand-in service,
// and helpers to store cabinets, binders and their position rows and to read them back.

#include <algorithm>
#include <utility>
#include <vector>

#include "account_fixture.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/binders/binder_services.h"
#include "data/sync/import/json_readers.h"

namespace kelvaro::test {

using namespace kelvaro::db;
using namespace kelvaro::sync;
using namespace kelvaro::routes;

class BinderTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        me = storeAccount(independentAccount());
    }

    template <class T>
    ObjectBox<T> box() const {
        return local.store()->box<T>();
    }
    KelvaroRepository &binders() const { return local.entityBox<KelvaroRepository>(); }

    Shelves shelf(const QString &serverId) {
        Shelves s;
        s.serverId = serverId;
        s.userId.setTargetId(me.id);
        box<Shelves>().put(s);
        return s;
    }

    // The result is read again from the store, so it carries its id and its filters as stored
    // rows.
    Kelvaro binder(const QString &serverId, std::int64_t trade = 1, std::int64_t property = 50,
                   std::vector<std::pair<QString, QString>> filters = {}) {
        Kelvaro k;
        k.serverId = serverId;
        k.tradeType = trade;
        k.propertyType = property;
        k.color = 4;
        k.userId.setTargetId(me.id);
        for (auto &[key, v1] : filters) {
            KelvaroFilter f;
            f.key = key;
            f.value1 = v1;
            // This is the text "null", not an unset value. A test that needs an upper bound
            // overwrites it on the stored filter.
            f.value2 = QStringLiteral("null");
            k.filters.add(f);
        }
        box<Kelvaro>().put(k);
        return *box<Kelvaro>().get(k.id);
    }

    void place(const Shelves &s, const Kelvaro &k, std::int64_t position, bool inRelation = true) {
        if (inRelation) {
            // Read afresh by id, because the caller's copy may predate binders that earlier calls
            // added.
            auto stored = *box<Shelves>().get(s.id);
            stored.kelvaros.add(k);
            box<Shelves>().put(stored);
        }
        KelvaroPosition p;
        p.position = position;
        p.shelvesId.setTargetId(s.id);
        p.kelvaroId.setTargetId(k.id);
        box<KelvaroPosition>().put(p);
    }

    // (binder server id, position) of every row of the cabinet, by position.
    std::vector<std::pair<QString, std::int64_t>> rowsOf(const Shelves &s) const {
        std::vector<std::pair<QString, std::int64_t>> out;
        for (const KelvaroPosition &p : box<KelvaroPosition>().getAll()) {
            if (p.shelvesId.targetId() != s.id) continue;
            auto k = box<Kelvaro>().get(p.kelvaroId.targetId());
            // A row whose binder is gone shows as "?", so a leftover row fails a comparison
            // instead of passing unseen.
            out.emplace_back(k ? k->serverId.value_or(QString()) : QStringLiteral("?"), p.position);
        }
        // Rows with equal positions come out in no fixed order, so expected lists need distinct
        // positions.
        std::sort(out.begin(), out.end(), [](auto &a, auto &b) { return a.second < b.second; });
        return out;
    }

    // Server ids of the cabinet's binders relation, in order.
    QStringList relationOf(const Shelves &s) const {
        QStringList out;
        const std::optional<Shelves> stored = box<Shelves>().get(s.id);
        if (!stored) return out;
        for (const auto &k : stored->kelvaros.items()) out << k->serverId.value_or(QString());
        return out;
    }

    Json requestsArrivedAt(const std::string &arrivedPath) { return requestsTo(arrivedPath, "arrivedPath"); }

    User me;
};

using Rows = std::vector<std::pair<QString, std::int64_t>>;

}  // namespace kelvaro::test
