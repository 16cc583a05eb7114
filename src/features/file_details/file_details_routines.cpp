/*
 * Turns a card's hashtag choice and the pager's movement into events for a sink, and applies the
 * card's back rule. The picker overload that takes a service reads the stored hashtags and passes
 * them to the one that builds the sheet. The functions keep no state of their own: the caller owns
 * the sync and parts structs they change.
 */
#include "features/file_details/file_details_routines.h"

#include <QDebug>
#include <cmath>
#include <exception>
#include <memory>

#include "common/widgets/multi_select_sheet.h"

namespace kelvaro {

SearchDialog *showFileLabelPicker(QWidget *card, const db::File &file, int position,
                                  const sync::HashtagService &hashtags, FileDetailsEventSink sink) {
    return showFileLabelPicker(card, file, position, hashtags.getHashtags(), std::move(sink));
}

SearchDialog *showFileLabelPicker(QWidget *card, const db::File &file, int position,
                                  const std::vector<db::Hashtag> &hashtags, FileDetailsEventSink sink) {
    const QStringList held = file.hashtags.value_or(QStringList());
    auto options = std::make_shared<SelectOptions>();
    for (const db::Hashtag &tag : hashtags) {
        const QString id = tag.serverId.value_or(QString());
        // A hashtag without a server id is never ticked, even if the file's list holds an empty
        // string.
        const bool on = !id.isEmpty() && held.contains(id);
        SelectOption option;
        option.title = tag.title.value_or(QString());
        option.payload = id;
        option.selected = on;
        option.initiallySelected = on;
        options->push_back(std::move(option));
    }
    if (!card) return nullptr;
    MultiSelectSheet sheet;
    sheet.options = options;
    sheet.title = kFileLabelPickerTitle;
    sheet.icon = AppIcon::poundBox;
    const QString fileId = file.serverId.value_or(QString());
    // Shares the option list with the sheet, so the ticks the user changed there are compared with
    // initiallySelected at submit.
    sheet.onSubmit = [options, fileId, position, sink] {
        const SelectChanges changes = selectionChanges(*options);
        if (sink) sink(FileHashtagsChanged{fileId, position, changes.removed, changes.added});
    };
    return showMultiSelectSheet(std::move(sheet), card);
}

void syncPageToBloc(DetailsPagerSync &sync, std::optional<double> page) {
    try {
        sync.page = page.value_or(0.0);
        // The position is stored even when nothing is sent: 2.0 reports page 2, 2.4 reports none.
        // Infinity equals its own floor, so the finite check is what keeps it from the int cast.
        if (std::isfinite(sync.page) && sync.page == std::floor(sync.page) && sync.sink) {
            sync.sink(DetailsPageShown{int(sync.page)});
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "details pager:" << e.what();
    } catch (...) {
        qWarning().noquote() << "details pager: listener failed";
    }
}

void closeCardPartOnBack(DetailsCardParts &parts, const std::function<void()> &update) {
    // With both parts open, the first call closes one and the second call the other; a third
    // changes nothing and skips update.
    if (parts.firstOpen) {
        parts.firstOpen = false;
    } else if (parts.secondOpen) {
        parts.secondOpen = false;
    } else {
        return;
    }
    if (update) update();
}

}  // namespace kelvaro
