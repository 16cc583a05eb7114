#pragma once
// Records: one FlatBuffers table per object, the root of a buffer of its own, with exactly
// (last property id + 1) vtable slots; property n lies in slot n - 1.
//
// RecordBuilder writes such a table back to front as the FlatBuffers format lays it out,
// but, unlike the stock builder, always with the full vtable and writing every field it is
// given (values equal to a default are kept). Strings and string vectors go first, then
// startTable, then the fields in ascending property id, then finish.
//
// RecordView reads one record with bounds checks: every offset is checked against the
// record's bytes, and a damaged record gives a StoreError (OBX_ERROR_FILE_CORRUPT), never a
// read outside them. An absent slot (or one beyond a shorter vtable) reads as std::nullopt.

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/store/store_error.h"

namespace kelvaro::store {

[[noreturn]] void throwCorrupt(const char *what);

class RecordBuilder {
public:
    // Offsets of strings and vectors already written, to be added as fields.
    struct Ref {
        uint32_t offset = 0;
    };

    RecordBuilder();

    // Drops everything written; keeps the memory for the next record.
    void reset();

    Ref createString(std::string_view text);
    Ref createStringVector(std::span<const std::string> texts);
    Ref createStringVector(std::span<const std::string_view> texts);

    void startTable(uint32_t slotCount);
    // Fields by property id (slot id - 1), in ascending order.
    void addLong(uint32_t propertyId, int64_t value);
    void addDouble(uint32_t propertyId, double value);
    void addBool(uint32_t propertyId, bool value);
    void addRelation(uint32_t propertyId, uint64_t targetId) { addLong(propertyId, int64_t(targetId)); }
    void addRef(uint32_t propertyId, Ref ref);
    // Ends the table and finishes the buffer with it as the root; the bytes stay valid until
    // the next reset or write.
    std::span<uint8_t> finish();

    std::span<uint8_t> bytes();
    bool finished() const { return finished_; }

private:
    size_t size() const { return buf_.size() - head_; }
    // Room for n more bytes in front; only a full buffer takes the slow path.
    uint8_t *grow(size_t n) {
        if (head_ < n) [[unlikely]]
            enlarge(n);
        head_ -= n;
        return buf_.data() + head_;
    }
    void enlarge(size_t n);
    void pad(size_t n);
    void align(size_t n);
    void preAlign(size_t len, size_t alignment);
    template <class T>
    uint32_t push(T value);
    uint32_t referTo(uint32_t offset);
    void beginField(uint32_t propertyId);
    Ref finishStringVector(size_t count);

    std::vector<uint8_t> buf_;  // data lives in [head_, end)
    size_t head_ = 0;
    size_t minAlign_ = 1;
    bool inTable_ = false;
    bool finished_ = false;
    uint32_t tableStart_ = 0;
    uint32_t slotCount_ = 0;
    uint32_t lastField_ = 0;
    std::vector<std::pair<uint32_t, uint32_t>> fields_;  // (slot, offset from end)
    std::vector<uint32_t> scratch_;
};

class RecordView {
public:
    RecordView() = default;
    // Checks the root table and its vtable; throws StoreError when they lie outside the bytes.
    explicit RecordView(std::span<const uint8_t> bytes);

    std::span<const uint8_t> bytes() const { return bytes_; }
    uint32_t slotCount() const { return vtableSlots_; }
    bool has(uint32_t propertyId) const { return fieldOffset(propertyId) != 0; }

    // Inline: a put checks every field and a column fill reads one per row.
    std::optional<int64_t> getLong(uint32_t propertyId) const {
        const uint8_t *p = scalar(propertyId, 8);
        if (!p) return std::nullopt;
        int64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    std::optional<double> getDouble(uint32_t propertyId) const {
        const uint8_t *p = scalar(propertyId, 8);
        if (!p) return std::nullopt;
        double v;
        std::memcpy(&v, p, 8);
        return v;
    }
    std::optional<bool> getBool(uint32_t propertyId) const {
        const uint8_t *p = scalar(propertyId, 1);
        if (!p) return std::nullopt;
        return *p != 0;
    }
    // The raw bytes of a string, checked to lie inside the record (not checked as UTF-8).
    std::optional<std::string_view> getStringView(uint32_t propertyId) const;
    // A copy of the string, checked as strict UTF-8 (a malformed sequence is an error).
    std::optional<std::string> getString(uint32_t propertyId) const;
    // Every element copied and checked as UTF-8.
    std::optional<std::vector<std::string>> getStringVector(uint32_t propertyId) const;
    // Calls fn(std::string_view) per element without copying; false when the slot is absent.
    template <class Fn>
    bool forEachString(uint32_t propertyId, Fn &&fn) const;

    // What checkFields checks in a slot, by property id: nothing, a scalar of that many bytes,
    // a text or a list of texts.
    enum FieldCheck : uint8_t { kNoCheck = 0, kByteField = 1, kWordField = 8, kTextField = 16, kTextListField = 17 };
    // Checks that every present field of the given kinds lies inside the record, as reading it
    // would (texts and list elements included); throws the getters' error where one does not.
    void checkFields(std::span<const uint8_t> checkByProperty) const;

    // Where slot 0 (the id) lies, so a put can write the assigned id in place; 0 when absent.
    size_t idFieldPosition() const { return fieldOffset(1) ? tablePos_ + fieldOffset(1) : 0; }

private:
    uint16_t fieldOffset(uint32_t propertyId) const {
        if (propertyId == 0 || propertyId > vtableSlots_) return 0;
        uint16_t off;
        std::memcpy(&off, bytes_.data() + vtablePos_ + 4 + 2 * size_t(propertyId - 1), 2);
        return off;
    }
    const uint8_t *scalar(uint32_t propertyId, size_t size) const {
        const uint16_t off = fieldOffset(propertyId);
        if (!off) return nullptr;
        if (off < 4 || size_t(off) + size > tableSize_) [[unlikely]]
            throwCorrupt("field outside its table");
        return bytes_.data() + tablePos_ + off;
    }
    std::string_view stringAt(size_t pos) const;
    size_t vectorAt(uint32_t propertyId, uint32_t &count) const;

    std::span<const uint8_t> bytes_;
    size_t tablePos_ = 0;
    size_t vtablePos_ = 0;
    uint32_t vtableSlots_ = 0;
    uint16_t tableSize_ = 0;
};

// Strict UTF-8 check (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

[[noreturn]] void throwCorrupt(const char *what);

template <class Fn>
bool RecordView::forEachString(uint32_t propertyId, Fn &&fn) const {
    uint32_t count = 0;
    size_t pos = vectorAt(propertyId, count);
    if (!pos) return false;
    for (uint32_t i = 0; i < count; ++i) fn(stringAt(pos + 4 * size_t(i)));
    return true;
}

}  // namespace kelvaro::store
