#pragma once
// Enumerations whose members print as "Enumeration.member", with the member read back from its
// name. Declare one with KELVARO_ENUM(Name, first, second, …): plain members only, numbered from
// 0 in order (a stored value other than the index belongs in the record's own mapping).

#include <QString>
#include <QStringList>
#include <optional>

namespace kelvaro {

namespace enum_detail {
// "a, b,  c" → {"a", "b", "c"}.
QStringList splitMemberNames(const char *joined);
}  // namespace enum_detail

#define KELVARO_ENUM(Name, ...)                                                                  \
    enum class Name { __VA_ARGS__ };                                                             \
    inline const QStringList &enumMemberNames(Name) {                                            \
        static const QStringList names = ::kelvaro::enum_detail::splitMemberNames(#__VA_ARGS__); \
        return names;                                                                            \
    }                                                                                            \
    inline constexpr const char *enumTypeName(Name) {                                            \
        return #Name;                                                                            \
    }

// The member's name ("search").
template <class E>
QString enumName(E member) {
    return enumMemberNames(E{}).value(static_cast<int>(member));
}

// The member's text form ("FileListPageType.search").
template <class E>
QString enumText(E member) {
    return QString::fromLatin1(enumTypeName(E{})) + QLatin1Char('.') + enumName(member);
}

// The first member, in declaration order, whose name equals the text.
template <class E>
std::optional<E> enumFromName(const QString &name) {
    const QStringList &names = enumMemberNames(E{});
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i) == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

template <class E>
int enumCount() {
    return static_cast<int>(enumMemberNames(E{}).size());
}

// The part of a text form after its last point.
QString memberNameOfText(const QString &text);

KELVARO_ENUM(ToastStatus, success, error, message)
KELVARO_ENUM(IndicatorSize, small, normal, big, humongous)
KELVARO_ENUM(FileListPageType, filtered, kelvaro, match, search, channel, rentDue, unknown)

QString fileListPageTypeText(FileListPageType type);

// The route query value `page_type` of a file list kind: the member's name, none for `unknown`.
std::optional<QString> pageTypeQueryValue(FileListPageType type);

// Reads `page_type` back: none or a name of no member gives `unknown`.
FileListPageType pageTypeFromQueryValue(const std::optional<QString> &value);

}  // namespace kelvaro
