#pragma once
// The file card's menu: which entries a file shows in which list, opening the pop-up overlay on
// a long press (a draft goes straight to its delete-forever question), and the flow of every
// entry — the confirmation sheets, the date sheets, the pages it opens — ending in one event of
// the file list holder.
//
//   FileCardActionHost host{[holder](FileListStateHolder::Event e) { holder->add(std::move(e)); }, &channel};
//   openFileCardMenu(card, host);

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "common/widgets/multi_select_sheet.h"
#include "data/sync/account_scope.h"
#include "features/file_list/file_list_holder.h"
#include "features/shared/file_card.h"
#include "features/shared/file_card_menu.h"
#include "features/shared/screen_context.h"

namespace kelvaro::file_list {

using file_views::FileCard;
using file_views::FileCardMenuEntry;
using file_views::FileCardMenuOptions;
using file_views::FileCardPopupMenu;
using file_views::isPinnedByUser;

// What decides the entries besides the file and the account.
struct FileCardMenuContext {
    bool selectionAllowed = false;    // a binder's list
    bool archiveDateAllowed = false;  // the list lets archived files take a new date
    bool inBinList = false;
    bool channelPage = false;
    bool matchPage = false;
};
FileCardMenuContext fileCardMenuContext(const FileListState &state);

// The file's owner (its user, else the scope's own) is the account the signed-in user works in
// (itself when standalone, else its parent). False when nobody is signed in.
bool isFileOfCurrentAccount(const sync::AccountScope &scope, const db::File &file);
// The entries in their order; empty when no menu opens.
std::vector<FileCardMenuEntry> fileActionsMenuEntries(const FileCardMenuContext &context, const db::FileItem &item,
                                                      const sync::AccountScope &scope);

// Where a card's flows send their events, and the user's channel record as last fetched.
struct FileCardActionHost {
    std::function<void(FileListStateHolder::Event)> send;
    const std::optional<Channel> *myChannel = nullptr;
    sync::LocalStore *local = nullptr;
    // The channel post and the ad editor other screens bring; without one the entry shows a
    // sheet that names the dialog and says it is not available yet.
    ScreenDialogs dialogs;
};

inline const QString kRetryToast = QStringLiteral("لطفا مجدد تلاش نمایید");
inline const QString kChannelMissingToast = QStringLiteral("اطلاعات کانال شما ناقص است.");

// The long press: a draft's delete-forever question, else the overlay when there are entries.
FileCardPopupMenu *openFileCardMenu(FileCard &card, const FileCardActionHost &host);
// One key chosen on the card (null: the card has gone, the retry toast shows).
void runFileCardAction(FileCard *card, const QString &key, const FileCardActionHost &host);

// The texts and queries the flows build.
QString fileEditorQueryText(const db::File &file);
QString relatedFilesQueryText(const db::File &file);
// The public preview address: the site, the channel's link, "/", the code; empty unless it is an
// http(s) address.
QString filePreviewAddress(const QString &site, const std::optional<Channel> &channel, const db::FileItem &item);
// A label key's number: what follows "label_", 0 when it is no number.
int labelOfKey(const QString &key);

// The label chooser's options: one per hashtag in the given order (title, server id), ticked at
// first and now when the file carries it.
SelectOptions labelChooserOptions(const std::vector<db::Hashtag> &hashtags, const QStringList &fileHashtags);
struct LabelChanges {
    QStringList added;    // ticked now, not at first
    QStringList removed;  // ticked at first, not now
};
LabelChanges labelChangesOf(const SelectOptions &options);

}  // namespace kelvaro::file_list
