// The public-district picker against the stand-in service over loopback: one fetch per
// opening, the Persian-digit filter, selection, creation and the creations and answers that fail.

#include <gtest/gtest.h>

#include <QDir>
#include <QScrollArea>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include "account_fixture.h"
#include "common/widgets/chat/chat_text_block.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "features/shared/listing/public_district_picker.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Drives a real picker dialog with mouse clicks and typed text, then checks three things: the
// picker's own state, the district handed back to the caller, and the requests the service
// recorded. A test sets the service's data or a fixed answer first, because open() starts the
// fetch and returns only once it has ended. The two callbacks passed in open() fill selected and
// created, so a test can tell a chosen district from a new one. The log pointer is global because
// a Qt message handler is a plain function and can hold no state.
QStringList *capturedLog = nullptr;
// Takes messages of every level and drops them while no list is set. While it is installed, Qt's
// default output gets nothing.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &text) {
    if (capturedLog) capturedLog->append(text);
}

Json district(const std::string &id, const std::string &city, const std::string &title) {
    return Json{{"_id", id},
                {"city_ref", city},
                {"title", title},
                {"status", 1},
                {"created_at", 1704067200000},
                {"updated_at", 1704067200000}};
}

class PickerTest : public AccountTest {
protected:
    // The window must be exposed before a test starts, since the tests click on widgets and check
    // their visibility.
    void SetUp() override {
        AccountTest::SetUp();
        setNightMode(false);
        storeAccount(independentAccount());
        host = std::make_unique<QWidget>();
        host->setLayoutDirection(Qt::RightToLeft);
        host->resize(800, 600);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    void TearDown() override {
        // The handler goes first: the list it appends to is a local of the test body, and
        // destroying the widgets below may still log.
        qInstallMessageHandler(nullptr);
        capturedLog = nullptr;
        host.reset();
        // deleteLater only takes effect when its event is delivered. No event loop runs after the
        // test, so the pending deletions are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // byCity maps a city id to its array of districts. It has to be set before open(), which
    // fetches once.
    void seed(const Json &byCity) {
        serviceControl(scope, "POST", "/__state", {{"data", {{"public_districts", byCity}}}});
    }

    // Opens a picker for the city and waits until its first fetch has ended.
    PublicDistrictPickerView *open(const QString &cityId) {
        // A new picker for each opening, so fetched, searchText and createMode start afresh. The
        // results of an earlier opening are cleared with it.
        picker = std::make_shared<PublicDistrictPicker>();
        selected.clear();
        created.clear();
        initDistrictPicker(
            *picker, cityId, {}, [this](const sync::PublicDistrict &d) { created.push_back(d); },
            [this](const sync::PublicDistrict &d) { selected.push_back(d); });
        dialog = showDistrictPickerDialog(picker, host.get(), ListingHolder(&hub, &local, nullptr));
        EXPECT_TRUE(dialog);
        if (!dialog) return nullptr;
        // Three conditions, since the opening animation and the fetch end independently. A failed
        // fetch must also set fetched and clear busy, or this wait would time out.
        EXPECT_TRUE(waitUntil([&] { return dialog->progress() >= 1.0 && picker->fetched && !picker->busy; }));
        // Null if the dialog's content is of another type, so callers assert the view before using
        // it.
        return qobject_cast<PublicDistrictPickerView *>(dialog->content());
    }

    static QStringList rowTitles(PublicDistrictPickerView *view) {
        QStringList out;
        if (!view->list()->widget()) return out;
        for (MenuRow *row : view->list()->widget()->findChildren<MenuRow *>()) out << row->entry().label;
        return out;
    }

    // Counts over the whole test, not per opening: a second opening of the same city gives 2.
    std::size_t fetchesOf(const std::string &path) { return requestsTo(path).size(); }

    std::unique_ptr<QWidget> host;
    std::shared_ptr<PublicDistrictPicker> picker;
    // Becomes null by itself once the dialog is deleted. After a click that closes it, the dialog
    // may be gone or still closing, so tests accept either.
    QPointer<SearchDialog> dialog;
    std::vector<sync::PublicDistrict> selected, created;
};

}  // namespace

TEST_F(PickerTest, OneFetchPerOpeningAndThePersianDigitFilter) {
    seed({{"c1",
           {district("pd1", "c1", "منطقه 22"), district("pd2", "c1", "منطقه ۲۲"),
            district("pd3", "c1", "ولنجک")}}});
    PublicDistrictPickerView *view = open(QStringLiteral("c1"));
    ASSERT_TRUE(view);
    EXPECT_EQ(dialog->options().title, QStringLiteral("انتخاب محله"));
    EXPECT_FALSE(dialog->searchInput());  // the picker's own field, not the dialog's
    EXPECT_EQ(view->height(), 500);
    EXPECT_EQ(rowTitles(view), (QStringList{"منطقه 22", "منطقه ۲۲", "ولنجک"}));

    view->searchInput()->lineEdit()->setText(QStringLiteral("۲۲"));
    // The typed ۲۲ is searched as 22, while titles are matched as stored. So pd1 matches and pd2,
    // whose own title has Persian digits, does not.
    EXPECT_EQ(rowTitles(view), QStringList{"منطقه 22"});
    EXPECT_EQ(picker->searchText, QStringLiteral("۲۲"));
    view->searchInput()->lineEdit()->clear();
    EXPECT_EQ(rowTitles(view).size(), 3);
    // Typing and clearing filtered the districts already held; neither sent a request.
    EXPECT_EQ(fetchesOf("/v1/public_district/c1"), 1u);
    const Json request = requestsTo("/v1/public_district/c1")[0];
    EXPECT_EQ(request["method"], "GET");
    EXPECT_EQ(request["headers"]["authorization"], "Bearer a1");

    // A row closes the dialog, then the selection reaches the caller.
    MenuRow *row = view->list()->widget()->findChildren<MenuRow *>()[2];
    // Index 2 is pd3, as the rows are found in the order rowTitles listed them above. The
    // selection is expected by the time the click returns.
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]._id, QStringLiteral("pd3"));
    EXPECT_TRUE(created.empty());
    EXPECT_TRUE(!dialog || dialog->isClosing());

    // A new opening fetches again.
    ASSERT_TRUE(open(QStringLiteral("c1")));
    EXPECT_EQ(fetchesOf("/v1/public_district/c1"), 2u);
}

// c9 is never seeded, so its list is empty. The add button works in two steps: the first click
// enters create mode, the second sends the title already typed in the search field.
TEST_F(PickerTest, CreatingInACityWithoutDistricts) {
    PublicDistrictPickerView *view = open(QStringLiteral("c9"));
    ASSERT_TRUE(view);
    EXPECT_TRUE(rowTitles(view).isEmpty());
    view->searchInput()->lineEdit()->setText(QStringLiteral("شهرک ۱"));
    EXPECT_TRUE(rowTitles(view).isEmpty());

    EXPECT_EQ(view->addButton()->icon(), AppIcon::plus);
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    EXPECT_TRUE(picker->createMode);
    EXPECT_EQ(view->addButton()->icon(), AppIcon::check);
    // The slot of the close button widens from 0 to 40 by animation, so its end is awaited.
    EXPECT_TRUE(waitUntil([&] { return view->closeSlot()->width() == 40; }));
    // The path is matched whole: the earlier GET to /v1/public_district/c9 does not count here,
    // only a creation would.
    EXPECT_TRUE(requestsTo("/v1/public_district").empty());

    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !created.empty(); }));
    EXPECT_EQ(created[0].title, QStringLiteral("شهرک 1"));  // digits made ASCII on the way
    EXPECT_EQ(created[0].city_ref, QStringLiteral("c9"));
    EXPECT_FALSE(created[0]._id.isEmpty());
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(!dialog || dialog->isClosing());
    const Json posts = requestsTo("/v1/public_district");
    ASSERT_EQ(posts.size(), 1u);
    // The raw text is compared, so the order of the keys and any extra field matter too.
    EXPECT_EQ(posts[0]["raw"].get<std::string>(), R"({"title":"شهرک 1","city_ref":"c9"})");
    // Still one: a creation does not fetch the list again.
    EXPECT_EQ(fetchesOf("/v1/public_district/c9"), 1u);
}

TEST_F(PickerTest, LeavingCreateModeByTheCloseButton) {
    PublicDistrictPickerView *view = open(QStringLiteral("c1"));
    ASSERT_TRUE(view);
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return view->closeSlot()->width() == 40; }));
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(picker->createMode);
    EXPECT_EQ(view->addButton()->icon(), AppIcon::plus);
    EXPECT_TRUE(waitUntil([&] { return view->closeSlot()->width() == 0; }));
    EXPECT_TRUE(requestsTo("/v1/public_district").empty());
}

TEST_F(PickerTest, FailedCreationsKeepTheDialogInCreateModeWithTheTypedTitle) {
    PublicDistrictPickerView *view = open(QStringLiteral("c1"));
    ASSERT_TRUE(view);
    QStringList log;
    capturedLog = &log;
    qInstallMessageHandler(captureLog);
    // Every case answers with HTTP 200, so the failure has to be found in the body. Only the
    // refusal has a message for the user, and only the _id that is a number instead of text is
    // logged.
    const struct {
        int status;
        Json body;
        bool logged;
        bool messageShown;
    } failures[] = {
        {200, {{"statusCode", 400}, {"message", "نام تکراری است"}}, false, true},  // refused
        {200, {{"data", {{"_id", 5}}}}, true, false},                              // fails the read
        {200, {{"data", nullptr}}, false, false},                                  // no district
    };
    view->searchInput()->lineEdit()->setText(QStringLiteral("جدید"));
    // This click only enters create mode. Each click in the loop is then a submission, which holds
    // only if the failure before it left the mode on.
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    for (const auto &f : failures) {
        SCOPED_TRACE(f.body.dump());
        log.clear();
        // Emptied on each pass, or the refusal's message would still be found when the later cases
        // expect none.
        shown.clear();
        serviceOverride(scope, "/v1/public_district", f.status, f.body);
        // The service keeps earlier requests, so each pass waits for one more than before: 0 to 1,
        // 1 to 2, then 2 to 3.
        const std::size_t before = requestsTo("/v1/public_district").size();
        QTest::mouseClick(view->addButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil(
            [&] { return requestsTo("/v1/public_district").size() == before + 1 && !picker->busy; }));
        // Gives a wrongly started closing or a late message time to appear after busy has cleared.
        QTest::qWait(20);
        EXPECT_TRUE(dialog && !dialog->isClosing());
        EXPECT_TRUE(picker->createMode);
        EXPECT_EQ(view->searchInput()->text(), QStringLiteral("جدید"));
        EXPECT_TRUE(view->list()->isVisible());
        EXPECT_TRUE(created.empty());
        EXPECT_TRUE(selected.empty());
        EXPECT_EQ(log.filter(QStringLiteral("answer not read")).size(), f.logged ? 1 : 0)
            << log.join('\n').toStdString();
        EXPECT_EQ(shown.contains(QStringLiteral("نام تکراری است")), f.messageShown);
    }
    // A blank title creates nothing.
    view->searchInput()->lineEdit()->setText(QStringLiteral("  "));
    const std::size_t before = requestsTo("/v1/public_district").size();
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    // There is no event to wait for when nothing should happen, so a short fixed wait gives a
    // stray request time to arrive.
    QTest::qWait(50);
    EXPECT_EQ(requestsTo("/v1/public_district").size(), before);
}

TEST_F(PickerTest, ADistrictAnswerThatFailsTheReadLeavesTheListAsItWas) {
    QStringList log;
    capturedLog = &log;
    qInstallMessageHandler(captureLog);
    // The first district is valid and the second has a number as its title. One bad entry drops
    // the whole answer, so pd1 is not listed either.
    serviceOverride(scope, "/v1/public_district/c1", 200,
                    {{"data", {district("pd1", "c1", "ونک"), {{"_id", "pd2"}, {"title", 7}}}}});
    PublicDistrictPickerView *view = open(QStringLiteral("c1"));
    ASSERT_TRUE(view);
    EXPECT_FALSE(picker->busy);
    EXPECT_TRUE(picker->allDistricts.empty());
    EXPECT_TRUE(rowTitles(view).isEmpty());
    // The handler was installed before open(), because the fetch and its log line both happen
    // inside it.
    EXPECT_EQ(log.filter(QStringLiteral("answer not read")).size(), 1);
    view->searchInput()->lineEdit()->setText(QStringLiteral("x"));
    EXPECT_EQ(fetchesOf("/v1/public_district/c1"), 1u);  // fetched stays set
}

TEST_F(PickerTest, TheCityIdIsOnePathSegment) {
    // An empty city id is still requested, with a path that ends in the slash.
    seed({{"", {district("pd0", "", "بدون شهر")}}});
    PublicDistrictPickerView *view = open(QString());
    ASSERT_TRUE(view);
    EXPECT_EQ(rowTitles(view), QStringList{"بدون شهر"});
    EXPECT_EQ(fetchesOf("/v1/public_district/"), 1u);

    // Unencoded, the slashes would add path segments, ? would start a query and # would cut off
    // the rest.
    ASSERT_TRUE(open(QStringLiteral("../../account/mine?x#y")));
    const Json all = serviceRequests(scope);
    const std::string last = all.back()["path"].get<std::string>();
    const std::string prefix = "/v1/public_district/";
    ASSERT_EQ(last.rfind(prefix, 0), 0u) << last;
    const std::string id = last.substr(prefix.size());
    EXPECT_EQ(id.find('/'), std::string::npos) << last;
    // Encoded once: the service reads back exactly the identifier that was asked for.
    EXPECT_EQ(QUrl::fromPercentEncoding(QByteArray::fromStdString(id)), QStringLiteral("../../account/mine?x#y"));
    EXPECT_EQ(all.back()["method"], "GET");
}

// Compares no pixels; it checks only that the pictures can be saved and that the picker reaches
// create mode.
TEST_F(PickerTest, Screenshot) {
    seed({{"c1",
           {district("pd1", "c1", "منطقه 22"), district("pd2", "c1", "ولنجک"),
            district("pd3", "c1", "الهیه")}}});
    // Under a real display each step stays up for a while, so the screen can be captured.
    const int hold = qEnvironmentVariableIntValue("KELVARO_SHOT_HOLD_MS");
    // save() does not create folders, so the folder has to exist before the first shot.
    QDir().mkpath(QStringLiteral(KELVARO_PICKER_SHOTS));
    const auto shot = [&](const char *name) {
        EXPECT_TRUE(host->grab().save(QStringLiteral(KELVARO_PICKER_SHOTS "/") + QLatin1String(name)));
        if (hold > 0) QTest::qWait(hold);
    };
    // A child of the host, so grab() includes it and the host deletes it. The picker opened later
    // is shown over it.
    auto *page = new QWidget(host.get());
    page->setGeometry(0, 0, 800, 600);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->addWidget(
        chatTextBlock(AppColors::text, 3,
                      QString::fromUtf8("برای بازدید با ۰۹۱۲۱۲۳۴۵۶۷ تماس بگیرید یا https://kelvaro.ir/p/ab12 "
                                        "را ببینید؛ نشانی ایمیل: info@kelvaro.ir"),
                      18));
    column->addWidget(chatTextBlock(AppColors::text, 2, QString::fromUtf8("متنی بلند ").repeated(40), 16));
    column->addStretch(1);
    page->show();
    QTest::qWait(50);
    shot("chat_text_links.png");

    PublicDistrictPickerView *view = open(QStringLiteral("c1"));
    ASSERT_TRUE(view);
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    view->searchInput()->lineEdit()->setText(QStringLiteral("منطقه"));
    // Waits for the close slot to reach full width, so the picture does not catch the animation
    // halfway.
    ASSERT_TRUE(waitUntil([&] { return view->closeSlot()->width() == 40; }));
    shot("district_picker.png");
}
