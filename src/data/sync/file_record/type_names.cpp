#include "data/sync/file_record/type_names.h"

#include <array>

namespace kelvaro::sync {

namespace {

constexpr std::array<const char *, 8> kTradeNames = {
    "فروش", "اجاره", "مشارکت", "پیش فروش", "متقاضی خرید", "متقاضی اجاره", "متقاضی مشارکت", "متقاضی پیش خرید"};

constexpr std::int64_t kFirstPropertyType = 50;
constexpr std::array<const char *, 19> kPropertyNames = {
    "آپارتمان", "ویلا",    "حیاط دار", "زمین",    "دفترکار", "مغازه", "مستغلات",  "کلنگی", "انبار", "هتل",
    "باغ",      "دامداری", "مرغداری",  "کارخانه", "کارگاه",  "سوله",  "زیر زمین", "سالن",  "سوئیت"};

}  // namespace

QString applicantTypeName(std::optional<std::int64_t> tradeType) {
    if (!tradeType) return QString();
    const std::int64_t code = *tradeType;
    if (code >= 1 && code <= 8) return QString::fromUtf8(kTradeNames[std::size_t(code - 1)]);
    if (code >= 9 && code <= 16) return QStringLiteral("بایگانی ") + applicantTypeName(code - 8);
    return QString();
}

QString propertyTypeName(std::int64_t propertyType) {
    const std::int64_t i = propertyType - kFirstPropertyType;
    if (i < 0 || i >= std::int64_t(kPropertyNames.size())) return QString();
    return QString::fromUtf8(kPropertyNames[std::size_t(i)]);
}

QString inputTitleForTrade(const db::FormInput &input, std::int64_t tradeType) {
    const std::int64_t trade = tradeType > 8 ? tradeType - 8 : tradeType;
    const QString key = input.key.value_or(QString());
    const bool price = input.parentKey == QStringLiteral("price");
    if (trade == 2 && price) {
        if (key == u"price_1") return QStringLiteral("مبلغ رهن");
        if (key == u"price_2") return QStringLiteral("مبلغ اجاره");
        if (key == u"total_price") return QStringLiteral("اجاره کل");
    }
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

}  // namespace kelvaro::sync
