/*
 * Shows the real login page and follows its panels from number to code to account choice. Panels
 * move by animation, so the tests wait until one has slid in, and mostly until the previous one is
 * gone, before they measure, click or take a picture. One test measures the layout at two window
 * sizes, one walks through the login with keys and mouse, and one chooses each row when adding an
 * account. The page gets its device description from kTestDevice and, where a test needs it, its
 * destination through hooks.
 */
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "cached_pictures.h"
#include "common/widgets/app_text.h"
#include "common/widgets/digit_code_boxes.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/toast.h"
#include "features/login/login_page.h"
#include "login_fixture.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

// Screenshots go to KELVARO_LOGIN_SHOTS when it names a folder.
void shoot(QWidget &page, const QString &name) {
    const QString folder = qEnvironmentVariable("KELVARO_LOGIN_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    page.grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
}

// A panel rests with its lower edge 10 pixels below the page. In a page 800 high, a panel of
// height 300 is in place at y = 510; at another y it is still moving.
bool slidIn(const login::LoginPanel *panel) {
    const QWidget *page = panel->parentWidget();
    return panel->isVisible() && panel->y() + panel->height() == page->height() + 10;
}
bool slidOut(const login::LoginPanel *panel) {
    return !panel->isVisible();
}

// Sends one key to each box, beginning at index from. The digits must be Latin ones, because
// toLatin1() has no character for Persian digits.
void typeInto(DigitCodeBoxes *boxes, int from, const QString &digits) {
    for (int i = 0; i < digits.size(); ++i) QTest::keyClick(boxes->box(from + i), digits.at(i).toLatin1());
}

// The member of three more agencies: four memberships make the tallest account choice.
void giveTheMemberMoreAgencies(const QString &scope) {
    const Json auth = serviceControl(scope, "GET", "/__auth");
    Json agents = auth.at("agents");
    // A copy, not a reference: push_back below may move the array's elements.
    const Json first = agents.at(0);
    for (int i = 1; i <= 3; ++i) {
        // Each copy differs from the first membership in the manager's id and business name alone,
        // so it still belongs to the same member.
        Json m = first;
        m["user_ref"]["_id"] = "u-manager-" + std::to_string(i);
        m["user_ref"]["business_name"] = "املاک شماره " + std::to_string(i);
        agents.push_back(m);
    }
    // The accounts are sent back unchanged along with the longer list, so that the auth section
    // stays complete.
    serviceControl(scope, "POST", "/__state",
                   {{"data", {{"auth", {{"accounts", auth.at("accounts")}, {"agents", agents}}}}}});
}

// Expresses the widget's rectangle in the ancestor's coordinates, the ones a toast's geometry uses
// when that ancestor is its host. The widget must be a descendant, as mapTo() requires.
QRect rectIn(const QWidget *widget, const QWidget *ancestor) {
    return {widget->mapTo(ancestor, QPoint(0, 0)), widget->size()};
}

// A toast on the page, once it has slid into place.
QPointer<ToastOverlay> settledToast(QWidget &page) {
    // The host must be set before showToast is called, since the toast is placed on it.
    kelvaro::test::useToastHost(&page);
    QPointer<ToastOverlay> toast =
        showToast(QStringLiteral("خطایی در ارتباط با سرور رخ داد (کد 101) و درخواست شما انجام نشد"), true);
    EXPECT_TRUE(toast);
    // The expectation above does not end the function, so a null toast has to leave here before
    // the wait uses it.
    if (!toast) return toast;
    EXPECT_TRUE(waitUntil([&] { return toast->started() && toast->bottomOffset() == 50; }));
    return toast;
}

TEST_F(LoginTest, PanelsLeaveTheLogoAndTheCodeBoxesClearAtBothWindowSizes) {
    giveTheMemberMoreAgencies(scope);
    // The default picture, served by the stand-in.
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(files.filePath(QStringLiteral("profile.png"))));
    serviceControl(scope, "POST", "/__state",
                   {{"data", {{"updates", {{"folder", files.path().toStdString()}}}}}});
    const QString defaultPicture = serviceBaseUrl(scope) + QStringLiteral("files/profile.png");
    // Set before the pages are built and removed after the loop, so that other tests do not see
    // it.
    qputenv("KELVARO_DEFAULT_PROFILE_PICTURE_URL", defaultPicture.toUtf8());
    // Declared outside the loop: the second size finds the picture already cached, which the
    // request count at the end relies on.
    const CachedPictures cache;

    // Each pass stops at the account choice without logging in, so the second size starts from the
    // same store as the first.
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        login::LoginContext context = login::makeLoginContext(hub, local, socket);
        context.clientDescription = []() -> QCoro::Task<Json> { co_return kTestDevice; };
        QWidget window;
        window.resize(size);
        // The window owns the page, and both go at the end of the pass.
        auto *page = new login::LoginPage(std::move(context), false, {}, &window);
        page->resize(size);
        window.show();
        auto *view = page->loginView();

        ASSERT_TRUE(waitUntil([&] { return slidIn(view->mobilePanel()); }));
        // The window is the host, not the page, so the rectangles compared with the toast are
        // mapped to the window.
        QPointer<ToastOverlay> toast = settledToast(window);
        ASSERT_TRUE(toast);
        EXPECT_TRUE(toast->atTop());
        EXPECT_TRUE(window.rect().contains(toast->geometry()));
        EXPECT_FALSE(toast->geometry().intersects(rectIn(view->mobileBoxes(), &window)));
        // Removed by hand, so that the next panel is measured with a toast of its own.
        delete toast;

        // The event goes straight to the holder: this test is about positions, and typing is
        // covered by the next one.
        page->controller().add(login::MobileSubmitted{QStringLiteral("09120000003")});
        ASSERT_TRUE(waitUntil([&] { return slidIn(view->codePanel()) && slidOut(view->mobilePanel()); }));
        toast = settledToast(window);
        ASSERT_TRUE(toast);
        EXPECT_FALSE(toast->geometry().intersects(rectIn(view->codeBoxes(), &window)));
        EXPECT_FALSE(toast->geometry().intersects(rectIn(view->codeButton(), &window)));
        shoot(window, QStringLiteral("toast-%1").arg(size.height()));
        delete toast;
        EXPECT_FALSE(view->logoRect().intersects(view->codePanel()->geometry()));

        page->controller().add(login::CodeSubmitted{QStringLiteral("123456")});
        ASSERT_TRUE(waitUntil([&] { return slidIn(view->choicePanel()) && slidOut(view->codePanel()); }));
        // One personal account and four memberships, the existing one and the three added above.
        ASSERT_EQ(view->choiceRows().size(), 5);
        const QRect logo = view->logoRect();
        EXPECT_TRUE(view->rect().contains(logo));
        EXPECT_FALSE(logo.intersects(view->choicePanel()->geometry()))
            << "logo " << logo.top() << ".." << logo.bottom() << ", panel from " << view->choicePanel()->y();
        // The whole panel is in the window: its title shows, the rows scroll inside it.
        EXPECT_GE(view->choicePanel()->y(), 0);
        shoot(window, QStringLiteral("choice-%1").arg(size.height()));

        // Nobody in the demo has a picture: every row shows the default one.
        const QList<ProfilePicture *> pictures = view->choicePanel()->findChildren<ProfilePicture *>();
        // The personal row has one picture and each of the four memberships two, which makes 9.
        ASSERT_EQ(pictures.size(), 1 + 2 * 4);
        for (ProfilePicture *p : pictures) EXPECT_EQ(p->networkAddress(), defaultPicture);
        // The address is known at once, but the picture arrives later, so the display is waited
        // for.
        EXPECT_TRUE(waitUntil([&] {
            return std::all_of(pictures.begin(), pictures.end(), [](ProfilePicture *p) {
                return p->shown() == ProfilePicture::Shown::networkPicture;
            });
        }));
    }
    qunsetenv("KELVARO_DEFAULT_PROFILE_PICTURE_URL");
    // The last host was a window that no longer exists.
    kelvaro::test::useToastHost(nullptr);
    // Eighteen pictures in two builds of the page, one address: fetched once, then from the cache.
    EXPECT_EQ(requestsTo("/files/profile.png").size(), 1u);
}

TEST_F(LoginTest, PageWalksFromTheNumberToTheSynchronisation) {
    login::LoginContext context = login::makeLoginContext(hub, local, socket);
    context.clientDescription = []() -> QCoro::Task<Json> { co_return kTestDevice; };
    context.showToast = [this](const QString &text, bool) { toasts.push_back(text); };
    // Declared before the page, because the hook writes to it by reference.
    std::vector<login::LoginDestination> destinations;
    login::LoginPageHooks hooks;
    hooks.buildDestination = [&](login::LoginDestination d, QWidget *parent) -> QWidget * {
        destinations.push_back(d);
        return new QLabel(QStringLiteral("destination"), parent);
    };
    login::LoginPage page(std::move(context), false, hooks);
    page.resize(1100, 800);
    page.show();
    auto *view = page.loginView();

    ASSERT_TRUE(waitUntil([&] { return slidIn(view->mobilePanel()); }));
    // The first two boxes are already filled, so typing starts at box 2 and the nine digits reach
    // box 10.
    EXPECT_EQ(view->mobileBoxes()->enteredCode(), QStringLiteral("09"));
    shoot(page, QStringLiteral("1-mobile"));

    typeInto(view->mobileBoxes(), 2, QStringLiteral("120000001"));
    QTest::mouseClick(view->mobileButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return slidIn(view->codePanel()) && slidOut(view->mobilePanel()); }))
        << "code " << view->codePanel()->y() << "+" << view->codePanel()->height() << " mobile "
        << view->mobilePanel()->isVisible() << " requests " << serviceRequests(scope).size() << " mobile "
        << page.controller().state().mobile.value_or(QString()).toStdString();
    EXPECT_TRUE(view->codeButton()->isButtonEnabled());
    EXPECT_EQ(view->resendLink()->counter(), 60);
    auto *codeTitle = view->findChild<AppText *>(QStringLiteral("codeTitle"));
    ASSERT_TRUE(codeTitle);
    // The title shows the complete number: the 09 already in the boxes followed by the typed
    // 120000001.
    EXPECT_EQ(codeTitle->fullText(), QStringLiteral("کد فعالسازی به شماره 09120000001 ارسال شد"));
    shoot(page, QStringLiteral("2-code"));

    // The last digit sends the code by itself.
    typeInto(view->codeBoxes(), 0, QStringLiteral("123456"));
    ASSERT_TRUE(waitUntil([&] { return slidIn(view->choicePanel()) && slidOut(view->codePanel()); }));
    ASSERT_EQ(view->choiceRows().size(), 1);
    shoot(page, QStringLiteral("3-choice"));

    QTest::mouseClick(view->choiceRows().at(0), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page.destination() != nullptr; }));
    // Comparing the whole list also shows that the destination was built just once. This account
    // has not been synchronised here, so it is the initial synchronisation.
    EXPECT_EQ(destinations, std::vector<login::LoginDestination>{login::LoginDestination::initialSync});
    EXPECT_TRUE(page.destination()->isVisible());
    EXPECT_EQ(bodiesOf("/v1/auth/login").at(0).value("user_id", ""), "u-independent");
}

TEST_F(LoginTest, ChoosingAnAccountInAddAccountModeResetsTheDesktopPagesForEveryRow) {
    // A member signed in, then the add-account choice: both rows reset the desktop pages.
    makeController();
    reachAccountChoice(QStringLiteral("09120000003"));
    addAndWait(login::AccountChosen{QStringLiteral("09120000003"), QStringLiteral("123456"),
                                    QStringLiteral("u-manager"), QStringLiteral("u-member")},
               2);
    // Each row gets a new page over the same store, because choosing a row uses the page up.
    for (int row = 0; row < 2; ++row) {
        int resets = 0;
        login::LoginContext context = login::makeLoginContext(hub, local, socket);
        context.clientDescription = []() -> QCoro::Task<Json> { co_return kTestDevice; };
        context.showToast = [](const QString &, bool) {};
        login::LoginPageHooks hooks;
        // Counts per page, as resets starts at 0 in each pass.
        hooks.resetDesktopPages = [&] { ++resets; };
        hooks.buildDestination = [](login::LoginDestination, QWidget *parent) { return new QLabel(parent); };
        login::LoginPage page(std::move(context), true, hooks);
        page.resize(1100, 800);
        page.show();
        // The rows are enough for the click, which is sent to the widget itself; only the pass
        // that takes a picture waits for the panel to arrive.
        ASSERT_TRUE(waitUntil([&] { return page.loginView()->choiceRows().size() == 2; }));
        if (row == 1) {
            ASSERT_TRUE(waitUntil([&] { return slidIn(page.loginView()->choicePanel()); }));
            shoot(page, QStringLiteral("4-add-account-choice"));
        }
        QTest::mouseClick(page.loginView()->choiceRows().at(row), Qt::LeftButton);
        // Checked straight after the click, before the login's outcome is waited for: the reset
        // belongs to the choice and not to a successful login.
        EXPECT_EQ(resets, 1) << row;
        // A refused login clears loading, while an accepted one leaves it set and changes the
        // status, so either one ends the wait. The page must not be destroyed before that.
        ASSERT_TRUE(waitUntil([&] {
            const auto &s = page.controller().state();
            return !s.loading || s.status != login::LoginStatus::normal;
        }));
    }
}

}  // namespace
}  // namespace kelvaro::test
