/*
 * Fills a fresh store in one constructor from fixed lists and a generator with a fixed seed, so a
 * given file count yields the same data on each run with the same standard library. The users are
 * saved first because files, cabinets and binders link to their ids. Files then go in by batches,
 * while the binders are built in memory and saved only when their cabinet takes them. At the end
 * the store is reopened and both users are read back from it.
 */
#include "real_code_store.h"

#include <cmath>
#include <random>

#include "data/sync/store_access.h"

namespace kelvaro::bench {

using namespace kelvaro::db;

namespace {

// Indexed by property type minus 50, so order and length matter: code 52 takes entry 2, and the
// toggle loop reads 19 entries.
const char *const kPropertyTitles[] = {"آپارتمان", "ویلا",    "مغازه",   "زمین",     "دفتر کار", "سوله",
                                       "باغ",      "کلنگی",   "انبار",   "پنت‌هاوس", "سوئیت",    "هتل",
                                       "کارخانه",  "دامداری", "مستغلات", "برج",      "اتاق",     "پارکینگ",
                                       "سایر"};

void addFilter(Kelvaro &k, const char *key, QString v1, std::optional<QString> v2 = std::nullopt) {
    KelvaroFilter f;
    f.key = QString::fromLatin1(key);
    f.value1 = std::move(v1);
    f.value2 = std::move(v2);
    k.filters.add(f);
}

}  // namespace

RealCodeStore::RealCodeStore(int fileCount) {
    // The folder is declared before the store in the struct, so it exists by now and is removed
    // only after the store is destroyed.
    local.open(dir.path() + "/obx");
    owner.serverId = "u-owner";
    owner.accountKind = AccountKind::user;
    owner.current = true;
    // The put fills in owner.id, which the agent's parent link and every later owner link read.
    local.store()->box<User>().put(owner);
    agent.serverId = "u-agent";
    agent.accountKind = AccountKind::agent;
    agent.agencyUserType = AgencyUserType::agent;
    agent.parentId.setTargetId(owner.id);
    local.store()->box<User>().put(agent);
    local.currentUser = owner;

    std::vector<FormToggle> toggles;
    for (int k = 50; k <= 68; ++k) {
        FormToggle t;
        t.key = k;
        t.parentKey = QStringLiteral("property");
        t.title = QString::fromUtf8(kPropertyTitles[k - 50]);
        toggles.push_back(std::move(t));
    }
    sync::saveAllEntities(toggles, local.entityBox<sync::FormRepository>());

    std::mt19937_64 rng(11);
    // Gives 0 to n - 1; n must be above zero. All draws share one generator, so adding, dropping
    // or reordering one changes every file after it.
    auto pick = [&](int n) { return int(rng() % std::uint64_t(n)); };
    std::vector<File> batch;
    batch.reserve(2000);
    for (int i = 0; i < fileCount; ++i) {
        File f;
        f.userId.setTargetId(owner.id);
        // Drafts not yet on the service have no server id.
        f.draft = pick(100) < 1;
        if (!f.draft) f.serverId = QString("65a1c2b3d4e5%1").arg(1000000 + i);
        const int t = pick(100);
        // Draws 0–39 give kind 1, 40–69 kind 2, 70–75 kind 3, 76–79 kind 4, and the last 20 are
        // spread over kinds 5 to 8.
        const std::int64_t live = t < 40 ? 1 : t < 70 ? 2 : t < 76 ? 3 : t < 80 ? 4 : 5 + pick(4);
        f.tradeType = pick(100) < 15 ? live + 8 : live;  // some archived
        const int p = pick(100);
        f.propertyType = p < 45 ? 50 : p < 60 ? 51 : p < 70 ? 52 : 53 + pick(16);
        f.date = 1640000000000 + std::int64_t(rng() % 94000000000ull);
        f.editDate = f.date + std::int64_t(rng() % 1000000000);
        f.autoCode = i + 1;
        f.label = pick(7);
        f.recycleBin = pick(100) < 3;
        f.isPrivate = pick(100) < 10;
        if (pick(100) < 30) f.agentId.setTargetId(agent.id);
        if (pick(100) < 20) f.notSeen = QStringList{"u-owner"};
        f.room = pick(6);
        f.area = 40 + pick(460);
        const std::int64_t base = std::int64_t(std::exp(std::normal_distribution<double>(22.0, 1.0)(rng)));
        // Tests the live kind, so an archived file (2 stored as 10) is priced like its twin. A
        // base of 3,600,000,000 gives price1 360,000,000 and price2 18,000,000 here; in the other
        // branch price2 is the base itself and the total is multiplied by the area.
        if (live == 2 || live == 6) {
            f.price1 = base / 10;
            f.price2 = base / 200;
            f.totalPrice = f.price1;
        } else {
            f.price2 = base;
            f.totalPrice = base * std::int64_t(*f.area);
        }
        QStringList districts;
        for (int d = 0, k = 1 + pick(3); d < k; ++d) districts << QString("d-%1").arg(pick(200));
        f.districts = districts;
        if (pick(100) < 50) f.hashtags = QStringList{QString("h-%1").arg(pick(50))};
        batch.push_back(std::move(f));
        if (batch.size() == 2000) {
            sync::saveAllEntities(batch, files());
            batch.clear();
        }
    }
    // Saves the remainder: 4500 files leave 500 here, while a multiple of 2000 leaves an empty
    // batch.
    sync::saveAllEntities(batch, files());

    // 200 binders: the live kinds over the property types, half with a filter of their own.
    std::vector<Kelvaro> binders;
    for (int i = 0; i < 200; ++i) {
        Kelvaro k;
        k.serverId = QString("k-real-%1").arg(i);
        k.tradeType = 1 + i % 8;
        // Moves on after each run of eight trade kinds and wraps after 19 types, so binder 152 is
        // back at 50.
        k.propertyType = 50 + (i / 8) % 19;
        k.color = 1 + i % 48;
        k.userId.setTargetId(owner.id);
        // Uses the same remainder as the trade type, so the filter follows the kind: 2 gets price,
        // 4 districts, 6 a hashtag, 8 a label, and odd kinds none.
        switch (i % 8) {
            case 1: addFilter(k, "price.price_2", "0", QString("3000000000")); break;
            case 3: addFilter(k, "district_array", "#,#,#,#d-1#,#,#,#d-2#,#,#,#d-3"); break;
            case 5: addFilter(k, "hashtag_ref", QString("h-%1").arg(i % 50)); break;
            case 7: addFilter(k, "label", QString::number(i % 7)); break;
            default: break;
        }
        binders.push_back(std::move(k));
    }
    std::vector<KelvaroPosition> rows;
    for (int c = 0; c < 10; ++c) {
        Shelves cabinet;
        cabinet.serverId = QString("s-real-%1").arg(c);
        cabinet.position = c;
        cabinet.userId.setTargetId(owner.id);
        if (c == 0) cabinet.access = QStringList{"u-agent"};
        // Put before the inner loop because the position rows need cabinet.id; the put after the
        // loop stores the cabinet again with its binders added.
        local.store()->box<Shelves>().put(cabinet);
        for (int j = 0; j < 20; ++j) {
            // A reference, so the id set by the put lands in the vector's own binder. Cabinet 3,
            // place 5 takes binder 65.
            Kelvaro &k = binders[std::size_t(c * 20 + j)];
            if (c == 0) k.access = QStringList{"u-agent"};
            local.store()->box<Kelvaro>().put(k);
            if (c == 0) agentBinders.push_back(k.id);
            cabinet.kelvaros.add(k);
            KelvaroPosition row;
            row.position = j;
            row.shelvesId.setTargetId(cabinet.id);
            row.kelvaroId.setTargetId(k.id);
            rows.push_back(std::move(row));
        }
        local.store()->box<Shelves>().put(cabinet);
    }
    sync::saveAllEntities(rows, local.entityBox<sync::KelvaroPositionRepository>());
    // Reopen so the first query starts with no column cache, as after a start of the app.
    local.open(dir.path() + "/obx");
    owner = *local.store()->box<User>().get(owner.id);
    agent = *local.store()->box<User>().get(agent.id);
    local.currentUser = owner;
}

}  // namespace kelvaro::bench
