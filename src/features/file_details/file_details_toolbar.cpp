#include "features/file_details/file_details_toolbar.h"

#include "common/navigation.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/toast.h"
#include "data/sync/file_texts.h"
#include "features/file_details/file_share_menu.h"
#include "features/shared/file_card.h"

namespace kelvaro::file_details {

bool openFileNotesPage(QWidget *from, const db::FileItem &item) {
    if (!from) return false;
    if (item.file.draft) {
        showToast(kDraftFileToast);
        return false;
    }
    const bool opened = openPage(from, QStringLiteral("file_note"),
                                 PageQuery{{QStringLiteral("query"), file_list::fileNotesQueryText(item.file)}});
    if (opened)
        labelHostTabAfterFrame(from, QStringLiteral("یادداشت ") + sync::fileCodeText(item), QStringLiteral("noteFile"),
                               QStringLiteral("icon"));
    return opened;
}

}  // namespace kelvaro::file_details
