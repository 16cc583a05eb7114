#include "features/file_list/file_card_actions.h"

#include <QDateTime>
#include <QUrl>
#include <memory>

#include "common/app_folders.h"
#include "common/config.h"
#include "common/navigation.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/info_sheet.h"
#include "common/widgets/multi_select_sheet.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
#include "data/sync/file_list_args.h"
#include "data/sync/file_rules.h"
#include "data/sync/file_texts.h"
#include "data/sync/repositories.h"
#include "data/sync/vocabulary_services.h"
#include "features/shared/file_card_looks.h"
#include "platform/shell_links.h"

namespace kelvaro::file_list {

namespace {

bool archived(const db::File &f) {
    return f.tradeType > 8;
}
bool requestGroup(std::int64_t trade) {
    return (trade >= 5 && trade <= 8) || (trade >= 13 && trade <= 16);
}

QString myServerId(const sync::AccountScope &scope) {
    return scope.account.serverId.value_or(QString());
}

// The confirmation every entry asks: the confirm and cancel buttons, the animation of the path.
void confirm(QWidget *context, const QString &title, const QString &message, const QString &animation,
             std::function<void()> onConfirm) {
    AppSheet sheet;
    sheet.title = title;
    sheet.message = message;
    sheet.confirmLabel = kSureConfirm;
    sheet.secondLabel = kSureCancel;
    sheet.animationPath = assetsFolder() + animation;
    sheet.onConfirm = std::move(onConfirm);
    showAppSheet(std::move(sheet), context);
}

FileBatchAction change(const QString &key, const db::File &file, FileActionValue value,
                       std::optional<std::int64_t> date = std::nullopt) {
    return FileBatchAction{key, file.serverId.value_or(QString()), std::move(value), date};
}

QString jsonText(const Json &json) {
    return QString::fromStdString(json.dump());
}

}  // namespace

FileCardMenuContext fileCardMenuContext(const FileListState &state) {
    FileCardMenuContext c;
    c.selectionAllowed = state.pageType == FileListPageType::kelvaro;
    c.archiveDateAllowed = state.canSetArchiveDate;
    c.inBinList = state.status == FileListStatus::binMode;
    c.channelPage = state.pageType == FileListPageType::channel;
    c.matchPage = state.pageType == FileListPageType::match;
    return c;
}

bool isFileOfCurrentAccount(const sync::AccountScope &scope, const db::File &file) {
    if (scope.users == nullptr) return false;
    const auto me = scope.users->cachedCurrentUser();
    if (!me) return false;
    const auto owning = scope.users->isStandaloneUser(me) ? me : scope.users->ownerAccountOf(me);
    if (!owning || !owning->serverId) return false;
    const auto target = file.userId.target();
    const db::User owner = target ? *target : scope.account;
    return owner.serverId && *owner.serverId == *owning->serverId;
}

std::vector<FileCardMenuEntry> fileActionsMenuEntries(const FileCardMenuContext &c, const db::FileItem &item,
                                                      const sync::AccountScope &scope) {
    std::vector<FileCardMenuEntry> out;
    const db::File &f = item.file;
    if (!isFileOfCurrentAccount(scope, f)) return out;
    auto add = [&out](const char *label, const char *key, AppIcon icon) {
        out.push_back({QString::fromUtf8(label), QString::fromLatin1(key), icon});
    };
    const bool independent = sync::isIndependentAccount(scope);
    if (f.recycleBin) {
        if (c.inBinList && c.selectionAllowed) add("انتخاب کنید", "select", AppIcon::select);
        // Destroying a file for good needs the same right as binning it: a binned file reached
        // through a hashtag or district list is not the user's to destroy otherwise.
        if (sync::canDeleteFile(scope, f)) add("حذف برای همیشه", "deleteForever", AppIcon::deleteForever);
        add("بازیابی فایل", "restore", AppIcon::restore);
        if (c.inBinList) add("خالی کردن سطل ", "deleteEmpty", AppIcon::deleteEmpty);
        if (independent && !c.channelPage) add("تاریخچه فایل", "file_log", AppIcon::history);
        return out;
    }
    const bool pinned = isPinnedByUser(item, myServerId(scope));
    const bool mayEdit = scope.users != nullptr && !sync::checkFileEditAccess(*scope.users, f);
    if (c.selectionAllowed) add("انتخاب کنید", "select", AppIcon::select);
    if (!c.channelPage) add("کپی", "copy", AppIcon::contentCopy);
    if (pinned)
        add("برداشتن سنجاق", "pin", AppIcon::pinOff);
    else
        add("سنجاق", "pin", AppIcon::pin);
    if (mayEdit) add("ویرایش", "edit", AppIcon::pencil);
    if (sync::canDeleteFile(scope, f) && !c.channelPage) add("حذف", "delete", AppIcon::deleteVariant);
    const bool mayArchive = sync::canArchiveFile(scope, f);
    if (mayArchive && archived(f)) add("انتقال به کلوارو اصلی", "archive", AppIcon::packageUp);
    if (mayArchive && archived(f) && c.archiveDateAllowed) add("بایگانی", "archive_date", AppIcon::archive);
    if (mayArchive && !archived(f)) add("بایگانی", "archive", AppIcon::archive);
    if (mayEdit && !c.channelPage) add("برچسب", "hashtag", AppIcon::poundBox);
    if (!c.matchPage && !archived(f) && !c.channelPage) {
        if (requestGroup(f.tradeType))
            add("فایل های مرتبط", "match", AppIcon::attachment);
        else
            add("متقاضیان مرتبط", "match", AppIcon::accountBox);
    }
    if (!archived(f) && independent && !c.channelPage) add("ارسال فایل", "send", AppIcon::fileSend);
    if (sync::isManagerLevel(scope) && !c.channelPage) add("تاریخچه فایل", "file_log", AppIcon::history);
    if (sync::canManageLiveFile(scope, f)) {
        if (f.adStatus == db::AdStatus::published)
            add("حذف لینک عمومی", "remove_public_ad", AppIcon::televisionClassic);
        else
            add("لینک عمومی", "share_to_public", AppIcon::televisionClassic);
    }
    if (c.channelPage) add("پیش نمایش", "file_preview", AppIcon::web);
    return out;
}

QString fileEditorQueryText(const db::File &file) {
    const bool offer = (file.tradeType >= 1 && file.tradeType <= 4) || (file.tradeType >= 9 && file.tradeType <= 12);
    Json o = Json::object();
    o["file_id"] = std::int64_t(file.id);
    o["page_type"] = offer ? 2 : 3;
    return jsonText(o);
}

QString relatedFilesQueryText(const db::File &file) {
    sync::FileListArgs args;
    args.matchFileId = std::int64_t(file.id);
    args.pageTitle = QStringLiteral("فایل های مرتبط");
    args.removeWhenDelete = true;
    return jsonText(args.toRouteMap());
}

QString filePreviewAddress(const QString &site, const std::optional<Channel> &channel, const db::FileItem &item) {
    const QString link = channel ? channel->link : QString();
    QString base = site;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    const QString address = base + link + QLatin1Char('/') + sync::fileCodeText(item);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty()) return {};
    return address;
}

int labelOfKey(const QString &key) {
    QString rest = key;
    rest.remove(QStringLiteral("label_"));
    bool ok = false;
    const int n = rest.toInt(&ok);
    return ok ? n : 0;
}

FileCardPopupMenu *openFileCardMenu(FileCard &card, const FileCardActionHost &host) {
    const FileListState &state = card.listState();
    if (card.item().file.draft) {
        runFileCardAction(&card, QStringLiteral("deleteForever"), host);
        return nullptr;
    }
    const sync::AccountScope scope = state.account.value_or(sync::AccountScope{});
    auto entries = fileActionsMenuEntries(fileCardMenuContext(state), card.item(), scope);
    if (entries.empty() || !card.isVisible() || card.window() == nullptr) return nullptr;
    FileCardMenuOptions o;
    o.face = card.grab();
    o.cardRect = QRect(card.mapTo(card.window(), QPoint(0, 0)), card.size());
    o.entries = std::move(entries);
    o.rowMode = card.rowMode();
    o.currentLabel = int(card.item().file.label);
    QPointer<FileCard> guard(&card);
    o.onChosen = [guard, host](const QString &key) { runFileCardAction(guard.data(), key, host); };
    return FileCardPopupMenu::show(&card, std::move(o));
}

void runFileCardAction(FileCard *cardPtr, const QString &key, const FileCardActionHost &host) {
    if (cardPtr == nullptr || !host.send) {
        showToast(kRetryToast);
        return;
    }
    FileCard &card = *cardPtr;
    const db::FileItem item = card.item();
    const db::File &file = item.file;
    const FileListState &state = card.listState();
    const sync::AccountScope scope = state.account.value_or(sync::AccountScope{});
    const int index = card.index();
    const auto send = host.send;
    QWidget *context = &card;
    const QString anim = QStringLiteral("/lottie/");

    if (key == u"select") {
        send(FileListSelectionToggled{index});
    } else if (key == u"copy") {
        confirm(context, kSureTitle, QStringLiteral("در صورت ادامه فایل مورد نظر کپی خواهد شد."),
                anim + QStringLiteral("anim_copy.json"), [send, index] { send(FileListCopyRequested{index}); });
    } else if (key == u"delete") {
        confirm(context, kSureTitle, QStringLiteral("فایل حذف شده به سطل آشغال منتقل خواهد شد!"),
                anim + QStringLiteral("anim_delete.json"),
                [send, file] { send(FileListFileActionRequested{change(QStringLiteral("bin"), file, true)}); });
    } else if (key == u"restore") {
        confirm(context, kSureTitle, QStringLiteral("بعد از بازگردانی ،فایل به کلوارو اصلی منتقل می شود!"),
                anim + QStringLiteral("anim_restore.json"),
                [send, file] { send(FileListFileActionRequested{change(QStringLiteral("bin"), file, false)}); });
    } else if (key == u"deleteEmpty") {
        confirm(context, kSureTitle,
                QStringLiteral("بعد از خالی کردن سطل آشغال قادر به بازگردانی فایلهای حذف شده نخواهید بود!"),
                anim + QStringLiteral("anim_empty_recyclebin.json"),
                [send, file] { send(FileListFileActionRequested{change(QStringLiteral("empty"), file, true)}); });
    } else if (key == u"deleteForever") {
        confirm(context, kSureTitle, QStringLiteral("بعد از حذف فایل قادر به بازگردانی آن نخواهید بود!"),
                anim + QStringLiteral("anim_delete_forever.json"), [send, item] {
                    if (item.file.draft)
                        send(FileListDraftDeleted{item});
                    else
                        send(FileListFileActionRequested{change(QStringLiteral("delete"), item.file, true)});
                });
    } else if (key == u"pin") {
        const bool pinned = isPinnedByUser(item, myServerId(scope));
        send(FileListFileActionRequested{change(QStringLiteral("pin"), file, !pinned)});
    } else if (key == u"archive") {
        const bool back = archived(file);
        const QString word = back ? QStringLiteral("اصلی") : QStringLiteral("بایگانی");
        const QString message = QStringLiteral("آیا میخواهید فایل را به کلوارو") + QLatin1Char(' ') + word +
                                QStringLiteral(" منتقل نمایید؟");
        const std::int64_t code = file.tradeType;
        QPointer<QWidget> guard(context);
        confirm(context, back ? QStringLiteral("انتقال به کلوارو اصلی") : kSureTitle, message,
                anim + (back ? QStringLiteral("anim_unarchive") : QStringLiteral("anim_archive")) +
                    QStringLiteral(".json"),
                [guard, send, file, code] {
                    if (!guard) return;
                    pickers::showDatePickerSheet(guard, QStringLiteral("انتخاب تاریخ"), pickers::DatePickerMode::day,
                                                 QDateTime::currentMSecsSinceEpoch(), [send, file, code](qint64 day) {
                                                     const std::int64_t next = code <= 8 ? code + 8 : code - 8;
                                                     send(FileListFileActionRequested{
                                                         change(QStringLiteral("archive"), file, next, day)});
                                                 });
                });
    } else if (key == u"archive_date") {
        pickers::showDatePickerSheet(context, QStringLiteral("تاریخ بایگانی"), pickers::DatePickerMode::day,
                                     file.date > 0 ? std::optional<qint64>(file.date) : std::nullopt,
                                     [send, file](qint64 day) {
                                         send(FileListFileActionRequested{
                                             change(QStringLiteral("date.register"), file, std::int64_t(day))});
                                     });
    } else if (key == u"edit") {
        auto openEditor = [send, file](QWidget *from) {
            PageCallbacks callbacks;
            const QString id = file.serverId.value_or(QString());
            callbacks.onClosed = [send, id] { send(FileListFileRefreshRequested{id}); };
            openPage(from, QStringLiteral("file"), {{QStringLiteral("query"), fileEditorQueryText(file)}},
                     std::move(callbacks));
        };
        if (state.pageType != FileListPageType::channel) {
            openEditor(context);
            return;
        }
        SearchableDropdown dropdown;
        dropdown.title = QStringLiteral("ویرایش");
        dropdown.leading = [] { return new IconView(AppIcon::pencil, 22, AppColors::accentText); };
        MenuEntry details;
        details.label = QStringLiteral("جزئیات فایل");
        details.index = 0;
        details.icon = AppIcon::fileDocument;
        MenuEntry ad;
        ad.label = QStringLiteral("مشخصات آگهی");
        ad.index = 1;
        ad.icon = AppIcon::televisionClassic;
        dropdown.entries = {details, ad};
        QPointer<QWidget> guard(context);
        dropdown.onSelected = [guard, openEditor, item, scope, adEditor = host.dialogs.adEditor](int chosen) {
            if (!guard) return;
            if (chosen == 0) {
                openEditor(guard);
            } else if (chosen == 1) {
                if (adEditor)
                    adEditor(guard, item, scope);
                else
                    showUnavailableSheet(guard, QStringLiteral("مشخصات آگهی"));
            }
        };
        buildSearchableDropdown(std::move(dropdown), context);
    } else if (key == u"match") {
        openPage(context, QStringLiteral("file_list"), {{QStringLiteral("query"), relatedFilesQueryText(file)}});
    } else if (key == u"send") {
        PageCallbacks callbacks;
        const QString id = file.serverId.value_or(QString());
        callbacks.onResult = [send, id](const QVariant &result) {
            // Only a list of texts is an answer; other choosers hand back true.
            if (result.typeId() != QMetaType::QStringList) return;
            send(FileListSentToColleagues{QStringList{id}, result.toStringList()});
        };
        Json q = Json::object();
        q["file_id"] = std::int64_t(file.id);
        openPage(context, QStringLiteral("friend"), {{QStringLiteral("query"), jsonText(q)}}, std::move(callbacks));
    } else if (key == u"hashtag") {
        if (host.local == nullptr) return;
        // The account's labels only: another account's would not be the user's to give.
        auto options = std::make_shared<SelectOptions>(labelChooserOptions(
            sync::HashtagLocalSource(*host.local).getHashtags(), file.hashtags.value_or(QStringList())));
        MultiSelectSheet sheet;
        sheet.options = options;
        sheet.title = QStringLiteral("انتخاب برچسب");
        sheet.icon = AppIcon::poundBox;
        const QString id = file.serverId.value_or(QString());
        sheet.onSubmit = [send, options, id, index] {
            const LabelChanges changes = labelChangesOf(*options);
            send(FileListHashtagsChanged{id, index, changes.removed, changes.added});
        };
        showMultiSelectSheet(std::move(sheet), context);
    } else if (key == u"share_to_public") {
        if (host.myChannel == nullptr || !host.myChannel->has_value()) {
            showToast(kChannelMissingToast, true);
            return;
        }
        // The dialog checks the identity (and runs again after the check) before it posts.
        auto done = [send, file] {
            send(FileListFileActionRequested{change(QStringLiteral("status.ad"), file, std::int64_t(1))});
        };
        if (host.dialogs.channelPost)
            host.dialogs.channelPost(context, item, scope, done);
        else
            showUnavailableSheet(context, QStringLiteral("ارسال به کانال"));
    } else if (key == u"remove_public_ad") {
        confirm(context, kSureTitle, QStringLiteral("در صورت تایید فایل  از لیست کانال حذف خواهد شد."),
                anim + QStringLiteral("anim_delete_from_channel.json"),
                [send, file] { send(FileListFileActionRequested{change(QStringLiteral("status.ad"), file, false)}); });
    } else if (key == u"file_log") {
        sync::FileLogQuery q;
        q.fileId = file.serverId;
        openPage(context, QStringLiteral("file_log"), {{QStringLiteral("query"), jsonText(sync::fileLogQueryToJson(q))}});
    } else if (key == u"file_preview") {
        const QString address =
            filePreviewAddress(config::siteAddress(), host.myChannel ? *host.myChannel : std::nullopt, item);
        if (!address.isEmpty()) platform::openUrlText(address);
    } else if (key.contains(QStringLiteral("label"))) {
        const int label = labelOfKey(key);
        if (label == file.label) return;
        send(FileListFileActionRequested{change(QStringLiteral("label"), file, std::int64_t(label))});
    }
}

SelectOptions labelChooserOptions(const std::vector<db::Hashtag> &hashtags, const QStringList &fileHashtags) {
    SelectOptions options;
    for (const db::Hashtag &h : hashtags) {
        SelectOption o;
        o.title = h.title.value_or(QString());
        o.payload = h.serverId.value_or(QString());
        o.selected = o.initiallySelected = h.serverId && fileHashtags.contains(*h.serverId);
        options.push_back(std::move(o));
    }
    return options;
}

LabelChanges labelChangesOf(const SelectOptions &options) {
    LabelChanges changes;
    for (const SelectOption &o : options) {
        if (o.initiallySelected && !o.selected) changes.removed << o.payload.toString();
        if (!o.initiallySelected && o.selected) changes.added << o.payload.toString();
    }
    return changes;
}

}  // namespace kelvaro::file_list
