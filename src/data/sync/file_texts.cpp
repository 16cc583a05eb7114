/*
 * Builds display texts from a file's stored fields, giving an empty string where an optional field
 * is unset. The location text is put together from the district and address functions.
 */
#include "data/sync/file_texts.h"

#include "data/sync/import/record_import.h"

namespace kelvaro::sync {

QString fileDescription(const db::FileItem &item) {
    return item.file.description.value_or(QString());
}

QString fileAddress(const db::FileItem &item) {
    return item.file.address.value_or(QString());
}

QString fileCodeText(const db::FileItem &item) {
    return QString::number(item.file.autoCode);
}

QString fileDistrictNames(const db::FileItem &item) {
    QString names = item.file.districtNames.value_or(QString());
    // Works on a local copy, so the stored names keep their separators.
    return names.replace(QString::fromLatin1(kNameSeparator), QStringLiteral(" "));
}

QString fileLocationText(const db::FileItem &item, bool withAddress) {
    const QString names = fileDistrictNames(item);
    // A request never shows its address, even when the caller asks for it.
    if (isRequestTradeType(item.file.tradeType) || !withAddress) return names;
    const QString address = fileAddress(item);
    // The dash appears only between two non-empty parts, so a lone address or a lone district list
    // has no stray " - ".
    const QString joint = !names.isEmpty() && !address.isEmpty() ? QStringLiteral(" - ") : QString();
    return names + joint + address;
}

}  // namespace kelvaro::sync
