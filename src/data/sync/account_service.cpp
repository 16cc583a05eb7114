#include "data/sync/account_service.h"

#include "data/sync/login_service.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

bool isNameMissing(const db::User &account) {
    return !account.fullName || account.fullName->trimmed().isEmpty();
}

bool needsRegistration(const db::User &account) {
    return isIndependentAccount(account) && (isNameMissing(account) || !account.cityId.hasTarget());
}

bool AccountService::saveCurrentAccount(db::User &account) {
    sync::saveEntityWithRelations(local_->entityBox<sync::UserRepository>(), account);
    return true;
}

QCoro::Task<bool> AccountService::updateProfile(db::User account) {
    Json body = profileBody(account);
    SessionTokens pair = sync::signedInTokens(*local_);
    auto answer = co_await api_.updateProfile(std::move(body), pair);
    if (!answer) co_return false;
    // The edited copy was read before; tokens renewed meanwhile must not be written back over.
    if (local_->currentUser && local_->currentUser->id == account.id) {
        account.accessToken = local_->currentUser->accessToken;
        account.refreshToken = local_->currentUser->refreshToken;
    }
    const bool saved = saveCurrentAccount(account);
    co_return saved;
}

QCoro::Task<bool> AccountService::verifyEmail(QString email) {
    if (!local_->currentUser) co_return false;
    SessionTokens pair = sync::signedInTokens(*local_);
    auto answer = co_await api_.verifyEmail(email, pair);
    if (!answer) co_return false;
    if (!local_->currentUser) co_return false;
    Json data = Json::object();
    if (auto it = answer->find("data"); it != answer->end() && it->is_object()) data = *it;
    db::User account = *local_->currentUser;
    if (auto it = data.find("email_verified"); it != data.end() && it->is_number_integer()) {
        account.email_verified = it->get<std::int64_t>();
    } else {
        account.email_verified = std::nullopt;
    }
    if (auto info = account.infoId.target()) {
        std::optional<QString> confirmed;
        if (auto it = data.find("info"); it != data.end() && it->is_object()) {
            if (auto e = it->find("email"); e != it->end() && e->is_string()) {
                confirmed = QString::fromStdString(e->get<std::string>());
            }
        }
        auto copy = std::make_shared<db::PersonalInfo>(*info);
        copy->email = confirmed;
        account.infoId.setTarget(copy);
    }
    const bool saved = saveCurrentAccount(account);
    co_return saved;
}

std::optional<QString> AccountService::storeProfileImage(const std::optional<Json> &answer) {
    if (!answer) return std::nullopt;
    auto data = answer->find("data");
    if (data == answer->end() || !data->is_object()) return std::nullopt;
    auto image = data->find("profile_image");
    if (image == data->end() || !image->is_string()) return std::nullopt;
    if (!local_->currentUser) return std::nullopt;
    const QString url = QString::fromStdString(image->get<std::string>());
    db::User account = *local_->currentUser;
    account.image = url;
    saveCurrentAccount(account);
    return url;
}

QCoro::Task<std::optional<QString>> AccountService::setProfileImage(QString reference) {
    SessionTokens pair = sync::signedInTokens(*local_);
    auto answer = co_await api_.setProfileImage(reference, pair);
    auto url = storeProfileImage(answer);
    co_return url;
}

QCoro::Task<int> AccountService::verifyNationalCode(QString mobile, QString nationalCode) {
    sync::LocalStore *local = local_;
    SessionTokens pair = sync::signedInTokens(*local);
    auto request = api_.setNationalCode(nationalCode, mobile, pair);
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer || !answer->is_object()) co_return -1;
    const auto data = answer->find("data");
    if (data == answer->end() || !data->is_object()) co_return -1;
    const auto match = data->find("match");
    if (match == data->end() || !match->is_boolean() || !match->get<bool>()) co_return 0;
    local->entityBox<sync::UserRepository>().markIdentityVerified();
    co_return 1;
}

QCoro::Task<bool> AccountService::saveFormSettings(QString value,
                                                  std::vector<std::shared_ptr<db::FormToggle>> toggles) {
    sync::LocalStore *local = local_;
    SessionTokens pair = sync::signedInTokens(*local);
    auto request = api_.updateAccountSetting(value, pair);
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer || !local->currentUser) co_return false;
    auto &users = local->entityBox<sync::UserRepository>();
    // The stored row, so tokens renewed while the request ran are kept.
    std::optional<db::User> account = users.box<db::User>().get(local->currentUser->id);
    if (!account) co_return false;
    account->invisibleToggles.clear();
    for (const auto &toggle : toggles) account->invisibleToggles.add(toggle);
    users.box<db::User>().put(*account);
    sync::loadCurrentUser(*local);
    co_return true;
}

QCoro::Task<std::optional<login::AccountListResponse>> AccountService::fetchMyAccounts() {
    const AccountLocalSource accounts(*local_);
    const QStringList mobiles = accounts.signedInMobiles();
    const SessionTokens tokens = accounts.cachedCurrentUserTokens().value_or(SessionTokens{});
    const std::optional<Json> answer = co_await api_.fetchMyAccount(mobiles, tokens);
    if (!answer) co_return std::nullopt;
    co_return login::AccountListResponse::fromJson(*answer);
}

QCoro::Task<std::optional<QString>> AccountService::removeProfileImage() {
    SessionTokens pair = sync::signedInTokens(*local_);
    auto answer = co_await api_.removeProfileImage(pair);
    auto url = storeProfileImage(answer);
    co_return url;
}

}  // namespace kelvaro::sync
