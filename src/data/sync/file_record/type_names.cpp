/*
 * Turns trade and property type codes into Persian names and picks the labels and form keys of a
 * file's two prices. The name functions look codes up in fixed tables, and codes outside a table's
 * range give an empty string. The price functions first reduce the trade code to a kind of deal,
 * then return the slot for that kind, and the FileItem variants only pass on the file's own codes.
 * Input titles fold archived codes onto the live ones, while price slots list the archived codes
 * explicitly. Nothing here keeps state, so calls can come in any order.
 */
#include "data/sync/file_record/type_names.h"

#include <array>

namespace kelvaro::sync {

namespace {

// The position carries the meaning: index i holds the name of code i + 1, so entries can't be
// reordered or inserted in the middle.
constexpr std::array<const char *, 8> kTradeNames = {
    "فروش", "اجاره", "مشارکت", "پیش فروش", "متقاضی خرید", "متقاضی اجاره", "متقاضی مشارکت", "متقاضی پیش خرید"};

constexpr std::int64_t kFirstPropertyType = 50;
// Index 0 belongs to code 50 and index 18 to code 68. A name appended at the end is picked up by
// the size check in propertyTypeName.
constexpr std::array<const char *, 19> kPropertyNames = {
    "آپارتمان", "ویلا",    "حیاط دار", "زمین",    "دفترکار", "مغازه", "مستغلات",  "کلنگی", "انبار", "هتل",
    "باغ",      "دامداری", "مرغداری",  "کارخانه", "کارگاه",  "سوله",  "زیر زمین", "سالن",  "سوئیت"};

}  // namespace

QString applicantTypeName(std::optional<std::int64_t> tradeType) {
    if (!tradeType) return QString();
    const std::int64_t code = *tradeType;
    if (code >= 1 && code <= 8) return QString::fromUtf8(kTradeNames[std::size_t(code - 1)]);
    // The recursion goes one level deep, since 9 to 16 become 1 to 8: 10 gives "بایگانی " followed
    // by the name of code 2, "اجاره".
    if (code >= 9 && code <= 16) return QStringLiteral("بایگانی ") + applicantTypeName(code - 8);
    return QString();
}

QString propertyTypeName(std::int64_t propertyType) {
    const std::int64_t i = propertyType - kFirstPropertyType;
    // The index stays signed until both bounds are checked. Code 49 gives -1 and is refused here;
    // cast first, it would become a huge index.
    if (i < 0 || i >= std::int64_t(kPropertyNames.size())) return QString();
    return QString::fromUtf8(kPropertyNames[std::size_t(i)]);
}

QString inputTitleForTrade(const db::FormInput &input, std::int64_t tradeType) {
    // Folds an archived code onto its live one, so 14 is titled like 6 and 10 like 2.
    const std::int64_t trade = tradeType > 8 ? tradeType - 8 : tradeType;
    const QString key = input.key.value_or(QString());
    // The rent labels apply only inside the price group; an input with the same key in another
    // group keeps its own title.
    const bool price = input.parentKey == QStringLiteral("price");
    if (trade == 2 && price) {
        if (key == u"price_1") return QStringLiteral("مبلغ رهن");
        if (key == u"price_2") return QStringLiteral("مبلغ اجاره");
        if (key == u"total_price") return QStringLiteral("اجاره کل");
    }
    // After folding, 5 to 8 are requests. Keys without a special label here fall through to the
    // request title, never to the offer title.
    if (trade > 4) {
        if (trade == 6 && price) {
            if (key == u"price_1") return QStringLiteral("سقف مبلغ رهن");
            if (key == u"price_2") return QStringLiteral("سقف مبلغ اجاره");
            if (key == u"total_price") return QStringLiteral("اجاره کل");
        }
        if (trade == 7 && key == u"price_2") return QStringLiteral("سقف مبلغ مشارکت");
        return input.requestTitle.value_or(QString());
    }
    return input.title.value_or(QString());
}

QString fileTradeTypeName(const db::FileItem &item) {
    return applicantTypeName(item.file.tradeType);
}

QString propertyTypeName(const db::FileItem &item) {
    return propertyTypeName(item.file.propertyType);
}

namespace {

enum class PriceKind { sale, rent, partnership, partnershipRequest };

// Takes the code unfolded, so a live code and its archived twin must both be listed, as 2 and 10
// are. A code missing from the cases is priced as a sale.
PriceKind priceKindOf(std::int64_t tradeType) {
    switch (tradeType) {
        case 2:
        case 6:
        case 10:
        case 14:
            return PriceKind::rent;
        case 3:
        case 11:
            return PriceKind::partnership;
        case 7:
        case 15:
            return PriceKind::partnershipRequest;
        default:
            return PriceKind::sale;
    }
}

}  // namespace

PriceSlot primaryPriceSlot(std::int64_t tradeType) {
    switch (priceKindOf(tradeType)) {
        case PriceKind::rent:
            return {QStringLiteral("رهن"), QStringLiteral("price"), QStringLiteral("price_1")};
        case PriceKind::partnership:
            return {QStringLiteral("بلاعوض"), QStringLiteral("info"), QStringLiteral("grant_amount")};
        case PriceKind::partnershipRequest:
            // A partnership request reads the same value as a partnership offer but has no label,
            // so callers must cope with an empty one.
            return {QString(), QStringLiteral("info"), QStringLiteral("grant_amount")};
        case PriceKind::sale:
            break;
    }
    return {QStringLiteral("متری"), QStringLiteral("price"), QStringLiteral("price_1")};
}

PriceSlot secondaryPriceSlot(std::int64_t tradeType) {
    switch (priceKindOf(tradeType)) {
        case PriceKind::rent:
            return {QStringLiteral("اجاره"), QStringLiteral("price"), QStringLiteral("price_2")};
        // Both partnership kinds share this slot; they differ only in the label of the primary
        // one.
        case PriceKind::partnership:
        case PriceKind::partnershipRequest:
            return {QStringLiteral("مبلغ"), QStringLiteral("info"), QStringLiteral("amount_of_interest")};
        case PriceKind::sale:
            break;
    }
    return {QStringLiteral("کل"), QStringLiteral("price"), QStringLiteral("price_2")};
}

QString filePrimaryPriceLabel(const db::FileItem &item) {
    return primaryPriceSlot(item.file.tradeType).label;
}

QString fileSecondaryPriceLabel(const db::FileItem &item) {
    return secondaryPriceSlot(item.file.tradeType).label;
}

}  // namespace kelvaro::sync
