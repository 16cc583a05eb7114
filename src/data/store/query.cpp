/*
 * Turns conditions on an entity's properties into trees of shared nodes and runs them against the
 * store inside a transaction. A Query checks its tree once, on construction; a run then sets up a
 * QueryRunner, which tries in turn a short id list from an index, the column cache with its
 * one-bit-per-row marks, and a scan of the records. An index may name rows that do not match, so
 * the rows it gives are tested against the condition again. Link targets are worked out before
 * cached rows are filtered, because those tests look them up by the address of the link's node.
 * Matching yields ids in ascending order, and the merges, the paging and the tie rule of the sort
 * rely on that.
 */
#include "data/store/query.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <numeric>
#include <thread>
#include <unordered_map>

#include "data/store/search_marks.h"
#include "data/store/store_internal.h"
#include "data/store/text_index.h"

namespace kelvaro::store {

// ---- conditions -------------------------------------------------------------------------------

Condition::Condition() : node_(std::make_shared<ConditionNode>()) {}

namespace {

// Builds an All or Any group. One condition comes back as it is, without a group around it. An
// empty list gives a group without children, which the row tests below treat as true for All and
// false for Any.
Condition combine(ConditionNode::Kind kind, std::vector<Condition> conditions) {
    if (conditions.size() == 1) return conditions.front();
    auto node = std::make_shared<ConditionNode>();
    node->kind = kind;
    for (auto &c : conditions) {
        // Flatten nested groups of the same kind.
        if (c.node().kind == kind && !c.node().children.empty()) {
            // For example, (a && b) && c becomes one All with the children a, b and c. The runner
            // splits a group into marked and unmarked parts, so a flat group lets it weigh all
            // three together. The children share their nodes with the old group rather than being
            // cloned.
            node->children.insert(node->children.end(), c.node().children.begin(), c.node().children.end());
        } else {
            node->children.push_back(std::move(c));
        }
    }
    return Condition(std::move(node));
}

}  // namespace

Condition all(std::vector<Condition> conditions) {
    return combine(ConditionNode::Kind::All, std::move(conditions));
}
Condition any(std::vector<Condition> conditions) {
    return combine(ConditionNode::Kind::Any, std::move(conditions));
}
Condition operator&&(const Condition &a, const Condition &b) {
    return all({a, b});
}
Condition operator||(const Condition &a, const Condition &b) {
    return any({a, b});
}

// The handle is tied to one entity and one property when it is made, so an unknown name or a
// property of the wrong type fails here, before a condition is built from it. After that only the
// ids and the type are used; the name plays no further part.
PropertyHandle::PropertyHandle(const EntityModel &entity, std::string_view name,
                               std::initializer_list<PropertyType> kinds)
    : entityId_(entity.id.id) {
    const PropertyModel *p = entity.property(name);
    if (!p) {
        throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT,
                         "entity " + entity.name + " has no property " + std::string(name));
    }
    if (std::find(kinds.begin(), kinds.end(), p->type) == kinds.end()) {
        throw StoreError(
            OBX_ERROR_PROPERTY_TYPE_MISMATCH,
            "property " + entity.name + "." + p->name + " is of type " + std::to_string(uint32_t(p->type)));
    }
    propertyId_ = p->id.id;
    type_ = p->type;
    targetEntity_ = p->targetEntity;
}

// The common part of a leaf: what it tests and how. The callers then fill the operand that goes
// with the property's type, integers, reals or text, and the evaluators read just that one.
std::shared_ptr<ConditionNode> PropertyHandle::leafNode(ConditionOp op) const {
    auto node = std::make_shared<ConditionNode>();
    node->kind = ConditionNode::Kind::Leaf;
    node->entityId = entityId_;
    node->propertyId = propertyId_;
    node->type = type_;
    node->op = op;
    return node;
}

// Between reads both operands as a closed range, while Equal and the one-sided comparisons read
// the first alone. Bool properties go through here as well, since the evaluators compare them as 0
// and 1.
Condition PropertyHandle::leaf(ConditionOp op, int64_t a, int64_t b) const {
    auto node = leafNode(op);
    node->int1 = a;
    node->int2 = b;
    return Condition(std::move(node));
}

Condition PropertyHandle::realLeaf(ConditionOp op, double a, double b) const {
    auto node = leafNode(op);
    node->real1 = a;
    node->real2 = b;
    return Condition(std::move(node));
}

Condition PropertyHandle::textLeaf(ConditionOp op, std::string text) const {
    auto node = leafNode(op);
    node->text = std::move(text);
    return Condition(std::move(node));
}

Condition PropertyHandle::isNull() const {
    return leaf(ConditionOp::IsNull);
}
Condition PropertyHandle::notNull() const {
    return leaf(ConditionOp::NotNull);
}

IntegerProperty::IntegerProperty(const EntityModel &entity, std::string_view name)
    : PropertyHandle(entity, name, {PropertyType::Long}) {}
// Goes through the integer constructor with its own list of accepted types. The integer
// comparisons then work on the target's id, while a plain Long property is refused here just as a
// Relation is refused by IntegerProperty.
RelationProperty::RelationProperty(const EntityModel &entity, std::string_view name)
    : IntegerProperty(entity, name, {PropertyType::Relation}) {}
RealProperty::RealProperty(const EntityModel &entity, std::string_view name)
    : PropertyHandle(entity, name, {PropertyType::Double}) {}
BoolProperty::BoolProperty(const EntityModel &entity, std::string_view name)
    : PropertyHandle(entity, name, {PropertyType::Bool}) {}
TextProperty::TextProperty(const EntityModel &entity, std::string_view name)
    : PropertyHandle(entity, name, {PropertyType::String}) {}
TextListProperty::TextListProperty(const EntityModel &entity, std::string_view name)
    : PropertyHandle(entity, name, {PropertyType::StringVector}) {}

// The single child is a condition on the target entity, not on this one. Nothing is checked here:
// validate descends into the target with the child when a Query is made from the tree.
Condition RelationProperty::link(const Condition &targetCondition) const {
    auto node = std::make_shared<ConditionNode>();
    node->kind = ConditionNode::Kind::Link;
    node->entityId = entityId_;
    node->propertyId = propertyId_;
    node->type = type_;
    node->targetEntity = targetEntity_;
    node->children.push_back(targetCondition);
    return Condition(std::move(node));
}

// ---- running ----------------------------------------------------------------------------------

namespace {
// Gives each runner a number of its own, starting at 1. The counter is atomic because queries may
// run on several threads at once, and two runners with one serial would be taken for the same
// query by the marks that wait for a second ask.
uint64_t nextQuerySerial() {
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}
}  // namespace

namespace {

// A comparison of integers as the closed range [low, high] of the values it takes; `empty` when
// no value can match (above the largest, below the least, or a reversed range). None for another
// comparison.
struct IntBounds {
    int64_t low = 0, high = 0;
    bool empty = false;
};

// Greater 5 becomes [6, INT64_MAX], Less 5 becomes [INT64_MIN, 4], and Between 9 and 3 comes out
// as empty. Both the index walk and the range marks start from this form, so they need no case for
// each operator.
std::optional<IntBounds> intBounds(const ConditionNode &node) {
    int64_t a = node.int1, b = node.int2;
    switch (node.op) {
        case ConditionOp::Equal:
            b = a;
            break;
        case ConditionOp::Between:
            break;
        case ConditionOp::Greater:
            // Nothing is greater than the largest value, and a + 1 would overflow, so this case
            // leaves before the addition. Less has the same guard at the other end.
            if (a == INT64_MAX) return IntBounds{0, 0, true};
            a = a + 1, b = INT64_MAX;
            break;
        case ConditionOp::GreaterOrEqual:
            b = INT64_MAX;
            break;
        case ConditionOp::Less:
            if (a == INT64_MIN) return IntBounds{0, 0, true};
            // The order matters: b is taken from the operand before a is overwritten with the
            // lower end. The LessOrEqual case below depends on the same order.
            b = a - 1, a = INT64_MIN;
            break;
        case ConditionOp::LessOrEqual:
            b = a, a = INT64_MIN;
            break;
        default:
            return std::nullopt;
    }
    // A reversed range can only come from Between; callers must look at the empty flag before they
    // use the two ends.
    return IntBounds{a, b, a > b};
}

}  // namespace

// One run of one query, with what it has worked out so far. findIds and count fill the first five
// fields by position in a brace list, so a field added among them or moved shifts those
// initialisers. The link maps and the anchors are keyed by node address, which holds as long as
// the Query keeps its tree alive during the run. The mutable fields are memos written from const
// tests, so one runner must not test links or text searches on two threads at once.
struct QueryRunner {
    StoreImpl &s;
    TxnImpl &t;
    std::unordered_map<const ConditionNode *, std::vector<uint64_t>> linkSets;
    std::unordered_map<const ConditionNode *, std::vector<uint64_t>> linkBits;

    // Whether a target id is among a link's matches.
    bool linked(const ConditionNode &link, uint64_t id) const {
        // Asked row after row for the same link: its bits are looked up once.
        if (&link != lastLink) {
            // The memo keeps a pointer to the map's value. Elements of an unordered_map stay where
            // they are when others are added, so links computed later do not disturb it.
            lastLink = &link;
            auto b = linkBits.find(&link);
            lastLinkBits = b == linkBits.end() ? nullptr : &b->second;
        }
        if (lastLinkBits)
            return (id >> 6) < lastLinkBits->size() && (((*lastLinkBits)[id >> 6] >> (id & 63)) & 1);
        // Without bits the sorted id list is searched. A link that computeLinks has not handled is
        // in neither map, and at() then throws instead of passing for a link with no matches.
        const auto &set = linkSets.at(&link);
        return std::binary_search(set.begin(), set.end(), id);
    }

    // The byte position each text search looks for, chosen once per node by anchorOf, because
    // row-by-row tests would otherwise sample the column again for every row.
    mutable std::unordered_map<const ConditionNode *, size_t> anchors;
    // Tells this query's asks for a range mark from another's.
    uint64_t serial = nextQuerySerial();
    mutable const ConditionNode *lastLink = nullptr;
    mutable const std::vector<uint64_t> *lastLinkBits = nullptr;
    // Candidate rows a substring index gave, by property and operand.
    mutable std::map<std::pair<obx_schema_id, std::string>, std::vector<uint32_t>> textRows{};
    // One tick of the cache's clock per run: no column this run asks for is given up during it.
    const uint64_t tick = ++s.cacheClock;

    size_t anchorOf(const Column &col, const ConditionNode &node) const {
        auto it = anchors.find(&node);
        if (it == anchors.end()) it = anchors.emplace(&node, rarestByte(col.arena, node.text)).first;
        return it->second;
    }

    // What match hands back, in one of three shapes. With `counted` set both lists are empty; with
    // fromCache set `rows` is filled and `ids` only if the caller wanted them; otherwise `ids`
    // alone holds the answer. When both lists are filled, they run in parallel.
    struct Match {
        std::vector<uint64_t> ids;   // ascending
        std::vector<uint32_t> rows;  // cache rows of those ids, when the cache answered
        bool fromCache = false;
        std::optional<uint64_t> counted;  // the number alone, when a count needed neither
    };

    // Walks the whole tree once, so the evaluators need not check types themselves. Each leaf and
    // link must carry the entity's id, an existing property and that property's type; a leaf made
    // for another entity throws here even if its property id happens to exist in this one.
    static void validate(const StoreImpl &s, uint32_t e, const ConditionNode &node) {
        const EntityModel &em = *s.entities[e].model;
        switch (node.kind) {
            case ConditionNode::Kind::All:
            case ConditionNode::Kind::Any:
                for (const auto &c : node.children) validate(s, e, c.node());
                return;
            case ConditionNode::Kind::Leaf:
            case ConditionNode::Kind::Link: {
                const PropertyModel *p = em.property(node.propertyId);
                if (node.entityId != em.id.id || !p || p->type != node.type) {
                    throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT,
                                     "a condition names a property that is not of entity " + em.name);
                }
                if (node.kind == ConditionNode::Kind::Link) {
                    // The target is looked up by the name in the model and dereferenced straight
                    // away, which counts on the model's own check that relation targets exist.
                    const int target =
                        p->type == PropertyType::Relation
                            ? s.entityIndex(s.model->entity(std::string_view(p->targetEntity))->id.id)
                            : -1;
                    if (target < 0 || node.children.size() != 1) {
                        throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT, "a link needs a relation property");
                    }
                    // From here the child is judged against the target entity, so a link inside a
                    // link is checked against the entity it really starts from.
                    validate(s, uint32_t(target), node.children.front().node());
                }
                return;
            }
        }
    }

    // One comparison rule for integers and reals alike.
    template <class T>
    static bool compareValue(ConditionOp op, T v, T a, T b) {
        // The operators that are not comparisons of numbers fall to false. For reals, a NaN on
        // either side makes each of these tests false, as usual in IEEE arithmetic.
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
    static bool cmpInt(ConditionOp op, int64_t v, int64_t a, int64_t b) { return compareValue(op, v, a, b); }
    static bool cmpReal(ConditionOp op, double v, double a, double b) { return compareValue(op, v, a, b); }

    // Contains works on bytes, with no folding of case or accents. An empty operand is found in
    // any present text, and containsAt keeps to the same rule so that records and cached rows
    // agree.
    static bool cmpText(ConditionOp op, std::string_view v, const std::string &operand) {
        switch (op) {
            case ConditionOp::Equal:
                return v == operand;
            case ConditionOp::Contains:
                return v.find(operand) != std::string_view::npos;
            default:
                return false;
        }
    }

    // The position of the link's target among the store's entities. It dereferences the model
    // lookup without a check because validate has already followed the same link.
    uint32_t targetOf(const ConditionNode &link) const {
        return uint32_t(s.entityIndex(s.model->entity(std::string_view(link.targetEntity))->id.id));
    }

    // A link's matching targets as one bit per target id, straight from the target's marks;
    // nothing when they do not answer its condition whole.
    std::optional<std::vector<uint64_t>> markedTargets(uint32_t e, const ConditionNode &node) {
        // This shortcut does not rebuild a stale cache; it uses one that is current, though
        // prepareCache may still add columns to it. A target condition that is itself a link has
        // no marks and takes the longer way through match.
        if (!cacheCurrent(e) || node.kind == ConditionNode::Kind::Link) return std::nullopt;
        EntityInfo &info = s.entities[e];
        std::vector<obx_schema_id> props;
        collectProperties(node, props);
        if (!s.prepareCache(t, e, props) || !markable(info, node)) return std::nullopt;
        const std::vector<uint64_t> &ids = info.cache.ids;
        // A bit per id costs memory by the largest id, not by the number of rows. The bound of
        // 2^27 ids keeps the bit set at 16 MiB or less.
        if (ids.empty() || ids.back() >= (uint64_t(1) << 27)) return std::nullopt;
        std::vector<uint64_t> rows;
        nodeBits(info, node, rows);
        std::vector<uint64_t> out(size_t(ids.back() / 64 + 1), 0);
        for (size_t w = 0; w < rows.size(); ++w) {
            for (uint64_t word = rows[w]; word; word &= word - 1) {
                // Rows and ids are different numberings: bit 3 of word 1 is row 67, and the id
                // stored for row 67 decides which bit is set in the result.
                const uint64_t id = ids[w * 64 + size_t(__builtin_ctzll(word))];
                out[id >> 6] |= uint64_t(1) << (id & 63);
            }
        }
        return out;
    }

    // Fills linkBits, or linkSets and often linkBits too, for each link in the tree. It does not
    // descend into a link's own child, since running match on the target handles any link found
    // there. A node shared by two places in the tree is computed once.
    void computeLinks(const ConditionNode &node) {
        if (node.kind == ConditionNode::Kind::Link) {
            if (linkBits.count(&node)) return;
            if (auto bits = markedTargets(targetOf(node), node.children.front().node())) {
                linkBits[&node] = std::move(*bits);
                return;
            }
            if (!linkSets.count(&node)) {
                // match runs on this same runner, with another entity and the link's child as its
                // condition, and may fill further links on the way. References into the map
                // survive that growth.
                const std::vector<uint64_t> &ids = linkSets[&node] =
                    match(targetOf(node), node.children.front().node()).ids;
                // Ids of a size a bit per id can cover are tested by one bit instead of a search.
                if (!ids.empty() && ids.back() < (uint64_t(1) << 27)) {
                    std::vector<uint64_t> &bits = linkBits[&node];
                    // Sized to the largest matching id: with ids 3 and 130 there are three words,
                    // and an id of 192 or more lies beyond them. linked therefore compares the
                    // word number with the size before it reads.
                    bits.assign(size_t(ids.back() / 64 + 1), 0);
                    for (uint64_t id : ids) bits[id >> 6] |= uint64_t(1) << (id & 63);
                }
            }
            return;
        }
        for (const auto &c : node.children) computeLinks(c.node());
    }

    // ---- one row from its record

    bool evalRecord(const EntityInfo &info, const ConditionNode &node, uint64_t id,
                    const RecordView &rec) const {
        // Tests one record without the cache. Groups stop at the first child that settles them.
        // The id-list paths and the scans end here, and the answer must agree with evalRow,
        // because which of the two judges a row depends only on the state of the cache.
        switch (node.kind) {
            case ConditionNode::Kind::All:
                for (const auto &c : node.children) {
                    if (!evalRecord(info, c.node(), id, rec)) return false;
                }
                return true;
            case ConditionNode::Kind::Any:
                for (const auto &c : node.children) {
                    if (evalRecord(info, c.node(), id, rec)) return true;
                }
                return false;
            case ConditionNode::Kind::Link: {
                const auto v = rec.getLong(node.propertyId);
                // A missing relation and a target id of 0 both mean no target, so neither matches
                // whatever the link's condition says.
                if (!v || *v == 0) return false;
                if (linkSets.count(&node) || linkBits.count(&node))
                    return *v > 0 && linked(node, uint64_t(*v));
                // A few candidate rows: their targets are read one by one, not matched as a whole box.
                const EntityInfo &target = s.entities[targetOf(node)];
                // This branch serves the index path of match, which tests its few rows before
                // computeLinks has run. It reads through the runner's own transaction, so a scan
                // spread over several threads must not reach it.
                const auto targetRec = getRecord(t, target, uint64_t(*v));
                return targetRec && evalRecord(target, node.children.front().node(), uint64_t(*v), *targetRec);
            }
            case ConditionNode::Kind::Leaf:
                break;
        }
        const ConditionOp op = node.op;
        // The id is the row's key, so the test uses the id passed in and does not look in the
        // record. A row has an id by its nature, which fixes the answers of the two null tests.
        if (node.propertyId == info.idProperty) {
            if (op == ConditionOp::IsNull) return false;
            if (op == ConditionOp::NotNull) return true;
            return cmpInt(op, int64_t(id), node.int1, node.int2);
        }
        if (op == ConditionOp::IsNull || op == ConditionOp::NotNull) {
            return rec.has(node.propertyId) == (op == ConditionOp::NotNull);
        }
        switch (node.type) {
            case PropertyType::Bool: {
                auto v = rec.getBool(node.propertyId);
                // A missing value fails each comparison, so a row without the property matches
                // neither Equal nor Less.
                return v && cmpInt(op, *v ? 1 : 0, node.int1, node.int2);
            }
            case PropertyType::Long:
            case PropertyType::Relation: {
                auto v = rec.getLong(node.propertyId);
                return v && cmpInt(op, *v, node.int1, node.int2);
            }
            case PropertyType::Double: {
                auto v = rec.getDouble(node.propertyId);
                return v && cmpReal(op, *v, node.real1, node.real2);
            }
            case PropertyType::String: {
                auto v = rec.getStringView(node.propertyId);
                return v && cmpText(op, *v, node.text);
            }
            case PropertyType::StringVector: {
                // The elements are visited to the end, since the callback has no way to stop;
                // `found` spares the comparisons after the first hit.
                bool found = false;
                rec.forEachString(node.propertyId,
                                  [&](std::string_view s) { found = found || s == node.text; });
                return found;
            }
        }
        return false;
    }

    // ---- many rows from the column cache

    // The operand's byte that is rarest in a sample of the column: the scan looks for it with
    // memchr. A first byte would be a poor choice for Persian texts, where the lead bytes of
    // the letters make up half of all bytes.
    static size_t rarestByte(const std::string &arena, std::string_view operand) {
        // The result is a position in the operand, not a byte. With fewer than two bytes there is
        // no choice, and 0 also serves the empty operand, which containsAt settles before it uses
        // the position.
        if (operand.size() < 2) return 0;
        uint32_t freq[256] = {};
        // At most the first 64 KiB of the column's text are counted. If in that sample 'a' occurs
        // 900 times, 'x' 3 times and 'e' 1200 times, the operand "axe" gets position 1. A poor
        // sample only makes the search slower, never wrong, as every hit is compared in full.
        const size_t sample = std::min<size_t>(arena.size(), 1u << 16);
        for (size_t i = 0; i < sample; ++i) ++freq[uint8_t(arena[i])];
        size_t best = 0;
        for (size_t i = 1; i < operand.size(); ++i)
            if (freq[uint8_t(operand[i])] < freq[uint8_t(operand[best])]) best = i;
        return best;
    }

    // The anchor must be a position inside the operand, unless that is empty. memchr jumps from
    // one anchor byte to the next, and the whole operand is compared around each of them.
    static bool containsAt(const char *text, size_t n, std::string_view operand, size_t anchor) {
        const size_t m = operand.size();
        if (m == 0) return true;
        if (n < m) return false;
        const char key = operand[anchor];
        const char *p = text + anchor;
        // With a text of 10 bytes, an operand of 3 and the anchor at 1, the last start is 7 and
        // its anchor stands at 8. Stopping there keeps the memcmp inside the text; starting p at
        // the anchor does the same at the front.
        const char *last = text + (n - m) + anchor;  // the anchor of the last possible start
        while (p <= last) {
            const void *hit = std::memchr(p, key, size_t(last - p) + 1);
            if (!hit) return false;
            const char *at = static_cast<const char *>(hit) - anchor;
            if (std::memcmp(at, operand.data(), m) == 0) return true;
            // Goes on one byte after the anchor that failed, not after a whole operand, so
            // overlapping starts are not missed.
            p = static_cast<const char *>(hit) + 1;
        }
        return false;
    }

    // Packs the kept rows to the front of the same vector. Their order does not change, which the
    // merges over ascending row lists depend on.
    template <class Pred>
    static void keepIf(std::vector<uint32_t> &rows, Pred pred) {
        size_t w = 0;
        for (uint32_t r : rows) {
            if (pred(r)) rows[w++] = r;
        }
        rows.resize(w);
    }

    template <class T>
    void filterInts(std::vector<uint32_t> &rows, const T *v, const uint8_t *present, ConditionOp op,
                    int64_t a, int64_t b) const {
        // A null `present` stands for a column without gaps, as the ids are. The values may be of
        // a narrower type than the operands; comparing them with an int64_t widens the value, so a
        // bound outside the narrow type's range still works.
        auto has = [present](uint32_t r) { return !present || present[r]; };
        switch (op) {
            case ConditionOp::Equal:
                keepIf(rows, [&](uint32_t r) { return has(r) && v[r] == a; });
                break;
            case ConditionOp::Greater:
                keepIf(rows, [&](uint32_t r) { return has(r) && v[r] > a; });
                break;
            case ConditionOp::GreaterOrEqual:
                keepIf(rows, [&](uint32_t r) { return has(r) && v[r] >= a; });
                break;
            case ConditionOp::Less:
                keepIf(rows, [&](uint32_t r) { return has(r) && v[r] < a; });
                break;
            case ConditionOp::LessOrEqual:
                keepIf(rows, [&](uint32_t r) { return has(r) && v[r] <= a; });
                break;
            case ConditionOp::Between:
                keepIf(rows, [&](uint32_t r) { return has(r) && v[r] >= a && v[r] <= b; });
                break;
            default:
                rows.clear();
        }
    }

    // ---- row marks: equality tests answered one bit per row

    // Ids start at 1: a lower bound at or below that holds for every row.
    static bool alwaysTrue(const EntityInfo &info, const ConditionNode &node) {
        // Other leaves, and id bounds that could exclude a row, get false. Groups drop the leaves
        // found here: in an AND they change nothing, and in an OR they make every row match.
        if (node.kind != ConditionNode::Kind::Leaf || node.propertyId != info.idProperty) return false;
        return node.op == ConditionOp::NotNull || (node.op == ConditionOp::Greater && node.int1 < 1) ||
               (node.op == ConditionOp::GreaterOrEqual && node.int1 <= 1);
    }

    // Few distinct values in a sample of the column: marks per value stay few.
    static bool fewValues(const Column &col) {
        // A negative value means not yet judged; the verdict is then kept on the column, so the
        // sample is taken once and not for each query.
        if (col.fewValues < 0) {
            const size_t n = col.rowCount();
            // With 10000 rows the step is 2 and 5000 rows are looked at; below 8192 rows each one
            // is. Finding a 65th distinct value ends the walk with a no.
            const size_t step = std::max<size_t>(1, n / 4096);
            std::vector<int64_t> seen;
            bool few = true;
            for (size_t r = 0; r < n && few; r += step) {
                if (!col.present[r]) continue;
                if (std::find(seen.begin(), seen.end(), col.intAt(r)) == seen.end()) {
                    seen.push_back(col.intAt(r));
                    few = seen.size() <= 64;
                }
            }
            col.fewValues = few ? 1 : 0;
        }
        return col.fewValues == 1;
    }

    // The range test of a comparison of numbers, as its mark is kept: integer bounds widened to
    // the open end where they lie beyond the column's values, so a range up to "now" is one
    // range however often it is asked. Nothing for an empty range or another kind of leaf.
    static std::optional<RowMark> rangeTest(const Column &col, const ConditionNode &node) {
        RowMark m;
        if (node.type == PropertyType::Double) {
            // Just these three comparisons of reals have a range mark. The others give nothing,
            // and their leaves are tested row by row.
            if (node.op != ConditionOp::Greater && node.op != ConditionOp::Less &&
                node.op != ConditionOp::Between)
                return std::nullopt;
            m.kind = RowMark::Kind::RealRange;
            m.realOp = uint8_t(node.op);
            m.real1 = node.real1;
            // One-sided tests do not use the second operand, so it is held at 0 and cannot make
            // two equal tests differ.
            m.real2 = node.op == ConditionOp::Between ? node.real2 : 0;
            return m;
        }
        if (node.type != PropertyType::Long && node.type != PropertyType::Relation) return std::nullopt;
        const std::optional<IntBounds> bounds = intBounds(node);
        if (!bounds || bounds->empty) return std::nullopt;
        int64_t a = bounds->low, b = bounds->high;
        // If the column holds values from 10 to 50, LessOrEqual 60 and LessOrEqual 70 both become
        // the fully open range and share one mark. The widening changes no answer, since no value
        // lies in the part that is added.
        if (a <= col.lowest) a = INT64_MIN;
        if (b >= col.highest) b = INT64_MAX;
        m.kind = RowMark::Kind::IntRange;
        m.value = a;
        m.high = b;
        return m;
    }

    // Whether a leaf has, or may be given, a mark.
    bool leafMarkable(const EntityInfo &info, const ConditionNode &node) const {
        // The id is left out because it is no cached column. The search of an uncached text is let
        // through before the column lookup, which would turn it down.
        if (node.kind != ConditionNode::Kind::Leaf || node.propertyId == info.idProperty) return false;
        if (searchedInRecords(info, node)) return true;
        auto it = info.cache.columns.find(node.propertyId);
        if (it == info.cache.columns.end()) return false;
        const Column &col = it->second;
        switch (node.op) {
            case ConditionOp::IsNull:
                return true;
            case ConditionOp::Equal:
                if (node.type == PropertyType::Bool) return true;
                // A whole-number equality over a column with many values is not refused here: it
                // falls through to the range test below as a range of one value, which has to be
                // asked for a second time.
                if ((node.type == PropertyType::Long || node.type == PropertyType::Relation) &&
                    fewValues(col))
                    return true;
                break;
            case ConditionOp::ContainsElement:
                return node.type == PropertyType::StringVector;
            default:
                break;
        }
        const auto range = rangeTest(col, node);
        // Asking leaves a trace: the ask is counted under this runner's serial, and a range or
        // search gets its mark once it proves to be repeated. That is why callers need not fear to
        // ask twice within one query.
        if (range) return col.markableOnSecondAsk(*range, serial);
        if (node.type == PropertyType::String && node.op == ConditionOp::Contains && !node.text.empty()) {
            RowMark search;
            search.kind = RowMark::Kind::Contains;
            search.text = node.text;
            return col.markableOnSecondAsk(search, serial);
        }
        return false;
    }

    // Finds or makes the mark of a leaf, and must only be called where leafMarkable said yes.
    // Making a mark can move or drop others of the same column, so a reference returned earlier is
    // not to be kept across another call.
    const RowMark &leafMark(const EntityInfo &info, const ConditionNode &node) const {
        if (searchedInRecords(info, node)) return searchMark(info, node);
        const Column &col = info.cache.columns.at(node.propertyId);
        if (node.op == ConditionOp::IsNull) return col.mark(RowMark::Kind::Null, 0, {});
        // An element mark is made at the first ask and holds the rows whose list contains the
        // text, unlike ranges and text searches, which wait to be asked again.
        if (node.op == ConditionOp::ContainsElement) return col.mark(RowMark::Kind::Element, 0, node.text);
        const bool whole = node.type == PropertyType::Long || node.type == PropertyType::Relation;
        if (node.op == ConditionOp::Equal && (node.type == PropertyType::Bool || (whole && fewValues(col))))
            return col.mark(RowMark::Kind::Int, node.int1, {});
        if (node.op == ConditionOp::Contains) {
            RowMark search;
            search.kind = RowMark::Kind::Contains;
            search.text = node.text;
            if (const RowMark *m = col.findMark(search)) return *m;
            // The column scan's own search, quicker than one library search per row.
            const size_t n = col.rowCount();
            // One word covers 64 rows, rounded up: 70 rows take two words, and the unused bits
            // stay 0, as nodeBits and the counts require.
            search.bits.assign((n + 63) / 64, 0);
            const std::string_view operand = node.text;
            const size_t anchor = anchorOf(col, node);
            const char *arena = col.arena.data();
            for (size_t r = 0; r < n; ++r) {
                const uint32_t length = col.textLength[r];
                if (col.present[r] && length >= operand.size() &&
                    containsAt(arena + col.textStart[r], length, operand, anchor))
                    search.bits[r >> 6] |= uint64_t(1) << (r & 63);
            }
            return col.keepMark(std::move(search));
        }
        // What is left are the number ranges. rangeTest gives a value for these, because
        // leafMarkable said yes on the strength of the same call; for any other leaf the
        // dereference would have nothing to read.
        return col.mark(*rangeTest(col, node));
    }

    // True when marks alone can answer the node, so that nodeBits may be called on it. A link is
    // not markable, and a group containing one is not either, unless it is the target side of a
    // link, which is a tree of its own.
    bool markable(const EntityInfo &info, const ConditionNode &node) const {
        switch (node.kind) {
            case ConditionNode::Kind::All:
            case ConditionNode::Kind::Any: {
                // Every part is asked, so each range or search among them counts its ask.
                bool marked = true;
                for (const auto &c : node.children) {
                    if (!alwaysTrue(info, c.node()) && !markable(info, c.node())) marked = false;
                }
                return marked;
            }
            case ConditionNode::Kind::Leaf:
                return leafMarkable(info, node);
            case ConditionNode::Kind::Link:
                return false;
        }
        return false;
    }

    // The rows of a markable node as bits (words for n rows, the bits past n clear).
    void nodeBits(const EntityInfo &info, const ConditionNode &node, std::vector<uint64_t> &out) const {
        const size_t n = info.cache.ids.size();
        const size_t words = (n + 63) / 64;
        auto allOnes = [&] {
            out.assign(words, ~uint64_t(0));
            // With 70 rows the second word becomes (1 << 6) - 1, six set bits for rows 64 to 69.
            // Stray bits past the end would be counted as matches and listed as rows that do not
            // exist. With no rows there is no word, and back() is not reached.
            if (n % 64) out.back() = (uint64_t(1) << (n % 64)) - 1;
        };
        if (alwaysTrue(info, node)) {
            allOnes();
            return;
        }
        if (node.kind == ConditionNode::Kind::Leaf) {
            const RowMark &m = leafMark(info, node);
            out.assign(m.bits.begin(), m.bits.end());
            return;
        }
        const bool isAll = node.kind == ConditionNode::Kind::All;
        // The starting value is the neutral one: every row for an AND, none for an OR. A group
        // without children so gets the same answer here as in evalRow.
        if (isAll)
            allOnes();
        else
            out.assign(words, 0);
        std::vector<uint64_t> part;
        for (const auto &c : node.children) {
            const ConditionNode &child = c.node();
            if (alwaysTrue(info, child)) {
                if (!isAll) allOnes();
                continue;
            }
            const std::vector<uint64_t> *bits = nullptr;
            if (child.kind == ConditionNode::Kind::Leaf) {
                // The pointer is used up in this turn of the loop, before the next child's
                // leafMark could move the mark. That is also why no list of such pointers is
                // collected here.
                bits = &leafMark(info, child).bits;
            } else {
                nodeBits(info, child, part);
                bits = &part;
            }
            const uint64_t *b = bits->data();
            if (isAll) {
                // All bit vectors of one entity have the same number of words, as they are made
                // for the same rows, so a single length serves both sides.
                for (size_t w = 0; w < words; ++w) out[w] &= b[w];
            } else {
                for (size_t w = 0; w < words; ++w) out[w] |= b[w];
            }
        }
    }

    // word & (word - 1) clears the lowest set bit and ctz names it, so the cost follows the
    // matches and empty words are passed at once. A word 0b1010 at position 1 gives rows 65 and
    // 67, in ascending order.
    static void rowsFromBits(const std::vector<uint64_t> &bits, std::vector<uint32_t> &rows) {
        rows.clear();
        for (size_t w = 0; w < bits.size(); ++w) {
            for (uint64_t word = bits[w]; word; word &= word - 1)
                rows.push_back(uint32_t(w * 64 + size_t(__builtin_ctzll(word))));
        }
    }

    static void keepBits(const std::vector<uint64_t> &bits, std::vector<uint32_t> &rows, size_t n) {
        // A row list has no duplicates, so one as long as the cache is the list of all rows, and
        // testing each of them against its bit would be wasted.
        if (rows.size() == n) {
            // All rows: the bits are the answer.
            rowsFromBits(bits, rows);
            return;
        }
        const uint64_t *b = bits.data();
        keepIf(rows, [b](uint32_t r) { return (b[r >> 6] >> (r & 63)) & 1; });
    }

    // Cheap tests first: an AND's order does not change its answer.
    static int scanCost(const ConditionNode &node) {
        switch (node.kind) {
            case ConditionNode::Kind::All:
            case ConditionNode::Kind::Any:
                return 2;
            case ConditionNode::Kind::Link:
                return 1;
            case ConditionNode::Kind::Leaf:
                break;
        }
        switch (node.type) {
            case PropertyType::String:
                return node.op == ConditionOp::Equal ? 1 : 3;
            case PropertyType::StringVector:
                return 3;
            default:
                return 0;
        }
    }

    // Judged by the cost of 3, so it covers text list leaves and String leaves other than an
    // equality. A link does not count: its text was searched on the target's side, and here it is
    // a lookup of an id.
    static bool hasTextSearch(const ConditionNode &node) {
        if (node.kind == ConditionNode::Kind::Leaf) return scanCost(node) >= 3;
        if (node.kind == ConditionNode::Kind::Link) return false;
        for (const auto &c : node.children) {
            if (hasTextSearch(c.node())) return true;
        }
        return false;
    }

    // ---- one cache row

    bool evalRow(const EntityInfo &info, const ConditionNode &node, uint32_t r) const {
        // Tests a single cache row. The columns of the condition must have been prepared and its
        // links computed, because at() throws on a missing column and linked on a missing link. An
        // uncached text search is the exception and is answered from its mark.
        const ColumnCache &c = info.cache;
        switch (node.kind) {
            case ConditionNode::Kind::All:
                for (const auto &child : node.children) {
                    if (!evalRow(info, child.node(), r)) return false;
                }
                return true;
            case ConditionNode::Kind::Any:
                for (const auto &child : node.children) {
                    if (evalRow(info, child.node(), r)) return true;
                }
                return false;
            case ConditionNode::Kind::Link: {
                const Column &col = c.columns.at(node.propertyId);
                return col.present[r] && col.intAt(r) > 0 && linked(node, uint64_t(col.intAt(r)));
            }
            case ConditionNode::Kind::Leaf:
                break;
        }
        const ConditionOp op = node.op;
        if (node.propertyId == info.idProperty) {
            if (op == ConditionOp::IsNull) return false;
            if (op == ConditionOp::NotNull) return true;
            return cmpInt(op, int64_t(c.ids[r]), node.int1, node.int2);
        }
        if (searchedInRecords(info, node)) return searchMark(info, node).test(r);
        const Column &col = c.columns.at(node.propertyId);
        if (op == ConditionOp::IsNull) return !col.present[r];
        if (op == ConditionOp::NotNull) return col.present[r] != 0;
        // After the two null tests, a row without a value fails whatever comparison follows, so
        // the column's placeholder for that row is never compared.
        if (!col.present[r]) return false;
        switch (node.type) {
            case PropertyType::Bool:
            case PropertyType::Long:
            case PropertyType::Relation:
                return cmpInt(op, col.intAt(r), node.int1, node.int2);
            case PropertyType::Double:
                return cmpReal(op, col.reals[r], node.real1, node.real2);
            case PropertyType::String:
                if (op == ConditionOp::Contains) {
                    const std::string_view v = col.text(r);
                    return v.size() >= node.text.size() && containsAt(v.data(), v.size(), node.text, anchorOf(col, node));
                }
                return cmpText(op, col.text(r), node.text);
            case PropertyType::StringVector:
                if (op != ConditionOp::ContainsElement) return false;
                // An element mark that already exists is used, but none is made: one row does not
                // pay for a pass over the column.
                if (const RowMark *m = col.findMark(RowMark::Kind::Element, 0, node.text)) return m->test(r);
                return col.hasElement(r, node.text);
        }
        return false;
    }

    // An AND: its marked parts as one AND of bits (false when it has none), and the rest,
    // cheapest first.
    bool splitAll(const EntityInfo &info, const ConditionNode &node, std::vector<uint64_t> &acc,
                  std::vector<const ConditionNode *> &rest) const {
        std::vector<const ConditionNode *> marked;
        for (const auto &child : node.children) {
            const ConditionNode &n = child.node();
            // A part that holds for every row goes to neither list. An AND made only of such parts
            // returns false with `rest` empty, and the caller then keeps all its rows.
            if (alwaysTrue(info, n)) continue;
            (markable(info, n) ? marked : rest).push_back(&n);
        }
        // The sort is stable, so parts of equal cost run in the order in which the condition was
        // written.
        std::stable_sort(rest.begin(), rest.end(),
                         [](const ConditionNode *a, const ConditionNode *b) { return scanCost(*a) < scanCost(*b); });
        std::vector<uint64_t> part;
        for (size_t i = 0; i < marked.size(); ++i) {
            // The first marked part is written straight into `acc` and the later ones are ANDed
            // into it. Without any marked part `acc` stays untouched, which is why callers look at
            // the return value before they use it.
            nodeBits(info, *marked[i], i == 0 ? acc : part);
            if (i > 0) {
                for (size_t w = 0; w < acc.size(); ++w) acc[w] &= part[w];
            }
        }
        return !marked.empty();
    }

    // With wide marks (a user's files) and a whole-number equality left over (a file code),
    // one pass over that column, testing the marks in place, lists only the few matches instead
    // of every marked row. The equality leaves `rest` when it seeds the rows.
    bool seedFromEquality(const EntityInfo &info, const std::vector<uint64_t> &acc,
                          std::vector<const ConditionNode *> &rest, std::vector<uint32_t> &rows) const {
        const ColumnCache &c = info.cache;
        const size_t n = c.ids.size();
        size_t marked = 0;
        for (uint64_t word : acc) marked += size_t(__builtin_popcountll(word));
        // Below one row in sixteen the marked rows are few enough to list and test. With 160000
        // rows at least 10000 must be marked before a pass over a whole column is worth it.
        if (marked < n / 16) return false;
        for (auto it = rest.begin(); it != rest.end(); ++it) {
            const ConditionNode &leaf = **it;
            if (leaf.kind != ConditionNode::Kind::Leaf || leaf.op != ConditionOp::Equal ||
                leaf.propertyId == info.idProperty ||
                (leaf.type != PropertyType::Long && leaf.type != PropertyType::Relation))
                continue;
            const auto col = c.columns.find(leaf.propertyId);
            if (col == c.columns.end()) continue;
            const uint8_t *present = col->second.present.data();
            const uint64_t *b = acc.data();
            const int64_t a = leaf.int1;
            rows.clear();
            col->second.withInts([&](const auto *v) {
                for (uint32_t r = 0; r < n; ++r) {
                    // The value comes first because it fails for nearly all rows, and the mark is
                    // read just for those left. The row number is pushed in ascending order, as
                    // the later filters expect.
                    if (v[r] == a && present[r] && ((b[r >> 6] >> (r & 63)) & 1)) rows.push_back(r);
                }
            });
            // The erased part needs no second test, since every listed row passed it. The iterator
            // is invalid after this, so the loop must end here.
            rest.erase(it);
            return true;
        }
        return false;
    }

    // The matching rows of the whole cache; marks give the first rows without listing all.
    void filterAllRows(const EntityInfo &info, const ConditionNode &node, std::vector<uint32_t> &rows) const {
        const size_t n = info.cache.ids.size();
        // A link is ruled out before the question, and any other node that marks answer whole
        // needs no row list until its bits are final.
        if (node.kind != ConditionNode::Kind::Link && markable(info, node)) {
            std::vector<uint64_t> bits;
            nodeBits(info, node, bits);
            rowsFromBits(bits, rows);
            return;
        }
        if (node.kind == ConditionNode::Kind::All) {
            std::vector<const ConditionNode *> rest;
            std::vector<uint64_t> acc;
            if (splitAll(info, node, acc, rest)) {
                // Rows start from the marks or, when it pays, from one equality; either way they
                // already satisfy the marked parts, and the rest only narrows them.
                if (!seedFromEquality(info, acc, rest, rows)) rowsFromBits(acc, rows);
                for (const ConditionNode *part : rest) {
                    if (rows.empty()) return;
                    filterCache(info, *part, rows);
                }
                return;
            }
        }
        rows.resize(n);
        // No mark helped, so the list starts with each row and the filters shrink it. This full
        // list is also what lets keepBits see that it covers the whole cache.
        std::iota(rows.begin(), rows.end(), 0u);
        filterCache(info, node, rows);
    }

    // Removes from `rows` those that do not match, and keeps the others in ascending order. It
    // works column by column, one test over many rows, where evalRow does all tests for one row;
    // the two must give the same answers.
    void filterCache(const EntityInfo &info, const ConditionNode &node, std::vector<uint32_t> &rows) const {
        const ColumnCache &c = info.cache;
        switch (node.kind) {
            case ConditionNode::Kind::All: {
                std::vector<const ConditionNode *> rest;
                std::vector<uint64_t> acc;
                if (splitAll(info, node, acc, rest)) keepBits(acc, rows, c.ids.size());
                for (const ConditionNode *n : rest) {
                    if (rows.empty()) return;
                    filterCache(info, *n, rows);
                }
                return;
            }
            case ConditionNode::Kind::Any: {
                if (markable(info, node)) {
                    std::vector<uint64_t> bits;
                    nodeBits(info, node, bits);
                    keepBits(bits, rows, c.ids.size());
                    return;
                }
                narrowByIndexes(info, node, rows);
                // Each child sees only the rows that no earlier child accepted. With rows 2, 5 and
                // 9, if the first child keeps 5, the second is given 2 and 9, and the flags
                // remember that 5 is in.
                std::vector<uint8_t> keep(rows.size(), 0);
                std::vector<uint32_t> pending;
                for (const auto &child : node.children) {
                    pending.clear();
                    for (size_t i = 0; i < rows.size(); ++i) {
                        if (!keep[i]) pending.push_back(rows[i]);
                    }
                    if (pending.empty()) break;
                    filterCache(info, child.node(), pending);
                    // Both lists ascend: mark the kept rows in one walk.
                    size_t j = 0;
                    for (size_t i = 0; i < rows.size() && j < pending.size(); ++i) {
                        if (rows[i] == pending[j]) keep[i] = 1, ++j;
                    }
                }
                size_t w = 0;
                for (size_t i = 0; i < rows.size(); ++i) {
                    if (keep[i]) rows[w++] = rows[i];
                }
                rows.resize(w);
                return;
            }
            case ConditionNode::Kind::Link: {
                const Column &col = c.columns.at(node.propertyId);
                const uint8_t *present = col.present.data();
                col.withInts([&](const auto *v) {
                    if (auto b = linkBits.find(&node); b != linkBits.end()) {
                        const uint64_t *bits = b->second.data();
                        const uint64_t words = b->second.size();
                        // Without branches: whether a file has its target is as good as random.
                        size_t kept = 0;
                        for (uint32_t r : rows) {
                            // A negative relation value turns into a huge unsigned id whose word
                            // lies past the end, so it reads as 0 without a branch of its own. The
                            // v[r] > 0 test below also rejects it, along with 0.
                            const uint64_t id = uint64_t(int64_t(v[r]));
                            const uint64_t word = (id >> 6) < words ? bits[id >> 6] : 0;
                            // The row is written each time and the position moves on only if it
                            // matched. `kept` never passes the row being read, so no unread entry
                            // is overwritten.
                            rows[kept] = r;
                            kept += size_t(present[r] & uint8_t(v[r] > 0) & uint8_t((word >> (id & 63)) & 1));
                        }
                        rows.resize(kept);
                        return;
                    }
                    keepIf(rows, [&](uint32_t r) {
                        return present[r] && v[r] > 0 && linked(node, uint64_t(int64_t(v[r])));
                    });
                });
                return;
            }
            case ConditionNode::Kind::Leaf:
                break;
        }
        const ConditionOp op = node.op;
        if (node.propertyId == info.idProperty) {
            if (op == ConditionOp::IsNull) rows.clear();
            if (op == ConditionOp::IsNull || op == ConditionOp::NotNull) return;
            // The ids are read as signed numbers to share the integer filter, and a null `present`
            // says that no row lacks one.
            filterInts(rows, reinterpret_cast<const int64_t *>(c.ids.data()), nullptr, op, node.int1,
                       node.int2);
            return;
        }
        // The mark is asked for before any row is tested: once it exists, the leaf costs one bit
        // test per row, whatever its type.
        if (leafMarkable(info, node)) {
            keepBits(leafMark(info, node).bits, rows, c.ids.size());
            return;
        }
        // An index can cut the rows down before the texts are read. What remains is still scanned
        // below, because the index names candidates and not matches.
        if (op == ConditionOp::Contains) narrowByIndexes(info, node, rows);
        // The column is present at this point: the one kind of leaf that may lack it, a text
        // search answered from the records, has its mark and returned above.
        const Column &col = c.columns.at(node.propertyId);
        const uint8_t *present = col.present.data();
        if (op == ConditionOp::IsNull) {
            keepIf(rows, [&](uint32_t r) { return !present[r]; });
            return;
        }
        if (op == ConditionOp::NotNull) {
            keepIf(rows, [&](uint32_t r) { return present[r] != 0; });
            return;
        }
        switch (node.type) {
            case PropertyType::Bool:
            case PropertyType::Long:
            case PropertyType::Relation:
                col.withInts([&](const auto *v) { filterInts(rows, v, present, op, node.int1, node.int2); });
                return;
            case PropertyType::Double: {
                const double *v = col.reals.data();
                const double a = node.real1, b = node.real2;
                keepIf(rows, [&](uint32_t r) { return present[r] && cmpReal(op, v[r], a, b); });
                return;
            }
            case PropertyType::String: {
                const char *arena = col.arena.data();
                const uint32_t *start = col.textStart.data();
                const uint32_t *length = col.textLength.data();
                const std::string_view operand = node.text;
                if (op == ConditionOp::Equal) {
                    keepIf(rows, [&](uint32_t r) {
                        // Lengths are compared first, which settles most rows without touching the
                        // arena, and makes the memcmp cover the whole text rather than a common
                        // beginning.
                        return present[r] && length[r] == operand.size() &&
                               std::memcmp(arena + start[r], operand.data(), operand.size()) == 0;
                    });
                } else if (op == ConditionOp::Contains) {
                    // Chosen once for the whole pass, so the memo of anchorOf is not needed here.
                    const size_t anchor = rarestByte(col.arena, operand);
                    keepIf(rows, [&](uint32_t r) {
                        return present[r] && length[r] >= operand.size() &&
                               containsAt(arena + start[r], length[r], operand, anchor);
                    });
                } else {
                    rows.clear();
                }
                return;
            }
            case PropertyType::StringVector: {
                const std::string &operand = node.text;
                keepIf(rows, [&](uint32_t r) { return col.hasElement(r, operand); });
                return;
            }
        }
    }

    // ---- text searches over columns the cache leaves out

    // A search of a text column the cache does not hold (a big box's texts exceed its budget):
    // answered by a mark made from the records.
    static bool searchedInRecords(const EntityInfo &info, const ConditionNode &node) {
        // True only while the column is absent from the cache. Once the column has been loaded,
        // the same leaf is treated as an ordinary text search over it.
        return node.kind == ConditionNode::Kind::Leaf && node.type == PropertyType::String &&
               node.op == ConditionOp::Contains && !info.cache.columns.count(node.propertyId);
    }

    static void searchLeaves(const EntityInfo &info, const ConditionNode &node,
                             std::vector<const ConditionNode *> &out) {
        // The child of a link reads the target's columns, not this entity's, and was already
        // answered when the link was computed.
        if (node.kind == ConditionNode::Kind::Link) return;
        if (node.kind == ConditionNode::Kind::Leaf) {
            if (searchedInRecords(info, node)) out.push_back(&node);
            return;
        }
        for (const auto &c : node.children) searchLeaves(info, c.node(), out);
    }

    // Whether the condition reads a property only to search its text.
    static bool onlySearched(const ConditionNode &node, obx_schema_id property) {
        if (node.kind == ConditionNode::Kind::All || node.kind == ConditionNode::Kind::Any) {
            for (const auto &c : node.children) {
                if (!onlySearched(c.node(), property)) return false;
            }
            return true;
        }
        // A text property that is also compared for equality or tested for null gives false, since
        // a search mark cannot answer those tests and the column is needed after all.
        return node.propertyId != property ||
               (node.kind == ConditionNode::Kind::Leaf && node.type == PropertyType::String &&
                node.op == ConditionOp::Contains);
    }

    // The cache rows the substring index names for a search, or nothing when it cannot narrow it.
    const std::vector<uint32_t> *textIndexRows(const EntityInfo &info, const ConditionNode &node) const {
        // Null means that the index cannot help, which is different from an empty list: that one
        // proves there is no match. The result is kept by property and text, so two leaves with
        // the same search read the index once.
        const TextIndexInfo *ix = info.textIndexFor(node.propertyId);
        if (!ix) return nullptr;
        const auto key = std::make_pair(node.propertyId, node.text);
        auto it = textRows.find(key);
        if (it == textRows.end()) {
            auto rows = textCandidateRows(t, info, *ix, node.propertyId, node.text);
            if (!rows) return nullptr;
            // The map's entries do not move when others are added, so a pointer handed out here
            // stays good while makeSearchMarks gathers several searches.
            it = textRows.emplace(key, std::move(*rows)).first;
        }
        return &it->second;
    }

    // Marks for the searches that have none, from one read of their candidates' records.
    void makeSearchMarks(const EntityInfo &info, const std::vector<const ConditionNode *> &leaves) const {
        std::vector<RecordSearch> searches;
        for (const ConditionNode *leaf : leaves) {
            if (info.cache.findSearch(leaf->propertyId, leaf->text)) continue;
            // The same search may stand in several branches of one condition. It is read once, and
            // each of its leaves then finds the one mark.
            const bool again = std::any_of(searches.begin(), searches.end(), [&](const RecordSearch &r) {
                return r.property == leaf->propertyId && r.operand == leaf->text;
            });
            if (!again) searches.push_back({leaf->propertyId, leaf->text, textIndexRows(info, *leaf), {}});
        }
        if (searches.empty()) return;
        // All searches go through the records together, so a condition with three of them reads
        // the records once rather than three times.
        searchRecords(s, t, info, searches);
        for (RecordSearch &r : searches) {
            RowMark m;
            m.text = std::string(r.operand);
            m.bits = std::move(r.bits);
            info.cache.keepSearch(r.property, std::move(m));
        }
    }

    const RowMark &searchMark(const EntityInfo &info, const ConditionNode &node) const {
        if (const RowMark *m = info.cache.findSearch(node.propertyId, node.text)) return *m;
        makeSearchMarks(info, {&node});
        // Looks the mark up again after making it, because makeSearchMarks puts it into the cache
        // and returns nothing itself.
        return *info.cache.findSearch(node.propertyId, node.text);
    }

    // The cache made current for every column but the texts the condition only searches, when
    // all of them do not fit: those searches get marks from the records.
    bool prepareLeavingSearches(uint32_t e, const ConditionNode &node,
                                const std::vector<obx_schema_id> &props) {
        EntityInfo &info = s.entities[e];
        std::vector<obx_schema_id> kept;
        for (obx_schema_id pid : props) {
            const PropertyModel *p = info.model->property(pid);
            // A text stays in the list if any test other than a search reads it. Leaving it out
            // would make evalRow and filterCache ask for a column that is not there.
            if (!p || p->type != PropertyType::String || !onlySearched(node, pid)) kept.push_back(pid);
        }
        // With nothing left out, preparing the same columns again would fail as it did for the
        // caller, so this gives up at once.
        if (kept.size() == props.size() || !s.prepareCache(t, e, kept)) return false;
        std::vector<const ConditionNode *> leaves;
        searchLeaves(info, node, leaves);
        makeSearchMarks(info, leaves);
        return true;
    }

    // Without the cache: the ids the substring index (and the value indexes) give for a
    // condition that needs a text search they can narrow, a superset of its matches; nothing
    // for another condition.
    std::optional<std::vector<uint64_t>> textNarrowedIds(uint32_t e, const ConditionNode &node) const {
        const EntityInfo &info = s.entities[e];
        switch (node.kind) {
            case ConditionNode::Kind::All: {
                // Each part holds every match: the narrowest one is enough.
                std::optional<std::vector<uint64_t>> best;
                for (const auto &c : node.children) {
                    auto ids = textNarrowedIds(e, c.node());
                    // In an AND a part that cannot be narrowed is passed over, since the ids of
                    // any other part already hold every match of the whole.
                    if (ids && (!best || ids->size() < best->size())) best = std::move(ids);
                }
                return best;
            }
            case ConditionNode::Kind::Any: {
                std::vector<uint64_t> all, both;
                bool text = false;
                for (const auto &c : node.children) {
                    const ConditionNode &part = c.node();
                    std::optional<std::vector<uint64_t>> ids;
                    // An OR needs ids from every part, as a row may match through any of them.
                    // Value leaves may join with up to 4096 ids each, and one part without an
                    // answer spoils the whole list.
                    if (part.kind == ConditionNode::Kind::Leaf && part.op != ConditionOp::Contains) {
                        ids = leafCandidates(info, part, 4096);
                    } else {
                        ids = textNarrowedIds(e, part);
                        text = true;
                    }
                    if (!ids) return std::nullopt;
                    both.clear();
                    std::set_union(all.begin(), all.end(), ids->begin(), ids->end(),
                                   std::back_inserter(both));
                    all.swap(both);
                }
                // An OR of value lookups alone has no text search to narrow, and is left to the
                // other ways.
                if (!text) return std::nullopt;
                return all;
            }
            case ConditionNode::Kind::Leaf: {
                if (node.op != ConditionOp::Contains) return std::nullopt;
                const TextIndexInfo *ix = info.textIndexFor(node.propertyId);
                if (!ix) return std::nullopt;
                return textCandidateIds(t, e, *ix, node.propertyId, node.text);
            }
            case ConditionNode::Kind::Link:
                return std::nullopt;
        }
        return std::nullopt;
    }

    // ---- rows narrowed by indexes before they are tested

    // The cache rows an index names for a text search, a value lookup, or an OR of them: a
    // superset of the node's matches; nothing when some part has no index to ask.
    std::optional<std::vector<uint32_t>> indexRows(const EntityInfo &info, const ConditionNode &node) const {
        if (node.kind == ConditionNode::Kind::Any) {
            std::vector<uint32_t> all, part;
            for (const auto &c : node.children) {
                auto rows = indexRows(info, c.node());
                // One part without an index would leave its matches out of the union, so the whole
                // OR gives up. An OR without parts gives an empty list, in keeping with its having
                // no matches.
                if (!rows) return std::nullopt;
                part.clear();
                std::set_union(all.begin(), all.end(), rows->begin(), rows->end(), std::back_inserter(part));
                all.swap(part);
            }
            return all;
        }
        if (node.kind != ConditionNode::Kind::Leaf) return std::nullopt;
        if (node.op == ConditionOp::Contains) {
            const std::vector<uint32_t> *rows = textIndexRows(info, node);
            if (!rows) return std::nullopt;
            return *rows;
        }
        if (node.op != ConditionOp::Equal || node.propertyId == info.idProperty) return std::nullopt;
        auto ids = leafCandidates(info, node, 4096);
        if (!ids) return std::nullopt;
        std::vector<uint32_t> rows;
        const auto &cached = info.cache.ids;
        for (uint64_t id : *ids) {
            // Turns ids into row numbers by binary search in the cached ids. Both lists ascend, so
            // the rows do too, and an id without a cached row is dropped.
            auto at = std::lower_bound(cached.begin(), cached.end(), id);
            if (at != cached.end() && *at == id) rows.push_back(uint32_t(at - cached.begin()));
        }
        return rows;
    }

    // Keeps the rows an index allows; the tests that follow decide. Few rows are tested faster
    // than an index is read.
    void narrowByIndexes(const EntityInfo &info, const ConditionNode &node, std::vector<uint32_t> &rows) const {
        // An empty or short list returns here before any index is touched, which leaves the rows
        // as they are; narrowing is a saving and not a test that callers may rely on.
        if (rows.size() < 4096) return;
        const auto allowed = indexRows(info, node);
        if (!allowed) return;
        size_t w = 0, j = 0;
        for (uint32_t r : rows) {
            while (j < allowed->size() && (*allowed)[j] < r) ++j;
            // When the allowed rows have run out, no later row can be among them, and the resize
            // below cuts those off.
            if (j == allowed->size()) break;
            if ((*allowed)[j] == r) rows[w++] = r;
        }
        rows.resize(w);
    }

    // A link contributes its relation property only. Its child's properties belong to the target
    // entity and would be looked up in the wrong one. The list may hold a property more than once.
    static void collectProperties(const ConditionNode &node, std::vector<obx_schema_id> &out) {
        switch (node.kind) {
            case ConditionNode::Kind::All:
            case ConditionNode::Kind::Any:
                for (const auto &c : node.children) collectProperties(c.node(), out);
                return;
            case ConditionNode::Kind::Leaf:
            case ConditionNode::Kind::Link:
                out.push_back(node.propertyId);
                return;
        }
    }

    // ---- index candidates

    // The ids an index gives for one leaf (a superset of its matches for hash indexes), or
    // nothing when the leaf cannot use an index or would give more than `limit` ids.
    std::optional<std::vector<uint64_t>> leafCandidates(const EntityInfo &info, const ConditionNode &node,
                                                        size_t limit) const {
        // An empty vector and nothing at all differ: the first proves that no row matches, while
        // the second says that the index gave no answer and another way must be found.
        if (node.kind != ConditionNode::Kind::Leaf) return std::nullopt;
        if (node.propertyId == info.idProperty) {
            if (node.op != ConditionOp::Equal) return std::nullopt;
            std::vector<uint64_t> ids;
            // Ids start at 1. The check keeps 0 and negative operands from being looked up, as a
            // negative one would turn into a huge unsigned id.
            if (node.int1 > 0) {
                uint8_t key[8];
                // Keys are stored with the highest byte first, so the byte order of LMDB is the
                // numeric order of the ids.
                putBigEndian64(key, uint64_t(node.int1));
                MDB_val k{8, key}, v;
                if (mdb_get(t.txn, info.dbi, &k, &v) == MDB_SUCCESS) ids.push_back(uint64_t(node.int1));
            }
            return ids;
        }
        const IndexInfo *ix = info.indexFor(node.propertyId);
        if (!ix) return std::nullopt;
        uint8_t low[kMaxIndexKey], high[kMaxIndexKey];
        size_t lowLen = 0, highLen = 0;
        bool exact = false;  // prefix scan of one value
        if (ix->kind != IndexKind::Value) {
            // An index over text can only look up equal values. For a hash index the key is the
            // same for different texts that collide, so the caller has to test each row it names.
            if (node.op != ConditionOp::Equal) return std::nullopt;
            lowLen = indexPrefixForText(*ix, node.text, low);
            exact = true;
        } else if (node.type == PropertyType::Double) {
            return std::nullopt;
        } else {
            const std::optional<IntBounds> bounds = intBounds(node);
            if (!bounds) return std::nullopt;
            if (bounds->empty) return std::vector<uint64_t>{};
            int64_t a = bounds->low, b = bounds->high;
            if (node.type == PropertyType::Bool) {
                // A Bool is 0 or 1, so the ends are drawn in to that range. Greater 0 arrives as
                // [1, INT64_MAX] and becomes the single key 1, while Less 0 becomes [0, -1] and
                // matches nothing.
                a = std::max<int64_t>(a, 0), b = std::min<int64_t>(b, 1);
                if (a > b) return std::vector<uint64_t>{};
            }
            // Between -5 and 5 would miss the rows holding 0, and a list that lacks matches must
            // not be returned, since later tests only remove rows. Between 1 and 5 does not
            // include 0 and may use the index.
            if (ix->skipZero && a <= 0 && b >= 0) return std::nullopt;  // zero rows are not in the index
            lowLen = indexPrefixForInt(*ix, a, low);
            highLen = indexPrefixForInt(*ix, b, high);
            // A range of one value, such as Equal or Between 7 and 7, takes the cheaper way with a
            // single key.
            exact = a == b;
        }
        std::vector<uint64_t> ids;
        MDB_cursor *cur;
        checkMdb(mdb_cursor_open(t.txn, ix->dbi, &cur), "open index cursor");
        MDB_val k{lowLen, low}, v;
        bool overflow = false;
        if (exact) {
            // One key: its duplicates are the ids, counted before they are read.
            int rc = mdb_cursor_get(cur, &k, &v, MDB_SET_KEY);
            size_t count = 0;
            // The count comes from the cursor without reading the ids, so a key with far too many
            // rows is turned down at once.
            if (rc == MDB_SUCCESS) mdb_cursor_count(cur, &count);
            if (count > limit) {
                overflow = true;
            } else {
                ids.reserve(count);
                // Fixed-size duplicates come a page at a time.
                if (rc == MDB_SUCCESS) rc = mdb_cursor_get(cur, &k, &v, MDB_GET_MULTIPLE);
                // Each value is a run of ids lying one after another, 8 bytes each, and the calls
                // go on until the key has no more of them.
                for (; rc == MDB_SUCCESS; rc = mdb_cursor_get(cur, &k, &v, MDB_NEXT_MULTIPLE)) {
                    const auto *p = static_cast<const uint8_t *>(v.mv_data);
                    for (size_t off = 0; off + 8 <= v.mv_size; off += 8)
                        ids.push_back(getBigEndian64(p + off));
                }
            }
        } else {
            for (int rc = mdb_cursor_get(cur, &k, &v, MDB_SET_RANGE); rc == MDB_SUCCESS;
                 rc = mdb_cursor_get(cur, &k, &v, MDB_NEXT)) {
                // Keys are compared over the length of the upper prefix, so the whole range up to
                // and including `high` is taken. A key of another length ends the walk.
                if (k.mv_size != lowLen || std::memcmp(k.mv_data, high, highLen) > 0) break;
                // Checked before the push: exactly `limit` ids still count as an answer, and one
                // more turns it into none.
                if (ids.size() >= limit) {
                    overflow = true;
                    break;
                }
                ids.push_back(getBigEndian64(static_cast<const uint8_t *>(v.mv_data)));
            }
        }
        mdb_cursor_close(cur);
        if (overflow) return std::nullopt;
        // A range delivers its ids ordered by value first, so they need sorting. The duplicates of
        // one key are kept sorted by LMDB, and as big-endian ids they already ascend.
        if (!exact) std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The ids the indexes give for a leaf or an AND of leaves (intersected), when there are at
    // most `limit` of them; each leaf may read up to `leafLimit` ids from its index.
    std::optional<std::vector<uint64_t>> candidates(const EntityInfo &info, const ConditionNode &node,
                                                    size_t limit, size_t leafLimit) const {
        // The result is a superset at best, even for one leaf, and covers only the parts that have
        // an index. Callers must test every row against the full condition.
        if (node.kind == ConditionNode::Kind::Leaf) return leafCandidates(info, node, limit);
        if (node.kind != ConditionNode::Kind::All) return std::nullopt;
        // An id among the parts gives at most one row: no index needs reading.
        for (const auto &c : node.children) {
            const ConditionNode &part = c.node();
            if (part.kind == ConditionNode::Kind::Leaf && part.propertyId == info.idProperty &&
                part.op == ConditionOp::Equal)
                return leafCandidates(info, part, limit);
        }
        // A part with a handful of ids answers alone (each row is tested against the whole
        // condition), before a wide part reads all of its own.
        for (const auto &c : node.children) {
            // Asks each part for at most 8 ids first. A wide part fails this after its key count
            // or a few steps, so the try costs little next to reading up to `leafLimit` ids from
            // it.
            if (auto ids = leafCandidates(info, c.node(), std::min<size_t>(limit, 8))) return ids;
        }
        bool found = false;
        std::vector<uint64_t> best, both;
        for (const auto &c : node.children) {
            auto ids = leafCandidates(info, c.node(), leafLimit);
            if (!ids) continue;
            if (!found) {
                best.swap(*ids);
                found = true;
            } else {
                both.clear();
                // Two parts with 3000 and 2000 ids may share just 40. Each exceeds a limit of 512
                // alone, but together they answer within it, which is why a leaf may read more
                // than `limit`.
                std::set_intersection(best.begin(), best.end(), ids->begin(), ids->end(),
                                      std::back_inserter(both));
                best.swap(both);
            }
            // With 8 ids or fewer, testing the rows is cheaper than reading another index to thin
            // them further.
            if (best.size() <= 8) break;
        }
        if (found && best.size() <= limit) return best;
        return std::nullopt;
    }

    // The count of a marked AND of leaves in one pass over their words, with no bits of its own
    // made; nothing for another shape.
    std::optional<uint64_t> countMarkedLeaves(const EntityInfo &info, const ConditionNode &node) const {
        // Called after markable has said yes for the node, so each leaf collected here has, or may
        // be given, a mark.
        if (node.kind != ConditionNode::Kind::All) return std::nullopt;
        std::vector<const ConditionNode *> leaves;
        for (const auto &c : node.children) {
            if (alwaysTrue(info, c.node())) continue;
            if (c.node().kind != ConditionNode::Kind::Leaf) return std::nullopt;
            leaves.push_back(&c.node());
        }
        // An AND of parts that hold for every row has no words to count. nodeBits answers that
        // case with all rows.
        if (leaves.empty()) return std::nullopt;
        // Made first, then looked up: making one may move the others of its column.
        for (const ConditionNode *leaf : leaves) leafMark(info, *leaf);
        std::vector<const uint64_t *> bits;
        for (const ConditionNode *leaf : leaves) {
            const RowMark &m = leafMark(info, *leaf);
            bits.push_back(m.bits.data());
        }
        // A later lookup may have made room by dropping an earlier one: then the plain way.
        for (size_t i = 0; i < leaves.size(); ++i) {
            if (leafMark(info, *leaves[i]).bits.data() != bits[i]) return std::nullopt;
        }
        const size_t words = (info.cache.ids.size() + 63) / 64;
        uint64_t n = 0;
        for (size_t w = 0; w < words; ++w) {
            uint64_t word = bits[0][w];
            // Stops at the first word that has become 0, as further ANDs cannot bring a bit back.
            for (size_t i = 1; i < bits.size() && word; ++i) word &= bits[i][w];
            n += uint64_t(__builtin_popcountll(word));
        }
        return n;
    }

    // ---- one entity, one condition

    bool cacheCurrent(uint32_t e) const {
        const EntityInfo &info = s.entities[e];
        // A write transaction works on the snapshot before its own number: a cache made at
        // transaction 41 serves a reader at 41 and the writer numbered 42. The writer loses it for
        // an entity once it has touched that entity, because its own changes are in no cache.
        return info.cache.valid && !t.touched.count(e) && info.cache.txnId == (t.write ? t.txnId - 1 : t.txnId);
    }

    // wantIds false: only the rows are filled when the cache answers (a count needs no ids).
    Match match(uint32_t e, const ConditionNode &node, bool wantIds = true) {
        EntityInfo &info = s.entities[e];
        Match m;
        const bool current = cacheCurrent(e);
        // With the cache current, its marks answer wide equalities faster than an index walk;
        // a query that would read many rows by their ids fills the cache (used by the next ones),
        // unless this write transaction changed the box and the cache cannot serve it.
        const bool cacheUsable = current || !(t.write && t.touched.count(e));
        constexpr uint32_t kReadsBeforeCache = 8;
        const bool wideAsCurrent = current || (!t.write && info.rowReadsByIndex >= kReadsBeforeCache);
        // The limit says how many rows are worth reading one by one. With the cache current it is
        // 64, as marks beat reading records; 512 applies while the cache could still be filled;
        // 4096 when this transaction cannot use it at all.
        const size_t limit = wideAsCurrent ? 64 : cacheUsable ? 512 : 4096;
        if (auto ids = candidates(info, node, limit, wideAsCurrent ? 64 : 65536)) {
            // Counts the index answers that read more than 16 rows while the cache was not
            // current. After eight of them a read transaction goes on with the narrow limit, so
            // that the next wide condition fills the cache instead.
            if (!current && cacheUsable && ids->size() > 16) ++info.rowReadsByIndex;
            for (uint64_t id : *ids) {
                auto rec = getRecord(t, info, id);
                if (rec && evalRecord(info, node, id, *rec)) m.ids.push_back(id);
            }
            // An empty list of candidates also ends here, with no ids and without touching the
            // cache.
            return m;
        }
        info.rowReadsByIndex = 0;
        // Has to come before the filters and the scans below, since linked finds the targets only
        // in the maps filled here.
        computeLinks(node);
        std::vector<obx_schema_id> props;
        collectProperties(node, props);
        // First all columns are tried, then all but the texts that are only searched. If neither
        // fits, the rows are read from their records further down.
        if (s.prepareCache(t, e, props) || prepareLeavingSearches(e, node, props)) {
            m.fromCache = true;
            if (!wantIds && node.kind != ConditionNode::Kind::Link && markable(info, node)) {
                // Every part marked: the count is the bits' own.
                if (auto n = countMarkedLeaves(info, node)) {
                    m.counted = *n;
                    return m;
                }
                // Counted from bits without listing a row. The bits past the last row are clear,
                // so the sum is exact.
                std::vector<uint64_t> bits;
                nodeBits(info, node, bits);
                uint64_t n = 0;
                for (uint64_t word : bits) n += uint64_t(__builtin_popcountll(word));
                m.counted = n;
                return m;
            }
            filterAllRows(info, node, m.rows);
            if (wantIds) {
                m.ids.reserve(m.rows.size());
                for (uint32_t r : m.rows) m.ids.push_back(info.cache.ids[r]);
            }
            m.fromCache = true;
            return m;
        }
        if (auto ids = textNarrowedIds(e, node)) {
            // Few enough to read one by one rather than all of them in parts.
            MDB_stat st;
            checkMdb(mdb_stat(t.txn, info.dbi, &st), "count rows");
            // For a box of 40000 rows, up to 10000 candidates are read singly. Beyond a quarter,
            // looking up each id costs more than passing over the whole box.
            if (ids->size() <= st.ms_entries / 4) {
                for (uint64_t id : *ids) {
                    auto rec = getRecord(t, info, id);
                    if (rec && evalRecord(info, node, id, *rec)) m.ids.push_back(id);
                }
                return m;
            }
        }
        // A write transaction is not split up, because the read transactions of the parts could
        // not see its uncommitted changes. If the parts cannot run, the plain scan does the same
        // work with the caller's transaction.
        if (!t.write && scanRecordsInParts(info, node, m.ids)) return m;
        scanRecords(t.txn, info, node, 0, 0, m.ids);
        return m;
    }

    // The ids in [from, to) (to 0: to the end) whose records meet the condition, ascending.
    void scanRecords(MDB_txn *txn, const EntityInfo &info, const ConditionNode &node, uint64_t from, uint64_t to,
                     std::vector<uint64_t> &out) const {
        // The first key not below `from` is the start, so the id itself need not exist; 0
        // therefore begins at the first row.
        uint8_t start[8];
        putBigEndian64(start, from);
        MDB_cursor *cur;
        checkMdb(mdb_cursor_open(txn, info.dbi, &cur), "open cursor");
        MDB_val k{8, start}, v;
        // The cursor must be closed on each way out. A corrupt key or a failing evaluation throws
        // through this point, and the catch closes the cursor before passing the error on.
        try {
            for (int rc = mdb_cursor_get(cur, &k, &v, MDB_SET_RANGE); rc == MDB_SUCCESS;
                 rc = mdb_cursor_get(cur, &k, &v, MDB_NEXT)) {
                if (k.mv_size != 8) throwCorrupt("bad row key");
                const uint64_t id = getBigEndian64(static_cast<const uint8_t *>(k.mv_data));
                if (to && id >= to) break;
                const RecordView rec(
                    std::span<const uint8_t>(static_cast<const uint8_t *>(v.mv_data), v.mv_size));
                if (evalRecord(info, node, id, rec)) out.push_back(id);
            }
        } catch (...) {
            mdb_cursor_close(cur);
            throw;
        }
        mdb_cursor_close(cur);
    }

    // A big box whose columns the cache does not hold (a text search over more than it may keep)
    // is read as the cache is filled: a few id ranges at once, each in a read transaction of the
    // same snapshot. False when it cannot be (a small box, a snapshot moved on), nothing found.
    // The links were read before, so no record is evaluated with the caller's transaction.
    bool scanRecordsInParts(const EntityInfo &info, const ConditionNode &node, std::vector<uint64_t> &out) const {
        MDB_stat st;
        checkMdb(mdb_stat(t.txn, info.dbi, &st), "count rows");
        const size_t parts = std::min<size_t>(4, std::max(1u, std::thread::hardware_concurrency()));
        // Small boxes are not worth the threads. The links must be in hand because the fallback in
        // evalRecord would read their targets through the caller's transaction from another
        // thread.
        if (st.ms_entries < 40000 || parts < 2 || !linksRead(node)) return false;
        uint64_t firstId = 0, lastId = 0;
        {
            MDB_cursor *cur;
            checkMdb(mdb_cursor_open(t.txn, info.dbi, &cur), "open cursor");
            MDB_val k, v;
            if (mdb_cursor_get(cur, &k, &v, MDB_FIRST) == MDB_SUCCESS && k.mv_size == 8)
                firstId = getBigEndian64(static_cast<const uint8_t *>(k.mv_data));
            if (mdb_cursor_get(cur, &k, &v, MDB_LAST) == MDB_SUCCESS && k.mv_size == 8)
                lastId = getBigEndian64(static_cast<const uint8_t *>(k.mv_data));
            mdb_cursor_close(cur);
        }
        if (lastId <= firstId) return false;
        std::vector<uint64_t> bounds(parts + 1);
        const uint64_t span = lastId - firstId + 1;
        // Ids 1 to 100000 in four parts give the starts 1, 25001, 50001 and 75001. The parts are
        // equal in ids, not in rows, so gaps in the ids make them uneven. What the division leaves
        // over falls to the last part.
        for (size_t i = 0; i <= parts; ++i) bounds[i] = firstId + span / parts * i;
        // The outer ends are opened: 0 starts at the first row, and 0 as an upper bound means no
        // bound, so rounding cannot cut a row off.
        bounds[0] = 0;
        bounds[parts] = 0;
        // Each part writes to its own vector, so no lock is needed. If the run fails these are
        // thrown away and `out` is still untouched for the plain scan.
        std::vector<std::vector<uint64_t>> found(parts);
        if (!runInSnapshotParts(s.env, t.txnId, parts, [&](MDB_txn *txn, size_t i) {
                scanRecords(txn, info, node, bounds[i], bounds[i + 1], found[i]);
            }))
            return false;
        // The ranges follow one another, so joining the parts in their order keeps the ids
        // ascending.
        for (const auto &ids : found) out.insert(out.end(), ids.begin(), ids.end());
        return true;
    }

    // Whether every link of the condition has its target ids read already.
    bool linksRead(const ConditionNode &node) const {
        if (node.kind == ConditionNode::Kind::Link) return linkSets.count(&node) > 0;
        // A condition without links gives true at once for its leaves, which have no children.
        for (const auto &c : node.children) {
            if (!linksRead(c.node())) return false;
        }
        return true;
    }

    // ---- order, offset, limit

    // The first rows of an ordered page, read in the order's sorted rows and tested one by one
    // until the page is full; nothing when that would read too many rows (a narrow condition),
    // where matching first and sorting the matches is quicker.
    std::optional<std::vector<uint64_t>> orderedPage(const Query &q) {
        const uint32_t e = q.box_->entityIndex_;
        EntityInfo &info = s.entities[e];
        const obx_schema_id op = q.orderProperty_;
        // Meant for a limited page near the start, with the cache already current. It does not
        // refresh a stale cache for the sake of one page.
        if (!q.limit_ || !op || q.offset_ + q.limit_ > 100000 || !cacheCurrent(e)) return std::nullopt;
        // Ids are no cached column; matches come in id order already.
        if (op == info.idProperty) return std::nullopt;
        const PropertyModel *p = info.model->property(op);
        if (p->type != PropertyType::Long && p->type != PropertyType::Relation && p->type != PropertyType::Bool)
            return std::nullopt;
        std::vector<obx_schema_id> props;
        collectProperties(q.condition_.node(), props);
        // The order's own column is needed too, even if the condition does not read it.
        props.push_back(op);
        if (!s.prepareCache(t, e, props) && !prepareLeavingSearches(e, q.condition_.node(), props))
            return std::nullopt;
        ColumnCache &c = info.cache;
        const size_t n = c.ids.size();
        const size_t want = size_t(q.offset_ + q.limit_);
        if (n < 4096) return std::nullopt;
        // Comes before the first evalRow, in the sample as well as in the walk, since both may
        // meet a link.
        computeLinks(q.condition_.node());
        const Column &col = c.columns.at(op);
        auto it = c.orders.find(op);
        if (it == c.orders.end()) {
            std::vector<uint32_t> order(n);
            std::iota(order.begin(), order.end(), 0u);
            std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return orderLess(col, a, b); });
            // The sorted rows are stored in the cache, so other pages with the same order,
            // ascending or descending, skip the sort.
            it = c.orders.emplace(op, std::move(order)).first;
        }
        const std::vector<uint32_t> &order = it->second;
        const ConditionNode &node = q.condition_.node();
        // A fully marked condition is one bit test per row.
        std::vector<uint64_t> bits;
        const bool useBits = markable(info, node);
        if (useBits) nodeBits(info, node, bits);
        auto test = [&](uint32_t r) {
            return useBits ? ((bits[r >> 6] >> (r & 63)) & 1) != 0 : evalRow(info, node, r);
        };
        // Text searches go faster as column passes than row by row: they get a short try.
        // Rows in the order's sequence lie all over memory. A narrow text search would read
        // many of them for one page: a run of neighbouring rows tells how narrow it is.
        const size_t budget = hasTextSearch(node) ? std::max<size_t>(2048, n / 32) : std::max<size_t>(4096, n / 8);
        if (!useBits && hasTextSearch(node)) {
            constexpr size_t kSample = 512;
            const size_t from = (n - kSample) / 2;
            size_t hits = 0;
            for (size_t r = from; r < from + kSample; ++r) hits += evalRow(info, node, uint32_t(r)) ? 1 : 0;
            // Weighs the expected walk against the budget. For a page of 20 and a budget of 2048,
            // 5 hits among the 512 sampled rows suggest 2048 rows to read and the walk goes on;
            // with 4 hits it is left to matching first. No hit counts as one, so the estimate
            // stays finite.
            if (want * kSample > budget * std::max<size_t>(hits, 1)) return std::nullopt;
        }
        std::vector<uint64_t> out;
        size_t seen = 0, matched = 0;
        auto take = [&](uint32_t r) {
            if (!test(r)) return true;
            // The first offset_ matches are counted but not returned. The test function tells the
            // loop to stop when offset and limit together are reached.
            if (matched++ >= q.offset_) out.push_back(c.ids[r]);
            return matched < want;
        };
        if (!q.descending_) {
            for (size_t i = 0; i < n; ++i) {
                if (++seen > budget) return std::nullopt;
                if (!take(order[i])) return out;
            }
            // The order ran out before the page was full, which makes the short page the complete
            // answer, not a failure.
            return out;
        }
        // Descending: values from the top, equal values still in row order, rows without a
        // value (sorted first) last.
        size_t end = n;
        // Takes one run of equal values at a time from the end and reads it forwards. If the order
        // is row 3 without a value, rows 1 and 4 with 5, and row 2 with 9, the sequence is 2, 1,
        // 4, 3. Simply reading backwards would give row 4 before row 1.
        while (end > 0) {
            size_t start = end - 1;
            while (start > 0 && orderTie(col, order[start - 1], order[end - 1])) --start;
            for (size_t i = start; i < end; ++i) {
                if (++seen > budget) return std::nullopt;
                if (!take(order[i])) return out;
            }
            end = start;
        }
        return out;
    }

    // Uses the ordered page if there is one, and otherwise matches everything, fetches the sort
    // keys and cuts the page out at the end. Both ways must agree on the order, including ties and
    // missing values.
    std::vector<uint64_t> run(const Query &q) {
        const uint32_t e = q.box_->entityIndex_;
        EntityInfo &info = s.entities[e];
        if (auto page = orderedPage(q)) return std::move(*page);
        Match m = match(e, q.condition_.node());
        std::vector<uint64_t> &ids = m.ids;
        const size_t n = ids.size();
        const size_t from = size_t(std::min<uint64_t>(q.offset_, n));
        // With 45 matches, offset 40 and limit 20, the page is [40, 45). An offset past the end
        // gives an empty page, and a limit of 0 means no limit.
        const size_t to = q.limit_ ? size_t(std::min<uint64_t>(from + q.limit_, n)) : n;
        if (!q.orderProperty_ || n == 0) {
            return std::vector<uint64_t>(ids.begin() + from, ids.begin() + to);
        }
        const obx_schema_id op = q.orderProperty_;
        const PropertyModel *p = info.model->property(op);
        // The keys are gathered into arrays beside the ids, one of ints, reals or texts according
        // to the type, so that the comparison reads no record and no column.
        std::vector<uint8_t> present(n, 1);
        std::vector<int64_t> ints;
        std::vector<double> reals;
        std::vector<std::string_view> texts;
        std::vector<std::string> ownTexts;
        const bool isId = op == info.idProperty;
        const bool isReal = p->type == PropertyType::Double;
        const bool isText = p->type == PropertyType::String;
        if (isReal)
            reals.resize(n);
        else if (isText)
            texts.resize(n);
        else
            ints.resize(n);
        if (isId) {
            for (size_t i = 0; i < n; ++i) ints[i] = int64_t(ids[i]);
        } else if (m.fromCache && s.prepareCache(t, e, {op})) {
            const Column &col = info.cache.columns.at(op);
            for (size_t i = 0; i < n; ++i) {
                const uint32_t r = m.rows[i];
                present[i] = col.present[r];
                if (isReal)
                    reals[i] = col.reals[r];
                else if (isText)
                    texts[i] = col.text(r);
                else
                    ints[i] = col.intAt(r);
            }
        } else {
            // Sized before the loop because the views point into these strings: growing the vector
            // later would move them and leave the views dangling. The copies also keep a text
            // independent of the record it was read from.
            if (isText) ownTexts.resize(n);
            for (size_t i = 0; i < n; ++i) {
                auto rec = getRecord(t, info, ids[i]);
                if (!rec) {
                    present[i] = 0;
                    continue;
                }
                if (isReal) {
                    auto v = rec->getDouble(op);
                    present[i] = v.has_value();
                    reals[i] = v.value_or(0);
                } else if (isText) {
                    auto v = rec->getStringView(op);
                    present[i] = v.has_value();
                    if (v) ownTexts[i].assign(v->data(), v->size());
                    texts[i] = ownTexts[i];
                } else if (p->type == PropertyType::Bool) {
                    auto v = rec->getBool(op);
                    present[i] = v.has_value();
                    ints[i] = v.value_or(false) ? 1 : 0;
                } else {
                    auto v = rec->getLong(op);
                    present[i] = v.has_value();
                    ints[i] = v.value_or(0);
                }
            }
        }
        std::vector<uint32_t> order(n);
        std::iota(order.begin(), order.end(), 0u);
        const bool desc = q.descending_;
        // Missing values sort first ascending and last descending; ties keep id order.
        auto less = [&](uint32_t a, uint32_t b) {
            if (present[a] != present[b]) return desc ? present[a] > present[b] : present[a] < present[b];
            if (present[a]) {
                int c = 0;
                if (isReal)
                    c = reals[a] < reals[b] ? -1 : (reals[b] < reals[a] ? 1 : 0);
                else if (isText)
                    c = q.textOrder_ ? q.textOrder_(texts[a], texts[b]) : texts[a].compare(texts[b]);
                else
                    c = ints[a] < ints[b] ? -1 : (ints[b] < ints[a] ? 1 : 0);
                if (c != 0) return desc ? c > 0 : c < 0;
            }
            // The position in the id list is the last word, which makes the order total. Neither
            // partial_sort nor sort is stable, so without it equal values could change places
            // between two pages.
            return a < b;
        };
        if (to < n) {
            // With a limit only the first `to` places have to be right, so the rows behind the
            // page are not sorted. The skipped offset must be, since it decides where the page
            // starts.
            std::partial_sort(order.begin(), order.begin() + to, order.end(), less);
        } else {
            std::sort(order.begin(), order.end(), less);
        }
        std::vector<uint64_t> out;
        out.reserve(to - from);
        for (size_t i = from; i < to; ++i) out.push_back(ids[order[i]]);
        return out;
    }
};

// The Query keeps a pointer to the box, so the box has to outlive it. The condition is checked now
// and is not checked again when it runs.
Query::Query(const Box &box, Condition condition)
    : box_(&box), entityId_(box.entity().id.id), condition_(std::move(condition)) {
    QueryRunner::validate(*box.store_, box.entityIndex_, condition_.node());
}

// A second call replaces the first, as there is one sort key. Lists of text have no order and are
// refused. The text order is used for String properties alone; without one, texts are compared
// byte by byte.
Query &Query::orderBy(const PropertyHandle &property, bool descending, TextOrder textOrder) {
    const EntityModel &em = box_->entity();
    const PropertyModel *p = em.property(property.propertyId());
    if (property.entityId() != entityId_ || !p || p->type == PropertyType::StringVector) {
        throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT,
                         "entity " + em.name + " cannot be ordered by that property");
    }
    orderProperty_ = property.propertyId();
    descending_ = descending;
    textOrder_ = std::move(textOrder);
    return *this;
}

Query &Query::offset(uint64_t n) {
    offset_ = n;
    return *this;
}

// 0 means no limit and not an empty result, which is how run and count both read it.
Query &Query::limit(uint64_t n) {
    limit_ = n;
    return *this;
}

std::vector<uint64_t> Query::findIds(Transaction &txn) const {
    QueryRunner runner{*box_->store_, txnImpl(txn), {}, {}, {}};
    return runner.run(*this);
}

// Without an order, the rows are only counted. With 50 matches, offset 45 and limit 10 the answer
// is 5, the number findIds would return. An offset beyond the end is cut to the number of matches
// so that the subtraction cannot wrap.
uint64_t Query::count(Transaction &txn) const {
    QueryRunner runner{*box_->store_, txnImpl(txn), {}, {}, {}};
    if (!orderProperty_) {
        const auto m = runner.match(box_->entityIndex_, condition_.node(), false);
        const size_t n = m.counted ? size_t(*m.counted) : m.fromCache ? m.rows.size() : m.ids.size();
        const uint64_t from = std::min<uint64_t>(offset_, n);
        const uint64_t rest = n - from;
        return limit_ ? std::min<uint64_t>(rest, limit_) : rest;
    }
    // With an order set, the page is built as findIds would build it and its length taken.
    return runner.run(*this).size();
}

// Works on a copy with the limit set to 1, so this query keeps its own. The order and the offset
// still apply, and a limit of one lets a sorted query stop early.
std::optional<uint64_t> Query::findFirstId(Transaction &txn) const {
    Query q = *this;
    q.limit_ = 1;
    auto ids = q.findIds(txn);
    if (ids.empty()) return std::nullopt;
    return ids.front();
}

// The ids are fixed before the first call of `fn`, so the sequence does not shift if `fn` changes
// rows through the same transaction. A row that is gone by its turn is skipped, and a false from
// `fn` ends the visit.
void Query::visit(Transaction &txn, const std::function<bool(uint64_t, const RecordView &)> &fn) const {
    const auto ids = findIds(txn);
    TxnImpl &t = txnImpl(txn);
    const EntityInfo &info = box_->store_->entities[box_->entityIndex_];
    for (uint64_t id : ids) {
        auto rec = getRecord(t, info, id);
        if (rec && !fn(id, *rec)) break;
    }
}

// Offset, limit and order count here too: a query limited to 10 removes at most 10 rows. The ids
// are collected before the first removal, so no cursor is open on the rows being removed.
uint64_t Query::remove(Transaction &txn) const {
    const auto ids = findIds(txn);
    return const_cast<Box *>(box_)->removeMany(txn, ids);
}

// Runs in a read transaction of its own, so a result may differ from one taken in another
// transaction. Callers that need several answers from one state should pass the same transaction
// to each.
uint64_t Query::count() const {
    return box_->store().read([&](Transaction &txn) { return count(txn); });
}

std::vector<uint64_t> Query::findIds() const {
    return box_->store().read([&](Transaction &txn) { return findIds(txn); });
}

}  // namespace kelvaro::store
