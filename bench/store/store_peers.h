#pragma once
// The store and SQLite on the same File workload, as bench_store times them: the rows, the store
// and the three SQLite peers (plain, tuned row by row, bulk-built), and each line's benchmark.
// bench_store prints them with their ratios; bench_scale runs the same lines at every size.

#include <benchmark/benchmark.h>
#include <lmdb.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bench_sizes.h"
#include "data/db/store_model.h"
#include "data/store/store.h"

namespace kelvaro::bench::store_peers {

using namespace kelvaro::store;
using kelvaro::bench::fileCount;
using kelvaro::bench::residentMb;
constexpr int kBatch = 500;

struct FileRow {
    std::string serverId;
    int64_t tradeType, propertyType, date, label, autoCode, price1, price2, userId;
    double area;
    bool isPrivate;
    std::string address, description, districtNames;
    std::vector<std::string> districts;
};

inline const std::vector<FileRow> &rows() {
    static const std::vector<FileRow> data = [] {
        std::mt19937_64 rng(42);
        std::vector<FileRow> out;
        const int n = fileCount();
        out.reserve(n);
        for (int i = 0; i < n; ++i) {
            FileRow r;
            r.serverId = "64f0c2a9e1b7" + std::to_string(1000000 + i);
            r.tradeType = int64_t(rng() % 16 + 1);
            r.propertyType = int64_t(rng() % 10 + 1);
            r.date = 1700000000000 + int64_t(rng() % 100000000000);
            r.label = int64_t(rng() % 4);
            r.autoCode = i + 1;
            r.price1 = int64_t(rng() % 50000) * 1000000;
            r.price2 = int64_t(rng() % 1000) * 100000;
            r.userId = 1;
            r.area = double(rng() % 40000) / 100.0;
            r.isPrivate = rng() % 5 == 0;
            r.address = "تهران، خیابان ولیعصر، کوچه " + std::to_string(rng() % 300) + "، پلاک " +
                        std::to_string(i % 97);
            r.description =
                "آپارتمان " + std::to_string(rng() % 5 + 1) + " خوابه، نورگیر، با پارکینگ و انباری";
            r.districtNames = "ونک#,#,#,#";
            r.districts = {"d" + std::to_string(rng() % 50)};
            out.push_back(std::move(r));
        }
        return out;
    }();
    return data;
}

inline std::string benchFolder(const char *name) {
    const char *tmp = std::getenv("TMPDIR");
    const std::string dir =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/kelvaro-bench-" + name + "-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// ---- our store

struct OurStore {
    std::unique_ptr<Store> store;
    Box *files = nullptr;
    std::map<std::string, obx_schema_id> prop;
    std::string folder;

    explicit OurStore(bool sync = true) {
        folder = benchFolder(sync ? "store" : "store-nosync");
        StoreOptions options;
        options.directory = folder;
        options.syncOnCommit = sync;
        options.model = buildObxModel(kelvaro::db::buildDbModel());
        store = Store::open(std::move(options));
        files = &store->box("File");
        for (const auto &p : files->entity().properties) prop[p.name] = p.id.id;
    }
    ~OurStore() {
        store.reset();
        std::filesystem::remove_all(folder);
    }

    void put(Transaction &txn, const FileRow &r) {
        RecordBuilder &b = store->builder();
        const auto serverId = b.createString(r.serverId);
        const auto districts = b.createStringVector(std::span<const std::string>(r.districts));
        const auto districtNames = b.createString(r.districtNames);
        const auto description = b.createString(r.description);
        const auto address = b.createString(r.address);
        b.startTable(files->entity().slotCount());
        b.addLong(1, 0);
        b.addRelation(2, uint64_t(r.userId));
        b.addRelation(3, 0);
        b.addRef(4, serverId);
        b.addLong(5, r.tradeType);
        b.addLong(6, r.propertyType);
        b.addLong(7, r.date);
        b.addLong(8, r.date);
        b.addLong(10, 0);
        b.addBool(11, r.isPrivate);
        b.addBool(12, false);
        b.addBool(13, false);
        b.addLong(14, r.label);
        for (uint32_t rel : {18u, 19u, 20u}) b.addRelation(rel, 0);
        b.addRef(22, districts);
        b.addRef(23, districtNames);
        b.addLong(25, r.autoCode);
        b.addRef(27, description);
        b.addRef(28, address);
        b.addDouble(30, r.area);
        b.addLong(32, r.price1);
        b.addLong(33, r.price2);
        for (uint32_t rel : {40u, 41u, 42u, 43u, 44u}) b.addRelation(rel, 0);
        files->put(txn, b.finish());
    }

    void putAll() {
        const auto &data = rows();
        for (size_t i = 0; i < data.size(); i += kBatch) {
            store->write([&](Transaction &txn) {
                for (size_t j = i; j < std::min(data.size(), i + kBatch); ++j) put(txn, data[j]);
            });
        }
    }
};

// ---- SQLite, the same table with indexes on what the store indexes

struct Lite {
    // plain: the store's indexes, WAL, every commit flushed (synchronous=FULL).
    // tuned: what an expert would add for the queries below (see tune()), kept up row by row.
    // bulk: tuned, but loaded bare with nothing flushed, the indexes and the trigram table built
    // once after the load (finishBulk()), as a bulk import into a file of one's own is done.
    enum class Kind { plain, tuned, bulk };

    sqlite3 *db = nullptr;
    std::string folder;
    sqlite3_stmt *insert = nullptr;
    Kind kind;

    explicit Lite(Kind k = Kind::plain) : kind(k) {
        folder = benchFolder(k == Kind::plain ? "sqlite" : k == Kind::tuned ? "sqlite-tuned" : "sqlite-bulk");
        const std::string path = folder + "/files.db";
        if (k == Kind::plain) {
            sqlite3_open(path.c_str(), &db);
        } else {
            // The app owns its file and uses it from one thread: no locks taken per statement.
            sqlite3_open_v2(path.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
            // Before WAL is chosen, so its index lives in the process's memory, not in a shared file.
            exec("PRAGMA locking_mode=EXCLUSIVE");
        }
        exec("PRAGMA journal_mode=WAL");
        exec(k == Kind::plain   ? "PRAGMA synchronous=FULL"
             : k == Kind::tuned ? "PRAGMA synchronous=NORMAL"
                                : "PRAGMA synchronous=OFF");
        exec(
            "CREATE TABLE file (id INTEGER PRIMARY KEY, user_id INTEGER, agent_id INTEGER, server_id TEXT "
            "UNIQUE,"
            " trade_type INTEGER, property_type INTEGER, date INTEGER, edit_date INTEGER, view_count INTEGER,"
            " is_private INTEGER, draft INTEGER, recycle_bin INTEGER, label INTEGER, districts TEXT,"
            " district_names TEXT, auto_code INTEGER, description TEXT, address TEXT, area REAL,"
            " price1 INTEGER, price2 INTEGER)");
        if (k == Kind::tuned) {
            tune();
        } else if (k == Kind::bulk) {
            settings();
        } else {
            exec("CREATE INDEX file_trade ON file(trade_type)");
            exec("CREATE INDEX file_property ON file(property_type)");
            exec("CREATE INDEX file_user ON file(user_id)");
        }
        sqlite3_prepare_v2(
            db,
            "INSERT INTO file (user_id, agent_id, server_id, trade_type, property_type, date, edit_date,"
            " view_count, is_private, draft, recycle_bin, label, districts, district_names, auto_code,"
            " description, address, area, price1, price2)"
            " VALUES (?,0,?,?,?,?,?,0,?,0,0,?,?,?,?,?,?,?,?,?)",
            -1, &insert, nullptr);
    }
    ~Lite() {
        sqlite3_finalize(insert);
        sqlite3_close(db);
        std::filesystem::remove_all(folder);
    }
    void exec(const char *sql) {
        char *error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite: %s: %s\n", sql, error ? error : "?");
            sqlite3_free(error);
            std::exit(1);
        }
    }

    // A larger page cache and memory-mapped reads.
    void settings() {
        exec("PRAGMA cache_size=-65536");
        exec("PRAGMA mmap_size=1073741824");
        exec("PRAGMA temp_store=MEMORY");
    }

    // WAL with synchronous=NORMAL (durable at checkpoints, never corrupt), the file held exclusively
    // and settings(). Each query gets the index it wants: the count's equalities first and its
    // range last, covering; the first page's equalities then the sort column, with trade_type so
    // no row is read; the substring search a trigram full-text index over the searched columns,
    // kept by triggers. The store's single-column indexes that a composite starts with are
    // dropped; the one on property_type stays for the app's other lists.
    void tune() {
        settings();
        indexes();
        triggers();
    }

    void indexes() {
        exec("CREATE INDEX file_property ON file(property_type)");
        exec("CREATE INDEX file_count ON file(trade_type, property_type, is_private, price1)");
        exec("CREATE INDEX file_page ON file(user_id, draft, date, trade_type)");
        exec(
            "CREATE VIRTUAL TABLE file_text USING fts5(address, description, district_names, districts,"
            " content='file', content_rowid='id', tokenize='trigram case_sensitive 1')");
    }

    void triggers() {
        exec(
            "CREATE TRIGGER file_text_insert AFTER INSERT ON file BEGIN"
            " INSERT INTO file_text(rowid, address, description, district_names, districts)"
            " VALUES (new.id, new.address, new.description, new.district_names, new.districts); END");
        exec(
            "CREATE TRIGGER file_text_delete AFTER DELETE ON file BEGIN"
            " INSERT INTO file_text(file_text, rowid, address, description, district_names, districts)"
            " VALUES ('delete', old.id, old.address, old.description, old.district_names, old.districts);"
            " END");
        exec(
            "CREATE TRIGGER file_text_update AFTER UPDATE ON file BEGIN"
            " INSERT INTO file_text(file_text, rowid, address, description, district_names, districts)"
            " VALUES ('delete', old.id, old.address, old.description, old.district_names, old.districts);"
            " INSERT INTO file_text(rowid, address, description, district_names, districts)"
            " VALUES (new.id, new.address, new.description, new.district_names, new.districts); END");
    }

    // The bulk load's end: what tune() makes before the load, made over the loaded rows in one go
    // (each index sorted once, the trigram table read from the rows), then the triggers for the
    // changes to come.
    void finishBulk() {
        exec("BEGIN");
        indexes();
        exec("INSERT INTO file_text(file_text) VALUES ('rebuild')");
        triggers();
        exec("COMMIT");
    }

    sqlite3_stmt *prepare(const char *sql) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite: %s: %s\n", sql, sqlite3_errmsg(db));
            std::exit(1);
        }
        return stmt;
    }

    void putAll() {
        const auto &data = rows();
        for (size_t i = 0; i < data.size(); i += kBatch) {
            exec("BEGIN");
            for (size_t j = i; j < std::min(data.size(), i + kBatch); ++j) {
                const FileRow &r = data[j];
                sqlite3_bind_int64(insert, 1, r.userId);
                sqlite3_bind_text(insert, 2, r.serverId.c_str(), int(r.serverId.size()), SQLITE_STATIC);
                sqlite3_bind_int64(insert, 3, r.tradeType);
                sqlite3_bind_int64(insert, 4, r.propertyType);
                sqlite3_bind_int64(insert, 5, r.date);
                sqlite3_bind_int64(insert, 6, r.date);
                sqlite3_bind_int(insert, 7, r.isPrivate);
                sqlite3_bind_int64(insert, 8, r.label);
                sqlite3_bind_text(insert, 9, r.districts[0].c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_text(insert, 10, r.districtNames.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_int64(insert, 11, r.autoCode);
                sqlite3_bind_text(insert, 12, r.description.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_text(insert, 13, r.address.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_double(insert, 14, r.area);
                sqlite3_bind_int64(insert, 15, r.price1);
                sqlite3_bind_int64(insert, 16, r.price2);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            exec("COMMIT");
        }
    }
};

inline std::map<std::string, double> &results() {
    static std::map<std::string, double> r;
    return r;
}

// Run with repetitions, a one-shot line keeps its best.
inline void record(benchmark::State &state, const std::string &line, double seconds) {
    auto [it, added] = results().emplace(line, seconds);
    if (!added) it->second = std::min(it->second, seconds);
    state.counters["ms"] = seconds * 1000.0;
}

template <class Fn>
double timeOnce(Fn &&fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ---- put

// The best run of `put` over a store `make` opens anew each time; the opening, the rows it puts
// and the removal stay out of the timing.
template <class Make, class Put>
void bestPutRun(benchmark::State &state, const char *line, Make make, Put put) {
    double best = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        rows();
        auto s = make();
        state.ResumeTiming();
        best = std::min(best, timeOnce([&] { put(*s); }));
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    record(state, line, best);
}

inline void BM_Store_PutBatches(benchmark::State &state) {
    bestPutRun(state, "put all in batches of 500", [] { return std::make_unique<OurStore>(); },
               [](OurStore &s) { s.putAll(); });
}

// The same puts without waiting for the disk: what the store's own work costs, the rest of
// the line above is the durable commits' wait.
inline void BM_Store_PutBatchesNoSync(benchmark::State &state) {
    bestPutRun(state, "put all in batches of 500, commits not synced",
               [] { return std::make_unique<OurStore>(false); }, [](OurStore &s) { s.putAll(); });
}

inline void BM_Sqlite_PutBatches(benchmark::State &state) {
    bestPutRun(state, "sqlite: put all in batches of 500", [] { return std::make_unique<Lite>(); },
               [](Lite &s) { s.putAll(); });
}

// Its indexes and trigram table kept up row by row, as later changes are: no peer of the
// store's puts (the store keeps no trigram table), the cost of the tuned reads below.
inline void BM_SqliteTuned_PutBatches(benchmark::State &state) {
    bestPutRun(state, "sqlite tuned: put all, indexes kept per row",
               [] { return std::make_unique<Lite>(Lite::Kind::tuned); }, [](Lite &s) { s.putAll(); });
}

// The unsynced put's peer: nothing flushed, the indexes and trigram table built after the load.
inline void BM_SqliteTuned_PutBatchesNoSync(benchmark::State &state) {
    bestPutRun(state, "sqlite tuned: put all, then indexes, not synced",
               [] { return std::make_unique<Lite>(Lite::Kind::bulk); },
               [](Lite &s) {
                   s.putAll();
                   s.finishBulk();
               });
}

// ---- filled stores shared by the read lines

// Made once, removed with their folders when the program ends.
inline OurStore &filledStore() {
    static const std::unique_ptr<OurStore> s = [] {
        auto o = std::make_unique<OurStore>();
        o->putAll();
        return o;
    }();
    return *s;
}

inline Lite &filledLite() {
    static const std::unique_ptr<Lite> s = [] {
        auto l = std::make_unique<Lite>();
        l->putAll();
        return l;
    }();
    return *s;
}

// Filled in bulk, then ANALYZE for the planner's statistics, as a tuned app runs after a large
// import; then durable at checkpoints like the tuned file.
inline Lite &filledLiteTuned() {
    static const std::unique_ptr<Lite> s = [] {
        auto l = std::make_unique<Lite>(Lite::Kind::bulk);
        l->putAll();
        l->finishBulk();
        l->exec("ANALYZE");
        l->exec("PRAGMA synchronous=NORMAL");
        return l;
    }();
    return *s;
}

inline void BM_Store_GetById(benchmark::State &state) {
    OurStore &s = filledStore();
    const uint64_t n = rows().size();
    uint64_t id = 1, sum = 0;
    for (auto _ : state) {
        Transaction txn = s.store->beginRead();
        auto rec = s.files->get(txn, id);
        sum += uint64_t(*rec->getLong(5)) + rec->getStringView(28)->size() + uint64_t(*rec->getLong(32));
        id = id % n + 1;
    }
    benchmark::DoNotOptimize(sum);
}

// ---- raw LMDB on the same bytes: what a get by id costs with no store around it

// The filled store's records copied into an LMDB file of their own under the same keys (the
// store's 8-byte big-endian ids), read as the store's get by id reads its own: a read
// transaction, the look-up, the same three fields.
struct RawLmdb {
    MDB_env *env = nullptr;
    MDB_dbi dbi = 0;
    std::string folder;

    explicit RawLmdb(OurStore &from) {
        folder = benchFolder("lmdb");
        mdb_env_create(&env);
        mdb_env_set_mapsize(env, size_t(64) << 30);
        mdb_env_open(env, folder.c_str(), MDB_NOTLS | MDB_NOSYNC, 0644);
        MDB_txn *w = nullptr;
        mdb_txn_begin(env, nullptr, 0, &w);
        mdb_dbi_open(w, nullptr, 0, &dbi);
        Transaction txn = from.store->beginRead();
        from.files->visitAll(txn, [&](uint64_t id, const RecordView &rec) {
            uint8_t key[8];
            for (int i = 7; i >= 0; --i, id >>= 8) key[i] = uint8_t(id);
            MDB_val k{8, key}, v{rec.bytes().size(), const_cast<uint8_t *>(rec.bytes().data())};
            mdb_put(w, dbi, &k, &v, MDB_APPEND);
            return true;
        });
        mdb_txn_commit(w);
    }
    ~RawLmdb() {
        mdb_env_close(env);
        std::filesystem::remove_all(folder);
    }
};

inline RawLmdb &filledRawLmdb() {
    static const std::unique_ptr<RawLmdb> s = std::make_unique<RawLmdb>(filledStore());
    return *s;
}

inline void BM_RawLmdb_GetById(benchmark::State &state) {
    RawLmdb &s = filledRawLmdb();
    const uint64_t n = rows().size();
    uint64_t id = 1, sum = 0;
    // One reader kept, renewed before each look-up and reset after it: a point read that sees
    // the latest commit, as LMDB's own users make it.
    MDB_txn *txn = nullptr;
    mdb_txn_begin(s.env, nullptr, MDB_RDONLY, &txn);
    mdb_txn_reset(txn);
    for (auto _ : state) {
        uint8_t key[8];
        uint64_t k = id;
        for (int i = 7; i >= 0; --i, k >>= 8) key[i] = uint8_t(k);
        mdb_txn_renew(txn);
        MDB_val kv{8, key}, v;
        if (mdb_get(txn, s.dbi, &kv, &v) == MDB_SUCCESS) {
            const RecordView rec(std::span<const uint8_t>(static_cast<const uint8_t *>(v.mv_data), v.mv_size));
            sum += uint64_t(*rec.getLong(5)) + rec.getStringView(28)->size() + uint64_t(*rec.getLong(32));
        }
        mdb_txn_reset(txn);
        id = id % n + 1;
    }
    mdb_txn_abort(txn);
    benchmark::DoNotOptimize(sum);
}

// The same look-up loop for both peers; only how the statement was prepared differs.
inline void getByIdLoop(benchmark::State &state, sqlite3_stmt *stmt) {
    const int64_t n = int64_t(rows().size());
    int64_t id = 1;
    uint64_t sum = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(stmt, 1, id);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            sum += uint64_t(sqlite3_column_int64(stmt, 0)) + uint64_t(sqlite3_column_bytes(stmt, 1)) +
                   uint64_t(sqlite3_column_int64(stmt, 2));
        }
        sqlite3_reset(stmt);
        id = id % n + 1;
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sum);
}

inline void BM_Sqlite_GetById(benchmark::State &state) {
    Lite &s = filledLite();
    sqlite3_stmt *stmt;
    sqlite3_prepare_v2(s.db, "SELECT trade_type, address, price1 FROM file WHERE id = ?", -1, &stmt, nullptr);
    getByIdLoop(state, stmt);
}

inline void BM_SqliteTuned_GetById(benchmark::State &state) {
    Lite &s = filledLiteTuned();
    getByIdLoop(state, s.prepare("SELECT trade_type, address, price1 FROM file WHERE id = ?"));
}

struct CountQuery {
    int64_t trade, property, low, high;
};
constexpr CountQuery kCount{2, 1, 5000000000, 30000000000};

inline Query countQuery(OurStore &s) {
    const EntityModel &e = s.files->entity();
    return s.files->query(IntegerProperty(e, "tradeType").equals(kCount.trade) &&
                          IntegerProperty(e, "propertyType").equals(kCount.property) &&
                          IntegerProperty(e, "price1").between(kCount.low, kCount.high) &&
                          BoolProperty(e, "isPrivate").equals(false));
}

inline void BM_Store_Count4Conditions(benchmark::State &state) {
    OurStore &s = filledStore();
    const Query q = countQuery(s);
    // The first count after filling the store is timed on its own.
    static bool first = true;
    if (first) {
        first = false;
        results()["count, first after filling"] = timeOnce([&] { benchmark::DoNotOptimize(q.count()); });
    }
    uint64_t n = 0;
    for (auto _ : state) {
        Transaction txn = s.store->beginRead();
        n = q.count(txn);
    }
    state.counters["matches"] = double(n);
}

// One count loop for every SQLite count line: `bind` gives the statement its values each round.
template <typename Bind>
void countLoop(benchmark::State &state, sqlite3_stmt *stmt, Bind bind) {
    int64_t n = 0;
    for (auto _ : state) {
        bind(stmt);
        sqlite3_step(stmt);
        n = sqlite3_column_int64(stmt, 0);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    state.counters["matches"] = double(n);
}

// The four conditions' values: trade, property, then the price bounds.
inline void bindFourConditions(sqlite3_stmt *stmt) {
    sqlite3_bind_int64(stmt, 1, kCount.trade);
    sqlite3_bind_int64(stmt, 2, kCount.property);
    sqlite3_bind_int64(stmt, 3, kCount.low);
    sqlite3_bind_int64(stmt, 4, kCount.high);
}

inline void BM_Sqlite_Count4Conditions(benchmark::State &state) {
    Lite &s = filledLite();
    sqlite3_stmt *stmt;
    sqlite3_prepare_v2(
        s.db,
        "SELECT count(*) FROM file WHERE trade_type = ? AND property_type = ? AND price1 BETWEEN ? AND ?"
        " AND is_private = 0",
        -1, &stmt, nullptr);
    countLoop(state, stmt, bindFourConditions);
}

inline void BM_SqliteTuned_Count4Conditions(benchmark::State &state) {
    Lite &s = filledLiteTuned();
    sqlite3_stmt *stmt = s.prepare(
        "SELECT count(*) FROM file WHERE trade_type = ? AND property_type = ? AND is_private = 0"
        " AND price1 BETWEEN ? AND ?");
    countLoop(state, stmt, bindFourConditions);
}

// The later file lists: a contains-search over six text fields, and the first page of 20 by date.
inline void BM_Store_ContainsSixTextFields(benchmark::State &state) {
    OurStore &s = filledStore();
    const EntityModel &e = s.files->entity();
    const std::string word = "کوچه 17";
    std::vector<Condition> any6;
    for (const char *name :
         {"address", "description", "customerName", "customerMobile", "districtNames", "hashtagNames"}) {
        any6.push_back(TextProperty(e, name).contains(word));
    }
    const Query q = s.files->query(any(any6) && BoolProperty(e, "recycleBin").equals(false));
    static bool first = true;
    if (first) {
        first = false;
        results()["contains, first (fills the column cache)"] =
            timeOnce([&] { benchmark::DoNotOptimize(q.count()); });
    }
    uint64_t n = 0;
    for (auto _ : state) {
        Transaction txn = s.store->beginRead();
        n = q.count(txn);
    }
    state.counters["matches"] = double(n);
}

// A text count: the statement takes the text as its first value.
inline void textCountLoop(benchmark::State &state, sqlite3_stmt *stmt, const std::string &text) {
    countLoop(state, stmt, [&text](sqlite3_stmt *st) {
        sqlite3_bind_text(st, 1, text.c_str(), int(text.size()), SQLITE_STATIC);
    });
}

inline void BM_Sqlite_ContainsSixTextFields(benchmark::State &state) {
    Lite &s = filledLite();
    sqlite3_stmt *stmt;
    // instr() is case-sensitive like the store's contains.
    sqlite3_prepare_v2(
        s.db,
        "SELECT count(*) FROM file WHERE (instr(address, ?1) > 0 OR instr(description, ?1) > 0 OR"
        " instr(district_names, ?1) > 0 OR instr(districts, ?1) > 0) AND recycle_bin = 0",
        -1, &stmt, nullptr);
    textCountLoop(state, stmt, "کوچه 17");
}

inline void BM_SqliteTuned_ContainsSixTextFields(benchmark::State &state) {
    Lite &s = filledLiteTuned();
    // The trigram index finds the rows that hold the text as a substring (case-sensitive, as instr()
    // is); the phrase is quoted so its space stays part of it.
    sqlite3_stmt *stmt = s.prepare(
        "SELECT count(*) FROM file WHERE id IN (SELECT rowid FROM file_text WHERE file_text MATCH ?1)"
        " AND recycle_bin = 0");
    textCountLoop(state, stmt, "\"کوچه 17\"");
}

inline void BM_Store_FirstPageByDate(benchmark::State &state) {
    OurStore &s = filledStore();
    const EntityModel &e = s.files->entity();
    Query q =
        s.files->query(IntegerProperty(e, "tradeType").between(1, 4) &&
                       BoolProperty(e, "draft").equals(false) && RelationProperty(e, "userId").equals(1));
    q.orderBy(IntegerProperty(e, "date"), true).limit(20);
    static bool first = true;
    if (first) {
        first = false;
        results()["first page, first (fills the column cache)"] =
            timeOnce([&] { benchmark::DoNotOptimize(q.findIds()); });
    }
    for (auto _ : state) {
        Transaction txn = s.store->beginRead();
        benchmark::DoNotOptimize(q.findIds(txn));
    }
}

inline void BM_Sqlite_FirstPageByDate(benchmark::State &state) {
    Lite &s = filledLite();
    sqlite3_stmt *stmt;
    sqlite3_prepare_v2(s.db,
                       "SELECT id FROM file WHERE trade_type BETWEEN 1 AND 4 AND draft = 0 AND user_id = 1"
                       " ORDER BY date DESC LIMIT 20",
                       -1, &stmt, nullptr);
    for (auto _ : state) {
        int64_t sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) sum += sqlite3_column_int64(stmt, 0);
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(stmt);
}

inline void BM_SqliteTuned_FirstPageByDate(benchmark::State &state) {
    Lite &s = filledLiteTuned();
    // Left to itself the planner takes the count's index for the trade_type range (a quarter of
    // the rows) and sorts them all; the page's index walks the dates in order and stops at 20.
    sqlite3_stmt *stmt = s.prepare(
        "SELECT id FROM file INDEXED BY file_page WHERE user_id = 1 AND draft = 0"
        " AND trade_type BETWEEN 1 AND 4 ORDER BY date DESC LIMIT 20");
    for (auto _ : state) {
        int64_t sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) sum += sqlite3_column_int64(stmt, 0);
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(stmt);
}

}  // namespace kelvaro::bench::store_peers
