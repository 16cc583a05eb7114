#pragma once
// LoginHolder: from a mobile number through the one-time code and the account choice to a
// signed-in account, then to the initial synchronisation or the home desk.
//
//   LoginHolder c(makeLoginContext(hub, local, socket));
//   c.add(LoginStarted{});  … c.add(AccountChosen{…});
//   c.state().status == LoginStatus::navigateToCloud
//
// Outside records that cannot be read end their handler (the holder reports it) and the page
// keeps its last state; the failure hook shows the text of a failed read.

#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>

#include "common/state_holder.h"
#include "platform/device_description.h"
#include "features/login/login_events.h"
#include "data/sync/account_service.h"
#include "data/sync/login_service.h"
#include "features/login/login_state.h"

namespace kelvaro::login {

inline const QString kInvalidMobileText = QStringLiteral("تلفن همراه وارد شده معتبر نمی باشد!");
inline const QString kCodeResentText = QStringLiteral("کد تایید مجدد برای شما ارسال شد");

// What the controller is made from.
struct LoginContext {
    ApiHub *hub = nullptr;
    sync::LocalStore *localStore = nullptr;
    sync::SocketHolder *socketHolder = nullptr;
    // The kit's toast (text, error look); the page fills it.
    std::function<void(const QString &, bool)> showToast;
    // Takes the keyboard focus from the input that has it.
    std::function<void()> releaseFocus;
    // The client description sent with the login; by default from the device's description.
    std::function<QCoro::Task<Json>()> clientDescription;
    // The home-screen widget channel; nothing answers it on the desktop.
    std::function<void(const QString &id, const QString &data)> saveWidgetData;
    std::function<void()> updateHomeWidget;
    // Runs after every successful login (the shell forgets the previous user's channel).
    std::function<void()> loggedIn;
    // The pause between one view leaving and the next coming in.
    std::chrono::milliseconds stepDelay{320};
};

// The context with the default device description and widget channel.
LoginContext makeLoginContext(ApiHub &hub, sync::LocalStore &local, sync::SocketHolder &socket);
// describeDevice, then the client description built from it.
QCoro::Task<Json> deviceClientDescription(platform::DeviceFactsSource facts = platform::readDeviceFacts);

// The login body of an account choice, keys in the order the service reads them.
Json buildLoginBody(const AccountChosen &choice, const Json &clientDescription);

class LoginHolder : public StateHolder<LoginHolder, LoginState, LoginStarted, MobileSubmitted,
                                           MobileChanged, CodeSubmitted, CodeResendRequested,
                                           MobileEditRequested, LoginCancelled, AccountChosen> {
    Q_OBJECT
public:
    explicit LoginHolder(LoginContext context, QObject *parent = nullptr);

    QCoro::Task<> handle(const LoginStarted &e);
    QCoro::Task<> handle(const MobileSubmitted &e);
    void handle(const MobileChanged &e);
    QCoro::Task<> handle(const CodeSubmitted &e);
    QCoro::Task<> handle(const CodeResendRequested &e);
    QCoro::Task<> handle(const MobileEditRequested &e);
    void handle(const LoginCancelled &e);
    QCoro::Task<> handle(const AccountChosen &e);

private:
    void toast(const QString &text, bool error = false) const;
    void releaseFocus() const;
    QCoro::Task<> pause();
    void failedRead();
    template <class T>
    QCoro::Task<T> guarded(QCoro::Task<T> request);
    // Only the buttons usable again.
    void stopLoading();

    LoginContext context_;
    sync::LoginService loginService_;
};

}  // namespace kelvaro::login
