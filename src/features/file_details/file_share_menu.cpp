/*
 * Builds the share menu's entries and carries out the chosen one. Each entry holds its
 * FileShareChoice as an int, the dropdown hands an int back, and the cast to the enum picks the
 * action, so the two halves are tied by the enum's values and not by list position. Text and
 * photos go to the share actions, links to the dialogs in the inputs.
 */
#include "features/file_details/file_share_menu.h"

#include "common/widgets/info_sheet.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/toast.h"
#include "data/sync/file_rules.h"
#include "features/file_details/file_share_actions.h"

namespace kelvaro::file_details {

namespace {


MenuEntry entry(const QString &label, FileShareChoice value, AppIcon icon) {
    MenuEntry e;
    e.label = label;
    // The value is not the position: savePhotos is 4 although it stands third in the menu.
    e.index = int(value);
    e.icon = icon;
    return e;
}

}  // namespace

std::vector<MenuEntry> fileShareMenuEntries(const db::FileItem &item, const sync::AccountScope &scope) {
    std::vector<MenuEntry> out;
    out.push_back(entry(QStringLiteral("اشتراک متن"), FileShareChoice::copyText, AppIcon::contentCopy));
    // A missing list and an empty one both count as no attachments.
    const bool attachments = item.file.documents && !item.file.documents->isEmpty();
    if (attachments) {
        out.push_back(entry(QStringLiteral("اشتراک تصاویر"), FileShareChoice::sharePhotos, AppIcon::image));
        out.push_back(entry(QStringLiteral("دانلود تصاویر"), FileShareChoice::savePhotos, AppIcon::downloadMultiple));
    }
    if (sync::canManageLiveFile(scope, item.file)) {
        out.push_back(
            entry(QStringLiteral("اشتراک لینک عمومی"), FileShareChoice::publicLink, AppIcon::televisionClassic));
        out.push_back(
            entry(QStringLiteral("اشتراک لینک اختصاصی"), FileShareChoice::privateLink, AppIcon::shieldLinkVariant));
    }
    return out;
}

void runFileShareChoice(QWidget *from, const FileShareMenuInputs &in, FileShareChoice choice) {
    // Filled by position, so the order must follow the fields of FileShareSheetData.
    const FileShareSheetData data{in.item, in.scope, in.local};
    switch (choice) {
    case FileShareChoice::copyText:
        copyFileShareText(from, data);
        break;
    case FileShareChoice::sharePhotos:
        shareFilePhotos(data);
        break;
    case FileShareChoice::savePhotos:
        saveFilePhotos(from, data);
        break;
    case FileShareChoice::publicLink:
        if (in.dialogs.publicLinkPanel)
            in.dialogs.publicLinkPanel(from, in.item, in.scope);
        else
            showUnavailableSheet(from, QStringLiteral("لینک عمومی"));
        break;
    case FileShareChoice::privateLink:
        if (in.dialogs.privateLinkDialog)
            in.dialogs.privateLinkDialog(from, in.item, in.scope);
        else
            showUnavailableSheet(from, QStringLiteral("لینک اختصاصی"));
        break;
    }
}

SearchDialog *openFileShareMenu(QWidget *from, const FileShareMenuInputs &in) {
    if (!from) return nullptr;
    if (in.item.file.draft) {
        showToast(kDraftFileToast);
        return nullptr;
    }
    SearchableDropdown dropdown;
    dropdown.title = kShareMenuTitle;
    dropdown.leading = [] { return new IconView(AppIcon::share, 22, AppColors::accentText); };
    dropdown.entries = fileShareMenuEntries(in.item, in.scope);
    QPointer<QWidget> guard(from);
    // The choice comes after this function has returned, so the inputs are copied and the page is
    // watched: QPointer turns null when the widget is destroyed. The store behind in.local is
    // still a plain pointer and must outlive the menu.
    dropdown.onSelected = [guard, in](int value) {
        if (guard) runFileShareChoice(guard, in, FileShareChoice(value));
    };
    return buildSearchableDropdown(std::move(dropdown), from);
}

}  // namespace kelvaro::file_details
