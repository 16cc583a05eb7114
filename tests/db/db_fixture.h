#pragma once
// A real store in a temporary folder, opened through the LocalStore as the app opens it.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/db/object_store.h"
#include "data/sync/local_store.h"

namespace kelvaro::test {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        local.open(storeFolder());
    }
    QString storeFolder() const { return dir.path() + QStringLiteral("/obx"); }
    const std::shared_ptr<db::ObjectStore> &store() const { return local.store(); }
    template <class T>
    db::ObjectBox<T> box() const {
        return store()->box<T>();
    }
    // The raw bytes of a stored record, copied out of its read transaction.
    template <class T>
    std::vector<uint8_t> rawRecord(db::Id id) {
        auto txn = store()->raw().beginRead();
        auto rec = store()->rawBox<T>().get(txn, static_cast<uint64_t>(id));
        if (!rec) return {};
        return std::vector<uint8_t>(rec->bytes().begin(), rec->bytes().end());
    }
    // Stores hand-made record bytes as they are (for records no binding would write).
    template <class T>
    db::Id putRaw(store::RecordBuilder &builder) {
        return static_cast<db::Id>(store()->rawBox<T>().put(builder.bytes()));
    }

    QTemporaryDir dir;
    sync::LocalStore local;
};

}  // namespace kelvaro::test
