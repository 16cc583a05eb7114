// The file texts, the managing account and the read by local id, on a real store in a
// temporary folder; and copying or sharing a text.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "common/widgets/toast.h"
#include "data/sync/account_members.h"
#include "data/sync/account_scope.h"
#include "data/sync/file_texts.h"
#include "data/sync/record_helpers.h"
#include "data/sync/store_access.h"
#include "features/shared/copy_or_share.h"
#include "platform/share_sheet.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::sync;

namespace {

// Checks the texts made from a stored file, the choice of the managing account and the reading of
// records by local id, then how a text is copied and shared. The store tests put records into a
// new store and read them back, so the functions under test see what the store really returns. The
// sharing test needs no store: it puts a recording share sheet and a plain widget in the place of
// the real ones.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        local.open(dir.path() + QStringLiteral("/obx"));
    }

    FileRepository &files() { return local.entityBox<FileRepository>(); }
    UserRepository &users() { return local.entityBox<UserRepository>(); }

    // Stores a file and returns the copy read back, since absent and empty texts have to be tested
    // as the store gives them out.
    db::FileItem storedFile(std::int64_t tradeType, std::optional<QString> names,
                            std::optional<QString> address) {
        db::File f;
        f.tradeType = tradeType;
        f.districtNames = std::move(names);
        f.address = std::move(address);
        f.description = QStringLiteral("نورگیر و دنج");
        f.autoCode = 10452;
        const db::Id id = files().box<db::File>().put(f);
        auto back = readRecordById<db::File>(files(), id);
        EXPECT_TRUE(back);
        // The fallback avoids reading an empty optional when the check above has failed.
        return db::FileItem{back.value_or(db::File{})};
    }

    // A parent of 0 means none. The parent is not looked up, so a test can also link to an id that
    // is not stored.
    db::User storedUser(std::optional<db::AccountKind> kind, db::Id parent = 0) {
        db::User u;
        // The counter gives each user of a test its own server id.
        u.serverId = QStringLiteral("u%1").arg(++serial);
        u.accountKind = kind;
        if (parent) u.parentId.setTargetId(parent);
        u.id = users().box<db::User>().put(u);
        return *readRecordById<db::User>(users(), u.id);
    }

    // Must stand before the store: members are destroyed in reverse order, so the store goes first
    // and its folder after it.
    QTemporaryDir dir;
    LocalStore local{dir.path()};
    int serial = 0;
};

}  // namespace

TEST_F(StoreTest, FileTextsFromTheStoredFields) {
    const QString three = QStringLiteral("ونک#,#,#,#جردن#,#,#,#الهیه");
    const QString addr = QStringLiteral("خیابان ملاصدرا");
    // The dash appears only between two texts that are both present: with no names the address
    // stands alone, with no address the names do. In the last case the closing separator leaves a
    // blank after the name, so with the blank of the dash there are two.
    const struct {
        std::int64_t trade;
        std::optional<QString> names, address;
        bool withAddress;
        QString names_, location;
    } cases[] = {
        {1, three, addr, true, "ونک جردن الهیه", "ونک جردن الهیه - خیابان ملاصدرا"},
        {1, QString(), addr, true, "", "خیابان ملاصدرا"},
        {2, three, QString(), true, "ونک جردن الهیه", "ونک جردن الهیه"},
        {3, three, addr, false, "ونک جردن الهیه", "ونک جردن الهیه"},
        {1, std::nullopt, std::nullopt, true, "", ""},
        // Requests, open and archived, show the names alone.
        {6, three, addr, true, "ونک جردن الهیه", "ونک جردن الهیه"},
        {14, three, addr, true, "ونک جردن الهیه", "ونک جردن الهیه"},
        {9, three, addr, true, "ونک جردن الهیه", "ونک جردن الهیه - خیابان ملاصدرا"},
        // As the import writes it: a separator after every name, each one blank.
        {1, QStringLiteral("ونک#,#,#,#"), addr, true, "ونک ", "ونک  - خیابان ملاصدرا"},
    };
    for (const auto &c : cases) {
        const db::FileItem item = storedFile(c.trade, c.names, c.address);
        EXPECT_EQ(fileDistrictNames(item), c.names_) << c.trade;
        EXPECT_EQ(fileLocationText(item, c.withAddress), c.location) << c.trade;
        // The plain address does not depend on the trade type or the flag; an absent one reads as
        // empty.
        EXPECT_EQ(fileAddress(item), c.address.value_or(QString()));
    }
    const db::FileItem item = storedFile(1, std::nullopt, std::nullopt);
    EXPECT_EQ(fileCodeText(item), "10452");
    EXPECT_EQ(fileDescription(item), QStringLiteral("نورگیر و دنج"));
    EXPECT_EQ(fileDescription(db::FileItem{}), "");
}

// The parent manages an account when it can be found in the store; otherwise the account manages
// itself.
TEST_F(StoreTest, ManagingAccountOfTheScope) {
    const db::User manager = storedUser(db::AccountKind::user);
    const db::User independent = storedUser(db::AccountKind::user);
    const db::User member = storedUser(db::AccountKind::agent, manager.id);
    const db::User orphan = storedUser(db::AccountKind::agent);
    // Its parent id points to no stored user, as if the agency's record had gone.
    const db::User gone = storedUser(db::AccountKind::agent, 9999);
    // Without a kind the parent link alone decides, so the manager is still found.
    const db::User unknownKind = storedUser(std::nullopt, manager.id);

    const auto managerOf = [&](const db::User &u) { return managingAccountOf(AccountScope{u, &users()}).id; };
    EXPECT_EQ(managerOf(independent), independent.id);
    EXPECT_EQ(managerOf(member), manager.id);
    EXPECT_EQ(managerOf(orphan), orphan.id);
    EXPECT_EQ(managerOf(gone), gone.id);
    EXPECT_EQ(managerOf(unknownKind), manager.id);
    // Nobody signed in: an empty account manages itself.
    EXPECT_EQ(currentAccount(local).account.id, 0);
    EXPECT_EQ(managingAccountOf(currentAccount(local)).id, 0);
    // The older form stays for its callers: none when the parent is not stored.
    EXPECT_FALSE(sync::managingAccountOf(gone));
}

TEST_F(StoreTest, ReadRecordByIdGivesNothingForAnUnknownId) {
    const db::User u = storedUser(db::AccountKind::user);
    EXPECT_EQ(readRecordById<db::User>(users(), u.id)->serverId, u.serverId);
    EXPECT_FALSE(readRecordById<db::User>(users(), u.id + 100));
    // A user has been stored but no file, so a file cannot be found under any id, not even a low
    // one.
    EXPECT_FALSE(readRecordById<db::File>(files(), 1));
}

TEST(CopyOrShareText, CopiesSharesAndToastsOnlyWithAContext) {
    // Notes what the clipboard holds at the moment of sharing, which shows whether the text was
    // copied before the sheet opened.
    struct Recorder : platform::ShareSheet {
        QStringList shared;
        QString clipboardWhenShared;
        void shareText(const QString &text) override {
            shared << text;
            clipboardWhenShared = QGuiApplication::clipboard()->text();
        }
    } sheet;
    kelvaro::test::useShareSheet(&sheet);
    QWidget host;
    host.resize(400, 300);
    host.show();
    kelvaro::test::useToastHost(&host);
    const auto toasts = [&] { return host.findChildren<ToastOverlay *>().size(); };

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // With copying switched off the clipboard keeps its text, and no toast appears although a host
    // is given.
    copyOrShareText(QStringLiteral("share only"), &host, false);
    EXPECT_EQ(sheet.shared, QStringList{QStringLiteral("share only")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(toasts(), 0);

    // Without a context the text is still copied and shared; only the toast is left out.
    copyOrShareText(QStringLiteral("لینک"));
    EXPECT_EQ(sheet.shared.last(), QStringLiteral("لینک"));
    // The share sheet opens once the clipboard holds the text.
    EXPECT_EQ(sheet.clipboardWhenShared, QStringLiteral("لینک"));
    EXPECT_EQ(toasts(), 0);

    copyOrShareText(QStringLiteral("با پیام"), &host);
    ASSERT_EQ(toasts(), 1);
    EXPECT_EQ(host.findChild<ToastOverlay *>()->text(), kCopiedMessage);
    EXPECT_EQ(host.findChild<ToastOverlay *>()->kind(), ToastStatus::message);

    // The sheet and the host are locals of this test, so the pointers to them must be taken back
    // before they are destroyed.
    kelvaro::test::useToastHost(nullptr);
    kelvaro::test::useShareSheet(nullptr);
}
