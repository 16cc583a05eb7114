#pragma once
// The page of the route `file`: the property file editor. It keeps no data of its own: every
// state of the holder redraws it, every gesture becomes an editor event. Top to bottom: the
// form card sections, then (once a trade and a property type are chosen) the fixed run of extra
// items, and the bottom bar with the draft and save buttons over the end of the list.
//
//   auto *page = new FileEditorPage(std::make_unique<FileEditorStateHolder>(services, args), hooks);
//   page->setMediaSection(new FileMediaSection(page->holder(), …));   // the photos and videos

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/widgets/small_controls.h"
#include "features/file/editor_form_sections.h"

class QScrollArea;
class QVBoxLayout;

namespace kelvaro {
class AppText;
class AppTextField;
class CheckTile;
class LocationPreviewMap;
class PageScaffold;
class SheetRoute;
class VocabularyPanel;
namespace note_form {
class BodyFieldBinding;
}
}  // namespace kelvaro

namespace kelvaro::file_views {
class FileLabelColorRow;
}

namespace kelvaro::file_editor {

using file_views::FileLabelColorRow;

// The platform's file picker, behind a seam so that tests hand paths in.
class MediaFilePicker {
public:
    virtual ~MediaFilePicker() = default;
    // The chosen files' paths, in order; empty when nothing was chosen.
    virtual QStringList pickFiles(QWidget *parent, const QStringList &extensions) = 0;
};
// The system's open-files dialog.
std::shared_ptr<MediaFilePicker> systemMediaFilePicker();

inline const QStringList kMediaExtensions{QStringLiteral("jpg"),  QStringLiteral("png"),  QStringLiteral("mp4"),
                                          QStringLiteral("gif"),  QStringLiteral("jpeg"), QStringLiteral("webp")};
inline const QString kNoInternetText = QStringLiteral("مثل اینکه اینترنت قطعه!");

// The picked paths without the missing ones.
QStringList nullableTextList(const QStringList &picked);

struct FileEditorPageHooks {
    // The live-update socket's connection, the editor's internet test before media are picked.
    std::function<bool()> socketConnected;
    std::shared_ptr<MediaFilePicker> filePicker;
    std::function<QCoro::Task<std::optional<db::District>>(QString)> createDistrict;
    std::function<QCoro::Task<std::optional<db::Hashtag>>(QString)> createHashtag;
    QString assetsFolder;
};

// One row of the list: a card with the label on one half and, on the other, a coloured box 55
// high with the value (size 20, white) that runs the tap.
class EditorValueRow : public QWidget {
    Q_OBJECT
public:
    EditorValueRow(const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);
    void setLabel(const QString &label);
    void setValue(const QString &value);
    QString label() const;
    QString value() const;
    Tappable *valueBox() const { return box_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppText *label_;
    AppText *value_;
    Tappable *box_;
};

// The save options, each row shown under its own condition.
struct SaveOptionRows {
    bool channel = false;
    bool isPrivate = false;
    bool archive = false;
    bool sms = false;
};

// What the page reads of the signed-in account once, when the editor has loaded it.
struct EditorAccountFacts {
    bool hasMembers = false;
    bool managerOrSecretary = false;
    bool telegram = false;
    bool smsActive = false;
};
EditorAccountFacts editorAccountFacts(const sync::AccountScope &scope);

bool typesChosen(const FileEditorState &state);
bool isOfferTrade(std::int64_t tradeType);
// No server id: a new file or a local draft.
bool isUnsentFile(const FileEditorState &state);
SaveOptionRows saveOptionRows(const FileEditorState &state, const EditorAccountFacts &facts);
// The map's starting point: the file's location, else the user's, else 35.7219, 51.3347.
MapPoint editorMapStart(const FileEditorState &state);
// The side margin of the list and the bar: (width − 700) / 2 above 700, else 0 for the list
// and 5 for the bar.
int editorListMargin(int width);
int editorBarMargin(int width);

enum class ExtraItem {
    hashtags,
    districts,
    description,
    date,
    visitHours,
    agent,
    label,
    saveOptions,
    addMedia,
    media,
    mapButton,
    mapCard,
};
// The fixed run after the form cards: 11 items for offers, 10 for requests.
std::vector<ExtraItem> extraItemsFor(std::int64_t tradeType);

class FileEditorPage : public QWidget {
    Q_OBJECT
public:
    FileEditorPage(std::unique_ptr<FileEditorStateHolder> holder, FileEditorPageHooks hooks,
                   QWidget *parent = nullptr);
    ~FileEditorPage() override;

    FileEditorStateHolder *holder() const { return holder_.get(); }
    PageScaffold *scaffold() const { return scaffold_; }
    const std::vector<FormCardSection *> &sections() const { return sections_; }
    // Every field of the form, in card order.
    std::vector<FormInputField *> formFields() const;
    FormInputField *formField(const QString &group, const QString &key) const;
    // The items of the fixed run in their current order (hidden ones included); empty until
    // the types are chosen.
    std::vector<QWidget *> extraItems() const;
    QWidget *extraItem(ExtraItem item) const;

    VocabularyPanel *hashtagPanel() const { return hashtags_; }
    VocabularyPanel *districtPanel() const { return districts_; }
    AppTextField *descriptionField() const { return description_; }
    EditorValueRow *dateRow() const { return date_; }
    EditorValueRow *visitRow() const { return visit_; }
    EditorValueRow *agentRow() const { return agent_; }
    FileLabelColorRow *labelRow() const { return label_; }
    QWidget *saveOptionsCard() const { return options_; }
    CheckTile *saveOptionRow(int index) const;
    AppButton *addMediaButton() const { return addMedia_; }
    AppButton *mapButton() const { return mapButton_; }
    LocationPreviewMap *mapCard() const { return map_; }
    QWidget *mapCardHost() const { return mapHost_; }
    QWidget *bottomBar() const { return bar_; }
    AppButton *draftButton() const { return draft_; }
    AppButton *saveButton() const { return save_; }
    QScrollArea *list() const { return scroll_; }
    int sideMargin() const { return editorListMargin(width()); }
    int listBottomPadding() const;

    // The photos and videos: the page keeps the slot at its place in the run (shown while the
    // state holds media) and the section puts itself in with setMediaSection; the page owns it.
    QWidget *mediaSlot() const { return mediaSlot_; }
    QWidget *mediaSection() const { return mediaSection_; }
    void setMediaSection(QWidget *section);

    // Back: true when the page may close now (no types chosen); otherwise the confirmation opens.
    bool backAction();
    SheetRoute *leaveSheet() const;
    SheetRoute *savedNotice() const;

    // The page's operations that end in holder events.
    void addMedia();
    SearchDialog *chooseAgent();
    void chooseOnMap();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stateChanged();
    void render(const FileEditorState &state);
    void renderSections(const FileEditorState &state);
    void renderExtras(const FileEditorState &state);
    void renderOptions(const FileEditorState &state);
    void renderMap(const FileEditorState &state);
    void placeBar();
    void showSavedNotice(const FileEditorState &state);
    void confirmLeave();
    void buildExtras();
    void send(EditorEvent event);

    std::unique_ptr<FileEditorStateHolder> holder_;
    FileEditorPageHooks hooks_;
    std::shared_ptr<EditorFormContext> context_;
    PageScaffold *scaffold_ = nullptr;
    QWidget *body_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QWidget *content_ = nullptr;
    QVBoxLayout *column_ = nullptr;
    QVBoxLayout *cardColumn_ = nullptr;
    QVBoxLayout *extraColumn_ = nullptr;
    QWidget *bottomPad_ = nullptr;
    std::vector<FormCardSection *> sections_;

    VocabularyPanel *hashtags_ = nullptr;
    VocabularyPanel *districts_ = nullptr;
    QWidget *descriptionCard_ = nullptr;
    AppTextField *description_ = nullptr;
    note_form::BodyFieldBinding *descriptionBinding_ = nullptr;
    EditorValueRow *date_ = nullptr;
    EditorValueRow *visit_ = nullptr;
    EditorValueRow *agent_ = nullptr;
    FileLabelColorRow *label_ = nullptr;
    QWidget *labelCard_ = nullptr;
    QWidget *options_ = nullptr;
    std::vector<CheckTile *> optionRows_;
    SaveOptionRows shownRows_;
    bool optionsBuilt_ = false;
    AppButton *addMedia_ = nullptr;
    QWidget *mediaSlot_ = nullptr;
    QWidget *mediaSection_ = nullptr;
    AppButton *mapButton_ = nullptr;
    QWidget *mapHost_ = nullptr;
    LocationPreviewMap *map_ = nullptr;
    MapControllerRef shownMapController_;
    std::optional<bool> shownMarker_;
    std::vector<ExtraItem> order_;
    std::vector<std::pair<ExtraItem, QWidget *>> items_;

    QWidget *bar_ = nullptr;
    AppButton *draft_ = nullptr;
    AppButton *save_ = nullptr;
    bool barHasDraft_ = false;

    std::optional<EditorAccountFacts> facts_;
    db::FileItem *shownFile_ = nullptr;
    QPointer<SheetRoute> leaveSheet_;
    QPointer<SheetRoute> notice_;
    bool closing_ = false;
};

}  // namespace kelvaro::file_editor
