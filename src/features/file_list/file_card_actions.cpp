/*
 * Decides which entries a file card's menu offers and runs the chosen one. The list state becomes
 * a small set of flags, these with the file and the account give the entries, and the pop-up hands
 * back a menu key that is looked up to find the action. From there a flow sends an event through
 * the host, or first opens a sheet, a dialog or a page. Many of these answers arrive after the
 * call has returned, so the callbacks hold copies of what they need instead of reading the card
 * again.
 */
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
#include "features/shared/routes/file_routes.h"
#include "data/sync/file_rules.h"
#include "data/sync/file_texts.h"
#include "data/sync/repositories.h"
#include "data/sync/vocabulary_services.h"
#include "features/shared/file_actions.h"
#include "features/shared/file_card_looks.h"
#include "platform/shell_links.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::file_list {

namespace {

// Codes 1 to 8 are live and those above 8 archived: 9 to 12 belong with 1 to 4, and 13 to 16 with
// 5 to 8.
bool archived(const db::File &f) {
    return f.tradeType > 8;
}
// Covers the live and the archived half of the group: 6 and 14 are in it, 2 and 10 are not.
bool requestGroup(std::int64_t trade) {
    return (trade >= 5 && trade <= 8) || (trade >= 13 && trade <= 16);
}

QString myServerId(const sync::AccountScope &scope) {
    return scope.account.serverId.value_or(QString());
}

QString jsonText(const Json &json) {
    return QString::fromStdString(json.dump());
}

}  // namespace

// The selection, channel and match flags test one page type for different values, so at most one
// of them is true.
FileCardMenuContext fileCardMenuContext(const FileListState &state) {
    FileCardMenuContext c;
    c.selectionAllowed = state.pageType == FileListPageType::kelvaro;
    c.archiveDateAllowed = state.canSetArchiveDate;
    c.inBinList = state.status == FileListStatus::binMode;
    c.channelPage = state.pageType == FileListPageType::channel;
    c.matchPage = state.pageType == FileListPageType::match;
    return c;
}

// Finds the working account on one side and the file's owner on the other, then compares their
// server ids. A missing users repository, user, owning account or id gives false, and with that
// the file gets no menu entries.
bool isFileOfCurrentAccount(const sync::AccountScope &scope, const db::File &file) {
    if (scope.users == nullptr) return false;
    const auto me = scope.users->cachedCurrentUser();
    if (!me) return false;
    const auto owning = scope.users->isStandaloneUser(me) ? me : scope.users->ownerAccountOf(me);
    if (!owning || !owning->serverId) return false;
    const auto target = file.userId.target();
    // A file without a linked user is taken to belong to the scope's account.
    const db::User owner = target ? *target : scope.account;
    // Both ids must exist: two accounts without an id do not count as the same one.
    return owner.serverId && *owner.serverId == *owning->serverId;
}

// The order of the add calls is the order in the menu. A binned file takes its own short branch
// and returns, so entries for live files, such as pin or edit, do not mix with restore and delete
// forever.
std::vector<FileCardMenuEntry> fileActionsMenuEntries(const FileCardMenuContext &c, const db::FileItem &item,
                                                      const sync::AccountScope &scope) {
    using file_actions::FileActionKey;
    std::vector<FileCardMenuEntry> out;
    const db::File &f = item.file;
    if (!isFileOfCurrentAccount(scope, f)) return out;
    // The flag picks the action's second look, as for a file that is already pinned or archived.
    // The menu key comes from the action alone, so the runner has to work out the direction again
    // from the file.
    auto add = [&out](FileActionKey key, bool other = false) {
        const file_actions::FileActionLook look = file_actions::fileActionLook(key, other);
        out.push_back({look.label, file_actions::fileAction(key).menuKey, look.icon});
    };
    const bool independent = sync::isIndependentAccount(scope);
    if (f.recycleBin) {
        if (c.inBinList && c.selectionAllowed) add(FileActionKey::select);
        // Destroying a file for good needs the same right as binning it: a binned file reached
        // through a hashtag or district list is not the user's to destroy otherwise.
        if (sync::canDeleteFile(scope, f)) add(FileActionKey::deleteForever);
        add(FileActionKey::restore);
        if (c.inBinList) add(FileActionKey::emptyBin);
        if (independent && !c.channelPage) add(FileActionKey::fileLog);
        return out;
    }
    const bool pinned = isPinnedByUser(item, myServerId(scope));
    // The access check gives a value when editing is refused, hence the negation. The null test
    // must stay first because users is dereferenced after it.
    const bool mayEdit = scope.users != nullptr && !sync::checkFileEditAccess(*scope.users, f);
    if (c.selectionAllowed) add(FileActionKey::select);
    if (!c.channelPage) add(FileActionKey::copy);
    add(FileActionKey::pin, pinned);
    if (mayEdit) add(FileActionKey::edit);
    if (sync::canDeleteFile(scope, f) && !c.channelPage) add(FileActionKey::bin);
    const bool mayArchive = sync::canArchiveFile(scope, f);
    if (mayArchive) add(FileActionKey::archive, archived(f));
    // A new date makes sense just for a file that is archived already, so this needs the right,
    // the state and the list's permission together.
    if (mayArchive && archived(f) && c.archiveDateAllowed) add(FileActionKey::archiveDate);
    if (mayEdit && !c.channelPage) add(FileActionKey::hashtags);
    if (!c.matchPage && !archived(f) && !c.channelPage) add(FileActionKey::match, requestGroup(f.tradeType));
    if (!archived(f) && independent && !c.channelPage) add(FileActionKey::send);
    if (sync::isManagerLevel(scope) && !c.channelPage) add(FileActionKey::fileLog);
    // One right covers both directions, and the ad's status decides which of the two entries
    // shows.
    if (sync::canManageLiveFile(scope, f))
        add(f.adStatus == db::AdStatus::published ? FileActionKey::removePublicAd : FileActionKey::shareToPublic);
    if (c.channelPage) add(FileActionKey::filePreview);
    return out;
}

// Trade types 1 to 4 and 9 to 12 give page type 2 and any other code gives 3: type 10 opens with
// 2, type 6 with 3. Archiving therefore does not change the page type.
QString fileEditorQueryText(const db::File &file) {
    const bool offer = (file.tradeType >= 1 && file.tradeType <= 4) || (file.tradeType >= 9 && file.tradeType <= 12);
    Json o = Json::object();
    o["file_id"] = std::int64_t(file.id);
    o["page_type"] = offer ? 2 : 3;
    return jsonText(o);
}

// The list page reads this query and matches by the local id, not the server id.
QString relatedFilesQueryText(const db::File &file) {
    routes::FileListArgs args;
    args.matchFileId = std::int64_t(file.id);
    args.pageTitle = QStringLiteral("فایل های مرتبط");
    args.removeWhenDelete = true;
    return routes::routeText(args);
}

QString filePreviewAddress(const QString &site, const std::optional<Channel> &channel, const db::FileItem &item) {
    const QString link = channel ? channel->link : QString();
    QString base = site;
    // The slash is added just when it is missing, so a site setting with or without one leads to
    // the same address.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    const QString address = base + link + QLatin1Char('/') + sync::fileCodeText(item);
    // Strict mode rejects a malformed address instead of repairing it. The scheme and host tests
    // then drop what parses but is no web address, and the caller opens nothing on an empty
    // result.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty()) return {};
    return address;
}

// "label_3" gives 3, while "label_" and "label_x" give 0.
int labelOfKey(const QString &key) {
    QString rest = key;
    rest.remove(QStringLiteral("label_"));
    bool ok = false;
    const int n = rest.toInt(&ok);
    return ok ? n : 0;
}

FileCardPopupMenu *openFileCardMenu(FileCard &card, const FileCardActionHost &host) {
    const FileListState &state = card.listState();
    // Checked before the entries are worked out, so a draft gets its question even where no menu
    // would open.
    if (card.item().file.draft) {
        runFileCardAction(&card, QStringLiteral("deleteForever"), host);
        return nullptr;
    }
    const sync::AccountScope scope = state.account.value_or(sync::AccountScope{});
    auto entries = fileActionsMenuEntries(fileCardMenuContext(state), card.item(), scope);
    // A card that is hidden has no place on screen to open over, so it gets no menu.
    if (entries.empty() || !card.isVisible() || card.window() == nullptr) return nullptr;
    FileCardMenuOptions o;
    o.face = card.grab();
    // Window coordinates, taken together with the picture of the card so that both describe the
    // same moment.
    o.cardRect = QRect(card.mapTo(card.window(), QPoint(0, 0)), card.size());
    o.entries = std::move(entries);
    o.rowMode = card.rowMode();
    o.currentLabel = int(card.item().file.label);
    QPointer<FileCard> guard(&card);
    // The card can be destroyed while the menu is open. The guard then yields null, which the
    // runner answers with the retry toast.
    o.onChosen = [guard, host](const QString &key) { runFileCardAction(guard.data(), key, host); };
    return FileCardPopupMenu::show(&card, std::move(o));
}

void runFileCardAction(FileCard *cardPtr, const QString &key, const FileCardActionHost &host) {
    if (cardPtr == nullptr || !host.send) {
        showToast(kRetryToast);
        return;
    }
    const file_actions::FileActionRow *offered = file_actions::fileActionOfMenuKey(key);
    // An unknown key does nothing. Label keys have to be found here too, or the label case below
    // is not reached.
    if (offered == nullptr) return;
    using file_actions::FileActionKey;
    FileCard &card = *cardPtr;
    const db::FileItem item = card.item();
    // Refers to the local copy above and ends with this call. A lambda that captures it by value
    // gets a whole File of its own, which is what the later callbacks rely on.
    const db::File &file = item.file;
    const FileListState &state = card.listState();
    const sync::AccountScope scope = state.account.value_or(sync::AccountScope{});
    const int index = card.index();
    const auto send = host.send;
    QWidget *context = &card;
    const FileActionKey action = offered->key;
    // A file without a server id sends an empty one.
    const QString id = file.serverId.value_or(QString());
    // The request of the action on this file, with the value it carries.
    auto request = [send, action, id](sync::FileRequestValue value = {}, std::optional<std::int64_t> date = {}) {
        send(FileListFileActionRequested{file_actions::fileActionRequest(action, id, std::move(value), date)});
    };

    switch (action) {
    case FileActionKey::select:
        send(FileListSelectionToggled{index});
        break;
    case FileActionKey::copy:
        file_actions::askThen(context, action, false, [send, index] { send(FileListCopyRequested{index}); });
        break;
    case FileActionKey::bin:
    case FileActionKey::restore:
    case FileActionKey::emptyBin:
    case FileActionKey::removePublicAd:
        file_actions::askThen(context, action, false, [request] { request(); });
        break;
    case FileActionKey::deleteForever:
        // A draft goes out as a whole item in its own event; other files are named by their server
        // id in a request.
        file_actions::askThen(context, action, false, [send, item, request] {
            if (item.file.draft)
                send(FileListDraftDeleted{item});
            else
                request();
        });
        break;
    case FileActionKey::pin:
        // Sends the wanted state, not a toggle: a file pinned now sends false.
        request(!isPinnedByUser(item, myServerId(scope)));
        break;
    case FileActionKey::archive: {
        const std::int64_t code = file.tradeType;
        // The request carries two things here: the trade type to move to as the value and the
        // chosen day as the date.
        file_actions::askArchiveDay(context, code, QDateTime::currentMSecsSinceEpoch(), [request, code](qint64 day) {
            request(file_actions::archiveTradeTarget(code), std::int64_t(day));
        });
        break;
    }
    case FileActionKey::archiveDate:
        // The day travels as the value itself, unlike in archiving. A stored date of 0 or less
        // counts as unset, so the picker gets no starting day.
        pickers::showDatePickerSheet(context, offered->dayTitle, pickers::DatePickerMode::day,
                                     file.date > 0 ? std::optional<qint64>(file.date) : std::nullopt,
                                     [request](qint64 day) { request(std::int64_t(day)); });
        break;
    case FileActionKey::edit: {
        // Used by both ways to the editor below. The refresh is sent on closing, whatever was done
        // there, so the card takes up any change.
        auto openEditor = [send, file](QWidget *from) {
            PageCallbacks callbacks;
            const QString id = file.serverId.value_or(QString());
            callbacks.onClosed = [send, id] { send(FileListFileRefreshRequested{id}); };
            openPage(from, QStringLiteral("file"), {{QStringLiteral("query"), fileEditorQueryText(file)}},
                     std::move(callbacks));
        };
        // Just a file on the channel page has the second choice, its ad, so elsewhere the editor
        // opens at once.
        if (state.pageType != FileListPageType::channel) {
            openEditor(context);
            return;
        }
        SearchableDropdown dropdown;
        dropdown.title = offered->look.label;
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
        // The ad editor is copied out because the host is borrowed for this call, while the choice
        // comes later.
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
        break;
    }
    case FileActionKey::match:
        openPage(context, QStringLiteral("file_list"), {{QStringLiteral("query"), relatedFilesQueryText(file)}});
        break;
    case FileActionKey::send: {
        PageCallbacks callbacks;
        callbacks.onResult = [send, id](const QVariant &result) {
            // Only a list of texts is an answer; other choosers hand back true.
            if (result.typeId() != QMetaType::QStringList) return;
            send(FileListSentToColleagues{QStringList{id}, result.toStringList()});
        };
        Json q = Json::object();
        q["file_id"] = std::int64_t(file.id);
        openPage(context, QStringLiteral("friend"), {{QStringLiteral("query"), jsonText(q)}}, std::move(callbacks));
        break;
    }
    case FileActionKey::hashtags: {
        if (host.local == nullptr) return;
        // The account's labels only: another account's would not be the user's to give.
        auto options = std::make_shared<SelectOptions>(labelChooserOptions(
            sync::HashtagLocalSource(*host.local).getHashtags(), file.hashtags.value_or(QStringList())));
        MultiSelectSheet sheet;
        sheet.options = options;
        sheet.title = QStringLiteral("انتخاب برچسب");
        sheet.icon = offered->look.icon;
        // The sheet and this callback share one options list, so the ticks made in the sheet are
        // the ones compared here.
        sheet.onSubmit = [send, options, id, index] {
            const LabelChanges changes = labelChangesOf(*options);
            send(FileListHashtagsChanged{id, index, changes.removed, changes.added});
        };
        showMultiSelectSheet(std::move(sheet), context);
        break;
    }
    case FileActionKey::shareToPublic: {
        // Two cases in one: the host brings no channel at all, or it does but no record has been
        // fetched.
        if (host.myChannel == nullptr || !host.myChannel->has_value()) {
            showToast(kChannelMissingToast, true);
            return;
        }
        // The dialog checks the identity (and runs again after the check) before it posts.
        auto done = [request] { request(); };
        if (host.dialogs.channelPost)
            host.dialogs.channelPost(context, item, scope, done);
        else
            showUnavailableSheet(context, QStringLiteral("ارسال به کانال"));
        break;
    }
    case FileActionKey::fileLog: {
        routes::FileLogQuery q;
        q.fileId = file.serverId;
        routes::openFileLog(context, q);
        break;
    }
    case FileActionKey::filePreview: {
        const QString address =
            filePreviewAddress(config::siteAddress(), host.myChannel ? *host.myChannel : std::nullopt, item);
        if (!address.isEmpty()) platform::openUrlText(address);
        break;
    }
    case FileActionKey::label: {
        const int label = labelOfKey(key);
        // Choosing the label the file already has sends nothing.
        if (label == file.label) return;
        request(std::int64_t(label));
        break;
    }
    case FileActionKey::story:
    case FileActionKey::assignTo:
        break;  // not on the card's menu
    }
}

// Both ticks start equal, so a chooser submitted untouched gives no changes.
SelectOptions labelChooserOptions(const std::vector<db::Hashtag> &hashtags, const QStringList &fileHashtags) {
    SelectOptions options;
    for (const db::Hashtag &h : hashtags) {
        SelectOption o;
        o.title = h.title.value_or(QString());
        o.payload = h.serverId.value_or(QString());
        // A hashtag without a server id stays unticked, even if the file's list holds an empty
        // text.
        o.selected = o.initiallySelected = h.serverId && fileHashtags.contains(*h.serverId);
        options.push_back(std::move(o));
    }
    return options;
}

// With A and B ticked at first, unticking A and ticking C gives removed A and added C; B is in
// neither. A tick set and taken back leaves no trace, since the start and the end are compared and
// not the taps.
LabelChanges labelChangesOf(const SelectOptions &options) {
    LabelChanges changes;
    for (const SelectOption &o : options) {
        if (o.initiallySelected && !o.selected) changes.removed << o.payload.toString();
        if (!o.initiallySelected && o.selected) changes.added << o.payload.toString();
    }
    return changes;
}

}  // namespace kelvaro::file_list
