/*
 * Shows a picture through a chain of sources, each tried when the one before is missing or fails.
 * The constructor starts a web load or goes straight to showFallback, which tries the local file,
 * then the default picture once, then the icon. Load results come back to loadNetwork's callback,
 * which either keeps the picture or calls showFallback again. Each step ends in setShown, whose
 * state decides what paintEvent draws, while address_ tells a current answer from an outdated one.
 * The loader itself lives in the KitHost and is exchanged by ProfilePictureLoaderScope.
 */
#include "common/widgets/profile_picture.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <utility>

#include "common/config.h"
#include "common/kit_host.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"

namespace kelvaro {

QString defaultProfilePictureUrl() {
    return settingValue(QStringLiteral("defaultProfilePictureUrl"),
                        config::serviceBaseUrl() + QStringLiteral("files/profile.webp"));
}

namespace {
const ImageLoader &pictureLoader() {
    return kitHost().pictures;
}
// Works on a copy of the host and installs it again, so its other fields carry over. Afterwards
// the caller's variable holds the loader that was installed before.
void swapPictureLoader(ImageLoader &loader) {
    KitHost host = kitHost();
    std::swap(host.pictures, loader);
    installKitHost(std::move(host));
}
}  // namespace

// previous_ first holds the new loader; the swap installs it and leaves the old one there for the
// destructor. Nested scopes must end in reverse order: if the outer one ends first, the inner
// one's end installs the outer loader again.
ProfilePictureLoaderScope::ProfilePictureLoaderScope(ImageLoader loader) : previous_(std::move(loader)) {
    swapPictureLoader(previous_);
}

ProfilePictureLoaderScope::~ProfilePictureLoaderScope() {
    swapPictureLoader(previous_);
}

ProfilePicture::ProfilePicture(ProfilePictureOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)) {
    // Rounded up so that a fractional size such as 59.5 gets 60 pixels rather than losing part of
    // the picture.
    setFixedSize(int(std::ceil(options_.width)), int(std::ceil(options_.height)));
    // A text of blanks alone counts as no address. The first shownChanged is emitted inside this
    // constructor, before a caller can connect, so the starting state has to be read from shown().
    if (!options_.pictureUrl.trimmed().isEmpty()) {
        // The address is used as given, spaces included.
        loadNetwork(options_.pictureUrl, false);
    } else {
        showFallback();
    }
}

ProfilePicture::~ProfilePicture() = default;

// Callers store picture_ before calling this, and shown_ changes before the signal, so a listener
// already sees the new state. The signal is emitted even when the state stays the same.
void ProfilePicture::setShown(Shown shown) {
    shown_ = shown;
    if (spinner_) {
        spinner_->setVisible(shown == Shown::loading);
    }
    update();
    emit shownChanged();
}

void ProfilePicture::showFallback() {
    // With the address emptied, a late answer to the earlier load no longer matches and is
    // dropped.
    address_.clear();
    if (!options_.localPicturePath.isEmpty()) {
        picture_ = QPixmap(options_.localPicturePath);
        setShown(Shown::localPicture);
        return;
    }
    if (options_.placeholderIcon == AppIcon::none) {
        setShown(Shown::nothing);
        return;
    }
    // The account-circle icon asks for the default picture; when that fails too the icon shows.
    if (options_.placeholderIcon == AppIcon::accountCircle && !triedDefault_) {
        // Set before the load starts: when the default picture fails, control returns here and
        // must go on to the icon instead of asking again for ever.
        triedDefault_ = true;
        loadNetwork(defaultProfilePictureUrl(), true);
        return;
    }
    setShown(Shown::icon);
}

void ProfilePicture::loadNetwork(const QString &address, bool isDefault) {
    Q_UNUSED(isDefault);
    address_ = address;
    // Made on the first load and reused for the default picture. The widget's size is fixed, so it
    // is centred just once.
    if (!spinner_) {
        spinner_ = new LoadingIndicator(IndicatorSize::normal, kit_colors::blue, 2, this);
        spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
    }
    setShown(Shown::loading);
    const QUrl url(address);
    // Only web addresses: an address from the service must not read the user's own disk.
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    const ImageLoader &loader = pictureLoader();
    if (!url.isValid() || !web || !loader) {
        // Queued, so the fallback runs after this call has returned and the state is loading until
        // then. With this object as context, the call is dropped if the widget is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { showFallback(); }, Qt::QueuedConnection);
        return;
    }
    // Through the media cache: answered from the disk once fetched, and after this call returns.
    loader(address, this, [this, address](const QString &path) {
        if (address != address_) return;  // a later load took over
        QPixmap pixmap;
        if (!path.isEmpty()) pixmap.load(path);
        // An empty path and a file that can't be decoded both leave the pixmap null and take the
        // same fallback.
        if (pixmap.isNull()) {
            showFallback();
            return;
        }
        picture_ = pixmap;
        setShown(Shown::networkPicture);
    });
}

void ProfilePicture::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform, options_.filterQuality == Qt::SmoothTransformation);
    const QRectF box(rect());
    // One outline serves twice, as the clip for the picture and as the path of the border.
    QPainterPath clip;
    if (options_.shape == PictureShape::circle) {
        clip.addEllipse(box);
    } else {
        clip.addRoundedRect(box, options_.borderRadius, options_.borderRadius);
    }
    if (shown_ == Shown::networkPicture || shown_ == Shown::localPicture) {
        if (!picture_.isNull()) {
            p.save();
            p.setClipPath(clip);
            QSizeF s = picture_.deviceIndependentSize();
            QRectF target = box;
            // A 200 by 100 picture in a 60 by 60 box becomes 120 by 60 with cover, starting at x
            // -30 with the sides clipped, and 60 by 30 with contain, starting at y 15. Fill keeps
            // the box itself; an empty size is not scaled.
            if (options_.fit != BoxFit::fill && s.width() > 0 && s.height() > 0) {
                s.scale(box.size(),
                        options_.fit == BoxFit::cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
                target = QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2,
                                s.width(), s.height());
            }
            p.drawPixmap(target, picture_, QRectF(picture_.rect()));
            // Lifts the clip again, so that it doesn't cut the inner and outer edges of the border
            // stroke drawn below.
            p.restore();
        }
    } else if (shown_ == Shown::icon) {
        const double s = options_.iconSize;
        paintIcon(p, QRectF(box.center().x() - s / 2, box.center().y() - s / 2, s, s),
                  options_.placeholderIcon, options_.iconColour);
    }
    if (options_.borderColour && options_.borderWidth > 0 && shown_ != Shown::nothing) {
        p.setPen(QPen(*options_.borderColour, options_.borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(clip);
    }
}

// At most one of pictureUrl and localPicturePath is set. With neither, ProfilePicture goes to its
// fallback at once, and the account-circle icon chosen here makes that try the default picture
// first.
ProfilePictureOptions personAvatarOptions(const QString &picture, double width, double height,
                                          const std::optional<AvatarBorder> &border) {
    ProfilePictureOptions o;
    const bool web = picture.startsWith(QLatin1String("http://")) || picture.startsWith(QLatin1String("https://"));
    if (web) {
        o.pictureUrl = picture;
    } else if (!picture.isEmpty() && QFileInfo::exists(picture)) {
        // A picture file that has gone leaves the placeholder icon, not a blank circle.
        o.localPicturePath = picture;
    }
    o.width = width;
    o.height = height;
    o.fit = BoxFit::cover;
    o.filterQuality = Qt::SmoothTransformation;
    o.shape = PictureShape::circle;
    o.placeholderIcon = AppIcon::accountCircle;
    o.iconSize = height;
    o.iconColour = AppColors::blueGrey600;
    if (border) {
        o.borderColour = border->colour;
        o.borderWidth = border->width;
    }
    return o;
}

PersonAvatar::PersonAvatar(const QString &picture, double width, double height, std::optional<AvatarBorder> border,
                           QWidget *parent)
    : ProfilePicture(personAvatarOptions(picture, width, height, border), parent) {}

}  // namespace kelvaro

