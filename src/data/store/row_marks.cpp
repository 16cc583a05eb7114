// Row marks of the column cache: which rows satisfy one test, one bit per row, kept in step
// with the column so a count of marked tests is a few passes over words instead of over rows.

#include <string.h>

#include <algorithm>

#include "data/store/store_internal.h"

namespace kelvaro::store {

// n is the row count before the insertion; rows from index row on move up by one. Bits 1011 with n
// = 4, row = 2 and on set become 10111.
void insertBit(std::vector<uint64_t> &bits, size_t n, size_t row, bool on) {
    bits.resize((n + 1 + 63) / 64, 0);
    const size_t w = row >> 6;
    // From the top word down, since each word takes the old highest bit of the one below it; going
    // up would carry bits already shifted.
    for (size_t i = bits.size() - 1; i > w; --i) bits[i] = (bits[i] << 1) | (bits[i - 1] >> 63);
    const unsigned at = unsigned(row & 63);
    const uint64_t below = at ? bits[w] & ((uint64_t(1) << at) - 1) : 0;
    const uint64_t above = bits[w] & ~below;
    bits[w] = below | (above << 1) | (uint64_t(on) << at);
}

// n still counts the row being erased. Bits 10110 with row 1 become 1010, and n = 65 shrinks the
// vector from two words to one.
void eraseBit(std::vector<uint64_t> &bits, size_t n, size_t row) {
    const size_t w = row >> 6;
    const unsigned at = unsigned(row & 63);
    const uint64_t below = at ? bits[w] & ((uint64_t(1) << at) - 1) : 0;
    // The bits above `row` move down one; the next word's first bit comes in at the top.
    uint64_t above = at == 63 ? 0 : (bits[w] >> (at + 1)) << at;
    bits[w] = below | above;
    // Upwards this time: word i must hand over its lowest bit before its own shift loses it.
    for (size_t i = w + 1; i < bits.size(); ++i) {
        bits[i - 1] |= bits[i] << 63;
        bits[i] >>= 1;
    }
    bits.resize((n - 1 + 63) / 64);
}

// Decides a single row; mark() uses it for the kinds that have no loop of their own. A null row
// fails the integer, real and Contains tests before its value is looked at.
bool Column::matches(const RowMark &m, size_t row) const {
    switch (m.kind) {
        case RowMark::Kind::Null:
            return !present[row];
        case RowMark::Kind::Int:
            return present[row] && intAt(row) == m.value;
        case RowMark::Kind::IntRange:
            return present[row] && intAt(row) >= m.value && intAt(row) <= m.high;
        case RowMark::Kind::RealRange: {
            if (!present[row]) return false;
            const double v = reals[row];
            switch (ConditionOp(m.realOp)) {
                case ConditionOp::Greater:
                    return v > m.real1;
                case ConditionOp::Less:
                    return v < m.real1;
                case ConditionOp::Between:
                    return v >= m.real1 && v <= m.real2;
                default:
                    return false;
            }
        }
        case RowMark::Kind::Contains: {
            if (!present[row]) return false;
            const std::string_view v = text(row);
            return ::memmem(v.data(), v.size(), m.text.data(), m.text.size()) != nullptr;
        }
        case RowMark::Kind::Element:
            return hasElement(row, m.text);
    }
    return false;
}

// A hit also renews lastUse, by which keepMark chooses what to erase. The pointer leads into
// marks, so a later call that makes room there may invalidate it.
const RowMark *Column::findMark(const RowMark &test) const {
    for (auto &m : marks) {
        if (m.sameTest(test)) {
            m.lastUse = ++markClock;
            return &m;
        }
    }
    return nullptr;
}

const RowMark *Column::findMark(RowMark::Kind kind, int64_t value, std::string_view text) const {
    RowMark test;
    test.kind = kind;
    test.value = value;
    test.text = std::string(text);
    return findMark(test);
}

const RowMark &Column::mark(const RowMark &test) const {
    if (const RowMark *m = findMark(test)) return *m;
    RowMark m = test;
    const size_t n = rowCount();
    m.bits.assign((n + 63) / 64, 0);
    const uint8_t *p = present.data();
    if (m.kind == RowMark::Kind::Int) {
        const int64_t value = m.value;
        withInts([&](const auto *v) {
            for (size_t r = 0; r < n; ++r) m.bits[r >> 6] |= uint64_t(p[r] && v[r] == value) << (r & 63);
        });
    } else if (m.kind == RowMark::Kind::IntRange) {
        // One unsigned comparison tests both bounds.
        const uint64_t low = uint64_t(m.value), width = uint64_t(m.high) - low;
        // With value -5 and high 10, width is 15: a row holding 3 gives 8 and passes, while -6
        // gives -1, which wraps to the largest unsigned number and fails.
        withInts([&](const auto *v) {
            for (size_t r = 0; r < n; ++r)
                m.bits[r >> 6] |= uint64_t(p[r] && uint64_t(int64_t(v[r])) - low <= width) << (r & 63);
        });
    } else {
        for (size_t r = 0; r < n; ++r) m.bits[r >> 6] |= uint64_t(matches(m, r)) << (r & 63);
    }
    return keepMark(std::move(m));
}

// Does not look for an equal mark, so the caller has to do that first, as mark() does.
const RowMark &Column::keepMark(RowMark &&made) const {
    const RowMark &test = made;
    // A bounded number per column, searches fewer (one per searched text and text column): the
    // least recently used one makes room.
    constexpr size_t kMaxMarks = 48, kMaxSearches = 8;
    const bool search = test.kind == RowMark::Kind::Contains;
    size_t searches = 0;
    for (const RowMark &m : marks) searches += m.kind == RowMark::Kind::Contains;
    if (marks.size() >= kMaxMarks || (search && searches >= kMaxSearches)) {
        // With eight searches held, a ninth erases the least recently used search even when an
        // integer mark is older; below that bound the least recently used mark of any kind goes.
        auto older = [&](const RowMark &a, const RowMark &b) {
            // Only a search makes room for a search while searches are at their bound.
            if (search && searches >= kMaxSearches &&
                (a.kind == RowMark::Kind::Contains) != (b.kind == RowMark::Kind::Contains))
                return a.kind == RowMark::Kind::Contains;
            return a.lastUse < b.lastUse;
        };
        marks.erase(std::min_element(marks.begin(), marks.end(), older));
    }
    made.lastUse = ++markClock;
    marks.push_back(std::move(made));
    return marks.back();
}

const RowMark &Column::mark(RowMark::Kind kind, int64_t value, std::string_view text) const {
    RowMark test;
    test.kind = kind;
    test.value = value;
    test.text = std::string(text);
    return mark(test);
}

// True when the test is marked already or a different asker wanted it before. If asker 7 brings a
// new test, it gets false however often it repeats the question while the test is remembered;
// asker 8 then gets true.
bool Column::markableOnSecondAsk(const RowMark &test, uint64_t asker) const {
    for (const RowMark &m : marks) {
        if (m.sameTest(test)) return true;
    }
    for (auto &[asked, by] : asks) {
        if (asked.sameTest(test)) return by != asker;
    }
    constexpr size_t kRemembered = 64;
    if (asks.size() >= kRemembered) asks.erase(asks.begin());
    asks.emplace_back(test, asker);
    return false;
}

// Counts changes that shift rows: removals below the last id, and ids below it that are not cached
// yet. Appends and updates of cached rows shift nothing. After 32 such changes the marks stay; the
// 33rd drops them in all columns, along with the searches. The ids must be ascending and not yet
// include the changes.
void dropMarksBeforeManyMoves(ColumnCache &cache, const std::vector<Change> &changes, uint32_t entity) {
    // A move costs a pass over each mark's words; a mark made anew costs a pass over the rows.
    constexpr size_t kMovesKept = 32;
    const uint64_t last = cache.ids.empty() ? 0 : cache.ids.back();
    size_t moves = 0;
    for (const Change &ch : changes) {
        if (ch.entity != entity || ch.kind == Change::Kind::Reset) continue;
        if (ch.kind == Change::Kind::Remove
                ? ch.id < last
                : ch.id < last && !std::binary_search(cache.ids.begin(), cache.ids.end(), ch.id))
            ++moves;
        if (moves > kMovesKept) {
            for (auto &[pid, col] : cache.columns) col.dropMarks();
            cache.searches.clear();
            return;
        }
    }
}

// insertBit expects the count before the insertion, so rowCount() must not include the new row
// yet. The new bit is 0 in each mark, as no test is evaluated here.
void Column::marksInsertRow(size_t row) const {
    const size_t n = rowCount();
    for (auto &m : marks) insertBit(m.bits, n, row, false);
}

// Has to run while rowCount() still includes the row, since eraseBit sizes the words from the
// count before the removal.
void Column::marksEraseRow(size_t row) const {
    const size_t n = rowCount();
    for (auto &m : marks) eraseBit(m.bits, n, row);
}

}  // namespace kelvaro::store
