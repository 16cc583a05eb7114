#pragma once
// A person's picture from the network, a file on disk, the default profile picture or an icon.

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "common/image_loader.h"
#include "common/widgets/icons.h"

namespace kelvaro {

class LoadingIndicator;

enum class BoxFit { fill, contain, cover };
enum class PictureShape { rectangle, circle };

// The address of the default profile picture (setting defaultProfilePictureUrl).
QString defaultProfilePictureUrl();

// The loader every ProfilePicture gets its web pictures through: the process's media cache, so
// one avatar is fetched once however often the lists that show it are rebuilt. Without one,
// web pictures are not shown (the fallback is). Held by the KitHost for as long as the scope
// lives; the one before comes back after it.
class ProfilePictureLoaderScope {
public:
    explicit ProfilePictureLoaderScope(ImageLoader loader);
    ~ProfilePictureLoaderScope();
    ProfilePictureLoaderScope(const ProfilePictureLoaderScope &) = delete;
    ProfilePictureLoaderScope &operator=(const ProfilePictureLoaderScope &) = delete;

private:
    ImageLoader previous_;
};

struct ProfilePictureOptions {
    QString pictureUrl;
    double width = 60;
    double height = 60;
    BoxFit fit = BoxFit::cover;
    Qt::TransformationMode filterQuality = Qt::FastTransformation;
    PictureShape shape = PictureShape::rectangle;
    std::optional<QColor> borderColour;
    double borderWidth = 0;
    double borderRadius = 0;
    QString localPicturePath;
    AppIcon placeholderIcon = AppIcon::none;
    double iconSize = 24;
    QColor iconColour = Qt::gray;
};

class ProfilePicture : public QWidget {
    Q_OBJECT
public:
    enum class Shown { nothing, loading, networkPicture, localPicture, icon };

    explicit ProfilePicture(ProfilePictureOptions options, QWidget *parent = nullptr);
    ~ProfilePicture() override;

    Shown shown() const { return shown_; }
    // The address being loaded or shown, empty when none.
    QString networkAddress() const { return address_; }

signals:
    void shownChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showFallback();
    void loadNetwork(const QString &address, bool isDefault);
    void setShown(Shown shown);

    ProfilePictureOptions options_;
    Shown shown_ = Shown::nothing;
    QString address_;
    bool triedDefault_ = false;
    QPixmap picture_;
    LoadingIndicator *spinner_ = nullptr;
};

// A border drawn around the avatar's circle.
struct AvatarBorder {
    QColor colour;
    double width = 1;
};

// A person's round picture: the picture text (a web address or a file path) in a circle of the
// size, cover fit, smooth scaling, centred; without one (or when it fails) the default profile
// picture, whose fallback is the account-circle icon in blue grey at the height's size.
class PersonAvatar : public ProfilePicture {
    Q_OBJECT
public:
    PersonAvatar(const QString &picture, double width, double height,
                 std::optional<AvatarBorder> border = std::nullopt, QWidget *parent = nullptr);
};

// The image-control options PersonAvatar sets up.
ProfilePictureOptions personAvatarOptions(const QString &picture, double width, double height,
                                          const std::optional<AvatarBorder> &border);

}  // namespace kelvaro
