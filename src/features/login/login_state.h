/*
 * Plain data for the login pages: LoginView::render draws from it, one flag stands for each of the
 * three panels, and the status tells when a destination takes the place of the login views.
 */
#pragma once
// Where the login pages stand.

#include <QString>
#include <optional>
#include <vector>

#include "data/sync/account_records.h"

namespace kelvaro::login {

enum class LoginStatus { init, normal, navigateToHome, navigateToCloud };

struct LoginState {
    LoginStatus status = LoginStatus::init;
    std::optional<QString> mobile;
    std::optional<QString> code;
    std::optional<std::vector<UserAccount>> accounts;
    std::optional<std::vector<AgencyMembership>> memberships;
    bool showMobilePage = false;
    bool showCodePage = false;
    bool showAccountChoice = false;
    bool loading = false;
    bool addAccount = false;
};

}  // namespace kelvaro::login
