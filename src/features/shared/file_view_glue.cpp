/*
 * Turns stored file, filter and account values into the texts and numbers the views show. Numbers
 * that are compared or subtracted go through plainNumber first, so Persian digits and grouping
 * commas don't stop the parsing. The helpers in the unnamed namespace serve separate jobs: filling
 * range boxes, measuring a range around a file's own value, and composing poster texts. Nothing is
 * kept between calls: fillRangeFields writes into the state it is handed, and posterFieldTexts
 * receives earlier texts as an argument.
 */
#include "features/shared/file_view_glue.h"

#include <cmath>
#include <limits>

#include "common/digits.h"
#include "common/jalali.h"
#include "common/text_format.h"
#include "data/sync/account_members.h"
#include "data/sync/binders/binder_titles.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_record/form_keys.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/file_texts.h"

namespace kelvaro::file_views {

namespace {

// Currency is tested before the missing bound, so formatThousands gets an empty text when there is
// none, and a currency field is never read as a date.
QString boundText(const std::optional<QString> &bound, bool currency, bool date) {
    if (currency) return formatThousands(bound.value_or(QString()));
    if (!bound) return QString();
    if (date) {
        const auto millis = sync::parseInteger(*bound);
        return millis ? jalaliDateText(*millis) : QString();
    }
    return *bound;
}

// Digits in either script, thousands commas dropped.
QString plainNumber(const QString &text) {
    return toAsciiDigits(text).remove(QLatin1Char(','));
}

std::optional<qint64> wholeNumber(const QString &text) {
    return sync::parseInteger(plainNumber(text));
}

// The whole part of a / b × 100, for a and b above 0; kept within qint64.
qint64 percentOf(double a, double b) {
    // The small addition keeps a ratio stored just under a whole percent from losing one: 0.57 of
    // 1 computes as 56.99999… and still gives 57.
    const long double percent = std::floor(static_cast<long double>(a) * 100.0L / b + 1e-9L);
    // Half the maximum leaves room for the callers' subtraction of 100 and keeps the cast back to
    // qint64 in range, even where long double rounds the limit up.
    constexpr auto top = static_cast<long double>(std::numeric_limits<qint64>::max() / 2);
    return static_cast<qint64>(std::min(percent, top));
}

QString orDashes(const std::optional<QString> &text) {
    return text && !text->isEmpty() ? *text : QStringLiteral("---");
}

bool oneOf(std::int64_t code, std::initializer_list<std::int64_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Type codes outside these lists get an empty word, so the poster then shows the bare number.
QString roomWord(std::int64_t type) {
    if (oneOf(type, {50, 51, 52, 56, 57, 59})) return QStringLiteral(" خواب ");
    if (type == 54) return QStringLiteral(" اتاق ");
    return QString();
}

// The open end at 59 gives every higher type code the floor word too; ageWord does the same.
QString floorWord(std::int64_t type) {
    return oneOf(type, {50, 54, 56}) || type >= 59 ? QStringLiteral(" طبقه ") : QString();
}

QString ageWord(std::int64_t type) {
    return oneOf(type, {50, 51, 52, 54, 56}) || type >= 59 ? QStringLiteral(" سال ساخت ") : QString();
}

// Codes 0 to 15 repeat in fours: remainders 0 and 1 land here, 2 and 3 in the other lists.
// Anything above 15 also counts as sale-like.
bool saleLike(std::int64_t trade) {
    return oneOf(trade, {0, 1, 4, 5, 8, 9, 12, 13}) || trade > 15;
}

// Codes 7 and 15 get no word here, though secondAmountWord has one for them.
QString firstAmountWord(std::int64_t trade) {
    if (saleLike(trade)) return QStringLiteral("متری");
    if (oneOf(trade, {2, 6, 10, 14})) return QStringLiteral("رهن");
    if (oneOf(trade, {3, 11})) return QStringLiteral("بلاعوض");
    return QString();
}

QString secondAmountWord(std::int64_t trade) {
    if (saleLike(trade)) return QStringLiteral("کل");
    if (oneOf(trade, {2, 6, 10, 14})) return QStringLiteral("اجاره");
    if (oneOf(trade, {3, 7, 11, 15})) return QStringLiteral("مبلغ");
    return QString();
}

}  // namespace

void fillRangeFields(RangeFieldState &state, const sync::SearchFormValues &values) {
    // Two lookups with separate results: the pair found by path fills the boxes, while the entry
    // found by key and group only goes into storedFilter.
    const std::optional<db::FilterValues> pair = sync::findFieldByPath(values, state.field);
    const QString key = state.field.key.value_or(QString());
    const QString group = state.field.parentKey.value_or(QString());
    state.storedFilter = sync::lookupFilterValue(values, key, group)
                             .value_or(db::FilterValues{QString(), QString()});
    const bool date = group == QLatin1String("date");
    const std::optional<QString> lower = pair ? pair->value1 : std::nullopt;
    const std::optional<QString> upper = pair ? pair->value2 : std::nullopt;
    // A controller is created only when missing; an existing one is kept, so whoever shares it
    // sees the new text.
    if (!state.lower) state.lower = std::make_shared<TextController>();
    if (!state.upper) state.upper = std::make_shared<TextController>();
    state.lower->text = boundText(lower, state.field.currency, date);
    state.upper->text = boundText(upper, state.field.currency, date);
}

RelatedRangeSpan relatedRangeSpan(const QString &fieldKey, const QString &ownValue,
                                  const std::optional<db::FilterValues> &filter) {
    RelatedRangeSpan span;
    span.countRow = fieldKey == u"build_year" || fieldKey == u"room" || fieldKey == u"floor_one" ||
                    fieldKey == u"unit_one";
    if (span.countRow) {
        span.below = 1;
        span.above = 1;
        if (!filter) return span;
        // An own value that can't be read as a whole number counts as 0.
        const qint64 own = wholeNumber(ownValue).value_or(0);
        const auto lower = wholeNumber(filter->value1.value_or(QString()));
        const auto upper = wholeNumber(filter->value2.value_or(QString()));
        // With an own value of 3 and a filter from 2 to 5, the span is 1 below and 2 above.
        // Without a lower bound it reaches down to 0.
        span.below = lower ? own - *lower : own;
        span.above = upper ? *upper - own : -own;
        return span;
    }
    span.below = 10;
    span.above = 20;
    if (!filter) return span;
    const auto own = sync::parseReal(plainNumber(ownValue));
    const auto lower = sync::parseReal(plainNumber(filter->value1.value_or(QString())));
    const auto upper = sync::parseReal(plainNumber(filter->value2.value_or(QString())));
    // The own value is the divisor, so it must be above 0. For 1000000 with a filter from 800000
    // to 1500000 the percents are 80 and 150, giving 20 below and 50 above. A bound that is
    // missing, unreadable or not positive leaves its default of 10 or 20.
    if (own && *own > 0) {
        if (lower && *lower > 0) span.below = 100 - percentOf(*lower, *own);
        if (upper && *upper > 0) span.above = percentOf(*upper, *own) - 100;
    }
    return span;
}

int districtRowCount(qsizetype districts) {
    // Adding 2 rounds the division up: 3 districts fill one row, 4 need two.
    return districts <= 0 ? 0 : static_cast<int>((districts + 2) / 3);
}

PosterFieldTexts posterFieldTexts(const db::FileItem &item, const std::optional<db::User> &account,
                                  int currentJalaliYear, const PosterFieldTexts &previous) {
    const db::File &file = item.file;
    const std::int64_t type = file.propertyType;
    const std::int64_t trade = file.tradeType;
    PosterFieldTexts out;

    QString city = sync::fileCityName(item);
    // The account's own city stands in only when the file yields no city name; dashes come after
    // both have failed.
    if (city.isEmpty() && account) {
        const auto own = account->cityId.target();
        if (own && own->title) city = *own->title;
    }
    out.city = orDashes(city);

    std::optional<QString> district;
    if (file.districts && !file.districts->empty() && file.districtNames) {
        // Only the first district name is shown. Without a separator the whole text is that one
        // name.
        const qsizetype cut = file.districtNames->indexOf(sync::kDistrictArraySeparator);
        district = cut < 0 ? *file.districtNames : file.districtNames->left(cut);
    }
    out.district = orDashes(district);

    out.applicantType = sync::applicantTypeName(trade);
    out.propertyType = sync::propertyTypeName(type);
    out.area = sync::fileMainArea(item) + QStringLiteral("  متری");
    out.rooms = sync::fileRoomCount(item) + QLatin1Char(' ') + roomWord(type);
    out.floor = floorWord(type) + QLatin1Char(' ') + sync::fileFloor(item);
    // Both years must be Jalali: built in 1395 and seen in 1403 gives 8.
    const auto built = wholeNumber(sync::fileBuildYear(item));
    out.age = built && *built > 0
                  ? QString::number(currentJalaliYear - *built) + QLatin1Char(' ') + ageWord(type)
                  : QStringLiteral("---");
    out.firstAmount =
        formatThousands(sync::filePrimaryPrice(item)) + QLatin1Char(' ') + firstAmountWord(trade);
    out.secondAmount =
        formatThousands(sync::fileSecondaryPrice(item)) + QLatin1Char(' ') + secondAmountWord(trade);
    out.code = QStringLiteral("کد : ") + sync::fileCodeText(item);

    // The business name comes from the managing account, but the full name below from the account
    // itself.
    const std::optional<db::User> managing = account ? sync::managingAccountOf(*account) : std::nullopt;
    out.businessName = orDashes(managing ? managing->businessName : std::nullopt);
    out.fullName = orDashes(account ? account->fullName : std::nullopt);
    const auto info = account ? account->infoId.target() : nullptr;
    // An information record with an empty number gives dashes; only a missing record keeps the
    // previous texts.
    if (info) {
        out.mobile = orDashes(info->mobile1);
        out.phone = orDashes(info->phone1);
    } else {
        out.mobile = previous.mobile;
        out.phone = previous.phone;
    }
    return out;
}

}  // namespace kelvaro::file_views
