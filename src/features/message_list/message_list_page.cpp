/*
 * Shows a conversation as a header above a tiled wallpaper that holds the message view. State
 * reaches the widgets through render(), which runs once in the constructor and again on each
 * stateChanged; it refreshes the header, asks threadOptions() for the current options and makes or
 * updates the view. The edit and delete choices go the other way, as events added to the holder,
 * so their effect is seen when the next state arrives. The view survives from render to render
 * unless the right to manage changes.
 */
#include "features/message_list/message_list_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "common/app_folders.h"
#include "common/media_cache.h"
#include "common/navigation.h"
#include "common/text_format.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chat/thread_look.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "data/sync/account_scope.h"
#include "data/sync/store_access.h"
#include "features/shared/thread/thread_page_core.h"
#include "features/shared/thread_upload.h"

namespace kelvaro::message_list {

namespace {

constexpr int kPictureSide = 45;
constexpr int kHeaderIconSize = 25;

class BackButton : public Tappable {
public:
    explicit BackButton(QWidget *parent) : Tappable(parent) {
        setObjectName(QStringLiteral("threadBack"));
        // Ten pixels larger than the icon: a 35 pixel square around a 25 pixel icon leaves a
        // border of 5 that also takes taps.
        setFixedSize(kHeaderIconSize + 10, kHeaderIconSize + 10);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box((width() - kHeaderIconSize) / 2.0, (height() - kHeaderIconSize) / 2.0, kHeaderIconSize,
                         kHeaderIconSize);
        paintIcon(p, box, AppIcon::chevronLeft, Qt::white);
    }
};

class HeaderBar : public QWidget {
public:
    explicit HeaderBar(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("threadHeader")); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), AppColors::systemBar);
    }
};

}  // namespace

// An unknown count leaves the label and its trailing space; a count of zero is still formatted.
QString membersText(std::optional<qint64> count) {
    return kMembersLabel + QLatin1Char(' ') + (count ? formatThousands(*count, QString()) : QString());
}

// ---- ThreadWallpaper ----

ThreadWallpaper::ThreadWallpaper(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("threadWallpaper"));
}

// The tinted picture is kept between paints and made again only when it is missing or night mode
// has switched.
const QPixmap &ThreadWallpaper::tile() {
    if (!tile_.isNull() && night_ == nightMode()) return tile_;
    night_ = nightMode();
    // Dropped before loading, so a picture that cannot be read gives a null tile instead of one in
    // the old mode's tint. A null tile is tried again at the next paint.
    tile_ = QPixmap();
    const QImage source(wallpaperAssetPath(kThreadWallpaper));
    if (source.isNull()) return tile_;
    // The conversion gives the painter a format with full colour and alpha, whatever format the
    // asset has.
    QImage tinted = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tinted);
    // The colour is added to the picture, channel by channel.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    // With an opaque colour, a channel of 100 adds about 90 to the picture's channel; sums above
    // 255 stop at 255.
    p.setOpacity(0.9);
    p.fillRect(tinted.rect(), paletteColor(2));
    // Painting has to end before the image is turned into a pixmap.
    p.end();
    tile_ = QPixmap::fromImage(tinted);
    return tile_;
}

void ThreadWallpaper::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // Shows through transparent parts of the tile, and is the whole background when there is no
    // picture.
    p.fillRect(rect(), AppColors::pageBackground);
    const QPixmap &picture = tile();
    if (picture.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // One tile stands at the centre; the others repeat from it in every direction.
    const int w = picture.width();
    const int h = picture.height();
    // The offset is the point inside the tile that falls on the widget's left or top edge. For a
    // width of 1000 and a tile of 300 the centre tile starts at 350; 300 - 350 is -50, which wraps
    // to 250, so tiles start at -250, 50 and 350. Adding w before the second % is needed because %
    // keeps the minus sign in C++.
    const QPoint offset(((w - (width() - w) / 2) % w + w) % w, ((h - (height() - h) / 2) % h + h) % h);
    p.drawTiledPixmap(rect(), picture, offset);
}

// The tint comes from the palette, which may change without a night mode switch that tile() would
// notice, so the cached tile is dropped here.
void ThreadWallpaper::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) tile_ = QPixmap();
    QWidget::changeEvent(event);
}

// ---- MessageListPage ----

MessageListPage::MessageListPage(MessageListServices services, const QString &query,
                                 MessageListPageHooks hooks, QWidget *parent)
    : ThreadPageBase(std::move(services), std::move(hooks), parent) {
    setObjectName(QStringLiteral("messageListPage"));
    setAutoFillBackground(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new HeaderBar(this);
    auto *row = new QHBoxLayout(header_);
    row->setContentsMargins(15, 8, 15, 8);
    row->setSpacing(0);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(5);
    TextOptions nameText;
    nameText.size = 18;
    nameText.colour = Qt::white;
    nameText.maxLines = 1;
    nameText.ellipsis = true;
    name_ = new AppText(QString(), nameText, header_);
    name_->setObjectName(QStringLiteral("threadName"));
    TextOptions countText;
    countText.size = 14;
    countText.colour = Qt::white;
    countText.maxLines = 1;
    members_ = new AppText(membersText(std::nullopt), countText, header_);
    members_->setObjectName(QStringLiteral("threadMembers"));
    texts->addWidget(name_);
    texts->addWidget(members_);
    // Right to left: the picture first at the right, the back button last at the left.
    pictureSlot_ = new QWidget(header_);
    // The fixed size keeps the header's layout still while renderHeader() replaces the picture
    // inside.
    pictureSlot_->setFixedSize(kPictureSide, kPictureSide);
    auto *slot = new QVBoxLayout(pictureSlot_);
    slot->setContentsMargins(0, 0, 0, 0);
    row->addWidget(pictureSlot_, 0, Qt::AlignVCenter);
    row->addSpacing(15);
    row->addLayout(texts, 1);
    back_ = new BackButton(header_);
    QPointer<MessageListPage> self(this);
    back_->onTap = [self] {
        if (self) self->goBack();
    };
    row->addWidget(back_, 0, Qt::AlignVCenter);
    column->addWidget(header_);

    wallpaper_ = new ThreadWallpaper(this);
    auto *area = new QVBoxLayout(wallpaper_);
    area->setContentsMargins(0, 0, 0, 0);
    column->addWidget(wallpaper_, 1);

    connect(holder_, &StateHolderBase::stateChanged, this, &MessageListPage::render);
    holder_->add(MessagesLoadRequested{query});
    // Gives the page its header and view at once. A query that cannot be read or a failed fetch
    // emits no state, and then this first rendering stays.
    render();
}

void MessageListPage::renderHeader() {
    const auto &conversation = holder_->state().conversation;
    name_->setFullText(conversation ? conversation->name.value_or(QString()) : QString());
    members_->setFullText(membersText(conversation ? conversation->membersCount : std::nullopt));
    const QString address = conversation ? conversation->image.value_or(QString()) : QString();
    // The picture is made anew only when its address changes, not on each state. The first call
    // makes one even for an empty address, which gives the placeholder icon its place.
    if (picture_ && address == pictureAddress_) return;
    delete picture_;
    pictureAddress_ = address;
    ProfilePictureOptions o;
    o.pictureUrl = address;
    o.width = kPictureSide;
    o.height = kPictureSide;
    o.shape = PictureShape::circle;
    o.placeholderIcon = AppIcon::chatSleep;
    o.iconSize = kHeaderIconSize;
    o.iconColour = Qt::white;
    picture_ = new ProfilePicture(o, pictureSlot_);
    picture_->setObjectName(QStringLiteral("threadPicture"));
    picture_->setFixedSize(kPictureSide, kPictureSide);
    pictureSlot_->layout()->addWidget(picture_);
}

MessageThreadOptions MessageListPage::threadOptions() {
    const MessageListState &s = holder_->state();
    const bool canManage = holder_->canManage();
    // An existing view's options are the base, so the callbacks wired when it was made are kept
    // and only the values that follow the state are refreshed.
    MessageThreadOptions o = thread_ ? thread_->options() : chatThreadOptions();
    o.messages = s.messages;
    o.currentAuthor = s.author.value_or(ThreadAuthor{});
    o.showOtherPictures = false;
    o.showOtherNames = false;
    o.actionsEnabled = canManage;
    o.emptyText = kEmptyChannelText;
    o.editTarget = s.editing;
    o.replyTarget.reset();
    o.colorCode = kThreadColorCode;
    // The wiring below is needed once per view.
    if (thread_) return o;

    QPointer<MessageListPage> self(this);
    wireComposer(o);
    o.onAttachmentPicked = [self](const QString &path) {
        if (self) self->openMediaComposer(path);
    };
    // Set after wireComposer(), so it holds whatever that call put there.
    o.onPalette = nullptr;
    o.channelMenu = [self](QWidget *context, const ThreadMessage &message) {
        if (self) self->openMessageMenu(context, message);
    };
    return o;
}

SearchDialog *MessageListPage::openMessageMenu(QWidget *context, const ThreadMessage &message) {
    // A message the service never named cannot be edited or deleted.
    if (message.id.isEmpty()) return nullptr;
    QPointer<MessageListPage> self(this);
    // The callbacks keep their own copy of the message, so a choice made later does not depend on
    // the list it came from.
    return showEditDeleteMenu(
        context ? context : this, holder_->canManage(),
        [self, message] {
            if (self) self->holder_->add(MessageEditStarted{message});
        },
        [self, message] {
            if (self) self->holder_->add(MessageDeleteRequested{message});
        },
        assetsFolder());
}

SearchDialog *MessageListPage::openMediaComposer(const QString &path) {
    // The right is asked for at the moment of picking, because this callback stays wired across
    // renders.
    if (!holder_->canManage() || path.isEmpty()) return nullptr;
    return showMediaComposer(path);
}

void MessageListPage::render() {
    renderHeader();
    MessageThreadOptions options = threadOptions();
    // The composer is made with the view: a change of rights makes the view anew.
    if (thread_ && thread_->options().actionsEnabled != options.actionsEnabled) {
        delete thread_;
        // Must be null before threadOptions() runs again, or it would reuse the old options and
        // skip the wiring. This happens, for instance, when an admin's conversation loads: the
        // first render had no conversation and so no rights.
        thread_ = nullptr;
        options = threadOptions();
    }
    if (!thread_) {
        thread_ = new MessageThreadView(std::move(options), wallpaper_);
        wallpaper_->layout()->addWidget(thread_);
    } else {
        thread_->setOptions(std::move(options));
    }
    QPointer<MessageListPage> self(this);
    // Passes a function instead of the controller, because each load puts a new controller in the
    // state; it yields null once the page is gone.
    thread::syncThreadInput(thread_, [self]() -> std::shared_ptr<ThreadInputController> {
        return self ? self->holder_->state().textController : nullptr;
    });
}

}  // namespace kelvaro::message_list
