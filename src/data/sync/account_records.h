#pragma once
// The service's account records and the envelopes of the login answers, in the login's own
// namespace (their names would meet the stored entities' in sync and db). Readers are strict:
// a value of the wrong kind, or a missing `_id` / `mobile` of an account, throws
// AccountRecordError and no partial record is made. Writers write every key, missing as null.

#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "data/db/enums.h"
#include "data/sync/record_helpers.h"

namespace kelvaro::login {

using Json = nlohmann::ordered_json;

class AccountRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using OptText = std::optional<QString>;
using OptInt = std::optional<std::int64_t>;

using sync::GeoPoint;

struct ContactInfo {
    OptText email, site, address, mobile_1, mobile_2, phone_1, phone_2, telegram, instagram, whatsapp;
    static ContactInfo fromJson(const Json &map);
    Json toJson() const;
};

struct AccountFormSettings {
    OptText form;
    OptInt rent_rate;
    static AccountFormSettings fromJson(const Json &map);
    Json toJson() const;
};

struct TypedText {
    OptInt type;
    OptText text;
    static TypedText fromJson(const Json &map);
    Json toJson() const;
};

struct AccountDates {
    OptInt create, edit, colleague;
    static AccountDates fromJson(const Json &map);
    Json toJson() const;
};

struct UserAccount {
    QString _id;
    OptInt localId;
    OptText profile_image;
    QString mobile;
    OptText city_ref;
    OptText province_ref;
    OptText name_family;
    OptText business_name;
    OptText union_code;
    std::optional<GeoPoint> map;
    std::optional<ContactInfo> info;
    OptText desc;
    // Device sessions are carried as the service sent them (each must be an object).
    std::optional<std::vector<Json>> device;
    OptInt type;
    // Boxed: the managing account nests a whole account.
    std::shared_ptr<const UserAccount> user_ref;
    std::optional<TypedText> status;
    OptInt country_code;
    std::optional<AccountFormSettings> setting;
    OptInt access;
    std::optional<bool> offline;
    std::optional<AccountDates> date;
    OptInt wallet;
    std::optional<std::vector<std::int64_t>> reset;
    std::optional<bool> login_popup;
    OptText national_code;
    OptInt email_verified;

    static UserAccount fromJson(const Json &map);
    Json toJson() const;
};

using db::AgencyUserType;
// An account's agency role from its stored code; unknown when there is none.
constexpr AgencyUserType agencyUserTypeOf(const OptInt &type) {
    return type ? db::agencyUserTypeFromCode(*type) : AgencyUserType::unknown;
}

struct AgencyMembership {
    OptInt type;
    OptInt access;
    std::optional<TypedText> status;
    std::optional<AccountDates> date;
    std::optional<bool> checked;
    std::optional<UserAccount> agent_ref;
    std::optional<UserAccount> user_ref;
    std::optional<std::vector<Json>> device;
    std::optional<std::vector<std::int64_t>> reset;

    static AgencyMembership fromJson(const Json &map);
    Json toJson() const;
};

// The data of the verify-code answer.
struct AccountWithAgent {
    std::optional<UserAccount> account;
    std::optional<std::vector<AgencyMembership>> agent;
    static AccountWithAgent fromJson(const Json &map);
    Json toJson() const;
};

// The data of the account/mine answer.
struct AccountList {
    std::optional<std::vector<UserAccount>> account;
    std::optional<std::vector<AgencyMembership>> agent;
    static AccountList fromJson(const Json &map);
    Json toJson() const;
};

struct AccountResponse {
    std::optional<AccountWithAgent> data;
    static AccountResponse fromJson(const Json &map);
    Json toJson() const;
};

struct AccountListResponse {
    std::optional<AccountList> data;
    static AccountListResponse fromJson(const Json &map);
    Json toJson() const;
};

struct LoginResponse {
    std::optional<bool> data;
    static LoginResponse fromJson(const Json &map);
    Json toJson() const;
};

}  // namespace kelvaro::login
