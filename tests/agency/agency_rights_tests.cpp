// The rights mask: captions and list order, the type captions and defaults, and ticking and
// unticking rights (bits set and cleared, never added and subtracted).

#include <gtest/gtest.h>

#include "data/db/agency_rights.h"

namespace kelvaro::test {
namespace {

using db::AgencyAccessRight;
using db::AgencyUserType;

std::vector<AgencyAccessRight> held(std::int64_t mask) {
    std::vector<AgencyAccessRight> out;
    for (AgencyAccessRight r : db::kAgencyAccessRights)
        if (db::hasRight(r, mask)) out.push_back(r);
    return out;
}

TEST(AgencyRightList, OrderValuesAndCaptions) {
    const std::tuple<AgencyAccessRight, std::int64_t, const char *> expected[] = {
        {AgencyAccessRight::add, 2, "ثبت فایل"},
        {AgencyAccessRight::edit, 4, "ویرایش فایل دیگران"},
        {AgencyAccessRight::remove, 8, "حذف فایل دیگران"},
        {AgencyAccessRight::advancedSearch, 2048, "جستجوی پیشرفته"},
        {AgencyAccessRight::sensitiveInfo, 16, "مشخصات تماس فایل"},
        {AgencyAccessRight::phoneBook, 32, "دفترچه تلفن"},
        {AgencyAccessRight::loginWithDesktop, 64, "ورود با Desktop"},
        {AgencyAccessRight::loginWithAndroid, 128, "ورود با Android"},
        {AgencyAccessRight::loginWithIOS, 256, "ورود با iOS"},
        {AgencyAccessRight::lockDevice, 1024, "ورود با یک دستگاه"},
    };
    ASSERT_EQ(db::kAgencyAccessRights.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto &[right, value, caption] = expected[i];
        SCOPED_TRACE(caption);
        EXPECT_EQ(db::kAgencyAccessRights[i], right);
        EXPECT_EQ(db::rightValue(right), value);
        EXPECT_EQ(db::accessRightCaption(right), QString::fromUtf8(caption));
    }
    EXPECT_EQ(db::accessRightCaption(AgencyAccessRight::unknown), QStringLiteral("نا مشخص"));
}

TEST(AgencyUserTypes, CaptionsCodesAndDefaults) {
    const std::tuple<AgencyUserType, std::int64_t, const char *, std::int64_t> cases[] = {
        {AgencyUserType::agent, 0, "مشاور", 960},
        {AgencyUserType::secretary, 1, "منشی", 3070},
        {AgencyUserType::viceManager, 2, "معاون", 3070},
    };
    for (const auto &[type, code, caption, mask] : cases) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(db::agencyUserTypeCaption(type), QString::fromUtf8(caption));
        EXPECT_EQ(db::dbCode(type), code);
        EXPECT_EQ(db::agencyUserTypeFromCode(code), type);
        EXPECT_EQ(db::defaultAccessMask(type), mask);
    }
    EXPECT_EQ(db::agencyUserTypeCaption(AgencyUserType::unknown), QStringLiteral("نامشخص"));
    // Numbers beyond the three read as unknown, which takes the staff default.
    for (std::int64_t code : {3, 7, -1, 1000}) {
        EXPECT_EQ(db::agencyUserTypeFromCode(code), AgencyUserType::unknown) << code;
    }
    EXPECT_EQ(db::defaultAccessMask(db::agencyUserTypeFromCode(3)), 3070);
    EXPECT_EQ((std::vector<AgencyUserType>(db::kAgencyUserTypes.begin(), db::kAgencyUserTypes.end())),
              (std::vector{AgencyUserType::agent, AgencyUserType::secretary, AgencyUserType::viceManager}));
}

TEST(AgencyRightMasks, DefaultsHoldTheirRights) {
    EXPECT_EQ(held(2048), std::vector{AgencyAccessRight::advancedSearch});
    EXPECT_EQ(held(960).size(), 3u);
    const auto staff = held(3070);
    EXPECT_EQ(staff.size(), 9u);
    EXPECT_EQ(std::find(staff.begin(), staff.end(), AgencyAccessRight::lockDevice), staff.end());
    EXPECT_FALSE(db::hasRight(AgencyAccessRight::add, std::nullopt));
    // A right is held only when all its bits are set.
    EXPECT_FALSE(db::hasRight(AgencyAccessRight::advancedSearch, 1024));
}

TEST(AgencyRightMasks, TickingSetsAndUntickingClearsTheBit) {
    for (const std::int64_t start : {std::int64_t{960}, std::int64_t{3070}, std::int64_t{512}, std::int64_t{0}}) {
        for (AgencyAccessRight r : db::kAgencyAccessRights) {
            SCOPED_TRACE(db::accessRightCaption(r).toStdString() + " from " + std::to_string(start));
            const std::int64_t off = db::withRight(start, r, false);
            const std::int64_t on = db::withRight(off, r, true);
            EXPECT_FALSE(db::hasRight(r, off));
            EXPECT_TRUE(db::hasRight(r, on));
            // Unticking and ticking again gives the same mask back when the right was held.
            if (db::hasRight(r, start)) {
                EXPECT_EQ(on, start);
            }
            // The service's 512 bit stays set through every change.
            EXPECT_EQ(on & 512, start & 512);
            EXPECT_EQ(off & 512, start & 512);
        }
    }
    // A tick of a right already held changes nothing: no carry into 4 from two ticks of 2.
    std::int64_t mask = 960;
    mask = db::withRight(mask, AgencyAccessRight::add, true);
    mask = db::withRight(mask, AgencyAccessRight::add, true);
    EXPECT_EQ(mask, 962);
    EXPECT_FALSE(db::hasRight(AgencyAccessRight::edit, mask));
    // An untick of a right not held does not borrow from another.
    EXPECT_EQ(db::withRight(960, AgencyAccessRight::remove, false), 960);
    // `unknown` is never added.
    EXPECT_EQ(db::withRight(960, AgencyAccessRight::unknown, true), 960);
}

}  // namespace
}  // namespace kelvaro::test
