#pragma once
// Damage done behind the store's back, the way a failing disk or a killed writer leaves it:
// a stored record cut short, so that reading it fails, or a data file of junk.

#include <lmdb.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <string_view>
#include <vector>

#include "data/db/object_store.h"
#include "data/db/store_model.h"
#include "data/store/store_internal.h"

namespace kelvaro::test {

// Cuts the record `id` of the entity short; the store opens, reading that row fails.
inline bool cutStoredRecord(db::ObjectStore &store, std::string_view entity, std::uint64_t id) {
    store::Store &raw = store.raw();
    bool cut = false;
    raw.write([&](store::Transaction &txn) {
        const store::EntityInfo &info = raw.impl()->entityById(db::modelEntity(entity).id.id);
        MDB_txn *mdb = store::txnImpl(txn).txn;
        std::uint8_t key[8];
        store::putBigEndian64(key, id);
        MDB_val k{8, key}, v;
        if (mdb_get(mdb, info.dbi, &k, &v) != 0 || v.mv_size < 8) return;
        std::vector<std::uint8_t> shorter(static_cast<std::uint8_t *>(v.mv_data),
                                          static_cast<std::uint8_t *>(v.mv_data) + v.mv_size - 6);
        MDB_val nv{shorter.size(), shorter.data()};
        cut = mdb_put(mdb, info.dbi, &k, &nv, 0) == 0;
    });
    return cut;
}

// A store folder whose data file is junk: the store does not open at all.
inline QByteArray writeJunkStoreFile(const QString &storeFolder) {
    QDir().mkpath(storeFolder);
    QByteArray junk;
    for (int i = 0; i < 4096; ++i) junk.append(static_cast<char>((i * 37 + 11) & 0xFF));
    QFile file(storeFolder + QStringLiteral("/data.mdb"));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(junk);
    return junk;
}

// A store folder whose data file was cut short after a store of many rows was written there
// (a full disk, an interrupted copy): its pages reach past the end of the file. Gives the bytes
// left in the file.
inline QByteArray writeCutShortStoreFile(const QString &storeFolder) {
    {
        auto store = db::ObjectStore::open(storeFolder);
        std::vector<db::Contact> rows(2000);
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].serverId = QStringLiteral("k-%1").arg(i);
            rows[i].address = QString(200, QLatin1Char('a'));
        }
        store->box<db::Contact>().putMany(rows);
    }
    QFile file(storeFolder + QStringLiteral("/data.mdb"));
    if (!file.open(QIODevice::ReadWrite) || !file.resize(file.size() / 2)) return {};
    return file.readAll();
}

}  // namespace kelvaro::test
