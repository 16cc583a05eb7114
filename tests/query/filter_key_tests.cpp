// Every filter key, its value normalisation, the price group and the default rules, run as
// store queries over one small set of files.

#include <QDateTime>
#include <map>

#include "query_fixture.h"

namespace kelvaro::test {
namespace {

// The numeric value is printed in the failure trace, so 0 there means owner and 3 means nobody.
enum class Who { owner, agent, vice, nobody };

// Eight files, named F1 to F8, each differ in what a filter or default rule looks at. A case names
// the files it expects, and refs and names translate those labels into the local ids the store
// assigned.
class FilterKeyTest : public QueryStoreTest {
protected:
    void SetUp() override {
        QueryStoreTest::SetUp();
        owner = account("u-owner", AccountKind::user);
        other = account("u-other", AccountKind::user);
        agent = account("u-agent", AccountKind::agent, AgencyUserType::agent, owner.id);
        vice = account("u-vice", AccountKind::agent, AgencyUserType::viceManager, owner.id);

        Contact c1, c2;
        c1.serverId = "c-1";
        c2.serverId = "c-2";
        box<Contact>().put(c1);
        box<Contact>().put(c2);
        City city;
        city.serverId = "city-1";
        box<City>().put(city);
        District d1, d2;
        d1.serverId = "d-1";
        d2.serverId = "d-2";
        box<District>().put(d1);
        box<District>().put(d2);
        Hashtag h1;
        h1.serverId = "h-1";
        box<Hashtag>().put(h1);
        // Filled after the puts, since the ids do not exist before them.
        refs = {{"C1", c1.id}, {"C2", c2.id}, {"D2", d2.id}, {"H1", h1.id}, {"AGENT", agent.id}};

        File f1 = mine(1, 1, 1000, 101);
        // F1 explains most price cases. Price 100 lies in 50 to 200 and price_2 50 lies in 40 to
        // 60, but its total of 1000 misses a range from 4000, so F1 can match through the first
        // two alone.
        f1.price1 = 100;
        f1.price2 = 50;
        f1.totalPrice = 1000;
        f1.room = 2;
        f1.area = 80.5;
        f1.home = 60.0;
        f1.label = 1;
        // district_ref d-1 finds this file alone. district_match d-1 also takes F7 and F8, which
        // name no district, and leaves out F2, which names another.
        f1.districts = QStringList{"d-1"};
        f1.hashtags = QStringList{"h-1"};
        f1.customerId.setTargetId(c1.id);
        f1.cityId.setTargetId(city.id);
        // The stored leading space must not keep code.manual from matching "  A-12 ". Case does
        // count: a-12 finds nothing.
        f1.manualCode = " A-12";
        f1.address = "خیابان ولیعصر 12";
        // An option is stored as key, dot, value, so the entry parking with value 1 looks for
        // parking.1.
        f1.toggles = QStringList{"parking.1"};
        FileInfo i1;
        i1.floor = 3;
        i1.unit = 5;
        i1.buildYear = 1390;
        i1.numberOfParking = 1;
        i1.floorSpace = 120.5;
        // i1 has no put of its own, so the info filters can match only if storing the file stores
        // its FileInfo too.
        f1.infoId.setTarget(i1);
        f1.adStatus = AdStatus::published;
        f1.pin = QStringList{"u-owner"};
        // Makes F1 the one unseen file, for the unseen key and for the badge count.
        f1.notSeen = QStringList{"u-owner"};
        f1.agentId.setTargetId(agent.id);

        File f2 = mine(2, 1, 2000, 102);
        // A total price without price_1 or price_2. The total range from 4000 reaches F2 when used
        // alone, or as an alternative when both other prices are given. Next to just one of them
        // it has no effect, so price_1 with total gives F1 and not F2.
        f2.totalPrice = 5000;
        f2.room = 3;
        f2.area = 120.0;
        f2.label = 3;
        f2.districts = QStringList{"d-2"};
        f2.guardId.setTargetId(c2.id);
        f2.manualCode = "B-7";
        f2.description = "نزدیک مترو";
        // F1 has no elevator entry at all, yet elevator with value false does not find it: an
        // option that is not stored is not the same as false.
        f2.toggles = QStringList{"elevator.true"};
        FileInfo i2;
        i2.floor = 7;
        i2.unit = 10;
        i2.buildYear = 1400;
        i2.numberOfParking = 2;
        i2.floorSpace = 300.0;
        f2.infoId.setTarget(i2);
        // Private with no agent assigned, so owner and vice manager see it while the agent does
        // not.
        f2.isPrivate = true;
        f2.adStatus = AdStatus::unpublished;

        File f3 = mine(1, 2, 3000, 103);
        f3.price1 = 500;
        f3.price2 = 200;
        f3.totalPrice = 300;
        f3.room = 1;
        // In the bin, so the default rules hide it even from an exact code search for 103.
        // status.delete shows it alone, and ignore_delete shows it beside the others.
        f3.recycleBin = true;
        f3.districts = QStringList{"d-1", "d-2"};

        File f4 = mine(3, 0, 4000, 104);
        // Hidden until the draft key asks for it, and then the draft is the whole result.
        f4.draft = true;

        File f5 = mine(1, 0, 4500, 105);
        // Belongs to an unrelated account and must not turn up in any case.
        f5.userId.setTargetId(other.id);

        File f6 = mine(4, 0, 5000, 106);
        f6.label = 2;
        // Belongs to the agent's own account rather than the owner's, so it takes user_id to reach
        // it.
        f6.userId.setTargetId(agent.id);

        File f7 = mine(1, 1, 6000, 107);
        // A stored 0 lies within a range from 0, and so does a price that was never set: price_1
        // up to 10 gives F7 together with F2 and F8. Rooms work differently: an open bottom there
        // does not take files without a room.
        f7.price1 = 0;
        f7.price2 = 900;

        File f8 = mine(5, 0, 7000, 108);
        f8.isPrivate = true;
        // Private like F2 but assigned to the agent, which is what lets the agent see it.
        f8.agentId.setTargetId(agent.id);

        // The order of this list gives the names, so a new file has to be added at the end or the
        // expected lists shift.
        int n = 1;
        for (File *f : {&f1, &f2, &f3, &f4, &f5, &f6, &f7, &f8}) {
            box<File>().put(*f);
            // Named first: GCC 12 at -O3 warns falsely (-Wrestrict) on "x" + std::to_string(...).
            const std::string number = std::to_string(n++);
            names["F" + number] = f->id;
        }
    }

    // Only builds the file. Nothing is stored until the loop in SetUp, so callers can still change
    // the owner or other fields.
    File mine(std::int64_t trade, std::int64_t property, std::int64_t date, std::int64_t code) const {
        File f;
        f.userId.setTargetId(owner.id);
        f.tradeType = trade;
        f.propertyType = property;
        f.date = date;
        f.autoCode = code;
        return f;
    }

    void signInAs(Who who) {
        switch (who) {
            case Who::owner:
                signIn(owner);
                break;
            case Who::agent:
                signIn(agent);
                break;
            case Who::vice:
                signIn(vice);
                break;
            case Who::nobody:
                signIn(std::nullopt);
                break;
        }
    }

    // "@NAME" in a value stands for the local id of that fixture row.
    QString resolve(const QString &v) const {
        if (!v.startsWith(u'@')) return v;
        // at() throws for a name not in refs, so a mistyped label stops the test instead of
        // turning into a wrong id.
        return QString::number(refs.at(v.mid(1).toStdString()));
    }

    User owner, other, agent, vice;
    std::map<std::string, Id> refs;
    std::map<std::string, Id> names;
};

// Keeps an absent value apart from an empty one. The date cases use both for an open end.
struct Entry {
    Entry(const char *k, std::optional<const char *> a = std::nullopt,
          std::optional<const char *> b = std::nullopt)
        : key(k), v1(a), v2(b) {}
    const char *key;
    std::optional<const char *> v1;
    std::optional<const char *> v2;
};

// The defaults let most cases name just entries and files: owner signed in, and 0 for trade and
// property, which sets no limit.
struct Case {
    Case(std::vector<Entry> e, std::vector<const char *> x, Who w = Who::owner, std::int64_t t = 0,
         std::int64_t p = 0)
        : entries(std::move(e)), expected(std::move(x)), who(w), trade(t), property(p) {}
    std::vector<Entry> entries;
    std::vector<const char *> expected;
    Who who;
    std::int64_t trade;
    std::int64_t property;
};

TEST_F(FilterKeyTest, EveryKeySelectsItsFiles) {
    // What the owner sees unfiltered: F1 to F8 without the binned F3, the draft F4, and F5 and F6
    // of other accounts.
    const std::vector<const char *> visible{"F1", "F2", "F7", "F8"};
    // A case that expects visible shows an entry being dropped, as for a contact, city or district
    // that cannot be found. Agents differ: an unknown agent_ref acts like -1 and selects files
    // without an agent.
    const std::vector<Case> cases = {
        // Default rules: owner account, no bin, no drafts; privacy by role.
        {{}, visible},
        {{}, {"F1", "F7", "F8"}, Who::agent},
        {{}, visible, Who::vice},
        {{}, {}, Who::nobody},
        {{}, {"F1", "F7"}, Who::owner, 1},
        {{}, {"F1", "F7"}, Who::owner, 1, 1},
        {{}, {"F2"}, Who::owner, 2, 1},
        // A value_1 that is empty or absent drops the entry, whatever its key.
        {{{"draft", ""}}, visible},
        {{{"channel", std::nullopt}}, visible},
        {{{"ignore_delete", ""}}, visible},
        // Users.
        {{{"user_ref", "u-owner"}}, visible},
        {{{"user_ref", "nobody-here"}}, visible},
        {{{"user_id", "@AGENT"}}, {"F6"}},
        {{{"user_id", "99999"}}, visible},
        // Contacts, city, districts, hashtags.
        {{{"customer_ref", "c-1"}}, {"F1"}},
        {{{"customer_ref", "c-none"}}, visible},
        {{{"customer_id", "@C1"}}, {"F1"}},
        {{{"customer_id", "not a number"}}, visible},
        {{{"guard_id", "@C2"}}, {"F2"}},
        {{{"city_ref", "city-1"}}, {"F1"}},
        {{{"city_ref", "city-none"}}, visible},
        {{{"district_ref", "d-1"}}, {"F1"}},
        {{{"district_id", "@D2"}}, {"F2"}},
        {{{"district_id", "424242"}}, visible},
        {{{"district_array", "d-1#,#,#,#d-2"}}, {"F1", "F2"}},
        {{{"district_array", "#,#,#,#"}}, visible},
        {{{"district_match", "d-1"}}, {"F1", "F7", "F8"}},
        {{{"hashtag_ref", "h-1"}}, {"F1"}},
        {{{"hashtag_id", "@H1"}}, {"F1"}},
        // Agents.
        {{{"agent_ref", "u-agent"}}, {"F1", "F8"}},
        {{{"agent_ref", "-1"}}, {"F2", "F7"}},
        {{{"agent_ref", "u-nobody"}}, {"F2", "F7"}},
        {{{"agent_id", "@AGENT"}}, {"F1", "F8"}},
        // Dates: an open top runs to now, an open bottom from 0.
        {{{"date", "1500", std::nullopt}}, {"F2", "F7", "F8"}},
        {{{"date", "", "2500"}}, {"F1", "F2"}},
        {{{"date.register", "1500", ""}}, {"F2", "F7", "F8"}},
        {{{"date.register", "1000", "2000"}}, {"F1", "F2"}},
        {{{"date.register", "", "1000"}}, {"F1"}},
        // Trade range: an empty top counts as 0.
        {{{"trade_ref", "1", "2"}}, {"F1", "F2", "F7"}},
        {{{"trade_ref", "2", ""}}, {}},
        // Flags and small keys.
        {{{"unseen", "1"}}, {"F1"}},
        // A label selects its own files only: not those without one.
        {{{"label", "3"}}, {"F2"}},
        {{{"label", "1"}}, {"F1"}},
        {{{"ignore_delete", "true"}}, {"F1", "F2", "F3", "F7", "F8"}},
        {{{"quick_search", "ولیعصر"}}, {"F1"}},
        {{{"quick_search", "102"}}, {"F2"}},
        {{{"channel", "1"}}, {"F1"}},
        {{{"draft", "1"}}, {"F4"}},
        {{{"np", "2"}}, {"F2"}},
        // A plain key no rule names is a form option.
        {{{"parking", "1"}}, {"F1"}},
        {{{"elevator", "true"}}, {"F2"}},
        {{{"elevator", "false"}}, {}},
        // Status.
        {{{"status.pin", "1"}}, {"F1"}},
        {{{"status.delete", "true"}}, {"F3"}},
        {{{"status.is_private", "1"}}, {"F2", "F8"}},
        {{{"status.unknown", "1"}}, visible},
        // Codes.
        {{{"code.auto", "102"}}, {"F2"}},
        {{{"code.auto", "103"}}, {}},
        {{{"code.manual", "  A-12 "}}, {"F1"}},
        {{{"code.manual", "a-12"}}, {}},
        {{{"code.other", "1"}}, visible},
        // Info: room on the file, the rest on its FileInfo.
        {{{"info.room", "2", "3"}}, {"F1", "F2"}},
        {{{"info.room", "3", ""}}, {"F2"}},
        {{{"info.room", "", "2"}}, {"F1"}},
        {{{"info.floor_one", "5", "10"}}, {"F2"}},
        {{{"info.unit_one", "1", "5"}}, {"F1"}},
        {{{"info.build_year", "1395", ""}}, {"F2"}},
        {{{"info.floor_space", "100", "200"}}, {"F1"}},
        {{{"info.num_parking", "1"}}, {"F1"}},
        {{{"info.floor_one", "1", "10"}, {"info.unit_one", "6", "20"}}, {"F2"}},
        {{{"info.other", "1"}}, visible},
        // Measures.
        {{{"meter.area", "100", ""}}, {"F2"}},
        {{{"meter.home", "50", "70"}}, {"F1"}},
        {{{"meter.other", "1"}}, visible},
        {{{"foo.bar", "1"}}, visible},
        // Prices: a range from 0 takes files without a price; the group rules.
        {{{"price.price_1", "50", "200"}}, {"F1"}},
        {{{"price.price_1", "0", "200"}}, visible},
        {{{"price.price_1", "", "10"}}, {"F2", "F7", "F8"}},
        {{{"price.price_2", "100", ""}}, {"F7"}},
        {{{"price.total_price", "4000", ""}}, {"F2"}},
        {{{"price.price_1", "50", "200"}, {"price.price_2", "40", "60"}, {"price.total_price", "4000", ""}},
         {"F1", "F2"}},
        {{{"price.price_1", "50", "200"}, {"price.price_2", "100", ""}}, {}},
        {{{"price.price_1", "50", "200"}, {"price.total_price", "4000", ""}}, {"F1"}},
        {{{"price.price_2", "100", ""}, {"price.total_price", "4000", ""}}, {"F7"}},
        {{{"price.price_1", "50", "200"}, {"price.price_1", "1", "10"}}, {}},
        // Several entries AND together.
        {{{"district_match", "d-1"}, {"agent_ref", "u-agent"}}, {"F1", "F8"}},
    };

    for (const Case &c : cases) {
        // Must come before the query is built, because the account and privacy rules depend on who
        // is signed in.
        signInAs(c.who);
        std::vector<FilterItem> filters;
        QString label;
        for (const Entry &e : c.entries) {
            std::optional<QString> v1, v2;
            // The @ names are resolved in the first value only; a second value is passed on as
            // written.
            if (e.v1) v1 = resolve(QString::fromUtf8(*e.v1));
            if (e.v2) v2 = QString::fromUtf8(*e.v2);
            filters.push_back(item(QString::fromUtf8(e.key), v1, v2));
            label +=
                QString::fromUtf8(e.key) + u'=' + v1.value_or("<none>") + u'~' + v2.value_or("<none>") + u' ';
        }
        std::vector<Id> expected;
        for (const char *name : c.expected) expected.push_back(names.at(name));
        // Whole vectors are compared, so the ids have to be ascending whatever order the case
        // names them in.
        std::sort(expected.begin(), expected.end());
        SCOPED_TRACE(label.toStdString() + " as " + std::to_string(int(c.who)) + " trade " +
                     std::to_string(c.trade) + " property " + std::to_string(c.property));

        const FileFilterQuery q = buildFileFilterQuery(files(), c.trade, c.property, filters);
        EXPECT_EQ(idsOf(q.combined()), expected);
        // The count must agree with the query for the same filters. Mind the arguments: countFiles
        // takes property before trade, the reverse of buildFileFilterQuery.
        EXPECT_EQ(countFiles(files(), filters, c.property, c.trade), expected.size());
    }
}

TEST_F(FilterKeyTest, UnseenBadgeCountsOnlyTheUsersUnseenFiles) {
    signIn(owner);
    // The last argument narrows the count to files the signed-in user has not seen: F1 here,
    // against the four visible files when it is false.
    EXPECT_EQ(countFiles(files(), {}, 0, 0, true), 1u);
    EXPECT_EQ(countFiles(files(), {}, 0, 0, false), 4u);
    signIn(std::nullopt);
    // Without a user nothing can be unseen, so the badge is 0 even when ignore_delete is given.
    EXPECT_EQ(countFiles(files(), {item("ignore_delete", "1")}, 0, 0, true), 0u);
}

}  // namespace
}  // namespace kelvaro::test
