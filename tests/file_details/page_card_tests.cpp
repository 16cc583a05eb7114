// The details page's own widgets over a real store: the action bar's entries by file state and
// account, what each confirmation sends (and that cancelling sends nothing), the archive value
// and date, the label bar, the share menu's entries and choices, the contacts sheet by access and
// tab, and the toolbar's gates (draft toast, edit refusal, arrow steps).

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "common/navigation.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
#include "data/db/agency_rights.h"
#include "data/sync/file_record/form_keys.h"
#include "data/sync/file_rules.h"
#include "data/sync/query/file_list_services.h"
#include "features/file_details/file_contacts_sheet.h"
#include "features/file_details/file_details_page.h"
#include "features/file_details/file_details_toolbar.h"
#include "features/file_details/file_page_card.h"
#include "features/file_details/file_share_menu.h"
#include "features/file_list/file_list_bars.h"
#include "file_list_fixture.h"
#include "network/api_hub.h"
#include "test_env.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::file_details;

// Records what pages are opened instead of opening them.
struct RecordingNavigation : PageNavigation {
    struct Opened {
        QString route;
        PageQuery query;
        PageCallbacks callbacks;
    };
    // The callbacks are kept with the route, so a test can answer in the place of the page that
    // would have been opened.
    std::vector<Opened> opened;
    // Not in desktop mode, so pages are opened through pushPage, the one method here that records
    // and accepts.
    bool desktopMode() const override { return false; }
    bool openDesktopPage(QWidget *, const DesktopPageRequest &) override { return false; }
    bool pushPage(QWidget *, const QString &route, const PageQuery &query, PageCallbacks callbacks) override {
        opened.push_back({route, query, std::move(callbacks)});
        return true;
    }
    bool deliverPageResult(QWidget *, const QVariant &) override { return false; }
    bool closeHostingPage(QWidget *) override { return false; }
    void relabelHostingPage(QWidget *, const QString &, const QString &, const QString &) override {}
};

// Names for the expected strings in the entries table. There is no default case, so a compiler
// that warns about unhandled enumerators points here when a kind is added. The question mark is
// reached only by a value that has no case.
const char *kindName(FileActionKind k) {
    switch (k) {
    case FileActionKind::pin: return "pin";
    case FileActionKind::bin: return "bin";
    case FileActionKind::archive: return "archive";
    case FileActionKind::hashtags: return "hashtags";
    case FileActionKind::send: return "send";
    case FileActionKind::story: return "story";
    case FileActionKind::restore: return "restore";
    case FileActionKind::deleteForever: return "deleteForever";
    }
    return "?";
}

// Fixture for the card, the sheets and the toolbar. Widgets are built inside one shown window,
// opened routes go to the recording navigation, and events a card sends are collected in a list
// instead of reaching a holder.
class PageCardTest : public FileListTest {
protected:
    void SetUp() override {
        FileListTest::SetUp();
        vice = account("u-vice", AccountKind::agent, AgencyUserType::viceManager, owner.id);
        rightful = account("u-right", AccountKind::agent, AgencyUserType::agent, owner.id);
        // The rights are bit flags joined with or. The record is read from the store, changed, put
        // back and copied to the member, so the stored and the local version of this user agree.
        User r = *box<User>().get(rightful.id);
        r.access = std::int64_t(db::AgencyAccessRight::remove) | std::int64_t(db::AgencyAccessRight::edit) |
                   std::int64_t(db::AgencyAccessRight::sensitiveInfo);
        box<User>().put(r);
        rightful = r;
        window.resize(1000, 800);
        window.show();
        // Toasts and navigation are process-wide hooks. They are pointed at members of this
        // fixture, so TearDown has to take them back before the members are destroyed.
        kelvaro::test::useToastHost(&window);
        kelvaro::test::useNavigation(&nav);
    }
    void TearDown() override {
        // Sheets that a test left open go first, while the navigation and the toast host are still
        // in place. The base class is torn down last, as it was set up first.
        for (SheetRoute *s : window.findChildren<SheetRoute *>()) delete s;
        kelvaro::test::useNavigation(nullptr);
        kelvaro::test::useToastHost(nullptr);
        FileListTest::TearDown();
    }
    // Enough for widgets that only read rights: it sets the current user in memory from the stored
    // record and gives it no tokens. Nothing is written to the store.
    void signIn(const User &u) { local.currentUser = *box<User>().get(u.id); }
    // Signs the user in as a side effect, so the last call decides whose rights are read later.
    // With a null user it returns no scope and leaves the previous user signed in.
    std::optional<AccountScope> scopeOf(const User *u) {
        if (!u) return std::nullopt;
        signIn(*u);
        return currentAccount(local);
    }
    // Reads the file back through the repository, so it must already be stored: the result is
    // dereferenced without a check.
    FileItem item(const File &f) {
        return *getFileById(local.entityBox<FileRepository>(), f.id);
    }
    // Builds a card with the inputs the page would give it. The window is its parent and owns it,
    // so a test deletes a card itself only when it wants to see what happens afterwards.
    FilePageCard *card(const FileItem &i, std::optional<AccountScope> scope, int index = 0) {
        FilePageCardInputs in;
        in.view.scope = scope.value_or(AccountScope{});
        in.view.item = i;
        in.view.forms = &local.entityBox<FormRepository>();
        // Moved only after the view has taken its copy above. In the other order the view would
        // read a scope that has been moved from.
        in.scope = std::move(scope);
        in.index = index;
        // Evaluated when the card asks, not now, so it follows whoever is signed in at that
        // moment.
        in.editRefusal = [this](const File &f) { return checkFileEditAccess(local.entityBox<UserRepository>(), f); };
        in.hashtags = [this] { return HashtagLocalSource(local).getHashtags(); };
        in.send = [this](FileDetailsStateHolder::Event e) { sent.push_back(std::move(e)); };
        auto *c = new FilePageCard(std::move(in), &window);
        c->resize(390, 700);
        c->show();
        // Lets the first display run its course. A card may already send an event here, which is
        // why tests clear the list after making a card and before the step they check.
        QCoreApplication::processEvents();
        return c;
    }
    // Looks at the last event alone. If that is not a file action the result is empty, even when
    // an earlier event was one.
    std::optional<file_views::FileBatchAction> lastAction() const {
        if (sent.empty()) return std::nullopt;
        if (auto *a = std::get_if<FileActionRequested>(&sent.back())) return a->action;
        return std::nullopt;
    }
    // The front sheet's button: 0 confirm, 1 cancel.
    void pressSheet(int button) {
        QCoreApplication::processEvents();
        // The last sheet found is taken as the front one. The asserts return from this helper
        // only, so a caller goes on after a failure and its own expectations fail as well.
        const auto sheets = window.findChildren<SheetRoute *>();
        ASSERT_FALSE(sheets.isEmpty());
        const auto buttons = appSheetButtons(sheets.back());
        ASSERT_GT(buttons.size(), button);
        QTest::mouseClick(buttons[button], Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Lists the toasts that exist at the moment, older ones included. Tests therefore ask whether
    // a text is among them and not whether it is the only one.
    QStringList toasts() const {
        QStringList out;
        for (ToastOverlay *t : window.findChildren<ToastOverlay *>()) out << t->text();
        return out;
    }

    QWidget window;
    RecordingNavigation nav;
    ApiHub hub;
    User vice, rightful;
    std::vector<FileDetailsStateHolder::Event> sent;
};

TEST_F(PageCardTest, ActionEntriesByFileStateAndAccount) {
    // Every file is the owner account's, entered by the plain agent `agent`.
    auto made = [&](const char *id, std::int64_t trade, std::function<void(File &)> fill = {}) {
        // The agent link is set before the optional filler runs, so a filler could still change
        // it. An empty filler is skipped, because calling an empty std::function throws.
        return oneFile(trade, 50, QString::fromLatin1(id), [&](File &f) {
            f.agentId.setTargetId(agent.id);
            if (fill) fill(f);
        });
    };
    const File live = made("live", 1);
    const File binned = made("binned", 1, [](File &f) { f.recycleBin = true; });
    const File draft = made("draft", 1, [](File &f) { f.draft = true; });
    const File archived = made("archived", 9);
    const File request = made("request", 5);
    const User plain = *box<User>().get(agent.id);
    // The agent that entered none of them and has no rights.
    const User stranger = account("u-stranger", AccountKind::agent, AgencyUserType::agent, owner.id);

    struct Account {
        const char *name;
        const User *user;
    };
    // The order of this list is the order of the expectations in each row below. A new account
    // needs an entry at the same place in all of the rows.
    const std::vector<Account> accounts{{"independent", &owner},       {"vice manager", &vice},
                                        {"agent with rights", &rightful}, {"agent without rights", &stranger},
                                        {"own agent", &plain},            {"no scope", nullptr}};
    struct Row {
        const File *file;
        const char *state;
        // One expectation per account above.
        std::vector<const char *> entries;
    };
    // The two sets differ in send alone: the independent owner has it, the accounts of an agency
    // do not.
    const char *liveAll = "pin bin archive hashtags send story";
    const char *liveAgency = "pin bin archive hashtags story";
    // An archived file and a request have the same entries as a live offer, and a draft has none.
    // The agent who entered the file gets the full agency set without any rights, while another
    // agent without rights keeps pin and story, and in the bin nothing at all.
    const std::vector<Row> rows{
        {&live, "live", {liveAll, liveAgency, liveAgency, "pin story", liveAgency, "pin story"}},
        {&archived, "archived", {liveAll, liveAgency, liveAgency, "pin story", liveAgency, "pin story"}},
        {&request, "request", {liveAll, liveAgency, liveAgency, "pin story", liveAgency, "pin story"}},
        {&binned,
         "binned",
         {"restore deleteForever", "restore deleteForever", "restore deleteForever", "", "restore deleteForever", ""}},
        {&draft, "draft", {"", "", "", "", "", ""}},
    };
    for (const Row &row : rows) {
        for (std::size_t a = 0; a < accounts.size(); ++a) {
            SCOPED_TRACE(std::string(row.state) + " / " + accounts[a].name);
            const auto scope = scopeOf(accounts[a].user);
            // scopeOf did nothing for the null user, so the agent from the round before would
            // still be signed in. That agent entered the file and might be given more entries, so
            // the stranger takes the place.
            if (!accounts[a].user) signIn(stranger);  // the rights of a signed-in user without a scope
            QStringList names;
            for (const FileActionBarEntry &e :
                 fileActionBarEntries(item(*row.file).file, false, scope, local.entityBox<UserRepository>()))
                names << QString::fromLatin1(kindName(e.kind));
            // The joined text is compared, so the order of the entries in the bar is checked along
            // with their choice.
            EXPECT_EQ(names.join(' ').toStdString(), row.entries[a]);
        }
    }
    // The hashtag entry without a scope follows the signed-in user's edit right.
    signIn(owner);
    QStringList names;
    for (const FileActionBarEntry &e :
         fileActionBarEntries(item(live).file, false, std::nullopt, local.entityBox<UserRepository>()))
        names << QString::fromLatin1(kindName(e.kind));
    // Compared with the row without a scope above, hashtags has come back because the owner may
    // edit. Bin and archive stay away, so they need the scope itself.
    EXPECT_EQ(names.join(' '), QStringLiteral("pin hashtags story"));
}

TEST_F(PageCardTest, ConfirmationsSendTheirActionAndCancelSendsNothing) {
    const File live = oneFile(1, 50, "c-live", [&](File &f) { f.pin = QStringList{QStringLiteral("u-owner")}; });
    const File binned = oneFile(1, 50, "c-bin", [](File &f) { f.recycleBin = true; });
    // The cards get the indexes 3 and 4, so an event that carries a default index of 0 would be
    // noticed.
    auto *liveCard = card(item(live), scopeOf(&owner), 3);
    auto *binCard = card(item(binned), scopeOf(&owner), 4);

    // Pinned by me: the pin-off icon and value false, at once.
    EXPECT_TRUE(liveCard->pinnedByMe());
    EXPECT_EQ(liveCard->entries().front().icon, AppIcon::pinOff);
    liveCard->runAction(FileActionKind::pin);
    ASSERT_TRUE(lastAction());
    EXPECT_EQ(lastAction()->action, QStringLiteral("pin"));
    // The value is wrapped in its variant type before the comparison. It is false because the file
    // is already pinned, so the press asks for the opposite.
    EXPECT_EQ(lastAction()->value, file_views::FileActionValue(false));
    EXPECT_EQ(std::get<FileActionRequested>(sent.back()).index, 3);
    // The updated file without the pin: the icon is pin again.
    FileItem unpinned = item(live);
    unpinned.file.pin = QStringList{};
    // The card takes the new file in place. The pin icon has to follow, or the next press would be
    // offered as taking off a pin that is no longer there.
    liveCard->setFile(unpinned);
    EXPECT_FALSE(liveCard->pinnedByMe());
    EXPECT_EQ(liveCard->actionBar()->entries().front().icon, AppIcon::pin);

    struct Case {
        FilePageCard *card;
        FileActionKind kind;
        const char *message;
        const char *action;
        file_views::FileActionValue value;
    };
    // Bin and restore are the same action with opposite values: true puts the file into the bin,
    // false brings it back. Deleting for good is an action of its own.
    const std::vector<Case> cases{
        {liveCard, FileActionKind::bin, "فایل حذف شده به سطل آشغال منتقل خواهد شد!", "bin", true},
        {binCard, FileActionKind::restore, "بعد از بازگردانی ،فایل به کلوارو اصلی منتقل می شود!", "bin", false},
        // The service's die request wants true, as the list sends it.
        {binCard, FileActionKind::deleteForever, "بعد از حذف فایل قادر به بازگردانی آن نخواهید بود!", "delete", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        // Cancel goes first and confirm second, both on the same card. The second round also shows
        // that a cancelled question can be asked again.
        for (int button : {1, 0}) {
            sent.clear();
            c.card->runAction(c.kind);
            EXPECT_TRUE(sent.empty());
            const auto sheets = window.findChildren<SheetRoute *>();
            ASSERT_FALSE(sheets.isEmpty());
            bool messageShown = false;
            // The message may be shown shortened, so either the full text or the displayed text is
            // accepted as a match.
            for (AppText *l : sheets.back()->findChildren<AppText *>())
                messageShown |= l->fullText() == QString::fromUtf8(c.message) || l->text() == QString::fromUtf8(c.message);
            EXPECT_TRUE(messageShown);
            pressSheet(button);
            if (button == 1) {
                EXPECT_TRUE(sent.empty());
                continue;
            }
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(lastAction()->action, QString::fromLatin1(c.action));
            EXPECT_EQ(lastAction()->value, c.value);
            // The action carries the server id, not the local one. The date stays empty, as none
            // of these three actions asks for a day.
            EXPECT_EQ(lastAction()->id, c.card->item().file.serverId.value_or(QString()));
            EXPECT_FALSE(lastAction()->date);
        }
    }

    // A label dot sends its code, also the file's own label; the bar stays open.
    liveCard->toggleLabels();
    // Code 2 is tapped twice in a row. The second tap must send 2 again and not be taken as a wish
    // to remove the label.
    for (int code : {2, 0 + 2, 6}) {
        sent.clear();
        QTest::mouseClick(liveCard->labelBar()->dot(code), Qt::LeftButton);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(lastAction()->action, QStringLiteral("label"));
        EXPECT_EQ(lastAction()->value, file_views::FileActionValue(std::int64_t(code)));
    }
    EXPECT_TRUE(liveCard->labelsOpen());
}

TEST_F(PageCardTest, ArchiveAsksThenTakesADayInMilliseconds) {
    // Archiving works in both directions: 1 goes to the archive type 9, while 14 is itself an
    // archive type and goes back to 6. The question's text changes with the direction.
    EXPECT_EQ(archiveTradeTarget(1), 9);
    EXPECT_EQ(archiveTradeTarget(14), 6);
    EXPECT_EQ(archiveTradeTarget(8), 16);
    EXPECT_EQ(archiveMessage(1), QStringLiteral("آیا میخواهید فایل را به کلوارو بایگانی منتقل نمایید؟"));
    EXPECT_EQ(archiveMessage(14), QStringLiteral("آیا میخواهید فایل را به کلوارو اصلی منتقل نمایید؟"));

    struct Case {
        std::int64_t trade;
        std::int64_t target;
    };
    for (const Case &c : std::vector<Case>{{1, 9}, {14, 6}}) {
        SCOPED_TRACE(c.trade);
        const File f = oneFile(c.trade, 50, QStringLiteral("a-") + QString::number(c.trade));
        auto *page = card(item(f), scopeOf(&owner));
        sent.clear();
        page->runAction(FileActionKind::archive);
        pressSheet(0);
        // Confirming the question only leads on to the date. An action sent at this point would
        // lack its day.
        EXPECT_TRUE(sent.empty());  // the date comes first
        // value gives a null pointer for an empty list, so a missing picker ends in the assert
        // below and not in an access out of range.
        auto *picker = window.findChildren<pickers::DatePickerSheet *>().value(0);
        ASSERT_NE(picker, nullptr);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        auto buttons = picker->findChildren<QPushButton *>();
        QPushButton *choose = nullptr;
        // The button is found by its label, since the picker has other buttons too. If the label
        // changes, choose stays null and the assert reports it.
        for (QPushButton *b : buttons)
            if (b->text() == QStringLiteral("انتخاب")) choose = b;
        ASSERT_NE(choose, nullptr);
        QTest::mouseClick(choose, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(lastAction()->action, QStringLiteral("archive"));
        EXPECT_EQ(lastAction()->value, file_views::FileActionValue(c.target));
        // The bound is two days before the press, 2 × 86,400,000 ms, which leaves room for a day
        // counted from its start. A date given in seconds would be about a thousand times smaller
        // and fall far below it.
        ASSERT_TRUE(lastAction()->date);
        // Milliseconds: today's moment, not seconds.
        EXPECT_GT(*lastAction()->date, before - 86400000LL * 2);
        // The dialogs of this round are removed so that the next round finds its own picker first,
        // and so that the check after the loop can expect none.
        for (auto *d : window.findChildren<SearchDialog *>()) delete d;
    }
    // Cancelling the question sends nothing and opens no date.
    const File f = oneFile(1, 50, "a-cancel");
    auto *page = card(item(f), scopeOf(&owner));
    sent.clear();
    page->runAction(FileActionKind::archive);
    pressSheet(1);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(window.findChildren<pickers::DatePickerSheet *>().isEmpty());
}

TEST_F(PageCardTest, BarsSlideHeaderShowsCodeAndDraftHasNoMenu) {
    const File live = oneFile(1, 50, "h-live", [](File &f) { f.label = 4; });
    const File draft = oneFile(1, 50, "h-draft", [](File &f) { f.draft = true; });
    auto *page = card(item(live), scopeOf(&owner));
    // The bar rests 2 pixels from the top and stands at 50 once it is open. The open flag changes
    // with the click, but the position needs the slide, hence the wait of the slide time plus 80
    // ms.
    EXPECT_EQ(page->actionBarTop(), 2);
    QTest::mouseClick(page->menuButton(), Qt::LeftButton);
    EXPECT_TRUE(page->actionsOpen());
    QTest::qWait(FilePageCard::kSlideMs + 80);
    EXPECT_EQ(page->actionBarTop(), 50);
    // A tap elsewhere closes the open action bar first, then the label bar.
    page->toggleLabels();
    // Each tap on the view closes one thing. Both bars are open here, so the first tap takes the
    // action bar and leaves the labels, and the second takes the labels.
    QTest::mouseClick(page->view()->viewport(), Qt::LeftButton, {}, QPoint(100, 300));
    EXPECT_FALSE(page->actionsOpen());
    EXPECT_TRUE(page->labelsOpen());
    QTest::mouseClick(page->view()->viewport(), Qt::LeftButton, {}, QPoint(100, 300));
    EXPECT_FALSE(page->labelsOpen());

    auto *draftPage = card(item(draft), scopeOf(&owner));
    EXPECT_FALSE(draftPage->menuButton()->isVisible());
    // A draft has no action bar at all, so code that uses actionBar has to expect a null pointer.
    // The code button exists but does not open the labels.
    EXPECT_EQ(draftPage->actionBar(), nullptr);
    QTest::mouseClick(draftPage->codeButton(), Qt::LeftButton);
    EXPECT_FALSE(draftPage->labelsOpen());
}

TEST_F(PageCardTest, ATypeWithoutFormCardsStillShowsItsHeaderAndTypeRows) {
    // This store holds no form cards at all.
    const File hotel = oneFile(1, 59, "no-cards", [](File &f) { f.manualCode = QStringLiteral("H7"); });
    auto *page = card(item(hotel), scopeOf(&owner));
    QStringList texts;
    // Collects the text of all labels in the view, so the test does not depend on how the rows are
    // nested.
    for (QLabel *l : page->view()->findChildren<QLabel *>()) texts << l->text();
    // The manual code comes from the header, and the other four are the two type rows with their
    // captions and values. These have to come from the types themselves, as there is no form card
    // to supply them.
    for (const char *want : {"H7", "نوع معامله", "فروش", "نوع ملک", "هتل"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(want))) << want;
}

TEST_F(PageCardTest, SeenOnFirstDisplayAndSendAndStoryOpenTheirRoutes) {
    const File unseen = oneFile(1, 50, "s-unseen", [](File &f) { f.notSeen = QStringList{QStringLiteral("u-owner")}; });
    auto *page = card(item(unseen), scopeOf(&owner), 2);
    // Nothing but building and showing the card has happened, so the seen event comes from the
    // first display and carries the card's index.
    ASSERT_FALSE(sent.empty());
    ASSERT_TRUE(std::holds_alternative<FileSeen>(sent.front()));
    EXPECT_EQ(std::get<FileSeen>(sent.front()).index, 2);

    sent.clear();
    page->runAction(FileActionKind::story);
    page->runAction(FileActionKind::send);
    ASSERT_EQ(nav.opened.size(), 2u);
    // Both routes carry the local id. The send request further down names the file by its server
    // id instead.
    const QString body = QStringLiteral("{\"file_id\":%1}").arg(unseen.id);
    EXPECT_EQ(nav.opened[0].route, QStringLiteral("instagram"));
    EXPECT_EQ(nav.opened[0].query.value(QStringLiteral("query")), body);
    EXPECT_EQ(nav.opened[1].route, QStringLiteral("friend"));
    EXPECT_EQ(nav.opened[1].query.value(QStringLiteral("query")), body);
    // Only a list of ids is an answer; then the colleagues are asked for.
    nav.opened[1].callbacks.onResult(QVariant(true));
    // A result of true is not a list of ids, so it is ignored and no request with empty receivers
    // goes out.
    EXPECT_TRUE(sent.empty());
    nav.opened[1].callbacks.onResult(QVariant(QStringList{QStringLiteral("c1"), QStringLiteral("c2")}));
    ASSERT_EQ(sent.size(), 1u);
    const auto &request = std::get<FileSendRequested>(sent.back());
    EXPECT_EQ(request.fileId, QStringLiteral("s-unseen"));
    EXPECT_EQ(request.receivers, (QStringList{QStringLiteral("c1"), QStringLiteral("c2")}));
    // Once the page has gone its callback does nothing.
    auto callback = nav.opened[1].callbacks.onResult;
    // The callback was copied beforehand and outlives the card, as it would in a page that is
    // still open. It has to notice that the card is gone and drop the answer.
    delete page;
    sent.clear();
    callback(QVariant(QStringList{QStringLiteral("c3")}));
    EXPECT_TRUE(sent.empty());
}

TEST_F(PageCardTest, ShareEntriesByAttachmentsAndRights) {
    // Turns the entries into their choice numbers, with -1 for an entry that has none, so one
    // string checks both choice and order.
    auto labels = [](const std::vector<MenuEntry> &entries) {
        QStringList out;
        for (const MenuEntry &e : entries) out << QString::number(e.index.value_or(-1));
        return out.join(' ').toStdString();
    };
    const File plain = oneFile(1, 50, "sh-plain", [&](File &f) { f.agentId.setTargetId(agent.id); });
    const File photos = oneFile(1, 50, "sh-photos", [&](File &f) {
        f.documents = QStringList{QStringLiteral("https://x/a.jpg")};
        f.agentId.setTargetId(agent.id);
    });
    const File request = oneFile(5, 50, "sh-request");
    const File archived = oneFile(9, 50, "sh-archived");
    const User stranger = account("u-stranger", AccountKind::agent, AgencyUserType::agent, owner.id);
    struct Case {
        const char *name;
        const File *file;
        const User *user;
        const char *entries;
    };
    // Attachments add 1 and 4, placed between 0 and 2. The links 2 and 3 appear for the owner and
    // for the agent's own live offer. Another agent's offer, a request and an archived offer are
    // left with 0.
    const std::vector<Case> cases{
        {"owner, no attachments", &plain, &owner, "0 2 3"},
        {"owner, attachments", &photos, &owner, "0 1 4 2 3"},
        {"agent's own live offer", &plain, &agent, "0 2 3"},
        {"another agent's offer", &plain, &stranger, "0"},
        {"a request", &request, &owner, "0"},
        {"an archived offer", &archived, &owner, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labels(fileShareMenuEntries(item(*c.file), *scopeOf(c.user))), c.entries);
    }
    // A draft: the toast and no menu.
    const File draft = oneFile(1, 50, "sh-draft", [](File &f) { f.draft = true; });
    // The null result tells the caller that no menu was opened. The toast gives the user the
    // reason.
    EXPECT_EQ(openFileShareMenu(&window, {item(draft), *scopeOf(&owner), &local, {}}), nullptr);
    EXPECT_TRUE(toasts().contains(kDraftFileToast));
    // The menu and its entries' values.
    SearchDialog *menu = openFileShareMenu(&window, {item(photos), *scopeOf(&owner), &local, {}});
    ASSERT_NE(menu, nullptr);
    // Five rows, matching the five entries 0 1 4 2 3 expected above for the file with attachments.
    EXPECT_EQ(menu->findChildren<MenuRow *>().size(), 5);
    delete menu;

    // The link entries go to their dialogs once given, else to the not-yet sheet.
    runFileShareChoice(&window, {item(plain), *scopeOf(&owner), &local, {}}, FileShareChoice::privateLink);
    EXPECT_FALSE(window.findChildren<SheetRoute *>().isEmpty());
    QStringList called;
    // The dialogs are optional functions. Once they are set, a choice calls the matching one with
    // the file, and the recorded texts show that public and private are not mixed up.
    ScreenDialogs dialogs;
    dialogs.publicLinkPanel = [&](QWidget *, const FileItem &i, const AccountScope &) {
        called << QStringLiteral("public ") + i.file.serverId.value_or(QString());
    };
    dialogs.privateLinkDialog = [&](QWidget *, const FileItem &i, const AccountScope &) {
        called << QStringLiteral("private ") + i.file.serverId.value_or(QString());
    };
    runFileShareChoice(&window, {item(plain), *scopeOf(&owner), &local, dialogs}, FileShareChoice::publicLink);
    runFileShareChoice(&window, {item(plain), *scopeOf(&owner), &local, dialogs}, FileShareChoice::privateLink);
    EXPECT_EQ(called, (QStringList{QStringLiteral("public sh-plain"), QStringLiteral("private sh-plain")}));
}

TEST_F(PageCardTest, ContactsByAccessAndTab) {
    Contact customer;
    customer.fullName = QStringLiteral("مالک یک");
    customer.mobile = QStringLiteral("09120000001");
    customer.mobile2 = QStringLiteral("09120000002");
    customer.phone = QStringLiteral("02100000003");
    Contact guard;
    guard.fullName = QStringLiteral("نگهبان یک");
    guard.mobile = QStringLiteral("09120000009");
    Tenant tenant;
    tenant.name = QStringLiteral("مستاجر یک");
    tenant.phone = QStringLiteral("09120000005");
    tenant.mortgage = 150000000;
    tenant.rent = 4500000;
    tenant.dueDate = 0;
    const User stranger = account("u-stranger", AccountKind::agent, AgencyUserType::agent, owner.id);
    const User secretary = account("u-sec", AccountKind::agent, AgencyUserType::secretary, owner.id);
    // The people are set on the item in memory after it was read back, so they are not written to
    // the store. A tenant always comes together with the toggle for it, and by decides which agent
    // entered the file.
    auto make = [&](const char *id, bool withTenant, bool withGuard, const User &by) {
        FileItem i = item(oneFile(1, 50, QString::fromLatin1(id), [&](File &f) { f.agentId.setTargetId(by.id); }));
        i.file.customerId.setTarget(customer);
        if (withGuard) i.file.guardId.setTarget(guard);
        if (withTenant) {
            i.file.tenantId.setTarget(tenant);
            i.file.toggles = QStringList{fileToggleText(QStringLiteral("condition"), 701)};
        }
        return i;
    };
    const FileItem full = make("ct-full", true, true, agent);
    const FileItem bare = make("ct-bare", false, false, agent);
    const FileItem bySecretary = make("ct-sec", false, false, secretary);

    // No right to see: only the refusal.
    FileContactsState refused = fileContactsState(full, *scopeOf(&stranger));
    // The file has a customer, a guard and a tenant, yet the state carries none of it: the name is
    // empty and hasTenant is false. The refusal already takes effect in the state and does not
    // depend on the sheet hiding fields.
    EXPECT_FALSE(refused.canSeeContacts);
    EXPECT_TRUE(refused.name.isEmpty());
    EXPECT_FALSE(refused.hasTenant);
    FileContactsSheet refusedSheet(full, refused, {});
    ASSERT_NE(refusedSheet.findChild<QLabel *>(QStringLiteral("contactsNoAccess")), nullptr);
    EXPECT_EQ(refusedSheet.findChild<QLabel *>(QStringLiteral("contactsNoAccess"))->text(), kContactsNoAccess);
    // A secretary's file is everyone's.
    EXPECT_TRUE(fileContactsState(bySecretary, *scopeOf(&stranger)).canSeeContacts);

    FileContactsState s = fileContactsState(full, *scopeOf(&owner));
    ASSERT_TRUE(s.canSeeContacts);
    EXPECT_EQ(s.name, QStringLiteral("مالک یک"));
    // The four numbers are filled in order from both mobiles and the phone. The fourth has no
    // source here and stays empty.
    EXPECT_EQ((QStringList{s.number1, s.number2, s.number3, s.number4}),
              (QStringList{QStringLiteral("09120000001"), QStringLiteral("09120000002"), QStringLiteral("02100000003"),
                           QString()}));
    EXPECT_EQ(s.deposit, QStringLiteral("150,000,000"));
    EXPECT_EQ(s.rent, QStringLiteral("4,500,000"));
    // A due date of 0 counts as not set and gives an empty text, not the first day of the epoch.
    EXPECT_EQ(s.moveOutDate, QString());
    EXPECT_EQ(contactsTabs(s).size(), 3u);
    struct Tab {
        ContactsTab tab;
        const char *name;
        const char *number;
    };
    for (const Tab &t : std::vector<Tab>{{ContactsTab::tenant, "مستاجر یک", "09120000005"},
                                         {ContactsTab::guard, "نگهبان یک", "09120000009"}}) {
        // Each tab starts from a copy of the customer's state. The customer has a second number
        // and these two people do not, so the empty number2 shows that the old person's values are
        // cleared.
        FileContactsState copy = s;
        selectContactsTab(copy, t.tab, full);
        EXPECT_EQ(copy.name, QString::fromUtf8(t.name));
        EXPECT_EQ(copy.number1, QString::fromLatin1(t.number));
        EXPECT_TRUE(copy.number2.isEmpty());
    }
    // A set due date is a Jalali date.
    tenant.dueDate = 1700000000000;
    // The maker captures the tenant by reference, so the due date just changed is already in the
    // file it builds here.
    EXPECT_FALSE(fileContactsState(make("ct-due", true, false, agent), *scopeOf(&owner)).moveOutDate.isEmpty());
    // No tenant and no guard: no tab bar.
    FileContactsState plain = fileContactsState(bare, *scopeOf(&owner));
    EXPECT_TRUE(contactsTabs(plain).empty());
    FileContactsSheet plainSheet(bare, plain, {});
    // Without a tenant and a guard there is nobody to switch to, so the sheet does not create the
    // bar at all.
    EXPECT_EQ(plainSheet.findChild<QWidget *>(QStringLiteral("contactsTabBar")), nullptr);

    // The sheet: a tab tap changes the person; a number tap copies it with its toast.
    FileContactsSheet sheet(full, s, {}, &window);
    sheet.show();
    QTest::mouseClick(sheet.tabButton(ContactsTab::guard), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.state().selectedTab, ContactsTab::guard);
    ASSERT_FALSE(sheet.numberButtons().isEmpty());
    QTest::mouseClick(sheet.numberButtons().front(), Qt::LeftButton);
    // The copied number is the guard's, so the number buttons were rebuilt for the new person
    // after the tab changed.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("09120000009"));
    EXPECT_TRUE(toasts().contains(QStringLiteral("09120000009 کپی شد.")));

    // Opened over a page of an 800 × 600 window (the page ends above the taskbar): the whole
    // sheet, its tabs at the foot included, lies on the page.
    QWidget page;
    page.resize(800, 555);
    page.show();
    // The sheet is opened from a child widget and not from the page itself. It still has to be
    // fitted to the whole page.
    auto *from = new QLabel(&page);
    // A QPointer, because it turns null by itself if the sheet is deleted, where a plain pointer
    // would dangle.
    QPointer<SheetRoute> route = openFileContactsSheet(from, full, *scopeOf(&owner));
    ASSERT_TRUE(route);
    // The geometry is final only after the opening movement has finished, so the checks wait for
    // full progress.
    ASSERT_TRUE(waitUntil([&] { return route->progress() >= 1.0 && route->panel()->isVisible(); }));
    auto *bar = route->panel()->findChild<QWidget *>(QStringLiteral("contactsTabBar"));
    ASSERT_NE(bar, nullptr);
    // The bar's position is mapped into the panel's coordinates, because its own position is
    // relative to its direct parent, which may lie deeper.
    const QRect barInPanel(bar->mapTo(route->panel(), QPoint(0, 0)), bar->size());
    EXPECT_TRUE(route->panel()->rect().contains(barInPanel))
        << barInPanel.y() << "+" << barInPanel.height() << " in " << route->panel()->height();
    // QRect's bottom is top plus height minus 1. For a page 555 pixels high the last row is
    // therefore 554, and the panel may reach it but not pass it.
    EXPECT_LE(route->panel()->geometry().bottom(), page.height() - 1);
    route->close();
}

TEST_F(PageCardTest, ContactFieldsFromTheServiceShowAsPlainText) {
    // By default a QLabel guesses from the text whether it is rich text and would render this as a
    // heading with an image. The service's fields are meant to appear letter by letter.
    const QString markup = QStringLiteral("<h1 style=\"color:red\">x</h1><img src=\"file:///etc/hostname\">");
    Contact customer;
    customer.fullName = markup;
    customer.mobile = markup;
    customer.phone = QStringLiteral("<b>021</b>");
    Contact guard;
    guard.fullName = markup;
    guard.mobile = QStringLiteral("09120000009");
    Tenant tenant;
    tenant.name = markup;
    tenant.phone = markup;
    FileItem i = item(oneFile(1, 50, QStringLiteral("ct-html"), [&](File &f) { f.agentId.setTargetId(agent.id); }));
    i.file.customerId.setTarget(customer);
    i.file.guardId.setTarget(guard);
    i.file.tenantId.setTarget(tenant);
    i.file.toggles = QStringList{fileToggleText(QStringLiteral("condition"), 701)};
    const FileContactsState s = fileContactsState(i, *scopeOf(&owner));
    ASSERT_TRUE(s.canSeeContacts);
    // All three tabs are visited, since each one fills the name and the numbers from another
    // record.
    for (ContactsTab tab : {ContactsTab::customer, ContactsTab::tenant, ContactsTab::guard}) {
        FileContactsState copy = s;
        selectContactsTab(copy, tab, i);
        FileContactsSheet sheet(i, copy, {}, &window);
        sheet.show();
        int shown = 0;
        for (QLabel *label : sheet.findChildren<QLabel *>()) {
            // Labels without an angle bracket are passed over, as the sheet's own captions say
            // nothing about the format used for foreign text.
            if (!label->text().contains(QLatin1Char('<'))) continue;
            ++shown;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
        // Without this count the test would also pass if the name were missing from the sheet,
        // since no label would then be checked.
        EXPECT_GT(shown, 0) << "the name is not on the sheet";
    }
}

TEST_F(PageCardTest, ToolbarGatesAndArrowSteps) {
    EXPECT_EQ(relatedFilesIcon(std::nullopt), AppIcon::attachment);
    FileItem offer;
    offer.file.tradeType = 10;
    FileItem request;
    request.file.tradeType = 13;
    // Two trade types stand for the two sides: 10 behaves as an offer and 13 as a request, both
    // for the icon and for the editor's page type. No file at all gets the same icon as a request.
    EXPECT_EQ(relatedFilesIcon(offer), AppIcon::clipboardAccount);
    EXPECT_EQ(relatedFilesIcon(request), AppIcon::attachment);
    EXPECT_EQ(editPageType(offer.file.tradeType), 2);
    EXPECT_EQ(editPageType(request.file.tradeType), 3);

    struct Step {
        bool left;
        double position;
        int count;
        std::optional<int> target;
    };
    // The left arrow goes up and the right arrow goes down. At the last of 5 pages, position 4,
    // left has no target and right gives 3. Between pages the fraction is dropped first: 1.5
    // becomes 1, so left gives 2 and right gives 0.
    for (const Step &s : std::vector<Step>{{true, 0, 1, std::nullopt},
                                           {false, 0, 1, std::nullopt},
                                           {true, 4, 5, std::nullopt},
                                           {false, 4, 5, 3},
                                           {true, 1.5, 5, 2},
                                           {false, 1.5, 5, 0}}) {
        SCOPED_TRACE(std::to_string(s.position));
        EXPECT_EQ(arrowButtonTarget(s.left, s.position, s.count), s.target);
    }

    // Notes, print and share on a draft: the toast, nothing opens.
    const File draft = oneFile(1, 50, "t-draft", [](File &f) { f.draft = true; });
    // Both return false for a draft, so the caller can tell that no page was opened.
    EXPECT_FALSE(openFileNotesPage(&window, item(draft)));
    EXPECT_FALSE(openFilePrintPage(&window, item(draft)));
    EXPECT_TRUE(nav.opened.empty());
    EXPECT_TRUE(toasts().contains(kDraftFileToast));
    // Related files of a draft still open, with the related list's arguments.
    EXPECT_TRUE(openRelatedFilesPage(&window, item(draft)));
    ASSERT_EQ(nav.opened.size(), 1u);
    EXPECT_EQ(nav.opened.back().route, QStringLiteral("file_list"));
    const Json related = Json::parse(nav.opened.back().query.value(QStringLiteral("query")).toStdString());
    // The related list is asked for by the draft's local id, as a number in the JSON.
    EXPECT_EQ(related["match_file_id"], std::int64_t(draft.id));
    EXPECT_EQ(related["page_title"], "فایل های مرتبط");
    EXPECT_EQ(related["remove_when_delete"], true);
    // Notes and print of a live file: the file's local and server id.
    const File live = oneFile(1, 50, "t-live");
    // The related files page is entry 0 of the recorded routes, so notes and print follow as
    // entries 1 and 2.
    EXPECT_TRUE(openFileNotesPage(&window, item(live)));
    EXPECT_TRUE(openFilePrintPage(&window, item(live)));
    EXPECT_EQ(nav.opened[1].route, QStringLiteral("file_note"));
    EXPECT_EQ(nav.opened[1].query.value(QStringLiteral("query")), QStringLiteral("{\"file_id\":%1}").arg(live.id));
    EXPECT_EQ(nav.opened[2].route, QStringLiteral("print"));
    // Print names the file by its server id under a key of its own, while the notes page gets JSON
    // with the local id.
    EXPECT_EQ(nav.opened[2].query.value(QStringLiteral("fileId")), QStringLiteral("t-live"));
}

// A card tapped after its file left the list: the pager shows that file or says it is gone,
// never the list's first file in its place.
TEST_F(PageCardTest, ATappedFileThatLeftTheListShowsAloneOrIsGone) {
    files(3, 1, 50, QStringLiteral("live"));
    const File archived = oneFile(9, 50, QStringLiteral("archived"));
    const File deleted = oneFile(1, 50, QStringLiteral("deleted"));
    // The record is removed, but the local copy keeps its id, which is what a card tapped too late
    // would hand over.
    removeEntitiesByIds<File>(local.entityBox<FileRepository>(), {deleted.id});
    struct Case {
        const char *name;
        Id tapped;
        QString shown;
    };
    for (const Case &c : std::vector<Case>{{"archived meanwhile", archived.id, QStringLiteral("archived")},
                                           {"deleted meanwhile", deleted.id, QString()}}) {
        SCOPED_TRACE(c.name);
        routes::FileDetailsArgs args;
        args.tradeType = 1;
        args.propertyType = 50;
        args.pageType = FileListPageType::kelvaro;
        args.currentId = std::int64_t(c.tapped);
        FileDetailsServices services;
        services.local = &local;
        services.hub = &hub;
        // The page lives on the stack with the window as its parent. It is destroyed at the end of
        // each round and leaves the window's children then, so the next round starts without it.
        FileDetailsPage page(services, QString::fromStdString(args.toRouteMap().dump()), {}, &window);
        page.resize(900, 700);
        page.show();
        ASSERT_TRUE(waitUntil([&] { return page.holder().state().status != FileDetailsStatus::open; }));
        QCoreApplication::processEvents();
        auto *note = page.findChild<AppText *>(QStringLiteral("fileGoneNote"));
        // The empty text marks the deleted case. There the page shows its note, has no pager and
        // disables the toolbar, so no tool can act on a file that does not exist.
        if (c.shown.isEmpty()) {
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->fullText(), kFileGoneText);
            EXPECT_TRUE(note->isVisible());
            EXPECT_EQ(page.pager(), nullptr);
            EXPECT_FALSE(page.toolbar()->isEnabled());
        } else {
            EXPECT_EQ(note, nullptr);
            ASSERT_NE(page.pager(), nullptr);
            // One page, although three live files match the arguments: the archived file is shown
            // alone and is not mixed in with the list it has left.
            EXPECT_EQ(page.pager()->count(), 1);
            ASSERT_NE(page.cardAt(0), nullptr);
            EXPECT_EQ(page.cardAt(0)->item().file.serverId, c.shown);
        }
    }
}

TEST_F(PageCardTest, EditIsRefusedOnAnotherAgentsFileWithoutTheRight) {
    const File foreign = oneFile(1, 50, "e-foreign", [&](File &f) { f.agentId.setTargetId(owner.id); });
    const File own = oneFile(1, 50, "e-own", [&](File &f) { f.agentId.setTargetId(agent.id); });
    // The agent signs in after the files are made and before any page exists, so the page is built
    // and asked under that account.
    signInAsAgent();
    struct Case {
        const File *file;
        bool opens;
    };
    for (const Case &c : std::vector<Case>{{&foreign, false}, {&own, true}}) {
        SCOPED_TRACE(c.file->serverId->toStdString());
        nav.opened.clear();
        routes::FileDetailsArgs args;
        args.fileId = std::int64_t(c.file->id);
        FileDetailsServices services;
        services.local = &local;
        services.hub = &hub;
        FileDetailsPageHooks hooks;
        // Replaces the editor's real query with a plain text of id and type. The expected value
        // can then be written out, and the 2 in it is the editor's page type for a trade type of
        // 1.
        hooks.editorQuery = [](Id id, std::int64_t type) { return QStringLiteral("%1/%2").arg(id).arg(type); };
        FileDetailsPage page(services, QString::fromStdString(args.toRouteMap().dump()), hooks, &window);
        page.resize(900, 700);
        page.show();
        waitUntil([&] { return page.holder().state().status != FileDetailsStatus::open; });
        page.runToolbarAction(ToolbarAction::edit);
        // The refusal has to stop the route itself. A toast alone, with the editor opening behind
        // it, would fail here.
        EXPECT_EQ(nav.opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(nav.opened.back().route, QStringLiteral("file"));
            EXPECT_EQ(nav.opened.back().query.value(QStringLiteral("query")),
                      QStringLiteral("%1/2").arg(c.file->id));
        } else {
            EXPECT_TRUE(toasts().contains(QStringLiteral("دسترسی شما به این بخش توسط مدیریت محدود شده است.")));
        }
    }
}

}  // namespace
}  // namespace kelvaro::test

namespace kelvaro::test {
namespace {

// By day and by night the card's bars take their palette colours; with KELVARO_SHOTS set the
// card, the open bars, the contacts sheet and the toolbar are saved there as pictures.
TEST_F(PageCardTest, BarsFollowDayAndNight) {
    // Without the variable the text is empty and no pictures are written. The colour checks run
    // either way.
    const QString shots = qEnvironmentVariable("KELVARO_SHOTS");
    const File f = oneFile(2, 50, "n-file", [](File &file) {
        file.label = 5;
        file.agentId.setTargetId(0);
    });
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        // The mode is set and the colours are applied before the card is built, so the card is
        // created under the palette it is checked against.
        setNightMode(night);
        applyThemeColors();
        auto *page = card(item(f), scopeOf(&owner));
        page->resize(390, 640);
        page->toggleActions();
        QTest::qWait(FilePageCard::kSlideMs + 80);
        const QImage actions = page->grab().toImage();
        // The sampled pixel lies 5 pixels inside the bar's corner, measured from the bar's current
        // top. It is the background there, so the check compares the bar's own colour.
        EXPECT_EQ(QColor(actions.pixel(5, page->actionBarTop() + 5)),
                  night ? QColor(0x1a, 0x22, 0x2d) : QColor(0x0d, 0x47, 0xa1));
        // The label bar slides in over the action bar.
        page->toggleLabels();
        QTest::qWait(FilePageCard::kSlideMs + 80);
        const QImage shot = page->grab().toImage();
        // By night both bars share one colour, while by day the label bar is white and the action
        // bar blue. The day round is therefore the one that shows the label bar lying on top.
        EXPECT_EQ(QColor(shot.pixel(2, page->labelBarTop() + 2)), night ? QColor(0x1a, 0x22, 0x2d) : QColor(Qt::white));
        if (!shots.isEmpty()) actions.save(shots + (night ? QStringLiteral("/actions_night.png") : QStringLiteral("/actions_day.png")));
        const QString suffix = night ? QStringLiteral("_night.png") : QStringLiteral("_day.png");
        if (!shots.isEmpty()) {
            shot.save(shots + QStringLiteral("/card") + suffix);
            FileDetailsToolbar bar({});
            bar.grab().save(shots + QStringLiteral("/toolbar") + suffix);
            FileItem withPeople = item(f);
            Contact c;
            c.fullName = QStringLiteral("مریم احمدی");
            c.mobile = QStringLiteral("09121234567");
            c.phone = QStringLiteral("02188776655");
            withPeople.file.customerId.setTarget(c);
            Contact g;
            g.fullName = QStringLiteral("حسن نوری");
            g.mobile = QStringLiteral("09195551122");
            withPeople.file.guardId.setTarget(g);
            FileContactsSheet sheet(withPeople, fileContactsState(withPeople, *scopeOf(&owner)), {});
            sheet.resize(390, 300);
            sheet.grab().save(shots + QStringLiteral("/contacts") + suffix);
        }
        // Removed before the next round, so a card in day colours is not left in the window during
        // the night round.
        delete page;
    }
    // The mode is global to the process, so it is set back to day for the tests that run
    // afterwards.
    setNightMode(false);
    applyThemeColors();
}

// The icon-only bars name each action under the pointer.
TEST(IconBars, EveryButtonCarriesItsActionsName) {
    // Returns the number of different tooltips. Two buttons with the same name would lower the
    // count below the number of buttons, so each comparison checks that the names are present and
    // distinct.
    const auto named = [](const std::vector<Tappable *> &buttons) {
        QStringList names;
        for (Tappable *b : buttons) {
            EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
            names << b->toolTip();
        }
        names.removeDuplicates();
        return names.size();
    };
    FileDetailsToolbar toolbar({});
    std::vector<Tappable *> tools;
    for (ToolbarAction a : {ToolbarAction::edit, ToolbarAction::notes, ToolbarAction::contacts, ToolbarAction::related,
                            ToolbarAction::share, ToolbarAction::print})
        tools.push_back(toolbar.button(a));
    EXPECT_EQ(named(tools), 6);
    toolbar.setRelatedIcon(AppIcon::clipboardAccount);
    // Changing the icon must leave the button with a name.
    EXPECT_FALSE(toolbar.button(ToolbarAction::related)->toolTip().isEmpty());

    std::vector<FileActionBarEntry> entries;
    // All eight kinds are given the same icon on purpose of this check: eight different names can
    // then come from the kinds alone and not from the icon. No real file state shows all of them
    // together.
    for (FileActionKind k : {FileActionKind::pin, FileActionKind::bin, FileActionKind::archive, FileActionKind::hashtags,
                             FileActionKind::send, FileActionKind::story, FileActionKind::restore,
                             FileActionKind::deleteForever})
        entries.push_back({k, AppIcon::pin});
    FileActionBar actions(entries, {});
    std::vector<Tappable *> acts;
    for (const FileActionBarEntry &e : entries) acts.push_back(actions.button(e.kind));
    EXPECT_EQ(named(acts), 8);

    file_list::FileListAppBar appBar(file_list::FileListBarActions{});
    std::vector<Tappable *> bar;
    // The buttons of the list's bar are looked up by name, so these texts have to match the names
    // the bar gives them.
    for (const char *name : {"search", "pin", "filter", "sort", "private", "bin"})
        bar.push_back(appBar.button(QString::fromLatin1(name)));
    EXPECT_EQ(named(bar), 6);
}

}  // namespace
}  // namespace kelvaro::test
