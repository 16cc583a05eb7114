/*
 * Builds the channel editor and the channel settings page, each over a state holder that it owns.
 * User actions become events added to the holder, and the holder's stateChanged signal brings the
 * page back to read the new state or, once the status is close, to leave. The editor makes its
 * form on the first normal state and again only when a channel appears or disappears; in between
 * it refreshes just the validity row and the picture hint. Typed text goes straight into the text
 * controllers the state refers to, so the save event itself carries no data.
 */
#include "features/channel/channel_pages.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/widgets/file_pickers.h"
#include "common/app_folders.h"
#include "common/navigation.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/titled_page.h"
#include "common/widgets/icons.h"
#include "common/widgets/media/media_upload_tile.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"

namespace kelvaro::channel {

namespace {

// Read by centredScroll, the settings page and sideSpaceFor, which agree on the side space only
// while they share this value.
constexpr int kContentWidth = 700;
const QColor kValidGreen(0x2E, 0x7D, 0x32);
const QColor kInvalidRed(0xD3, 0x2F, 0x2F);
const QColor kDeleteRed(0xB7, 0x1C, 0x1C);

// A scroll area over a column that keeps 700 of width, centred, on a wide window.
QWidget *centredScroll(QWidget *content, QWidget *parent) {
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area resizes this wrapper to the viewport, while contentRow holds the column
    // inside it to the content width.
    QWidget *holder = contentRow(content, kContentWidth);
    holder->setAutoFillBackground(false);
    scroll->setWidget(holder);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// The round camera button over the picture's lower corner.
class CameraButton : public Tappable {
public:
    explicit CameraButton(QWidget *parent) : Tappable(parent) {
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("channelCameraButton"));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::surface, 2));
        p.setBrush(AppColors::brandGreen);
        // Pulled in by 1 because the 2 wide outline is centred on the ellipse's edge: in the 36 by
        // 36 button the ellipse is 34 across and the outline ends at the widget's border instead
        // of being cut off. The icon is centred the same way, 8 + 20 + 8 = 36.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        paintIcon(p, QRectF(8, 8, 20, 20), AppIcon::cameraPlus, Qt::white);
    }
};

}  // namespace

int sideSpaceFor(int width) {
    // A width of 900 gives 100 on each side. The integer division drops an odd pixel, so 701 still
    // gives 0.
    return width > kContentWidth ? (width - kContentWidth) / 2 : 0;
}

ChannelCard::ChannelCard(QWidget *parent) : QWidget(parent) {}

void ChannelCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half pixel inset puts the 1 wide border on pixel centres, which keeps it sharp and
    // wholly inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.fillPath(path, AppColors::surface);
    p.setPen(QPen(AppColors::divider, 1));
    p.drawPath(path);
}

// ---- ChannelEditorPage ----------------------------------------------------------------------

ChannelEditorPage::ChannelEditorPage(ChannelServices services, ChannelPageHooks hooks, QWidget *parent)
    : QWidget(parent), holder_(std::make_unique<ChannelEditorStateHolder>(std::move(services))),
      hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("channelEditorPage"));
    setLayoutDirection(Qt::RightToLeft);
    // content_ and column_ stay for the page's whole life. build() swaps only body_ inside them,
    // so the scroll area and the scaffold survive a rebuild.
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("channelContent"));
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(10, 15, 10, 15);
    column_->setSpacing(15);
    scaffold_ = fillWithTitledPage(this, kNewChannelTitle, AppIcon::televisionClassic,
                                   centredScroll(content_, nullptr));
    // Connected before the start event is added, so that a state emitted while that event is being
    // handled is not missed.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &ChannelEditorPage::stateChanged);
    holder_->add(ChannelEditorStarted{});
}

ChannelEditorPage::~ChannelEditorPage() {
    // The holder is closed first and destroyed with the members after this body. The child widgets
    // go later still, in the QWidget destructor, which is why the field and button callbacks reach
    // the holder through a QPointer that is null by then.
    if (holder_) holder_->close();
}

QString ChannelEditorPage::pageTitle() const {
    // scaffold_ is stored as a plain QWidget, so the cast relies on fillWithTitledPage having
    // returned a PageScaffold. Without a header bar the title is an empty string.
    auto *scaffold = static_cast<PageScaffold *>(scaffold_);
    return scaffold && scaffold->headerBar() ? scaffold->headerBar()->titleView()->fullText() : QString();
}

void ChannelEditorPage::stateChanged() {
    const ChannelEditorState &s = holder_->state();
    if (s.status == ChannelStatus::close) {
        // Further states with status close can arrive before the widget is gone; left_ lets only
        // the first of them close the hosting page.
        if (!left_) {
            left_ = true;
            closeHostingPage(this);
        }
        return;
    }
    // A state that is still open has nothing to edit yet, so the form waits for the first normal
    // one.
    if (s.status != ChannelStatus::normal) return;
    // A rebuild replaces the fields and with them the cursor and focus, so it happens only the
    // first time and when the presence of a channel flips, for example from builtForChannel_ false
    // to a state that holds one. In all other cases the widgets stay bound to the controllers,
    // picture item and upload link taken at the last build, so a state that swaps those objects
    // does not reach them.
    if (!built_ || builtForChannel_ != s.channel.has_value()) build(s);
    showValidity(s);
}

void ChannelEditorPage::build(const ChannelEditorState &s) {
    built_ = true;
    builtForChannel_ = s.channel.has_value();
    if (auto *scaffold = static_cast<PageScaffold *>(scaffold_); scaffold && scaffold->headerBar())
        scaffold->headerBar()->titleView()->setFullText(s.channel ? kEditChannelTitle : kNewChannelTitle);
    // Deleting the body also deletes the cards, fields and buttons in it and takes it out of
    // column_. The member pointers into the old body must therefore all be set again below, and
    // actions_ is emptied because it lists deleted buttons. On the first build body_ is null and
    // the delete does nothing.
    delete body_;
    actions_.clear();
    body_ = new QWidget(content_);
    auto *outer = new QVBoxLayout(body_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(15);
    QPointer<ChannelEditorStateHolder> holder(holder_.get());

    // The picture and the texts.
    auto *first = new ChannelCard(body_);
    auto *col = new QVBoxLayout(first);
    col->setContentsMargins(15, 20, 15, 20);
    col->setSpacing(0);
    auto *pictureBox = new QWidget(first);
    pictureBox->setFixedSize(120, 120);
    MediaUploadTileSettings tile;
    // The tile works on the state's own item and upload link, so what the holder writes into them
    // needs no rebuild. When the state has none, fresh empty ones stand in and the tile gets no
    // null.
    tile.item = s.image ? s.image : std::make_shared<MediaItem>();
    tile.link = s.imageUpload ? s.imageUpload : std::make_shared<MediaUploadLink>();
    tile.shape = MediaTileShape::circle;
    tile.fit = MediaTileFit::cover;
    tile.uploadKind = 4;
    tile.loadImage = hooks_.loadImage;
    tile_ = new MediaUploadTile(tile, pictureBox);
    tile_->setGeometry(0, 0, 120, 120);
    auto *camera = new CameraButton(pictureBox);
    // The lower left corner of the box: 84 + 36 = 120. These are plain coordinates, which the
    // right-to-left direction does not mirror. The button is created after the tile and so lies
    // above it.
    camera->move(0, 84);
    camera->onTap = [this] { pickChannelImage(); };
    col->addWidget(pictureBox, 0, Qt::AlignHCenter);
    // Kept so that showPictureHint() looks at the same item the tile draws; it has to be set
    // before that call further down.
    picture_ = tile.item;
    TextOptions hint;
    hint.size = 14;
    hint.colour = AppColors::fieldLabel;
    hint.alignment = Qt::AlignCenter;
    pictureHint_ = new AppText(kChannelPictureHint, hint, first);
    pictureHint_->setObjectName(QStringLiteral("channelPictureHint"));
    col->addSpacing(8);
    col->addWidget(pictureHint_);
    showPictureHint();
    col->addSpacing(12);
    AppTextFieldOptions titleOptions;
    titleOptions.label = QStringLiteral("عنوان کانال");
    TextControllerRef titleText = s.titleText;
    // Typing writes into the shared controller and sends no event, since nothing else on the page
    // depends on the title. The description works the same way; the link below also has to be
    // checked.
    titleOptions.onChanged = [titleText](const QString &text) {
        if (titleText) titleText->text = text;
    };
    title_ = new AppTextField(titleOptions, first);
    title_->setObjectName(QStringLiteral("channelTitleField"));
    title_->setText(titleText ? titleText->text : QString());
    if (title_->lineEdit()) title_->lineEdit()->setAlignment(Qt::AlignCenter);
    col->addWidget(title_);
    col->addSpacing(20);
    AppTextFieldOptions describe;
    describe.label = QStringLiteral("توضیحات");
    describe.minLines = 3;
    describe.maxLines = 6;
    TextControllerRef descriptionText = s.descriptionText;
    describe.onChanged = [descriptionText](const QString &text) {
        if (descriptionText) descriptionText->text = text;
    };
    description_ = new AppTextField(describe, first);
    description_->setObjectName(QStringLiteral("channelDescriptionField"));
    description_->setText(descriptionText ? descriptionText->text : QString());
    col->addWidget(description_);
    outer->addWidget(first);

    // The link and the actions.
    auto *second = new ChannelCard(body_);
    auto *col2 = new QVBoxLayout(second);
    col2->setContentsMargins(15, 20, 15, 20);
    col2->setSpacing(0);
    TextOptions heading;
    heading.size = 20;
    col2->addWidget(new AppText(QStringLiteral("لینک کانال"), heading, second));
    col2->addSpacing(20);
    auto *linkRow = new QWidget(second);
    // The row runs against the page's direction so that the address stands to the left of the
    // field and the two read as one link.
    linkRow->setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(linkRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    TextOptions site;
    site.size = 20;
    QString address = hooks_.siteAddress;
    // Guarantees a slash between the address and the link text; an address that already ends in
    // one is left alone.
    if (!address.endsWith(QLatin1Char('/'))) address += QLatin1Char('/');
    // Embedded left to right, so the address reads as typed inside the right-to-left page.
    auto *siteText = new AppText(QChar(0x202A) + address + QChar(0x202C), site, linkRow);
    siteText->setObjectName(QStringLiteral("channelSiteAddress"));
    siteText->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(siteText);
    AppTextFieldOptions linkOptions;
    linkOptions.label = QStringLiteral("link");
    linkOptions.cornerRadius = 3;
    linkOptions.direction = Qt::LeftToRight;
    TextControllerRef linkText = s.linkText;
    linkOptions.onChanged = [this, holder, linkText](const QString &text) {
        if (linkText) linkText->text = text;
        // The controller is written before the event goes out, so both hold the same text when the
        // holder handles it. The redraw that follows uses whatever state the holder has at that
        // moment. It is needed because the row's visibility depends on the field being empty,
        // which can change without a new state; a result that comes later arrives through
        // stateChanged().
        if (holder) holder->add(ChannelLinkChanged{text});
        if (holder) showValidity(holder->state());
    };
    link_ = new AppTextField(linkOptions, linkRow);
    link_->setObjectName(QStringLiteral("channelLinkField"));
    link_->setText(linkText ? linkText->text : QString());
    if (link_->lineEdit()) link_->lineEdit()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(link_, 1);
    col2->addWidget(linkRow);
    col2->addSpacing(20);
    validity_ = new QWidget(second);
    validity_->setObjectName(QStringLiteral("channelValidityRow"));
    auto *vrow = new QHBoxLayout(validity_);
    // The gap of 20 below belongs to the row itself, so it vanishes together with the row when the
    // link is empty.
    vrow->setContentsMargins(0, 0, 0, 20);
    vrow->setSpacing(8);
    validityIcon_ = new IconView(AppIcon::closeCircle, 22, kInvalidRed, validity_);
    vrow->addWidget(validityIcon_);
    TextOptions vt;
    vt.size = 20;
    vt.colour = kInvalidRed;
    invalidText_ = new AppText(kLinkInvalid, vt, validity_);
    vrow->addWidget(invalidText_, 1);
    vt.colour = kValidGreen;
    validText_ = new AppText(kLinkValid, vt, validity_);
    vrow->addWidget(validText_, 1);
    col2->addWidget(validity_);
    // Without a channel there is one save button, with one there are edit and delete. Save and
    // edit send the same event, so the event does not tell whether a channel is being created or
    // changed.
    if (!s.channel) {
        AppButtonOptions save;
        save.text = QStringLiteral("ثبت");
        save.height = 65;
        save.onTap = [holder] {
            if (holder) holder->add(ChannelSaveRequested{});
        };
        auto *button = new AppButton(save, second);
        button->setObjectName(QStringLiteral("channelSaveButton"));
        actions_ << button;
        col2->addWidget(button);
    } else {
        auto *bar = new QWidget(second);
        auto *pair = new QHBoxLayout(bar);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(0);
        AppButtonOptions edit;
        edit.text = QStringLiteral("ویرایش");
        edit.height = 45;
        edit.textSize = 20;
        edit.borderRadius = CornerRadii{0, 10, 10, 0};
        edit.onTap = [holder] {
            if (holder) holder->add(ChannelSaveRequested{});
        };
        // Copied to share the height and text size. The colour, the radii and above all onTap must
        // be replaced, or the delete button would send a save.
        AppButtonOptions remove = edit;
        remove.text = QStringLiteral("حذف");
        remove.colour = kDeleteRed;
        remove.borderRadius = CornerRadii{10, 0, 0, 10};
        // Leads to the confirmation sheet and not to the holder; the delete event is sent only
        // from there.
        remove.onTap = [this] { askToDelete(); };
        auto *editButton = new AppButton(edit, bar);
        editButton->setObjectName(QStringLiteral("channelEditButton"));
        auto *deleteButton = new AppButton(remove, bar);
        deleteButton->setObjectName(QStringLiteral("channelDeleteButton"));
        pair->addWidget(editButton, 1);
        pair->addWidget(deleteButton, 1);
        actions_ << editButton << deleteButton;
        col2->addWidget(bar);
    }
    outer->addWidget(second);
    outer->addStretch(1);
    column_->addWidget(body_);
}

void ChannelEditorPage::showPictureHint() {
    if (pictureHint_ == nullptr) return;
    // Any one of the three counts as a picture. The item is filled in place and not replaced, so
    // the hint is checked again after a crop and on each validity refresh.
    const bool chosen = picture_ && (picture_->localUrl || picture_->url || picture_->bytes);
    pictureHint_->setVisible(!chosen);
}

void ChannelEditorPage::showValidity(const ChannelEditorState &s) {
    showPictureHint();
    if (validity_ == nullptr) return;
    // An empty link is treated as neither valid nor invalid: the whole row is hidden, whatever
    // linkValid says.
    const bool typed = link_ && !link_->text().isEmpty();
    validity_->setVisible(typed);
    validityIcon_->setIcon(s.linkValid ? AppIcon::checkCircle : AppIcon::closeCircle);
    validityIcon_->setColour(s.linkValid ? kValidGreen : kInvalidRed);
    validText_->setVisible(s.linkValid);
    invalidText_->setVisible(!s.linkValid);
}

AppText *ChannelEditorPage::validityText() const {
    if (validText_ == nullptr) return nullptr;
    // Chosen by the state and not by what is visible, so with an empty link it still returns a
    // text although the row is hidden. Before the first build it is null.
    return holder_->state().linkValid ? validText_ : invalidText_;
}

void ChannelEditorPage::pickChannelImage() {
    // The hook takes the place of the file dialog. value(0) turns an empty selection into an empty
    // string, so a cancelled dialog and a hook without a choice both end at the check below.
    const QString path = hooks_.pickImageFile
                             ? hooks_.pickImageFile()
                             : pickFilesToOpen(this, QStringLiteral("انتخاب تصویر"), pictureTypesFilter(), false)
                                   .value(0);
    if (path.isEmpty()) return;
    // The cropper may call back after the page has been closed, so the callback holds the page
    // weakly and does nothing once it is gone. Empty bytes count as no picture.
    QPointer<ChannelEditorPage> self(this);
    auto onCropped = [self](QByteArray bytes) {
        if (!self || bytes.isEmpty()) return;
        self->holder_->uploadCroppedImage(bytes);
        // The tile's item changes without the tile being told, so it is asked to repaint.
        if (self->tile_) self->tile_->update();
        self->showPictureHint();
    };
    if (hooks_.openCropper) {
        hooks_.openCropper(path, std::move(onCropped));
        return;
    }
    // Without a cropper the file's bytes are taken as they are. A file that cannot be opened
    // leaves the picture unchanged.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) onCropped(file.readAll());
}

void ChannelEditorPage::askToDelete() {
    AppSheet sheet;
    sheet.title = QStringLiteral("آیا مطمئن هستید؟");
    sheet.message = QStringLiteral("در صورت تایید کانال شما حذف خواهد شد.");
    sheet.confirmLabel = QStringLiteral("آره، مطمئنم");
    sheet.secondLabel = QStringLiteral("منصـــرف شدم");
    sheet.animationPath = assetsFolder() + QStringLiteral("/lottie/anim_delete_channel.json");
    // The sheet's callback holds the holder weakly, so a confirmation that comes after the page
    // has gone sends nothing.
    QPointer<ChannelEditorStateHolder> holder(holder_.get());
    sheet.onConfirm = [holder] {
        if (holder) holder->add(ChannelDeleteRequested{});
    };
    confirm_ = showAppSheet(std::move(sheet), this);
}

// ---- ChannelSettingsPage --------------------------------------------------------------------

ChannelSettingsPage::ChannelSettingsPage(ChannelServices services, QWidget *parent)
    : QWidget(parent), holder_(std::make_unique<ChannelSettingsStateHolder>(std::move(services))) {
    setObjectName(QStringLiteral("channelSettingsPage"));
    setLayoutDirection(Qt::RightToLeft);
    content_ = new QWidget;
    auto *col = new QVBoxLayout(content_);
    col->setContentsMargins(10, 15, 10, 15);
    col->setSpacing(0);
    auto *card = new ChannelCard(content_);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(10, 10, 10, 10);
    TextOptions label;
    label.size = 18;
    row->addWidget(new AppText(QStringLiteral("نمایش کانال در همکاران اطراف من"), label, card), 1);
    QPointer<ChannelSettingsStateHolder> holder(holder_.get());
    // The switch starts as on and is set from the holder's state later. A flip only sends an
    // event; saving is a separate event, sent by the button below.
    switch_ = new AppSwitch(true, [holder](bool on) {
        if (holder) holder->add(NearbyVisibilityToggled{on});
    }, card);
    switch_->setObjectName(QStringLiteral("channelNearbySwitch"));
    row->addWidget(switch_);
    col->addWidget(card);
    col->addStretch(1);
    AppButtonOptions save;
    save.text = QStringLiteral("ثبت");
    save.height = 65;
    save.onTap = [holder] {
        if (holder) holder->add(ChannelSettingsSaveRequested{});
    };
    save_ = new AppButton(save, content_);
    save_->setObjectName(QStringLiteral("channelSettingsSave"));
    col->addWidget(save_);
    fillWithTitledPage(this, kSettingsTitle, AppIcon::cog, contentRow(content_, kContentWidth));
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &ChannelSettingsPage::stateChanged);
    holder_->add(ChannelSettingsStarted{});
}

ChannelSettingsPage::~ChannelSettingsPage() {
    if (holder_) holder_->close();
}

void ChannelSettingsPage::stateChanged() {
    const ChannelSettingsState &s = holder_->state();
    if (s.status == ChannelStatus::close) {
        if (!left_) {
            left_ = true;
            closeHostingPage(this);
        }
        return;
    }
    // Runs for every status except close. Only the nearby bit is tested: a permission of 3 turns
    // the switch on (3 & 2 = 2), one of 5 turns it off (5 & 2 = 0).
    switch_->setValue((s.permission & kNearbyBit) != 0);
}

}  // namespace kelvaro::channel
