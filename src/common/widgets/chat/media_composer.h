#pragma once
// The media composer of the thread pages: a framed dialog 550 wide with the picked picture or
// video in an upload tile (300 high), and the caption box with its send button. Sending
// uploads the tile's item (the button stays grey meanwhile), then closes the dialog and hands
// the address and the caption on. A failed upload leaves the dialog open with the button
// enabled again; a dialog closed during the upload sends nothing.
//
//   MediaSendDialog d;
//   d.path = picked;
//   d.upload = [media](MediaUploadLinkRef link) { return uploadMediaItem(media, link, {}); };
//   d.onSent = [](const QString &address, const QString &caption) { ... };
//   showMediaSendDialog(std::move(d), page);

#include <QCoro/QCoroTask>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "common/image_loader.h"
#include "common/media_upload_link.h"
#include "common/widgets/small_controls.h"

namespace kelvaro {

class MediaUploadTile;
class SearchDialog;

struct MediaSendDialog {
    QString path;
    // Uploads the item the link's tile holds; gives its address, or none on failure.
    std::function<QCoro::Task<std::optional<QString>>(MediaUploadLinkRef link)> upload;
    std::function<void(const QString &address, const QString &caption)> onSent;
    // The upload kind the tile reports (the app's media kind 2 by default).
    int uploadKind = 2;
    ImageLoader loadImage;
};

inline constexpr double kMediaComposerWidth = 550;
inline constexpr int kMediaComposerTileHeight = 300;

// The send icon of the caption box: greyed and deaf to taps while disabled.
class ComposerSendButton : public Tappable {
    Q_OBJECT
public:
    explicit ComposerSendButton(QWidget *parent = nullptr);
    void setSendEnabled(bool enabled);
    bool isSendEnabled() const { return enabled_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool enabled_ = true;
};

// The dialog's body; the dialog only frames it.
class MediaComposerView : public QWidget {
    Q_OBJECT
public:
    explicit MediaComposerView(MediaSendDialog dialog, QWidget *parent = nullptr);
    // A transfer still running stops with the view.
    ~MediaComposerView() override;

    MediaUploadTile *tile() const { return tile_; }
    QPlainTextEdit *captionField() const { return caption_; }
    ComposerSendButton *sendButton() const { return send_; }
    QWidget *captionBox() const { return box_; }
    bool isUploading() const { return uploading_; }
    const MediaItemRef &item() const { return item_; }

    // The send button's action.
    void send();

private:
    QCoro::Task<> upload(QString caption);

    MediaSendDialog dialog_;
    MediaItemRef item_;
    MediaUploadLinkRef link_;
    MediaUploadTile *tile_;
    QWidget *box_;
    QPlainTextEdit *caption_;
    ComposerSendButton *send_;
    bool uploading_ = false;
};

SearchDialog *showMediaSendDialog(MediaSendDialog dialog, QWidget *context);

}  // namespace kelvaro
