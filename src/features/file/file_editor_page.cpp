/*
 * Draws the property file form over a state holder and keeps it in step with the holder's state. A
 * gesture in a row, card or button becomes an event passed through send(); the holder's
 * stateChanged signal then leads to render(), which refreshes the form cards, the extra rows and
 * the bottom bar. The extra rows are built once, when a trade type and a property type are first
 * both chosen, and are afterwards reordered, hidden or refilled. Small free functions decide from
 * state and account facts which rows show and where the map starts. Callbacks that can outlast the
 * page hold a QPointer to it and do nothing once it is gone.
 */
#include "features/file/file_editor_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/widgets/file_pickers.h"
#include "common/jalali.h"
#include "common/map_result.h"
#include "common/navigation.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/pickers/visit_hours_picker.h"
#include "common/pickers/vocabulary_panel.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/form_rows.h"
#include "common/widgets/map/location_preview_map.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "data/sync/account_members.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/public_listing.h"
#include "data/sync/repositories.h"
#include "data/sync/visit_hours_record.h"
#include "data/sync/vocabulary_services.h"
#include "features/file/file_form_widgets.h"
#include "features/shared/note_form/note_form_parts.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::file_editor {

namespace {

constexpr int kMaxContent = 700;
constexpr int kItemGap = 5;
constexpr int kBarHeight = 55;
constexpr double kBarRadius = 25;
constexpr int kMapHeight = 300;
// Last resort of editorMapStart, used when neither the file nor the account has a complete
// location.
const MapPoint kDefaultStart{std::nullopt, 35.7219, 51.3347};

const QString kChoose = QStringLiteral("انتخاب کنید");

// Backdrop of the description field and the save options. It paints only the card; the layout
// placed on it supplies the margins that keep the content off the rounded edge.
class CardBox : public QWidget {
public:
    // Colours are read from the palette while painting, so a theme change needs no more than a
    // repaint.
    explicit CardBox(QWidget *parent = nullptr) : QWidget(parent) { followTheme(this, [this] { update(); }); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The card is smaller than the widget so that its shadow has room inside it: a 300 by 100
        // widget gets a card from x 1 to 299 and y 0 to 98.
        shape.addRoundedRect(QRectF(rect()).adjusted(1, 0, -1, -2), 10, 10);
        paintShadow(p, shape, 1);
        p.fillPath(shape, AppColors::surface);
    }
};

// Stands in when the page's hooks bring no picker of their own.
class SystemFilePicker : public MediaFilePicker {
public:
    QStringList pickFiles(QWidget *parent, const QStringList &extensions) override {
        return pickFilesToOpen(parent, QStringLiteral("انتخاب تصویر و ویدئو"),
                               fileTypeFilter(QStringLiteral("تصویر و ویدئو"), extensions), true);
    }
};

// Copies the linked user out. Two checks are needed because a link can name a target that then
// yields no record; both cases give none.
std::optional<db::User> agentOf(const db::File &file) {
    if (!file.agentId.hasTarget()) return std::nullopt;
    if (auto user = file.agentId.target()) return *user;
    return std::nullopt;
}

// A point needs both coordinates. A record with only a latitude counts as no location, so callers
// fall through to their next choice.
std::optional<MapPoint> locationOf(const db::ToOneRelation<db::Location> &link) {
    if (!link.hasTarget()) return std::nullopt;
    auto location = link.target();
    if (!location || !location->lat || !location->lng) return std::nullopt;
    return MapPoint{std::nullopt, *location->lat, *location->lng};
}

}  // namespace

std::shared_ptr<MediaFilePicker> systemMediaFilePicker() {
    return std::make_shared<SystemFilePicker>();
}

// Drops empty entries and keeps the order and repeats of the rest: "a", "", "b", "a" becomes "a",
// "b", "a".
QStringList nullableTextList(const QStringList &picked) {
    QStringList paths;
    for (const QString &p : picked)
        if (!p.isEmpty()) paths << p;
    return paths;
}

// Reads the account's rights and channels once so that the row rules can work on plain flags.
// Without a user repository nothing can be looked up and the default facts are returned.
EditorAccountFacts editorAccountFacts(const sync::AccountScope &scope) {
    EditorAccountFacts facts;
    if (scope.users == nullptr) return facts;
    facts.hasMembers = sync::agencyHasMembers(scope);
    facts.managerOrSecretary = scope.users->isManagerRole(scope.account) || scope.users->isSecretaryRole(scope.account);
    const db::User managing = sync::managingAccountOf(scope);
    // The channel flag comes from the managing account's info record, not from the signed-in
    // user's. A missing record leaves the default, and an empty text gives false.
    if (managing.infoId.hasTarget())
        if (auto info = managing.infoId.target()) facts.telegram = !info->telegram.value_or(QString()).isEmpty();
    // An independent account answers for itself; another account takes the flag from its parent.
    // With no parent to read, the default stays.
    if (sync::isIndependentAccount(scope)) {
        facts.smsActive = scope.account.sms_active.value_or(false);
    } else if (scope.account.parentId.hasTarget()) {
        if (auto parent = scope.account.parentId.target()) facts.smsActive = parent->sms_active.value_or(false);
    }
    return facts;
}

// The gate for everything below the form cards: the extra rows, the bar and the question on
// leaving. Trade type 2 with property type 0 is still not chosen.
bool typesChosen(const FileEditorState &state) {
    return state.tradeType >= 1 && state.propertyType >= 1;
}

// Types 1 to 4 get the map rows and no district panel; 5 and above get the district panel and no
// map.
bool isOfferTrade(std::int64_t tradeType) {
    return tradeType >= 1 && tradeType <= 4;
}

// A missing file, a missing server id and an empty one all count as unsent, so a draft that exists
// only locally still gets the draft button and the archive option.
bool isUnsentFile(const FileEditorState &state) {
    const db::File *file = state.file();
    return file == nullptr || !file->serverId || file->serverId->isEmpty();
}

// Combines the page kind with the account facts. Editing a file that already has a server id
// leaves only the private row, and that only for an agency with members; editing an unsent file
// also offers archive, and the message row when that service is active.
SaveOptionRows saveOptionRows(const FileEditorState &state, const EditorAccountFacts &facts) {
    const bool edit = isEditKind(state.pageKind);
    SaveOptionRows rows;
    rows.channel = !edit && facts.telegram;
    rows.isPrivate = facts.hasMembers;
    rows.archive = !edit || isUnsentFile(state);
    rows.sms = facts.smsActive && (!edit || isUnsentFile(state));
    return rows;
}

// Tries the file's own location, then the account's, then the fixed default, so the result is
// usable as a map centre in every state. It does not say whether the file has a location;
// renderMap checks that separately for the marker.
MapPoint editorMapStart(const FileEditorState &state) {
    if (const db::File *file = state.file())
        if (auto point = locationOf(file->locationId)) return *point;
    if (state.accountScope)
        if (auto point = locationOf(state.accountScope->account.locationId)) return *point;
    return kDefaultStart;
}

// Centres the list in a wide window: a width of 1000 leaves 150 on each side and 700 for the rows.
// At 700 or less the rows use the full width.
int editorListMargin(int width) {
    return width > kMaxContent ? (width - kMaxContent) / 2 : 0;
}

// Same centring as the list above 700, so bar and rows line up; in a narrower body the bar keeps 5
// pixels on each side where the list has none.
int editorBarMargin(int width) {
    return width > kMaxContent ? (width - kMaxContent) / 2 : 5;
}

// Gives the rows from top to bottom, and also which ones belong to the trade at all: renderExtras
// hides a kind that is not in this list. Each kind named here must have a widget in items_.
std::vector<ExtraItem> extraItemsFor(std::int64_t tradeType) {
    using E = ExtraItem;
    if (isOfferTrade(tradeType))
        return {E::hashtags, E::description, E::date,   E::visitHours, E::agent,  E::label,
                E::saveOptions, E::addMedia, E::media, E::mapButton,  E::mapCard};
    return {E::districts, E::hashtags,    E::description, E::date,  E::visitHours,
            E::agent,     E::label,       E::saveOptions, E::addMedia, E::media};
}

// ---- EditorValueRow ---------------------------------------------------------------------------

EditorValueRow::EditorValueRow(const QString &label, std::function<void()> onTap, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("editorValueRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 10);
    row->setSpacing(8);
    TextOptions l;
    l.size = 18;
    l.alignment = Qt::AlignCenter;
    label_ = new AppText(label, l, this);
    row->addWidget(label_, 1);
    box_ = new Tappable(this);
    box_->setObjectName(QStringLiteral("editorValueBox"));
    box_->setFixedHeight(55);
    box_->setCursor(Qt::PointingHandCursor);
    box_->onTap = std::move(onTap);
    // The box itself stays unpainted; the row's paintEvent draws the coloured shape underneath it.
    box_->setAutoFillBackground(false);
    auto *inner = new QHBoxLayout(box_);
    inner->setContentsMargins(8, 0, 8, 0);
    TextOptions v;
    v.size = 20;
    v.colour = QColor(Qt::white);
    v.alignment = Qt::AlignCenter;
    // The box has a fixed height, so a long name is held to one line.
    v.maxLines = 1;
    value_ = new AppText(QString(), v, box_);
    // Without this the text would receive the press instead of the box, and a tap on the words
    // themselves would depend on the label passing it on.
    value_->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(value_);
    row->addWidget(box_, 1);
    followTheme(this, [this] { update(); });
}

void EditorValueRow::setLabel(const QString &label) {
    label_->setFullText(label);
}
void EditorValueRow::setValue(const QString &value) {
    value_->setFullText(value);
}
QString EditorValueRow::label() const {
    return label_->fullText();
}
QString EditorValueRow::value() const {
    return value_->fullText();
}

// Paints the card and the value box in one go. Qt paints a parent before its children, so both
// texts land on top of the shapes.
void EditorValueRow::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(1, 0, -1, -2), 10, 10);
    paintShadow(p, card, 1);
    p.fillPath(card, AppColors::surface);
    QPainterPath box;
    // The box is a direct child, so its geometry is already in the coordinates of this painter.
    box.addRoundedRect(QRectF(box_->geometry()), 10, 10);
    p.fillPath(box, nightMode() ? AppColors::nightBlue : kit_colors::blue);
}

// ---- FileEditorPage ---------------------------------------------------------------------------

FileEditorPage::FileEditorPage(std::unique_ptr<FileEditorStateHolder> holder, FileEditorPageHooks hooks,
                               QWidget *parent)
    : QWidget(parent), holder_(std::move(holder)), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("fileEditorPage"));
    setLayoutDirection(Qt::RightToLeft);
    // From here on filePicker is set, which lets addMedia call it without a check.
    if (!hooks_.filePicker) hooks_.filePicker = systemMediaFilePicker();
    auto context = std::make_shared<EditorFormContext>();
    QPointer<FileEditorPage> self(this);
    context->send = [self](EditorEvent event) {
        if (self) self->send(std::move(event));
    };
    FileEditorStateHolder *h = holder_.get();
    // Hands out a reference into the holder rather than a copy, so a section sees in-place edits.
    // The reference must not be kept beyond the holder's life.
    context->state = [h]() -> const FileEditorState & { return h->state(); };
    QPointer<FileEditorStateHolder> reader(h);
    // Two different empty answers: with the holder gone the list is empty, while cities that
    // cannot be read come back as none.
    context->cities = [reader]() -> std::optional<std::vector<db::City>> {
        if (!reader) return std::vector<db::City>{};
        return reader->storedCities();
    };
    holder_->setVocabularyMakers(hooks_.createDistrict, hooks_.createHashtag);
    // The creator is put into the context only when the page was given a way to make districts;
    // otherwise the function stays empty.
    if (hooks_.createDistrict) {
        QPointer<FileEditorStateHolder> made(h);
        context->createDistrict = [made](QString title) {
            return made ? made->createDistrict(std::move(title)) : noPickerItem();
        };
    }
    context->assetsFolder = hooks_.assetsFolder;
    context_ = context;

    body_ = new QWidget;
    scroll_ = new QScrollArea(body_);
    scroll_->setObjectName(QStringLiteral("fileEditorList"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(scrollListStyle());
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("fileEditorContent"));
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Cards and extra rows have a layout each. Cards can then be appended at the end of theirs,
    // and the insert positions in renderExtras count from the first extra row whatever the number
    // of cards.
    cardColumn_ = new QVBoxLayout;
    cardColumn_->setSpacing(kItemGap);
    cardColumn_->setContentsMargins(0, kItemGap, 0, 0);
    column_->addLayout(cardColumn_);
    extraColumn_ = new QVBoxLayout;
    extraColumn_->setSpacing(kItemGap);
    extraColumn_->setContentsMargins(0, kItemGap, 0, 0);
    column_->addLayout(extraColumn_);
    // Takes up the spare height of a short form, so the rows stay together at the top.
    column_->addStretch(1);
    // Spacer under the last row. The bar lies over the list instead of below it, so without this
    // height the last row could not be scrolled clear of it.
    bottomPad_ = new QWidget(content_);
    bottomPad_->setFixedHeight(0);
    column_->addWidget(bottomPad_);
    scroll_->setWidget(content_);
    // Has to come after setWidget, because QScrollArea turns background filling on for the widget
    // it is given.
    content_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);

    bar_ = new QWidget(body_);
    bar_->setObjectName(QStringLiteral("fileEditorBar"));
    bar_->hide();
    // The list and the bar follow the body, which the scaffold sizes after the page.
    body_->installEventFilter(this);

    const FileEditorState &s = holder_->state();
    PageScaffoldOptions frame;
    frame.title = editorPageTitle(s.pageKind);
    frame.actionIcon = appIconByName(editorPageIcon(s.pageKind));
    frame.showAction = frame.actionIcon != AppIcon::none;
    frame.body = body_;
    frame.canGoBack = true;
    // backAction returns true when the page may go at once. On false it has opened the
    // confirmation sheet, whose confirm button does the closing.
    frame.onBack = [self] {
        if (self && self->backAction()) closeHostingPage(self);
    };
    // The scaffold must exist before the first render, which writes the title into its header bar.
    scaffold_ = fillWithPageScaffold(this, std::move(frame));

    // The holder takes its start event while it is being constructed, so the state may already be
    // loaded with no further signal to come. The direct render below covers that case, and
    // connecting first catches the later changes.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &FileEditorPage::stateChanged);
    render(s);
}

FileEditorPage::~FileEditorPage() {
    // A section still waiting for its slot has no parent to take it down.
    if (mediaSection_ && !mediaSection_->parent()) delete mediaSection_;
    if (holder_) holder_->close();
}

// Once the holder has been released, events are dropped.
void FileEditorPage::send(EditorEvent event) {
    if (holder_) holder_->add(std::move(event));
}

// Collected afresh on each call. The pointers last only until a render replaces the cards they
// belong to, so do not store them.
std::vector<FormInputField *> FileEditorPage::formFields() const {
    std::vector<FormInputField *> all;
    for (FormCardSection *s : sections_)
        for (FormInputField *f : s->fields()) all.push_back(f);
    return all;
}

// A field without a group or a key is found by an empty string in that place. If two fields share
// both, the first in card order is returned.
FormInputField *FileEditorPage::formField(const QString &group, const QString &key) const {
    for (FormInputField *f : formFields())
        if (f->input().parentKey.value_or(QString()) == group && f->input().key.value_or(QString()) == key) return f;
    return nullptr;
}

// Follows the current screen order and is empty until both types are chosen. A listed row may
// still be hidden, such as the agent row for a plain member.
std::vector<QWidget *> FileEditorPage::extraItems() const {
    std::vector<QWidget *> out;
    for (ExtraItem item : order_) out.push_back(extraItem(item));
    return out;
}

// Null before buildExtras has filled items_.
QWidget *FileEditorPage::extraItem(ExtraItem item) const {
    for (const auto &[kind, widget] : items_)
        if (kind == item) return widget;
    return nullptr;
}

// The index counts the tiles on screen, not the options: with the channel row absent and the
// private row shown, index 0 is the private tile. Out of range gives null.
CheckTile *FileEditorPage::saveOptionRow(int index) const {
    if (index < 0 || index >= int(optionRows_.size())) return nullptr;
    return optionRows_[std::size_t(index)];
}

SheetRoute *FileEditorPage::leaveSheet() const {
    return leaveSheet_.data();
}

SheetRoute *FileEditorPage::savedNotice() const {
    return notice_.data();
}

int FileEditorPage::listBottomPadding() const {
    return bottomPad_->height();
}

// Takes ownership of the section and deletes the one before it. Passing the same section again
// must return early, or the widget being set would be deleted. Before the slot exists the section
// waits without a parent; buildExtras adopts it, or the destructor deletes it.
void FileEditorPage::setMediaSection(QWidget *section) {
    if (mediaSection_ == section) return;
    delete mediaSection_;
    mediaSection_ = section;
    if (section && mediaSlot_) {
        section->setParent(mediaSlot_);
        mediaSlot_->layout()->addWidget(section);
        // A child added to a parent that is already on screen stays hidden until it is shown.
        section->show();
    }
}

// The page is redrawn first, then the status is acted on. Both follow-ups run from a zero timer,
// so the sheet opens or the page closes after the holder's signal has returned and not in the
// middle of it.
void FileEditorPage::stateChanged() {
    const FileEditorState &s = holder_->state();
    render(s);
    QPointer<FileEditorPage> self(this);
    if (s.status == FileEditorStatus::inserted) {
        QTimer::singleShot(0, this, [self] {
            if (self) self->showSavedNotice(self->holder_->state());
        });
    } else if (s.status == FileEditorStatus::close && !closing_) {
        // Set before the timer fires: a second emission with the same status then queues no second
        // close, and a back press in between leaves without a question.
        closing_ = true;
        QTimer::singleShot(0, this, [self] {
            if (self) closeHostingPage(self);
        });
    }
}

// Can be repeated for an unchanged state: cards, rows and buttons that still fit are kept and only
// refilled. The bar is placed last, after its buttons and the rows are settled.
void FileEditorPage::render(const FileEditorState &s) {
    scaffold_->headerBar()->titleView()->setFullText(editorPageTitle(s.pageKind));
    renderSections(s);
    renderExtras(s);
    placeBar();
}

void FileEditorPage::renderSections(const FileEditorState &s) {
    // A section stays while its card stands at the same place; cards from the first change on
    // are made anew.
    std::size_t same = 0;
    // Compares ids from the top. With cards 1, 2, 3 on screen and 1, 4, 3 in the state, only the
    // first is kept; 2 and 3 go, and 4 and a new 3 are made, which keeps the layout order right by
    // plain appending.
    while (same < sections_.size() && same < s.formCards.size() && sections_[same]->card().id == s.formCards[same].id)
        ++same;
    for (std::size_t i = same; i < sections_.size(); ++i) {
        // Hidden at once but deleted later: the change may have come from a field in this very
        // section, whose handler is still running.
        sections_[i]->hide();
        sections_[i]->deleteLater();
    }
    sections_.resize(same);
    for (std::size_t i = 0; i < same; ++i) sections_[i]->setState(s);
    for (std::size_t i = same; i < s.formCards.size(); ++i) {
        auto *section = new FormCardSection(context_, s.formCards[i], content_);
        cardColumn_->addWidget(section);
        sections_.push_back(section);
    }
}

// Runs once; a non-null hashtags_ is the sign that it has run. The callbacks read the holder's
// state when they fire, so they do not depend on the state seen here, whereas the right to create
// hashtags is settled now.
void FileEditorPage::buildExtras() {
    QPointer<FileEditorPage> self(this);
    const FileEditorState &s = holder_->state();
    const bool manager = s.accountScope && sync::isManagerLevel(*s.accountScope);

    // Hashtags.
    VocabularyPanelOptions tags;
    tags.kind = VocabularyKind::hashtag;
    // Creating a hashtag takes a manager-level account as well as the hook; for a district,
    // further down, the hook is enough.
    tags.allowCreate = manager && bool(hooks_.createHashtag);
    // The stored hashtags plus those made on this page, without doubles by id: stored 1, 2 and
    // created 2, 3 give 1, 2, 3. The created ones are needed so that a new entry can be found
    // again before the stored list contains it.
    const auto allTags = [self] {
        std::vector<db::Hashtag> all = self->holder_->state().allHashtags;
        for (const db::Hashtag &h : self->holder_->state().createdHashtags)
            if (std::none_of(all.begin(), all.end(), [&](const db::Hashtag &a) { return a.id == h.id; }))
                all.push_back(h);
        return all;
    };
    tags.allItems = [allTags] { return sync::hashtagItems(allTags()); };
    if (tags.allowCreate) {
        QPointer<FileEditorStateHolder> made(holder_.get());
        tags.create = [made](QString title) {
            return made ? made->createHashtag(std::move(title)) : noPickerItem();
        };
    }
    tags.onChosen = [self, allTags](const PickerItems &list) {
        // An empty choice changes nothing; hashtags are taken away one at a time through
        // onRemoved.
        if (!self || list.empty()) return;
        self->send(HashtagsChosen{sync::hashtagsOfItems(list, allTags())});
    };
    tags.onRemoved = [self, allTags](const PickerItem &item) {
        if (!self) return;
        // The panel knows only rows, so the full record is looked up by id. An unknown id sends
        // nothing.
        for (const db::Hashtag &h : allTags())
            if (h.id == item.id) return self->send(HashtagRemoved{h});
    };
    // HashtagsChosen carries the whole selection, so the new entry is added to the current one:
    // with 4 chosen and 9 just created, the event holds 4 and 9. Sending 9 alone would drop 4.
    tags.onCreated = [self, allTags](const PickerItem &item) {
        if (!self) return;
        std::vector<db::Hashtag> chosen = self->holder_->state().selectedHashtags;
        for (const db::Hashtag &h : allTags())
            if (h.id == item.id) chosen.push_back(h);
        self->send(HashtagsChosen{chosen});
    };
    hashtags_ = new VocabularyPanel(std::move(tags), content_);
    hashtags_->setObjectName(QStringLiteral("hashtagPanel"));

    // Requested districts.
    VocabularyPanelOptions places;
    places.kind = VocabularyKind::district;
    places.allowCreate = bool(hooks_.createDistrict);
    // Same merge as for the hashtags: stored districts first, then created ones whose id is not
    // there yet.
    const auto allPlaces = [self] {
        std::vector<db::District> all = self->holder_->state().allDistricts;
        for (const db::District &d : self->holder_->state().createdDistricts)
            if (std::none_of(all.begin(), all.end(), [&](const db::District &a) { return a.id == d.id; }))
                all.push_back(d);
        return all;
    };
    places.allItems = [allPlaces] { return sync::districtItems(allPlaces()); };
    if (places.allowCreate) {
        QPointer<FileEditorStateHolder> made(holder_.get());
        places.create = [made](QString title) {
            return made ? made->createDistrict(std::move(title)) : noPickerItem();
        };
    }
    places.onChosen = [self, allPlaces](const PickerItems &list) {
        if (!self || list.empty()) return;
        self->send(DistrictsChosen{sync::districtsOfItems(list, allPlaces())});
    };
    places.onRemoved = [self, allPlaces](const PickerItem &item) {
        if (!self) return;
        for (const db::District &d : allPlaces())
            if (d.id == item.id) return self->send(DistrictRemoved{d});
    };
    // The whole selection is sent again with the new district at the end, as for a created
    // hashtag.
    places.onCreated = [self, allPlaces](const PickerItem &item) {
        if (!self) return;
        std::vector<db::District> chosen = self->holder_->state().selectedDistricts;
        for (const db::District &d : allPlaces())
            if (d.id == item.id) chosen.push_back(d);
        self->send(DistrictsChosen{chosen});
    };
    districts_ = new VocabularyPanel(std::move(places), content_);
    districts_->setObjectName(QStringLiteral("districtPanel"));

    // Description.
    descriptionCard_ = new CardBox(content_);
    descriptionCard_->setObjectName(QStringLiteral("descriptionCard"));
    auto *descriptionColumn = new QVBoxLayout(descriptionCard_);
    descriptionColumn->setContentsMargins(12, 8, 12, 10);
    AppTextFieldOptions d;
    d.label = QStringLiteral("توضیحات");
    d.minLines = 5;
    d.maxLines = 20;
    d.direction = Qt::RightToLeft;
    description_ = new AppTextField(d, descriptionCard_);
    description_->setObjectName(QStringLiteral("descriptionField"));
    description_->labelView()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        // Persian text starts at the right edge, whatever a line's first letter.
        QTextOption option = description_->textEdit()->document()->defaultTextOption();
        option.setTextDirection(Qt::RightToLeft);
        option.setAlignment(Qt::AlignRight);
        description_->textEdit()->document()->setDefaultTextOption(option);
    }
    descriptionColumn->addWidget(description_);
    // Made once with the text field; each render then binds it to the description controller of
    // the current state.
    descriptionBinding_ = new note_form::BodyFieldBinding(description_->textEdit(), this);

    date_ = new EditorValueRow(QStringLiteral("تاریخ ثبت"), [self] {
        if (!self) return;
        const db::File *file = self->holder_->state().file();
        std::optional<qint64> start;
        // A date below 1 counts as not set, the same limit the row's text uses, so the sheet opens
        // without a preset day.
        if (file && file->date >= 1) start = file->date;
        pickers::showDatePickerSheet(self, QStringLiteral("انتخاب تاریخ"), pickers::DatePickerMode::day, start,
                                     [self](qint64 millis) {
                                         if (self) self->send(FileDateChanged{millis});
                                     });
    }, content_);
    date_->setObjectName(QStringLiteral("dateRow"));

    visit_ = new EditorValueRow(QStringLiteral("ساعت بازدید"), [self] {
        if (!self) return;
        const db::File *file = self->holder_->state().file();
        std::optional<db::Visit> visit;
        if (file && file->visitId.hasTarget())
            if (auto v = file->visitId.target()) visit = *v;
        pickers::VisitHoursPicker picker;
        // The picker works on its own value type. The stored visit is converted on the way in and
        // the answer back into a record on the way out; a file without a visit goes in as none.
        picker.value = sync::visitHoursValueFrom(visit);
        picker.onSubmit = [self](const VisitHoursValue &value) {
            if (self) self->send(VisitHoursChanged{sync::visitRecordFromValue(value)});
        };
        pickers::showVisitHoursDialog(std::move(picker), self);
    }, content_);
    visit_->setObjectName(QStringLiteral("visitRow"));

    agent_ = new EditorValueRow(QStringLiteral("اختصاص به"), [self] {
        if (self) self->chooseAgent();
    }, content_);
    agent_->setObjectName(QStringLiteral("agentRow"));

    labelCard_ = new QWidget(content_);
    auto *labelLine = new QVBoxLayout(labelCard_);
    labelLine->setContentsMargins(0, 0, 0, 0);
    label_ = new FileLabelColorRow(s.file() ? s.file()->label : 0, [self](int label) {
        if (self) self->send(LabelChanged{label});
    }, labelCard_);
    labelLine->addWidget(label_);

    // Left empty here, because which tiles it holds depends on the page kind and the account;
    // renderOptions fills it.
    options_ = new CardBox(content_);
    options_->setObjectName(QStringLiteral("saveOptionsCard"));
    auto *optionColumn = new QVBoxLayout(options_);
    optionColumn->setContentsMargins(12, 8, 12, 10);
    optionColumn->setSpacing(0);

    AppButtonOptions media;
    media.height = 55;
    media.text = QStringLiteral("انتخاب تصویر و ویدئو");
    media.onTap = [self] {
        if (self) self->addMedia();
    };
    addMedia_ = new AppButton(media, content_);
    addMedia_->setObjectName(QStringLiteral("addMediaButton"));

    mediaSlot_ = new QWidget(content_);
    mediaSlot_->setObjectName(QStringLiteral("fileMediaSlot"));
    auto *slotColumn = new QVBoxLayout(mediaSlot_);
    slotColumn->setContentsMargins(0, 0, 0, 0);
    // A section handed over before the types were chosen moves in now.
    if (mediaSection_) {
        mediaSection_->setParent(mediaSlot_);
        slotColumn->addWidget(mediaSection_);
        mediaSection_->show();
    }

    AppButtonOptions map;
    map.height = 55;
    map.text = QStringLiteral("انتخاب از نقشه");
    map.onTap = [self] {
        if (self) self->chooseOnMap();
    };
    mapButton_ = new AppButton(map, content_);
    mapButton_->setObjectName(QStringLiteral("mapButton"));

    // Holds the map card, which renderMap puts in only for offer trades.
    mapHost_ = new QWidget(content_);
    mapHost_->setObjectName(QStringLiteral("mapCardHost"));
    auto *mapColumn = new QVBoxLayout(mapHost_);
    mapColumn->setContentsMargins(0, 10, 0, 10);

    // Ties each kind to its widget for extraItem and for the order and visibility passes. A kind
    // added to extraItemsFor needs an entry here, or a null widget would be inserted into the
    // layout.
    items_ = {{ExtraItem::hashtags, hashtags_},   {ExtraItem::districts, districts_},
              {ExtraItem::description, descriptionCard_}, {ExtraItem::date, date_},
              {ExtraItem::visitHours, visit_},    {ExtraItem::agent, agent_},
              {ExtraItem::label, labelCard_},     {ExtraItem::saveOptions, options_},
              {ExtraItem::addMedia, addMedia_},   {ExtraItem::media, mediaSlot_},
              {ExtraItem::mapButton, mapButton_}, {ExtraItem::mapCard, mapHost_}};
    // Added hidden and in a provisional order; renderExtras then moves and shows the rows the
    // trade needs.
    for (auto &[kind, widget] : items_) {
        (void)kind;
        widget->hide();
        extraColumn_->addWidget(widget);
    }

    // The bar: the draft button (only for a file not yet sent) and the save button.
    auto *barRow = new QHBoxLayout(bar_);
    barRow->setContentsMargins(0, 5, 0, 8);
    barRow->setSpacing(0);
}

void FileEditorPage::renderExtras(const FileEditorState &s) {
    const bool chosen = typesChosen(s);
    if (chosen && !hashtags_) buildExtras();
    // The bar is 68 pixels high (55 plus margins of 5 and 8), so 70 lets the last row scroll just
    // clear of it.
    bottomPad_->setFixedHeight(chosen ? 70 : 0);
    bar_->setVisible(chosen);
    if (!hashtags_) return;
    if (!chosen) {
        for (auto &[kind, widget] : items_) {
            (void)kind;
            widget->hide();
        }
        // Rows are hidden, not destroyed, when a type is unset. Clearing the order makes the next
        // choice count as a change and lays the rows out again.
        order_.clear();
        return;
    }
    // Worked out on the first render that has an account and then kept. Until then the default
    // facts apply.
    if (!facts_ && s.accountScope) facts_ = editorAccountFacts(*s.accountScope);
    const EditorAccountFacts facts = facts_.value_or(EditorAccountFacts{});

    // The run's order follows the trade group.
    const std::vector<ExtraItem> order = extraItemsFor(s.tradeType);
    if (order != order_) {
        order_ = order;
        // QBoxLayout takes a widget out of its old place before inserting it, so this moves rows
        // without doubling them. Going from trade 1 to 5 puts the districts at 0 and the hashtags
        // at 1, while the two map rows end up hidden behind the rest.
        for (std::size_t i = 0; i < order_.size(); ++i) extraColumn_->insertWidget(int(i), extraItem(order_[i]));
    }
    // The coarse pass, by trade alone. The agent row, the media slot and the options card have
    // further conditions, so the lines that narrow them must come after this one.
    for (auto &[kind, widget] : items_)
        widget->setVisible(std::find(order_.begin(), order_.end(), kind) != order_.end());

    const db::File *file = s.file();
    hashtags_->setChosen(sync::hashtagItems(s.selectedHashtags));
    districts_->setChosen(sync::districtItems(s.selectedDistricts));
    descriptionBinding_->bind(s.descriptionController);

    const std::int64_t storedTrade = file ? file->tradeType : 0;
    // Goes by the trade type stored in the file, not the one chosen in the form: a stored 8 keeps
    // the registration label, 9 switches to the archive label.
    date_->setLabel(storedTrade > 8 ? QStringLiteral("تاریخ بایگانی") : QStringLiteral("تاریخ ثبت"));
    date_->setValue(file && file->date >= 1 ? jalaliDateText(file->date) : kChoose);
    visit_->setValue(file && file->visitId.hasTarget() ? QStringLiteral("مشخص شده") : kChoose);

    const bool agentShown = facts.managerOrSecretary && facts.hasMembers;
    std::optional<db::User> agent = file ? agentOf(*file) : std::nullopt;
    // A file without an agent shows the same text as the first entry of the agent list, which
    // stands for no agent.
    agent_->setValue(agent ? agent->fullName.value_or(QString()) : QStringLiteral("مدیر"));
    if (!agentShown) agent_->hide();

    // The label row is reset only when the state holds another file object. The holder edits a
    // file in place, so between such changes the address stays the same and the row keeps the
    // label picked in it.
    if (s.fileItem.get() != shownFile_) {
        shownFile_ = s.fileItem.get();
        label_->setSelectedLabel(file ? file->label : 0);
    }
    renderOptions(s);

    const bool offer = isOfferTrade(s.tradeType);
    addMedia_->setBusy(offer && s.busy);
    // An empty slot would still take up a gap in the column, so it shows only when there is media.
    mediaSlot_->setVisible(!s.media.empty());
    if (offer) renderMap(s);

    // The bar.
    const bool unsent = isUnsentFile(s);
    // The buttons are made anew only when the draft button has to appear or go. Both are replaced
    // together, since the draft button comes first in the row and the corners of the save button
    // depend on having a neighbour.
    if (save_ == nullptr || barHasDraft_ != unsent) {
        barHasDraft_ = unsent;
        delete draft_;
        delete save_;
        draft_ = nullptr;
        QPointer<FileEditorPage> self(this);
        auto *row = static_cast<QHBoxLayout *>(bar_->layout());
        if (unsent) {
            AppButtonOptions o;
            o.height = kBarHeight;
            o.text = QStringLiteral("ذخیره در پیش نویس");
            o.colour = kit_colors::green;
            o.borderRadius = CornerRadii{0, kBarRadius, kBarRadius, 0};
            o.onTap = [self] {
                if (self) self->send(DraftSaveRequested{});
            };
            draft_ = new AppButton(o, bar_);
            draft_->setObjectName(QStringLiteral("draftButton"));
            row->addWidget(draft_, 1);
        }
        AppButtonOptions o;
        o.height = kBarHeight;
        o.text = QStringLiteral("ثبت");
        // Beside the draft button only two corners are rounded, mirroring the draft's two, so the
        // pair reads as one shape; alone, all four are.
        o.borderRadius = unsent ? CornerRadii{kBarRadius, 0, 0, kBarRadius}
                                : CornerRadii{kBarRadius, kBarRadius, kBarRadius, kBarRadius};
        o.onTap = [self] {
            if (self) self->send(SaveRequested{});
        };
        save_ = new AppButton(o, bar_);
        save_->setObjectName(QStringLiteral("saveButton"));
        row->addWidget(save_, 1);
    }
    // While a save runs, the draft button is disabled too, so the same form cannot be stored a
    // second way from the bar.
    save_->setBusy(s.busy);
    if (draft_) draft_->setButtonEnabled(!s.busy);
}

void FileEditorPage::renderOptions(const FileEditorState &s) {
    const EditorAccountFacts facts = facts_.value_or(EditorAccountFacts{});
    const SaveOptionRows rows = saveOptionRows(s, facts);
    const db::File *file = s.file();
    // The position is the option's number everywhere in this method: 0 channel, 1 private, 2
    // archive, 3 message. The values, the shown flags, the texts and the tap handler must keep
    // this same order.
    const bool values[4] = {s.postToChannel, file ? file->isPrivate : false, s.archiveOnSave, s.sendSms};
    const bool shown[4] = {rows.channel, rows.isPrivate, rows.archive, rows.sms};
    // With the same set of rows the existing tiles only get new values. The extra flag forces the
    // first build, where the remembered rows may match by chance.
    const bool same = optionsBuilt_ && rows.channel == shownRows_.channel && rows.isPrivate == shownRows_.isPrivate &&
                      rows.archive == shownRows_.archive && rows.sms == shownRows_.sms;
    if (!same) {
        optionsBuilt_ = true;
        shownRows_ = rows;
        for (CheckTile *row : optionRows_) delete row;
        optionRows_.clear();
        static const QString kTexts[4] = {QStringLiteral("ارسال مستقیم فایل و تصاویر به کانال تلگرام"),
                                          QStringLiteral("فایل شخصی و غیر قابل مشاهده برای دیگران"),
                                          QStringLiteral("این فایل مستقیما به کلوارو بایگانی منتقل شود."),
                                          QStringLiteral("پیامک اطلاع رسانی به مشتری ارسال شود.")};
        QPointer<FileEditorPage> self(this);
        for (int i = 0; i < 4; ++i) {
            if (!shown[i]) continue;
            auto *row = new CheckTile(kTexts[i], std::nullopt, values[i], [self, i](bool on) {
                if (!self) return;
                // The event carries all four options, so the three untouched ones are taken from
                // the state at the time of the tap; values captured at build time could undo a
                // later change. Its fields come in another order than the rows: archive stands
                // before private.
                const FileEditorState &now = self->holder_->state();
                const db::File *f = now.file();
                SaveOptionsChanged e{now.postToChannel, now.archiveOnSave, f ? f->isPrivate : false, now.sendSms};
                if (i == 0) e.postToChannel = on;
                if (i == 1) e.isPrivate = on;
                if (i == 2) e.archiveOnSave = on;
                if (i == 3) e.sendSms = on;
                self->send(e);
            }, options_);
            row->setObjectName(QStringLiteral("saveOption%1").arg(i));
            if (row->titleView()) row->titleView()->setFont(appFont(16));
            options_->layout()->addWidget(row);
            optionRows_.push_back(row);
        }
    } else {
        int k = 0;
        for (int i = 0; i < 4; ++i) {
            if (!shown[i]) continue;
            // Tiles exist only for shown options, so a second counter runs along: with the channel
            // row absent and the others shown, options 1, 2 and 3 are tiles 0, 1 and 2.
            optionRows_[std::size_t(k++)]->checkBox()->setValue(values[i]);
        }
    }
    // With no tile inside, the card would still paint its background and shadow, so it is hidden
    // altogether.
    options_->setVisible(!optionRows_.empty() && std::find(order_.begin(), order_.end(), ExtraItem::saveOptions) !=
                                                     order_.end());
}

void FileEditorPage::renderMap(const FileEditorState &s) {
    const db::File *file = s.file();
    const std::optional<MapPoint> location = file ? locationOf(file->locationId) : std::nullopt;
    const bool marker = location.has_value();
    // The controller and the marker are passed in when the map is made, so a change in either
    // replaces the widget. A marker that merely moves is handled below with setPoint, which keeps
    // the map in place.
    if (map_ == nullptr || s.mapController != shownMapController_ || shownMarker_ != marker) {
        delete map_;
        shownMapController_ = s.mapController;
        shownMarker_ = marker;
        LocationPreviewOptions o;
        // Without a location in the file the map still centres on the account's place or the
        // default, but with no marker.
        o.point = editorMapStart(s);
        o.showMarker = marker;
        o.controller = s.mapController;
        o.onTap = [] {};
        map_ = new LocationPreviewMap(o, mapHost_);
        map_->setObjectName(QStringLiteral("locationMap"));
        map_->setFixedHeight(kMapHeight);
        mapHost_->layout()->addWidget(map_);
    } else if (location && map_->point() != *location) {
        map_->setPoint(*location);
    }
}

void FileEditorPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeBar();
}

bool FileEditorPage::eventFilter(QObject *watched, QEvent *event) {
    // The resize is only observed here; the base class's answer lets it go on to the body.
    if (watched == body_ && event->type() == QEvent::Resize) placeBar();
    return QWidget::eventFilter(watched, event);
}

// Lays out the list and the bar by hand, as the two overlap. For a body of 1000 by 800 the rows
// get side margins of 150 and the bar sits at x 150, y 732, 700 wide and 68 high.
void FileEditorPage::placeBar() {
    const int w = body_->width();
    const int m = editorListMargin(w);
    column_->setContentsMargins(m, 0, m, 0);
    scroll_->setGeometry(body_->rect());
    const int barMargin = editorBarMargin(w);
    // The 5 and 8 are the top and bottom margins of the bar's own layout; change them together, or
    // the buttons no longer fit.
    const int h = kBarHeight + 5 + 8;
    // Before the scaffold has sized it, the body can be narrower than both margins; the limit
    // keeps the width from going negative.
    bar_->setGeometry(barMargin, body_->height() - h, std::max(0, w - 2 * barMargin), h);
    // The scroll area fills the whole body, so the bar has to be on top to be seen and tapped.
    bar_->raise();
}

// An empty notice text means there is nothing to tell and no sheet opens. The saved id is copied
// now because the buttons run later, when the state may have moved on.
void FileEditorPage::showSavedNotice(const FileEditorState &state) {
    const QString text = savedNoticeText(state);
    if (text.isEmpty()) return;
    const std::optional<db::Id> fileId = state.lastSavedFileId;
    const bool request = state.pageKind == EditorPageKind::requestCreate;
    QPointer<FileEditorPage> self(this);
    AppSheet sheet;
    sheet.title = QStringLiteral("ثبت فایل");
    sheet.message = text;
    sheet.confirmLabel = QStringLiteral("نمایش");
    sheet.confirmIcon = AppIcon::fileDocument;
    sheet.secondLabel = QStringLiteral("مرتبط");
    sheet.secondIcon = request ? AppIcon::attachment : AppIcon::clipboardAccount;
    sheet.thirdLabel = QStringLiteral("خُب!");
    sheet.showThird = true;
    sheet.thirdIcon = AppIcon::checkCircle;
    sheet.onConfirm = [self, fileId] {
        if (!self) return;
        routes::FileDetailsArgs args;
        args.fileId = fileId;
        routes::openFileDetails(self, args);
    };
    sheet.onSecond = [self, fileId] {
        if (!self) return;
        routes::FileListArgs args;
        args.matchFileId = fileId;
        args.pageTitle = QStringLiteral("فایل های مرتبط");
        args.removeWhenDelete = true;
        routes::openFileList(self, args);
    };
    sheet.onThird = [self] {
        if (self) self->send(SavedNoticeDismissed{});
    };
    notice_ = showAppSheet(std::move(sheet), this);
}

// Asks only when there is a form to lose: before both types are chosen, or when the page is
// already closing, it lets the page go at once.
bool FileEditorPage::backAction() {
    if (closing_ || !typesChosen(holder_->state())) return true;
    confirmLeave();
    return false;
}

void FileEditorPage::confirmLeave() {
    // A repeated back press while the question is open must not stack a second sheet.
    if (leaveSheet_) return;
    QPointer<FileEditorPage> self(this);
    AppSheet sheet;
    sheet.title = QStringLiteral("بازگشت به صفحه قبل");
    sheet.message = QStringLiteral("آیا مطمئن هستید؟");
    sheet.confirmLabel = QStringLiteral("بله مطمئنم");
    sheet.confirmIcon = iconFromMaterialCodePoint(0xE159);
    sheet.secondLabel = kSureCancel;
    sheet.secondIcon = iconFromMaterialCodePoint(0xE139);
    sheet.showThird = false;
    sheet.onConfirm = [self] {
        if (!self) return;
        // Set before closing, so that a back request arriving on the way out is not met with the
        // question again.
        self->closing_ = true;
        closeHostingPage(self);
    };
    leaveSheet_ = showAppSheet(std::move(sheet), this);
}

void FileEditorPage::addMedia() {
    // A missing connection hook counts as offline, so a page set up without one shows the toast
    // and never opens the picker.
    const bool connected = hooks_.socketConnected && hooks_.socketConnected();
    if (!connected) {
        showToast(kNoInternetText);
        return;
    }
    QPointer<FileEditorPage> self(this);
    const QStringList picked = hooks_.filePicker->pickFiles(this, kMediaExtensions);
    // A file dialog can run its own event loop, during which the page may be deleted. This check
    // must come before any member is used again.
    if (!self) return;
    const QStringList paths = nullableTextList(picked);
    if (!paths.isEmpty()) send(MediaPicked{paths});
}

// Opens the list of users the file can be assigned to and returns its dialog, or null when the
// state has no account.
SearchDialog *FileEditorPage::chooseAgent() {
    if (!holder_->state().accountScope) return nullptr;
    const std::vector<db::User> users = holder_->assignableUsers();
    SearchableDropdown dropdown;
    dropdown.title = QStringLiteral("اختصاص به");
    dropdown.leading = [] { return new IconView(AppIcon::accountCheck, 22, AppColors::accentText); };
    // Entry 0 stands for no agent, so users are numbered from 1: the third user has position 2 in
    // the list and index 3 in the menu.
    dropdown.entries.push_back(menuEntry(QStringLiteral("مدیر"), 0));
    for (std::size_t i = 0; i < users.size(); ++i) {
        dropdown.entries.push_back(menuEntry(users[i].fullName.value_or(QString()), int(i) + 1));
    }
    QPointer<FileEditorPage> self(this);
    // The user list is copied into the callback, so an index still means the person shown even if
    // the stored users change while the dialog is open. An index outside the list is ignored.
    dropdown.onSelected = [self, users](int index) {
        if (!self) return;
        if (index == 0) {
            self->send(AgentChosen{std::nullopt});
        } else if (index > 0 && index <= int(users.size())) {
            self->send(AgentChosen{users[std::size_t(index - 1)]});
        }
    };
    return buildSearchableDropdown(std::move(dropdown), this);
}

void FileEditorPage::chooseOnMap() {
    sync::PlaceChoice choice;
    choice.selectable = true;
    // The map page opens at the same place the preview shows, with the same fallbacks.
    choice.place = editorMapStart(holder_->state());
    // The start place travels as JSON text in the page's query argument.
    const QString query = QString::fromStdString(sync::placeChoiceToJson(choice).dump());
    QPointer<FileEditorPage> self(this);
    PageCallbacks callbacks;
    // The slot is emptied on delivery; anything but a point moves nothing.
    callbacks.onResult = [self](const QVariant &result) {
        const std::optional<MapPoint> point = mapPointFromResult(result);
        // The page does not move its own map here. The event updates the file, and the render that
        // follows places the marker.
        if (point && self) self->send(LocationChosen{*point});
    };
    openPage(this, QStringLiteral("map"), {{QStringLiteral("query"), query}}, std::move(callbacks));
}

}  // namespace kelvaro::file_editor
