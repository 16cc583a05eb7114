#pragma once
// The channel editor page (route `channel`) and the channel settings page (route
// `channel_settings`). Each makes its holder, sends the start event and rebuilds from its states.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "common/image_loader.h"
#include "common/widgets/app_sheet.h"
#include "features/channel/channel_holders.h"

class QVBoxLayout;

namespace kelvaro {
class AppButton;
class AppSwitch;
class AppText;
class AppTextField;
class IconView;
class MediaUploadTile;
}  // namespace kelvaro

namespace kelvaro::channel {

struct ChannelPageHooks {
    // The image file chosen for the picture; empty when none (by default a file dialog).
    std::function<QString()> pickImageFile;
    // Opens the cropper on the file; the callback gets the cropped bytes.
    std::function<void(const QString &path, std::function<void(QByteArray)> onCropped)> openCropper;
    ImageLoader loadImage;
    // The public web site's address with its trailing slash.
    QString siteAddress;
};

// A bordered card of the channel pages (corner radius 5).
class ChannelCard : public QWidget {
    Q_OBJECT
public:
    explicit ChannelCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class ChannelEditorPage : public QWidget {
    Q_OBJECT
public:
    ChannelEditorPage(ChannelServices services, ChannelPageHooks hooks, QWidget *parent = nullptr);
    ~ChannelEditorPage() override;

    ChannelEditorStateHolder *holder() const { return holder_.get(); }
    QString pageTitle() const;
    AppTextField *titleField() const { return title_; }
    AppTextField *descriptionField() const { return description_; }
    AppTextField *linkField() const { return link_; }
    QWidget *validityRow() const { return validity_; }
    // The text the validity row shows now.
    AppText *validityText() const;
    QList<AppButton *> actionButtons() const { return actions_; }
    QWidget *content() const { return content_; }
    MediaUploadTile *pictureTile() const { return tile_; }
    // The line under an empty picture that says how to choose one.
    AppText *pictureHint() const { return pictureHint_; }
    SheetRoute *confirmation() const { return confirm_; }

    void pickChannelImage();
    void askToDelete();

private:
    void stateChanged();
    void build(const ChannelEditorState &s);
    void showValidity(const ChannelEditorState &s);
    void showPictureHint();

    std::unique_ptr<ChannelEditorStateHolder> holder_;
    ChannelPageHooks hooks_;
    QWidget *scaffold_ = nullptr;
    QWidget *content_ = nullptr;
    QVBoxLayout *column_ = nullptr;
    QWidget *body_ = nullptr;
    AppTextField *title_ = nullptr;
    AppTextField *description_ = nullptr;
    AppTextField *link_ = nullptr;
    QWidget *validity_ = nullptr;
    IconView *validityIcon_ = nullptr;
    AppText *validText_ = nullptr;
    AppText *invalidText_ = nullptr;
    MediaUploadTile *tile_ = nullptr;
    AppText *pictureHint_ = nullptr;
    MediaItemRef picture_;
    QList<AppButton *> actions_;
    QPointer<SheetRoute> confirm_;
    bool built_ = false;
    bool builtForChannel_ = false;
    bool left_ = false;
};

class ChannelSettingsPage : public QWidget {
    Q_OBJECT
public:
    ChannelSettingsPage(ChannelServices services, QWidget *parent = nullptr);
    ~ChannelSettingsPage() override;

    ChannelSettingsStateHolder *holder() const { return holder_.get(); }
    AppSwitch *nearbySwitch() const { return switch_; }
    AppButton *saveButton() const { return save_; }
    QWidget *content() const { return content_; }

private:
    void stateChanged();

    std::unique_ptr<ChannelSettingsStateHolder> holder_;
    QWidget *content_ = nullptr;
    AppSwitch *switch_ = nullptr;
    AppButton *save_ = nullptr;
    bool left_ = false;
};

// (width − 700) / 2 on each side of a window wider than 700, else none.
int sideSpaceFor(int width);

}  // namespace kelvaro::channel
