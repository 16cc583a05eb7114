#pragma once
// The phone book as one vCard 3.0 file: one card per contact of the owner account, with the
// contact's role and the property kind of its first file at the end of the family name.
//
//   auto written = co_await exportContactsVcard(local, documents, now, clock, report);

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

#include "data/db/entities.h"
#include "features/settings/export_common.h"

namespace kelvaro::sync {
class LocalStore;
}

namespace kelvaro::settings {

struct VCard {
    QString firstName;
    QString familyName;
    QString formattedName;
    QString version = QStringLiteral("3.0");
    QStringList cellPhones;
    QStringList homePhones;
};

// The label of the first kind code: 1 "فروشنده", 5 "خریدار", 2 "موجر", 6 "مستاجر", 17 "نگهبان";
// any other (or none) "".
QString contactRoleLabel(const db::Contact &contact);
// The card of a contact whose first customer file is of that property kind ("" for none).
VCard contactCard(const db::Contact &contact, const QString &propertyKindTitle);
// Backslash doubled first, then each CR LF, CR or LF as "\n", then "," and ";" escaped.
QString vcardEscape(const std::optional<QString> &value);
// The card's lines, each ending in CR LF; REV is the given local time.
QString vcardText(const VCard &card, const QDateTime &revision);

struct VcardExportResult {
    // The written file; none when nothing was written.
    std::optional<QString> path;
    std::int64_t contacts = 0;
};

// Every contact of the owner account, in pages of 100 by name, written to
// documents/kelvaro/contacts_<date>.vcf through a save file (an earlier file stays whole when
// the write fails). The clock gives the moment of the name and of every REV line.
QCoro::Task<VcardExportResult> exportContactsVcard(sync::LocalStore &local, QString documents,
                                                   std::function<QDateTime()> clock, ExportPacer::Report report,
                                                   std::chrono::milliseconds pauseInterval = std::chrono::milliseconds(16));

}  // namespace kelvaro::settings
