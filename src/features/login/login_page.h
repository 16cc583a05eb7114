#pragma once
// The page of the route `login`: the mobile number, the one-time code and the account choice,
// each in a panel that slides up from the bottom over the logo; replaced by the home desk or
// the initial synchronisation when the controller says so.

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

#include "common/widgets/small_controls.h"
#include "features/login/login_holder.h"

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace kelvaro {
class AppText;
class DigitCodeBoxes;
}  // namespace kelvaro

namespace kelvaro::login {

inline const QString kTermsUrlSetting = QStringLiteral("terms_url");
inline const QString kDefaultTermsUrl = QStringLiteral("https://kelvaro.ir/terms");

enum class LoginDestination { homeDesk, initialSync };
// The destination a status leads to; none while the login views are shown.
std::optional<LoginDestination> destinationOf(LoginStatus status);

// What the page asks of the shell around it.
struct LoginPageHooks {
    // The page body after the login: the home desk (with its door) or the initial synchronisation.
    std::function<QWidget *(LoginDestination, QWidget *parent)> buildDestination;
    // The desktop page panel back to its one desk page (an account chosen in add-account mode).
    std::function<void()> resetDesktopPages;
    // The desktop taskbar slides in again (the account choice's "بازگشت").
    std::function<void()> showTaskbar;
};

// Counts 59 … 0 after a tap and is ready again 60 s later.
class ResendCodeLink : public Tappable {
    Q_OBJECT
public:
    explicit ResendCodeLink(QWidget *parent = nullptr);
    int counter() const { return counter_; }
    QString text() const;
    std::function<void()> onResend;
    // One second between ticks; tests shorten it.
    std::chrono::milliseconds tickInterval{1000};
    QSize sizeHint() const override;

signals:
    void counterChanged(int counter);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void tick();

    int counter_ = 60;
    QTimer timer_;
};

// The panel a view sits in: 600 wide, centred at the bottom, rounded top corners.
class LoginPanel : public QWidget {
    Q_OBJECT
public:
    explicit LoginPanel(QWidget *parent = nullptr);
    QVBoxLayout *column() const { return column_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *column_;
};

class LoginView;

class LoginPage : public QWidget {
    Q_OBJECT
public:
    LoginPage(LoginContext context, bool addAccount, LoginPageHooks hooks = {}, QWidget *parent = nullptr);
    ~LoginPage() override;

    LoginHolder &controller() { return *controller_; }
    LoginView *loginView() const { return view_; }
    // The page body that replaced the login views, none before.
    QWidget *destination() const { return destination_; }

private:
    void render();

    std::unique_ptr<LoginHolder> controller_;
    LoginPageHooks hooks_;
    QStackedLayout *stack_;
    LoginView *view_;
    QPointer<QWidget> destination_;
};

// Draws from the controller's state only.
class LoginView : public QWidget {
    Q_OBJECT
public:
    LoginView(LoginHolder &controller, LoginPageHooks &hooks, QWidget *parent = nullptr);

    void render(const LoginState &state);

    DigitCodeBoxes *mobileBoxes() const { return mobileBoxes_; }
    DigitCodeBoxes *codeBoxes() const { return codeBoxes_; }
    AppButton *mobileButton() const { return mobileButton_; }
    AppButton *codeButton() const { return codeButton_; }
    ResendCodeLink *resendLink() const { return resend_; }
    LoginPanel *mobilePanel() const { return mobilePanel_; }
    LoginPanel *codePanel() const { return codePanel_; }
    LoginPanel *choicePanel() const { return choicePanel_; }
    // The rows of the account choice, accounts first.
    QList<Tappable *> choiceRows() const;
    // Where the logo is drawn: in the space above the panels, so none of them covers it.
    QRect logoRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Slide {
        LoginPanel *panel = nullptr;
        double bottom = 0;  // the bottom offset: -10 in view, -600 … out of sight
        double hidden = 0;
        bool shown = false;
        QVariantAnimation *animation = nullptr;
    };
    void buildMobile();
    void buildCode();
    void buildChoice();
    void fillChoice(const LoginState &state);
    void slide(Slide &s, bool shown);
    void place(const Slide &s);
    // The account choice as high as its rows ask, but never up over the logo.
    void fitChoiceHeight();

    LoginHolder &controller_;
    LoginPageHooks &hooks_;
    Slide mobile_, code_, choice_;
    LoginPanel *mobilePanel_ = nullptr, *codePanel_ = nullptr, *choicePanel_ = nullptr;
    DigitCodeBoxes *mobileBoxes_ = nullptr, *codeBoxes_ = nullptr;
    AppButton *mobileButton_ = nullptr, *codeButton_ = nullptr;
    AppButton *mobileBack_ = nullptr, *choiceBack_ = nullptr;
    AppText *codeTitle_ = nullptr;
    ResendCodeLink *resend_ = nullptr;
    QScrollArea *rowsArea_ = nullptr;
    QWidget *rows_ = nullptr;
    int choiceHeight_ = 0;
    LoginState shownState_;
    bool firstRender_ = true;
    QPixmap line_, logo_;
};

}  // namespace kelvaro::login
