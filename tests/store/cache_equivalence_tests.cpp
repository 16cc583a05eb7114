// The column cache, its per-value row marks and its sorted rows against a plain scan: a random
// workload of puts, updates, removals and a reset, and after each step every count and page of a
// set of random conditions, compared with the same store read record by record and judged here.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

#include "data/db/store_model.h"
#include "store_test_util.h"

using namespace kelvaro::store;
using namespace kelvaro::test;
using kelvaro::db::modelEntity;

namespace {

using Strings = std::vector<std::string>;

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "x" + std::to_string(...).
std::string joined(std::string head, const std::string &tail) {
    head += tail;
    return head;
}
std::string numbered(const char *head, uint64_t n) {
    return joined(head, std::to_string(n));
}

// ---- the plain answer: every record, judged by the condition's own rules

struct Row {
    uint64_t id;
    Fields fields;
};

std::vector<Row> allRows(Box &box, Transaction &txn) {
    std::vector<Row> rows;
    box.visitAll(txn, [&](uint64_t id, const RecordView &rec) {
        rows.push_back({id, readFields(box.entity(), rec)});
        return true;
    });
    return rows;
}

template <class T>
bool compare(ConditionOp op, T v, T a, T b) {
    switch (op) {
        case ConditionOp::Equal:
            return v == a;
        case ConditionOp::Greater:
            return v > a;
        case ConditionOp::GreaterOrEqual:
            return v >= a;
        case ConditionOp::Less:
            return v < a;
        case ConditionOp::LessOrEqual:
            return v <= a;
        case ConditionOp::Between:
            return v >= a && v <= b;
        default:
            return false;
    }
}

bool holds(const EntityModel &e, const ConditionNode &node, const Row &row) {
    switch (node.kind) {
        case ConditionNode::Kind::All:
            return std::all_of(node.children.begin(), node.children.end(),
                               [&](const Condition &c) { return holds(e, c.node(), row); });
        case ConditionNode::Kind::Any:
            return std::any_of(node.children.begin(), node.children.end(),
                               [&](const Condition &c) { return holds(e, c.node(), row); });
        case ConditionNode::Kind::Link:
            return false;  // not used here
        case ConditionNode::Kind::Leaf:
            break;
    }
    const PropertyModel *p = e.property(node.propertyId);
    if (p->flags & PropertyFlags::ID) {
        if (node.op == ConditionOp::IsNull) return false;
        if (node.op == ConditionOp::NotNull) return true;
        return compare<int64_t>(node.op, int64_t(row.id), node.int1, node.int2);
    }
    auto it = row.fields.find(p->name);
    if (node.op == ConditionOp::IsNull) return it == row.fields.end();
    if (node.op == ConditionOp::NotNull) return it != row.fields.end();
    if (it == row.fields.end()) return false;
    const Value &v = it->second;
    switch (p->type) {
        case PropertyType::Bool:
            return compare<int64_t>(node.op, std::get<bool>(v) ? 1 : 0, node.int1, node.int2);
        case PropertyType::Long:
        case PropertyType::Relation:
            return compare<int64_t>(node.op, std::get<int64_t>(v), node.int1, node.int2);
        case PropertyType::Double:
            return compare<double>(node.op, std::get<double>(v), node.real1, node.real2);
        case PropertyType::String: {
            const auto &s = std::get<std::string>(v);
            if (node.op == ConditionOp::Equal) return s == node.text;
            if (node.op == ConditionOp::Contains) return s.find(node.text) != std::string::npos;
            return false;
        }
        case PropertyType::StringVector: {
            const auto &list = std::get<Strings>(v);
            return std::find(list.begin(), list.end(), node.text) != list.end();
        }
    }
    return false;
}

struct Page {
    std::optional<std::string> orderBy;  // an integer property
    bool descending = false;
    uint64_t offset = 0, limit = 0;
};

// Missing values first ascending and last descending; equal values in id order.
std::vector<uint64_t> plainAnswer(const EntityModel &e, const std::vector<Row> &rows, const Condition &c,
                                  const Page &page) {
    std::vector<const Row *> hits;
    for (const Row &r : rows) {
        if (holds(e, c.node(), r)) hits.push_back(&r);
    }
    if (page.orderBy) {
        const std::string &name = *page.orderBy;
        auto value = [&](const Row *r) -> std::optional<int64_t> {
            auto it = r->fields.find(name);
            if (it == r->fields.end()) return std::nullopt;
            if (auto *b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
            return std::get<int64_t>(it->second);
        };
        std::stable_sort(hits.begin(), hits.end(), [&](const Row *a, const Row *b) {
            const auto va = value(a), vb = value(b);
            if (va.has_value() != vb.has_value()) return page.descending ? va.has_value() : vb.has_value();
            if (va && *va != *vb) return page.descending ? *va > *vb : *va < *vb;
            return false;
        });
    }
    std::vector<uint64_t> ids;
    for (size_t i = page.offset; i < hits.size() && (!page.limit || ids.size() < page.limit); ++i)
        ids.push_back(hits[i]->id);
    return ids;
}

// ---- the random workload

struct Props {
    const EntityModel &e = modelEntity("File");
    IntegerProperty id{e, "id"};
    IntegerProperty tradeType{e, "tradeType"};
    IntegerProperty propertyType{e, "propertyType"};
    IntegerProperty label{e, "label"};
    IntegerProperty date{e, "date"};
    IntegerProperty price1{e, "price1"};
    IntegerProperty autoCode{e, "autoCode"};
    BoolProperty isPrivate{e, "isPrivate"};
    BoolProperty draft{e, "draft"};
    BoolProperty recycleBin{e, "recycleBin"};
    RelationProperty userId{e, "userId"};
    RelationProperty agentId{e, "agentId"};
    TextProperty address{e, "address"};
    TextListProperty districts{e, "districts"};
    TextListProperty notSeen{e, "notSeen"};
};

class Workload {
public:
    explicit Workload(uint32_t seed) : rng_(seed) {}

    int pick(int n) { return int(rng_() % uint32_t(n)); }

    Fields file() {
        Fields f;
        f["tradeType"] = int64_t(1 + pick(8));
        f["propertyType"] = int64_t(1 + pick(5));
        if (pick(5)) f["label"] = int64_t(pick(4));
        // Few dates, so equal values and their id order matter.
        if (pick(8)) f["date"] = int64_t(1000 + pick(300));
        f["price1"] = int64_t(pick(1000)) * 1000;
        f["autoCode"] = int64_t(pick(100000));
        f["isPrivate"] = pick(4) == 0;
        if (pick(6)) f["draft"] = pick(10) == 0;
        f["recycleBin"] = pick(12) == 0;
        f["userId"] = int64_t(1 + pick(2));
        f["agentId"] = int64_t(pick(3));
        const std::string street = std::to_string(pick(40));
        if (pick(5)) f["address"] = joined("کوچه ", street);
        if (pick(3)) f["districts"] = Strings{numbered("d", uint64_t(pick(6)))};
        if (pick(4) == 0) f["notSeen"] = Strings{"u1"};
        return f;
    }

    Condition leaf(const Props &p) {
        switch (pick(14)) {
            case 0:
                return p.tradeType.equals(1 + pick(8));
            case 1:
                return p.propertyType.equals(1 + pick(5));
            case 2:
                return p.label.equals(pick(4));
            case 3:
                return p.label.isNull();
            case 4:
                return p.isPrivate.equals(pick(2) == 0);
            case 5:
                return p.draft.equals(false);
            case 6:
                return p.recycleBin.equals(pick(2) == 0);
            case 7:
                return p.userId.equals(1 + pick(2));
            case 8:
                return p.agentId.equals(pick(3));
            case 9:
                return p.districts.containsElement(numbered("d", uint64_t(pick(6))));
            case 10:
                return p.notSeen.containsElement("u1");
            case 11: {
                const int64_t low = int64_t(pick(1000)) * 1000;
                return p.price1.between(low, low + int64_t(pick(400)) * 1000);
            }
            case 12:
                return p.address.contains(std::to_string(pick(40)));
            default:
                return p.tradeType.between(1 + pick(4), 4 + pick(4));
        }
    }

    // The shapes the file lists build: an AND of a lower id bound, defaults and filters, with
    // an OR or two among them.
    Condition condition(const Props &p) {
        std::vector<Condition> parts{p.id.greaterThan(0)};
        const int n = 1 + pick(5);
        for (int i = 0; i < n; ++i) {
            if (pick(4) == 0) {
                parts.push_back(any({leaf(p), leaf(p), pick(2) ? leaf(p) : p.label.isNull()}));
            } else {
                parts.push_back(leaf(p));
            }
        }
        return all(parts);
    }

private:
    std::mt19937 rng_;
};

class CacheEquivalence : public ::testing::Test {
protected:
    void SetUp() override {
        store = openModelStore(freshStoreFolder());
        box = &store->box("File");
        for (uint32_t i = 0; i < 6; ++i) conditions.push_back(work.condition(p));
    }

    // Every condition, counted and paged several ways, in one transaction, against the plain
    // answer from that transaction's own records.
    void checkAll(Transaction &txn, const std::string &step) {
        SCOPED_TRACE(step);
        const auto rows = allRows(*box, txn);
        const std::vector<Page> pages = {
            {},
            {"date", true, 0, 20},
            {"date", false, 0, 20},
            {"date", true, 40, 25},
            {"label", true, 0, 30},
            {"label", false, 5, 30},
            {"tradeType", true, 0, 1},
            {"isPrivate", false, 0, 10},
            {"userId", true, 300, 100},
        };
        for (size_t c = 0; c < conditions.size(); ++c) {
            SCOPED_TRACE(numbered("condition ", c));
            const Condition &cond = conditions[c];
            EXPECT_EQ(box->query(cond).count(txn), plainAnswer(box->entity(), rows, cond, {}).size());
            for (const Page &page : pages) {
                SCOPED_TRACE(joined(page.orderBy.value_or("no order"), page.descending ? " desc" : " asc") +
                             numbered(" from ", page.offset));
                Query q = box->query(cond);
                if (page.orderBy) q.orderBy(IntegerOrBool(*page.orderBy), page.descending);
                q.offset(page.offset).limit(page.limit);
                ASSERT_EQ(q.findIds(txn), plainAnswer(box->entity(), rows, cond, page));
            }
        }
    }

    void checkAll(const std::string &step) {
        Transaction txn = store->beginRead();
        checkAll(txn, step);
    }

    const PropertyHandle &IntegerOrBool(const std::string &name) {
        if (name == "date") return p.date;
        if (name == "label") return p.label;
        if (name == "tradeType") return p.tradeType;
        if (name == "userId") return p.userId;
        return p.isPrivate;
    }

    std::vector<uint64_t> storedIdsIn(Transaction &txn) { return box->allIds(txn); }

    void repeatedCountsFollowChanges(size_t cacheBytes);

    std::vector<uint64_t> storedIds() {
        Transaction txn = store->beginRead();
        return box->allIds(txn);
    }

    void putNew(Transaction &txn, int n) {
        for (int i = 0; i < n; ++i) putFields(*store, txn, "File", 0, work.file());
    }

    void updateSome(Transaction &txn, const std::vector<uint64_t> &ids, int n) {
        for (int i = 0; i < n && !ids.empty(); ++i)
            putFields(*store, txn, "File", ids[size_t(work.pick(int(ids.size())))], work.file());
    }

    std::unique_ptr<Store> store;
    Box *box = nullptr;
    Props p;
    Workload work{20261231};
    std::vector<Condition> conditions;
};

TEST_F(CacheEquivalence, RandomWorkloadAgreesWithPlainScan) {
    store->write([&](Transaction &txn) { putNew(txn, 6000); });
    checkAll("filled");  // fills the cache, its marks and its sorted rows
    checkAll("again, from the cache");

    for (int round = 0; round < 4; ++round) {
        const std::string r = joined(numbered("round ", uint64_t(round)), ": ");
        // One live update, a few, and a batch too big to follow row by row.
        auto ids = storedIds();
        store->write([&](Transaction &txn) { updateSome(txn, ids, 1); });
        checkAll(r + "one update");
        store->write([&](Transaction &txn) { putNew(txn, 1); });
        checkAll(r + "one new file at the end");
        store->write([&](Transaction &txn) {
            updateSome(txn, ids, 5);
            putNew(txn, 3);
        });
        checkAll(r + "a few updates and new files");
        store->write([&](Transaction &txn) {
            updateSome(txn, ids, 80);
            putNew(txn, 90);
        });
        checkAll(r + "a large batch");

        // Removals: the last row, one in the middle, then many.
        ids = storedIds();
        store->write([&](Transaction &txn) { box->remove(txn, ids.back()); });
        checkAll(r + "last file removed");
        store->write([&](Transaction &txn) { box->remove(txn, ids[ids.size() / 2]); });
        checkAll(r + "a middle file removed");
        ids = storedIds();
        store->write([&](Transaction &txn) {
            for (int i = 0; i < 40; ++i) box->remove(txn, ids[size_t(work.pick(int(ids.size())))]);
        });
        checkAll(r + "many removed");

        // A write transaction that changed the box answers from its own records.
        store->write([&](Transaction &txn) {
            updateSome(txn, ids, 3);
            checkAll(txn, r + "inside a write");
        });

        // An older snapshot keeps its own rows while the cache moves on.
        Transaction old = store->beginRead();
        store->write([&](Transaction &txn) { putNew(txn, 2); });
        checkAll(r + "after the snapshot's commit");
        checkAll(old, r + "the older snapshot");
    }

    // A reset empties everything; the store fills again from nothing.
    store->write([&](Transaction &txn) { box->removeAll(txn); });
    checkAll("reset");
    store->write([&](Transaction &txn) { putNew(txn, 5000); });
    checkAll("filled after the reset");
    store->write([&](Transaction &txn) { putNew(txn, 1); });
    checkAll("one more after the reset");
}

// The counts the screens ask again and again (binder tiles and their unseen badges, list
// tabs, an agent's shared binders as one OR, a quick search), each asked twice so its ranges
// get marks of their own, against the plain answer, over a seeded run of edits, moves from one
// binder's kinds and prices into another's, removals anywhere, new files, reopenings and aborted
// writes; with a given budget of the column cache.
void CacheEquivalence::repeatedCountsFollowChanges(size_t cacheBytes) {
    const std::string folder = store->directory();
    box = nullptr;
    store.reset();
    store = openModelStore(folder, cacheBytes);
    box = &store->box("File");
    auto binder = [&](int64_t trade, int64_t property, std::vector<Condition> filters) {
        std::vector<Condition> parts{p.id.greaterThan(0), p.tradeType.equals(trade),
                                     p.propertyType.equals(property)};
        parts.insert(parts.end(), filters.begin(), filters.end());
        parts.push_back(p.recycleBin.equals(false));
        parts.push_back(p.userId.equals(1));
        parts.push_back(p.draft.equals(false));
        return all(parts);
    };
    const Condition priced = p.price1.between(200000, 600000) || p.price1.isNull();
    const std::vector<Condition> counts = {
        binder(1, 1, {}),
        binder(2, 1, {priced}),
        binder(1, 2, {p.price1.greaterOrEqual(500000)}),
        binder(1, 1, {p.price1.lessThan(300000), p.notSeen.containsElement("u1")}),
        // Up to a moment after every stored date, as a range open at the top is asked.
        binder(3, 1, {p.date.between(1100, int64_t(1) << 60)}),
        binder(2, 3, {p.date.greaterThan(1200), p.label.equals(2)}),
        binder(4, 2, {any({p.districts.containsElement("d1"), p.districts.containsElement("d4")})}),
        binder(1, 3, {p.autoCode.between(10000, 60000)}),
        binder(2, 2, {any({p.address.contains("1"), p.autoCode.equals(4242)})}),
        binder(1, 1, {any({p.address.contains("کوچه 1"), p.autoCode.equals(4242)})}),
        any({binder(1, 1, {priced}), binder(2, 2, {}), binder(5, 1, {p.price1.between(0, 100000)})}),
        all({p.id.greaterThan(0), p.tradeType.between(1, 4), p.price1.lessOrEqual(700000),
             p.isPrivate.equals(false)}),
    };
    // A binder with a filter on the file's details (a link to its FileInfo row), judged apart.
    const EntityModel &infoEntity = modelEntity("FileInfo");
    const IntegerProperty floor(infoEntity, "floor");
    const RelationProperty infoId(p.e, "infoId");
    const Condition linkedPart = binder(1, 1, {});
    const Condition linked = linkedPart && infoId.link(floor.between(3, 8));
    auto answers = [&](Transaction &txn) {
        const auto rows = allRows(*box, txn);
        std::vector<uint64_t> out;
        for (const Condition &c : counts) out.push_back(plainAnswer(box->entity(), rows, c, {}).size());
        std::map<uint64_t, int64_t> floors;
        store->box("FileInfo").visitAll(txn, [&](uint64_t id, const RecordView &rec) {
            const Fields f = readFields(infoEntity, rec);
            if (auto it = f.find("floor"); it != f.end()) floors[id] = std::get<int64_t>(it->second);
            return true;
        });
        uint64_t n = 0;
        for (const Row &r : rows) {
            auto target = r.fields.find("infoId");
            if (!holds(p.e, linkedPart.node(), r) || target == r.fields.end()) continue;
            auto floorOf = floors.find(uint64_t(std::get<int64_t>(target->second)));
            n += floorOf != floors.end() && floorOf->second >= 3 && floorOf->second <= 8;
        }
        out.push_back(n);
        return out;
    };
    auto check = [&](const std::string &step) -> std::vector<uint64_t> {
        SCOPED_TRACE(step);
        Transaction txn = store->beginRead();
        const auto expected = answers(txn);
        for (size_t c = 0; c < counts.size(); ++c) {
            SCOPED_TRACE(numbered("count ", c));
            for (int ask = 0; ask < 2; ++ask) EXPECT_EQ(box->query(counts[c]).count(txn), expected[c]);
        }
        for (int ask = 0; ask < 2; ++ask) EXPECT_EQ(box->query(linked).count(txn), expected.back());
        return expected;
    };
    auto moveSome = [&](Transaction &txn, const std::vector<uint64_t> &ids, int n) {
        for (int i = 0; i < n && !ids.empty(); ++i) {
            const uint64_t id = ids[size_t(work.pick(int(ids.size())))];
            auto rec = box->get(txn, id);
            if (!rec) continue;
            Fields f = readFields(box->entity(), *rec);
            f.erase("id");
            f["tradeType"] = int64_t(1 + work.pick(5));
            f["propertyType"] = int64_t(1 + work.pick(3));
            if (work.pick(4) == 0)
                f.erase("price1");
            else
                f["price1"] = int64_t(work.pick(1000)) * 1000;
            if (work.pick(3) == 0) f["date"] = int64_t(1000 + work.pick(300));
            if (work.pick(3) == 0) f["infoId"] = int64_t(1 + work.pick(200));
            putFields(*store, txn, "File", id, f);
            if (work.pick(4) == 0)
                putFields(*store, txn, "FileInfo", uint64_t(1 + work.pick(200)),
                          {{"floor", int64_t(work.pick(12))}});
        }
    };
    auto removeSome = [&](Transaction &txn, const std::vector<uint64_t> &ids, int n) {
        for (int i = 0; i < n && !ids.empty(); ++i) box->remove(txn, ids[size_t(work.pick(int(ids.size())))]);
    };

    store->write([&](Transaction &txn) {
        for (int i = 0; i < 200; ++i)
            putFields(*store, txn, "FileInfo", 0, {{"floor", int64_t(work.pick(12))}});
        putNew(txn, 4000);
        moveSome(txn, storedIdsIn(txn), 3000);
    });
    check("filled");
    for (int step = 0; step < 40; ++step) {
        const auto ids = storedIds();
        const int kind = work.pick(6);
        const std::string name = numbered("step ", uint64_t(step)) + numbered(", kind ", uint64_t(kind));
        switch (kind) {
            case 0:
                store->write([&](Transaction &txn) { updateSome(txn, ids, 1 + work.pick(4)); });
                break;
            case 1:
                store->write([&](Transaction &txn) { moveSome(txn, ids, 1 + work.pick(6)); });
                break;
            case 2:
                store->write([&](Transaction &txn) { removeSome(txn, ids, 1 + work.pick(3)); });
                break;
            case 3:
                store->write([&](Transaction &txn) {
                    putNew(txn, 1 + work.pick(3));
                    moveSome(txn, ids, 2);
                    removeSome(txn, ids, 1);
                });
                break;
            case 4: {
                // Changed and removed inside, then rolled back: the counts stay as they were.
                Transaction before = store->beginRead();
                const auto was = answers(before);
                before.abort();
                {
                    Transaction txn = store->beginWrite();
                    moveSome(txn, ids, 5);
                    removeSome(txn, ids, 3);
                    putNew(txn, 2);
                    txn.abort();
                }
                ASSERT_EQ(check(name), was);
                ASSERT_FALSE(HasFailure());
                continue;
            }
            default: {
                box = nullptr;
                store.reset();
                store = openModelStore(folder, cacheBytes);
                box = &store->box("File");
                break;
            }
        }
        check(name);
        ASSERT_FALSE(HasFailure());
    }
}

TEST_F(CacheEquivalence, RepeatedCountsFollowEditsMovesRemovalsReopeningAndAbortedWrites) {
    repeatedCountsFollowChanges(StoreOptions{}.columnCacheBytes);
}

// A budget that holds the numbers a count reads but not the address with them, as a million
// files' texts do not fit: its searches are answered from the records the substring index names.
TEST_F(CacheEquivalence, RepeatedCountsWithTheTextsLeftOutOfTheCache) {
    repeatedCountsFollowChanges(size_t(170) << 10);
}

// Another process writes to the same store between two counts: the counts, asked again and
// their marks kept, see its changes.
TEST(CacheAcrossProcesses, CountsSeeAnotherProcesssWrites) {
    const std::string folder = freshStoreFolder();
    { openModelStore(folder); }
    int go[2], done[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(done), 0);
    // Forked before this process opens the store, so the child may open it too.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char c;
        if (read(go[0], &c, 1) != 1) _exit(3);
        try {
            auto other = openModelStore(folder);
            Box &files = other->box("File");
            other->write([&](Transaction &txn) {
                const auto ids = files.allIds(txn);
                for (size_t i = 0; i < ids.size(); i += 7) files.remove(txn, ids[i]);
                for (size_t i = 3; i < ids.size(); i += 5)
                    putFields(*other, txn, "File", ids[i],
                              {{"label", int64_t(1)}, {"price1", int64_t(5000)}, {"isPrivate", false}});
                for (int i = 0; i < 50; ++i) putFields(*other, txn, "File", 0, {{"label", int64_t(1)}});
            });
        } catch (...) {
            _exit(2);
        }
        const char one = 1;
        _exit(write(done[1], &one, 1) == 1 ? 0 : 4);
    }
    Props p;
    Workload work{7};
    auto store = openModelStore(folder);
    Box &box = store->box("File");
    store->write([&](Transaction &txn) {
        for (int i = 0; i < 3000; ++i) putFields(*store, txn, "File", 0, work.file());
    });
    // On columns without an index, so the cache and its marks answer.
    const std::vector<Condition> counts = {
        p.label.equals(1) && p.recycleBin.equals(false),
        p.isPrivate.equals(false) && (p.price1.between(0, 300000) || p.price1.isNull()),
        p.id.greaterThan(0) && p.price1.greaterOrEqual(100000),
    };
    auto check = [&](const std::string &step) {
        SCOPED_TRACE(step);
        Transaction txn = store->beginRead();
        const auto rows = allRows(box, txn);
        for (const Condition &c : counts)
            for (int ask = 0; ask < 2; ++ask)
                EXPECT_EQ(box.query(c).count(txn), plainAnswer(box.entity(), rows, c, {}).size());
    };
    check("before");
    const char one = 1;
    ASSERT_EQ(write(go[1], &one, 1), 1);
    char c;
    ASSERT_EQ(read(done[0], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    check("after the other process wrote");
}

// Values past the width the cache keeps a column in (wider, negative) and list elements longer
// than a length byte or empty, arriving by update and by new rows after the cache is filled.
TEST_F(CacheEquivalence, WideValuesAndLongElementsAfterTheCacheIsFilled) {
    store->write([&](Transaction &txn) { putNew(txn, 500); });
    const std::string longElement = joined(std::string(300, 'x'), "محله");
    conditions = {p.price1.equals(5000000000000),
                  p.price1.between(-70000, -1),
                  p.tradeType.equals(300),
                  p.tradeType.between(2, 400),
                  p.autoCode.greaterThan(1000000000000),
                  p.districts.containsElement(longElement),
                  p.districts.containsElement(""),
                  all({p.districts.containsElement("d2"), p.price1.greaterThan(0)})};
    checkAll("small values");
    const std::vector<Fields> changes = {
        {{"price1", int64_t(5000000000000)}},
        {{"price1", int64_t(-70000)}},
        {{"tradeType", int64_t(300)}},
        {{"autoCode", int64_t(2000000000000)}},
        {{"districts", Strings{longElement, "d2"}}},
        {{"districts", Strings{"", "d2"}}},
    };
    const auto ids = storedIds();
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(numbered("change ", i));
        store->write([&](Transaction &txn) {
            for (uint64_t id : {ids[ids.size() / 2 + i], uint64_t(0)}) {
                Fields f = work.file();
                for (const auto &[name, value] : changes[i]) f[name] = value;
                putFields(*store, txn, "File", id, f);
            }
        });
        checkAll("after the change");
    }
}

// A budget too small for every column the conditions read: the columns used longest ago make
// room, a query whose columns cannot fit reads the records, and the answers stay the plain ones.
TEST_F(CacheEquivalence, SmallCacheBudgetKeepsThePlainAnswers) {
    for (size_t budget : {size_t(0), size_t(48) << 10, size_t(160) << 10}) {
        SCOPED_TRACE(numbered("budget ", budget));
        store.reset();
        store = openModelStore(freshStoreFolder(), budget);
        box = &store->box("File");
        store->write([&](Transaction &txn) { putNew(txn, 3000); });
        checkAll("filled");
        EXPECT_LE(store->columnCacheBytes(), budget);
        checkAll("again");
        EXPECT_LE(store->columnCacheBytes(), budget);
        auto ids = storedIds();
        store->write([&](Transaction &txn) {
            updateSome(txn, ids, 5);
            putNew(txn, 3);
        });
        checkAll("a few updates and new files");
        store->write([&](Transaction &txn) { box->remove(txn, ids[ids.size() / 2]); });
        checkAll("a middle file removed");
    }
}

// A box big enough to be read in parts when the cache may hold none of its columns: the parts'
// answers, put together, are the plain ones, also for a snapshot older than the last commit.
TEST_F(CacheEquivalence, BigBoxReadInPartsWithoutCache) {
    store.reset();
    store = openModelStore(freshStoreFolder(), 0);
    box = &store->box("File");
    store->write([&](Transaction &txn) { putNew(txn, 45000); });
    conditions.resize(3);
    checkAll("filled");
    const auto ids = storedIds();
    Transaction old = store->beginRead();
    store->write([&](Transaction &txn) {
        box->remove(txn, ids[ids.size() / 3]);
        updateSome(txn, ids, 20);
        putNew(txn, 10);
    });
    checkAll("after a commit");
    checkAll(old, "the older snapshot");
    EXPECT_EQ(store->columnCacheBytes(), 0u);
}

}  // namespace
