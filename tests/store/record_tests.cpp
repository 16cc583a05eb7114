// The record format: full vtables, every written field kept, and bounds-checked reads.

#include <flatbuffers/flatbuffers.h>
#include <gtest/gtest.h>

#include <cstring>

#include "data/store/record.h"

using namespace kelvaro::store;

namespace {

// Copies the two bytes out with memcpy, since a position taken from a record need not be aligned
// for a uint16_t. There is no bounds check: pos + 2 must not exceed the size of b.
uint16_t u16(std::span<const uint8_t> b, size_t pos) {
    uint16_t v;
    std::memcpy(&v, b.data() + pos, 2);
    return v;
}

// A record of 8 slots (last property id 7): 1 id, 2 Long, 3 Double, 4 Bool, 5 String,
// 6 String vector, 7 never written.
std::vector<uint8_t> sampleRecord(RecordBuilder &b, bool withText = true) {
    b.reset();
    const std::vector<std::string> list = {"a", "", "ضلع شمالی"};
    // Both refs are made before startTable, because the builder refuses to create a string once a
    // table is open.
    RecordBuilder::Ref text{}, vec{};
    if (withText) {
        text = b.createString("خانه ویلایی");
        vec = b.createStringVector(std::span<const std::string>(list));
    }
    b.startTable(8);
    b.addLong(1, 0);
    b.addLong(2, 0);
    b.addDouble(3, 0.0);
    b.addBool(4, false);
    if (withText) {
        b.addRef(5, text);
        b.addRef(6, vec);
    }
    auto bytes = b.finish();
    // Returns a copy, so the bytes can be cut or damaged and do not depend on what the builder
    // does next.
    return {bytes.begin(), bytes.end()};
}

TEST(StoreRecord, VtableHasEverySlotAndKeepsZeroValues) {
    RecordBuilder b;
    const auto bytes = sampleRecord(b);
    const RecordView rec(bytes);
    EXPECT_EQ(rec.slotCount(), 8u);

    // The vtable's own size field: 4 + 2 * slots, whatever was written.
    uint32_t root;
    std::memcpy(&root, bytes.data(), 4);
    int32_t soff;
    std::memcpy(&soff, bytes.data() + root, 4);
    // The record's first four bytes give the table's position, and the table starts with a signed
    // distance that is subtracted to reach its vtable. Widening to 64 bits first keeps the sum
    // right for a negative distance, which means a vtable behind the table.
    const size_t vt = size_t(int64_t(root) - soff);
    EXPECT_EQ(u16(bytes, vt), 4 + 2 * 8);
    // Property p sits in slot p - 1, whose two-byte entry is at vt + 4 + 2 * slot; the 4 skips the
    // two sizes at the head of the vtable. For property 7 that is vt + 16. An entry of 0 means
    // absent, which is how a stored zero differs from no value.
    EXPECT_EQ(u16(bytes, vt + 4 + 2 * 6), 0) << "slot 6 (property 7) was never written";
    EXPECT_EQ(u16(bytes, vt + 4 + 2 * 7), 0) << "the last entry is always 0";
    for (uint32_t slot = 0; slot < 6; ++slot) EXPECT_NE(u16(bytes, vt + 4 + 2 * slot), 0) << slot;

    // The getters return optionals, so comparing with 0 also fails when the value is absent.
    EXPECT_EQ(rec.getLong(1), 0);
    EXPECT_EQ(rec.getLong(2), 0);
    EXPECT_EQ(rec.getDouble(3), 0.0);
    EXPECT_EQ(rec.getBool(4), false);
    EXPECT_EQ(rec.getString(5), "خانه ویلایی");
    EXPECT_EQ(rec.getStringVector(6), (std::vector<std::string>{"a", "", "ضلع شمالی"}));
    EXPECT_FALSE(rec.has(7));
    EXPECT_EQ(rec.getLong(7), std::nullopt);
    EXPECT_EQ(rec.getString(40), std::nullopt) << "beyond the vtable reads as absent";
}

TEST(StoreRecord, IsAValidFlatBuffersTable) {
    RecordBuilder b;
    const auto bytes = sampleRecord(b);
    flatbuffers::Verifier verifier(bytes.data(), bytes.size());
    const auto *table = flatbuffers::GetRoot<flatbuffers::Table>(bytes.data());
    // The checks below go through the vtable, so the test stops here if the table's start does not
    // verify.
    ASSERT_TRUE(table->VerifyTableStart(verifier));
    // FlatBuffers names a field by its byte offset in the vtable, 4 + 2 * (p - 1) for property p:
    // 4 is property 1, 8 is 3, 10 is 4, 12 is 5 and 14 is 6.
    EXPECT_TRUE(table->VerifyField<int64_t>(verifier, 4, 8));
    EXPECT_TRUE(table->VerifyField<double>(verifier, 8, 8));
    EXPECT_TRUE(table->VerifyOffset(verifier, 12));
    EXPECT_TRUE(verifier.VerifyString(table->GetPointer<const flatbuffers::String *>(12)));
    const auto *vec =
        table->GetPointer<const flatbuffers::Vector<flatbuffers::Offset<flatbuffers::String>> *>(14);
    EXPECT_TRUE(verifier.VerifyVector(vec));
    EXPECT_TRUE(verifier.VerifyVectorOfStrings(vec));
    // The defaults -1 and 9 differ from the stored zeros, so a field dropped for being zero would
    // show up as its default.
    EXPECT_EQ(table->GetField<int64_t>(4, -1), 0);
    EXPECT_EQ(table->GetField<uint8_t>(10, 9), 0);
    EXPECT_EQ(table->GetPointer<const flatbuffers::String *>(12)->str(), "خانه ویلایی");
    EXPECT_EQ(vec->size(), 3u);
    EXPECT_EQ(vec->Get(2)->str(), "ضلع شمالی");
    EXPECT_EQ(bytes.size() % 8, 0u) << "finished to the largest alignment";
}

TEST(StoreRecord, BuilderRefusesFieldsOutOfOrderOrBeyondTheSlots) {
    RecordBuilder b;
    b.startTable(4);
    // Ids must strictly ascend, so after 2 neither 2 nor 1 is taken. Property 4 is in order, so
    // its refusal comes from the slot count alone: the last slot holds no property.
    b.addLong(2, 1);
    EXPECT_THROW(b.addLong(2, 1), StoreError);
    EXPECT_THROW(b.addLong(1, 1), StoreError);
    EXPECT_THROW(b.addLong(4, 1), StoreError) << "4 slots hold property ids 1 to 3";
    EXPECT_THROW(b.createString("late"), StoreError) << "strings come before the table";
}

TEST(StoreRecord, StrictUtf8) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    // Among the bad ones, C3 lacks its second byte, C0 AF is an overlong slash, ED A0 80 is a
    // surrogate and F4 90 80 80 lies past U+10FFFF. In the last case the bad byte follows eight
    // good ones, so a check that takes eight bytes at a step must still look at the rest.
    const std::vector<Case> cases = {
        {"plain", true},
        {"خانه", true},
        {"\xF0\x9F\x8F\xA0", true},  // U+1F3E0
        {"\xC3", false},
        {"\xC0\xAF", false},
        {"\xE0\x80\xAF", false},  // overlong
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"abc\xFF", false},
        {"12345678\x80", false},
    };
    for (const auto &c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes.size();

    RecordBuilder b;
    const std::string bad = "bad \xC3";
    // createString takes malformed bytes as they are. Validity is judged on reading, and only by
    // getString; getStringView hands out the raw bytes.
    const auto ref = b.createString(bad);
    b.startTable(3);
    b.addLong(1, 5);
    b.addRef(2, ref);
    auto bytes = b.finish();
    const RecordView rec(bytes);
    EXPECT_EQ(rec.getStringView(2), bad) << "the raw bytes are there";
    try {
        rec.getString(2);
        FAIL() << "a malformed text was decoded";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.code(), OBX_ERROR_FILE_CORRUPT);
    }
}

// Reads every field of the sample; each read either succeeds or throws StoreError.
void readAll(std::span<const uint8_t> bytes) {
    const RecordView rec(bytes);
    // Reads each property as a Long whatever its type, and also 8, which has no slot. Errors are
    // dropped here because a read of the wrong type may be refused even in a whole record.
    for (uint32_t p = 1; p <= 8; ++p) {
        try {
            (void)rec.getLong(p);
        } catch (const StoreError &) {
        }
    }
    // These reads use the written types and stand outside the try, so their StoreError reaches the
    // caller, which needs it to tell a damaged record.
    rec.getLong(1);
    rec.getLong(2);
    rec.getDouble(3);
    rec.getBool(4);
    rec.getString(5);
    rec.getStringVector(6);
}

TEST(StoreRecord, TruncatedRecordsGiveAnErrorNeverAReadPastTheirBytes) {
    RecordBuilder b;
    const auto full = sampleRecord(b);
    // The whole record has to read without error first, or the errors of the cut ones would prove
    // nothing.
    ASSERT_NO_THROW(readAll(full));
    for (size_t n = 0; n < full.size(); ++n) {
        // Exactly n bytes on the heap, so a read past them is caught by the memory checkers.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[n ? n : 1]);
        std::memcpy(copy.get(), full.data(), n);
        // The first string written lies at the end, so every cut but one of its padding damages it.
        try {
            readAll(std::span<const uint8_t>(copy.get(), n));
            // Padding to a four-byte boundary takes at most three bytes, so a record that still
            // reads may have lost no more than that: of 100 bytes, a cut to 97 may pass but one to
            // 96 must throw.
            EXPECT_GE(n + 3, full.size()) << "a record cut to " << n << " bytes was read";
        } catch (const StoreError &e) {
            EXPECT_EQ(e.code(), OBX_ERROR_FILE_CORRUPT) << n;
        }
    }
}

TEST(StoreRecord, DamagedOffsetsAreErrors) {
    RecordBuilder b;
    const auto full = sampleRecord(b);
    uint32_t root;
    std::memcpy(&root, full.data(), 4);
    int32_t soff;
    std::memcpy(&soff, full.data() + root, 4);
    const size_t vt = size_t(int64_t(root) - soff);
    // Slot 4 is property 5, the string. Its entry counts from the table's start, hence the added
    // root.
    const size_t stringField = root + u16(full, vt + 4 + 2 * 4);

    // Where read is empty, the RecordView constructor itself has to throw.
    struct Case {
        const char *name;
        std::function<void(std::vector<uint8_t> &)> damage;
        std::function<void(const RecordView &)> read;
    };
    const std::vector<Case> cases = {
        {"root outside", [](auto &d) { d[0] = 0xF0, d[1] = 0xFF; }, [](const RecordView &) {}},
        {"vtable outside", [&](auto &d) { std::memset(d.data() + root, 0x7F, 4); },
         [](const RecordView &) {}},
        {"vtable size odd", [&](auto &d) { d[vt] = 5; }, [](const RecordView &) {}},
        {"field beyond its table", [&](auto &d) { d[vt + 4 + 2] = 0xF0; },
         [](const RecordView &r) { r.getDouble(2); }},
        {"string offset outside", [&](auto &d) { std::memset(d.data() + stringField, 0x7F, 4); },
         [](const RecordView &r) { r.getString(5); }},
        {"string length too long",
         [&](auto &d) {
             // The offset counts from its own field, so stringField + rel is where the string
             // starts, with its four-byte length. The fill makes that length 0x7F7F7F7F, far more
             // than the record holds.
             uint32_t rel;
             std::memcpy(&rel, d.data() + stringField, 4);
             std::memset(d.data() + stringField + rel, 0x7F, 4);
         },
         [](const RecordView &r) { r.getString(5); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, and the positions measured in full hold for it too.
        auto damaged = full;
        c.damage(damaged);
        try {
            const RecordView rec(damaged);
            c.read(rec);
            FAIL() << "read a damaged record";
        } catch (const StoreError &e) {
            EXPECT_EQ(e.code(), OBX_ERROR_FILE_CORRUPT);
        }
    }
}

TEST(StoreRecord, ShorterVtableReadsLaterSlotsAsAbsent) {
    RecordBuilder b;
    // Three slots hold properties 1 and 2 only, so 5 and 6 fall past the vtable's end and read as
    // absent instead of throwing.
    b.startTable(3);
    b.addLong(1, 9);
    b.addLong(2, 4);
    auto bytes = b.finish();
    const RecordView rec(bytes);
    EXPECT_EQ(rec.getLong(2), 4);
    EXPECT_EQ(rec.getLong(5), std::nullopt);
    EXPECT_EQ(rec.getStringVector(6), std::nullopt);
}

}  // namespace
