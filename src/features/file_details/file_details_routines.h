#pragma once
// Routines of the file details page that live with the file record: the hashtag picker of a
// card, the listener that tells the details holder which page rests in the pager, and the
// card's back rule. Events go to a sink that the details holder fills.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <variant>

#include "data/db/entities.h"
#include "data/sync/vocabulary_services.h"

namespace kelvaro {

class SearchDialog;

// The hashtags taken off and put on a file; the holder sends both and refreshes the card.
struct FileHashtagsChanged {
    // "" when the file has no server id.
    QString fileId;
    int position = 0;
    QStringList removed;
    QStringList added;
    friend bool operator==(const FileHashtagsChanged &, const FileHashtagsChanged &) = default;
};

// The pager rests on this page.
struct DetailsPageShown {
    int position = 0;
    friend bool operator==(const DetailsPageShown &, const DetailsPageShown &) = default;
};

using FileDetailsEvent = std::variant<FileHashtagsChanged, DetailsPageShown>;
using FileDetailsEventSink = std::function<void(FileDetailsEvent)>;

inline const QString kFileLabelPickerTitle = QStringLiteral("انتخاب برچسب");

// The sheet "انتخاب برچسب" over the card with every stored hashtag, ticked when the file holds
// it; its submit sends the changes. None when the card is gone.
SearchDialog *showFileLabelPicker(QWidget *card, const db::File &file, int position,
                                  const std::vector<db::Hashtag> &hashtags, FileDetailsEventSink sink);
SearchDialog *showFileLabelPicker(QWidget *card, const db::File &file, int position,
                                  const sync::HashtagService &hashtags, FileDetailsEventSink sink);

// The pager's position as the page listener keeps it.
struct DetailsPagerSync {
    double page = 0;
    FileDetailsEventSink sink;
};
// Keeps the position (0 when the pager has none) and, when it is a whole page, tells the sink.
// The listener never throws.
void syncPageToBloc(DetailsPagerSync &sync, std::optional<double> page);

// The card's two expandable parts.
struct DetailsCardParts {
    bool firstOpen = false;
    bool secondOpen = false;
};
// Leaving by back closes the first open part only; the navigation goes on.
void closeCardPartOnBack(DetailsCardParts &parts, const std::function<void()> &update = {});

}  // namespace kelvaro
