/*
 * Writes single-table FlatBuffers records from the back of a buffer towards its front, and reads
 * them back with bounds tests. While writing, positions are counted from the buffer's end, so they
 * survive further writes in front and a move to a larger buffer; finish() turns them into the
 * forward distances that the vtable and the root offset store. The RecordView constructor locates
 * table and vtable once; the getters then go through scalar() to stringAt() or vectorAt(), and
 * damage ends in throwCorrupt().
 */
#include "data/store/record.h"

#include <algorithm>
#include <cstring>

namespace kelvaro::store {

namespace {

template <class T>
T load(const uint8_t *p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// Gives the bytes that bring size up to the next multiple of alignment, which must be a power of
// two for the mask to work: size 13 with alignment 4 gives 3, size 16 gives 0.
size_t paddingBytes(size_t size, size_t alignment) {
    return (~size + 1) & (alignment - 1);
}

}  // namespace

void throwCorrupt(const char *what) {
    throw StoreError(OBX_ERROR_FILE_CORRUPT, std::string("damaged record: ") + what);
}

// ---- RecordBuilder ---------------------------------------------------------------------------

RecordBuilder::RecordBuilder() : buf_(1024), head_(1024) {}

void RecordBuilder::reset() {
    head_ = buf_.size();
    minAlign_ = 1;
    inTable_ = false;
    finished_ = false;
    fields_.clear();
}

void RecordBuilder::enlarge(size_t n) {
    const size_t used = size();
    const size_t capacity = std::max(buf_.size() * 2, used + n + 256);
    std::vector<uint8_t> bigger(capacity);
    // The data moves to the end of the new buffer, which keeps offsets counted from the end valid,
    // but pointers that grow() returned earlier now dangle.
    std::memcpy(bigger.data() + capacity - used, buf_.data() + head_, used);
    buf_.swap(bigger);
    head_ = capacity - used;
}

void RecordBuilder::pad(size_t n) {
    // Zeroing is needed because reset() leaves the bytes of an earlier record in place.
    if (n) std::memset(grow(n), 0, n);
}

void RecordBuilder::align(size_t n) {
    minAlign_ = std::max(minAlign_, n);
    pad(paddingBytes(size(), n));
}

// Pads ahead of time, so that size() is a multiple of alignment once len more bytes are written:
// at size 8, five bytes to come get 3 bytes of padding first and end at 16.
void RecordBuilder::preAlign(size_t len, size_t alignment) {
    minAlign_ = std::max(minAlign_, alignment);
    pad(paddingBytes(size() + len, alignment));
}

template <class T>
uint32_t RecordBuilder::push(T value) {
    align(sizeof(T));
    std::memcpy(grow(sizeof(T)), &value, sizeof(T));
    return uint32_t(size());
}

// Gives the value of a 4-byte offset about to be written, counted from that field's own start,
// hence the added 4: size 20 and a target at 12 give 12. The caller must push it next, since a
// write in between would make the distance wrong.
uint32_t RecordBuilder::referTo(uint32_t offset) {
    align(4);
    return uint32_t(size()) - offset + 4;
}

RecordBuilder::Ref RecordBuilder::createString(std::string_view text) {
    if (inTable_ || finished_)
        throw StoreError(OBX_ERROR_ILLEGAL_STATE, "strings must be written before the table");
    preAlign(text.size() + 1, 4);
    pad(1);
    if (!text.empty()) std::memcpy(grow(text.size()), text.data(), text.size());
    return Ref{push<uint32_t>(uint32_t(text.size()))};
}

RecordBuilder::Ref RecordBuilder::finishStringVector(size_t count) {
    preAlign(count * 4, 4);
    // Last element first, since each push lands in front of the one before and element 0 has to
    // follow the count directly.
    for (size_t i = count; i > 0;) {
        --i;
        push<uint32_t>(referTo(scratch_[i]));
    }
    return Ref{push<uint32_t>(uint32_t(count))};
}

RecordBuilder::Ref RecordBuilder::createStringVector(std::span<const std::string> texts) {
    scratch_.clear();
    for (const auto &t : texts) scratch_.push_back(createString(t).offset);
    return finishStringVector(texts.size());
}

RecordBuilder::Ref RecordBuilder::createStringVector(std::span<const std::string_view> texts) {
    scratch_.clear();
    for (const auto &t : texts) scratch_.push_back(createString(t).offset);
    return finishStringVector(texts.size());
}

void RecordBuilder::startTable(uint32_t slotCount) {
    if (inTable_ || finished_)
        throw StoreError(OBX_ERROR_ILLEGAL_STATE, "a table is already open or finished");
    // 0x7ffd slots make a vtable of 4 + 2 * 32765 = 65534 bytes; one slot more would overflow its
    // 16-bit length.
    if (slotCount < 1 || slotCount > 0x7ffd) throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT, "bad slot count");
    inTable_ = true;
    slotCount_ = slotCount;
    lastField_ = 0;
    fields_.clear();
    tableStart_ = uint32_t(size());
}

void RecordBuilder::beginField(uint32_t propertyId) {
    if (!inTable_) throw StoreError(OBX_ERROR_ILLEGAL_STATE, "field added outside a table");
    // The table's last slot stays out of reach: with slotCount 5, ids 1 to 4 are accepted. Ids may
    // be skipped and then read back as absent.
    if (propertyId == 0 || propertyId >= slotCount_) {
        throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT,
                         "property id " + std::to_string(propertyId) + " has no slot in this table");
    }
    if (propertyId <= lastField_) {
        throw StoreError(OBX_ERROR_ILLEGAL_STATE, "fields must be added in ascending property id");
    }
    lastField_ = propertyId;
}

void RecordBuilder::addLong(uint32_t propertyId, int64_t value) {
    beginField(propertyId);
    fields_.emplace_back(propertyId - 1, push<int64_t>(value));
}

void RecordBuilder::addDouble(uint32_t propertyId, double value) {
    beginField(propertyId);
    fields_.emplace_back(propertyId - 1, push<double>(value));
}

void RecordBuilder::addBool(uint32_t propertyId, bool value) {
    beginField(propertyId);
    fields_.emplace_back(propertyId - 1, push<uint8_t>(value ? 1 : 0));
}

void RecordBuilder::addRef(uint32_t propertyId, Ref ref) {
    beginField(propertyId);
    const uint32_t rel = referTo(ref.offset);
    fields_.emplace_back(propertyId - 1, push<uint32_t>(rel));
}

// With two slots and a single long, the long ends at offset 8 and the table starts at 12. The
// vtable then stores 4 for the field and 12 as the table size, the table stores 8 as the distance
// to its vtable, and the root offset is 12 in a record of 24 bytes.
std::span<uint8_t> RecordBuilder::finish() {
    if (!inTable_) throw StoreError(OBX_ERROR_ILLEGAL_STATE, "finish without a table");
    // The table's own start: the offset to its vtable, filled in below.
    const uint32_t vtableOffsetLoc = push<int32_t>(0);
    const uint32_t vtableBytes = 4 + 2 * slotCount_;
    const uint32_t objectSize = vtableOffsetLoc - tableStart_;
    if (objectSize > 0xffff) throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT, "record table too large");
    uint8_t *vt = grow(vtableBytes);
    std::memset(vt, 0, vtableBytes);
    const uint16_t header[2] = {uint16_t(vtableBytes), uint16_t(objectSize)};
    std::memcpy(vt, header, 4);
    for (const auto &[slot, off] : fields_) {
        const uint16_t pos = uint16_t(vtableOffsetLoc - off);
        std::memcpy(vt + 4 + 2 * slot, &pos, 2);
    }
    const int32_t toVtable = int32_t(size()) - int32_t(vtableOffsetLoc);
    std::memcpy(buf_.data() + buf_.size() - vtableOffsetLoc, &toVtable, 4);
    inTable_ = false;
    // Makes the record's total length, root offset included, a multiple of the largest alignment
    // used, so fields are aligned whenever the buffer starts at such an address.
    preAlign(4, minAlign_);
    push<uint32_t>(referTo(vtableOffsetLoc));
    finished_ = true;
    return bytes();
}

std::span<uint8_t> RecordBuilder::bytes() {
    return {buf_.data() + head_, size()};
}

// ---- RecordView ------------------------------------------------------------------------------

RecordView::RecordView(std::span<const uint8_t> bytes) : bytes_(bytes) {
    const size_t n = bytes_.size();
    if (n < 8) throwCorrupt("too short");
    const uint64_t root = load<uint32_t>(bytes_.data());
    // The sum is made in 64 bits, so a huge stored offset cannot wrap around and pass the test.
    if (root + 4 > n) throwCorrupt("root table outside the record");
    const int64_t soff = load<int32_t>(bytes_.data() + root);
    // The stored distance is signed, so the vtable may lie on either side of the table and the
    // result may be negative.
    const int64_t vt = int64_t(root) - soff;
    if (vt < 0 || uint64_t(vt) + 4 > n) throwCorrupt("vtable outside the record");
    const uint16_t vtSize = load<uint16_t>(bytes_.data() + vt);
    const uint16_t tSize = load<uint16_t>(bytes_.data() + vt + 2);
    if (vtSize < 4 || (vtSize & 1) || uint64_t(vt) + vtSize > n) throwCorrupt("bad vtable size");
    if (tSize < 4 || root + tSize > n) throwCorrupt("bad table size");
    tablePos_ = size_t(root);
    vtablePos_ = size_t(vt);
    vtableSlots_ = (vtSize - 4) / 2;
    tableSize_ = tSize;
}

std::string_view RecordView::stringAt(size_t pos) const {
    const size_t n = bytes_.size();
    if (pos + 4 > n) throwCorrupt("string offset outside the record");
    const uint64_t target = pos + uint64_t(load<uint32_t>(bytes_.data() + pos));
    if (target + 4 > n) throwCorrupt("string outside the record");
    const uint64_t len = load<uint32_t>(bytes_.data() + target);
    if (target + 4 + len + 1 > n) throwCorrupt("string longer than the record");
    if (bytes_[target + 4 + len] != 0) throwCorrupt("string without its terminator");
    return {reinterpret_cast<const char *>(bytes_.data() + target + 4), size_t(len)};
}

std::optional<std::string_view> RecordView::getStringView(uint32_t propertyId) const {
    const uint8_t *p = scalar(propertyId, 4);
    if (!p) return std::nullopt;
    return stringAt(size_t(p - bytes_.data()));
}

std::optional<std::string> RecordView::getString(uint32_t propertyId) const {
    auto v = getStringView(propertyId);
    if (!v) return std::nullopt;
    if (!isValidUtf8(*v)) throw StoreError(OBX_ERROR_FILE_CORRUPT, "a stored text is not valid UTF-8");
    return std::string(*v);
}

// The span is indexed by property id, so entry 0 is skipped; five entries against three vtable
// slots check ids 1 to 3.
void RecordView::checkFields(std::span<const uint8_t> checks) const {
    // Without this, size() - 1 would wrap and the loop could read past an empty span.
    if (checks.empty()) return;
    const uint32_t last = std::min<uint32_t>(vtableSlots_, uint32_t(checks.size()) - 1);
    for (uint32_t pid = 1; pid <= last; ++pid) {
        const uint8_t check = checks[pid];
        if (check == kNoCheck || !fieldOffset(pid)) continue;
        if (check == kTextField) {
            getStringView(pid);
        } else if (check == kTextListField) {
            forEachString(pid, [](std::string_view) {});
        } else {
            scalar(pid, check);
        }
    }
}

size_t RecordView::vectorAt(uint32_t propertyId, uint32_t &count) const {
    const uint8_t *p = scalar(propertyId, 4);
    // 0 can stand for an absent field because the elements of a present vector begin at position 4
    // or later.
    if (!p) return 0;
    const size_t pos = size_t(p - bytes_.data());
    const uint64_t target = pos + uint64_t(load<uint32_t>(p));
    const size_t n = bytes_.size();
    if (target + 4 > n) throwCorrupt("vector outside the record");
    count = load<uint32_t>(bytes_.data() + target);
    if (target + 4 + 4 * uint64_t(count) > n) throwCorrupt("vector longer than the record");
    return size_t(target + 4);
}

std::optional<std::vector<std::string>> RecordView::getStringVector(uint32_t propertyId) const {
    uint32_t count = 0;
    const size_t pos = vectorAt(propertyId, count);
    if (!pos) return std::nullopt;
    std::vector<std::string> out;
    // vectorAt has already held count against the record's length, which bounds this allocation
    // when the stored count is damaged.
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const std::string_view s = stringAt(pos + 4 * size_t(i));
        if (!isValidUtf8(s)) throw StoreError(OBX_ERROR_FILE_CORRUPT, "a stored text is not valid UTF-8");
        out.emplace_back(s);
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // Runs of ASCII go eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, s + i, 8);
            if (w & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        // 0xC0 and 0xC1 could only start overlong forms, so they fall to the last branch, as stray
        // continuation bytes do.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Catches what the lead byte alone lets through: E0 80 80 decodes to 0, ED A0 80 to the
        // surrogate U+D800, F4 90 80 80 to 0x110000.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

}  // namespace kelvaro::store
