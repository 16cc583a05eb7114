#pragma once
// The five-step sheet over a ListingEditor: the file's city and public district, the photos the
// listing shows, the area on the map, the public description and the done page. The public-ad
// editor saves the listing as its last call; the channel post is the same sheet posting the file
// to the user's channel. Both open from a file card and from the link sheets.
//
//   auto ad = makeAdEditorSheet(scope, item, [] { /* saved and left */ }, [] { /* left at start */ });
//   openAdEditor(ad, from, services);
//
//   auto sheet = std::make_shared<ChannelPostSheet>();
//   initChannelPostDialog(*sheet, item, [] { /* posted and left */ }, scope);
//   showChannelPostDialog(sheet, from, services);

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "common/widgets/map/map_controller.h"
#include "features/shared/listing/listing_holder.h"
#include "features/shared/listing/listing_sheets.h"
#include "features/shared/screen_context.h"

class QScrollArea;
class QVariantAnimation;

namespace kelvaro {

class AppButton;
class AppSwitch;
class AppText;
class AppTextField;
class GradientDivider;
class IconView;
class LoadingIndicator;
class LocationPreviewMap;
class ReadOnlyTextBox;
class SearchDialog;
class Tappable;

// What the listing sheets reach beyond the editor's values.
struct ListingSheetServices {
    ApiHub *hub = nullptr;
    sync::LocalStore *local = nullptr;
    // The signed-in user's own channel as last fetched.
    std::optional<Channel> *myChannel = nullptr;
    // The identity check before a post, and the ad editor of a file already on the channel.
    ScreenDialogs dialogs;
};

// The holder of these services' calls and store reads.
inline ListingHolder listingHolder(const ListingSheetServices &services) {
    return ListingHolder(services.hub, services.local, services.myChannel);
}

inline const QString kListingNoPicturesText = QStringLiteral("برای این فایل تصویری ثبت نشده است.");
inline const QString kChannelPostDone = QStringLiteral("فایل با موفقیت به کانال ارسال شد.");
inline const QString kPublicAdDone = QStringLiteral("مشخصات آگهی با موفقیت ویرایش شد.");
inline const QString kDraftFileToast = QStringLiteral("این فایل پیش نویس است!");
inline const QString kChooseAreaLabel = QStringLiteral("انتخاب محدوده");

// The dialog holding the content takes the content's new height.
void fitDialog(QWidget *content);

// The preview's centre without a chosen point: the account's stored location, else Tehran.
MapPoint listingPreviewCentre(const ListingEditor &editor, const sync::AccountScope &scope);

class ListingEditorView : public QWidget {
    Q_OBJECT
public:
    ListingEditorView(std::shared_ptr<ListingEditor> editor, std::optional<db::FileItem> item,
                      sync::AccountScope scope, ListingSheetServices services, QWidget *parent = nullptr);
    ~ListingEditorView() override;

    // Redraws from the editor's values.
    void refresh();
    ListingEditor &editor() const { return *editor_; }
    // The page in view (mid-slide: the target).
    int shownPage() const { return target_; }
    // Where the slide is: the page index once it has settled.
    double pagePosition() const { return position_; }

    AppButton *mainButton() const { return main_; }
    Tappable *backButton() const { return back_; }
    AppText *titleView() const { return title_; }
    AppButton *cityButton() const { return city_; }
    AppButton *districtButton() const { return district_; }
    QList<Tappable *> documentCells() const { return cells_; }
    AppSwitch *mapSwitch() const { return switch_; }
    Tappable *mapSwitchRow() const { return switchRow_; }
    AppButton *chooseAreaButton() const { return chooseArea_; }
    LocationPreviewMap *preview() const { return preview_; }
    Tappable *copyTextButton() const { return copyText_; }
    AppTextField *descriptionField() const { return description_; }
    AppText *noticeView() const { return notice_; }
    LoadingIndicator *loadingRing() const { return loading_; }
    LoadingIndicator *busyRing() const { return busy_; }
    AppText *doneText() const { return doneText_; }

    // The widget the sheet was opened from: the map page opens in its navigator.
    void setOpener(QPointer<QWidget> opener) { opener_ = std::move(opener); }

    // The map page's answer: a point moves the preview there at zoom 14; anything else nothing.
    void applyMapResult(const QVariant &result);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildDistrictPage();
    QWidget *buildMediaPage();
    QWidget *buildMapPage();
    QWidget *buildDescriptionPage();
    QWidget *buildDonePage();
    void slideTo(int step);
    void placePages(double position);
    void pressMain();
    void pressBack();
    void chooseCity();
    void chooseDistrict();
    void chooseArea();
    void setShowOnMap(bool on);

    std::shared_ptr<ListingEditor> editor_;
    std::optional<db::FileItem> item_;
    sync::AccountScope scope_;
    ListingSheetServices services_;
    std::shared_ptr<MapController> map_;
    QPointer<QWidget> opener_;

    IconView *icon_;
    AppText *title_;
    Tappable *back_;
    LoadingIndicator *loading_;
    QWidget *body_;
    QWidget *pager_;
    QWidget *pages_[5] = {};
    AppButton *main_;
    LoadingIndicator *busy_;
    AppText *notice_;
    AppButton *city_ = nullptr;
    AppButton *district_ = nullptr;
    QList<Tappable *> cells_;
    QList<QWidget *> marks_;
    AppSwitch *switch_ = nullptr;
    Tappable *switchRow_ = nullptr;
    AppButton *chooseArea_ = nullptr;
    LocationPreviewMap *preview_ = nullptr;
    Tappable *copyText_ = nullptr;
    AppTextField *description_ = nullptr;
    AppText *doneText_ = nullptr;
    QVariantAnimation *slide_;
    double position_ = 0;
    int target_ = 0;
    bool centred_ = false;
};

// Opens the sheet's dialog: 550 wide, no header or divider of the dialog's own, closed by a tap
// outside (then nothing is called). The editor's city, services and callbacks are set before.
SearchDialog *showListingEditorDialog(std::shared_ptr<ListingEditor> editor, std::optional<db::FileItem> item,
                                      sync::AccountScope scope, ListingSheetServices services, QWidget *context);

// The sheet editing one file's public listing.
struct AdEditorSheet {
    std::shared_ptr<ListingEditor> editor;
    std::optional<db::FileItem> item;
    sync::AccountScope scope;
    // Left from the done page (forward or back).
    std::function<void()> done;
    // Left by back on the first page, or while still loading.
    std::function<void()> cancel;
    QPointer<SearchDialog> dialog;
};

// Fresh values: page 0, no notice, the switch off, not loaded, no media.
std::shared_ptr<AdEditorSheet> makeAdEditorSheet(sync::AccountScope scope, std::optional<db::FileItem> item,
                                                 std::function<void()> done = {},
                                                 std::function<void()> cancel = {});
// The managing account's city, the stored listing read (not awaited) and the dialog opened: 550
// wide, no header of the dialog's own; a tap outside ends it and neither callback runs.
SearchDialog *openAdEditor(std::shared_ptr<AdEditorSheet> sheet, QWidget *context, ListingSheetServices services);
// The sheet's pages slide to the page (300 ms).
void goToAdEditorPage(AdEditorSheet &sheet, int page);

// The sheet posting one file to the user's own channel.
struct ChannelPostSheet {
    std::shared_ptr<ListingEditor> editor;
    std::optional<db::FileItem> item;
    sync::AccountScope scope;
    std::function<void()> done;
    QPointer<SearchDialog> dialog;
};

// Fresh values: step 0, no notice, the switch off, not loaded, no media; the done callback runs
// when the user leaves the done page.
void initChannelPostDialog(ChannelPostSheet &sheet, std::optional<db::FileItem> item, std::function<void()> done,
                           sync::AccountScope scope);
// The managing account's city, the stored listing read (not awaited) and the dialog opened.
SearchDialog *showChannelPostDialog(std::shared_ptr<ChannelPostSheet> sheet, QWidget *context,
                                    ListingSheetServices services);
// The sheet's pages slide to the step (300 ms).
void showChannelPostStep(ChannelPostSheet &sheet, int page);

// The file card's send-to-channel action: without a channel the toast "اطلاعات کانال شما ناقص
// است.", a draft the draft toast; an unverified account first passes the identity check, then
// the action runs again; else the channel post sheet, whose leaving its done page runs `done`.
void postFileToChannel(QWidget *from, const db::FileItem &item, const sync::AccountScope &scope,
                       ListingSheetServices services, std::function<void()> done);

}  // namespace kelvaro
