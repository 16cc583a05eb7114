#pragma once
// The words a poster starts with, taken from the property file and the signed-in account, and
// the seven colours a poster can take. Nothing here is stored: the designer keeps its own copy.

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"

namespace kelvaro::instagram {

enum class PosterText {
    city,
    district,
    trade,
    property,
    area,
    rooms,
    floor,
    age,
    extra1,
    extra2,
    extra3,
    extra4,
    extra5,
    extra6,
    extra7,
    extra8,
    price1,
    price2,
    code,
    agency,
    mobile,
    name,
    phone,
    custom,
};
inline constexpr int kPosterTextCount = 24;
using PosterTexts = std::array<QString, kPosterTextCount>;

inline const QString kPosterPlaceholder = QStringLiteral("---");
inline const QString kCustomTextStart = QStringLiteral("هر چه می خواهد دل تنگت بگو");

// One swatch: the shades the posters use.
struct PosterSwatch {
    QColor shade50;
    QColor shade100;
    QColor shade500;
    QColor shade800;
};
// Pink, purple, blue, teal, green, deep orange, blue grey: the palette row from the right.
const std::array<PosterSwatch, 7> &posterSwatches();
inline constexpr int kInitialSwatch = 2;  // blue

// The unit words of a property type: rooms, floor and age ("" where the type has none).
struct PosterUnitWords {
    QString rooms;
    QString floor;
    QString age;
};
PosterUnitWords posterUnitWords(std::int64_t propertyType);

// The Jalali year now, in local time.
int currentJalaliYear();

// The texts a new designer shows. `jalaliYear` is the year the building's age counts from.
// Without a file the file's texts stay "---"; without an account the account's do.
PosterTexts initialPosterTexts(const std::optional<db::FileItem> &file,
                               const std::optional<sync::AccountScope> &account, int jalaliYear);

}  // namespace kelvaro::instagram
