// The column cache, its per-value row marks and its sorted rows against a plain scan: a random
// workload of puts, updates, removals and a reset, and after each step every count and page of a
// set of random conditions, compared with the same store read record by record and judged here.

#include <gtest/gtest.h>

#include <algorithm>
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
