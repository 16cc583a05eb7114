// A binder list's remembered place in a real store, the file list's scroll listener and the
// first loading of a cabinet's binder picker.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTemporaryDir>
#include <stdexcept>

#include "data/db/query_properties.h"
#include "data/db/store_model.h"
#include "data/sync/binders/binder_services.h"
#include "data/sync/local_store.h"
#include "data/sync/query/file_list_services.h"
#include "features/shared/file_list_scroll.h"

using namespace kelvaro;
using namespace kelvaro::db;
using namespace kelvaro::sync;
using namespace kelvaro::file_views;

namespace {

// Opens a real store in a temporary folder for each test and drives the scroll and picker glue
// against it. The scroll tests feed a holder one offset after another, call the listener as a
// scroll notification would, and then look at the stored rows or at the events the holder
// received. The listener's own memory is in a FileListScrollBody, which has to live through a
// whole sequence of offsets and be new for the next one. The picker test fills the store with an
// account, a binder and a cabinet before it loads the tiles.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        local.open(dir.path() + QStringLiteral("/obx"));
    }
    StoreRepository &repo() const { return local.entityBox<FileRepository>(); }
    // Returns the rows of every list kind and entity, so the counts in the tests include a chat's
    // row as well.
    std::vector<ScrollPosition> rows() const { return local.store()->box<ScrollPosition>().getAll(); }

    // Declared before the store so that it is destroyed after it: the store closes while its
    // folder still exists.
    QTemporaryDir dir;
    LocalStore local;
};

using ScrollPositions = StoreTest;

TEST_F(ScrollPositions, OneRowPerBinderUpdatedInPlace) {
    // A chat's row under the same entity id is not the binder's.
    ScrollPosition chat;
    chat.entityId = 7;
    chat.listKind = ScrollListKind::chat;
    chat.position = 55;
    // Storing fills in `chat.id`, which the last check uses to read this very row again.
    local.store()->box<ScrollPosition>().put(chat);

    // Two saves for one binder must leave one row holding the later value, 480.
    upsertScrollPosition(repo(), 7, 120.5);
    upsertScrollPosition(repo(), 7, 480);
    saveBinderScrollPosition(local, 9, 10);
    // Neither 0 nor a negative id names a stored binder, so these calls must add no row.
    for (Id refused : {Id(0), Id(-3)}) upsertScrollPosition(repo(), refused, 99);

    // One row for the chat, one for binder 7 and one for binder 9.
    ASSERT_EQ(rows().size(), 3u);
    const auto seven = binderScrollPosition(repo(), 7);
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->position, 480);
    EXPECT_EQ(binderScrollPosition(repo(), 9)->position, 10);
    EXPECT_FALSE(binderScrollPosition(repo(), 0));
    EXPECT_EQ(local.store()->box<ScrollPosition>().get(chat.id)->position, 55);
}

// A holder whose fields the test sets; its events change its own flag as the real one would.
struct Holder : FileListScrollHolder {
    FileListScrollFields fields;
    std::vector<std::string> events;
    // Makes the first thing the listener asks of the holder fail.
    bool throwOnRead = false;
    FileListScrollFields scrollFields() const override {
        if (throwOnRead) throw std::runtime_error("gone");
        return fields;
    }
    void sendScrolledDown(bool down) override {
        events.push_back(down ? "down" : "up");
        // The flag has to be written back: the listener compares the next offset with it, and
        // without this line an offset of 800 after 301 would report `down` again.
        fields.scrolledDown = down;
    }
    void sendLoadNextPage() override { events.push_back("next"); }
};

using FileListScroll = StoreTest;

TEST_F(FileListScroll, SavesABinderListsPlaceByHalfRows) {
    struct Case {
        const char *what;
        bool rowLayout;
        std::vector<double> offsets;
        std::vector<double> saved;  // the binder's stored offset after each notification (-1: none)
    };
    // A place is saved when it lies more than half a row from the last saved one, counted from 0
    // at the start. For cards 186 is not enough, 187 is saved, 250 is just 63 further on, and the
    // jump back to 0 is saved again. For rows 40 is saved, 60 is 20 away, and 73 is 33 away and
    // saved. An opening notification at 0 is saved although nothing has moved.
    const std::vector<Case> cases = {
        {"cards: half of 372 is 186", false, {0, 100, 186, 187, 250, 0}, {0, 0, 0, 187, 187, 0}},
        {"rows: half of 64 is 32", true, {40, 60, 73, 72.5}, {40, 40, 73, 73}},
        {"first notification at 0 saves 0", false, {0}, {0}},
        {"a small first move saves nothing", false, {50}, {-1}},
    };
    Id binder = 1;
    for (const Case &c : cases) {
        // A new binder id for each case keeps the rows of earlier cases out of the lookup.
        ++binder;
        Holder h;
        h.fields.attached = true;
        h.fields.maxExtent = 100000;
        h.fields.pageType = FileListPageType::kelvaro;
        h.fields.binderId = binder;
        // Carries the last saved place from one notification to the next, so it must not be
        // recreated inside the offset loop.
        FileListScrollBody body;
        body.rowLayout = c.rowLayout;
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            h.fields.offset = c.offsets[i];
            onFileListScrolled(h, body, local);
            const auto row = binderScrollPosition(repo(), binder);
            EXPECT_EQ(row ? row->position : -1, c.saved[i]) << c.what << " step " << i;
        }
    }
    // Four binders were scrolled, but the one with the small first move never got a row.
    ASSERT_EQ(rows().size(), 3u);
}

TEST_F(FileListScroll, OtherListsAndMissingBindersStoreNothing) {
    struct Case {
        const char *what;
        FileListPageType type;
        std::optional<Id> binder;
        bool attached;
    };
    const std::vector<Case> cases = {
        {"search list", FileListPageType::search, 4, true},
        {"binder list without its id", FileListPageType::kelvaro, std::nullopt, true},
        {"no scroll controller", FileListPageType::kelvaro, 4, false},
    };
    for (const Case &c : cases) {
        Holder h;
        // In order: attached, offset, extent, page type, binder id, scrolled-down flag, more
        // pages.
        h.fields = {c.attached, 0, 1000, c.type, c.binder, false, true};
        FileListScrollBody body;
        for (double offset : {0.0, 500.0, 900.0}) {
            h.fields.offset = offset;
            onFileListScrolled(h, body, local);
        }
        EXPECT_TRUE(rows().empty()) << c.what;
        // Offset 900 of 1000 is past the scrolled-down mark and near the end with more pages to
        // come, so silence here comes from the missing controller alone.
        if (!c.attached) {
            EXPECT_TRUE(h.events.empty()) << c.what;
        }
    }
}

TEST_F(FileListScroll, ScrolledDownAndNextPageEvents) {
    struct Case {
        const char *what;
        bool hasMore;
        double maxExtent;
        std::vector<double> offsets;
        std::vector<std::string> events;
    };
    // `down` needs an offset above 300, so 300 itself is silent and 301 reports it; the whole way
    // back reports a single `up`. The next page is asked for near the end: at 699 of 1000 there
    // are 301 left and nothing is asked, at 701 there are 299 left. The request repeats at 1000
    // because this holder still says there are more pages. A list of extent 120 is near its end
    // from the start.
    const std::vector<Case> cases = {
        {"crossing 300 down and back", false, 5000, {0, 299, 300, 301, 800, 300, 299, 10},
         {"down", "up"}},
        {"no more pages however close to the end", false, 1000, {900, 1000, 1200}, {"down"}},
        {"more pages within 300 of the end", true, 1000, {100, 699, 701, 1000},
         {"down", "next", "next"}},
        {"a short list with more pages", true, 120, {0}, {"next"}},
    };
    for (const Case &c : cases) {
        Holder h;
        h.fields = {true, 0, c.maxExtent, FileListPageType::search, std::nullopt, false, c.hasMore};
        FileListScrollBody body;
        for (double offset : c.offsets) {
            h.fields.offset = offset;
            onFileListScrolled(h, body, local);
        }
        EXPECT_EQ(h.events, c.events) << c.what;
    }
}

TEST_F(FileListScroll, ErrorsAreSwallowedAndABarIsRead) {
    Holder h;
    h.throwOnRead = true;
    FileListScrollBody body;
    EXPECT_NO_THROW(onFileListScrolled(h, body, local));

    FileListScrollFields f;
    // Without a bar the fields must stay detached, which the listener takes as a reason to do
    // nothing.
    readScrollBar(nullptr, f);
    EXPECT_FALSE(f.attached);
    QScrollBar bar(Qt::Vertical);
    // The range has to come first, because Qt clamps a value to the current range and the default
    // one ends at 99.
    bar.setRange(0, 2400);
    bar.setValue(700);
    readScrollBar(&bar, f);
    EXPECT_TRUE(f.attached);
    EXPECT_EQ(f.offset, 700);
    EXPECT_EQ(f.maxExtent, 2400);
}

using CabinetPicker = StoreTest;

TEST_F(CabinetPicker, LoadsTilesOrAnEmptyPicker) {
    User owner;
    owner.serverId = QStringLiteral("u1");
    owner.accountKind = AccountKind::user;
    owner.current = true;
    // Storing gives the owner its id; the copy kept as current user and the links below need it.
    local.store()->box<User>().put(owner);
    local.currentUser = owner;
    Kelvaro k;
    k.name = QStringLiteral("فروش");
    k.tradeType = 1;
    k.propertyType = 50;
    k.userId.setTargetId(owner.id);
    local.store()->box<Kelvaro>().put(k);
    Shelves s;
    s.userId.setTargetId(owner.id);
    // Adds the binder as read back from the store, so the cabinet links to the existing row.
    s.kelvaros.add(*local.store()->box<Kelvaro>().get(k.id));
    local.store()->box<Shelves>().put(s);

    ApiHub hub;
    KelvaroListService service(local, hub);

    CabinetPickerTiles missing;
    // No cabinet has this id. Loading must still end, with empty lists, or the picker would go on
    // waiting.
    loadCabinetPickerTiles(missing, service, s.id + 100);
    EXPECT_FALSE(missing.loading);
    EXPECT_TRUE(missing.all.empty());
    EXPECT_TRUE(missing.shown.empty());

    CabinetPickerTiles picker;
    EXPECT_TRUE(picker.loading);
    loadCabinetPickerTiles(picker, service, s.id);
    EXPECT_FALSE(picker.loading);
    ASSERT_FALSE(picker.all.empty());
    EXPECT_EQ(picker.all.front().kelvaro.name, QStringLiteral("فروش"));
    // The binder was put into this cabinet above, so its tile comes back ticked.
    EXPECT_TRUE(picker.all.front().kelvaro.selected);
    EXPECT_EQ(picker.shown.size(), picker.all.size());
}

}  // namespace
