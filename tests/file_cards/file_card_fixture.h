#pragma once
// A real store with a signed-in owner account, and makers of the files and list states the
// card tests draw.

#include "data/sync/account_scope.h"
#include "data/sync/file_record/form_keys.h"
#include "features/shared/file_list_state.h"
#include "sync_fixture.h"

namespace kelvaro::test {

using namespace kelvaro::file_views;

class FileCardTest : public SyncStoreTest {
protected:
    void SetUp() override {
        SyncStoreTest::SetUp();
        owner = account("u-owner", AccountKind::user);
        signIn(owner);
    }
    // A stored file of that trade and property type, read back bound to the store.
    FileItem storedFile(std::int64_t trade, std::int64_t property,
                        const std::vector<std::tuple<QString, QString, QString>> &values = {},
                        const std::function<void(File &)> &edit = {}) {
        FileItem item;
        item.file.serverId = QStringLiteral("f-") + QString::number(++made_);
        item.file.tradeType = trade;
        item.file.propertyType = property;
        item.file.autoCode = 100 + made_;
        item.file.userId.setTargetId(owner.id);
        for (const auto &[group, key, text] : values) setFileField(item, key, group, text);
        if (edit) edit(item.file);
        box<File>().put(item.file);
        return FileItem{*box<File>().get(item.file.id)};
    }
    FileListState listState(FileListPageType type = FileListPageType::kelvaro) {
        FileListState s;
        s.status = FileListStatus::normal;
        s.pageType = type;
        s.account = currentAccount(*local);
        return s;
    }
    int made_ = 0;
};

}  // namespace kelvaro::test
