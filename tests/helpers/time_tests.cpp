// The time of day of a stored time follows the machine's time zone.

#include <gtest/gtest.h>

#include <ctime>

#include "common/text_format.h"

using namespace kelvaro;

namespace {

// Sets TZ for one scope and puts the former value back at its end, so no other test sees the
// change.
class TimeZone {
public:
    // The old value is read before the body overwrites it. The flag tells an unset variable from
    // an empty one, which qgetenv alone cannot.
    explicit TimeZone(const char *zone) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone() {
        if (had_) {
            qputenv("TZ", old_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    QByteArray old_;
    bool had_;
};

}  // namespace

TEST(TimeOfDayText, InTehranAndInUtc) {
    constexpr qint64 kNewYear2024 = 1704067200000;  // 2024-01-01 00:00 UTC
    // Tehran is 3:30 ahead here, so 09:05 in UTC reads 12:35. Seconds are cut, not rounded:
    // 20:59:59.999 stays 20:59.
    const struct {
        std::optional<qint64> at;
        const char *tehran, *utc;
    } cases[] = {
        {kNewYear2024, "03:30", "00:00"},
        {kNewYear2024 + (9 * 60 + 5) * 60000, "12:35", "09:05"},
        {kNewYear2024 + (20 * 60 + 59) * 60000 + 59999, "00:29", "20:59"},
        {-60000, "03:29", "23:59"},
        {std::nullopt, "", ""},
        {8'640'000'000'000'001, "", ""},
        {-8'640'000'000'000'001, "", ""},
    };
    for (const char *zone : {"Asia/Tehran", "UTC"}) {
        const TimeZone scoped(zone);
        const bool tehran = QByteArray(zone) == "Asia/Tehran";
        for (const auto &c : cases) {
            EXPECT_EQ(timeOfDayText(c.at), QString::fromLatin1(tehran ? c.tehran : c.utc))
                << zone << " " << c.at.value_or(0);
        }
    }
    // The last millisecond in range still has a time of day.
    const TimeZone utc("UTC");
    // 8.64e15 ms is exactly 100,000,000 days, hence midnight.
    EXPECT_EQ(timeOfDayText(8'640'000'000'000'000), "00:00");
}
