/*
 * Turns enumeration members into text and back, including the file list kind that a route query
 * carries as a bare member name.
 */
#include "common/enums.h"

namespace kelvaro {

namespace enum_detail {
// A name's place in the list is its member's value, so the order of the parts must be kept.
QStringList splitMemberNames(const char *joined) {
    QStringList names;
    for (const QString &part : QString::fromLatin1(joined).split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (!name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}
}  // namespace enum_detail

QString memberNameOfText(const QString &text) {
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.mid(dot + 1);
}

QString fileListPageTypeText(FileListPageType type) {
    return enumText(type);
}

std::optional<QString> pageTypeQueryValue(FileListPageType type) {
    if (type == FileListPageType::unknown) {
        return std::nullopt;
    }
    return memberNameOfText(fileListPageTypeText(type));
}

// Only the bare name is read: "search" is found, while "FileListPageType.search" equals no member
// name and gives unknown.
FileListPageType pageTypeFromQueryValue(const std::optional<QString> &value) {
    if (!value) {
        return FileListPageType::unknown;
    }
    return enumFromName<FileListPageType>(*value).value_or(FileListPageType::unknown);
}

}  // namespace kelvaro
