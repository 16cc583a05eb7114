#pragma once
// Which file actions the signed-in user may take, and two rules on the file record itself (its
// customer's name and the rent conversion). Pure reads of the signed-in user (the repository's
// cached current user), an optional given user and the file; list, card, detail and sharing
// screens all ask here.
//
// Accounts: an independent account (a user-type account without an owner) manages everything of
// its own; an agency member (agent, secretary, vice manager) works inside its owner's account
// with the rights of its access mask. The manager role is an independent account or a vice
// manager (StoreRepository::isManagerRole). The phone-book right is canUsePhoneBook and the
// independent-account test isIndependentAccount, both in repositories.h.

#include <QString>
#include <optional>

#include "data/db/json_maps.h"
#include "data/sync/repositories.h"

namespace kelvaro::sync {

struct AccountScope;

// The refusal of an edit the user's rights do not cover.
inline const QString kEditAccessRefused = QStringLiteral("دسترسی شما به این بخش توسط مدیریت محدود شده است.");

// The manager role of the user (none: the signed-in one), or the sensitive-information right in
// its access mask.
bool canSeeSensitiveInfo(const StoreRepository &repo, const std::optional<db::User> &user = std::nullopt);
// The same for the scope's account; an empty scope sees nothing.
bool canSeeSensitiveInfo(const AccountScope &scope);

// The signed-in user is a manager, or its mask holds `edit`.
bool hasEditRight(const StoreRepository &repo);
// The signed-in user is a manager, or the mask of the user (none: the signed-in one) holds
// `delete`.
bool hasDeleteRight(const StoreRepository &repo, const std::optional<db::User> &user = std::nullopt);
// An independent account owns the files whose owner it is; anyone else the files whose agent it
// is. Nobody signed in, or a file without that link: not its own.
bool isOwnFile(const StoreRepository &repo, const db::File &file);
// Gate the move to the bin and the archive entry: the delete right, or the file is one's own.
bool canDeleteFile(const AccountScope &scope, const db::File &file);
bool canArchiveFile(const AccountScope &scope, const db::File &file);
// None when the edit is allowed (the edit right or one's own file); else kEditAccessRefused.
std::optional<QString> checkFileEditAccess(const StoreRepository &repo, const db::File &file);
// May see the file's contacts, address and map: the manager role, the sensitive-information
// right, one's own file, or a file whose agent is a secretary (such files are the agency's
// shared ones).
bool fileAccessCheck(const AccountScope &scope, const db::File &file);
// The public and private link of a live offer (trade type below 5): the manager or secretary
// role, or one's own file.
bool canManageLiveFile(const AccountScope &scope, const db::File &file);

// The full name of the file's customer contact; "" when none.
QString fileCustomerName(const db::FileItem &item);
// The file's condition option "722" (rent and deposit may be converted) is "true".
bool isRentConvertible(const db::FileItem &item);
// A rental offer (trade type 2) that is convertible and has all four prices.
bool hasConvertibleRentPrices(const db::FileItem &item);

}  // namespace kelvaro::sync
