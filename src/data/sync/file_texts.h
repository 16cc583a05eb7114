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
// The automatic code in decimal. A file the service has given no code yet shows none: a draft
// reads "پیش نویس", any other the empty text (never "0").
inline const QString kDraftCodeText = QStringLiteral("پیش نویس");
QString fileCodeText(const db::FileItem &item);
// The stored district names with every separator turned into one blank; "" when none.
QString fileDistrictNames(const db::FileItem &item);
// The district names alone for a request (open or archived) or without the address; else the
// names, " - " when both are given, and the address.
QString fileLocationText(const db::FileItem &item, bool withAddress);

}  // namespace kelvaro::sync
