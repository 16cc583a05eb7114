#pragma once
// The listing sheets on screen (offscreen) over a host window, with a real store, a verified
// independent account, the city "تهران" (c-1) and the stand-in service over loopback that knows
// the caller's channel ch-1, the files f-1 and f-2 and the public district pd-1 of c-1.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "account_fixture.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "common/widgets/map/location_preview_map.h"
#include "data/sync/form_choices.h"
#include "data/sync/record_helpers.h"
#include "data/sync/repositories.h"
#include "features/shared/identity_check.h"
#include "features/shared/listing/public_link_sheet.h"
#include "platform/share_sheet.h"
#include "kit_host_edit.h"

namespace kelvaro::test {

inline Json district(const std::string &id, const std::string &title) {
    return Json{{"_id", id},   {"city_ref", "c-1"},          {"title", title},
                {"status", 1}, {"created_at", 1704067200000}, {"updated_at", 1704067200000}};
}

// A link as the link boxes show it: embedded left to right inside the right-to-left sheet.
inline QString leftToRightShown(const QString &link) {
    return QChar(0x202A) + link + QChar(0x202C);
}

struct ShareRecorder : platform::ShareSheet {
    QStringList shared;
    void shareText(const QString &text) override { shared << text; }
};

class ListingSheetTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        setNightMode(false);
        db::User me = independentAccount();
        me.identityVerified = true;
        account = storeAccount(me);
        storeCity(QStringLiteral("c-1"), QStringLiteral("تهران"));
        serviceControl(scope, "POST", "/__state",
                       {{"data",
                         {{"channel", {{"byOwner", {{"*", {{"_id", "ch-1"}}}}}}},
                          {"property_ids", {"f-1", "f-2"}},
                          {"public_districts", {{"c-1", {district("pd-1", "ونک")}}}}}}});
        host = std::make_unique<QWidget>();
        host->setLayoutDirection(Qt::RightToLeft);
        host->resize(1000, 800);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        kelvaro::test::useToastHost(host.get());
        kelvaro::test::useShareSheet(&shares);
    }
    void TearDown() override {
        kelvaro::test::useShareSheet(nullptr);
        kelvaro::test::useToastHost(nullptr);
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ListingSheetServices services() { return {&hub, &local, &myChannel, dialogs}; }
    // The dialogs other screens bring, as a test fills them.
    ScreenDialogs dialogs;
    sync::AccountScope accountScope() { return sync::currentAccount(local, false); }

    db::FileItem storeFile(const QString &serverId, db::AdStatus status = db::AdStatus::unpublished) {
        db::FileItem item;
        db::File &f = item.file;
        if (!serverId.isEmpty()) f.serverId = serverId;
        f.tradeType = 1;
        f.propertyType = 50;
        f.autoCode = 2051;
        f.adStatus = status;
        f.description = QStringLiteral("نورگیر و دنج");
        f.documents = QStringList{QStringLiteral("http://127.0.0.1:1/a.jpg"), QStringLiteral("http://127.0.0.1:1/b.jpg")};
        f.id = local.entityBox<sync::FileRepository>().box<db::File>().put(f);
        return item;
    }
    std::optional<db::AdStatus> storedStatus(db::Id id) {
        auto f = sync::readRecordById<db::File>(local.entityBox<sync::FileRepository>(), id);
        return f ? f->adStatus : std::nullopt;
    }
    std::vector<Json> bodiesOf(const std::string &path) {
        std::vector<Json> out;
        for (const Json &r : requestsTo(path)) out.push_back(r["body"]);
        return out;
    }
    // The views of that kind on screen, once a dialog's opening has shown one.
    template <class T>
    QList<T *> open() {
        QList<T *> out;
        (void)QTest::qWaitFor(
            [&] {
                out.clear();
                for (T *v : host->findChildren<T *>()) {
                    if (v->isVisible()) out << v;
                }
                return !out.isEmpty();
            },
            1000);
        return out;
    }
    ListingEditorView *editorView() {
        auto views = open<ListingEditorView>();
        return views.isEmpty() ? nullptr : views.last();
    }
    static void click(QWidget *w) {
        ASSERT_TRUE(w);
        // A sheet that is still opening shows its buttons a moment later.
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->isVisible(); }, 2000));
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    static bool settled(ListingEditorView *v, int page) {
        return v->shownPage() == page && v->pagePosition() == page && !v->editor().busy;
    }
    // The main button pressed until the page is reached.
    static void forwardTo(ListingEditorView *v, int page) {
        while (v->shownPage() < page) {
            const int next = v->shownPage() + 1;
            click(v->mainButton());
            ASSERT_TRUE(QTest::qWaitFor([&] { return settled(v, next); }, 5000)) << "page " << next;
        }
    }
    QStringList toasts() {
        QStringList out;
        for (ToastOverlay *t : host->findChildren<ToastOverlay *>()) out << t->text();
        return out;
    }

    // Opens the post sheet for the item and waits until it has read the listing.
    ListingEditorView *openPost(const db::FileItem &item) {
        sheet = std::make_shared<ChannelPostSheet>();
        initChannelPostDialog(*sheet, item, [this] { ++done; }, accountScope());
        showChannelPostDialog(sheet, host.get(), services());
        ListingEditorView *v = editorView();
        EXPECT_TRUE(v);
        if (v) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return v->editor().loaded; }, 5000));
        }
        return v;
    }

    std::unique_ptr<QWidget> host;
    std::optional<Channel> myChannel = Channel{{}, "ch-1", {}, {}, "amlak", {}, 0, {}};
    db::User account;
    std::shared_ptr<ChannelPostSheet> sheet;
    int done = 0;
    ShareRecorder shares;
};

}  // namespace kelvaro::test
