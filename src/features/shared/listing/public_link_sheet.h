#pragma once
// The link dialogs of a file. "لینک عمومی": the channel's picture, the button that posts the file
// to the channel (or edits the listing of a file already there) and, once it is there, the
// file's public link with share, preview, copy and removal. "لینک اختصاصی": the file's private
// link on the web site, made once the listing names a public district, with the listing's
// editor, share, copy and removal.
//
//   openPublicLinkPanel(detailsPage, currentItem, scope, services, config::siteAddress());
//   openPrivateLinkDialog(detailsPage, currentItem, scope, services, config::siteAddress());

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "features/shared/listing/listing_editor_sheet.h"

namespace kelvaro {

class AppButton;
class AppText;
class ProfilePicture;
class SearchDialog;

inline const QString kChannelAssetPicture = QStringLiteral("assets/image/general/img_channel.png");
inline const QString kRemoveFromChannelMessage =
    QStringLiteral("در صورت تایید فایل  از لیست کانال حذف خواهد شد.");
inline const QString kRemovePrivateLinkMessage =
    QStringLiteral("در صورت تایید لینک اختصاصی این فایل حذف شده و دیگر باز نخواهد شد.");


struct PublicLinkSheet {
    db::Id fileId = 0;
    sync::AccountScope scope;
    ListingSheetServices services;
    QString siteAddress;
    // The stored file, its published flag and its link.
    std::shared_ptr<PublicLinkPanelModel> panel = std::make_shared<PublicLinkPanelModel>();
};

class PublicLinkSheetView : public QWidget {
    Q_OBJECT
public:
    PublicLinkSheetView(std::shared_ptr<PublicLinkSheet> sheet, QWidget *parent = nullptr);
    ~PublicLinkSheetView() override;

    void refresh();
    PublicLinkSheet &sheet() const { return *sheet_; }
    ProfilePicture *picture() const { return picture_; }
    AppButton *detailsButton() const { return details_; }
    QWidget *linkBox() const { return linkBox_; }
    AppText *linkText() const { return link_; }
    AppButton *shareButton() const { return share_; }
    AppButton *previewButton() const { return preview_; }
    AppButton *copyButton() const { return copy_; }
    AppButton *removeButton() const { return remove_; }

private:
    void openDetails();
    void confirmRemoval();

    std::shared_ptr<PublicLinkSheet> sheet_;
    ProfilePicture *picture_;
    AppButton *details_;
    QWidget *linkBox_;
    AppText *link_;
    QWidget *links_;
    AppButton *share_;
    AppButton *preview_;
    AppButton *copy_;
    AppButton *remove_;
};

// Reads the stored file (published flag, link made once here) and opens the dialog: 550 wide,
// the share icon, the title "لینک عمومی", the divider and the close button.
SearchDialog *showPublicLinkDialog(std::shared_ptr<PublicLinkSheet> sheet, QWidget *context);

// The file detail's share entry: without the user's channel only the toast "اطلاعات کانال شما
// ناقص است."; else the dialog for the file.
SearchDialog *openPublicLinkPanel(QWidget *from, const db::FileItem &current, const sync::AccountScope &scope,
                                  ListingSheetServices services, const QString &siteAddress);

// The private link sheet: the site address until the service made the file's link.
struct PrivateLinkSheet {
    db::FileItem item;
    sync::AccountScope scope;
    ListingSheetServices services;
    // The link, the calls and the dialog's close.
    std::shared_ptr<PrivateLinkSheetModel> model = std::make_shared<PrivateLinkSheetModel>();
    QPointer<SearchDialog> dialog;
};

class PrivateLinkSheetView : public QWidget {
    Q_OBJECT
public:
    PrivateLinkSheetView(std::shared_ptr<PrivateLinkSheet> sheet, QWidget *parent = nullptr);
    ~PrivateLinkSheetView() override;

    void refresh();
    PrivateLinkSheet &sheet() const { return *sheet_; }
    AppButton *detailsButton() const { return details_; }
    QWidget *linkBox() const { return linkBox_; }
    AppText *linkText() const { return link_; }
    AppButton *shareButton() const { return share_; }
    AppButton *copyButton() const { return copy_; }
    AppButton *removeButton() const { return remove_; }

private:
    void confirmRemoval();

    std::shared_ptr<PrivateLinkSheet> sheet_;
    AppButton *details_;
    QWidget *linkBox_;
    AppText *link_;
    AppButton *share_;
    AppButton *copy_;
    AppButton *remove_;
};

// The sheet for the file with the link set to the site address; the listing's editor opens from
// it with the same services.
std::shared_ptr<PrivateLinkSheet> makePrivateLinkSheet(const db::FileItem &item, const sync::AccountScope &scope,
                                                       ListingSheetServices services, const QString &siteAddress);
// Opens the dialog "لینک اختصاصی" (550 wide, the share icon, the divider and the close button,
// closed by a tap outside) and starts its load: a listing with a public district asks for the
// link at once; else the listing's editor opens over it, finishing it asks for the link and
// leaving it at its first page closes this dialog too.
SearchDialog *showPrivateLinkDialog(std::shared_ptr<PrivateLinkSheet> sheet, QWidget *context);
// The file detail's "اشتراک لینک اختصاصی".
SearchDialog *openPrivateLinkDialog(QWidget *from, const db::FileItem &item, const sync::AccountScope &scope,
                                    ListingSheetServices services, const QString &siteAddress);

}  // namespace kelvaro
