/*
 * Builds the body of the media send dialog and runs its upload. The picked path becomes a
 * MediaItem shared with the tile, and the tile and the upload function are given the same
 * MediaUploadLink. A tap on the send button goes through send() into the upload() coroutine, which
 * disables the button, waits for an address, closes the dialog and then hands the address and
 * caption to onSent. uploading_ blocks a second send and tells the destructor whether to ask for a
 * cancel. The coroutine can outlive the view, so it checks for that before touching members after
 * the wait.
 */
#include "common/widgets/chat/media_composer.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "common/media_cache.h"
#include "common/value_records.h"
#include "common/widgets/app_text.h"
#include "common/widgets/icons.h"
#include "common/widgets/media/media_upload_tile.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_views.h"

namespace kelvaro {

namespace {

constexpr int kSendSide = 40;
// A status the tile draws with neither progress nor failure: the picked file before sending.
constexpr int kPickedStatus = -2;

}  // namespace

ComposerSendButton::ComposerSendButton(QWidget *parent) : Tappable(parent) {
    setObjectName(QStringLiteral("mediaSend"));
    setFixedSize(kSendSide, kSendSide);
    setCursor(Qt::PointingHandCursor);
}

void ComposerSendButton::setSendEnabled(bool enabled) {
    // enabled_ drives the painting and isSendEnabled(), tapEnabled the taps; they change together
    // so that the look matches the behaviour.
    enabled_ = enabled;
    tapEnabled = enabled;
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void ComposerSendButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor colour = AppColors::secondaryText;
    if (!enabled_) colour.setAlphaF(0.35);
    // The inset of 8 on each side leaves a 24 pixel icon in the 40 pixel square.
    paintIcon(p, QRectF(rect()).adjusted(8, 8, -8, -8), AppIcon::send, colour);
}

MediaComposerView::MediaComposerView(MediaSendDialog dialog, QWidget *parent)
    : QWidget(parent), dialog_(std::move(dialog)), item_(std::make_shared<MediaItem>()),
      link_(std::make_shared<MediaUploadLink>()) {
    setObjectName(QStringLiteral("mediaComposer"));
    setLayoutDirection(Qt::RightToLeft);
    item_->localUrl = dialog_.path;
    item_->isImage = isImagePath(dialog_.path);
    item_->uploadStatus = kPickedStatus;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MediaUploadTileSettings tile;
    tile.item = item_;
    tile.link = link_;
    tile.fit = MediaTileFit::contain;
    tile.uploadKind = dialog_.uploadKind;
    tile.loadImage = dialog_.loadImage;
    tile_ = new MediaUploadTile(std::move(tile), this);
    tile_->setObjectName(QStringLiteral("mediaPreview"));
    tile_->setFixedHeight(kMediaComposerTileHeight);
    column->addWidget(tile_);
    column->addSpacing(10);

    auto *margin = new QVBoxLayout;
    margin->setContentsMargins(5, 0, 5, 5);
    box_ = new RoundedBox(20, AppColors::pageBackground, this);
    box_->setAttribute(Qt::WA_TranslucentBackground);
    box_->setObjectName(QStringLiteral("mediaCaptionBox"));
    margin->addWidget(box_);
    column->addLayout(margin);

    auto *grid = new QGridLayout(box_);
    grid->setContentsMargins(5, 5, 5, 5);
    caption_ = new QPlainTextEdit(box_);
    caption_->setObjectName(QStringLiteral("mediaCaption"));
    caption_->setFrameShape(QFrame::NoFrame);
    caption_->setLayoutDirection(Qt::RightToLeft);
    caption_->setFont(appFont(18));
    caption_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The side padding of 40 matches kSendSide: the button lies in the caption's own grid cell,
    // and text would run beneath it with less.
    caption_->setStyleSheet(QStringLiteral("QPlainTextEdit{background:transparent;border:none;color:%1;padding:0 40px;}")
                                .arg(AppColors::secondaryText.name()));
    QTextOption option = caption_->document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    option.setTextDirection(Qt::RightToLeft);
    caption_->document()->setDefaultTextOption(option);
    // Two lines show; a longer caption scrolls inside.
    const int line = QFontMetrics(caption_->font()).lineSpacing();
    caption_->setFixedHeight(2 * line + 16);
    grid->addWidget(caption_, 0, 0);
    send_ = new ComposerSendButton(box_);
    // Right to left: the leading edge is the right.
    grid->addWidget(send_, 0, 0, Qt::AlignLeading | Qt::AlignVCenter);
    send_->onTap = [this] { send(); };
}

MediaComposerView::~MediaComposerView() {
    // The item is shared, so the flag can still be read after the view is gone. uploading_ also
    // stays true when upload() stopped at a closing dialog.
    if (uploading_) item_->cancelRequested = true;
}

void MediaComposerView::send() {
    if (uploading_ || !send_->isSendEnabled()) return;
    (void)upload(caption_->toPlainText());
}

QCoro::Task<> MediaComposerView::upload(QString caption) {
    // Leaves before uploading_ is set, so the button stays usable.
    if (!dialog_.upload) co_return;
    uploading_ = true;
    send_->setSendEnabled(false);
    QPointer<MediaComposerView> self(this);
    // Copies kept in the coroutine's own frame: dialog_ and item_ may be destroyed with the view
    // during the wait.
    auto upload = dialog_.upload;
    auto onSent = dialog_.onSent;
    auto item = item_;
    auto pending = upload(link_);
    const std::optional<QString> address = co_await std::move(pending);
    // The dialog was closed meanwhile: nothing is sent.
    if (!self) co_return;
    SearchDialog *dialog = nullptr;
    // Finds the nearest enclosing dialog; a view placed outside one still hands its result on.
    for (QObject *up = parent(); up && !dialog; up = up->parent()) dialog = qobject_cast<SearchDialog *>(up);
    if (dialog && dialog->isClosing()) co_return;
    uploading_ = false;
    if (!address || address->isEmpty()) {
        send_->setSendEnabled(true);
        co_return;
    }
    // Closing may take the view with it, so only locals are used from here on.
    if (dialog) dialog->close();
    if (onSent) onSent(*address, caption);
}

SearchDialog *showMediaSendDialog(MediaSendDialog dialog, QWidget *context) {
    return showFramedDialog(context, kMediaComposerWidth, QString(), AppIcon::messageBulleted, true,
                            [dialog = std::move(dialog)]() -> QWidget * { return new MediaComposerView(dialog); });
}

}  // namespace kelvaro
