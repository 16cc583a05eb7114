#pragma once
// The catalogue of what a user can do to property files, and the one confirmation sheet. The card
// menu of a list, the selection bar of a binder's list and the details card all take their
// entries from here: each action's label and icon (and the other look it takes when the file is
// pinned, archived or a request), its question (title, message, animation), its day sheet, where
// it is offered and the request it ends in. Which entries a file shows stays with each view; the
// request runs in sync::FileRequests.
//
//   const FileActionRow &bin = fileAction(FileActionKey::bin);
//   askFileAction(card, *bin.question, [=] { send(fileActionRequest(FileActionKey::bin, id)); });

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/widgets/icons.h"
#include "data/sync/file_requests.h"

class QWidget;

namespace kelvaro::file_actions {

enum class FileActionKey {
    select,
    copy,
    pin,
    edit,
    bin,
    restore,
    deleteForever,
    emptyBin,
    archive,
    archiveDate,
    hashtags,
    match,
    send,
    fileLog,
    shareToPublic,
    removePublicAd,
    filePreview,
    label,
    story,
    assignTo,
};

// Where an action is offered: the card's menu and the details card act on one file, the
// selection bar on the selected files.
enum FileActionPlace : unsigned { inCardMenu = 1u, inSelectionBar = 2u, onDetailsCard = 4u };

struct FileActionLook {
    QString label;
    AppIcon icon = AppIcon::none;
};

struct FileActionQuestion {
    QString title;
    QString message;
    QString animation;  // the file in the assets' lottie folder
};

struct FileActionRow {
    FileActionKey key = FileActionKey::select;
    unsigned places = 0;
    QString menuKey;  // the card menu's key; "label_" is the start of the six dots' keys
    QString barName;  // the selection bar's button
    FileActionLook look;
    // The look of a pinned file's pin, an archived file's archive and a request's matches; no
    // label where there is none.
    std::optional<FileActionLook> otherLook;
    // The selection bar's white icon, and the one it shows over archived files.
    AppIcon barIcon = AppIcon::none;
    AppIcon barOtherIcon = AppIcon::none;
    // Asked before anything is sent; the other for an archived file.
    std::optional<FileActionQuestion> question;
    std::optional<FileActionQuestion> otherQuestion;
    QString dayTitle;  // the day sheet's title, where a day is picked
    // The request it ends in, with its value where that is fixed (one file, then a batch).
    std::optional<sync::FileRequestKind> request;
    sync::FileRequestValue value;
    sync::FileRequestValue batchValue;
};

// Every action once, in the card menu's order.
const std::vector<FileActionRow> &fileActionCatalogue();
const FileActionRow &fileAction(FileActionKey key);
// The action of a card-menu key ("label_<n>" and every other key holding "label" is the label)
// and of a selection-bar name; none for a word nobody offers.
const FileActionRow *fileActionOfMenuKey(const QString &key);
const FileActionRow *fileActionOfBarName(const QString &name);

// The look, or the other look when `other` and there is one.
FileActionLook fileActionLook(FileActionKey key, bool other = false);
AppIcon fileActionBarIcon(FileActionKey key, bool other = false);
// The question, or the other one when `other` and there is one; none when nothing is asked.
std::optional<FileActionQuestion> fileActionQuestion(FileActionKey key, bool other = false);

// The request on one file: the action's word, the given value or else its fixed one.
sync::FileRequest fileActionRequest(FileActionKey key, const QString &id, sync::FileRequestValue value = {},
                                    std::optional<std::int64_t> date = std::nullopt);
// The word of the action's request; empty when it makes none.
QString fileActionWord(FileActionKey key);

// Archiving adds 8 to a live trade code, bringing back takes 8 off an archived one.
std::int64_t archiveTradeTarget(std::int64_t trade);
// "آیا میخواهید فایل را به کلوارو " + "اصلی" (archived) or "بایگانی" + " منتقل نمایید؟".
QString archiveMessage(std::int64_t trade);

// The confirmation sheet: the action's title, message and animation, the sure and cancel buttons.
void askFileAction(QWidget *context, const FileActionQuestion &question, std::function<void()> onYes);
// The action's question where it has one (the other one when `other`), then `onYes`; at once when
// it asks nothing.
void askThen(QWidget *context, FileActionKey key, bool other, std::function<void()> onYes);
// The archive's question for that trade code, then its day sheet opening on `firstDay`; `onDay`
// gets the day in milliseconds. No day sheet opens once the context has gone.
void askArchiveDay(QWidget *context, std::int64_t trade, std::optional<qint64> firstDay,
                   std::function<void(qint64 day)> onDay);

}  // namespace kelvaro::file_actions
