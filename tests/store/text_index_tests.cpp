// The extra indexes of the model: the substring index over the file's six searched texts and the
// value index on the file code. Their answers against a plain scan of the records judged here,
// over random Persian, Latin and digit texts with edits, removals, aborted writes and reopening,
// and a store made without them, which builds them when it opens; and the substring index's
// entries against their stored form made from the texts.

#include <gtest/gtest.h>
#include <lmdb.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

#include "data/db/store_model.h"
#include "store_test_util.h"

using namespace kelvaro::store;
using namespace kelvaro::test;

namespace {

const char *const kTexts[] = {"address", "description", "customerName", "customerMobile", "districtNames",
                              "hashtagNames"};

// Pieces the texts are made of: Persian words, Latin words, both digit sets and the Arabic one,
// a joiner, marks and spaces, so operands cross scripts and code point widths; and bytes that
// are no UTF-8 (a lead byte without its rest, a stray continuation), which the store keeps as
// given and a search still finds text beside.
const char *const kPieces[] = {"کوچه", "خیابان", "ولیعصر", "تهران", "پلاک", "سعادت‌آباد", "نورگیر",
                               "Villa", "villa", "Park", "park", "A", "b", "۱", "۲", "۳", "۱۲", "٣",
                               "1", "2", "3", "12", "0912", "۰۹۱۲", " ", " ", "، ", "#,#,#,#", "-", "é",
                               "\xE0", "\xDB", "\xF0\x9F", "\x80"};

std::string randomText(std::mt19937_64 &rng) {
    const size_t pieces = rng() % 9;  // empty and one-piece texts too
    std::string text;
    for (size_t i = 0; i < pieces; ++i) text += kPieces[rng() % std::size(kPieces)];
    return text;
}

Fields randomFile(std::mt19937_64 &rng, int64_t code) {
    Fields f;
    for (const char *name : kTexts) {
        if (rng() % 8) f[name] = randomText(rng);  // some absent
    }
    f["autoCode"] = code;
    f["recycleBin"] = rng() % 10 == 0;
    f["tradeType"] = int64_t(1 + rng() % 4);
    return f;
}

// The plain answer: every record read once, then judged here.
struct PlainRows {
    std::vector<uint64_t> ids;
    std::vector<std::vector<std::optional<std::string>>> texts;  // by row, then kTexts
    std::vector<bool> binned;
    std::vector<int64_t> codes;
    std::vector<int64_t> trades;

    PlainRows(Box &files, Transaction &txn) {
        const EntityModel &e = files.entity();
        files.visitAll(txn, [&](uint64_t id, const RecordView &rec) {
            ids.push_back(id);
            auto &row = texts.emplace_back();
            for (const char *name : kTexts) {
                const auto v = rec.getStringView(e.property(name)->id.id);
                row.push_back(v ? std::optional<std::string>(std::string(*v)) : std::nullopt);
            }
            binned.push_back(rec.getBool(e.property("recycleBin")->id.id).value_or(false));
            codes.push_back(rec.getLong(e.property("autoCode")->id.id).value_or(0));
            trades.push_back(rec.getLong(e.property("tradeType")->id.id).value_or(0));
            return true;
        });
    }

    // The rows one of whose texts (by place in kTexts) holds the operand, or whose code is `code`;
    // of one trade only when it is given.
    std::vector<uint64_t> holding(const std::vector<size_t> &fields, const std::string &operand,
                                  bool liveOnly, std::optional<int64_t> code = std::nullopt,
                                  std::optional<int64_t> trade = std::nullopt) const {
        std::vector<uint64_t> out;
        for (size_t r = 0; r < ids.size(); ++r) {
            if ((liveOnly && binned[r]) || (trade && trades[r] != *trade)) continue;
            bool hit = code && codes[r] == *code;
            for (size_t f : fields) hit = hit || (texts[r][f] && texts[r][f]->find(operand) != std::string::npos);
            if (hit) out.push_back(ids[r]);
        }
        return out;
    }
};

// Operands from the stored texts (cut at any byte, so also across code points and scripts),
// short ones, both digit sets, and texts nobody stored.
std::vector<std::string> operands(const PlainRows &plain, std::mt19937_64 &rng) {
    std::vector<std::string> out = {"", "1", "۱", "12", "۱۲", "0912", "۰۹۱۲", "٣", "کوچه 12", "کوچه ۱۲",
                                    "Villa", "illa", "ولیعصر، پلاک", "سعادت‌آباد", "ت‌آ", "#,#", "zzz",
                                    "خیابان خیابان خیابان خیابان خیابان"};
    for (int i = 0; i < 14 && !plain.ids.empty(); ++i) {
        const auto &v = plain.texts[rng() % plain.ids.size()][rng() % std::size(kTexts)];
        if (!v || v->empty()) continue;
        const size_t from = rng() % v->size();
        const size_t length = 1 + rng() % std::min<size_t>(v->size() - from, 24);
        out.emplace_back(v->substr(from, length));
    }
    return out;
}

void expectSameAsScan(Store &store, Transaction &txn, std::mt19937_64 &rng, const std::string &when) {
    Box &files = store.box("File");
    const EntityModel &e = files.entity();
    const PlainRows plain(files, txn);
    const std::vector<size_t> six = {0, 1, 2, 3, 4, 5};
    for (const std::string &op : operands(plain, rng)) {
        std::vector<Condition> any6;
        for (const char *name : kTexts) any6.push_back(TextProperty(e, name).contains(op));
        const Condition live = BoolProperty(e, "recycleBin").equals(false);
        EXPECT_EQ(files.query(any(any6)).findIds(txn), plain.holding(six, op, false))
            << when << ", six texts hold \"" << op << "\"";
        EXPECT_EQ(files.query(any(any6) && live).count(txn), plain.holding(six, op, true).size())
            << when << ", live files whose texts hold \"" << op << "\"";
        // A binder's count: its trade, live files, the search.
        const Condition binder = all({IntegerProperty(e, "tradeType").equals(2), live, any(any6)});
        EXPECT_EQ(files.query(binder).count(txn), plain.holding(six, op, true, std::nullopt, 2).size())
            << when << ", live files of trade 2 whose texts hold \"" << op << "\"";
        EXPECT_EQ(files.query(TextProperty(e, "address").contains(op)).findIds(txn), plain.holding({0}, op, false))
            << when << ", the address holds \"" << op << "\"";
        // The quick search's form: the texts, or the file code.
        const int64_t code = int64_t(rng() % 60000);
        any6.push_back(IntegerProperty(e, "autoCode").equals(code));
        EXPECT_EQ(files.query(any(any6)).findIds(txn), plain.holding(six, op, false, code))
            << when << ", six texts hold \"" << op << "\" or the code is " << code;
    }
}

void expectSameAsScan(Store &store, std::mt19937_64 &rng, const std::string &when) {
    Transaction txn = store.beginRead();
    expectSameAsScan(store, txn, rng, when);
}

struct TextStoreTest : ::testing::Test {
    std::string folder = freshStoreFolder();
};

// Random loads, edits (a file's trade and bin too), removals and aborted writes, with reopening,
// each followed by every search, with a given budget of the column cache.
void answersAsTheScanThroughChanges(const std::string &folder, size_t cacheBytes, int steps = 16) {
    std::mt19937_64 rng(83);
    auto store = openModelStore(folder, cacheBytes);
    std::vector<uint64_t> live;
    int64_t code = 0;
    // Enough rows and chunks that the index is read and chunks are written anew.
    store->write([&](Transaction &txn) {
        for (int i = 0; i < 40000; ++i) live.push_back(putFields(*store, txn, "File", 0, randomFile(rng, ++code)));
    });
    expectSameAsScan(*store, rng, "after the first load");

    for (int step = 0; step < steps; ++step) {
        std::string when = "step ";  // appended: GCC 12 at -O3 warns falsely on "x" + std::to_string
        when += std::to_string(step);
        // Some steps touch a few rows (few chunks stay marked), others many (all are written anew).
        const int changes = step % 3 == 0 ? 600 : 1 + int(rng() % 6);
        const bool abort = step % 5 == 4;
        Transaction txn = store->beginWrite();
        std::vector<uint64_t> kept = live;
        for (int c = 0; c < changes; ++c) {
            const int what = int(rng() % 4);
            if (what == 0 || kept.empty()) {
                kept.push_back(putFields(*store, txn, "File", 0, randomFile(rng, ++code)));
            } else if (what == 1) {
                const size_t at = rng() % kept.size();
                store->box("File").remove(txn, kept[at]);
                kept.erase(kept.begin() + ptrdiff_t(at));
            } else {
                putFields(*store, txn, "File", kept[rng() % kept.size()], randomFile(rng, ++code));
            }
        }
        // Inside the write, which sees its own changes before the index does.
        if (step % 4 == 1) expectSameAsScan(*store, txn, rng, when + " (inside the write)");
        if (abort) {
            txn.abort();
        } else {
            txn.commit();
            live = kept;
        }
        expectSameAsScan(*store, rng, when + (abort ? " (aborted)" : ""));
        if (step % 6 == 5) {
            store.reset();
            store = openModelStore(folder, cacheBytes);
            expectSameAsScan(*store, rng, when + ", reopened");
        }
    }
}

TEST_F(TextStoreTest, SubstringIndexAnswersAsTheScanThroughEditsRemovalsAbortedWritesAndReopening) {
    answersAsTheScanThroughChanges(folder, StoreOptions{}.columnCacheBytes);
}

// A cache that holds the ids and numbers but none of the texts, as at a million files: the
// searches are answered from the records the index names, their marks kept through the changes.
TEST_F(TextStoreTest, TextsLeftOutOfTheCacheAnswerAsTheScanThroughTheSameChanges) {
    answersAsTheScanThroughChanges(folder, size_t(1) << 20, 8);
}

// No cache at all: the records the index names are read and tested one by one.
TEST_F(TextStoreTest, WithoutACacheTheIndexedRecordsAnswerAsTheScan) {
    answersAsTheScanThroughChanges(folder, 0, 8);
}

// A store made before the model had its extra indexes: they are built when it opens with them.
TEST_F(TextStoreTest, AStoreMadeWithoutTheExtraIndexesBuildsThemOnOpening) {
    StoreModel bare = kelvaro::db::buildDbModel();
    for (auto &e : bare.entities) e.extraIndexes.clear();
    std::mt19937_64 rng(7);
    {
        StoreOptions options;
        options.directory = folder;
        options.model = buildObxModel(bare);
        auto old = Store::open(std::move(options));
        old->write([&](Transaction &txn) {
            for (int i = 0; i < 40000; ++i) putFields(*old, txn, "File", 0, randomFile(rng, 5000 + i));
        });
    }
    auto store = openModelStore(folder);
    expectSameAsScan(*store, rng, "after opening with the indexes");
    Box &files = store->box("File");
    const IntegerProperty code(files.entity(), "autoCode");
    Transaction txn = store->beginRead();
    for (int64_t c : {5000, 9999, 44999}) {
        ASSERT_EQ(files.query(code.equals(c)).findIds(txn).size(), 1u) << "file code " << c;
        EXPECT_EQ(files.get(txn, files.query(code.equals(c)).findIds(txn).front())->getLong(25), c);
    }
    EXPECT_TRUE(files.query(code.equals(45000)).findIds(txn).empty());
}

// The substring index's entries as stored: per chunk of 4096 ids, property and trigram, the
// rows' 16-bit offsets (little-endian, ascending) while there are at most 255 of them, the
// chunk's 512-byte map beyond. Made here from the texts alone, for a full chunk (with
// trigrams in every row, in 255 and 256 rows, in a few, and in one), then again after an edit
// rewrites it.
TEST_F(TextStoreTest, SubstringIndexEntriesKeepTheirStoredForm) {
    const std::vector<std::string> words = {"کوچه", "Villa", "۱۲پلاک", "ab"};
    auto textOf = [&](uint64_t id, size_t field) -> std::string {
        if (field == 0) return words[0] + " " + words[1];  // every row
        if (field == 1) return id % 97 == 0 ? words[2] : "";  // a few rows
        if (field == 2) return id <= 255 ? "Park" : "";         // the most a list holds
        if (field == 3) return id <= 256 ? "0912" : "";         // one row too many for a list
        if (field == 4) return id == 300 ? words[1] + words[2] : "";
        return "";
    };
    auto store = openModelStore(folder);
    // What the index covers, kept apart from the store, which is closed and opened below.
    std::string table = "x";
    std::vector<size_t> fieldOfSlot;  // the index's properties in its order, by place in kTexts
    {
        const EntityModel &e = store->box("File").entity();
        const auto index = std::find_if(e.extraIndexes.begin(), e.extraIndexes.end(),
                                        [](const auto &x) { return x.kind == ExtraIndexKind::Substring; });
        ASSERT_NE(index, e.extraIndexes.end());
        table += std::to_string(index->id.id);
        for (obx_schema_id pid : index->properties) {
            const std::string name = e.property(pid)->name;
            const auto field = std::find_if(std::begin(kTexts), std::end(kTexts),
                                            [&](const char *t) { return name == t; });
            ASSERT_NE(field, std::end(kTexts)) << "the index holds " << name << ", which this test does not write";
            fieldOfSlot.push_back(size_t(field - std::begin(kTexts)));
        }
    }
    std::map<uint64_t, std::vector<std::string>> rows;  // by id, texts by kTexts
    // The row of `id` (new when `fresh`: the store gives the id).
    auto putRow = [&](Transaction &txn, uint64_t id, bool fresh) {
        Fields f;
        for (size_t t = 0; t < std::size(kTexts); ++t)
            if (!rows[id][t].empty()) f[kTexts[t]] = rows[id][t];
        return putFields(*store, txn, "File", fresh ? 0 : id, f);
    };
    store->write([&](Transaction &txn) {
        // The first chunk full, and a row of the next so that the first is written.
        for (uint64_t id = 1; id <= 4096; ++id) {
            rows[id].resize(std::size(kTexts));
            for (size_t t = 0; t < std::size(kTexts); ++t) rows[id][t] = textOf(id, t);
            ASSERT_EQ(putRow(txn, id, true), id);
        }
    });

    // The code points of a UTF-8 text, and one code point's bytes.
    auto points = [](const std::string &s) {
        std::vector<std::string> out;
        for (size_t i = 0; i < s.size();) {
            const auto b = uint8_t(s[i]);
            const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            out.push_back(s.substr(i, n));
            i += n;
        }
        return out;
    };
    auto expected = [&]() -> std::map<std::string, std::string> {
        std::map<std::string, std::vector<uint32_t>> offsets;
        for (const auto &[id, texts] : rows) {
            if (id >= 4096) continue;  // the last chunk waits until it is full
            for (size_t slot = 0; slot < fieldOfSlot.size(); ++slot) {
                const auto cps = points(texts[fieldOfSlot[slot]]);
                for (size_t i = 0; i + 2 < cps.size(); ++i) {
                    std::string key = "t";
                    key.append(8, '\0');
                    key += char(slot);
                    key += cps[i] + cps[i + 1] + cps[i + 2];
                    auto &list = offsets[key];
                    if (list.empty() || list.back() != id) list.push_back(uint32_t(id));
                }
            }
        }
        std::map<std::string, std::string> out;
        for (const auto &[key, list] : offsets) {
            std::string value;
            if (list.size() <= 255) {
                for (uint32_t o : list) value += {char(o & 0xFF), char(o >> 8)};
            } else {
                value.assign(512, '\0');
                for (uint32_t o : list) value[o / 8] = char(uint8_t(value[o / 8]) | (1u << (o % 8)));
            }
            out[key] = value;
        }
        return out;
    };
    auto stored = [&] {
        // The index's own table, read with LMDB alone while the store is closed.
        store.reset();
        std::map<std::string, std::string> out;
        MDB_env *env = nullptr;
        MDB_txn *txn = nullptr;
        MDB_dbi dbi;
        EXPECT_EQ(mdb_env_create(&env), 0);
        EXPECT_EQ(mdb_env_set_maxdbs(env, 256), 0);
        EXPECT_EQ(mdb_env_set_mapsize(env, StoreOptions{}.maxDbSizeBytes), 0);
        EXPECT_EQ(mdb_env_open(env, folder.c_str(), MDB_NOTLS | MDB_RDONLY, 0600), 0);
        EXPECT_EQ(mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn), 0);
        EXPECT_EQ(mdb_dbi_open(txn, table.c_str(), 0, &dbi), 0);
        MDB_cursor *cur = nullptr;
        EXPECT_EQ(mdb_cursor_open(txn, dbi, &cur), 0);
        MDB_val k, v;
        for (int rc = mdb_cursor_get(cur, &k, &v, MDB_FIRST); rc == 0; rc = mdb_cursor_get(cur, &k, &v, MDB_NEXT)) {
            const std::string key(static_cast<const char *>(k.mv_data), k.mv_size);
            // The first chunk's entries; the last chunk's mark is no entry.
            if (key.size() > 9 && key[0] == 't' && key.compare(1, 8, std::string(8, '\0')) == 0)
                out[key] = std::string(static_cast<const char *>(v.mv_data), v.mv_size);
        }
        mdb_cursor_close(cur);
        mdb_txn_abort(txn);
        mdb_env_close(env);
        store = openModelStore(folder);
        return out;
    };
    EXPECT_EQ(stored(), expected()) << "after the chunk was filled";

    // An edit: a trigram leaves a row, another comes, one takes the list form again.
    rows[97][1] = "";
    rows[300][4] = "abcd";
    rows[4000][0] = words[3] + "cd";
    store->write([&](Transaction &txn) {
        for (uint64_t id : {97, 300, 4000}) putRow(txn, id, false);
    });
    EXPECT_EQ(stored(), expected()) << "after an edit of the chunk";
}

// The file code's index follows edits and removals.
TEST_F(TextStoreTest, FileCodeIndexFollowsEditsAndRemovals) {
    auto store = openModelStore(folder);
    std::mt19937_64 rng(3);
    const uint64_t a = putFields(*store, "File", 0, randomFile(rng, 41));
    const uint64_t b = putFields(*store, "File", 0, randomFile(rng, 42));
    putFields(*store, "File", a, randomFile(rng, 43));
    store->box("File").remove(b);
    Box &files = store->box("File");
    const IntegerProperty code(files.entity(), "autoCode");
    Transaction txn = store->beginRead();
    EXPECT_TRUE(files.query(code.equals(41)).findIds(txn).empty());
    EXPECT_TRUE(files.query(code.equals(42)).findIds(txn).empty());
    EXPECT_EQ(files.query(code.equals(43)).findIds(txn), std::vector<uint64_t>{a});
}

struct BadExtraIndex {
    const char *name;
    ExtraIndexKind kind;
    std::vector<obx_schema_id> properties;
    const char *message;
};

TEST(ExtraIndexModel, RefusesIndexesThatCannotBeKept) {
    const std::vector<BadExtraIndex> cases = {
        {"substring over a number", ExtraIndexKind::Substring, {2}, "is not a String property"},
        {"value over a text", ExtraIndexKind::Value, {3}, "is not a Long"},
        {"value over two properties", ExtraIndexKind::Value, {2, 4}, "exactly one property"},
        {"no property", ExtraIndexKind::Substring, {}, "at least one property"},
        {"unknown property", ExtraIndexKind::Substring, {9}, "no property 9"},
        {"a property twice", ExtraIndexKind::Substring, {3, 3}, "named twice"},
        {"value over the id", ExtraIndexKind::Value, {1}, "has an index already"},
    };
    for (const auto &c : cases) {
        OBX_model *m = obx_model();
        obx_model_entity(m, "A", 1, 100);
        obx_model_property(m, "id", PropertyType::Long, 1, 101);
        obx_model_property_flags(m, PropertyFlags::ID);
        obx_model_property(m, "n", PropertyType::Long, 2, 102);
        obx_model_property(m, "t", PropertyType::String, 3, 103);
        obx_model_property(m, "k", PropertyType::Long, 4, 104);
        obx_model_entity_last_property_id(m, 4, 104);
        const obx_err err =
            obx_model_entity_extra_index(m, c.kind, 1, 200, c.properties.data(), c.properties.size());
        EXPECT_EQ(err, OBX_ERROR_ILLEGAL_ARGUMENT) << c.name;
        EXPECT_NE(std::string(obx_model_error_message(m)).find(c.message), std::string::npos)
            << c.name << ": " << obx_model_error_message(m);
        obx_model_free(m);
    }
}

}  // namespace
