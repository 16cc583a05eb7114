// The bulk write of file pages against the object path it replaced: the same pages imported
// through newFileFromRecord and putFileReplacingParts into one store and through the page
// importer into another leave the same bytes in every box and the same index answers, and a
// bad record fails both the same way with nothing written.

#include <QTemporaryDir>
#include <map>
#include <random>
#include <set>

#include "data/db/store_model.h"
#include "data/sync/import/import_internal.h"
#include "sync_fixture.h"

namespace kelvaro::test {
namespace {

// What one store holds: every record of every entity by id, and what its indexes answer.
struct StoreImage {
    // The key holds the row id as well as the entity name, so two images are equal only if both
    // stores also numbered their rows alike. An import that writes the same rows in another order
    // fails the comparison.
    std::map<std::pair<std::string, std::uint64_t>, std::vector<std::uint8_t>> records;
    std::map<std::string, std::vector<std::uint64_t>> answers;
    bool operator==(const StoreImage &) const = default;
};

// Everything is read in one read transaction, so records and answers describe the same state. For
// each entity the rows are visited first to gather the distinct values held by indexed properties,
// and each value is then put to the index as an equality query. A row whose index entry is absent
// or stale therefore shows up in the answers even when its bytes are right.
StoreImage imageOf(LocalStore &local) {
    StoreImage image;
    auto &raw = local.store()->raw();
    auto txn = raw.beginRead();
    for (const store::EntityModel &entity : raw.model().entities) {
        // The values each indexed property holds, to ask the index for each.
        std::map<const store::PropertyModel *, std::set<std::int64_t>> numbers;
        std::map<const store::PropertyModel *, std::set<std::string>> texts;
        raw.box(entity.id.id).visitAll(txn, [&](std::uint64_t id, const store::RecordView &view) {
            image.records[{entity.name, id}].assign(view.bytes().begin(), view.bytes().end());
            for (const store::PropertyModel &p : entity.properties) {
                // An indexed property of a type other than String, Long or Relation gets no query
                // below; it is compared through the record bytes alone.
                if (!p.indexId.id) continue;
                if (p.type == store::PropertyType::String) {
                    // A row without the property adds no value, while a present empty text does
                    // and is asked for under a key ending in "=".
                    if (auto s = view.getStringView(p.id.id)) texts[&p].insert(std::string(*s));
                } else if (p.type == store::PropertyType::Long || p.type == store::PropertyType::Relation) {
                    if (auto v = view.getLong(p.id.id)) numbers[&p].insert(*v);
                }
            }
            return true;
        });
        for (const auto &[p, values] : numbers) {
            // The loop is shared because a RelationProperty can be passed as an IntegerProperty;
            // only the construction of the property differs by type.
            const auto ask = [&](const store::IntegerProperty &prop) {
                for (std::int64_t v : values)
                    image.answers[entity.name + "." + p->name + "=" + std::to_string(v)] =
                        raw.box(entity.id.id).query(prop.equals(v)).findIds(txn);
            };
            if (p->type == store::PropertyType::Relation)
                ask(store::RelationProperty(entity, p->name));
            else
                ask(store::IntegerProperty(entity, p->name));
        }
        for (const auto &[p, values] : texts) {
            const store::TextProperty prop(entity, p->name);
            for (const std::string &v : values)
                image.answers[entity.name + "." + p->name + "=" + v] =
                    raw.box(entity.id.id).query(prop.equals(v)).findIds(txn);
        }
    }
    return image;
}

// The data array is created before the loop, so an empty vector gives a page with an empty list
// and not a page without the key.
Json pageOf(std::vector<Json> records) {
    Json p = {{"data", Json::array()}};
    for (auto &r : records) p["data"].push_back(std::move(r));
    return p;
}

// The lookups a page is imported with, made the same in both stores.
struct PageMaps {
    // These maps carry row ids of one store, so each Side builds its own and they must not be
    // swapped between sides.
    std::map<QString, Id> agents;
    std::map<QString, District> districts;
    std::map<QString, Hashtag> hashtags;
    std::map<QString, Contact> contacts;
};

// One store with an owner, an agent, another account, a city and the rows the maps name.
struct Side {
    // Declared before the store so that it is destroyed after it: members go in reverse order, and
    // the folder must outlive the store that has its files open.
    QTemporaryDir dir;
    std::unique_ptr<LocalStore> local;
    PageMaps maps;

    // Both sides run this same sequence of puts, which is what gives matching rows matching ids. A
    // row added for one side only would shift the ids and break each later comparison.
    Side() {
        local = std::make_unique<LocalStore>(dir.path());
        local->open(local->storeFolder());
        auto users = local->store()->box<User>();
        User owner;
        owner.serverId = QStringLiteral("u-owner");
        owner.accountKind = AccountKind::user;
        owner.current = owner.loggedIn = true;
        // The put fills in owner.id, which the agent's parentId needs below; the agent therefore
        // has to come after the owner.
        users.put(owner);
        User other;
        other.serverId = QStringLiteral("u-other");
        other.accountKind = AccountKind::user;
        users.put(other);
        User agent;
        agent.serverId = QStringLiteral("u-agent");
        agent.accountKind = AccountKind::agent;
        agent.parentId.setTargetId(owner.id);
        users.put(agent);
        loadCurrentUser(*local);
        City city;
        city.serverId = QStringLiteral("c-1");
        city.title = QStringLiteral("تهران");
        local->store()->box<City>().put(city);

        InitialSyncLocalSource source(*local);
        maps.agents = {{QStringLiteral("u-agent"), agent.id}};
        // The third district has no title, so the map also covers a district that is known only by
        // its id.
        maps.districts = source.importDistrictsPage(pageOf(
            {{{"_id", "d-1"}, {"title", "ونک"}}, {{"_id", "d-2"}, {"title", "پونک"}}, Json{{"_id", "d-3"}}}));
        maps.hashtags = source.importHashtagsPage(
            pageOf({{{"_id", "h-1"}, {"title", "فوری"}}, {{"_id", "h-2"}, {"title", "x"}}}));
        maps.contacts = source.importContactsPage(
            pageOf({{{"_id", "k-1"}, {"name_family", "مریم احمدی"}, {"mobile_1", "09120000001"}}}));
        // A contact the caller knows but the store does not: each file naming it makes a row.
        Contact unsaved;
        unsaved.fullName = QStringLiteral("رضا");
        maps.contacts.emplace(QStringLiteral("k-new"), unsaved);
    }

    void importPage(const Json &page) {
        InitialSyncLocalSource(*local).importFilesPage(page, maps.agents, maps.districts, maps.hashtags,
                                                       maps.contacts);
    }

    // The page as the object path wrote it: a File per record, one row per server id, every
    // file put with its parts in one write, then the match tags.
    void importPageAsObjects(const Json &page) {
        // Works in two phases. All records are first turned into objects, outside any write, so a
        // record that throws ends the import before the write transaction opens. The collected
        // rows are then stored in one transaction.
        auto &files = local->entityBox<FileRepository>();
        FileLookupMaps lookups;
        lookups.agentsIn = &maps.agents;
        lookups.districtsIn = &maps.districts;
        lookups.hashtagsIn = &maps.hashtags;
        lookups.contactsIn = &maps.contacts;
        const auto owner = files.ownerAccountOf();
        std::vector<std::pair<File, std::vector<MatchTag>>> rows;
        // Maps a server id to its index in rows. A repeated id replaces the earlier entry in
        // place: for f-1, f-2, f-1 the result is the second f-1 at index 0 and f-2 at index 1. The
        // position matters because new rows are numbered in the order of the puts.
        std::map<QString, std::size_t> place;
        for (const Json &record : jsonGetList(page, "data")) {
            auto row = newFileFromRecord(files, record, owner, lookups);
            const QString sid = row.first.serverId.value_or(QString());
            // The whole pair is replaced, so the match tags of the earlier record go with it and
            // are not stored.
            if (auto it = place.find(sid); it != place.end())
                rows[it->second] = std::move(row);
            else {
                place.emplace(sid, rows.size());
                rows.push_back(std::move(row));
            }
        }
        if (rows.empty()) return;
        auto store = local->store();
        const store::TextProperty serverId(modelEntity("File"), "serverId");
        store->raw().write([&](store::Transaction &txn) {
            for (auto &[f, tags] : rows) {
                // Taking over the id of the stored row makes the put below replace that row;
                // without it a second import of the same file would add a duplicate. The lookup
                // runs in the write transaction itself and so sees the state being changed.
                if (auto existing = serverIdRowIn(*store, txn, serverId, *f.serverId)) f.id = *existing;
                putFileReplacingParts(*store, txn, f);
            }
            for (auto &[f, tags] : rows)
                for (MatchTag &t : tags) store->box<MatchTag>().put(txn, t);
        });
    }
};

// Records with any of the keys a file record may carry, absent ones included: a few server ids
// named many times (in a page and across pages), Persian texts, and texts that are no plain
// UTF-8 (a byte-order mark, a zero byte, broken sequences).
Json randomPage(std::mt19937 &rng, int records) {
    // Yields 0 to n - 1, so n must be positive. It takes the remainder of the raw engine output,
    // which the standard fixes, and not a library distribution, whose algorithm is left to the
    // implementation; a seed thus gives the same page on every platform. Each call consumes one
    // draw, so adding or moving one changes everything generated after it.
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const auto chance = [&](int percent) { return pick(100) < percent; };
    // The literals with a byte-order mark are split because a hex escape takes in all hex digits
    // that follow, and the b of "bom" is one. The text with a zero byte needs its explicit length,
    // or it would end after the a. C3 28 is a lead byte without its continuation byte, and ED A0
    // 80 encodes a surrogate, which UTF-8 forbids.
    const std::vector<std::string> words = {"آپارتمان نورگیر",
                                            "۱۲۳ متر",
                                            "تهران، خیابان ولیعصر",
                                            "plain",
                                            "",
                                            "\xEF\xBB\xBF"
                                            "bom",
                                            "mid\xEF\xBB\xBF"
                                            "bom",
                                            std::string("a\0b", 3),
                                            "\xC3\x28",
                                            "\xED\xA0\x80",
                                            "عالی 42"};
    const auto word = [&] { return words[std::size_t(pick(int(words.size())))]; };
    // Together with the chance() around most uses this gives a key three states: absent, present
    // with null, and present with a value.
    const auto maybeNull = [&](Json v) { return chance(10) ? Json() : v; };
    Json page = {{"data", Json::array()}};
    // The calling test does not catch exceptions, so each shape generated here must be one the
    // import accepts, odd as it may look. Shapes that are refused belong in the bad-record test.
    for (int i = 0; i < records; ++i) {
        // With 120 records the ids come from f-0 to f-62, 63 in all, so at least 57 records repeat
        // an id within the page. A second page draws from the same range and so meets rows that
        // are already stored.
        Json r = {{"_id", "f-" + std::to_string(pick(records / 2 + 3))},
                  {"type", pick(10) + 1},
                  {"trade_ref", pick(16) + 1}};
        if (chance(60)) r["label"] = pick(4);
        if (chance(60)) r["view"] = pick(100);
        if (chance(40)) r["cover"] = maybeNull(word());
        // Adding i gives records that share a server id different dates, so keeping the wrong
        // duplicate can show in the bytes.
        if (chance(50)) r["created_at"] = 1700000000000 + i;
        if (chance(70)) {
            const char *users[] = {"u-owner", "u-other", "u-nobody"};
            r["user_ref"] = maybeNull(users[pick(3)]);
        }
        if (chance(40)) {
            // A known id, an unknown one, an object carrying the id, and a number: the last is
            // accepted here, unlike a numeric _id of the file itself.
            const Json cities[] = {"c-1", "c-none", Json{{"_id", "c-1"}}, 7};
            r["city_ref"] = maybeNull(cities[pick(4)]);
        }
        if (chance(70)) {
            // If none of the draws below succeeds, the record carries an empty status object,
            // which is a different input from no status at all.
            Json status = Json::object();
            if (chance(70)) status["pin"] = chance(50);
            if (chance(70)) status["delete"] = chance(20);
            if (chance(70)) status["is_private"] = chance(30);
            if (chance(70)) status["ad"] = pick(5);
            r["status"] = status;
        }
        // In order: a stored contact, one that is in the map but not in the store, one that
        // neither knows, the object form of the first, and null.
        const Json contacts[] = {"k-1", "k-new", "k-none", Json{{"_id", "k-1"}}, Json()};
        if (chance(50)) r["customer_ref"] = contacts[pick(5)];
        if (chance(30)) r["guard"] = contacts[pick(5)];
        if (chance(50)) {
            Json hours = {{"days", pick(8)}};
            if (chance(60)) hours["morning_from"] = maybeNull(word());
            if (chance(60)) hours["evening_to"] = "18";
            if (chance(50)) hours["free"] = chance(50);
            r["visit_hour"] = hours;
        }
        if (chance(50)) {
            const Json agents[] = {"u-agent", Json{{"_id", "u-agent"}}, "u-gone", Json()};
            r["agent_ref"] = agents[pick(4)];
        }
        if (chance(60)) r["dates"] = {{"register", 1700000001000 + i}, {"create", 1700000002000 + i}};
        for (const char *key : {"district", "hashtag"}) {
            if (!chance(50)) continue;
            Json list = Json::array();
            // Both keys draw from this one list, so a district list can hold hashtag ids and the
            // other way round, as well as an object and a plain number. Entries are drawn with
            // replacement, so a list of up to three may repeat one.
            const Json entries[] = {"d-1", "d-2", "d-3", "h-1", "h-2", Json{{"_id", "d-1"}, {"title", "x"}},
                                    5};
            for (int n = pick(4); n > 0; --n) list.push_back(entries[pick(7)]);
            r[key] = maybeNull(list);
        }
        if (chance(70)) {
            Json code = Json::object();
            // One in ten of these is a text where the others are numbers.
            if (chance(80)) code["auto"] = chance(90) ? Json(i + 1) : Json("12");
            if (chance(60)) code["manual"] = maybeNull(word());
            if (chance(10)) code["unknown"] = "x";
            r["code"] = code;
        }
        if (chance(70)) {
            Json info = Json::object();
            const char *ints[] = {"room",     "floor_one", "floor_all",        "build_year",
                                  "num_parking", "delivery", "unit_one", "unit_all",
                                  "number_of_owners", "grant_amount", "amount_of_interest", "num_person"};
            const char *reals[] = {"sahm", "balcony", "warehouse", "floor_space", "dahane", "manufacturer_share"};
            // Up to six draws with replacement; when a key is drawn twice the later value stands.
            for (int n = pick(7); n > 0; --n) info[ints[pick(int(std::size(ints)))]] = maybeNull(pick(30));
            // Eighths such as 5 / 8 = 0.625 are exact in a double, whereas the hundredths used for
            // the meters below, such as 123.45, mostly are not. Both kinds have to come out with
            // identical bytes.
            for (int n = pick(4); n > 0; --n) info[reals[pick(int(std::size(reals)))]] = double(pick(1000)) / 8;
            if (chance(50)) info["desc"] = maybeNull(word());
            if (chance(50)) info["address"] = word();
            if (chance(10)) info["unknown"] = "x";
            r["info"] = info;
        }
        if (chance(60)) {
            Json meter = Json::object();
            // The unknown key gets a number or null like the others, because a text under it is
            // refused; the bad-record test has that case.
            const char *keys[] = {"area",       "home",       "crossing", "building",
                                  "corrective", "after_corrective", "unknown"};
            for (int n = pick(4); n > 0; --n)
                meter[keys[pick(int(std::size(keys)))]] = maybeNull(double(pick(40000)) / 100);
            r["meter"] = meter;
        }
        if (chance(70)) {
            Json price = Json::object();
            const char *keys[] = {"price_1", "price_2", "price_3", "price_4", "loan", "unknown"};
            // The cast comes before the multiplication because the product reaches 49,999,000,000,
            // which does not fit in 32 bits.
            for (int n = pick(5); n > 0; --n)
                price[keys[pick(int(std::size(keys)))]] = maybeNull(std::int64_t(pick(50000)) * 1000000);
            r["price"] = price;
        }
        if (chance(50)) {
            Json tenant = {{"name", word()}};
            if (chance(50)) tenant["phone"] = maybeNull("0912");
            if (chance(50)) tenant["rent"] = pick(1000);
            if (chance(30)) tenant["mortgage"] = pick(1000);
            if (chance(30)) tenant["due_date"] = 1700000000000 + pick(1000);
            if (chance(10)) tenant["unknown"] = "x";
            r["tenant"] = tenant;
        }
        if (chance(30)) {
            Json tags = Json::array();
            // The ids f-0 to f-8 lie within the range of the page's own ids, so a tag can name a
            // file of this page, the file that carries it, or none.
            for (int n = pick(3); n > 0; --n)
                tags.push_back({{"file_ref", "f-" + std::to_string(pick(9))}, {"status", pick(4)}});
            r["tag_file"] = tags;
        }
        if (chance(50)) r["map"] = {{"lat", 35.7 + double(pick(1000)) / 10000}, {"lng", 51.4}};
        for (const char *group : {"wc", "parking", "roof", "kitchen"})
            if (chance(30)) r[group] = Json::array({pick(5), pick(5)});
        if (chance(50))
            r["media_links"] = Json::array({"https://cdn.example/" + std::to_string(i) + ".webp", word()});
        if (chance(20)) r["pins"] = Json::array({"u-x", word()});
        page["data"].push_back(std::move(r));
    }
    return page;
}

TEST(FilePageWrite, PagesStoreTheSameRowsAndIndexAnswersAsTheObjectPath) {
    // The fixed seed makes the random pages the same in every run, so a failure can be repeated.
    std::mt19937 rng(83);
    // Stands after the plain copy in its page, so it is the one with label 2 that has to survive.
    Json offerTwice = fixtureRecord("file_offer.json");
    offerTwice["label"] = 2;
    // The order is part of the test: no store is reset between pages, so each page is imported
    // over what the earlier ones left, which is how updates of existing rows are covered.
    const std::vector<std::pair<const char *, Json>> pages = {
        {"the offer fixture", pageOf({fixtureRecord("file_offer.json")})},
        {"the changed offer over the stored one", pageOf({fixtureRecord("file_offer_changed.json")})},
        {"one record twice", pageOf({fixtureRecord("file_offer.json"), offerTwice})},
        {"bare records",
         pageOf({{{"_id", "f-d"}, {"type", 1}, {"trade_ref", 1}, {"info", {{"floor_one", 1}}}},
                 {{"_id", "f-e"}, {"type", 2}, {"trade_ref", 6}, {"tenant", {{"name", "x"}}}}})},
        {"random page 1", randomPage(rng, 120)},
        {"random page 2 over the first", randomPage(rng, 120)},
        {"an empty page", pageOf({})},
    };
    Side objects, direct;
    // The precondition for comparing by row id. If the two stores already differed here, the
    // differences found below would say nothing about the importers.
    ASSERT_EQ(imageOf(*objects.local), imageOf(*direct.local));
    for (const auto &[name, page] : pages) {
        SCOPED_TRACE(name);
        objects.importPageAsObjects(page);
        direct.importPage(page);
        const StoreImage expected = imageOf(*objects.local), got = imageOf(*direct.local);
        // Needed beside the loop, which walks the expected rows only and would not notice extra
        // rows in the other store.
        EXPECT_EQ(got.records.size(), expected.records.size());
        for (const auto &[key, bytes] : expected.records) {
            auto it = got.records.find(key);
            // ASSERT and not EXPECT, since the iterator is dereferenced on the next line.
            ASSERT_NE(it, got.records.end()) << key.first << " " << key.second;
            EXPECT_EQ(it->second, bytes) << key.first << " " << key.second;
        }
        // Compared through EXPECT_TRUE, so a mismatch does not print both whole maps.
        EXPECT_TRUE(got.answers == expected.answers);
    }
}

TEST(FilePageWrite, ABadRecordFailsWithTheObjectPathsErrorAndWritesNothing) {
    const Json good = fixtureRecord("file_offer.json");
    // Each entry spoils one thing in a minimal record. The type beyond 64 bits is
    // 9223372036854775808, one more than the largest signed 64-bit value, and so must be refused
    // rather than wrapped to a negative number.
    const std::vector<std::pair<const char *, Json>> bad = {
        {"a number for a record", 5},
        {"no server id", {{"type", 1}, {"trade_ref", 1}}},
        {"a type beyond 64 bits", {{"_id", "f-x"}, {"type", std::uint64_t(1) << 63}, {"trade_ref", 1}}},
        {"a numeric server id", {{"_id", 5}, {"type", 1}, {"trade_ref", 1}}},
        {"no type", {{"_id", "f-x"}, {"trade_ref", 1}}},
        {"a text label", {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"label", "a"}}},
        {"a numeric cover", {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"cover", 3}}},
        {"a status list", {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"status", Json::array()}}},
        {"a text pin flag", {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"status", {{"pin", "yes"}}}}},
        {"a customer without id",
         {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"customer_ref", {{"a", 1}}}}},
        {"a district object", {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"district", {{"a", 1}}}}},
        {"a code list", {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"code", Json::array()}}},
        {"a real room", {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"info", {{"room", 1.5}}}}},
        {"a text meter", {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"meter", {{"unknown", "x"}}}}},
        {"a numeric tenant name", {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"tenant", {{"name", 1}}}}},
        {"a tag without file",
         {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"tag_file", {{{"status", 1}}}}}},
        {"a text latitude", {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"map", {{"lat", "n"}}}}},
        {"a text toggle", {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"wc", {"a"}}}},
        {"a numeric media link", {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"media_links", {1}}}},
        {"a pins object", {{"_id", "f-x"}, {"type", 1}, {"trade_ref", 1}, {"pins", {{"a", 1}}}}},
    };
    Side objects, direct;
    // Taken once and never refreshed: should one bad page write something, that case and all later
    // ones fail, so the first failure is the one to look at.
    const StoreImage before = imageOf(*direct.local);
    for (const auto &[name, record] : bad) {
        SCOPED_TRACE(name);
        // The valid record comes first, so an importer that wrote record by record would have
        // stored it before reaching the bad one, and the check at the end would catch that.
        const Json page = pageOf({good, record});
        std::string expected, got;
        try {
            objects.importPageAsObjects(page);
        } catch (const JsonTypeError &e) {
            expected = e.what();
        }
        try {
            direct.importPage(page);
        } catch (const JsonTypeError &e) {
            got = e.what();
        }
        // Without this check two imports that both accept the record would pass, as two empty
        // messages are equal.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(got, expected);
        EXPECT_TRUE(imageOf(*direct.local) == before);
    }
}

}  // namespace
}  // namespace kelvaro::test
