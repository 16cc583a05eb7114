#pragma once
// The names of the trade and property type codes, as lists, titles and filters show them.

#include <QString>
#include <cstdint>
#include <optional>

#include "data/db/entities.h"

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

}  // namespace kelvaro::sync
