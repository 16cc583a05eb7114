/*
 * Gives a test its own database: SetUp opens a store in a fresh temporary folder, and the helpers
 * write rows through typed boxes on it. The signed-in user is a field of the local store, so a
 * test can change it between calls without touching any row. Code under test gets the same store
 * through local or files(), and idsOf reduces results to ids for comparison.
 */
#pragma once
// A real local store in a temporary folder, with helpers to make users, contacts and files.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "data/sync/local_store.h"
#include "data/sync/query/binder_pages.h"
#include "data/sync/query/file_query.h"

namespace kelvaro::test {

using namespace kelvaro::db;
using namespace kelvaro::sync;

class QueryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        local.open(dir.path() + QStringLiteral("/obx"));
    }

    template <class T>
    ObjectBox<T> box() const {
        return local.store()->box<T>();
    }
    FileRepository &files() const { return local.entityBox<FileRepository>(); }

    // put fills in the id, so the returned user can serve as a relation target or be signed in. A
    // parent of 0 means no parent.
    User account(const QString &serverId, AccountKind kind, std::optional<AgencyUserType> role = std::nullopt,
                 Id parent = 0) {
        User u;
        u.serverId = serverId;
        u.accountKind = kind;
        u.agencyUserType = role;
        u.parentId.setTargetId(parent);
        box<User>().put(u);
        return u;
    }
    void signIn(const std::optional<User> &u) { local.currentUser = u; }

    static FilterItem item(QString key, std::optional<QString> v1, std::optional<QString> v2 = std::nullopt) {
        FilterItem i;
        i.key = std::move(key);
        i.value.value1 = std::move(v1);
        i.value.value2 = std::move(v2);
        return i;
    }

    // Ids of the files a selection names, ascending.
    std::vector<Id> idsOf(const store::Condition &c) const {
        std::vector<Id> out;
        for (const File &f : box<File>().find(c)) out.push_back(f.id);
        // Sorted so that the order in which the query returns files does not matter; the list
        // overloads below keep their order, as paging tests compare it.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<Id> idsOf(const std::vector<File> &list) {
        std::vector<Id> out;
        for (const File &f : list) out.push_back(f.id);
        return out;
    }
    static std::vector<Id> idsOf(const std::vector<FileItem> &list) {
        std::vector<Id> out;
        for (const FileItem &f : list) out.push_back(f.file.id);
        return out;
    }

    // Declared before local, so it is destroyed after it and the folder outlasts the open store.
    QTemporaryDir dir;
    LocalStore local;
};

}  // namespace kelvaro::test
