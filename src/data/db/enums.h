/*
 * Maps each stored enumeration to fixed integer codes and back through pairs of constexpr
 * switches. The codes are written out by hand and are independent of the enumerators' own values,
 * so members can be reordered without changing stored data, but a code already in use must keep
 * its meaning. Writing `unknown` falls out of the switch to kUnknownCode, and reading sends each
 * unlisted code to `unknown`. A new member needs an entry in the enum, in both switches and in the
 * name list near the end, where the position has to match the declaration.
 */
#pragma once
// Enumerations kept in the store as the integer code of their member under a property whose
// name begins with "db". A code no member lists reads as `unknown`; no stored code reads as
// no member at all (std::nullopt).

#include <QStringList>
#include <cstdint>
#include <optional>

namespace kelvaro::db {

// The code written for `unknown`: outside every table, so it reads back as `unknown`.
inline constexpr std::int64_t kUnknownCode = -1;

// The underlying values count from 0 and serve as positions in the name lists, not as stored
// codes, so a static_cast cannot stand in for dbCode.
enum class AdStatus { unpublished, published, edited, suspended, unknown };
// Here position and code differ: notSuitable has the underlying value 0 but is stored as 1.
enum class VisitResult { notSuitable, visited, partPaid, unknown };
enum class NoteMessageType { text, voice, image, video, unknown };
enum class BinderListType { normal, large, xLarge, unknown };
enum class ScrollListKind { kelvaro, chat, unknown };
enum class AgencyUserType { agent, secretary, viceManager, unknown };
enum class AccountKind { agent, user, unknown };

// The switch has no default, so a compiler can warn when a new member is left without a code.
constexpr std::int64_t dbCode(AdStatus v) {
    switch (v) {
        case AdStatus::unpublished:
            return 0;
        case AdStatus::published:
            return 1;
        case AdStatus::edited:
            return 2;
        case AdStatus::suspended:
            return 3;
        case AdStatus::unknown:
            break;
    }
    return kUnknownCode;
}
// Reading is lossy for foreign codes: 7 becomes `unknown`, and writing that member again stores
// -1, not 7.
constexpr AdStatus adStatusFromCode(std::int64_t code) {
    switch (code) {
        case 0:
            return AdStatus::unpublished;
        case 1:
            return AdStatus::published;
        case 2:
            return AdStatus::edited;
        case 3:
            return AdStatus::suspended;
        default:
            return AdStatus::unknown;
    }
}

// Codes start at 1, so a stored 0 is not notSuitable but `unknown`.
constexpr std::int64_t dbCode(VisitResult v) {
    switch (v) {
        case VisitResult::notSuitable:
            return 1;
        case VisitResult::visited:
            return 2;
        case VisitResult::partPaid:
            return 3;
        case VisitResult::unknown:
            break;
    }
    return kUnknownCode;
}
constexpr VisitResult visitResultFromCode(std::int64_t code) {
    switch (code) {
        case 1:
            return VisitResult::notSuitable;
        case 2:
            return VisitResult::visited;
        case 3:
            return VisitResult::partPaid;
        default:
            return VisitResult::unknown;
    }
}

// Codes run from 1 to 4. fileNoteToMap writes a literal 1 for a note without a type, which is the
// code of `text` here, so the two must change together.
constexpr std::int64_t dbCode(NoteMessageType v) {
    switch (v) {
        case NoteMessageType::text:
            return 1;
        case NoteMessageType::voice:
            return 2;
        case NoteMessageType::image:
            return 3;
        case NoteMessageType::video:
            return 4;
        case NoteMessageType::unknown:
            break;
    }
    return kUnknownCode;
}
constexpr NoteMessageType noteMessageTypeFromCode(std::int64_t code) {
    switch (code) {
        case 1:
            return NoteMessageType::text;
        case 2:
            return NoteMessageType::voice;
        case 3:
            return NoteMessageType::image;
        case 4:
            return NoteMessageType::video;
        default:
            return NoteMessageType::unknown;
    }
}

// Codes run from 0 to 2, so a stored 0 means `normal` and is distinct from a property that is
// absent.
constexpr std::int64_t dbCode(BinderListType v) {
    switch (v) {
        case BinderListType::normal:
            return 0;
        case BinderListType::large:
            return 1;
        case BinderListType::xLarge:
            return 2;
        case BinderListType::unknown:
            break;
    }
    return kUnknownCode;
}
constexpr BinderListType binderListTypeFromCode(std::int64_t code) {
    switch (code) {
        case 0:
            return BinderListType::normal;
        case 1:
            return BinderListType::large;
        case 2:
            return BinderListType::xLarge;
        default:
            return BinderListType::unknown;
    }
}

constexpr std::int64_t dbCode(ScrollListKind v) {
    switch (v) {
        case ScrollListKind::kelvaro:
            return 0;
        case ScrollListKind::chat:
            return 1;
        case ScrollListKind::unknown:
            break;
    }
    return kUnknownCode;
}
// Inverse of the table above: 0 and 1 name members, while 2 or -1 gives `unknown`.
constexpr ScrollListKind scrollListKindFromCode(std::int64_t code) {
    switch (code) {
        case 0:
            return ScrollListKind::kelvaro;
        case 1:
            return ScrollListKind::chat;
        default:
            return ScrollListKind::unknown;
    }
}

constexpr std::int64_t dbCode(AgencyUserType v) {
    switch (v) {
        case AgencyUserType::agent:
            return 0;
        case AgencyUserType::secretary:
            return 1;
        case AgencyUserType::viceManager:
            return 2;
        case AgencyUserType::unknown:
            break;
    }
    return kUnknownCode;
}
// Has to list the same pairs as dbCode above. With code 2 missing here, a stored viceManager would
// read back as `unknown`.
constexpr AgencyUserType agencyUserTypeFromCode(std::int64_t code) {
    switch (code) {
        case 0:
            return AgencyUserType::agent;
        case 1:
            return AgencyUserType::secretary;
        case 2:
            return AgencyUserType::viceManager;
        default:
            return AgencyUserType::unknown;
    }
}

// The codes run against the declaration order: agent is declared first but stored as 200, user
// second but stored as 100.
constexpr std::int64_t dbCode(AccountKind v) {
    switch (v) {
        case AccountKind::agent:
            return 200;
        case AccountKind::user:
            return 100;
        case AccountKind::unknown:
            break;
    }
    return kUnknownCode;
}
// Matches exact codes, not ranges: 150 gives `unknown`.
constexpr AccountKind accountKindFromCode(std::int64_t code) {
    switch (code) {
        case 200:
            return AccountKind::agent;
        case 100:
            return AccountKind::user;
        default:
            return AccountKind::unknown;
    }
}

// Member names in declaration order and the enumeration's name, so that the shared text form
// ("AdStatus.published", enumText in common/enums.h) covers these enumerations too.
#define KELVARO_DB_ENUM_NAMES(Name, ...)              \
    inline const QStringList &enumMemberNames(Name) { \
        static const QStringList names{__VA_ARGS__};  \
        return names;                                 \
    }                                                 \
    inline constexpr const char *enumTypeName(Name) { \
        return #Name;                                 \
    }
// The enum argument only selects the overload; its value is ignored. Each list is built once, on
// first use, and returned by reference. Order matters: VisitResult::partPaid has the underlying
// value 2 and its name sits at index 2, although its stored code is 3.
KELVARO_DB_ENUM_NAMES(AdStatus, "unpublished", "published", "edited", "suspended", "unknown")
KELVARO_DB_ENUM_NAMES(VisitResult, "notSuitable", "visited", "partPaid", "unknown")
KELVARO_DB_ENUM_NAMES(NoteMessageType, "text", "voice", "image", "video", "unknown")
KELVARO_DB_ENUM_NAMES(BinderListType, "normal", "large", "xLarge", "unknown")
KELVARO_DB_ENUM_NAMES(ScrollListKind, "kelvaro", "chat", "unknown")
KELVARO_DB_ENUM_NAMES(AgencyUserType, "agent", "secretary", "viceManager", "unknown")
KELVARO_DB_ENUM_NAMES(AccountKind, "agent", "user", "unknown")
#undef KELVARO_DB_ENUM_NAMES

// The stored code of an optional member: none stays none.
template <class E>
constexpr std::optional<std::int64_t> dbCode(const std::optional<E> &v) {
    // An absent value and `unknown` stay distinct: the first gives nullopt, the second gives -1.
    if (!v) return std::nullopt;
    // Picks the table by the enum type, so an optional holding VisitResult::visited gives 2.
    return dbCode(*v);
}

}  // namespace kelvaro::db
