#pragma once
// Query conditions over stored properties, and queries built from a box and one condition.
//
// A condition names properties by typed handles (IntegerProperty, RealProperty, ...), made
// from an entity's model; the handle's kind fixes which comparisons it offers and their
// operand type. A missing (null) value never satisfies a comparison; isNull / notNull test
// for it. Text comparisons are case-sensitive and compare the bytes of the operand as given.
// Conditions combine with all(...) / any(...) (or && / ||) and nest freely. A relation
// handle can carry a condition on its target entity (link), which selects the rows whose
// target satisfies it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/store/model.h"
#include "data/store/record.h"

namespace kelvaro::store {

class Box;
class Transaction;

enum class ConditionOp {
    Equal,
    Greater,
    GreaterOrEqual,
    Less,
    LessOrEqual,
    Between,
    Contains,         // text holds the operand
    ContainsElement,  // a list element equals the operand
    IsNull,
    NotNull,
};

struct ConditionNode;

class Condition {
public:
    // Matches every row.
    Condition();
    explicit Condition(std::shared_ptr<const ConditionNode> node) : node_(std::move(node)) {}
    const ConditionNode &node() const { return *node_; }

private:
    std::shared_ptr<const ConditionNode> node_;
};

Condition all(std::vector<Condition> conditions);
Condition any(std::vector<Condition> conditions);
Condition operator&&(const Condition &a, const Condition &b);
Condition operator||(const Condition &a, const Condition &b);

struct ConditionNode {
    enum class Kind { All, Any, Leaf, Link };
    Kind kind = Kind::All;
    std::vector<Condition> children;  // All / Any; Link: the target condition
    obx_schema_id entityId = 0;
    obx_schema_id propertyId = 0;
    PropertyType type = PropertyType::Long;
    ConditionOp op = ConditionOp::Equal;
    int64_t int1 = 0, int2 = 0;
    double real1 = 0, real2 = 0;
    std::string text;
    std::string targetEntity;  // Link
};

// One stored property of one entity, as queries name it.
class PropertyHandle {
public:
    PropertyHandle(const EntityModel &entity, std::string_view propertyName,
                   std::initializer_list<PropertyType> kinds);
    obx_schema_id entityId() const { return entityId_; }
    obx_schema_id propertyId() const { return propertyId_; }
    PropertyType type() const { return type_; }
    Condition isNull() const;
    Condition notNull() const;

protected:
    Condition leaf(ConditionOp op, int64_t a = 0, int64_t b = 0) const;
    Condition realLeaf(ConditionOp op, double a, double b = 0) const;
    // A leaf on this property with its operator; the caller sets the operands.
    std::shared_ptr<ConditionNode> leafNode(ConditionOp op) const;
    Condition textLeaf(ConditionOp op, std::string text) const;

    obx_schema_id entityId_;
    obx_schema_id propertyId_;
    PropertyType type_;
    std::string targetEntity_;
};

class IntegerProperty : public PropertyHandle {
public:
    IntegerProperty(const EntityModel &entity, std::string_view name);
    Condition equals(int64_t v) const { return leaf(ConditionOp::Equal, v); }
    Condition greaterThan(int64_t v) const { return leaf(ConditionOp::Greater, v); }
    Condition greaterOrEqual(int64_t v) const { return leaf(ConditionOp::GreaterOrEqual, v); }
    Condition lessThan(int64_t v) const { return leaf(ConditionOp::Less, v); }
    Condition lessOrEqual(int64_t v) const { return leaf(ConditionOp::LessOrEqual, v); }
    // Both bounds included.
    Condition between(int64_t low, int64_t high) const { return leaf(ConditionOp::Between, low, high); }

protected:
    IntegerProperty(const EntityModel &entity, std::string_view name,
                    std::initializer_list<PropertyType> kinds)
        : PropertyHandle(entity, name, kinds) {}
};

// The target id of a to-one relation (0: no target), and links to the target's properties.
class RelationProperty : public IntegerProperty {
public:
    RelationProperty(const EntityModel &entity, std::string_view name);
    const std::string &targetEntity() const { return targetEntity_; }
    // Rows whose target row satisfies the condition (a row without a target never does).
    Condition link(const Condition &targetCondition) const;
};

class RealProperty : public PropertyHandle {
public:
    RealProperty(const EntityModel &entity, std::string_view name);
    Condition greaterThan(double v) const { return realLeaf(ConditionOp::Greater, v); }
    Condition lessThan(double v) const { return realLeaf(ConditionOp::Less, v); }
    Condition between(double low, double high) const { return realLeaf(ConditionOp::Between, low, high); }
};

class BoolProperty : public PropertyHandle {
public:
    BoolProperty(const EntityModel &entity, std::string_view name);
    Condition equals(bool v) const { return leaf(ConditionOp::Equal, v ? 1 : 0); }
};

class TextProperty : public PropertyHandle {
public:
    TextProperty(const EntityModel &entity, std::string_view name);
    Condition equals(std::string text) const { return textLeaf(ConditionOp::Equal, std::move(text)); }
    Condition contains(std::string text) const { return textLeaf(ConditionOp::Contains, std::move(text)); }
};

class TextListProperty : public PropertyHandle {
public:
    TextListProperty(const EntityModel &entity, std::string_view name);
    Condition containsElement(std::string text) const {
        return textLeaf(ConditionOp::ContainsElement, std::move(text));
    }
};

// A query over one box: one condition, optionally one order property, offset and limit.
// Run inside a transaction; the record views given to visit() live as long as it.
class Query {
public:
    Query(const Box &box, Condition condition);

    // Orders text values: negative, zero or positive as a sorts before, with or after b (UTF-8).
    using TextOrder = std::function<int(std::string_view a, std::string_view b)>;
    // Without a text order, text sorts by its bytes.
    Query &orderBy(const PropertyHandle &property, bool descending = false, TextOrder textOrder = {});
    Query &offset(uint64_t n);
    Query &limit(uint64_t n);

    uint64_t count(Transaction &txn) const;
    std::vector<uint64_t> findIds(Transaction &txn) const;
    std::optional<uint64_t> findFirstId(Transaction &txn) const;
    // fn(id, record) in result order; return false from fn to stop.
    void visit(Transaction &txn, const std::function<bool(uint64_t, const RecordView &)> &fn) const;
    // Removes every match (offset and limit apply); gives the number removed. Needs a write transaction.
    uint64_t remove(Transaction &txn) const;

    // Convenience forms that run in a transaction of their own.
    uint64_t count() const;
    std::vector<uint64_t> findIds() const;

    obx_schema_id entityId() const { return entityId_; }
    const Condition &condition() const { return condition_; }

private:
    friend struct QueryRunner;
    const Box *box_;
    obx_schema_id entityId_;
    Condition condition_;
    obx_schema_id orderProperty_ = 0;
    bool descending_ = false;
    TextOrder textOrder_;
    uint64_t offset_ = 0;
    uint64_t limit_ = 0;
};

}  // namespace kelvaro::store
