// The contact book's holder over the real store and the stand-in, its form and its screen
// offscreen, and the opening of pages with a result from it inside the desktop shell.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/page_navigation.h"
#include "app/routes.h"
#include "common/navigation.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "contact_fixture.h"
#include "features/contact_list/contact_form.h"
#include "features/contact_list/contact_list_holder.h"
#include "features/contact_list/contact_list_page.h"
#include "run_task.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::test;
using namespace kelvaro::contacts;

namespace {

// Records what a holder does to the outside: the toasts it raises and how often it publishes a
// state. Tests compare these two records to tell a refused action from a completed one.
class ContactHolderTest : public ContactTest {
protected:
    // The callbacks capture the fixture, so a holder must not outlive it. The signal is connected
    // after construction, so whatever the constructor publishes is not counted in emitted.
    std::unique_ptr<ContactListHolder> makeHolder() {
        // An error toast is stored with a leading "!", which lets one string list check both the
        // text and its kind.
        auto h = std::make_unique<ContactListHolder>(local, service, [this](const QString &text, bool error) {
            toasts << (error ? "!" : "") + text;
        });
        QObject::connect(h.get(), &StateHolderBase::stateChanged, [this] { ++emitted; });
        return h;
    }
    // Sends an event and waits up to 10 seconds for a new state. The count is taken before the
    // event is added, so a state published at once inside add counts as well. An event that should
    // publish nothing must be added directly, as this would wait out the whole time and return
    // false.
    template <class E>
    bool send(ContactListHolder &h, E event) {
        const int before = emitted;
        h.add(std::move(event));
        return QTest::qWaitFor([&] { return emitted > before; }, 10000);
    }
    // Numbers in the names are padded to three digits so that alphabetical order equals numeric
    // order: n002 comes before n010. The row numbers expected by the paging tests rest on this.
    void sellers(int count) {
        for (int i = 1; i <= count; ++i)
            storeContact(QStringLiteral("s%1").arg(i), QStringLiteral("n%1").arg(i, 3, 10, QChar('0')), {"1"});
    }
    // A row that does not exist makes at() throw, which fails the test; a contact without a name
    // reads as an empty text.
    static QString nameAt(const ContactListState &s, std::int64_t kind, std::size_t i) {
        return s.column(kind).at(i).fullName.value_or(QString());
    }

    std::shared_ptr<sync::ContactService> service = std::make_shared<sync::ContactService>(hub, local);
    QStringList toasts;
    int emitted = 0;
};

// With 120 sellers the column grows 50, 100, 120, and the fourth read finds nothing. That empty
// read is what ends the column.
TEST_F(ContactHolderTest, AColumnPagesOnUntilAnEmptyPage) {
    sellers(120);
    storeContact("g1", "نگهبان", {"17"});
    auto h = makeHolder();
    const ContactListState &s = h->state();
    // The first page of the columns is already there when the constructor returns, before any
    // event is sent.
    EXPECT_EQ(s.status, ContactListStatus::open);
    EXPECT_EQ(s.column(1).size(), 50u);
    EXPECT_EQ(s.column(17).size(), 1u);
    // The event names the kind of contact and the index of its column: kind 1 is shown in column
    // 0.
    ASSERT_TRUE(send(*h, LoadMoreContacts{1, 0}));
    EXPECT_EQ(h->state().status, ContactListStatus::normal);
    EXPECT_EQ(h->state().column(1).size(), 100u);
    EXPECT_EQ(nameAt(h->state(), 1, 50), QStringLiteral("n051"));
    ASSERT_TRUE(send(*h, LoadMoreContacts{1, 0}));
    EXPECT_EQ(h->state().column(1).size(), 120u);
    // The third page brought 20 rows, fewer than a full page, and still does not end the column.
    EXPECT_TRUE(h->hasMore(0));
    ASSERT_TRUE(send(*h, LoadMoreContacts{1, 0}));
    // The page number advances even for the empty page, so it stands at 4 while the rows remain
    // those of three pages.
    EXPECT_EQ(h->state().pages[0], 4);
    EXPECT_FALSE(h->hasMore(0));
    // No more pages for it: nothing is published.
    const int before = emitted;
    // Added directly, since no state is expected and send would wait its full 10 seconds for one.
    h->add(LoadMoreContacts{1, 0});
    EXPECT_EQ(emitted, before);
    EXPECT_EQ(h->state().column(1).size(), 120u);
}

// A search must reset the paging together with the rows. If the old page number stayed at 3, the
// next read would fetch page 4 and skip the rows from 51 to 150.
TEST_F(ContactHolderTest, SearchingStartsEveryColumnAgain) {
    sellers(160);
    storeContact("k", "n999", {"18"});
    auto h = makeHolder();
    ASSERT_TRUE(send(*h, LoadMoreContacts{1, 0}));
    ASSERT_TRUE(send(*h, LoadMoreContacts{1, 0}));
    EXPECT_EQ(h->state().pages[0], 3);
    ASSERT_TRUE(send(*h, SearchContacts{QStringLiteral("n")}));
    // The reset covers all six columns, though just the first had moved on.
    EXPECT_EQ(h->state().pages, (std::array<int, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(h->state().column(1).size(), 50u);
    EXPECT_EQ(h->state().column(18).size(), 1u);
    // Reading on after a search fetches page 2 of the results, which begins with n051.
    ASSERT_TRUE(send(*h, LoadMoreContacts{1, 0}));
    EXPECT_EQ(h->state().pages[0], 2);
    EXPECT_EQ(nameAt(h->state(), 1, 50), QStringLiteral("n051"));
    // The Persian digits match the ASCII 999 in a name. The sellers end at n160, so their column
    // becomes empty.
    ASSERT_TRUE(send(*h, SearchContacts{QStringLiteral("۹۹۹")}));
    EXPECT_TRUE(h->state().column(1).empty());
}

// Covers the rule that keeps a contact from being deleted: a file outside the recycle bin that
// names a seller as customer or a guard as guard holds it. The check runs on the local store
// before the service is asked.
TEST_F(ContactHolderTest, AContactWithFilesStaysAndOthersGo) {
    const db::Contact seller = storeContact("s1", "فروشنده", {"1"});
    const db::Contact guard = storeContact("g1", "نگهبان", {"17"});
    const db::Contact other = storeContact("o1", "متفرقه", {"18"});
    const db::Contact binnedOnly = storeContact("s2", "فروشنده دوم", {"1"});
    storeFile({.customer = seller.id, .trade = 1});
    storeFile({.guard = guard.id, .trade = 6});
    storeFile({.customer = binnedOnly.id, .trade = 1, .binned = true});
    storeFile({.customer = other.id, .trade = 1});
    // The service knows just the two contacts whose deletion should succeed; the refused ones must
    // never get as far as a request.
    seedContacts(Json::array({{{"_id", "o1"}, {"type", {18}}}, {{"_id", "s2"}, {"type", {1}}}}));
    auto h = makeHolder();
    const std::size_t before = serviceRequests(scope).size();
    struct Refused {
        db::Contact contact;
        std::int64_t kind;
    } refused[] = {{seller, 1}, {guard, 17}};
    for (const Refused &r : refused) {
        toasts.clear();
        const int at = emitted;
        // A refusal raises a toast and publishes no state, so this cannot go through send.
        h->add(RemoveContact{r.contact, 0, r.kind});
        // The short wait gives a wrongly published state time to arrive before the count is
        // compared.
        QTest::qWait(30);
        EXPECT_EQ(toasts, QStringList{"!" + kContactHasFiles});
        EXPECT_EQ(emitted, at);
    }
    // An unchanged number of requests shows that both refusals were decided locally.
    EXPECT_EQ(serviceRequests(scope).size(), before);

    // The miscellaneous one goes without a count, though a file names it.
    ASSERT_TRUE(send(*h, RemoveContact{other, 0, 18}));
    EXPECT_TRUE(h->state().column(18).empty());
    EXPECT_FALSE(contactBox().get(other.id));
    // Files in the recycle bin do not hold a contact.
    ASSERT_EQ(h->state().column(1).size(), 2u);
    // The event carries the row's index besides the contact, so the index is looked up and does
    // not depend on how the two names sort.
    const int index = h->state().column(1)[0].id == binnedOnly.id ? 0 : 1;
    ASSERT_TRUE(send(*h, RemoveContact{binnedOnly, index, 1}));
    EXPECT_EQ(h->state().column(1).size(), 1u);
    EXPECT_EQ(h->state().column(1)[0].id, seller.id);

    // A refused delete on the service keeps the row.
    const db::Contact unknown = storeContact("nowhere", "ناشناس", {"18"});
    // The contact was stored without the holder knowing. An empty search reads the columns again
    // and brings it in.
    ASSERT_TRUE(send(*h, SearchContacts{QString()}));
    const int at = emitted;
    h->add(RemoveContact{unknown, 0, 18});
    // This error comes from the failed request and is collected in shown, not in the holder's own
    // toasts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 10000));
    QTest::qWait(30);
    EXPECT_EQ(emitted, at);
    EXPECT_EQ(h->state().column(18).size(), 1u);
}

// A row is replaced only if the contact at the given index is the one named by the event. The new
// values come from the store, not from the event.
TEST_F(ContactHolderTest, UpdatedAndAddedContactsTakeTheirPlaces) {
    const db::Contact a = storeContact("o1", "الف", {"18"});
    storeContact("o2", "ب", {"18"});
    auto h = makeHolder();
    db::Contact renamed = a;
    renamed.fullName = QStringLiteral("الف تازه");
    contactBox().put(renamed);
    // The wrong row is left alone; the right one is read again.
    ASSERT_TRUE(send(*h, ContactUpdated{a, 1, 18}));
    EXPECT_EQ(nameAt(h->state(), 18, 0), QStringLiteral("الف"));
    // The event still carries the old name; the new one can reach the row only by reading the
    // contact again.
    ASSERT_TRUE(send(*h, ContactUpdated{a, 0, 18}));
    EXPECT_EQ(nameAt(h->state(), 18, 0), QStringLiteral("الف تازه"));
    const db::Contact c = storeContact("o3", "پ", {"18"});
    ASSERT_TRUE(send(*h, ContactAdded{c}));
    EXPECT_EQ(h->state().column(18).size(), 3u);
    // پ follows ب in the Persian alphabet, so the added contact is expected in the third row.
    EXPECT_EQ(nameAt(h->state(), 18, 2), QStringLiteral("پ"));
}

// ---- The form ----

class ContactFormTest : public ContactHolderTest {
protected:
    // The form tests type and paste into focused fields, so the host must really be on screen
    // before a test begins. The base runs first because it sets up the account and the store.
    void SetUp() override {
        ContactHolderTest::SetUp();
        host = std::make_unique<QWidget>();
        host->setLayoutDirection(Qt::RightToLeft);
        host->resize(900, 700);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    void TearDown() override {
        // The host takes the form with it while formHolder is still alive, which matters because
        // the form's save callback holds a plain pointer to that holder. Deletions put off with
        // deleteLater are then carried out here, as no event loop follows to do it.
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opens the form as a dialog over the host and returns the form inside it. Without a contact
    // it makes a new one, with a contact it edits that one. Saved contacts and toasts are
    // collected in the fixture for the test to check.
    ContactFormView *open(std::optional<db::Contact> contact, bool showJob) {
        ContactFormInputs in;
        in.contact = std::move(contact);
        in.showJob = showJob;
        in.onSaved = [this](const db::Contact &c) { saved.push_back(c); };
        in.toast = [this](const QString &text, bool error) { toasts << (error ? "!" : "") + text; };
        // The holder must exist before the save callback below takes its pointer, and it stays in
        // the fixture so that it outlives the dialog. Opening a second form replaces it, so the
        // first form must not be used after that.
        formHolder = makeHolder();
        in.save = [h = formHolder.get()](ContactFields fields, std::optional<QString> serverId) {
            return h->saveContact(std::move(fields), std::move(serverId));
        };
        dialog = showContactForm(host.get(), std::move(in));
        return contactFormOf(dialog);
    }
    // Sends one key at a time, so the field's formatter runs after each character. Pasting hands
    // it the whole text in one edit and can give a different result.
    static void type(AppTextField *field, const QString &text) {
        field->lineEdit()->setFocus();
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), text);
    }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<ContactListHolder> formHolder;
    // Turns null when the dialog is deleted, so a test can look at it after a save without
    // touching a dead widget.
    QPointer<SearchDialog> dialog;
    std::vector<db::Contact> saved;
};

TEST_F(ContactFormTest, MobileFieldsKeepNumberRunsAndTheFirstIsNeeded) {
    ContactFormView *form = open(std::nullopt, true);
    ASSERT_TRUE(form);
    EXPECT_EQ(dialog->options().title, kNewContactTitle);
    // Pasted at once, the runs and the sign before the last stay; typed one by one, a lone
    // sign is no run yet and drops out.
    form->mobileField()->lineEdit()->setFocus();
    // The runs here are 12, 34 and -5; the space and the letters fall away and the rest joins to
    // 1234-5.
    QGuiApplication::clipboard()->setText(QStringLiteral("12 34-5 ab"));
    QTest::keySequence(form->mobileField()->lineEdit(), QKeySequence::Paste);
    EXPECT_EQ(form->mobileField()->text(), QStringLiteral("1234-5"));
    type(form->mobileField(), QStringLiteral("12 34-5 ab"));
    EXPECT_EQ(form->mobileField()->text(), QStringLiteral("12345"));
    form->mobile2Field()->lineEdit()->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("۰۹۱۲"));
    QTest::keySequence(form->mobile2Field()->lineEdit(), QKeySequence::Paste);
    // Persian digits are not turned into ASCII ones on the way in; they are dropped, which leaves
    // the field empty.
    EXPECT_EQ(form->mobile2Field()->text(), QString());

    const std::size_t before = serviceRequests(scope).size();
    form->mobileField()->setText(QString());
    runTask(form->submit());
    // The text carries no "!", so the missing number is raised as a plain notice and not as an
    // error.
    EXPECT_EQ(toasts, QStringList{kFirstMobileNeeded});
    // The check comes before the request: nothing is sent, and the form stays open for the number
    // to be entered.
    EXPECT_EQ(serviceRequests(scope).size(), before);
    EXPECT_TRUE(dialog && !dialog->isClosing());
}

// Fields left blank must arrive as empty texts, while a value that no contact supplied arrives as
// null.
TEST_F(ContactFormTest, ANewContactSendsEmptyTextsAndClosesWithTheStoredOne) {
    ContactFormView *form = open(std::nullopt, true);
    ASSERT_TRUE(form);
    form->mobileField()->setText(QStringLiteral("09120001111"));
    // The save is started but not waited for, so the form is caught in the middle of it.
    auto first = form->submit();
    // A second tap while the first save runs does nothing.
    EXPECT_TRUE(form->busy());
    // The second submit is run to its end first. A single request afterwards shows that it
    // returned without sending anything.
    runTask(form->submit());
    runTask(std::move(first));
    ASSERT_EQ(requestsTo("/v1/contact").size(), 1u);
    const Json body = requestsTo("/v1/contact").back()["body"];
    EXPECT_EQ(body["name_family"], "");
    EXPECT_EQ(body["mobile_2"], "");
    EXPECT_EQ(body["job"], "");
    EXPECT_EQ(body["address"], "");
    EXPECT_TRUE(body["phone_1"].is_null());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].mobile, QStringLiteral("09120001111"));
    // By now the dialog may be deleted already or still be on its way out; both count as closed.
    EXPECT_TRUE(!dialog || dialog->isClosing());
}

// Hiding the job field must not clear the job. The values that the user cannot see are taken from
// the contact being edited and sent back unchanged.
TEST_F(ContactFormTest, AnEditWithTheJobHiddenKeepsJobAndPhones) {
    // The service has to know c1 as well, since an edit of an unknown contact would be refused.
    seedContacts(Json::array({{{"_id", "c1"}, {"type", {1}}}}));
    db::Contact c = storeContact("c1", "قدیمی", {"1"}, "0912");
    c.job = QStringLiteral("مهندس");
    c.phone = QStringLiteral("021-1");
    // The job and the phone are set after the first store, so the contact is put again; its id is
    // set, which makes this an update and not a second row.
    contactBox().put(c);
    ContactFormView *form = open(c, false);
    ASSERT_TRUE(form);
    EXPECT_EQ(dialog->options().title, kEditContactTitle);
    EXPECT_FALSE(form->jobField()->isVisible());
    form->nameField()->setText(QStringLiteral("تازه"));
    runTask(form->submit());
    const Json body = requestsTo("/v1/contact/c1").back()["body"];
    EXPECT_EQ(body["job"], "مهندس");
    EXPECT_EQ(body["phone_1"], "021-1");
    // The contact has no second phone, and that absence is sent as null.
    EXPECT_TRUE(body["phone_2"].is_null());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].fullName, QStringLiteral("تازه"));
}

// After a refused save the user must be able to try again: the dialog stays open, busy is cleared
// and the typed values are kept.
TEST_F(ContactFormTest, AFailedSaveKeepsTheFormAndItsValues) {
    failContacts(QStringLiteral("ذخیره نشد"));
    ContactFormView *form = open(std::nullopt, true);
    ASSERT_TRUE(form);
    form->nameField()->setText(QStringLiteral("نام"));
    form->mobileField()->setText(QStringLiteral("0912"));
    runTask(form->submit());
    EXPECT_TRUE(saved.empty());
    // Ends the test here if the dialog is gone, as the next line would call through a null
    // pointer.
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isClosing());
    EXPECT_FALSE(form->busy());
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("نام"));
    EXPECT_TRUE(shown.contains(QStringLiteral("ذخیره نشد")));
}

// ---- The screen in the desktop shell ----

class ContactScreenTest : public ContactHolderTest {
protected:
    // Navigation and the page builder are registered before the shell is made, because the shell
    // builds its pages through them.
    void SetUp() override {
        ContactHolderTest::SetUp();
        kelvaro::test::useNavigation(&app::shellNavigation());
        // The builder is registered by route name outside this fixture and captures it, so
        // TearDown has to take it out again before the fixture goes.
        app::setRoutePageBuilder(QStringLiteral("contact_list"), [this](const app::RouteState &) -> QWidget * {
            // Each page gets a holder of its own and takes over its ownership.
            return new ContactListPage(makeHolder());
        });
        shell = std::make_unique<DesktopShell>(
            panel, [](DesktopPagePanel &, const QString &id, const QString &location, QWidget *parent) -> QWidget * {
                return app::buildRoutes(location, id, parent);
            });
        shell->setLayoutDirection(Qt::RightToLeft);
        shell->resize(1100, 750);
        shell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    }
    void TearDown() override {
        // The shell goes first, so its pages are destroyed while navigation and the page builder
        // are still in place.
        shell.reset();
        app::setRoutePageBuilder(QStringLiteral("contact_list"), {});
        kelvaro::test::useNavigation(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opens the contact book as a desktop page and waits until it is visible. It keeps the id of
    // the desktop page for router() and returns null when the page does not appear in time, so
    // callers assert the result.
    ContactListPage *openBook() {
        pageId = panel.addDesktopPage(QStringLiteral("/contact_list"), {}, QStringLiteral("icon"),
                                      QStringLiteral("contacts"), QStringLiteral("دفترچه تلفن"),
                                      QStringLiteral("contact_list"));
        ContactListPage *page = nullptr;
        if (!QTest::qWaitFor([&] { return (page = shell->findChild<ContactListPage *>()) && page->isVisible(); }, 10000))
            return nullptr;
        return page;
    }
    // Finds the router of the book's desktop page by its tab id. It searches afresh on each call
    // and returns null when there is none, which the waiting conditions check before using it.
    app::Router *router() {
        for (auto *r : shell->findChildren<app::Router *>())
            if (r->tabId() == pageId) return r;
        return nullptr;
    }

    // Declared before the shell that is built on it, so it is destroyed after the shell.
    DesktopPagePanel panel;
    std::unique_ptr<DesktopShell> shell;
    QString pageId;
};

TEST_F(ContactScreenTest, RowsOpenTheirFilesOrTheirFormAndScrollingReadsMore) {
    sellers(120);
    const db::Contact guard = storeContact("g1", "نگهبان برج", {"17"}, "09121110005");
    storeContact("o1", "متفرقه", {"18"}, "09121110007");
    ContactListPage *page = openBook();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->items(0).size(), 50u);

    // Scrolling the sellers to their end reads the next 50.
    QScrollBar *bar = page->columnArea(0)->verticalScrollBar();
    // The bar has no range until the rows are laid out; setting it earlier would move nothing and
    // start no read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 5000));
    bar->setValue(bar->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->items(0).size() >= 100u; }, 5000));

    // A guard's row opens the files it guards, titled with its name.
    ASSERT_EQ(page->items(4).size(), 1u);
    QTest::mouseClick(page->items(4)[0], Qt::LeftButton);
    // router() is checked for null inside the condition, since this runs repeatedly while the page
    // is being opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return router() && router()->currentPath() == "/file_list"; }, 5000));
    // The opened page holds its argument as JSON in a label, which lets the test read the filters
    // that the row passed on.
    auto *argument = router()->currentPage()->findChild<QLabel *>(QStringLiteral("routeArgument"));
    ASSERT_TRUE(argument);
    const Json args = Json::parse(argument->text().toStdString());
    EXPECT_EQ(args["page_title"], "فایل های نگهبان برج");
    EXPECT_EQ(args["filters"][0]["key"], "guard_id");
    // The filter uses the contact's id in the local store, written as text, and not its server id
    // g1.
    EXPECT_EQ(args["filters"][0]["value"]["value_1"], std::to_string(guard.id));
    EXPECT_EQ(args["filters"][1]["value"], (Json{{"value_1", "1"}, {"value_2", "16"}}));
    EXPECT_EQ(args["filters"][2]["key"], "ignore_delete");
    EXPECT_EQ(args["is_filtered"], true);
    EXPECT_EQ(args["lottie_animation"], "");
    // Back on the book, its rows are as they were.
    ASSERT_TRUE(router()->pop());
    ASSERT_TRUE(QTest::qWaitFor([&] { return router()->currentPath() == "/contact_list"; }, 5000));

    // A miscellaneous row opens its form with the job shown.
    QTest::mouseClick(page->items(5)[0], Qt::LeftButton);
    SearchDialog *form = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (form = shell->findChild<SearchDialog *>()) != nullptr; }, 5000));
    EXPECT_EQ(form->options().title, kEditContactTitle);
    ASSERT_TRUE(contactFormOf(form));
    // isVisibleTo asks whether the field is hidden within the form, so the answer does not depend
    // on the dialog itself being on screen yet.
    EXPECT_TRUE(contactFormOf(form)->jobField()->isVisibleTo(contactFormOf(form)));
}

// Three rows fit the view, so no scroll will ever come. Reading on by scrolling alone would leave
// such a column waiting for its next page for good.
TEST_F(ContactScreenTest, AColumnThatEndsInsideItsViewReadsOnWithoutAScroll) {
    sellers(3);
    ContactListPage *page = openBook();
    ASSERT_TRUE(page);
    // Nothing to scroll: the next page is read at once (empty here, so the column is whole).
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page->holder()->hasMore(0); }, 5000));
    EXPECT_EQ(page->items(0).size(), 3u);
    // A maximum of 0 confirms that the read was not started by scrolling.
    EXPECT_EQ(page->columnArea(0)->verticalScrollBar()->maximum(), 0);
}

// In a small window every column shows its mobile numbers whole, and a search's results start
// at their first row whatever the columns were scrolled to.
TEST_F(ContactScreenTest, InASmallWindowNumbersShowWholeAndASearchStartsAtTheTop) {
    // Each mobile number is 0912111 and four digits, eleven in all, so the test uses numbers of
    // full length.
    for (int i = 1; i <= 60; ++i)
        storeContact(QStringLiteral("s%1").arg(i), QStringLiteral("n%1").arg(i, 3, 10, QChar('0')), {"1"},
                     QStringLiteral("0912111%1").arg(i, 4, 10, QChar('0')));
    // One contact for each of the other five columns, so that together with the sellers no column
    // is empty.
    const char *kinds[] = {"2", "6", "5", "17", "18"};
    for (const char *kind : kinds)
        storeContact(QStringLiteral("k%1").arg(QLatin1String(kind)), QStringLiteral("شخص"), {kind}, "09358887766");
    // The size is set before the book opens, so its columns are laid out narrow from the start.
    shell->resize(800, 600);
    ContactListPage *page = openBook();
    ASSERT_TRUE(page);
    QScrollBar *bar = page->columnArea(0)->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 5000));
    for (int column = 0; column < kContactColumnCount; ++column) {
        ASSERT_FALSE(page->items(column).empty()) << column;
        for (ContactListItem *item : page->items(column)) {
            auto *mobile = item->findChild<AppText *>(QStringLiteral("contactMobile"));
            ASSERT_TRUE(mobile);
            // A shortened text would show something other than its full text, so equality means
            // that the whole number is visible.
            EXPECT_EQ(mobile->shownLine(), mobile->fullText()) << column;
        }
    }

    // Scrolled a little (short of reading more): a search whose first rows are those already
    // shown still starts at its first row.
    bar->setValue(std::min(60, bar->maximum()));
    // Without a real offset the check at the end would pass even if the search never moved the
    // bar.
    ASSERT_GT(bar->value(), 0);
    page->searchInput()->lineEdit()->setText(QStringLiteral("n0"));
    // All sixty sellers match n0, so their first rows stay the same and cannot show that the
    // search ran. The other columns hold a name without it, and the second one becoming empty is
    // the sign.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->items(1).empty() && !page->items(0).empty(); }, 5000));
    // Lets pending layout and scroll events run before the position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
}

// Uses the right mouse button. A seller's row opens a dialog, while a miscellaneous row goes
// straight to a sheet with two buttons.
TEST_F(ContactScreenTest, AHeldRowOffersEditAndDeleteAndTheOtherKindAsksAtOnce) {
    storeContact("s1", "فروشنده", {"1"});
    storeContact("o1", "متفرقه", {"18"});
    ContactListPage *page = openBook();
    ASSERT_TRUE(page);
    QTest::mouseClick(page->items(0)[0], Qt::RightButton);
    SearchDialog *menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = shell->findChild<SearchDialog *>()) != nullptr; }, 5000));
    menu->close();
    // Waits for the dialog to be really gone, so that the second click does not land while it
    // still covers the page.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell->findChild<SearchDialog *>() == nullptr; }, 5000));
    QTest::mouseClick(page->items(5)[0], Qt::RightButton);
    SheetRoute *sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = shell->findChild<SheetRoute *>()) != nullptr; }, 5000));
    EXPECT_EQ(appSheetButtons(sheet).size(), 2);
}

TEST_F(ContactScreenTest, APageResultReachesItsOwnerOnceOrNotAtAll) {
    ContactListPage *page = openBook();
    ASSERT_TRUE(page);
    // calls is how often the owner should hear back, and valid tells whether the value 7 came
    // along. Leaving without a result still reports once, with an invalid value; an owner that is
    // gone hears nothing.
    struct Case {
        const char *what;
        std::function<void(QWidget *opened, QWidget *owner)> close;
        int calls;
        bool valid;
    } cases[] = {
        {"with a result", [](QWidget *opened, QWidget *) { closePageWithResult(opened, QVariant(7)); }, 1, true},
        {"without one", [this](QWidget *, QWidget *) { router()->pop(); }, 1, false},
        {"after its owner went", [this](QWidget *, QWidget *owner) { delete owner; router()->pop(); }, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own small owner inside the page, so deleting it ends the wait without
        // destroying the book.
        auto *owner = new QWidget(page);
        int calls = 0;
        bool valid = false;
        PageCallbacks callbacks;
        // The callback writes to locals of this loop pass by reference. The pass waits for the
        // page to close before it ends, so they are still alive when it runs.
        callbacks.onResult = [&](const QVariant &v) {
            ++calls;
            valid = v.isValid() && v.toInt() == 7;
        };
        ASSERT_TRUE(openPage(owner, QStringLiteral("file_list"), {{QStringLiteral("query"), QStringLiteral("{}")}},
                             std::move(callbacks)));
        QWidget *opened = router()->currentPage();
        c.close(opened, owner);
        EXPECT_TRUE(QTest::qWaitFor([&] { return router()->currentPath() == "/contact_list"; }, 5000));
        // Deletes the closed page now, so a second report sent on its destruction would be counted
        // too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(valid, c.valid);
        // In the case without calls the owner was deleted while closing; going on to the delete
        // below would free it twice.
        if (c.calls == 0) continue;
        delete owner;
    }

    // Closing the desktop page takes every wait along: nothing reaches a page that went first.
    int calls = 0;
    PageCallbacks callbacks;
    callbacks.onResult = [&](const QVariant &) { ++calls; };
    ASSERT_TRUE(openPage(page, QStringLiteral("file_list"), {{QStringLiteral("query"), QStringLiteral("{}")}},
                         std::move(callbacks)));
    // The opened page becomes the owner of the next one, which builds a chain: the book waits for
    // the file list, and the file list waits for the map.
    app::RoutePage *first = router()->currentRoute();
    ASSERT_TRUE(first);
    int later = 0;
    PageCallbacks second;
    second.onResult = [&](const QVariant &) { ++later; };
    ASSERT_TRUE(openPage(first->page(), QStringLiteral("map"), {}, std::move(second)));
    // A guarded pointer, since the route is destroyed below and its end is what the test waits
    // for.
    QPointer<app::RoutePage> map = router()->currentRoute();
    ASSERT_TRUE(map && map != first);
    // Closing the desktop page destroys the whole chain at once. A callback run now could reach a
    // page that has already been destroyed, so both counts must stay 0.
    panel.closeDesktopPage(pageId);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QTest::qWaitFor([&] { return map.isNull(); }, 5000));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(later, 0);
}

}  // namespace
