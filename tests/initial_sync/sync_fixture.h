#pragma once
// A signed-in owner account in a real store in a temporary folder, a scope of the stand-in
// service that knows its tokens, and a way to run the synchronisation worker over both.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "data/sync/initial_sync/initial_sync_service.h"
#include "data/sync/initial_sync/initial_sync_worker.h"
#include "data/sync/local_store.h"
#include "test_env.h"

namespace kelvaro::test {

using namespace kelvaro::db;
using namespace kelvaro::sync;

inline const QString kOwnerServerId = QStringLiteral("owner-1");

class SyncStoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T>
    ObjectBox<T> box() const {
        return local->store()->box<T>();
    }
    User owner() const;

    // Replaces the scope's generated data set (see tests/service/routes/40-initial.js).
    void configure(const Json &initial) const;
    // The parsed worker messages of one run, the interface's store closed before and opened after.
    std::vector<Json> runWorker();
    // The requests the scope got on one path ("/v1/initial/contact"), oldest first.
    std::vector<Json> requestsTo(const QString &path) const;
    // Every request path of the scope, oldest first.
    std::vector<QString> requestPaths() const;

    QTemporaryDir dir;
    QString scope;
    std::unique_ptr<LocalStore> local;
    QString accessToken;
    QString refreshToken;
};

}  // namespace kelvaro::test
