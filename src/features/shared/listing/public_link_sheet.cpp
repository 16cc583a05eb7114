/*
 * Builds and opens a file's two link dialogs, one for its public link on the channel and one for
 * its private link. Each dialog has a sheet held by shared pointer, whose model carries the link
 * and an update function. The view draws from that model and registers its refresh there, so code
 * that changes the model can redraw the dialog by calling update. The public model is loaded
 * before its dialog is shown, the private one after. Both views mark the model unmounted and clear
 * update when destroyed, since the model can outlive them.
 */
#include "features/shared/listing/public_link_sheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "common/app_folders.h"
#include "common/own_assets.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/info_sheet.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
#include "data/sync/repositories.h"
#include "features/shared/copy_or_share.h"
#include "platform/shell_links.h"

namespace kelvaro {

namespace {

// The link sheets' buttons: radius 30 in the theme's blue, a white icon and a white label.
class LinkActionButton : public AppButton {
public:
    // The base class takes its look from options(); the members kept here serve only the icon
    // painted later. The size of 25 and the height of 50 suit the public sheet, while the private
    // sheet passes smaller ones.
    LinkActionButton(const QString &label, AppIcon icon, double textSize, std::function<void()> onTap,
                     QWidget *parent, int iconSize = 25, int height = 50)
        : AppButton(options(label, textSize, height, std::move(onTap)), parent),
          icon_(icon),
          textSize_(textSize),
          iconSize_(iconSize) {
        QFont f = font();
        f.setPixelSize(int(textSize));
        // Measured at the button's own text size, not at the widget font's. A label 100 wide with
        // a 25 icon asks for 100 + 50 + 60 = 210, which leaves room for the icon beside the label.
        setMinimumWidth(QFontMetrics(f).horizontalAdvance(label) + 2 * iconSize + 60);
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        // The base paints first, as the icon would otherwise lie under the button's fill.
        AppButton::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The icon sits before the label: on the right, as the text reads.
        QFont f = font();
        f.setPixelSize(int(textSize_));
        const int labelWidth = QFontMetrics(f).horizontalAdvance(text()) + 20;
        // The 20 added to the label's width puts the icon 10 past the end of a centred label, and
        // the first term keeps it 15 inside the right edge. At width 210 with a label 100 wide,
        // the label term gives 105 + 60 = 165 and the edge term 170, so the icon starts at 165.
        const double x = std::min(width() - iconSize_ - 15.0, width() / 2.0 + labelWidth / 2.0);
        paintIcon(p, QRectF(x, (height() - iconSize_) / 2.0, iconSize_, iconSize_), icon_, Qt::white);
    }

private:
    // Static because it runs in the constructor's initialiser list, before the members of this
    // class exist.
    static AppButtonOptions options(const QString &label, double textSize, int height, std::function<void()> onTap) {
        AppButtonOptions o;
        o.text = label;
        o.textSize = textSize;
        o.height = height;
        o.cornerRadius = 30;
        o.colour = kit_colors::darkBlue;
        o.textColour = Qt::white;
        o.onTap = std::move(onTap);
        return o;
    }
    AppIcon icon_;
    double textSize_;
    int iconSize_;
};

// The link's box: radius 28, 15 by 10 inside.
class LinkBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Inset by half a pixel so the 1 wide outline lies wholly inside the widget: at width 300
        // the path runs from 0.5 to 299.5 and its stroke covers 0 to 300. Without it the outer
        // half of the line would be clipped.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 28, 28);
        p.fillPath(path, AppColors::fieldFill);
        p.setPen(QPen(AppColors::divider, 1));
        p.drawPath(path);
    }
};

// An address embedded left to right, so its slashes stay where they are typed inside the
// right-to-left sheet.
QString leftToRight(const QString &address) {
    // U+202A opens the left-to-right run and U+202C closes it; an empty address gets neither, so
    // it stays empty. The marks are for display only: share, preview and copy take the link from
    // the model, where it has no such characters.
    return address.isEmpty() ? address : QChar(0x202A) + address + QChar(0x202C);
}

// The rounded box the address stands in: Lato at the size, two lines at the most, left to right.
LinkBox *makeLinkBox(const QString &name, double textSize, QWidget *parent, AppText **text) {
    // The parent owns the box and the box owns its text; the caller gets the text back through the
    // out parameter, to fill it on each refresh.
    auto *box = new LinkBox(parent);
    box->setObjectName(name);
    auto *boxCol = new QVBoxLayout(box);
    boxCol->setContentsMargins(15, 10, 15, 10);
    TextOptions lato;
    lato.fontFamily = QStringLiteral("Lato");
    lato.size = textSize;
    lato.maxLines = 2;
    lato.ellipsis = true;
    lato.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // A web address reads left to right on every line it wraps onto.
    lato.direction = Qt::LeftToRight;
    auto *link = new AppText(QString(), lato, box);
    // Set on the widget itself, as it would otherwise inherit the right-to-left direction of the
    // sheet.
    link->setLayoutDirection(Qt::LeftToRight);
    link->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    link->setWordWrap(true);
    // The text can be neither selected nor clicked, so the link is taken only through the buttons.
    link->setTextInteractionFlags(Qt::NoTextInteraction);
    boxCol->addWidget(link);
    *text = link;
    return box;
}

}  // namespace

// The widgets are built once and later changes go through refresh(). The view shares ownership of
// the sheet, so sheet_ is valid for as long as the view and its button callbacks exist.
PublicLinkSheetView::PublicLinkSheetView(std::shared_ptr<PublicLinkSheet> sheet, QWidget *parent)
    : QWidget(parent), sheet_(std::move(sheet)) {
    setObjectName(QStringLiteral("publicLinkSheet"));
    setLayoutDirection(Qt::RightToLeft);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(20, 10, 20, 20);
    col->setSpacing(0);

    // A pointer to an optional: both a null pointer and an empty optional mean there is no
    // channel, and the picture address is then left empty.
    const std::optional<Channel> *mine = sheet_->services.myChannel;
    ProfilePictureOptions o;
    o.width = 150;
    o.height = 150;
    o.shape = PictureShape::circle;
    o.borderColour = Qt::white;
    o.borderWidth = 1;
    o.filterQuality = Qt::SmoothTransformation;
    o.pictureUrl = mine && mine->has_value() ? (*mine)->image : QString();
    o.localPicturePath = ownAssetPath(kChannelAssetPicture);
    o.placeholderIcon = AppIcon::televisionClassic;
    o.iconSize = 120;
    picture_ = new ProfilePicture(o, this);
    picture_->setFixedSize(150, 150);
    col->addWidget(picture_, 0, Qt::AlignHCenter);
    col->addSpacing(20);

    details_ = new LinkActionButton(QStringLiteral("تعیین مشخصات مهم"), AppIcon::fileDocumentEditOutline, 24,
                                    [this] { openDetails(); }, this);
    details_->setObjectName(QStringLiteral("publicLinkDetails"));
    col->addWidget(details_, 0, Qt::AlignHCenter);

    // The link box and its four buttons share this one container, so refresh() can show or hide
    // them together.
    links_ = new QWidget(this);
    auto *lc = new QVBoxLayout(links_);
    lc->setContentsMargins(0, 15, 0, 0);
    lc->setSpacing(15);
    linkBox_ = makeLinkBox(QStringLiteral("publicLinkBox"), 22, links_, &link_);
    lc->addWidget(linkBox_);

    // Equal stretch gives both buttons of a row the same share of the width.
    auto pair = [this, lc](AppButton *first, AppButton *second) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(first, 1);
        row->addWidget(second, 1);
        lc->addLayout(row);
    };
    // Share and preview need only the sheet, so they hold it weakly and do nothing once it is
    // gone. Copy and remove use the view, which is the parent of their toast or question.
    std::weak_ptr<PublicLinkSheet> weak = sheet_;
    share_ = new LinkActionButton(QStringLiteral("اشتراک"), AppIcon::shareVariant, 18, [weak] {
        if (auto s = weak.lock()) copyOrShareText(s->panel->link, nullptr, false);
    }, links_);
    preview_ = new LinkActionButton(QStringLiteral("پیش نمایش"), AppIcon::web, 18, [weak] {
        // Only a web address leaves the application.
        if (auto s = weak.lock()) platform::openUrlText(s->panel->link);
    }, links_);
    pair(share_, preview_);
    copy_ = new LinkActionButton(QStringLiteral("کپی"), AppIcon::contentCopy, 18, [this] {
        copyTextWithToast(sheet_->panel->link, kLinkCopiedMessage, this);
    }, links_);
    remove_ = new LinkActionButton(QStringLiteral("حذف"), AppIcon::linkVariantMinus, 18,
                                   [this] { confirmRemoval(); }, links_);
    pair(copy_, remove_);
    col->addWidget(links_);

    // The update function is stored in the panel, which other holders of the sheet can keep after
    // the view is gone, hence the guarded pointer.
    QPointer<PublicLinkSheetView> self(this);
    sheet_->panel->update = [self] {
        if (self) self->refresh();
    };
    sheet_->panel->mounted = true;
    // Last, because refresh() touches the details button, the link text and the container, which
    // must all exist by now.
    refresh();
}

PublicLinkSheetView::~PublicLinkSheetView() {
    // sheet_ is still valid here, as members are released after the destructor's body. A post that
    // finishes later finds mounted false and leaves the panel alone.
    sheet_->panel->mounted = false;
    sheet_->panel->update = {};
}

// Brings the widgets in line with the panel and may be called at any time while the view lives.
// The text is set even while the links are hidden, so it is right when they appear. The dialog is
// fitted last, once the text and the visibility that decide the height are settled.
void PublicLinkSheetView::refresh() {
    const PublicLinkPanelModel &panel = *sheet_->panel;
    // A file no longer stored posts nothing.
    details_->setButtonEnabled(panel.item.has_value());
    link_->setFullText(leftToRight(panel.link));
    links_->setVisible(panel.published);
    fitDialog(this);
}

// One button with two jobs: for a published file it edits the listing, otherwise it posts the file
// to the channel.
void PublicLinkSheetView::openDetails() {
    const PublicLinkPanelModel &panel = *sheet_->panel;
    if (!panel.item) return;
    if (panel.published) {
        // The editor is an optional callback; when none was supplied, an information sheet is
        // shown in its place.
        if (const FileDialog &editor = sheet_->services.dialogs.adEditor) {
            editor(this, *panel.item, sheet_->scope);
        } else {
            InfoSheet info;
            info.title = QStringLiteral("تعیین مشخصات مهم");
            info.text = QStringLiteral("ویرایش مشخصات آگهی در این نسخه هنوز در دسترس نیست.");
            info.buttonText = QStringLiteral("خُب!");
            showInfoSheet(std::move(info), this);
        }
        return;
    }
    // A missing server id and an empty one both count as a draft, which cannot be posted yet.
    if (!panel.item->file.serverId || panel.item->file.serverId->isEmpty()) {
        showToast(kDraftFileToast, true);
        return;
    }
    auto post = std::make_shared<ChannelPostSheet>();
    // The post may finish after this dialog has closed, so the callback keeps only a weak hold on
    // the panel and also checks mounted. When it does go through, published is set before update,
    // because the refresh reads that flag to reveal the links.
    std::weak_ptr<PublicLinkPanelModel> weak = sheet_->panel;
    initChannelPostDialog(
        *post, panel.item,
        [weak] {
            auto p = weak.lock();
            if (!p || !p->mounted) return;
            p->published = true;
            if (p->update) p->update();
        },
        sheet_->scope);
    showChannelPostDialog(post, this, sheet_->services);
}

namespace {
// "Are you sure" before a link is taken away, with its own message.
AppSheet removalQuestion(const QString &message) {
    // Holds what both removals have in common. The caller adds onConfirm, and an animation if it
    // has one, before showing it.
    AppSheet confirm;
    confirm.title = kSureTitle;
    confirm.message = message;
    confirm.confirmLabel = kSureConfirm;
    confirm.confirmIcon = AppIcon::checkCircle;
    confirm.secondLabel = kSureCancel;
    confirm.secondIcon = AppIcon::closeCircle;
    confirm.showThird = false;
    return confirm;
}

}  // namespace

void PublicLinkSheetView::confirmRemoval() {
    AppSheet confirm = removalQuestion(kRemoveFromChannelMessage);
    confirm.animationPath = assetsFolder() + QStringLiteral("/lottie/anim_delete_from_channel.json");
    // The question holds the whole sheet, not the view: withdrawal needs both the services and the
    // panel, and they stay alive even if the view is destroyed before the answer.
    std::shared_ptr<PublicLinkSheet> sheet = sheet_;
    confirm.onConfirm = [sheet] { listingHolder(sheet->services).withdraw(sheet->panel); };
    showAppSheet(std::move(confirm), this);
}

SearchDialog *showPublicLinkDialog(std::shared_ptr<PublicLinkSheet> sheet, QWidget *context) {
    // The view draws from the panel as soon as it is constructed, so the load comes first. When it
    // fails no dialog is made and the caller gets null.
    if (!listingHolder(sheet->services).load(*sheet->panel, sheet->fileId, sheet->siteAddress))
        return nullptr;
    SearchDialogOptions o;
    o.width = 550;
    o.title = QStringLiteral("لینک عمومی");
    o.showHeader = true;
    o.showDivider = true;
    o.showBackButton = true;
    o.searchable = false;
    o.barrierDismissible = true;
    o.leading = [] { return new IconView(AppIcon::share, 22, AppColors::accentText); };
    // The builder's own share of the sheet keeps it alive until the view is made and takes one
    // too.
    o.contentBuilder = [sheet](SearchDialog *, std::function<void()>) -> QWidget * {
        return new PublicLinkSheetView(sheet);
    };
    return showSearchDialog(std::move(o), context);
}

SearchDialog *openPublicLinkPanel(QWidget *from, const db::FileItem &current, const sync::AccountScope &scope,
                                  ListingSheetServices services, const QString &siteAddress) {
    // Either form of a missing channel ends here with the toast and null, before a sheet is made.
    if (services.myChannel == nullptr || !services.myChannel->has_value()) {
        showToast(sync::kChannelIncomplete);
        return nullptr;
    }
    auto sheet = std::make_shared<PublicLinkSheet>();
    sheet->fileId = current.file.id;
    sheet->scope = scope;
    sheet->services = services;
    sheet->siteAddress = siteAddress;
    // The site address stands as the link until the load puts another in its place.
    sheet->panel->link = siteAddress;
    return showPublicLinkDialog(sheet, from);
}

// Unlike the public sheet, the link box and buttons are always visible, and until the file's own
// link arrives they work on the site address.
PrivateLinkSheetView::PrivateLinkSheetView(std::shared_ptr<PrivateLinkSheet> sheet, QWidget *parent)
    : QWidget(parent), sheet_(std::move(sheet)) {
    setObjectName(QStringLiteral("privateLinkSheet"));
    setLayoutDirection(Qt::RightToLeft);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(20, 10, 20, 20);
    col->setSpacing(0);

    col->addWidget(new IconView(AppIcon::shieldLinkVariant, 120, AppColors::accentText, this), 0, Qt::AlignHCenter);
    col->addSpacing(20);

    details_ = new LinkActionButton(QStringLiteral("تعیین مشخصات مهم"), AppIcon::fileDocumentEditOutline, 22,
                                    [this] {
                                        // Only the listing is edited: the link is not asked for again.
                                        openAdEditor(makeAdEditorSheet(sheet_->scope, sheet_->item), this,
                                                     sheet_->services);
                                    },
                                    this, 22);
    details_->setObjectName(QStringLiteral("privateLinkDetails"));
    col->addWidget(details_, 0, Qt::AlignHCenter);
    col->addSpacing(15);

    linkBox_ = makeLinkBox(QStringLiteral("privateLinkBox"), 20, this, &link_);
    col->addWidget(linkBox_);
    col->addSpacing(15);

    std::weak_ptr<PrivateLinkSheetModel> weak = sheet_->model;
    share_ = new LinkActionButton(QStringLiteral("اشتراک"), AppIcon::shareVariant, 14, [weak] {
        if (auto m = weak.lock()) copyOrShareText(m->link, nullptr, false);
    }, this, 22, 44);
    copy_ = new LinkActionButton(QStringLiteral("کپی"), AppIcon::contentCopy, 14, [this] {
        copyTextWithToast(sheet_->model->link, kLinkCopiedMessage, this);
    }, this, 22, 44);
    remove_ = new LinkActionButton(QStringLiteral("حذف"), AppIcon::linkVariantMinus, 14, [this] {
        confirmRemoval();
    }, this, 22, 44);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    for (AppButton *b : {share_, copy_, remove_}) {
        // Three equal thirds, whatever their labels ask.
        b->setMinimumWidth(0);
        row->addWidget(b, 1);
    }
    col->addLayout(row);

    QPointer<PrivateLinkSheetView> self(this);
    // The same guard as in the public view: the model can outlive this widget.
    sheet_->model->update = [self] {
        if (self) self->refresh();
    };
    sheet_->model->mounted = true;
    refresh();
}

// A link handed out stops working for everyone it went to: asked first, as the public link is.
void PrivateLinkSheetView::confirmRemoval() {
    AppSheet confirm = removalQuestion(kRemovePrivateLinkMessage);
    // Held weakly, so a question answered after the model is gone does nothing.
    std::weak_ptr<PrivateLinkSheetModel> weak = sheet_->model;
    confirm.onConfirm = [weak] {
        if (auto m = weak.lock()) removePublicLinkAndClose(m);
    };
    showAppSheet(std::move(confirm), this);
}

PrivateLinkSheetView::~PrivateLinkSheetView() {
    // Tells code still holding the model that there is no view to redraw, and drops the function
    // that pointed at it.
    sheet_->model->mounted = false;
    sheet_->model->update = {};
}

void PrivateLinkSheetView::refresh() {
    link_->setFullText(leftToRight(sheet_->model->link));
    fitDialog(this);
}

std::shared_ptr<PrivateLinkSheet> makePrivateLinkSheet(const db::FileItem &item, const sync::AccountScope &scope,
                                                       ListingSheetServices services, const QString &siteAddress) {
    auto sheet = std::make_shared<PrivateLinkSheet>();
    sheet->item = item;
    sheet->scope = scope;
    sheet->services = services;
    PrivateLinkSheetModel &m = *sheet->model;
    // The private link goes by the server id, not the local one the public sheet uses; a file
    // without one gives an empty id.
    m.fileId = item.file.serverId.value_or(QString());
    m.siteAddress = siteAddress;
    m.link = siteAddress;
    // Connected before the sheet is handed out, because showPrivateLinkDialog starts the load on
    // this model without connecting it itself.
    listingHolder(services).connect(m);
    return sheet;
}

SearchDialog *showPrivateLinkDialog(std::shared_ptr<PrivateLinkSheet> sheet, QWidget *context) {
    // A null sheet or context gives null and no dialog.
    if (!sheet || !context) return nullptr;
    SearchDialogOptions o;
    o.width = 550;
    o.title = QStringLiteral("لینک اختصاصی");
    o.showHeader = true;
    o.showDivider = true;
    o.showBackButton = true;
    o.searchable = false;
    o.searchHint = kSearchHint;
    o.barrierDismissible = true;
    o.leading = [] { return new IconView(AppIcon::share, 22, AppColors::accentText); };
    o.contentBuilder = [sheet](SearchDialog *, std::function<void()>) -> QWidget * {
        return new PrivateLinkSheetView(sheet);
    };
    SearchDialog *shown = showSearchDialog(std::move(o), context);
    // A guarded pointer, so it turns null by itself when the dialog is destroyed.
    sheet->dialog = shown;
    if (!shown) return nullptr;
    // The callbacks below are stored in the model, which the sheet owns. A strong capture would
    // make the sheet own itself through them and it would never be freed.
    std::weak_ptr<PrivateLinkSheet> weak = sheet;
    // Marks the model unmounted as soon as the dialog finishes, without waiting for the view's
    // destructor.
    QObject::connect(shown, &SearchDialog::finished, shown, [weak](const QVariant &) {
        if (auto s = weak.lock()) s->model->mounted = false;
    });
    // close and openAdEditor have to be in place before openPublicListing at the end, since the
    // load may call on either.
    PrivateLinkSheetModel &m = *sheet->model;
    m.close = [weak] {
        auto s = weak.lock();
        if (s && s->dialog) s->dialog->close();
    };
    QPointer<SearchDialog> over(shown);
    m.openAdEditor = [weak, over](std::function<void()> onFinished, std::function<void()> onLeftAtStart) {
        auto s = weak.lock();
        // If the sheet or the dialog is gone, no editor opens and neither callback is run.
        if (!s || !over) return;
        openAdEditor(makeAdEditorSheet(s->scope, s->item, std::move(onFinished), std::move(onLeftAtStart)),
                     over.data(), s->services);
    };
    // Started once the dialog stands, so the editor it may open lies over it.
    openPublicListing(sheet->model);
    return shown;
}

SearchDialog *openPrivateLinkDialog(QWidget *from, const db::FileItem &item, const sync::AccountScope &scope,
                                    ListingSheetServices services, const QString &siteAddress) {
    return showPrivateLinkDialog(makePrivateLinkSheet(item, scope, services, siteAddress), from);
}

}  // namespace kelvaro
