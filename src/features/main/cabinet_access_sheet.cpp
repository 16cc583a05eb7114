/*
 * Lets an account choose which members may open a cabinet. The members become ticked or unticked
 * options, a multi-select sheet edits them, and on submit the difference goes to the caller's send
 * function; nothing is stored here.
 */
#include "features/main/cabinet_access_sheet.h"

#include "common/widgets/app_sheet.h"
#include "data/sync/account_members.h"

namespace kelvaro::main {

std::vector<SelectOption> cabinetAccessOptions(const db::Shelves &cabinet,
                                               const std::vector<db::User> &users) {
    const QStringList access = cabinet.access.value_or(QStringList{});
    std::vector<SelectOption> options;
    options.reserve(users.size());
    for (const db::User &user : users) {
        // A user without a server id can never match the access list. With access [a, b] and users
        // b and c, only b starts as granted; a has no row, so the sheet cannot change it.
        const bool granted = user.serverId && access.contains(*user.serverId);
        options.push_back(
            SelectOption{user.fullName.value_or(QString()), granted, granted, user.serverId.value_or(QString()), {}});
    }
    return options;
}

CabinetAccessChanged cabinetAccessChanges(const db::Shelves &cabinet,
                                          const std::vector<SelectOption> &options) {
    const SelectChanges changes = selectionChanges(options);
    return CabinetAccessChanged{cabinet.serverId.value_or(QString()), changes.removed, changes.added};
}

QString cabinetAccessTitle(const db::Shelves &cabinet) {
    return kAccessSheetTitle + QStringLiteral(" ") + QStringLiteral("کمد") + QStringLiteral(" ") +
           cabinet.title.value_or(QString());
}

SearchDialog *showCabinetAccessSheet(const std::optional<db::Shelves> &cabinet,
                                   const std::optional<db::User> &account, sync::LocalStore &local,
                                   QWidget *context, std::function<void(const CabinetAccessChanged &)> send) {
    // Without a cabinet, an account or a context widget no sheet opens.
    if (!cabinet || !account || !context) return nullptr;
    const auto managing = sync::managingAccountOf(*account);
    // With no managing account the sheet still opens, but empty.
    const std::vector<db::User> users =
        managing ? sync::membersOfAccount(local, *managing) : std::vector<db::User>{};
    const db::Shelves shelf = *cabinet;
    MultiSelectSheet sheet;
    sheet.title = cabinetAccessTitle(shelf);
    sheet.icon = AppIcon::wardrobe;
    sheet.options = std::make_shared<SelectOptions>(cabinetAccessOptions(shelf, users));
    // The callback shares the option list with the sheet, so it sees the ticks as they stand at
    // submit.
    sheet.onSubmit = [shelf, send, chosen = sheet.options] {
        if (send) send(cabinetAccessChanges(shelf, *chosen));
    };
    return showMultiSelectSheet(std::move(sheet), context);
}

}  // namespace kelvaro::main
