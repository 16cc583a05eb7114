#pragma once
// The account operations of the profile (update, e-mail confirmation and picture) and the
// login's list of the accounts signed in here. Each sends the cached current account's tokens
// and writes what the service confirmed to the store.

#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

#include "data/sync/account_records.h"
#include "data/sync/account_scope.h"
#include "data/sync/account_members.h"
#include "data/sync/local_store.h"
#include "data/sync/repositories.h"
#include "data/sync/profile_body.h"
#include "network/account_api.h"

namespace kelvaro::sync {

using sync::isIndependentAccount;
// A name that is unset or only blanks.
bool isNameMissing(const db::User &account);
// An independent account without a name or a city: the profile page opens as registration.
bool needsRegistration(const db::User &account);

class AccountService {
public:
    AccountService(ApiClient &client, sync::LocalStore &local) : api_(client), local_(&local) {}

    // PUT account (v2) with the profile body; on an answer the account is stored.
    QCoro::Task<bool> updateProfile(db::User account);
    // Asks for the confirmation mail; on an answer the cached account takes the service's
    // email_verified and e-mail and is stored.
    QCoro::Task<bool> verifyEmail(QString email);
    // The account's new picture address, stored; none when the service gave none.
    QCoro::Task<std::optional<QString>> setProfileImage(QString reference);
    QCoro::Task<std::optional<QString>> removeProfileImage();

    // Has the service match the national code with the mobile number: 1 on a match (the account
    // is then marked verified), 0 on a mismatch, -1 without an answer or its data.
    QCoro::Task<int> verifyNationalCode(QString mobile, QString nationalCode);

    // Sends the hidden form options (the setting's value text) with the cached account's tokens;
    // on an answer, while an account is cached, its invisibleToggles become the toggles (in
    // order) and are stored. False without an answer or without a cached account.
    QCoro::Task<bool> saveFormSettings(QString value, std::vector<std::shared_ptr<db::FormToggle>> toggles);

    // account/mine for the mobiles signed in here, with the cached current user's tokens (read
    // from the store when none is cached); none without an answer.
    QCoro::Task<std::optional<login::AccountListResponse>> fetchMyAccounts();

    // Puts the account into the store; true.
    bool saveCurrentAccount(db::User &account);

    // The managing account's members, searched and sorted (the store only).
    std::vector<db::User> listAgencyMembers(const db::User &managing, const std::optional<QString> &text = std::nullopt,
                                            int sortCode = sync::kMemberSortNone) const {
        return sync::listAgencyMembers(*local_, managing, text, sortCode);
    }

    sync::LocalStore &localStore() const { return *local_; }

private:
    std::optional<QString> storeProfileImage(const std::optional<Json> &answer);

    AccountApi api_;
    sync::LocalStore *local_;
};

}  // namespace kelvaro::sync
