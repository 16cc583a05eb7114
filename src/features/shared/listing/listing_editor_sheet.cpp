/*
 * Shows a five-page sheet over a shared ListingEditor: taps write into the editor or call the
 * listing functions, and the editor answers through its update and movePage hooks, which redraw or
 * slide the view. The editor holds the values; refresh copies them into the widgets, so a change
 * made elsewhere shows only after a refresh. Both the public-ad and the channel-post sheet go
 * through openListingSheet, which connects the calls, presets the city, sets the callbacks, shows
 * the dialog and then loads the stored listing, in that order. Callbacks that can outlive the view
 * or the dialog hold a QPointer or weak_ptr, and the city and district pickers also check the
 * editor's mounted flag.
 */
#include "features/shared/listing/listing_editor_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/map_result.h"
#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/icons.h"
#include "common/widgets/identity_sheet.h"
#include "common/widgets/map/location_preview_map.h"
#include "common/widgets/map/map_settings.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "data/sync/file_texts.h"
#include "data/sync/form_choices.h"
#include "features/shared/identity_check.h"
#include "features/shared/listing/public_district_picker.h"

namespace kelvaro {

namespace {

// The pages are all stretched to this height, so the sheet does not jump while they slide; the
// media page scrolls inside it when its rows need more.
constexpr int kPagerHeight = 345;
const QColor kDoneGreen(0x4C, 0xAF, 0x50);

// The title is a plain char literal holding UTF-8, so it has to be decoded with QString::fromUtf8
// before it is shown.
struct PageLook {
    const char *title;
    AppIcon icon;
};
// Indexed by step. The order must match the one in which the constructor fills pages_, or a page
// slides in under another page's title and icon.
const PageLook kPages[5] = {
    {"محله فایل", AppIcon::map},
    {"نمایش تصاویر در کانال", AppIcon::imageAlbum},
    {"نقشه", AppIcon::mapMarker},
    {"توضیحات عمومی", AppIcon::fileDocument},
    {"", AppIcon::fileCheck},
};

bool channelMode(const ListingEditor &e) {
    return e.kind == ListingEditorKind::channelPost;
}

// Step 3 is the description page, the last one before the done page, so its label names the action
// of the mode. Steps 0 to 2 fall through to the plain continue label.
QString mainLabel(const ListingEditor &e, int step) {
    if (step == 3) return channelMode(e) ? QStringLiteral("لینک عمومی") : QStringLiteral("ویرایش اطلاعات");
    if (step >= kListingLastStep) return QStringLiteral("خُب!");
    return QStringLiteral("ادامه");
}

// The parent owns the returned label. Wrapping is switched on because several of these texts are
// longer than one line of the sheet.
AppText *centredText(const QString &text, QWidget *parent, double size = 16) {
    TextOptions o;
    o.size = size;
    o.alignment = Qt::AlignCenter;
    auto *t = new AppText(text, o, parent);
    t->setWordWrap(true);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

// Buttons whose label depends on the editor are made with no text here and get it from refresh.
AppButton *sheetButton(const QString &text, double height, std::function<void()> onTap, QWidget *parent) {
    AppButtonOptions o;
    o.height = height;
    o.cornerRadius = 22.5;
    o.textSize = 20;
    o.text = text;
    o.onTap = std::move(onTap);
    return new AppButton(o, parent);
}

LoadingIndicator *ring(QWidget *parent) {
    auto *r = new LoadingIndicator(1, AppColors::accentText, 3, parent);
    r->setFixedSize(30, 30);
    return r;
}

// A document's cell: its picture with the chosen mark over it.
class DocumentCell : public Tappable {
public:
    // The picture and the mark let mouse events through, so a tap anywhere on the cell reaches the
    // cell's own onTap. The mark is created after the picture, which stacks it on top.
    DocumentCell(const QString &address, QWidget *parent) : Tappable(parent) {
        setFixedSize(150, 112);
        ProfilePictureOptions o;
        o.pictureUrl = address;
        o.width = 150;
        o.height = 112;
        o.borderRadius = 5;
        o.placeholderIcon = AppIcon::imageAlbum;
        o.iconSize = 80;
        o.iconColour = AppColors::secondaryText;
        picture = new ProfilePicture(o, this);
        picture->setGeometry(0, 0, 150, 112);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark = new IconView(AppIcon::checkCircle, 25, kDoneGreen, this);
        mark->move(6, 6);
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Both are children of the cell and go away with it; the view keeps the mark so that refresh
    // can show or hide it.
    ProfilePicture *picture;
    IconView *mark;
};

}  // namespace

// Walks up the parents to the nearest SearchDialog and stops there. Without one it does nothing,
// which is the case for the refresh in the view's constructor, as the view is built before it has
// a parent.
void fitDialog(QWidget *content) {
    for (QWidget *w = content->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto *dialog = qobject_cast<SearchDialog *>(w)) {
            // The content takes its new size first, so that fitContent runs after the change and
            // not before it.
            content->adjustSize();
            dialog->fitContent();
            return;
        }
    }
}

// Tries three sources in order: the editor's point, the account's location, a fixed point. A
// location with only one of its two coordinates is passed over, so the centre never mixes two
// sources.
MapPoint listingPreviewCentre(const ListingEditor &editor, const sync::AccountScope &scope) {
    if (editor.point) return MapPoint{std::nullopt, editor.point->lat, editor.point->lng};
    if (const std::shared_ptr<db::Location> at = scope.account.locationId.target()) {
        if (at->lat && at->lng) return MapPoint{std::nullopt, *at->lat, *at->lng};
    }
    return MapPoint{std::nullopt, 35.7219, 51.3347};
}

// Builds the widgets first, then the animation, then the editor's hooks, and calls refresh last.
// That order matters because refresh touches widgets from the header and the pages, and several of
// those pointers have no value until they are assigned here.
ListingEditorView::ListingEditorView(std::shared_ptr<ListingEditor> editor, std::optional<db::FileItem> item,
                                     sync::AccountScope scope, ListingSheetServices services, QWidget *parent)
    : QWidget(parent),
      editor_(std::move(editor)),
      item_(std::move(item)),
      scope_(std::move(scope)),
      services_(services),
      map_(std::make_shared<MapController>()) {
    setObjectName(QStringLiteral("listingEditorSheet"));
    setLayoutDirection(Qt::RightToLeft);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(15, 0, 15, 10);
    col->setSpacing(0);

    auto *header = new QWidget(this);
    header->setFixedHeight(55);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    icon_ = new IconView(AppIcon::map, 22, AppColors::accentText, header);
    row->addWidget(icon_);
    TextOptions titleLook;
    titleLook.size = 20;
    title_ = new AppText(QString(), titleLook, header);
    row->addWidget(title_, 1);
    back_ = new Tappable(header);
    back_->setObjectName(QStringLiteral("listingBack"));
    back_->setFixedSize(40, 40);
    back_->setCursor(Qt::PointingHandCursor);
    auto *arrow = new IconView(AppIcon::arrowLeft, 24, AppColors::text, back_);
    arrow->move(8, 8);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    back_->onTap = [this] { pressBack(); };
    row->addWidget(back_);
    col->addWidget(header);
    col->addWidget(new GradientDivider(this));

    // The ring and the body stand in the same column and take turns: refresh shows the ring until
    // the editor is loaded and the body from then on.
    loading_ = ring(this);
    col->addSpacing(20);
    col->addWidget(loading_, 0, Qt::AlignHCenter);
    col->addSpacing(20);

    body_ = new QWidget(this);
    auto *bodyCol = new QVBoxLayout(body_);
    bodyCol->setContentsMargins(0, 10, 0, 0);
    bodyCol->setSpacing(0);
    // The pager has no layout of its own; placePages sets the geometry of its pages by hand, which
    // is what lets them slide.
    pager_ = new QWidget(body_);
    pager_->setFixedHeight(kPagerHeight);
    // The pages follow the pager's own width, which its layout sets after this view's resize.
    pager_->installEventFilter(this);
    bodyCol->addWidget(pager_);
    // The index in pages_ is the editor's step and also the index in kPages, so a new or moved
    // page has to change in all of these places.
    pages_[0] = buildDistrictPage();
    pages_[1] = buildMediaPage();
    pages_[2] = buildMapPage();
    pages_[3] = buildDescriptionPage();
    pages_[4] = buildDonePage();
    bodyCol->addSpacing(20);
    main_ = sheetButton(QString(), 65, [this] { pressMain(); }, body_);
    main_->setObjectName(QStringLiteral("listingMainButton"));
    bodyCol->addWidget(main_);
    bodyCol->addSpacing(10);
    busy_ = ring(body_);
    bodyCol->addWidget(busy_, 0, Qt::AlignHCenter);
    bodyCol->addSpacing(10);
    TextOptions red;
    red.size = 20;
    red.colour = kit_colors::red;
    red.alignment = Qt::AlignCenter;
    notice_ = new AppText(QString(), red, body_);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setContentsMargins(0, 15, 0, 15);
    bodyCol->addWidget(notice_);
    col->addWidget(body_);
    col->addStretch(1);

    // One animation drives the slide: its value is a fractional page index that goes straight to
    // placePages. Stopping it early does not emit finished, so only a slide that ran to its end
    // settles on target_.
    slide_ = new QVariantAnimation(this);
    slide_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { placePages(v.toDouble()); });
    connect(slide_, &QVariantAnimation::finished, this, [this] { placePages(target_); });

    // Starts on the editor's step without a slide, so a page chosen before the view existed is
    // simply the first one shown.
    target_ = editor_->step;
    position_ = target_;
    // The editor is shared and may outlive the view, so its hooks hold a guarded pointer and do
    // nothing once the view is gone.
    QPointer<ListingEditorView> self(this);
    editor_->update = [self] {
        if (self) self->refresh();
    };
    editor_->movePage = [self](int step) {
        if (self) self->slideTo(step);
    };
    refresh();
}

// Marks the editor as off screen, so a city or district picked later is dropped, and removes the
// two hooks that led to this view.
ListingEditorView::~ListingEditorView() {
    editor_->mounted = false;
    editor_->update = {};
    editor_->movePage = {};
}

// The upper box shows the file's own address for reference only. The two buttons get their labels
// from refresh, since the chosen city and district live in the editor.
QWidget *ListingEditorView::buildDistrictPage() {
    auto *page = new QWidget(pager_);
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(centredText(QStringLiteral("نام محله و آدرس دقیق فایل\n(غیر قابل مشاهده برای دیگران)"), page));
    col->addSpacing(12);
    col->addWidget(new ReadOnlyTextBox(item_ ? sync::fileLocationText(*item_, true) : QString(),
                                       QMargins(10, 10, 10, 10), page));
    col->addSpacing(12);
    col->addWidget(centredText(QStringLiteral("نام محله جهت ثبت در آگهی را انتخاب کنید"), page));
    col->addSpacing(10);
    city_ = sheetButton(QString(), 65, [this] { chooseCity(); }, page);
    city_->setObjectName(QStringLiteral("listingCityButton"));
    col->addWidget(city_);
    col->addSpacing(10);
    district_ = sheetButton(QString(), 65, [this] { chooseDistrict(); }, page);
    district_->setObjectName(QStringLiteral("listingDistrictButton"));
    col->addWidget(district_);
    col->addStretch(1);
    return page;
}

// Makes one cell per document, three to a row. The cells are built once from the file; later only
// their marks change.
QWidget *ListingEditorView::buildMediaPage() {
    auto *scroll = new QScrollArea(pager_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    auto *grid = new QWidget;
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(10);
    // A missing item and a missing document list both count as no pictures.
    const QStringList docs = item_ && item_->file.documents ? *item_->file.documents : QStringList();
    for (int i = 0; i < docs.size(); ++i) {
        auto *cell = new DocumentCell(docs[i], grid);
        const QString name = docs[i];
        // A tap toggles the name in the editor's media, which therefore keeps the order of the
        // taps: with a and b chosen, tapping a twice leaves b, a. The name is captured by value
        // because docs ends with this method.
        cell->onTap = [this, name] {
            std::vector<QString> &media = editor_->media;
            auto at = std::find(media.begin(), media.end(), name);
            if (at != media.end()) {
                media.erase(at);
            } else {
                media.push_back(name);
            }
            refresh();
        };
        // Fills row by row: document 4 goes to row 1, column 1.
        cells->addWidget(cell, i / 3, i % 3);
        // cells_ and marks_ grow in step with docs, so an index means the same document in all
        // three; refresh relies on this.
        cells_ << cell;
        marks_ << cell->mark;
    }
    if (docs.isEmpty()) {
        // A file without pictures: say so rather than leave the page blank.
        TextOptions o;
        o.size = 17;
        o.colour = AppColors::fieldLabel;
        o.alignment = Qt::AlignCenter;
        auto *empty = new AppText(kListingNoPicturesText, o, grid);
        empty->setObjectName(QStringLiteral("listingMediaEmpty"));
        empty->setWordWrap(true);
        cells->addWidget(empty, 0, 0, 1, 3);
        cells->setRowMinimumHeight(0, 120);
    }
    // Gives the spare height to the first row after the pictures, which keeps them at the top.
    // Seven documents use rows 0 to 2 and (7 + 2) / 3 gives row 3; with none the result is row 0,
    // which holds the text.
    cells->setRowStretch(int(docs.size() + 2) / 3, 1);
    scroll->setWidget(grid);
    // The scroll area fills its widget's background on taking it: the sheet's white shows through.
    grid->setAutoFillBackground(false);
    return scroll;
}

// The switch and the whole row around it lead to setShowOnMap: the switch passes its new value,
// while the row passes the opposite of the editor's value.
QWidget *ListingEditorView::buildMapPage() {
    auto *page = new QWidget(pager_);
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    switchRow_ = new Tappable(page);
    switchRow_->setFixedHeight(50);
    auto *row = new QHBoxLayout(switchRow_);
    row->setContentsMargins(0, 0, 0, 0);
    TextOptions label;
    label.size = 18;
    row->addWidget(new AppText(QStringLiteral("نمایش محدوده روی نقشه"), label, switchRow_), 1);
    // The true given here lasts only until the constructor's refresh puts the editor's value in.
    switch_ = new AppSwitch(true, [this](bool on) { setShowOnMap(on); }, switchRow_);
    row->addWidget(switch_);
    switchRow_->onTap = [this] { setShowOnMap(!editor_->showOnMap); };
    col->addWidget(switchRow_);
    col->addWidget(centredText(QStringLiteral("در صورت تمایل محدوده آگهی ملک را روی نقشه تعیین کنید"), page));
    col->addSpacing(8);
    LocationPreviewOptions o;
    o.point = listingPreviewCentre(*editor_, scope_);
    // The preview shares this controller with the view, which later moves the map through it.
    o.controller = map_;
    preview_ = new LocationPreviewMap(o, page);
    preview_->setMinimumHeight(120);
    col->addWidget(preview_, 1);
    col->addSpacing(10);
    chooseArea_ = sheetButton(kChooseAreaLabel, 45, [this] { chooseArea(); }, page);
    chooseArea_->setObjectName(QStringLiteral("listingChooseArea"));
    col->addWidget(chooseArea_);
    return page;
}

// Puts the file's private description above the field for the public one; the copy button carries
// the text from the first to the second.
QWidget *ListingEditorView::buildDescriptionPage() {
    auto *page = new QWidget(pager_);
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(centredText(
        QStringLiteral("توضیحات فعلی فایل (به صورت پیش فرض برای عموم غیر قابل مشاهده می باشد.)"), page));
    auto *box = new QWidget(page);
    auto *stack = new QGridLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    // The text box and the copy button share one grid cell, so the button lies over the box's top
    // corner; the larger top margin leaves room for it.
    stack->addWidget(new ReadOnlyTextBox(item_ ? sync::fileDescription(*item_) : QString(),
                                         QMargins(10, 22, 10, 10), box),
                     0, 0);
    copyText_ = new Tappable(box);
    copyText_->setObjectName(QStringLiteral("listingCopyText"));
    copyText_->setCursor(Qt::PointingHandCursor);
    auto *chip = new QHBoxLayout(copyText_);
    chip->setContentsMargins(8, 2, 8, 2);
    chip->setSpacing(4);
    chip->addWidget(new IconView(AppIcon::contentCopy, 15, AppColors::accentText, copyText_));
    TextOptions small;
    small.size = 13;
    small.colour = AppColors::accentText;
    small.maxLines = 1;
    auto *chipText = new AppText(QStringLiteral("کپی متن"), small, copyText_);
    chipText->setWordWrap(false);
    chip->addWidget(chipText);
    copyText_->onTap = [this] {
        const QString text = item_ ? sync::fileDescription(*item_) : QString();
        // The editor is written before the field, so the two already agree when the field's text
        // changes. This replaces whatever the user had typed.
        editor_->description = text;
        if (description_) description_->setText(text);
    };
    stack->addWidget(copyText_, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    col->addWidget(box);
    col->addWidget(centredText(QStringLiteral("توضیحاتی که می خواهید در آگهی نمایش داده شود را در اینحا بنویسید"),
                               page));
    AppTextFieldOptions field;
    field.minLines = 3;
    field.maxLines = 4;
    field.textSize = 16;
    // Typing goes straight into the editor without a redraw; at the next refresh the two texts are
    // equal and the field is left alone.
    field.onChanged = [this](const QString &text) { editor_->description = text; };
    description_ = new AppTextField(field, page);
    description_->setObjectName(QStringLiteral("listingDescription"));
    // Skipped when the field has no multi-line editor to offer. The option is set on the document,
    // so it also holds for text put in later.
    if (QPlainTextEdit *edit = description_->textEdit()) {
        // The public text is written centred, as the listing shows it.
        QTextOption centred = edit->document()->defaultTextOption();
        centred.setAlignment(Qt::AlignHCenter);
        centred.setTextDirection(Qt::RightToLeft);
        edit->document()->setDefaultTextOption(centred);
    }
    col->addWidget(description_);
    col->addStretch(1);
    return page;
}

// The text is chosen once, while the page is built, so the editor's kind must be set before the
// view is created.
QWidget *ListingEditorView::buildDonePage() {
    auto *page = new QWidget(pager_);
    auto *col = new QVBoxLayout(page);
    col->addStretch(1);
    col->addWidget(new IconView(AppIcon::checkCircle, 120, kDoneGreen, page), 0, Qt::AlignHCenter);
    col->addSpacing(30);
    TextOptions bold;
    bold.size = 18;
    bold.bold = true;
    bold.alignment = Qt::AlignCenter;
    doneText_ = new AppText(channelMode(*editor_) ? kChannelPostDone : kPublicAdDone, bold, page);
    doneText_->setAlignment(Qt::AlignCenter);
    col->addWidget(doneText_);
    col->addStretch(1);
    return page;
}

void ListingEditorView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placePages(position_);
}

// Only watches the pager's resize; the event is passed on, so the pager still handles it itself.
bool ListingEditorView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == pager_ && event->type() == QEvent::Resize) placePages(position_);
    return QWidget::eventFilter(watched, event);
}

// Page i sits at (position - i) page widths. With a width of 400 and position 1.25, page 1 is at x
// 100 and page 2 at -300, while the others are a full width or more away and hidden. At a whole
// position one page is visible.
void ListingEditorView::placePages(double position) {
    // Remembered so that a resize in the middle of a slide, or a new slide, continues from where
    // the pages stand.
    position_ = position;
    const int w = pager_->width();
    const int h = pager_->height();
    // Right to left: the next page waits on the left.
    for (int i = 0; i < 5; ++i) {
        pages_[i]->setGeometry(int((position - i) * w), 0, w, h);
        pages_[i]->setVisible(std::abs(position - i) < 1.0);
    }
}

// Sets target_ at once, so the title, icon and button label already belong to the new page while
// the pages are still moving.
void ListingEditorView::slideTo(int step) {
    target_ = step;
    // A new page clears the notice and the busy mark.
    editor_->noticeShown = false;
    editor_->notice.clear();
    editor_->busy = false;
    slide_->stop();
    // Keeps the duration at 1 ms or more, so a zero or negative setting still gives a valid
    // animation that ends on the target.
    slide_->setDuration(std::max(1, editor_->pageMoveMs));
    // Starts from the current position and not from a whole page, so a slide interrupted halfway
    // turns without a jump.
    slide_->setStartValue(position_);
    slide_->setEndValue(double(step));
    slide_->start();
    refresh();
}

// Copies the editor's values into the widgets and can be called at any time after construction.
// The step is clamped first because it indexes kPages.
void ListingEditorView::refresh() {
    const ListingEditor &e = *editor_;
    const int step = std::clamp(target_, 0, kListingLastStep);
    icon_->setIcon(kPages[step].icon);
    title_->setFullText(QString::fromUtf8(kPages[step].title));
    // Compares the old visibility with the new one, so it must run before the setVisible calls
    // below. The ring is shown when loaded is false, hence the == in the first test: ring visible
    // and loaded true means a change. isVisibleTo also works while the dialog itself is not on
    // screen.
    const bool resized = loading_->isVisibleTo(this) == e.loaded || busy_->isVisibleTo(this) != e.busy ||
                         notice_->isVisibleTo(this) != e.noticeShown;
    loading_->setVisible(!e.loaded);
    body_->setVisible(e.loaded);
    main_->setText(mainLabel(e, step));
    main_->setButtonEnabled(!e.busy);
    busy_->setVisible(e.busy);
    notice_->setVisible(e.noticeShown);
    notice_->setFullText(e.notice);
    // A city without a title leaves just the label in front; with no city or district chosen the
    // button asks for one.
    city_->setText(e.city ? QStringLiteral("شهر : ") + e.city->title.value_or(QString()) : QStringLiteral("انتخاب شهر"));
    district_->setText(e.district ? QStringLiteral("محله : ") + e.district->title : QStringLiteral("انتخاب محله"));
    const QStringList docs = item_ && item_->file.documents ? *item_->file.documents : QStringList();
    // Both bounds are checked, as the marks were made when the page was built while docs is read
    // again here.
    for (int i = 0; i < marks_.size() && i < docs.size(); ++i) {
        marks_[i]->setVisible(std::find(e.media.begin(), e.media.end(), docs[i]) != e.media.end());
    }
    // Runs on the first refresh after loading only, so later redraws do not pull the map back to
    // this centre.
    if (e.loaded && !centred_) {
        // The view stands before the stored listing arrives: its point centres the preview.
        centred_ = true;
        const MapPoint centre = listingPreviewCentre(e, scope_);
        moveMapTo(*map_, centre, map_settings::kInitialZoom);
        preview_->setPoint(centre);
    }
    switch_->setValue(e.showOnMap);
    chooseArea_->setVisible(e.showOnMap);
    // Written only when it differs, so a refresh while the user is typing does not reset the text
    // under the cursor.
    if (description_ && description_->text() != e.description) description_->setText(e.description);
    placePages(position_);
    // The dialog is fitted again only when the ring, the busy mark or the notice appeared or went,
    // as these change the sheet's height.
    if (resized) fitDialog(this);
}

// Changes only the flag; a point already chosen stays in the editor and is there again when the
// switch is turned back on.
void ListingEditorView::setShowOnMap(bool on) {
    editor_->showOnMap = on;
    refresh();
}

// Ignores taps while a call is running or before the listing is loaded, so one step cannot be sent
// twice.
void ListingEditorView::pressMain() {
    if (editor_->busy || !editor_->loaded) return;
    listingForward(editor_);
}

void ListingEditorView::pressBack() {
    if (!editor_->loaded) {
        // Still loading: back ends the sheet as at its start.
        if (editor_->close) editor_->close();
        if (editor_->onLeftAtStart) editor_->onLeftAtStart();
        return;
    }
    // Once loaded, the editor's own back logic decides whether to move a page or leave.
    listingBack(*editor_);
}

// Reads the cities from the local store and needs no server, so only the store is checked.
void ListingEditorView::chooseCity() {
    if (services_.local == nullptr) return;
    const std::vector<db::City> cities = listingHolder(services_).cities();
    SearchableDropdown dropdown;
    dropdown.title = QStringLiteral("انتخاب شهر");
    dropdown.leading = [] { return new IconView(AppIcon::city, 22, AppColors::accentText); };
    for (std::size_t i = 0; i < cities.size(); ++i) {
        MenuEntry entry;
        entry.label = cities[i].title.value_or(QString());
        entry.index = int(i);
        dropdown.entries.push_back(entry);
    }
    std::weak_ptr<ListingEditor> weak = editor_;
    // The list is captured by value, so the index still fits the entries shown even if the store
    // changes while the menu is open. The weak pointer keeps an open menu from holding the editor
    // alive.
    dropdown.onSelected = [weak, cities](int index) {
        auto e = weak.lock();
        if (!e || !e->mounted || index < 0 || index >= int(cities.size())) return;
        chooseListingCity(*e, cities[std::size_t(index)]);
    };
    buildSearchableDropdown(std::move(dropdown), this);
}

// Needs both the server calls and the local store; without either the tap does nothing. The picker
// starts from the editor's current city, and both of its callbacks get the same handler.
void ListingEditorView::chooseDistrict() {
    if (services_.hub == nullptr || services_.local == nullptr) return;
    auto picker = std::make_shared<PublicDistrictPicker>();
    std::weak_ptr<ListingEditor> weak = editor_;
    auto chosen = [weak](const sync::PublicDistrict &d) {
        auto e = weak.lock();
        if (e && e->mounted) chooseListingDistrict(*e, d);
    };
    initDistrictPicker(*picker, listingCityId(*editor_), {}, chosen, chosen);
    showDistrictPickerDialog(picker, this, listingHolder(services_));
}

// Sends the current centre to the map page as JSON and takes the answer in onResult. The dialogs
// come back in onClosed, so they also return when the user leaves the map without choosing.
void ListingEditorView::chooseArea() {
    sync::PlaceChoice choice;
    choice.selectable = true;
    choice.place = listingPreviewCentre(*editor_, scope_);
    const QString query = QString::fromStdString(sync::placeChoiceToJson(choice).dump());
    QPointer<ListingEditorView> self(this);
    // The map page opens under the overlays: the sheet's dialog and any it was opened over (the
    // link dialogs) step aside until it closes.
    QList<QPointer<SearchDialog>> aside;
    for (SearchDialog *d : window()->findChildren<SearchDialog *>()) {
        // Hidden or closing dialogs are left out, otherwise closing the map would bring them back.
        // The guarded pointers allow for a dialog destroyed in the meantime.
        if (d->isVisible() && !d->isClosing()) aside << d;
    }
    PageCallbacks callbacks;
    // The page's slot is emptied before this runs, whatever it hands back.
    callbacks.onResult = [self](const QVariant &result) {
        if (self) self->applyMapResult(result);
    };
    callbacks.onClosed = [aside] {
        for (const QPointer<SearchDialog> &d : aside) {
            if (d) d->show();
        }
    };
    // Pages open in the opener's navigator: the sheet's dialog sits outside any.
    QWidget *from = opener_ ? opener_.data() : this;
    // The dialogs are hidden only after the page has opened; if it does not open, the sheet simply
    // stays in view.
    if (openPage(from, QStringLiteral("map"), {{QStringLiteral("query"), query}}, std::move(callbacks))) {
        for (const QPointer<SearchDialog> &d : aside) {
            if (d) d->hide();
        }
    }
}

void ListingEditorView::applyMapResult(const QVariant &result) {
    const std::optional<MapPoint> point = mapPointFromResult(result);
    if (!point) return;
    // Stored before the refresh at the end, so that everything redrawn there, including a first
    // centring, already uses the new point.
    editor_->point = sync::ListingPoint{point->lat, point->lng};
    moveMapTo(*map_, *point, 14);
    preview_->setPoint(*point);
    refresh();
}

SearchDialog *showListingEditorDialog(std::shared_ptr<ListingEditor> editor, std::optional<db::FileItem> item,
                                      sync::AccountScope scope, ListingSheetServices services, QWidget *context) {
    // The close callback is set before the dialog exists, so it captures this shared slot, which
    // is filled once the dialog is shown. The pointer inside turns null when the dialog is
    // destroyed.
    auto dialog = std::make_shared<QPointer<SearchDialog>>();
    SearchDialogOptions o;
    o.width = 550;
    o.showHeader = false;
    o.showDivider = false;
    o.searchable = false;
    o.barrierDismissible = true;
    QPointer<QWidget> opener(context);
    // Everything is captured by value, so the builder does not depend on this function's arguments
    // still being there.
    o.contentBuilder = [editor, item, scope, services, opener](SearchDialog *,
                                                               std::function<void()>) -> QWidget * {
        auto *view = new ListingEditorView(editor, item, scope, services);
        view->setOpener(opener);
        return view;
    };
    // Captures only the slot and not the editor; an editor held by its own callback would never be
    // freed.
    editor->close = [dialog] {
        if (*dialog) (*dialog)->close();
    };
    SearchDialog *shown = showSearchDialog(std::move(o), context);
    *dialog = shown;
    if (shown) {
        // Weak, so the connection does not keep the editor alive for as long as the dialog object
        // exists.
        std::weak_ptr<ListingEditor> weak = editor;
        // A tap outside ends the sheet too: nothing later touches its screen.
        QObject::connect(shown, &SearchDialog::finished, shown, [weak](const QVariant &) {
            if (auto e = weak.lock()) e->mounted = false;
        });
    }
    return shown;
}

void initChannelPostDialog(ChannelPostSheet &sheet, std::optional<db::FileItem> item, std::function<void()> done,
                           sync::AccountScope scope) {
    sheet.editor = std::make_shared<ListingEditor>();
    sheet.editor->kind = ListingEditorKind::channelPost;
    // Read before the item is moved away two steps on. A file without a server id gives an empty
    // id.
    sheet.editor->fileId = item ? item->file.serverId.value_or(QString()) : QString();
    sheet.item = std::move(item);
    sheet.scope = std::move(scope);
    sheet.done = std::move(done);
}

namespace {

// Both modes: the city preset, the calls made, the stored listing read and the dialog opened.
SearchDialog *openListingSheet(const std::shared_ptr<ListingEditor> &editor, const std::optional<db::FileItem> &item,
                               const sync::AccountScope &scope, ListingSheetServices services, QWidget *context,
                               std::function<void()> finished, std::function<void()> leftAtStart) {
    // Stops with nullptr when there is no editor or its calls cannot be connected; no callback is
    // set and no dialog opens in that case.
    if (!editor || !listingHolder(services).connect(*editor)) return nullptr;
    ListingEditor &e = *editor;
    presetListingCity(e, scope);
    // Set before the dialog is shown, so a back press while the listing is still loading already
    // finds them.
    e.onFinished = std::move(finished);
    e.onLeftAtStart = std::move(leftAtStart);
    SearchDialog *shown = showListingEditorDialog(editor, item, scope, services, context);
    // Read once the dialog stands: a refused read answers at once and must find it there.
    loadListingEditor(editor);
    return shown;
}

// Stores the step even when no view is attached; a view built later starts on that page. With a
// view attached, the hook makes it slide there.
void movePageTo(const std::shared_ptr<ListingEditor> &editor, int page) {
    if (!editor) return;
    editor->step = page;
    if (editor->movePage) editor->movePage(page);
}

}  // namespace

// Only fills in values: nothing is connected, read or shown until openAdEditor.
std::shared_ptr<AdEditorSheet> makeAdEditorSheet(sync::AccountScope scope, std::optional<db::FileItem> item,
                                                 std::function<void()> done, std::function<void()> cancel) {
    auto sheet = std::make_shared<AdEditorSheet>();
    sheet->editor = std::make_shared<ListingEditor>();
    sheet->editor->kind = ListingEditorKind::publicAd;
    sheet->editor->fileId = item ? item->file.serverId.value_or(QString()) : QString();
    sheet->item = std::move(item);
    sheet->scope = std::move(scope);
    sheet->done = std::move(done);
    sheet->cancel = std::move(cancel);
    return sheet;
}

SearchDialog *openAdEditor(std::shared_ptr<AdEditorSheet> sheet, QWidget *context, ListingSheetServices services) {
    if (!sheet) return nullptr;
    // A QPointer takes the result, so sheet->dialog turns null by itself once the dialog is
    // destroyed; it is also null when the sheet could not open.
    sheet->dialog = openListingSheet(sheet->editor, sheet->item, sheet->scope, services, context, sheet->done,
                                     sheet->cancel);
    return sheet->dialog;
}

void goToAdEditorPage(AdEditorSheet &sheet, int page) {
    movePageTo(sheet.editor, page);
}

SearchDialog *showChannelPostDialog(std::shared_ptr<ChannelPostSheet> sheet, QWidget *context,
                                    ListingSheetServices services) {
    if (!sheet) return nullptr;
    // The channel sheet has no cancel callback, so an empty one is passed and leaving at the start
    // just closes the sheet.
    sheet->dialog = openListingSheet(sheet->editor, sheet->item, sheet->scope, services, context, sheet->done, {});
    return sheet->dialog;
}

void showChannelPostStep(ChannelPostSheet &sheet, int page) {
    movePageTo(sheet.editor, page);
}

// Checks the channel, then the file, then the identity, and opens the sheet only when all three
// pass. The first failing check decides what the user sees.
void postFileToChannel(QWidget *from, const db::FileItem &item, const sync::AccountScope &scope,
                       ListingSheetServices services, std::function<void()> done) {
    // Covers both a missing slot and a slot with no channel in it; the user gets the same toast
    // for either.
    if (services.myChannel == nullptr || !services.myChannel->has_value()) {
        showToast(sync::kChannelIncomplete, true);
        return;
    }
    if (!item.file.serverId || item.file.serverId->isEmpty()) {
        showToast(kDraftFileToast, true);
        return;
    }
    // An unset flag counts as not verified.
    if (!scope.account.identityVerified.value_or(false)) {
        // The check takes its time and the widget may be gone when it ends; the action is then
        // dropped.
        QPointer<QWidget> guard(from);
        showIdentityCheckDialog(
            services.dialogs.identityCheck, from, scope.account, [guard, item, scope, services, done] {
                if (!guard) return;
                // The check stored the account verified; read it again so the action goes on.
                const std::optional<sync::AccountScope> fresh = listingHolder(services).storedAccount();
                if (!fresh || !fresh->account.identityVerified.value_or(false)) return;
                // Reached only with an account read back as verified, so the second run passes the
                // identity test and cannot ask again. The channel and file are tested anew on the
                // way.
                postFileToChannel(guard.data(), item, *fresh, services, done);
            });
        return;
    }
    // This pointer ends with the function, yet the sheet lives on: the dialog's content builder
    // and the view share the editor and keep their own copies of the item and scope.
    auto sheet = std::make_shared<ChannelPostSheet>();
    initChannelPostDialog(*sheet, item, std::move(done), scope);
    showChannelPostDialog(sheet, from, services);
}

}  // namespace kelvaro
