/*
 * Checks the text form of enum members and the conversion of page types to and from query values.
 * Reading is total: whatever matches no writable member comes back as unknown, which itself has no
 * written form.
 */
#include <gtest/gtest.h>

#include "common/enums.h"

using namespace kelvaro;

namespace {
KELVARO_ENUM(SampleStatus, initial, loading, success, failure)
}

TEST(Enums, TextFormIsTypeDotMember) {
    EXPECT_EQ(enumText(FileListPageType::kelvaro), "FileListPageType.kelvaro");
    EXPECT_EQ(fileListPageTypeText(FileListPageType::rentDue), "FileListPageType.rentDue");
    EXPECT_EQ(enumText(ToastStatus::message), "ToastStatus.message");
    EXPECT_EQ(enumText(SampleStatus::failure), "SampleStatus.failure");
    EXPECT_EQ(enumCount<FileListPageType>(), 7);
    // With seven members, index 6 is the last, so unknown closes the list; a member added to the
    // enum changes both numbers.
    EXPECT_EQ(static_cast<int>(FileListPageType::unknown), 6);
    EXPECT_EQ(memberNameOfText("FileListPageType.search"), "search");
}

TEST(Enums, PageTypeQueryRoundTrip) {
    for (int i = 0; i < enumCount<FileListPageType>(); ++i) {
        const auto type = static_cast<FileListPageType>(i);
        const auto written = pageTypeQueryValue(type);
        if (type == FileListPageType::unknown) {
            EXPECT_FALSE(written.has_value());
        } else {
            ASSERT_TRUE(written.has_value());
            EXPECT_EQ(*written, enumName(type));
        }
        // For unknown, written is empty here, and reading an empty optional gives unknown again,
        // so the round trip holds for it too.
        EXPECT_EQ(pageTypeFromQueryValue(written), type);
    }
    EXPECT_EQ(*pageTypeQueryValue(FileListPageType::rentDue), "rentDue");
    // Matching is case-sensitive.
    EXPECT_EQ(pageTypeFromQueryValue(QString("rentdue")), FileListPageType::unknown);
    EXPECT_EQ(pageTypeFromQueryValue(QString("")), FileListPageType::unknown);
    EXPECT_EQ(pageTypeFromQueryValue(std::nullopt), FileListPageType::unknown);
}
