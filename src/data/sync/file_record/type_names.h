#pragma once
// The names of the trade and property type codes, as lists, titles and filters show them.

#include <QString>
#include <cstdint>
#include <optional>

#include "data/db/json_maps.h"

namespace kelvaro::sync {

// 1 "فروش", 2 "اجاره", 3 "مشارکت", 4 "پیش فروش", 5 to 8 the applicants' requests of these;
// 9 to 16 "بایگانی " and the name of the code less 8; any other code, or none: "".
QString applicantTypeName(std::optional<std::int64_t> tradeType);

// 50 "آپارتمان" … 68 "سوئیت"; any other code: "".
QString propertyTypeName(std::int64_t propertyType);

// The title of a form input for a trade (codes above 8 count as the code less 8): the rent
// and rent-request price labels, "سقف مبلغ مشارکت" for price_2 of a partnership request, else
// the request title for requests and the title for offers; "" when that title is absent.
QString inputTitleForTrade(const db::FormInput &input, std::int64_t tradeType);

// The names of the file's own trade and property type.
QString fileTradeTypeName(const db::FileItem &item);
QString propertyTypeName(const db::FileItem &item);

// One price of the pair a file shows by its trade type (not folded): its label and the form
// key (group, key) of its value.
struct PriceSlot {
    QString label;
    QString group;
    QString key;
};
// 1, 4, 5, 8 and their archived codes: "متری" price_1 / "کل" price_2; 2, 6, 10, 14: "رهن" /
// "اجاره"; 3, 11: "بلاعوض" grant_amount / "مبلغ" amount_of_interest; 7, 15: "" and "مبلغ" of
// the same; any other code as a sale.
PriceSlot primaryPriceSlot(std::int64_t tradeType);
PriceSlot secondaryPriceSlot(std::int64_t tradeType);
QString filePrimaryPriceLabel(const db::FileItem &item);
QString fileSecondaryPriceLabel(const db::FileItem &item);

}  // namespace kelvaro::sync
