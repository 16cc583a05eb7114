#pragma once
// The texts of a property file that sheets, cards, printouts and share texts show, read from
// the file's stored fields.

#include <QString>

#include "data/db/json_maps.h"

namespace kelvaro::sync {

// The description; "" when none.
QString fileDescription(const db::FileItem &item);
// The address; "" when none.
QString fileAddress(const db::FileItem &item);
// The automatic code in decimal.
QString fileCodeText(const db::FileItem &item);
// The stored district names with every separator turned into one blank; "" when none.
QString fileDistrictNames(const db::FileItem &item);
// The district names alone for a request (open or archived) or without the address; else the
// names, " - " when both are given, and the address.
QString fileLocationText(const db::FileItem &item, bool withAddress);

}  // namespace kelvaro::sync
