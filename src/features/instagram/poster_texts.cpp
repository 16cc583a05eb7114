/*
 * Works out the words a new poster starts with, from an optional property file and an optional
 * account, and supplies the colour swatches and the unit words for each property type.
 * initialPosterTexts first puts the placeholder in every slot, then overwrites those it has data
 * for, so either source may be absent. The small helpers turn missing or empty values into the
 * placeholder, or into an empty string where another source is still to be tried.
 */
#include "features/instagram/poster_texts.h"

#include <QDateTime>

#include "common/jalali.h"
#include "common/text_format.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/file_texts.h"

namespace kelvaro::instagram {

namespace {

QString valueOr(const std::optional<QString> &value) {
    return value && !value->isEmpty() ? *value : kPosterPlaceholder;
}

// Gives an empty string rather than the placeholder, so the caller can tell that there is no title
// and fall back to the user's city.
QString cityTitle(const std::shared_ptr<db::City> &city) {
    return city && city->title && !city->title->isEmpty() ? *city->title : QString();
}

// The first stored district name: each name ends with the separator.
QString firstDistrictName(const db::File &file) {
    // The districts value decides whether there is a district at all; stored names are ignored
    // when it is missing or empty.
    if (!file.districts || file.districts->isEmpty()) return kPosterPlaceholder;
    const QString names = file.districtNames.value_or(QString());
    // For "A#,#,#,#B#,#,#,#" the index is 1 and left(1) gives "A". Text without a separator is
    // used whole, and text that starts with one gives an empty name, hence the placeholder.
    const qsizetype end = names.indexOf(QStringLiteral("#,#,#,#"));
    const QString first = end < 0 ? names : names.left(end);
    return first.isEmpty() ? kPosterPlaceholder : first;
}

// Joins in argument order, so a caller that wants the unit in front passes it first, as the floor
// text does.
QString withBlank(const QString &value, const QString &word) {
    QString out = value;
    out += QLatin1Char(' ');
    out += word;
    return out;
}

}  // namespace

const std::array<PosterSwatch, 7> &posterSwatches() {
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid. Each row runs from the lightest shade to the darkest.
    static const std::array<PosterSwatch, 7> swatches{{
        {QColor(0xFCE4EC), QColor(0xF8BBD0), QColor(0xE91E63), QColor(0xAD1457)},
        {QColor(0xF3E5F5), QColor(0xE1BEE7), QColor(0x9C27B0), QColor(0x6A1B9A)},
        {QColor(0xE3F2FD), QColor(0xBBDEFB), QColor(0x2196F3), QColor(0x1565C0)},
        {QColor(0xE0F2F1), QColor(0xB2DFDB), QColor(0x009688), QColor(0x00695C)},
        {QColor(0xE8F5E9), QColor(0xC8E6C9), QColor(0x4CAF50), QColor(0x2E7D32)},
        {QColor(0xFBE9E7), QColor(0xFFCCBC), QColor(0xFF5722), QColor(0xD84315)},
        {QColor(0xECEFF1), QColor(0xCFD8DC), QColor(0x607D8B), QColor(0x37474F)},
    }};
    return swatches;
}

// An empty word means the value is shown without a unit. Type 54 counts its rooms with a different
// word from the other types.
PosterUnitWords posterUnitWords(std::int64_t propertyType) {
    const QString rooms = QStringLiteral(" خواب ");
    const QString office = QStringLiteral(" اتاق ");
    const QString floor = QStringLiteral(" طبقه ");
    const QString age = QStringLiteral(" سال ساخت ");
    switch (propertyType) {
        case 50: return {rooms, floor, age};
        case 51:
        case 52: return {rooms, QString(), age};
        case 53: return {};
        case 54: return {office, floor, age};
        case 55: return {};
        case 56: return {rooms, floor, age};
        case 57: return {rooms, QString(), QString()};
        case 58: return {};
        case 59: return {rooms, floor, age};
        // An unlisted type still gets the floor and age words, whereas 53, 55 and 58 get none.
        default: return {QString(), floor, age};
    }
}

int currentJalaliYear() {
    return JalaliDate::fromMillis(QDateTime::currentMSecsSinceEpoch()).year();
}

// The year is a parameter, so the texts do not depend on the clock and the same input gives the
// same result.
PosterTexts initialPosterTexts(const std::optional<db::FileItem> &file,
                               const std::optional<sync::AccountScope> &account, int jalaliYear) {
    PosterTexts t;
    // Must come before the other assignments, since the branches below leave a slot untouched when
    // they have nothing for it.
    t.fill(kPosterPlaceholder);
    t[int(PosterText::custom)] = kCustomTextStart;
    // Null exactly when there is no account, which is why the account block below can use it
    // unchecked.
    const db::User *user = account ? &account->account : nullptr;

    QString city = file ? cityTitle(file->file.cityId.target()) : QString();
    // The file's own city comes first; the user's city is only a fallback.
    if (city.isEmpty() && user) city = cityTitle(user->cityId.target());
    if (!city.isEmpty()) t[int(PosterText::city)] = city;

    if (file) {
        const db::File &f = file->file;
        const PosterUnitWords words = posterUnitWords(f.propertyType);
        t[int(PosterText::district)] = firstDistrictName(f);
        t[int(PosterText::trade)] = sync::applicantTypeName(f.tradeType);
        t[int(PosterText::property)] = sync::propertyTypeName(f.propertyType);
        t[int(PosterText::area)] = withBlank(sync::fileMainArea(*file), QStringLiteral(" متری"));
        t[int(PosterText::rooms)] = withBlank(sync::fileRoomCount(*file), words.rooms);
        t[int(PosterText::floor)] = withBlank(words.floor, sync::fileFloor(*file));
        // A missing or unreadable build year has no age: the placeholder, never a made-up 0.
        bool isNumber = false;
        // toLongLong returns 0 on text that is not a number, so the flag is what keeps the full
        // year from appearing as an age. With year 1403, "1398" gives 5, while an empty text gives
        // the placeholder.
        const qint64 built = sync::fileBuildYear(*file).trimmed().toLongLong(&isNumber);
        const QString age = isNumber ? QString::number(jalaliYear - built) : kPosterPlaceholder;
        t[int(PosterText::age)] = withBlank(age, words.age);
        // The trade type picks the label of both prices, so the wording follows the kind of deal.
        t[int(PosterText::price1)] =
            withBlank(formatThousands(sync::filePrimaryPrice(*file)), sync::primaryPriceSlot(f.tradeType).label);
        t[int(PosterText::price2)] = withBlank(formatThousands(sync::fileSecondaryPrice(*file)),
                                               sync::secondaryPriceSlot(f.tradeType).label);
        t[int(PosterText::code)] = QStringLiteral("کد : ") + sync::fileCodeText(*file);
    }

    if (account) {
        // The business name is read from the managing account, while the name and phone numbers
        // come from the signed-in user.
        t[int(PosterText::agency)] = valueOr(sync::managingAccountOf(*account).businessName);
        t[int(PosterText::name)] = valueOr(user->fullName);
        // Without an info record, mobile and phone keep the placeholder set at the start.
        if (const auto info = user->infoId.target()) {
            t[int(PosterText::mobile)] = valueOr(info->mobile1);
            t[int(PosterText::phone)] = valueOr(info->phone1);
        }
    }
    return t;
}

}  // namespace kelvaro::instagram
