// The settings menu by role, its entries' actions, the about dialog's links, the export dialog
// driven offscreen, and the refresh and reset sequences on a real store folder and preferences.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QTest>

#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/app_preferences.h"
#include "export_fixture.h"
#include "features/settings/export_dialogs.h"
#include "features/settings/restart_menu.h"
#include "features/settings/settings_page.h"
#include "run_task.h"
#include "workbook_reader.h"

using namespace kelvaro;
using namespace kelvaro::settings;
using namespace kelvaro::test;

namespace {

// The hooks append here in call order, so comparing a whole list checks both what was opened and
// in which sequence.
struct Recorded {
    QStringList routes;
    QStringList queries;
    QStringList urls;
    QStringList mails;
    QStringList shared;
    QStringList dialogs;
};

// The lambdas hold r by reference, so the Recorded must outlive the hooks and every page that was
// given a copy of them.
SettingsPageHooks recordingHooks(Recorded &r) {
    SettingsPageHooks h;
    h.openRoute = [&r](QWidget *, const QString &route, const PageQuery &query) {
        r.routes << route;
        // Grows in step with routes, so the same position in both lists belongs to one call. Only
        // the "query" key is kept.
        r.queries << query.value("query");
        return true;
    };
    h.openUrl = [&r](const QString &url) {
        r.urls << url;
        return true;
    };
    h.openMail = [&r](const QString &address) {
        r.mails << address;
        return true;
    };
    h.shareText = [&r](const QString &text) { r.shared << text; };
    // Three dialog hooks share one list, which lets a test see their order relative to each other.
    h.showRestartMenu = [&r](QWidget *) { r.dialogs << "restart"; };
    h.showSpreadsheetExport = [&r](QWidget *) { r.dialogs << "xlsx"; };
    h.showVcardExport = [&r](QWidget *) { r.dialogs << "vcf"; };
    // Ends in a slash because the expected help and terms addresses are this value with "help" or
    // "terms" joined on.
    h.siteAddress = "https://site.example/";
    h.supportChatUrl = "https://t.me/support_example";
    h.channelUrl = "https://t.me/channel_example";
    h.supportEmail = "help@site.example";
    return h;
}

// at() throws on a missing section, so a wrong section count fails the test instead of reading
// past the end.
QStringList labelsOf(const std::vector<SettingsSection> &sections, std::size_t which) {
    QStringList out;
    for (const auto &e : sections.at(which).entries) out << e.label;
    return out;
}

class SettingsMenu : public ExportStore {
protected:
    // An independent account with sixty stored files; the dialogs write into `documents` and
    // their toasts are kept.
    ExportDialogServices servicesOverSixtyFiles() {
        // The account comes first because each file below is stored for it.
        const db::User owner = signIn(independent());
        seedForm();
        for (int i = 0; i < 60; ++i) file(owner, 1, 50, 100 + i);
        // The last argument switches the phone book on: with true the spreadsheet dialog offers
        // two buttons, with false one.
        ExportDialogServices s = defaultExportServices(local, dir.path(), true);
        // Read through the fixture at the time of the call, so the fixture must still exist while
        // an export made with these services runs.
        s.documentsFolder = [this] { return documents; };
        s.toast = [this](const QString &text, bool) { toasts << text; };
        return s;
    }
    // The error flag is dropped here, so an empty list means no toast of either kind was shown.
    QStringList toasts;
};

TEST_F(SettingsMenu, AccountEntriesByRole) {
    const db::User owner = independent();
    const db::User vice = member(owner, "v", "معاون", db::AgencyUserType::viceManager);
    const db::User agent = member(owner, "a", "مشاور", db::AgencyUserType::agent, 0xFFFF);
    const QStringList all = {"دستگاه ها", "خروجی اکسل", "خروجی vcf از دفترچه تلفن کلوارو"};
    const QStringList excelOnly = {"خروجی اکسل"};
    struct Case {
        const char *who;
        std::optional<db::User> account;
        QStringList expected;
    };
    const Case cases[] = {{"independent", owner, all}, {"vice manager", vice, all}, {"agent", agent, excelOnly}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.who);
        SettingsPageState state;
        state.status = SettingsPageStatus::normal;
        // The loop dereferences the optional without a check, so a case added to the table must
        // carry an account.
        state.account = sync::AccountScope{*c.account, &users()};
        const auto sections = settingsSections(state);
        // Stops here on a wrong count, since the next line takes section 1.
        ASSERT_EQ(sections.size(), 3u);
        EXPECT_EQ(labelsOf(sections, 1), c.expected);
    }
    // Before the load: the manager-only entries stay out.
    EXPECT_EQ(labelsOf(settingsSections(SettingsPageState{}), 1), excelOnly);
    const auto sections = settingsSections(SettingsPageState{});
    EXPECT_EQ(sections[0].title, "تنظیمات برنامه");
    EXPECT_EQ(sections[1].title, "تنظیمات حساب کاربری");
    EXPECT_EQ(sections[2].title, "ارتباط با کلوارو");
    // Terms before the share entry although their indexes are 12 and 11.
    EXPECT_EQ(labelsOf(sections, 2),
              QStringList({"راهنمای کلوارو", "درباره کلوارو", "شرایط استفاده", "پیشنهاد کلوارو به همکاران"}));
    // The index is the number openSettingsEntry acts on, not a place in the list: position 2
    // carries 12 and position 3 carries 11. Moving an entry must not renumber it.
    EXPECT_EQ(sections[2].entries[2].index, 12);
    EXPECT_EQ(sections[2].entries[3].index, 11);
}

TEST_F(SettingsMenu, ControllerLoadsTheSignedInAccount) {
    const db::User owner = signIn(independent());
    // With false the holder does not load on construction, so it stays open and without an account
    // even though someone is signed in.
    SettingsPageHolder waiting([this] { return sync::currentAccount(local); }, false);
    EXPECT_EQ(waiting.state().status, SettingsPageStatus::open);
    EXPECT_FALSE(waiting.state().account);
    // The state is already normal on the next line, with no event loop run between, so the load
    // completes inside the constructor.
    SettingsPageHolder loaded([this] { return sync::currentAccount(local); });
    EXPECT_EQ(loaded.state().status, SettingsPageStatus::normal);
    ASSERT_TRUE(loaded.state().account);
    EXPECT_EQ(loaded.state().account->account.id, owner.id);
}

TEST_F(SettingsMenu, EntryActionsByIndex) {
    Recorded r;
    const SettingsPageHooks hooks = recordingHooks(r);
    QWidget page;
    // Index 5 comes last on purpose of the check below: queries.last() is then the query of
    // device_list.
    for (int index : {1, 2, 3, 5}) openSettingsEntry(&page, index, hooks);
    EXPECT_EQ(r.routes, QStringList({"customize_form", "settings_design", "lock", "device_list"}));
    EXPECT_EQ(r.queries.last(), "{}");
    // The Recorded is not cleared between steps; each group of indexes fills a different list, so
    // earlier results do not mix in.
    for (int index : {4, 7, 8}) openSettingsEntry(&page, index, hooks);
    EXPECT_EQ(r.dialogs, QStringList({"restart", "xlsx", "vcf"}));
    for (int index : {9, 12}) openSettingsEntry(&page, index, hooks);
    EXPECT_EQ(r.urls, QStringList({"https://site.example/help", "https://site.example/terms"}));
    openSettingsEntry(&page, 11, hooks);
    ASSERT_EQ(r.shared.size(), 1);
    EXPECT_TRUE(r.shared[0].startsWith("همکار گرامی من از برنامه کلوارو استفاده میکنم."));
    // The double space here and the missing space after the full stop in the next check are part
    // of the expected text; tidying the message breaks the test.
    EXPECT_TRUE(r.shared[0].contains("به نوعی  یک دستیار"));
    EXPECT_TRUE(r.shared[0].contains("محسوب می شود.برای دانلود"));
    EXPECT_TRUE(r.shared[0].endsWith("کلیک کن:\n\nhttps://site.example/"));
    // Indexes without an action (6 is not used, 0 is an entry without one) do nothing.
    const Recorded before = r;
    // Compared with a copy taken just before, so the entries recorded by the earlier steps do not
    // count as changes.
    for (int index : {0, 6, 13, -1}) openSettingsEntry(&page, index, hooks);
    EXPECT_EQ(r.routes, before.routes);
    EXPECT_EQ(r.urls, before.urls);
    EXPECT_EQ(r.dialogs, before.dialogs);
    EXPECT_EQ(r.shared, before.shared);
}

TEST_F(SettingsMenu, PageShowsRoleAndAboutLinksUseTheirOpeners) {
    const db::User owner = signIn(independent());
    (void)owner;
    Recorded r;
    QWidget window;
    window.resize(900, 700);
    // The window owns the page and is declared after r, so the page and its hooks are destroyed
    // before the Recorded they refer to.
    auto *page = new SettingsPage([this] { return sync::currentAccount(local); }, recordingHooks(r), &window);
    page->resize(900, 700);
    window.show();
    EXPECT_TRUE(page->shownLabels().contains("خروجی vcf از دفترچه تلفن کلوارو"));
    EXPECT_EQ(page->shownLabels().size(), 11);
    EXPECT_TRUE(page->tapEntry("قفل برنامه"));
    EXPECT_EQ(r.routes, QStringList({"lock"}));

    ASSERT_TRUE(page->tapEntry("درباره کلوارو"));
    SearchDialog *about = nullptr;
    // Polls for up to half a second (50 times 10 ms). qWait keeps events running, so a dialog that
    // only appears on a later turn of the loop is still found.
    for (int i = 0; i < 50 && !about; ++i) {
        QTest::qWait(10);
        about = window.findChild<SearchDialog *>();
    }
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->options().title, "درباره ما");
    EXPECT_TRUE(about->options().barrierDismissible);
    QList<Tappable *> links;
    // The dialog can hold other tappable controls, so the links are picked by object name.
    for (auto *t : about->findChildren<Tappable *>())
        if (t->objectName() == "aboutLink" || t->objectName() == "aboutMail") links << t;
    ASSERT_EQ(links.size(), 3);
    // Calls the handlers directly, so the result does not depend on layout or mouse positions.
    for (auto *t : links) t->onTap();
    EXPECT_EQ(r.urls, QStringList({"https://t.me/support_example", "https://t.me/channel_example"}));
    // The e-mail address goes through the mail opener, never the web one.
    EXPECT_EQ(r.mails, QStringList({"help@site.example"}));
}

// Records what the default handler would be asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by name through the meta-object system. It therefore has to stay
    // a slot taking a QUrl, and the moc include at the end of the file has to stay too.
    void open(const QUrl &url) { urls << url; }
};

// Waits at most about five seconds (500 times 10 ms) and fails nothing itself. It returns the step
// actually reached, so the caller's assertion shows where a stuck export stopped.
int waitForStep(ExportProgressView &view, int step) {
    for (int i = 0; i < 500 && view.step() != step; ++i) QTest::qWait(10);
    return view.step();
}

TEST_F(SettingsMenu, SpreadsheetDialogRunsAndOpensTheFile) {
    ExportDialogServices s = servicesOverSixtyFiles();
    UrlRecorder recorder;
    // The handler is set for the whole process but only for file addresses; openResult then lands
    // in the recorder and no program is started.
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    ExportProgressView view(ExportKind::spreadsheet, s);
    view.show();
    ASSERT_EQ(view.buttons().size(), 2);  // files, and phones for a phone-book account
    view.startFiles();
    // Step 1 is reached within startFiles, before any event is processed; step 2 needs the waiting
    // below.
    EXPECT_EQ(view.step(), 1);
    ASSERT_EQ(waitForStep(view, 2), 2);
    EXPECT_EQ(view.percentText(), "100 %");
    ASSERT_TRUE(QFileInfo(view.writtenPath()).isFile());
    ASSERT_EQ(view.buttons().size(), 1);
    view.openResult();
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0], QUrl::fromLocalFile(view.writtenPath()));
    EXPECT_EQ(recorder.urls[0].toString(), "file://" + view.writtenPath());
    EXPECT_TRUE(toasts.isEmpty());

    // The vCard's button opens the folder of the file.
    ExportProgressView vcard(ExportKind::vcard, s);
    vcard.startVcard();
    ASSERT_EQ(waitForStep(vcard, 2), 2);
    EXPECT_EQ(vcard.percentText(), "0 %");  // an empty book
    vcard.openResult();
    // The recorder still holds the spreadsheet's address, so the folder is the second entry.
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[1], QUrl::fromLocalFile(documents + "/kelvaro"));
    // Gives file addresses back to the platform, so later tests do not meet this handler.
    QDesktopServices::unsetUrlHandler("file");
}

TEST_F(SettingsMenu, AnExportWithoutDocumentsGoesBackToTheStart) {
    signIn(independent());
    // A plain file stands where the documents folder should be, so no folder can be made there,
    // whatever rights the test runs with.
    QFile blocker(dir.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ExportDialogServices s = defaultExportServices(local, dir.path(), false);
    s.documentsFolder = [this] { return dir.path() + "/blocked"; };
    // Hides the fixture's list of the same name, because this toast handler also checks the error
    // flag.
    QStringList toasts;
    s.toast = [&](const QString &text, bool error) {
        EXPECT_TRUE(error);
        toasts << text;
    };
    ExportProgressView view(ExportKind::spreadsheet, s);
    EXPECT_EQ(view.buttons().size(), 1);  // no phones button without the phone book
    view.startFiles();
    // The failure is reported after startFiles returns, so the toast is awaited for up to two
    // seconds.
    for (int i = 0; i < 200 && toasts.isEmpty(); ++i) QTest::qWait(10);
    EXPECT_EQ(toasts, QStringList({kNoDocumentsText}));
    EXPECT_EQ(view.step(), 0);
}

// One export at a time; a dialog closed while its export runs leaves it to finish.
TEST_F(SettingsMenu, TheExportHolderRunsOneExportAndOutlivesItsDialog) {
    ExportDialogServices s = servicesOverSixtyFiles();
    s.pauseInterval = std::chrono::milliseconds(0);
    // Held by pointer so the test can destroy it while the export is still running.
    auto holder = std::make_unique<ExportHolder>(s);
    holder->add(ExportStarted{ExportWork::files});
    ASSERT_EQ(holder->state().status, ExportStatus::running);
    // Arrives while the first export runs and must be ignored; the proof is the single workbook
    // counted at the end.
    holder->add(ExportStarted{ExportWork::phones});
    holder.reset();
    // Scans the folder afresh on each call, subfolders included, so it can serve as the condition
    // to wait on.
    const auto written = [this] {
        QStringList out;
        QDirIterator it(documents, {QStringLiteral("*.xlsx")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) out << it.next();
        return out;
    };
    ASSERT_TRUE(waitUntil([&] { return !written().isEmpty(); }));
    // The wait above ends at the first workbook. This extra time lets a wrongly started second one
    // appear before the count.
    QTest::qWait(50);
    EXPECT_EQ(written().size(), 1);
    EXPECT_TRUE(toasts.isEmpty());
}

class Restart : public ExportStore {
protected:
    // Replaces the base SetUp without calling it, so the documents path is set and the store
    // opened here.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        documents = dir.path() + "/Documents";
        sync::openLocalStore(local);
    }
    RestartServices services() {
        RestartServices s;
        s.local = &local;
        s.reconnectSocket = [this] { ++reconnects; };
        s.restartInterface = [this] { ++restarts; };
        s.toast = [this](const QString &text, bool) { toasts << text; };
        // No pause, so the tests do not wait in real time.
        s.settle = std::chrono::milliseconds(0);
        return s;
    }
    int reconnects = 0;
    int restarts = 0;
    QStringList toasts;
};

TEST_F(Restart, ResetEmptiesTheStoreAndMarksTheVersions) {
    signIn(independent());
    Preferences &p = local.preferences->preferences();
    // The three versions differ from each other and from -1, so the values read back can only come
    // from the reset.
    saveAssetsVersion(p, 7);
    saveFormVersion(p, 8);
    saveWallpapersVersion(p, 9);
    p.writeBool("night_mode", true);
    p.sync();
    QWidget page;
    EXPECT_TRUE(runTask(resetToDefaults(&page, services())));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(reconnects, 1);
    EXPECT_TRUE(toasts.isEmpty());
    // The reset has to leave the store open again, because the checks below query it.
    ASSERT_TRUE(local.isOpen());
    EXPECT_EQ(users().box<db::User>().count(), 0u);
    EXPECT_FALSE(local.currentUser);
    // A second store loads the file from disk, which shows that the reset was saved and not just
    // changed in memory.
    sync::PreferenceStore reread(local.preferencesFile());
    reread.load();
    EXPECT_EQ(reread.preferences().readInt("assets_version"), -1);
    EXPECT_EQ(reread.preferences().readInt("form_version"), -1);
    EXPECT_EQ(reread.preferences().readInt("wallpapers_version"), -1);
    // Expects a stored false; a missing key would give an empty optional and fail.
    EXPECT_EQ(reread.preferences().readBool("night_mode"), std::optional<bool>(false));
}

TEST_F(Restart, RefreshMarksTheOwnerOnly) {
    db::User owner = independent();
    owner.syncData = true;
    users().box<db::User>().put(owner);
    db::User agent = member(owner, "m", "مشاور");
    agent.syncData = true;
    users().box<db::User>().put(agent);
    // The agent is signed in, yet the mark has to land on the owner's record.
    signIn(agent);
    contact(owner, "الف", {"1"});
    QWidget page;
    EXPECT_TRUE(runTask(refreshAccountData(&page, services())));
    EXPECT_EQ(restarts, 1);
    // Each fallback is the wrong answer, so a flag that is missing fails the check: an empty one
    // reads as true here and as false for the agent.
    EXPECT_EQ(users().box<db::User>().get(owner.id)->syncData.value_or(true), false);
    EXPECT_EQ(users().box<db::User>().get(agent.id)->syncData.value_or(false), true);
    // Unlike a reset, a refresh keeps the stored data.
    EXPECT_EQ(local.entityBox<sync::ContactRepository>().box<db::Contact>().count(), 1u);
}

TEST_F(Restart, NothingToRefreshOrNoPageMeansNoRestart) {
    QWidget page;
    // Nobody signed in.
    EXPECT_FALSE(runTask(refreshAccountData(&page, services())));
    EXPECT_EQ(restarts, 0);
    // The page has gone during the pause: the data changes stay, the restart is skipped.
    signIn(independent());
    // A null QPointer is what a guarded pointer becomes once its widget is destroyed.
    EXPECT_FALSE(runTask(refreshAccountData(QPointer<QWidget>(), services())));
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(runTask(resetToDefaults(QPointer<QWidget>(), services())));
    EXPECT_EQ(restarts, 0);
    // The false above only tells that no restart took place: the accounts have been removed all
    // the same.
    EXPECT_EQ(users().box<db::User>().count(), 0u);
}

TEST_F(Restart, AFailedResetToastsAndStaysPut) {
    // A store whose folder cannot be made: a file stands in its place.
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    QFile blocker(other.path() + "/obx");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    sync::LocalStore broken(other.path());
    // Only the store is swapped, so restarts and toasts are still counted by the fixture.
    RestartServices s = services();
    s.local = &broken;
    QWidget page;
    EXPECT_FALSE(runTask(resetToDefaults(&page, s)));
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(toasts, QStringList({kResetFailedText}));
}

}  // namespace

#include "settings_menu_tests.moc"
