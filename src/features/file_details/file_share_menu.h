#pragma once
// The share menu "اشتراک گذاری" of the file on a details page: the entries the file and the
// account allow, and what each does. The two link entries open dialogs that the listing screens
// bring (ScreenDialogs); without one an entry shows a sheet saying it is not available yet.
//
//   openFileShareMenu(page, {item, scope, &local, context->dialogs});

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "common/widgets/small_controls.h"
#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"
#include "features/shared/screen_context.h"

namespace kelvaro {
class SearchDialog;
namespace sync {
class LocalStore;
}
}  // namespace kelvaro

namespace kelvaro::file_details {

inline const QString kDraftFileToast = QStringLiteral("این فایل پیش نویس است!");
inline const QString kShareMenuTitle = QStringLiteral("اشتراک گذاری");

// What a share entry's value asks for.
enum class FileShareChoice { copyText = 0, sharePhotos = 1, publicLink = 2, privateLink = 3, savePhotos = 4 };

struct FileShareMenuInputs {
    db::FileItem item;
    sync::AccountScope scope;
    sync::LocalStore *local = nullptr;
    // "اشتراک لینک عمومی" opens dialogs.publicLinkPanel, "اشتراک لینک اختصاصی" dialogs.privateLinkDialog.
    ScreenDialogs dialogs;
};

// The entries in order: the text always, the two photo entries with attachments, the two link
// entries when the account may manage the live file.
std::vector<MenuEntry> fileShareMenuEntries(const db::FileItem &item, const sync::AccountScope &scope);
// Runs the entry of that value.
void runFileShareChoice(QWidget *from, const FileShareMenuInputs &in, FileShareChoice choice);
// A draft gets the draft toast and no menu (none given back).
SearchDialog *openFileShareMenu(QWidget *from, const FileShareMenuInputs &in);

}  // namespace kelvaro::file_details
