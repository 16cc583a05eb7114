/*
 * Converts between day numbers, day bits and titles, and between minutes and wheel positions, for
 * the visit-hours dialog. The functions share no state; what ties them together is the order of
 * VisitDay, on which the bit shift and the title table both depend.
 */
#include "common/visit_hours.h"

#include <algorithm>
#include <array>

namespace kelvaro {

namespace {
// Indexed by the VisitDay value, so the titles must keep the enum's order.
constexpr std::array<const char *, 7> kDayTitles = {"شنبه",     "یکشنبه",   "دوشنبه", "سه شنبه",
                                                    "چهارشنبه", "پنجشنبه", "جمعه"};
constexpr std::array<const char *, 4> kMinutes = {"00", "15", "30", "45"};
}  // namespace

VisitDay visitDayOf(int number) {
    if (number < 1 || number > 7) {
        return VisitDay::unknown;
    }
    return static_cast<VisitDay>(number - 1);
}

qint64 visitDayBit(VisitDay day) {
    if (day == VisitDay::unknown) {
        return 1000;
    }
    // Saturday is 2 << 0 = 2 and Friday 2 << 6 = 128; the seven bits add up to 254.
    return qint64(2) << static_cast<int>(day);
}

QString visitDayTitle(VisitDay day) {
    if (day == VisitDay::unknown) {
        return {};
    }
    return QString::fromUtf8(kDayTitles[static_cast<std::size_t>(day)]);
}

bool isVisitDayPresent(qint64 days, VisitDay day) {
    const qint64 bit = visitDayBit(day);
    // Compares with the whole mask because `unknown` has several bits: 254 & 1000 is 232, which is
    // not zero yet does not count as present.
    return (days & bit) == bit;
}

qint64 toggleVisitDay(qint64 days, VisitDay day) {
    const qint64 bit = visitDayBit(day);
    // Taking Monday's 8 out of 254 leaves 246, and a second toggle restores 254.
    return isVisitDayPresent(days, day) ? days - bit : days + bit;
}

VisitTimeRange morningVisitRange() {
    return {QStringLiteral("قبل از ظهر"), 6, 15, QStringLiteral("10:00"), QStringLiteral("11:00")};
}

VisitTimeRange afternoonVisitRange() {
    return {QStringLiteral("بعد از ظهر"), 12, 24, QStringLiteral("17:00"), QStringLiteral("20:00")};
}

int minuteIndexOf(const QString &minute) {
    bool ok = false;
    const int value = minute.trimmed().toInt(&ok);
    if (!ok) {
        return 0;
    }
    switch (value) {
        case 15:
            return 1;
        case 30:
            return 2;
        case 45:
            return 3;
        default:
            return 0;
    }
}

QString minuteTextAt(int index) {
    return QString::fromLatin1(kMinutes[static_cast<std::size_t>(std::clamp(index, 0, 3))]);
}

QString visitRangeButtonText(const std::optional<QString> &from, const std::optional<QString> &to, bool free) {
    if (!from || from->isEmpty() || free) {
        return QStringLiteral("انتخاب کنید");
    }
    return QStringLiteral("از ") + *from + QStringLiteral(" تا ") + to.value_or(QString());
}

}  // namespace kelvaro
