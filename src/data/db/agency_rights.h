#pragma once
// The rights of an agency member: one integer mask in which every right owns a fixed value.
// The values are the service's and do not follow the list order.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "data/db/enums.h"

namespace kelvaro::db {

enum class AgencyAccessRight : std::int64_t {
    add = 2,
    edit = 4,
    remove = 8,  // `delete` in the service's words
    advancedSearch = 2048,
    sensitiveInfo = 16,
    phoneBook = 32,
    loginWithDesktop = 64,
    loginWithAndroid = 128,
    loginWithIOS = 256,
    lockDevice = 1024,
    unknown = 1000,  // no right: never listed, tested or added
};

// The rights in the order of the editor's list (`unknown` is not one of them).
inline constexpr std::array<AgencyAccessRight, 10> kAgencyAccessRights{
    AgencyAccessRight::add,           AgencyAccessRight::edit,
    AgencyAccessRight::remove,        AgencyAccessRight::advancedSearch,
    AgencyAccessRight::sensitiveInfo, AgencyAccessRight::phoneBook,
    AgencyAccessRight::loginWithDesktop, AgencyAccessRight::loginWithAndroid,
    AgencyAccessRight::loginWithIOS,  AgencyAccessRight::lockDevice,
};

constexpr std::int64_t rightValue(AgencyAccessRight right) { return static_cast<std::int64_t>(right); }

// Every bit of the right is set in the mask; an absent mask counts as 0.
constexpr bool hasRight(AgencyAccessRight right, std::optional<std::int64_t> mask) {
    const std::int64_t value = rightValue(right);
    return (mask.value_or(0) & value) == value;
}

// Default masks set when a member type is chosen; both keep the service's 512 bit.
inline constexpr std::int64_t kAgentDefaultAccess = 960;
inline constexpr std::int64_t kStaffDefaultAccess = 3070;
constexpr std::int64_t defaultAccessMask(AgencyUserType type) {
    return type == AgencyUserType::agent ? kAgentDefaultAccess : kStaffDefaultAccess;
}

// The mask with the right's bit set (ticked) or cleared (unticked). Setting and clearing, not
// adding and subtracting: a repeated tick must not carry into another right's bit. `unknown`
// is no right and leaves the mask as it is.
constexpr std::int64_t withRight(std::int64_t mask, AgencyAccessRight right, bool ticked) {
    if (right == AgencyAccessRight::unknown) return mask;
    const std::int64_t value = rightValue(right);
    return ticked ? (mask | value) : (mask & ~value);
}

// The member types of the editor's selector, in its order.
inline constexpr std::array<AgencyUserType, 3> kAgencyUserTypes{
    AgencyUserType::agent, AgencyUserType::secretary, AgencyUserType::viceManager};

inline QString agencyUserTypeCaption(AgencyUserType type) {
    switch (type) {
        case AgencyUserType::agent:
            return QStringLiteral("مشاور");
        case AgencyUserType::secretary:
            return QStringLiteral("منشی");
        case AgencyUserType::viceManager:
            return QStringLiteral("معاون");
        case AgencyUserType::unknown:
            break;
    }
    return QStringLiteral("نامشخص");
}

inline QString accessRightCaption(AgencyAccessRight right) {
    switch (right) {
        case AgencyAccessRight::add:
            return QStringLiteral("ثبت فایل");
        case AgencyAccessRight::edit:
            return QStringLiteral("ویرایش فایل دیگران");
        case AgencyAccessRight::remove:
            return QStringLiteral("حذف فایل دیگران");
        case AgencyAccessRight::advancedSearch:
            return QStringLiteral("جستجوی پیشرفته");
        case AgencyAccessRight::sensitiveInfo:
            return QStringLiteral("مشخصات تماس فایل");
        case AgencyAccessRight::phoneBook:
            return QStringLiteral("دفترچه تلفن");
        case AgencyAccessRight::loginWithDesktop:
            return QStringLiteral("ورود با Desktop");
        case AgencyAccessRight::loginWithAndroid:
            return QStringLiteral("ورود با Android");
        case AgencyAccessRight::loginWithIOS:
            return QStringLiteral("ورود با iOS");
        case AgencyAccessRight::lockDevice:
            return QStringLiteral("ورود با یک دستگاه");
        case AgencyAccessRight::unknown:
            break;
    }
    return QStringLiteral("نا مشخص");
}

}  // namespace kelvaro::db
