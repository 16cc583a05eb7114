#pragma once
// One event per action of the login pages.

#include <QString>
#include <optional>

namespace kelvaro::login {

struct LoginStarted {
    bool addAccount = false;
};
struct MobileSubmitted {
    QString mobile;
};
struct MobileChanged {
    QString mobile;
};
struct CodeSubmitted {
    QString code;
};
struct CodeResendRequested {};
struct MobileEditRequested {
    QString mobile;
};
struct LoginCancelled {};
struct AccountChosen {
    QString mobile;
    std::optional<QString> code;
    QString userId;
    std::optional<QString> agentId;
};

}  // namespace kelvaro::login
