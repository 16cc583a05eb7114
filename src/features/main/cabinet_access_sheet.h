#pragma once
// Which agency users may use a cabinet: the kit's multi-select sheet over the agency's users;
// the confirmed changes go to the home desk as CabinetAccessChanged.

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "common/widgets/multi_select_sheet.h"
#include "data/sync/local_store.h"

namespace kelvaro {
class SearchDialog;
}

namespace kelvaro::main {

inline const QString kAccessSheetTitle = QStringLiteral("دسترسی کاربران");

// The home desk's event: the cabinet's server id (empty when none) with the server ids that
// lost and gained access.
struct CabinetAccessChanged {
    QString shelfServerId;
    QStringList removed;
    QStringList added;
};

// One option per user, in order, ticked when the cabinet's access holds the user's server id;
// its value is the server id (empty when the user has none).
std::vector<SelectOption> cabinetAccessOptions(const db::Shelves &cabinet,
                                               const std::vector<db::User> &users);
// What changed against the first ticks.
CabinetAccessChanged cabinetAccessChanges(const db::Shelves &cabinet,
                                          const std::vector<SelectOption> &options);
// "دسترسی کاربران کمد " followed by the cabinet's title.
QString cabinetAccessTitle(const db::Shelves &cabinet);

// Takes the home desk's cabinet and signed-in account (nothing happens without either), reads
// the users of the managing account and opens the sheet; confirm sends the changes.
SearchDialog *showCabinetAccessSheet(const std::optional<db::Shelves> &cabinet,
                                   const std::optional<db::User> &account, sync::LocalStore &local,
                                   QWidget *context, std::function<void(const CabinetAccessChanged &)> send);

}  // namespace kelvaro::main
