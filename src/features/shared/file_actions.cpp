/*
 * Holds one table of file actions, built on first use, that the lookups here read. A view goes
 * from a key, a menu key or a bar name to a row and takes its look, question and request from
 * there. The ask functions put the confirmation sheet in front of a callback, which runs at once
 * when the row has no question. Rows are handed out as references and pointers into the static
 * table, which stay valid because the table is not changed once built.
 */
#include "features/shared/file_actions.h"

#include <QPointer>
#include <QWidget>

#include "common/app_folders.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/widgets/app_sheet.h"

namespace kelvaro::file_actions {

namespace {

using sync::FileRequestKind;

// The two archive texts serve both the archive row and archiveMessage(), so the sheet and the
// separate message read the same.
const QString kArchiveTo = QStringLiteral("آیا میخواهید فایل را به کلوارو بایگانی منتقل نمایید؟");
const QString kArchiveBack = QStringLiteral("آیا میخواهید فایل را به کلوارو اصلی منتقل نمایید؟");
const QString kBackTitle = QStringLiteral("انتقال به کلوارو اصلی");

// The message is Persian text and has to be read as UTF-8; the animation is a plain file name.
FileActionQuestion sure(const char *message, const char *animation) {
    return {kSureTitle, QString::fromUtf8(message), QString::fromLatin1(animation)};
}

std::vector<FileActionRow> buildCatalogue() {
    // Places are bits, so menu | bar | card is 1 | 2 | 4 = 7, and the lookups test one of them
    // with &.
    const unsigned menu = inCardMenu;
    const unsigned bar = inSelectionBar;
    const unsigned card = onDetailsCard;
    std::vector<FileActionRow> c;
    // Returns a reference to the row just added. The next push_back may move the vector's storage,
    // so each row has to be finished before row() is called again; the blocks below keep each
    // reference that short-lived.
    auto row = [&c](FileActionKey key, unsigned places, const char *menuKey, const char *barName,
                    const char *label, AppIcon icon) -> FileActionRow & {
        FileActionRow s;
        s.key = key;
        s.places = places;
        s.menuKey = QString::fromLatin1(menuKey);
        s.barName = QString::fromLatin1(barName);
        s.look = {QString::fromUtf8(label), icon};
        c.push_back(std::move(s));
        return c.back();
    };

    row(FileActionKey::select, menu, "select", "", "انتخاب کنید", AppIcon::select);

    row(FileActionKey::copy, menu, "copy", "", "کپی", AppIcon::contentCopy).question =
        sure("در صورت ادامه فایل مورد نظر کپی خواهد شد.", "anim_copy.json");

    {
        auto &s = row(FileActionKey::pin, menu | bar | card, "pin", "pin", "سنجاق", AppIcon::pin);
        s.otherLook = FileActionLook{QStringLiteral("برداشتن سنجاق"), AppIcon::pinOff};
        s.barIcon = AppIcon::pin;
        s.request = FileRequestKind::pin;  // true pins, false takes the pin off
    }

    row(FileActionKey::edit, menu, "edit", "", "ویرایش", AppIcon::pencil);

    {
        auto &s = row(FileActionKey::bin, menu | bar | card, "delete", "bin", "حذف", AppIcon::deleteVariant);
        s.barIcon = AppIcon::deleteEmpty;
        s.question = sure("فایل حذف شده به سطل آشغال منتقل خواهد شد!", "anim_delete.json");
        s.request = FileRequestKind::bin;
        // bin and restore end in the same request kind and differ in this flag: true puts the file
        // in the bin, false takes it out.
        s.value = s.batchValue = true;
    }
    {
        auto &s = row(FileActionKey::restore, menu | bar | card, "restore", "restore", "بازیابی فایل",
                      AppIcon::restore);
        s.barIcon = AppIcon::restore;
        s.question = sure("بعد از بازگردانی ،فایل به کلوارو اصلی منتقل می شود!", "anim_restore.json");
        s.request = FileRequestKind::bin;
        s.value = s.batchValue = false;
    }
    {
        auto &s = row(FileActionKey::deleteForever, menu | bar | card, "deleteForever", "die",
                      "حذف برای همیشه", AppIcon::deleteForever);
        s.barIcon = AppIcon::deleteForever;
        s.question = sure("بعد از حذف فایل قادر به بازگردانی آن نخواهید بود!", "anim_delete_forever.json");
        // The service's die request wants its flag true.
        s.request = FileRequestKind::die;
        s.value = s.batchValue = true;
    }
    {
        auto &s = row(FileActionKey::emptyBin, menu | bar, "deleteEmpty", "empty", "خالی کردن سطل ",
                      AppIcon::deleteEmpty);
        s.barIcon = AppIcon::deleteEmpty;
        s.question = sure("بعد از خالی کردن سطل آشغال قادر به بازگردانی فایلهای حذف شده نخواهید بود!",
                          "anim_empty_recyclebin.json");
        s.request = FileRequestKind::emptyBin;
        s.value = true;
        s.batchValue = QString();
    }
    {
        auto &s =
            row(FileActionKey::archive, menu | bar | card, "archive", "archive", "بایگانی", AppIcon::archive);
        s.otherLook = FileActionLook{kBackTitle, AppIcon::packageUp};
        s.barIcon = AppIcon::archive;
        s.barOtherIcon = AppIcon::packageUp;
        s.question = FileActionQuestion{kSureTitle, kArchiveTo, QStringLiteral("anim_archive.json")};
        s.otherQuestion = FileActionQuestion{kBackTitle, kArchiveBack, QStringLiteral("anim_unarchive.json")};
        s.dayTitle = QStringLiteral("انتخاب تاریخ");
        s.request = FileRequestKind::archive;  // the new trade code, with the day
    }
    {
        auto &s = row(FileActionKey::archiveDate, menu, "archive_date", "", "بایگانی", AppIcon::archive);
        s.dayTitle = QStringLiteral("تاریخ بایگانی");
        s.request = FileRequestKind::registerDate;  // the day in milliseconds
    }

    row(FileActionKey::hashtags, menu | card, "hashtag", "", "برچسب", AppIcon::poundBox);

    row(FileActionKey::match, menu, "match", "", "متقاضیان مرتبط", AppIcon::accountBox).otherLook =
        FileActionLook{QStringLiteral("فایل های مرتبط"), AppIcon::attachment};

    row(FileActionKey::send, menu | bar | card, "send", "send", "ارسال فایل", AppIcon::fileSend).barIcon =
        AppIcon::send;

    row(FileActionKey::fileLog, menu, "file_log", "", "تاریخچه فایل", AppIcon::history);

    {
        auto &s = row(FileActionKey::shareToPublic, menu, "share_to_public", "", "لینک عمومی",
                      AppIcon::televisionClassic);
        s.request = FileRequestKind::adStatus;
        // The cast makes the value hold an integer. removePublicAd uses the same request kind, but
        // with a bool false.
        s.value = std::int64_t(1);  // the dialog has posted it: the file is only read again
    }
    {
        auto &s = row(FileActionKey::removePublicAd, menu, "remove_public_ad", "", "حذف لینک عمومی",
                      AppIcon::televisionClassic);
        s.question = sure("در صورت تایید فایل  از لیست کانال حذف خواهد شد.", "anim_delete_from_channel.json");
        s.request = FileRequestKind::adStatus;
        s.value = false;
    }

    row(FileActionKey::filePreview, menu, "file_preview", "", "پیش نمایش", AppIcon::web);

    // The six dots of the menu's label bar and of the details card's; the value is the dot's code.
    row(FileActionKey::label, menu | card, "label_", "", "", AppIcon::none).request = FileRequestKind::label;

    row(FileActionKey::story, card, "", "", "استوری اینستاگرام", AppIcon::instagram);

    {
        auto &s = row(FileActionKey::assignTo, bar, "", "assignTo", "اختصاص به :", AppIcon::clipboardAccount);
        s.barIcon = AppIcon::clipboardAccount;
        s.request = FileRequestKind::assignTo;  // the agent's server id, empty for the manager
    }
    return c;
}

}  // namespace

// The local static is built by the first caller, once even with several threads, and is const from
// then on.
const std::vector<FileActionRow> &fileActionCatalogue() {
    static const std::vector<FileActionRow> catalogue = buildCatalogue();
    return catalogue;
}

// A linear search over a short table. A key without a row would be answered with the first one,
// select, so a new enum value needs its row in buildCatalogue().
const FileActionRow &fileAction(FileActionKey key) {
    for (const FileActionRow &s : fileActionCatalogue())
        if (s.key == key) return s;
    return fileActionCatalogue().front();  // every key has its row
}

// Exact keys come first, then the label test. "label_3" equals no row's key, so it falls through
// to contains() and gives the label row, while "delete" is found in the loop.
const FileActionRow *fileActionOfMenuKey(const QString &key) {
    if (key.isEmpty()) return nullptr;
    for (const FileActionRow &s : fileActionCatalogue())
        if ((s.places & inCardMenu) && s.menuKey == key) return &s;
    if (key.contains(QStringLiteral("label"))) return &fileAction(FileActionKey::label);
    return nullptr;
}

// Rows outside the bar carry an empty bar name, so an empty name is turned away first. "die" finds
// deleteForever.
const FileActionRow *fileActionOfBarName(const QString &name) {
    if (name.isEmpty()) return nullptr;
    for (const FileActionRow &s : fileActionCatalogue())
        if ((s.places & inSelectionBar) && s.barName == name) return &s;
    return nullptr;
}

FileActionLook fileActionLook(FileActionKey key, bool other) {
    const FileActionRow &s = fileAction(key);
    return other && s.otherLook ? *s.otherLook : s.look;
}

// Falls back to the usual bar icon where no other is set. With `other`, archive changes to
// packageUp, while pin keeps its icon here although its look changes to pinOff.
AppIcon fileActionBarIcon(FileActionKey key, bool other) {
    const FileActionRow &s = fileAction(key);
    return other && s.barOtherIcon != AppIcon::none ? s.barOtherIcon : s.barIcon;
}

// An empty result means that nothing needs asking, which askThen() takes as a yes.
std::optional<FileActionQuestion> fileActionQuestion(FileActionKey key, bool other) {
    const FileActionRow &s = fileAction(key);
    return other && s.otherQuestion ? s.otherQuestion : s.question;
}

QString fileActionWord(FileActionKey key) {
    const FileActionRow &s = fileAction(key);
    return s.request ? sync::fileRequestWord(*s.request) : QString();
}

sync::FileRequest fileActionRequest(FileActionKey key, const QString &id, sync::FileRequestValue value,
                                    std::optional<std::int64_t> date) {
    // Only a value that was not given is replaced; an explicit false counts as given. Restore
    // called without a value sends its fixed false, and an action without a fixed value passes the
    // empty one on. batchValue is not read here.
    if (std::holds_alternative<std::monostate>(value)) value = fileAction(key).value;
    return sync::FileRequest{fileActionWord(key), id, std::move(value), date};
}

// The two directions undo each other: 3 becomes 11 and 11 becomes 3. The edge lies between 8,
// which goes to 16, and 9, which goes to 1.
std::int64_t archiveTradeTarget(std::int64_t trade) {
    return trade < 9 ? trade + 8 : trade - 8;
}

// The text names the move about to happen, so a code of 9 or more asks about bringing the file
// back.
QString archiveMessage(std::int64_t trade) {
    return trade > 8 ? kArchiveBack : kArchiveTo;
}

// The callback is tied to the confirm button alone; the second button gets a label and no handler
// here. The question holds a bare file name, so the lottie folder is put in front of it.
void askFileAction(QWidget *context, const FileActionQuestion &question, std::function<void()> onYes) {
    AppSheet sheet;
    sheet.title = question.title;
    sheet.message = question.message;
    sheet.confirmLabel = kSureConfirm;
    sheet.secondLabel = kSureCancel;
    sheet.animationPath = assetsFolder() + QStringLiteral("/lottie/") + question.animation;
    sheet.onConfirm = std::move(onYes);
    showAppSheet(std::move(sheet), context);
}

// onYes may run before this returns or later from the sheet, so it must not hold references to the
// caller's locals.
void askThen(QWidget *context, FileActionKey key, bool other, std::function<void()> onYes) {
    if (const auto question = fileActionQuestion(key, other)) {
        askFileAction(context, *question, std::move(onYes));
    } else if (onYes) {
        onYes();
    }
}

void askArchiveDay(QWidget *context, std::int64_t trade, std::optional<qint64> firstDay,
                   std::function<void(qint64 day)> onDay) {
    // The answer comes after this function has returned, when the context may already be
    // destroyed; the QPointer is null by then.
    QPointer<QWidget> guard(context);
    askThen(context, FileActionKey::archive, trade > 8, [guard, firstDay, onDay = std::move(onDay)] {
        if (!guard) return;
        pickers::showDatePickerSheet(guard, fileAction(FileActionKey::archive).dayTitle,
                                     pickers::DatePickerMode::day, firstDay, onDay);
    });
}

}  // namespace kelvaro::file_actions
