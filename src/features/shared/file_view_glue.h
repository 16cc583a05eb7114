#pragma once
// Small pieces the file screens' views share: the range field of the search form filled from
// the stored filter, the related-files rows (range around the file's own value, district rows)
// and the poster designer's field texts.
//
//   RangeFieldState range{input, lower, upper};
//   fillRangeFields(range, formValues);                    // on set-up and every update
//   auto span = relatedRangeSpan("price_1", "1000000", filter);   // {10, 20}
//   auto texts = posterFieldTexts(item, account, jalaliToday().year);

#include <QString>
#include <optional>

#include "common/text_controller.h"
#include "data/db/entities.h"
#include "data/db/json_maps.h"
#include "data/sync/query/search_form_values.h"

namespace kelvaro::file_views {

struct RangeFieldState {
    db::FormInput field;
    TextControllerRef lower = std::make_shared<TextController>();
    TextControllerRef upper = std::make_shared<TextController>();
    // The field's entry in the form's entry list; empty texts when it has none.
    db::FilterValues storedFilter;
};

// Fills both boxes from the pair stored under the field's path: amounts of a currency field
// grouped in threes, the bounds of a "date" field (milliseconds) as Jalali dates, anything
// else as stored. A missing bound or an unreadable date gives an empty box.
void fillRangeFields(RangeFieldState &state, const sync::SearchFormValues &values);

// How far below and above the file's own value a related-files row reaches.
struct RelatedRangeSpan {
    // Counts (build year, rooms, floor, units) or percents (prices and areas).
    bool countRow = false;
    qint64 below = 0;
    qint64 above = 0;
    friend bool operator==(const RelatedRangeSpan &, const RelatedRangeSpan &) = default;
};

// "build_year", "room", "floor_one" and "unit_one" are count rows, every other key a percentage
// row. Without a filter a count row spans 1 and 1, a percentage row 10 and 20.
RelatedRangeSpan relatedRangeSpan(const QString &fieldKey, const QString &ownValue,
                                  const std::optional<db::FilterValues> &filter);

// Three districts to a row.
int districtRowCount(qsizetype districts);

struct PosterFieldTexts {
    QString city;
    QString district;
    QString applicantType;
    QString propertyType;
    QString area;
    QString rooms;
    QString floor;
    QString age;
    QString firstAmount;
    QString secondAmount;
    QString code;
    QString businessName;
    QString fullName;
    QString mobile = QStringLiteral("---");
    QString phone = QStringLiteral("---");
    friend bool operator==(const PosterFieldTexts &, const PosterFieldTexts &) = default;
};

// The poster designer's texts of the file for the account, "---" standing for a missing value.
// A file without a build year (or one that is not a positive whole number) has the age "---".
// Mobile and phone come from the account's personal information; without one they keep the
// texts of `previous`.
PosterFieldTexts posterFieldTexts(const db::FileItem &item, const std::optional<db::User> &account,
                                  int currentJalaliYear, const PosterFieldTexts &previous = {});

}  // namespace kelvaro::file_views
