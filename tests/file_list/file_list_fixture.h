/*
 * Gives a test its own database and hands out list holders wired to it. A test stores its files,
 * binders and cabinets first, signs in as the agent if that is whose view it checks, then calls
 * started(), which sends the arguments as route text and turns the event loop. Records refer to
 * one another by the ids that put() assigns, so the order of storing matters. Holders point into
 * the fixture's store and emitter and must not outlive it.
 */
#pragma once
// A real store in a temporary folder with the form's 19 property types and 8 trade types, an
// owner account and an agent of it, and helpers that make files, binders on a cabinet and the
// holder of a list; run() turns the event loop until the holder has handled what was added.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "features/shared/routes/file_routes.h"
#include "data/sync/local_store.h"
#include "data/sync/query/binder_pages.h"
#include "features/file_list/file_list_holder.h"

namespace kelvaro::test {

// Turns the event loop until the condition holds (at most 5 s).
inline bool waitUntil(const std::function<bool()> &done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more after the loop, so the result says whether the condition holds at the end,
    // not whether the clock ran out.
    return done();
}

using namespace kelvaro::db;
using namespace kelvaro::sync;
using namespace kelvaro::routes;
using namespace kelvaro::file_list;
using namespace kelvaro::file_views;

class FileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps GoogleTest from running the test body, so nothing works on a
        // store without a folder.
        ASSERT_TRUE(dir.isValid());
        local.open(dir.path() + QStringLiteral("/obx"));
        const char *properties[] = {"آپارتمان", "ویلا",    "حیاط دار", "زمین",   "دفترکار", "مغازه", "مستغلات",
                                    "کلنگی",    "انبار",   "هتل",      "باغ",    "دامداری", "مرغداری", "کارخانه",
                                    "کارگاه",   "سوله",    "زیر زمین", "سالن",   "سوئیت"};
        // Key 50 takes properties[0] and key 68 takes properties[18], so the titles must stay in
        // key order. Tests rely on 50 and 51 being the first two tabs.
        for (int k = 50; k <= 68; ++k) toggle("property", k, properties[k - 50]);
        const char *trades[] = {"فروش",        "اجاره",        "مشارکت",        "پیش فروش",
                                "متقاضی خرید", "متقاضی اجاره", "متقاضی مشارکت", "متقاضی پیش خرید"};
        for (int k = 1; k <= 8; ++k) toggle("trade", k, trades[k - 1]);
        owner = account("u-owner", AccountKind::user);
        // owner.id is assigned by the put inside account(), so the owner has to be stored first; a
        // parent id of 0 would mean no parent.
        agent = account("u-agent", AccountKind::agent, AgencyUserType::agent, owner.id);
        local.currentUser = owner;
    }

    template <class T>
    ObjectBox<T> box() const {
        return local.store()->box<T>();
    }

    void toggle(const char *parent, std::int64_t key, const char *title) {
        FormToggle t;
        t.key = key;
        t.parentKey = QString::fromLatin1(parent);
        t.title = QString::fromUtf8(title);
        box<FormToggle>().put(t);
    }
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
    void signInAsAgent() { local.currentUser = *box<User>().get(agent.id); }

    // `count` files of a kind, server ids "<prefix>-<i>", the later ones registered later.
    std::vector<File> files(int count, std::int64_t trade, std::int64_t property, const QString &prefix,
                            const std::function<void(File &, int)> &fill = {}) {
        std::vector<File> out;
        for (int i = 0; i < count; ++i) {
            File f;
            f.userId.setTargetId(owner.id);
            f.tradeType = trade;
            f.propertyType = property;
            f.serverId = prefix + QLatin1Char('-') + QString::number(i);
            // The counter runs on across calls, so codes stay unique within a test and each file
            // is dated one second after the one before. After files(150, ...) the next call begins
            // at code 151; searches by code and checks for the newest file rest on this.
            f.autoCode = ++codes_;
            f.date = 1700000000000 + codes_ * 1000;
            f.editDate = f.date;
            // Runs after the defaults are set, so a caller can replace them, the server id
            // included.
            if (fill) fill(f, i);
            out.push_back(std::move(f));
        }
        saveAllEntities(out, local.entityBox<FileRepository>());
        return out;
    }
    File oneFile(std::int64_t trade, std::int64_t property, const QString &serverId,
                 const std::function<void(File &)> &fill = {}) {
        return files(1, trade, property, serverId, [&](File &f, int) {
            // files() has just named it "<id>-0"; the plain id is put back before the caller's own
            // fill runs.
            f.serverId = serverId;
            if (fill) fill(f);
        })
            .front();
    }

    Kelvaro binder(std::int64_t trade, std::int64_t property, const QString &serverId,
                   std::optional<QStringList> access = std::nullopt) {
        Kelvaro k;
        k.serverId = serverId;
        k.tradeType = trade;
        k.propertyType = property;
        k.color = 4;
        k.access = std::move(access);
        k.userId.setTargetId(owner.id);
        box<Kelvaro>().put(k);
        return *box<Kelvaro>().get(k.id);
    }
    // A cabinet holding the binders; shared with the agent when `shared`.
    void cabinet(const std::vector<Kelvaro> &binders, bool shared) {
        Shelves s;
        s.serverId = QStringLiteral("s-") + QString::number(++cabinets_);
        s.userId.setTargetId(owner.id);
        if (shared) s.access = QStringList{QStringLiteral("u-agent")};
        for (const Kelvaro &k : binders) s.kelvaros.add(k);
        // s.id is 0 until this put, so the position rows, which refer to the cabinet by id, are
        // made afterwards.
        box<Shelves>().put(s);
        std::int64_t p = 0;
        for (const Kelvaro &k : binders) {
            KelvaroPosition row;
            row.position = p++;
            row.shelvesId.setTargetId(s.id);
            row.kelvaroId.setTargetId(k.id);
            box<KelvaroPosition>().put(row);
        }
    }

    std::unique_ptr<FileListStateHolder> holder(EventEmitter *emitter = nullptr) {
        FileListServices s;
        s.local = &local;
        s.emitter = emitter ? emitter : &emitter_;
        // Reads grid when the holder asks for it, so a test can set its own grid before starting
        // the list.
        s.cardGrid = [this] { return grid; };
        return std::make_unique<FileListStateHolder>(std::move(s));
    }
    // Starts the holder with the arguments and waits for its first state.
    std::unique_ptr<FileListStateHolder> started(const FileListArgs &args, EventEmitter *emitter = nullptr) {
        auto h = holder(emitter);
        h->add(FileListStarted{QString::fromStdString(args.toRouteMap().dump())});
        // Arguments that leave the status at open would use up the full 5 seconds here, which is
        // why the test of bad arguments calls holder() and adds the event itself.
        waitFor([&] { return h->state().status != FileListStatus::open; });
        return h;
    }
    static bool waitFor(const std::function<bool()> &done) { return waitUntil(done); }
    // The binder's list offset as the list's scroll listener stores it.
    void storeScrollPosition(Id binderId, double position) { saveBinderScrollPosition(local, binderId, position); }
    static FilterItem item(const char *key, const QString &v1, std::optional<QString> v2 = std::nullopt) {
        FilterItem f;
        f.key = QString::fromLatin1(key);
        f.value.value1 = v1;
        f.value.value2 = std::move(v2);
        return f;
    }
    static std::vector<QString> ids(const FileListState &s) {
        std::vector<QString> out;
        for (const FileItem &f : s.files) out.push_back(f.file.serverId.value_or(QString()));
        return out;
    }

    // Declared before local and so destroyed after it: the store object goes before its folder is
    // deleted.
    QTemporaryDir dir;
    LocalStore local;
    EventEmitter emitter_;
    User owner, agent;
    FileListGrid grid{1, 100};

private:
    std::int64_t codes_ = 0;
    int cabinets_ = 0;
};

}  // namespace kelvaro::test
