#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "common/widgets/app_text.h"
#include "common/widgets/digit_code_boxes.h"
#include "features/login/login_page.h"
#include "login_fixture.h"

namespace kelvaro::test {
namespace {

// Screenshots go to KELVARO_LOGIN_SHOTS when it names a folder.
void shoot(QWidget &page, const QString &name) {
    const QString folder = qEnvironmentVariable("KELVARO_LOGIN_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    page.grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
}

bool slidIn(const login::LoginPanel *panel) {
    const QWidget *page = panel->parentWidget();
    return panel->isVisible() && panel->y() + panel->height() == page->height() + 10;
}
bool slidOut(const login::LoginPanel *panel) {
    return !panel->isVisible();
}

void typeInto(DigitCodeBoxes *boxes, int from, const QString &digits) {
    for (int i = 0; i < digits.size(); ++i) QTest::keyClick(boxes->box(from + i), digits.at(i).toLatin1());
}

TEST_F(LoginTest, PageWalksFromTheNumberToTheSynchronisation) {
    login::LoginContext context = login::makeLoginContext(hub, local, socket);
    context.clientDescription = []() -> QCoro::Task<Json> { co_return kTestDevice; };
    context.showToast = [this](const QString &text, bool) { toasts.push_back(text); };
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
    EXPECT_EQ(codeTitle->fullText(), QStringLiteral("کد فعالسازی به شماره 09120000001 ارسال شد"));
    shoot(page, QStringLiteral("2-code"));

    // The last digit sends the code by itself.
    typeInto(view->codeBoxes(), 0, QStringLiteral("123456"));
    ASSERT_TRUE(waitUntil([&] { return slidIn(view->choicePanel()) && slidOut(view->codePanel()); }));
    ASSERT_EQ(view->choiceRows().size(), 1);
    shoot(page, QStringLiteral("3-choice"));

    QTest::mouseClick(view->choiceRows().at(0), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page.destination() != nullptr; }));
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
    for (int row = 0; row < 2; ++row) {
        int resets = 0;
        login::LoginContext context = login::makeLoginContext(hub, local, socket);
        context.clientDescription = []() -> QCoro::Task<Json> { co_return kTestDevice; };
        context.showToast = [](const QString &, bool) {};
        login::LoginPageHooks hooks;
        hooks.resetDesktopPages = [&] { ++resets; };
        hooks.buildDestination = [](login::LoginDestination, QWidget *parent) { return new QLabel(parent); };
        login::LoginPage page(std::move(context), true, hooks);
        page.resize(1100, 800);
        page.show();
        ASSERT_TRUE(waitUntil([&] { return page.loginView()->choiceRows().size() == 2; }));
        if (row == 1) {
            ASSERT_TRUE(waitUntil([&] { return slidIn(page.loginView()->choicePanel()); }));
            shoot(page, QStringLiteral("4-add-account-choice"));
        }
        QTest::mouseClick(page.loginView()->choiceRows().at(row), Qt::LeftButton);
        EXPECT_EQ(resets, 1) << row;
        ASSERT_TRUE(waitUntil([&] {
            const auto &s = page.controller().state();
            return !s.loading || s.status != login::LoginStatus::normal;
        }));
    }
}

}  // namespace
}  // namespace kelvaro::test
