#include "features/login/login_holder.h"

#include <QApplication>
#include <QCoroTimer>
#include <QPointer>
#include <QWidget>

#include "network/socketio/live_connection.h"
#include "platform/device_description.h"
#include "platform/home_widget.h"

namespace kelvaro::login {

QCoro::Task<Json> deviceClientDescription(platform::DeviceFactsSource facts) {
    platform::DeviceDescription device = co_await platform::describeDevice(std::move(facts));
    Json description = buildClientDescription(device.model, device.os, device.deviceId);
    co_return description;
}

LoginContext makeLoginContext(ApiHub &hub, sync::LocalStore &local, sync::SocketHolder &socket) {
    LoginContext c;
    c.hub = &hub;
    c.localStore = &local;
    c.socketHolder = &socket;
    c.clientDescription = [] { return deviceClientDescription(); };
    // The phone build's widget shows the name; the desktop channel only answers "not available".
    c.saveWidgetData = [](const QString &, const QString &) {};
    c.updateHomeWidget = [] { platform::updateHomeWidget(); };
    return c;
}

Json buildLoginBody(const AccountChosen &choice, const Json &clientDescription) {
    Json body = Json::object();
    body["user_id"] = choice.userId.toStdString();
    body["mobile"] = choice.mobile.toStdString();
    body["device"] = clientDescription;
    if (choice.agentId) body["agent_id"] = choice.agentId->toStdString();
    if (choice.code) body["code"] = choice.code->toStdString();
    return body;
}

LoginHolder::LoginHolder(LoginContext context, QObject *parent)
    : StateHolder(LoginState{}, parent),
      context_(std::move(context)),
      loginService_(*context_.hub, *context_.localStore, *context_.socketHolder) {
    if (!context_.clientDescription) context_.clientDescription = [] { return deviceClientDescription(); };
}

void LoginHolder::toast(const QString &text, bool error) const {
    if (context_.showToast) context_.showToast(text, error);
}

void LoginHolder::releaseFocus() const {
    if (context_.releaseFocus) {
        context_.releaseFocus();
    } else if (QWidget *focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
}

QCoro::Task<> LoginHolder::pause() {
    const auto delay = context_.stepDelay;
    co_await QCoro::sleepFor(delay);
}

// An answer whose records cannot be read: the failure text, and the buttons usable again;
// the error itself goes on to the holder's observer.
void LoginHolder::failedRead() {
    toast(api_texts::kServerError, true);
    stopLoading();
}

// A request of the page: an answer whose records cannot be read shows the failure text and goes
// on up to the holder's observer.
template <class T>
QCoro::Task<T> LoginHolder::guarded(QCoro::Task<T> request) {
    QPointer<LoginHolder> self(this);
    try {
        co_return co_await std::move(request);
    } catch (...) {
        if (self) failedRead();
        throw;
    }
}

void LoginHolder::stopLoading() {
    LoginState s = state();
    s.loading = false;
    emitState(std::move(s));
}

QCoro::Task<> LoginHolder::handle(const LoginStarted &e) {
    QPointer<LoginHolder> self(this);
    const bool addAccount = e.addAccount;
    co_await pause();
    if (!self) co_return;
    if (!addAccount) {
        LoginState s = state();
        s.loading = false;
        s.showAccountChoice = false;
        s.showCodePage = false;
        s.showMobilePage = true;
        s.status = LoginStatus::normal;
        emitState(std::move(s));
        co_return;
    }
    LoginState s = state();
    s.addAccount = true;
    s.loading = true;
    s.showAccountChoice = true;
    s.showCodePage = false;
    s.showMobilePage = false;
    s.status = LoginStatus::normal;
    emitState(std::move(s));
    // Made per call: the hub's client is the one in place at the time of the call.
    sync::AccountService accounts(context_.hub->apiClient(), *context_.localStore);
    const std::optional<AccountListResponse> answer = co_await guarded(accounts.fetchMyAccounts());
    if (!self) co_return;
    if (!answer) {
        stopLoading();  // the client showed its own text; the buttons must work again
        co_return;
    }
    LoginState next = state();
    next.loading = false;
    next.showAccountChoice = true;
    next.showCodePage = false;
    next.showMobilePage = false;
    next.memberships = answer->data ? answer->data->agent : std::nullopt;
    next.accounts = answer->data ? answer->data->account : std::nullopt;
    emitState(std::move(next));
}

QCoro::Task<> LoginHolder::handle(const MobileSubmitted &e) {
    QPointer<LoginHolder> self(this);
    const QString mobile = e.mobile;
    if (mobile.size() < 11) {
        toast(kInvalidMobileText);
        co_return;
    }
    releaseFocus();
    {
        LoginState s = state();
        s.mobile = mobile;
        s.loading = true;
        emitState(std::move(s));
    }
    const bool sent = co_await guarded(loginService_.requestCode(mobile));
    if (!self) co_return;
    if (!sent) {
        stopLoading();
        co_return;
    }
    {
        LoginState s = state();
        s.showMobilePage = false;
        s.loading = false;
        s.status = LoginStatus::normal;
        emitState(std::move(s));
    }
    co_await pause();
    if (!self) co_return;
    LoginState s = state();
    s.mobile = mobile;
    s.showCodePage = true;
    s.status = LoginStatus::normal;
    emitState(std::move(s));
}

void LoginHolder::handle(const MobileChanged &e) {
    LoginState s = state();
    s.mobile = e.mobile;
    s.loading = false;
    emitState(std::move(s));
}

QCoro::Task<> LoginHolder::handle(const CodeSubmitted &e) {
    QPointer<LoginHolder> self(this);
    const QString code = e.code;
    releaseFocus();
    {
        LoginState s = state();
        s.code = code;
        s.loading = true;
        s.status = LoginStatus::normal;
        emitState(std::move(s));
    }
    const QString mobile = state().mobile.value_or(QString());
    const std::optional<AccountResponse> answer = co_await guarded(loginService_.verifyCode(mobile, code));
    if (!self) co_return;
    if (!answer) {
        stopLoading();
        co_return;
    }
    {
        LoginState s = state();
        s.showCodePage = false;
        emitState(std::move(s));
    }
    co_await pause();
    if (!self) co_return;
    LoginState s = state();
    s.loading = false;
    s.memberships = answer->data ? answer->data->agent : std::nullopt;
    if (answer->data && answer->data->account) {
        s.accounts = std::vector<UserAccount>{*answer->data->account};
    } else {
        s.accounts = std::nullopt;
    }
    s.code = code;
    s.showAccountChoice = true;
    s.status = LoginStatus::normal;
    emitState(std::move(s));
}

QCoro::Task<> LoginHolder::handle(const CodeResendRequested &) {
    QPointer<LoginHolder> self(this);
    releaseFocus();
    {
        LoginState s = state();
        s.code = QString();
        s.loading = true;
        emitState(std::move(s));
    }
    const QString mobile = state().mobile.value_or(QString());
    const bool sent = co_await guarded(loginService_.requestCode(mobile));
    if (!self) co_return;
    stopLoading();
    if (sent) toast(kCodeResentText);
}

QCoro::Task<> LoginHolder::handle(const MobileEditRequested &e) {
    QPointer<LoginHolder> self(this);
    const QString mobile = e.mobile;
    {
        LoginState s = state();
        s.loading = false;
        s.accounts = std::nullopt;
        s.memberships = std::nullopt;
        s.status = LoginStatus::normal;
        s.showAccountChoice = false;
        s.showCodePage = false;
        s.showMobilePage = false;
        emitState(std::move(s));
    }
    co_await pause();
    if (!self) co_return;
    LoginState s = state();
    s.loading = false;
    s.code = std::nullopt;
    s.mobile = mobile;
    s.showMobilePage = true;
    s.status = LoginStatus::normal;
    emitState(std::move(s));
}

void LoginHolder::handle(const LoginCancelled &) {
    LoginState s = state();
    s.status = LoginStatus::navigateToHome;
    emitState(std::move(s));
}

QCoro::Task<> LoginHolder::handle(const AccountChosen &e) {
    QPointer<LoginHolder> self(this);
    const AccountChosen choice = e;
    {
        LoginState s = state();
        s.loading = true;
        s.status = LoginStatus::normal;
        emitState(std::move(s));
    }
    Json description = co_await context_.clientDescription();
    if (!self) co_return;
    Json body = buildLoginBody(choice, description);
    // Only the tokens kept with exactly the chosen account go with the login.
    const SessionTokens tokens = loginService_.localSource().loginTokensOf(choice.userId, choice.agentId);
    const bool loggedIn = co_await guarded(loginService_.login(std::move(body), tokens));
    if (!self) co_return;
    std::optional<db::User> owner = loginService_.localSource().currentOwnerUser();
    if (!loggedIn || !owner) {
        stopLoading();
        co_return;
    }
    if (context_.loggedIn) context_.loggedIn();
    if (context_.saveWidgetData)
        context_.saveWidgetData(QStringLiteral("user_name"), owner->fullName.value_or(QString()));
    if (context_.updateHomeWidget) context_.updateHomeWidget();
    LoginState s = state();
    s.status = owner->syncData.value_or(false) ? LoginStatus::navigateToHome : LoginStatus::navigateToCloud;
    emitState(std::move(s));
}

}  // namespace kelvaro::login
