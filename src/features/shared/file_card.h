#pragma once
// The card of one property file in a list, and its two parts: the picture area (cover, marks,
// label ribbon with the code, unseen dot) and the body (customer, measurements, prices,
// location, agent and date, notes strip). The card draws its background by the file's state and
// turns clicks into the list's gestures through the callbacks it is given; the parts only draw.
// The details, notes and table row screens show the same card, so it lives here.
//
//   auto context = std::make_shared<FileCardContext>();
//   context->local = &local;
//   context->callbacks.selectionSet = [&](int index, bool on) { holder.add(...); };
//   auto *card = new FileCard(context, state, item, index, look);

#include <QPixmap>
#include <QTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "common/image_loader.h"
#include "common/widgets/app_text.h"
#include "common/widgets/small_controls.h"
#include "features/shared/routes/file_routes.h"
#include "features/shared/file_card_looks.h"
#include "features/shared/file_list_state.h"

namespace kelvaro {
class PersonAvatar;
}

namespace kelvaro::file_views {

class FileCard;
class FileTableRow;


// What a card reports to the list that shows it; each may be left empty.
// The menus a list's page opens for its cards; without one the gesture does nothing. The menu
// gets the card (its state, item and index) and where the press was; the visit-result menu of a
// related-files list gets the card.
using FileCardMenuHandler = std::function<void(FileCard &card, const QPoint &globalPosition)>;
using FileCardVisitMenuHandler = std::function<void(FileCard &card)>;

struct FileCardCallbacks {
    // A tap in selection mode: the card's index and its new selected flag.
    std::function<void(int index, bool selected)> selectionSet;
    // A long press while files are selected: the selection ends.
    std::function<void(int index)> selectionToggled;
    // The details page closed with a file's server id as its result.
    std::function<void(const QString &serverId)> fileReturned;
    // A page the card opened has closed and the card read its file again.
    std::function<void(const QString &serverId)> fileRefreshRequested;
    // The card replaced its item after reading it again: the list puts it at the same place.
    std::function<void(const db::FileItem &item)> itemRefreshed;
    // The card counted its file's counterparts (the file's local id): the list keeps the count
    // on its loaded file, so the file is not counted again.
    std::function<void(db::Id fileId, std::int64_t count)> matchCounted;
    // A visit result chosen in a related-files list's menu for the card's item.
    std::function<void(const db::FileItem &item, db::VisitResult result)> visitResultChosen;
    // A long press (the card menu) and a related-files card's tap (its visit-result menu).
    FileCardMenuHandler menu;
    FileCardVisitMenuHandler visitMenu;
};

// Shared by the cards of one list.
struct FileCardContext {
    sync::LocalStore *local = nullptr;
    ImageLoader loadPicture;  // the covers; empty: no pictures
    FileCardCallbacks callbacks;
};
using FileCardContextRef = std::shared_ptr<FileCardContext>;

// A text of at most two lines cut with an ellipsis, centred, in the app font.
AppText *ellipsizedText(const QColor &colour, const QString &text, double size);
// A round badge 28 across in the surface colour holding the icon at 18 in the colour.
RoundIconButton *buildInfoChip(AppIcon icon, const QColor &colour);

inline constexpr int kCardImageHeight = 135;
inline constexpr int kCardBodyHeight = 229;
inline constexpr int kRowHeight = 64;

class FileCardImageArea : public QWidget {
    Q_OBJECT
public:
    FileCardImageArea(const FileListState &state, const db::FileItem &item, const FileCardLook &look,
                      const ImageLoader &loader, double cornerRadius, QWidget *parent = nullptr);
    void setFace(const FileListState &state, const db::FileItem &item, const FileCardLook &look,
                 const ImageLoader &loader);

    QString coverUrl() const { return coverUrl_; }
    bool showsPlaceholder() const { return cover_.isNull(); }
    int age() const { return age_; }
    const std::vector<FileCardMark> &marks() const { return marks_; }
    bool showsUnseenDot() const { return unseen_; }
    QString codeText() const { return code_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FileCardLook look_;
    std::int64_t label_ = 0;
    QColor placeholderColour_;
    QString coverUrl_;
    QPixmap cover_;
    QPixmap ribbon_;
    QString code_;
    int age_ = 0;
    std::vector<FileCardMark> marks_;
    bool unseen_ = false;
    double radius_ = 10;
};

class FileCardNotesStrip : public Tappable {
    Q_OBJECT
public:
    FileCardNotesStrip(const db::File &file, std::function<void()> openNotes, QWidget *parent = nullptr);
    const FileNotesSummary &summary() const { return summary_; }
    bool hasNotes() const { return hasNotes_; }
    // The avatars, right to left.
    std::vector<PersonAvatar *> avatars() const { return avatars_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    FileNotesSummary summary_;
    bool hasNotes_ = false;
    std::vector<PersonAvatar *> avatars_;
};

class FileCardBody : public QWidget {
    Q_OBJECT
public:
    FileCardBody(const FileListState &state, const db::FileItem &item, const FileCardLook &look,
                 std::function<void()> openNotes, bool inBinFlag, bool selected, QWidget *parent = nullptr);

    // Set only with access: without it no text of the customer's name is kept.
    std::optional<QString> customerName() const { return customer_; }
    const std::vector<FileCardPair> &measures() const { return measures_; }
    const std::pair<FilePriceRow, FilePriceRow> &prices() const { return prices_; }
    QString locationText() const { return location_; }
    const FileCardFooter &footer() const { return footer_; }
    FileCardNotesStrip *notesStrip() const { return notes_; }
    QColor separatorColour() const { return separator_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    FileCardLook look_;
    std::optional<QString> customer_;
    std::vector<FileCardPair> measures_;
    std::pair<FilePriceRow, FilePriceRow> prices_;
    QString location_;
    FileCardFooter footer_;
    QColor separator_;
    AppText *locationView_ = nullptr;
    PersonAvatar *agentAvatar_ = nullptr;
    FileCardNotesStrip *notes_ = nullptr;
};

// One file of a list: its face on a rounded surface in the background colour (or, in row mode,
// a table row without a surface of its own), the tap rules (visit menu on a related-files list,
// selection in selection mode, else the details page) and the long press or right click that
// opens the card menu.
class FileCard : public Tappable {
    Q_OBJECT
public:
    FileCard(FileCardContextRef context, const FileListState &state, const db::FileItem &item, int index,
             const FileCardLook &look, bool rowMode = false, QWidget *parent = nullptr);

    const FileListState &listState() const { return state_; }
    const db::FileItem &item() const { return item_; }
    int index() const { return index_; }
    const FileCardContextRef &context() const { return context_; }
    // A new list state and item (the list redrew); the face is built again.
    void setItem(const FileListState &state, const db::FileItem &item, int index, const FileCardLook &look);
    QColor backgroundColour() const;
    bool binned() const { return inBin(state_, item_.file); }

    bool rowMode() const { return rowMode_; }
    // The face: the two parts of a card, or the row.
    FileCardImageArea *imageArea() const { return image_; }
    FileCardBody *body() const { return body_; }
    FileTableRow *row() const { return row_; }

    // The tap as the rules above decide it.
    void tap();
    // The long press, when the list allows it.
    void longPress(const QPoint &globalPosition);

    // A live file (trade code up to 8) of a list that is no related-files list, not in the
    // recycle bin, without a count yet: the card counts its counterparts once, 1.5 s after it
    // shows it, when it is then in view. The counts of all cards run one per turn of the event
    // loop, so scrolling past many cards never waits on them.
    static constexpr int kMatchCountDelayMs = 1500;
    bool needsMatchCount() const;
    bool matchCountPending() const;
    // Counts now, redraws and reports the count.
    void countMatches();
    // The queue's turn: counts when the card is in view, else waits another delay.
    void runQueuedMatchCount();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void layoutFace();
    void scheduleMatchCount();

    FileCardContextRef context_;
    FileListState state_;
    db::FileItem item_;
    int index_ = 0;
    FileCardLook look_;
    bool rowMode_ = false;
    FileCardImageArea *image_ = nullptr;
    FileCardBody *body_ = nullptr;
    FileTableRow *row_ = nullptr;
    QTimer *countTimer_ = nullptr;
    bool countQueued_ = false;
};

// The arguments of the details page for the card's file, from the list's mode and query.
routes::FileDetailsArgs fileDetailsArgsFromCard(const FileListState &state, const db::FileItem &item);
// The filters the details page pages through: the list's, then the mode's conditions.
std::vector<db::FilterItem> detailsFiltersOf(const FileListState &state);
// Opens the details page of the card's file; a server id coming back goes to fileReturned, any
// other close reads the file again. The callbacks hold the card weakly.
void openFileDetailsFromCard(FileCard &card);
// Reads the card's file again by its local id; the card and the list take it.
void refreshFileFromStore(FileCard &card);
// Opens the file's notes page; when it closes the card reads its file again.
void openFileNotes(FileCard &card);
// The query of the notes page: {"file_id"} when the file has an id, else {}.
QString fileNotesQueryText(const db::File &file);

}  // namespace kelvaro::file_views
