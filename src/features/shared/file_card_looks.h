#pragma once
// What a file card and a file table row show, worked out from the file item, the list's state
// and the card look (night mode, colouring by label, the user's card template) without drawing:
// the colours and text sizes, the small value getters of a file, the marks, measurements, prices,
// footer and notes summary. The card and row widgets draw from these; they hold no rules of
// their own.
//
//   FileCardLook look = currentCardLook(local);
//   QColor back = cardBackgroundColor(look, binned, item.selected, item.visitResult, file.label);
//   FileCardFace face = fileCardFace(state, item, look, QDateTime::currentMSecsSinceEpoch());

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/widgets/icons.h"
#include "data/db/json_maps.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/local_store.h"
#include "features/shared/file_list_state.h"

namespace kelvaro::file_views {

// The inputs of every colour and size below, read once per redraw.
struct FileCardLook {
    bool night = false;
    bool fileColor = true;  // cards coloured by their label
    std::optional<db::FileItemTemplate> cardTemplate;
};

// Night mode now, and the stored settings' flag and card template (none when unreadable).
FileCardLook currentCardLook(sync::LocalStore &local);

// ---- Colours and sizes ----

// The card's background: selected (unless not suitable), by label, by template, else grey.
QColor cardBackgroundColor(const FileCardLook &look, bool binned, bool selected,
                           const std::optional<db::VisitResult> &visit, std::int64_t label);
// Separators and the picture placeholder.
QColor fileCardTint(const FileCardLook &look, bool inBin, bool selected, std::int64_t label);
// The label's swatch at shade 100; at night its shade 300 darkened by 0.6.
QColor labelTintColor(const FileCardLook &look, std::int64_t label);
// The smeared customer's name without access.
QColor hiddenNameColor(const FileCardLook &look);
QColor accentColor(const FileCardLook &look);
double baseFontSize(const FileCardLook &look);
QColor cardLabelColor(const FileCardLook &look);
double cardLabelFontSize(const FileCardLook &look);
double cardCornerRadius(const FileCardLook &look);
// The template asks for rows.
bool templateIsRow(const FileCardLook &look);
// The code a card or table row shows: a draft the service has given no code yet reads
// "پیش نویس", never "0".
inline const QString kDraftCodeText = QStringLiteral("پیش نویس");
QString cardCodeText(const db::FileItem &item);
// A colour label's colour: the table row's 10-wide bar, the card's dot, the editor's choices.
// 1 #AD1457, 2 #6A1B9A, 3 #1565C0, 4 #2E7D32, 5 #F9A825, 6 #EF6C00; any other #1565C0.
QColor fileLabelColor(std::int64_t label);
// Cell colours A and B of a table row.
struct RowCellColors {
    QColor a;
    QColor b;
};
RowCellColors rowCellColors(const FileCardLook &look, bool greyed, bool selected, std::int64_t label);
// The surface and the primary text colour of the app palette.
QColor cardSurfaceColor(const FileCardLook &look);
QColor cardPrimaryTextColor(const FileCardLook &look);

// "label/img_file_label_<colour>" plus "_day" by day; the ribbon through themedAssetImage.
QString fileLabelImageName(const FileCardLook &look, std::int64_t label);

// ---- Value getters ----

using sync::fileBuildYear;
using sync::fileFloor;
using sync::fileMainArea;
using sync::fileRoomCount;
bool fileConditionOption(const db::FileItem &item, const QString &key);
std::optional<std::int64_t> fileParkingCount(const db::FileItem &item);
bool fileHasElevator(const db::FileItem &item);
// Apartments and offices on offer (live or archived) show their floor.
bool hasFloorCell(const db::File &file);
// Property types whose rooms are shown.
bool showsRooms(std::int64_t propertyType);
bool isFileUnseenBy(const db::FileItem &item, const std::optional<db::User> &user);
bool isPinnedByUser(const db::FileItem &item, const QString &userServerId);
// The current Jalali year less the build year; 0 without a readable build year.
int fileAge(const db::FileItem &item, qint64 nowMillis);
// The address of the picture: the cover, else the first document that is no video or voice.
QString fileCoverUrl(const db::FileItem &item);
bool fileHasNotes(const db::File &file);

// ---- The face ----

struct FileCardMark {
    AppIcon icon = AppIcon::none;
    QColor colour;
    bool gapAfter = true;
    friend bool operator==(const FileCardMark &, const FileCardMark &) = default;
};

// The marks after the age badge, in order.
std::vector<FileCardMark> fileCardMarks(const FileListState &state, const db::FileItem &item);

struct FileCardPair {
    QString value;  // emphasised
    QString word;
    bool valueFirst = true;  // "120 متری"; the floor reads "طبقه 3"
    friend bool operator==(const FileCardPair &, const FileCardPair &) = default;
};
std::vector<FileCardPair> fileCardMeasures(const db::FileItem &item);

struct FilePriceRow {
    QString label;
    QString value;  // grouped in threes
    friend bool operator==(const FilePriceRow &, const FilePriceRow &) = default;
};
std::pair<FilePriceRow, FilePriceRow> filePriceRows(const db::FileItem &item);

struct FileCardFooter {
    bool showsAgent = false;
    QString picture;
    QString name;
    QString date;
};
FileCardFooter fileCardFooter(const FileListState &state, const db::FileItem &item);

// The first note of each author in note order (a note without an author counts as author 0).
std::vector<int> distinctNoteAuthorIndexes(const db::File &file);

struct FileNotesSummary {
    int count = 0;
    QStringList authorPictures;  // at most three
    // The count's distance from the right edge: 32, 44 or 56.
    int textRightOffset() const { return 32 + 12 * (static_cast<int>(authorPictures.size()) - 1); }
};
FileNotesSummary fileNotesSummary(const db::File &file);

// Whether the list's account may see the file's customer.
bool listSeesCustomer(const FileListState &state, const db::File &file);
// The list is shown in the recycle bin, or the file lies there.
bool inBin(const FileListState &state, const db::File &file);

// The trade code less 8 when archived.
inline std::int64_t foldedTrade(std::int64_t trade) {
    return trade > 8 ? trade - 8 : trade;
}

}  // namespace kelvaro::file_views
