#pragma once
// The menu a tap on a card of a related-files list opens: the card's pop-up overlay without the
// label bar, with the file's details and the three visit results. A result goes to the list as
// the card's visit-result report; choosing the item's own result again clears it there.
//
//   callbacks.visitMenu = [](FileCard &card) { showVisitResultMenu(card); };

#include <QString>
#include <vector>

#include "data/db/enums.h"
#include "features/shared/file_card_menu.h"

namespace kelvaro::file_views {
class FileCard;
}

namespace kelvaro::file_list {

using file_views::FileCard;
using file_views::FileCardMenuEntry;
using file_views::FileCardMenuOptions;
using file_views::FileCardPopupMenu;

// "مشاهده جزئیات فایل" (view), "مناسب نیست" (notSuitable), "بازدید شد" (visited),
// "بیعانه دریافت شد" (partPaid).
std::vector<FileCardMenuEntry> visitResultMenuEntries();
// The result of an entry's key; unknown for any other key.
db::VisitResult visitResultOfKey(const QString &key);

// Opens the overlay over the card; the chosen key runs on the card while it still stands.
FileCardPopupMenu *showVisitResultMenu(FileCard &card);
// What the menu does with a key: the details page for "view", else the card reports the result.
void runVisitResultKey(FileCard &card, const QString &key);

}  // namespace kelvaro::file_list
