// Account roles, the current user, lookups, settings, and who may see a file by its code.

#include "data/db/query_properties.h"
#include "data/sync/store_access.h"
#include "db_fixture.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::db;
using namespace kelvaro::sync;

// Runs the access rules against a real store: each test saves accounts and records through the
// fixture's boxes, chooses who is signed in, then calls repository or sync functions and compares
// what comes back. local.currentUser is the shared state behind most results, so signIn has to
// come before the lookup it should affect. Users are saved first, because their ids serve as
// parent or owner links in later rows. Every test opens its own temporary store, so no rows carry
// over.
class AccessTest : public StoreTest {
protected:
    // Saves the user before returning it, so the copy handed back carries its stored id. A parent
    // of 0 leaves the account without an owner.
    User account(const QString &serverId, AccountKind kind, std::optional<AgencyUserType> role = std::nullopt,
                 Id parent = 0) {
        User u;
        u.serverId = serverId;
        u.accountKind = kind;
        u.agencyUserType = role;
        u.parentId.setTargetId(parent);
        box<User>().put(u);
        return u;
    }
    FileRepository &files() { return local.entityBox<FileRepository>(); }
    // Changes only the cached user; the current flag of stored rows stays as it was. std::nullopt
    // means nobody is signed in.
    void signIn(const std::optional<User> &u) { local.currentUser = u; }
};

// A repository can be had only after open(): closed never gets that call, while local was opened
// in SetUp.
TEST_F(AccessTest, RepositoriesNeedAnOpenStore) {
    LocalStore closed;
    EXPECT_THROW(closed.entityBox<FileRepository>(), std::logic_error);
    EXPECT_NO_THROW(local.entityBox<KelvaroPositionRepository>());
}

TEST_F(AccessTest, RolesOfEachKindOfAccount) {
    const User owner = account("o", AccountKind::user);
    const User vice = account("v", AccountKind::agent, AgencyUserType::viceManager, owner.id);
    const User secretary = account("s", AccountKind::agent, AgencyUserType::secretary, owner.id);
    const User agent = account("a", AccountKind::agent, AgencyUserType::agent, owner.id);
    // A parent takes the standalone and manager roles away from an account of kind user, yet the
    // table below expects it to remain its own owner account: parented.id, not owner.id.
    const User parented = account("p", AccountKind::user, std::nullopt, owner.id);
    // No user is saved under id 9999, so the parent link leads nowhere and the owner lookup has to
    // come back empty.
    const User orphan = account("x", AccountKind::agent, AgencyUserType::agent, 9999);

    struct Case {
        const char *name;
        std::optional<User> user;
        bool standalone, manager, secretary;
        std::optional<Id> owner;
    };
    const Case cases[] = {
        {"nobody", std::nullopt, false, false, false, std::nullopt},
        {"owner", owner, true, true, false, owner.id},
        {"vice manager", vice, false, true, false, owner.id},
        {"secretary", secretary, false, false, true, owner.id},
        {"agent", agent, false, false, false, owner.id},
        {"user with a parent", parented, false, false, false, parented.id},
        {"member of a missing owner", orphan, false, false, false, std::nullopt},
    };
    auto &repo = files();
    for (const Case &c : cases) {
        signIn(c.user);
        EXPECT_EQ(repo.isStandaloneUser(), c.standalone) << c.name;
        EXPECT_EQ(repo.isManagerRole(), c.manager) << c.name;
        EXPECT_EQ(repo.isSecretaryRole(), c.secretary) << c.name;
        // Reduced to an optional id, so that a missing owner and a wrong owner both fail the same
        // comparison.
        auto found = repo.ownerAccountOf();
        EXPECT_EQ(found ? std::optional<Id>(found->id) : std::nullopt, c.owner) << c.name;
    }
    // A user passed explicitly wins over the current one.
    signIn(agent);
    // The signed-in agent is no manager, so true can come only from the argument.
    EXPECT_TRUE(repo.isManagerRole(owner));
}

// Two owners each have a member "m", so a server id alone does not identify a user; the kind and
// the owner account decide as well.
TEST_F(AccessTest, UsersByServerIdAndKind) {
    const User owner = account("o", AccountKind::user);
    const User otherOwner = account("o2", AccountKind::user);
    const User member = account("m", AccountKind::agent, AgencyUserType::agent, owner.id);
    const User sameElsewhere = account("m", AccountKind::agent, AgencyUserType::agent, otherOwner.id);
    const User ownerless = account("n", AccountKind::agent, AgencyUserType::agent, 0);
    auto &repo = files();

    signIn(member);
    EXPECT_EQ(repo.findUserByServerId("o", AccountKind::user)->id, owner.id);
    // No owner is passed, so the signed-in member's owner sets the scope and the "m" under "o2" is
    // not returned. The next line reaches that one by naming its owner.
    EXPECT_EQ(repo.findUserByServerId("m", AccountKind::agent)->id, member.id);
    EXPECT_EQ(repo.findUserByServerId("m", AccountKind::agent, otherOwner.id)->id, sameElsewhere.id);
    // A known server id with the wrong kind finds nothing. The two checks after it show that kind
    // unknown is no wildcard and that "M" does not match "m".
    EXPECT_FALSE(repo.findUserByServerId("m", AccountKind::user));
    EXPECT_FALSE(repo.findUserByServerId("o", AccountKind::unknown));
    EXPECT_FALSE(repo.findUserByServerId("M", AccountKind::agent));

    // With nobody signed in, only the member saved with parent 0 is found; both "m" rows have
    // owners and stay out.
    signIn(std::nullopt);
    EXPECT_EQ(repo.findUserByServerId("n", AccountKind::agent)->id, ownerless.id);
    EXPECT_FALSE(repo.findUserByServerId("m", AccountKind::agent));
}

TEST_F(AccessTest, CurrentUserFromCacheOrStore) {
    User stored = account("c", AccountKind::user);
    stored.current = true;
    // stored already has an id from account(), so this put updates that row instead of adding a
    // second user.
    box<User>().put(stored);
    EXPECT_EQ(files().cachedCurrentUser()->id, stored.id);  // loaded into the empty cache

    const User other = account("x", AccountKind::user);
    signIn(other);
    EXPECT_EQ(currentUser(local)->id, other.id);
    // Passing false bypasses the cached user and reads the row flagged as current. The next line
    // checks that this read leaves the cache on other.
    EXPECT_EQ(currentUser(local, false)->id, stored.id);
    EXPECT_EQ(local.currentUser->id, other.id);
    EXPECT_EQ(currentOwnerUser(local)->id, other.id);
}

// Who finds a file by its code: the owner and a vice manager always; a secretary or an agent
// only through a binder open to them in a cabinet open to them, and a private file only when
// they are its agent.
TEST_F(AccessTest, VisibilityOfFilesByCode) {
    const User owner = account("owner", AccountKind::user);
    const User vice = account("vice", AccountKind::agent, AgencyUserType::viceManager, owner.id);
    const User secretary = account("sec", AccountKind::agent, AgencyUserType::secretary, owner.id);
    const User agent = account("agt", AccountKind::agent, AgencyUserType::agent, owner.id);
    const User colleague = account("col", AccountKind::agent, AgencyUserType::agent, owner.id);

    Kelvaro binder;
    binder.userId.setTargetId(owner.id);
    // Every file below has property type 1, so the trade type alone decides whether it falls into
    // this binder: 1 does, 2 does not.
    binder.tradeType = 1;
    binder.propertyType = 1;
    // Access lists hold server ids of members. The colleague's "col" is in neither the binder's
    // list nor the cabinet's.
    binder.access = QStringList{"vice", "sec", "agt"};
    Shelves shelf;
    shelf.userId.setTargetId(owner.id);
    shelf.access = QStringList{"vice", "sec", "agt"};
    // The binder gets no put of its own; it reaches the store through this relation when the shelf
    // is saved.
    shelf.kelvaros.add(binder);
    box<Shelves>().put(shelf);

    struct Made {
        std::int64_t code, tradeType;
        bool isPrivate;
        Id agentId;
    };
    // Odd codes fit the binder and even ones do not. Codes 1 and 2 are not private, 3 and 4 are
    // private to the colleague, 5 and 6 are private to the agent.
    for (const Made &m :
         {Made{1, 1, false, 0}, Made{2, 2, false, 0}, Made{3, 1, true, colleague.id},
          Made{4, 2, true, colleague.id}, Made{5, 1, true, agent.id}, Made{6, 2, true, agent.id}}) {
        File f;
        f.userId.setTargetId(owner.id);
        f.autoCode = m.code;
        f.tradeType = m.tradeType;
        f.propertyType = 1;
        f.isPrivate = m.isPrivate;
        f.agentId.setTargetId(m.agentId);
        box<File>().put(f);
    }

    // Columns: code 1 (open binder), 2 (no binder), 3 (private, open binder), 4 (private, no
    // binder), 5 (private to this agent, open binder), 6 (private to this agent, no binder).
    struct Row {
        const char *who;
        User user;
        // Indexed by code - 1, so code 6 reads finds[5]. A new file needs a wider array, a new
        // column in each row and a higher loop limit.
        std::array<bool, 6> finds;
    };
    // The secretary and the agent differ only at code 5, where the binder is open to both but the
    // file is private to the agent. Code 6 shows that being its agent is not enough without a
    // binder.
    const Row matrix[] = {
        {"owner", owner, {true, true, true, true, true, true}},
        {"vice manager", vice, {true, true, true, true, true, true}},
        {"secretary", secretary, {true, false, false, false, false, false}},
        {"agent", agent, {true, false, false, false, true, false}},
    };
    for (const Row &row : matrix) {
        signIn(row.user);
        for (int code = 1; code <= 6; ++code) {
            auto found = findAccessibleFileByCode(files(), code);
            EXPECT_EQ(found.has_value(), row.finds[code - 1]) << row.who << ", code " << code;
            if (found) {
                EXPECT_EQ(found->autoCode, code);
            }
        }
    }

    // A cabinet closed to the agent hides the binder inside it.
    auto closedShelf = box<Shelves>().get(shelf.id);
    // The binder itself still lists "agt"; only the cabinet drops it. Code 1, which the agent
    // could find a moment ago, must now be hidden, since both levels have to be open.
    closedShelf->access = QStringList{"vice"};
    box<Shelves>().put(*closedShelf);
    signIn(agent);
    EXPECT_FALSE(findAccessibleFileByCode(files(), 1));
    signIn(owner);
    // Text that is not a number gives an empty result instead of an exception.
    EXPECT_FALSE(findRecordByIdText(files(), "abc"));
    EXPECT_TRUE(findRecordByIdText(files(), "2"));
    // With nobody signed in, even a file that is not private and lies in a binder is not found.
    signIn(std::nullopt);
    EXPECT_FALSE(findAccessibleFileByCode(files(), 1));
}

TEST_F(AccessTest, ContactsByMobileStayInTheOwnerAccount) {
    const User owner = account("o", AccountKind::user);
    const User other = account("o2", AccountKind::user);
    signIn(owner);
    Contact mine, theirs, noMobile;
    mine.userId.setTargetId(owner.id);
    mine.mobile = "0911";
    mine.mobile2 = "0935";
    theirs.userId.setTargetId(other.id);
    theirs.mobile = "0912";
    noMobile.userId.setTargetId(owner.id);
    noMobile.fullName = "بی‌شماره";
    // Goes through pointers so that put works on the originals and their ids are set for the
    // checks below.
    for (Contact *c : {&mine, &theirs, &noMobile}) box<Contact>().put(*c);

    auto &contacts = local.entityBox<ContactRepository>();
    // "0935" is the second number of mine, so the lookup has to cover mobile2 too.
    EXPECT_EQ(findContactByMobile(contacts, QString("0935"))->id, mine.id);
    // The number exists, but its contact belongs to the other owner.
    EXPECT_FALSE(findContactByMobile(contacts, QString("0912")));
    // An absent number is a search value of its own: it finds the contact saved without a mobile
    // rather than nothing.
    EXPECT_EQ(findContactByMobile(contacts, std::nullopt)->id, noMobile.id);
}

TEST_F(AccessTest, ContactChangesReachItsFiles) {
    Contact c;
    c.serverId = "c1";
    c.fullName = "علی";
    c.mobile = "0912";
    box<Contact>().put(c);
    File f, unrelated;
    f.customerId.setTargetId(c.id);
    box<File>().put(f);
    box<File>().put(unrelated);
    // Copies the contact's name and mobile into the files that have it as customer. The results
    // are read back from the store, because f in memory is not updated.
    filesOfRecord(files(), "c1");
    // A server id that no record has must pass without an exception.
    filesOfRecord(files(), "nobody");
    EXPECT_EQ(box<File>().get(f.id)->customerName, QString("علی"));
    EXPECT_EQ(box<File>().get(f.id)->customerMobile, QString("0912"));
    EXPECT_FALSE(box<File>().get(unrelated.id)->customerName.has_value());
}

TEST_F(AccessTest, SettingsDefaultsAndTheStoredRow) {
    auto &settings = local.entityBox<SettingsRepository>();
    // With no row stored, the defaults are returned but not saved, as the count of 0 confirms.
    const Settings unsaved = getSettings(settings);
    EXPECT_EQ(unsaved.wallpaper, 17);
    EXPECT_EQ(unsaved.numOfWallpapers, 18);
    EXPECT_FALSE(unsaved.binderListType.has_value());
    EXPECT_EQ(box<Settings>().count(), 0u);

    defaultSettings(settings);
    // The second call must keep the row made by the first, so the count stays at 1.
    defaultSettings(settings);
    // Stops the test on a wrong count, because front() on an empty vector is undefined.
    ASSERT_EQ(box<Settings>().count(), 1u);
    auto row = box<Settings>().getAll().front();
    EXPECT_EQ(row.binderListType, BinderListType::normal);
    EXPECT_TRUE(row.openStartingDoor);
    auto tmpl = row.fileItemTemplateId.target();
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(tmpl->shade500, QString("#2196f3"));
    EXPECT_TRUE(tmpl->marquee);
    EXPECT_EQ(getSettings(settings).id, row.id);
}

TEST_F(AccessTest, FilterItemsNamingUsersAndUnknownKeys) {
    const User owner = account("o", AccountKind::user);
    const User stranger = account("s", AccountKind::user);
    const User member = account("m", AccountKind::agent, AgencyUserType::agent, owner.id);
    signIn(owner);
    File mine, theirs, toggled, members;
    mine.userId.setTargetId(owner.id);
    theirs.userId.setTargetId(stranger.id);
    toggled.userId.setTargetId(owner.id);
    toggled.toggles = QStringList{"parking.5"};
    members.userId.setTargetId(member.id);
    for (File *f : {&mine, &theirs, &toggled, &members}) box<File>().put(*f);

    // Returns ids in the order the query yields them, and the expected vectors rely on it: mine
    // comes before toggled.
    auto ids = [&](std::vector<FilterItem> items) {
        const auto q = buildFileFilterQuery(files(), 0, 0, items);
        std::vector<Id> out;
        for (const File &f : box<File>().find(q.combined())) out.push_back(f.id);
        return out;
    };
    auto item = [](QString key, std::optional<QString> v1, std::optional<QString> v2 = std::nullopt) {
        FilterItem i;
        i.key = std::move(key);
        i.value.value1 = std::move(v1);
        i.value.value2 = std::move(v2);
        return i;
    };
    // The default scope is the owner's own files. The stranger's file is outside it, and so is the
    // member's, although that member belongs to the owner.
    const std::vector<Id> both{mine.id, toggled.id};
    EXPECT_EQ(ids({}), both);
    // Naming another account's user keeps the owner scope.
    EXPECT_EQ(ids({item("user_ref", "s")}), both);
    // user_ref names a user by server id, user_id by local id written as text. For a stranger both
    // are ignored rather than giving an empty result.
    EXPECT_EQ(ids({item("user_id", QString::number(stranger.id))}), both);
    EXPECT_EQ(ids({item("user_ref", "o")}), both);
    // A member row under the owner does widen it.
    EXPECT_EQ(ids({item("user_id", QString::number(member.id))}), std::vector<Id>{members.id});
    // An unknown key, like a known key with an empty value, adds no condition, so the result
    // equals that of no filter.
    EXPECT_EQ(ids({item("no.such_key", "1")}), both);
    EXPECT_EQ(ids({item("parking", "")}), both);
    // Key and value together match the toggle entry "parking.5".
    EXPECT_EQ(ids({item("parking", "5")}), std::vector<Id>{toggled.id});
}

TEST_F(AccessTest, QuickSearchTakesPersianDigits) {
    const User owner = account("o", AccountKind::user);
    signIn(owner);
    File byAddress, byCode, neither;
    byAddress.address = "خیابان 12";
    byCode.autoCode = 12;
    neither.address = "خیابان 13";
    for (File *f : {&byAddress, &byCode, &neither}) box<File>().put(*f);
    std::vector<Id> found;
    // The Persian digits have to match the Latin "12" in one file's address and the number 12 in
    // another's code. These files have no user, yet they are found, so this condition does not
    // limit results to the signed-in owner.
    for (const File &f : box<File>().find(quickSearchCondition(files(), QStringLiteral("۱۲"))))
        found.push_back(f.id);
    EXPECT_EQ(found, (std::vector<Id>{byAddress.id, byCode.id}));
    // A Latin spelling does not match the Persian word that stands in two of the addresses.
    EXPECT_EQ(box<File>().count(quickSearchCondition(files(), QStringLiteral("KHIABAN"))), 0u);
}

}  // namespace
}  // namespace kelvaro::test
