#pragma once
// What the sharing and channel sheets of a property file show and do, without their widgets:
// the public-ad editor and its twin, the channel post editor (working values, the five steps,
// the timed notice), the private-link sheet and the public-link panel. A sheet owns its model
// through a shared pointer, redraws in `update`, and clears `mounted` when it goes; every step
// after a wait checks `mounted` before it touches the model's screen.
//
//   auto editor = std::make_shared<ListingEditor>();
//   editor->kind = ListingEditorKind::channelPost; editor->fileId = serverId; ...
//   loadListingEditor(editor);          // on open
//   listingForward(editor);             // the forward button

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/db/entities.h"
#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"
#include "data/sync/channel_service.h"
#include "data/sync/public_listing.h"

namespace kelvaro {

inline const QString kChooseDistrictNotice = QStringLiteral("لطفا محله فایل را انتخاب کنید.");

enum class ListingEditorKind { publicAd, channelPost };

struct ListingEditor {
    ListingEditorKind kind = ListingEditorKind::publicAd;
    // The file's server id; "" when it has none.
    QString fileId;
    std::optional<db::City> city;
    std::optional<sync::PublicDistrict> district;
    std::vector<QString> media;
    QString description;
    bool showOnMap = false;
    std::optional<sync::ListingPoint> point;
    bool loaded = false;
    bool busy = false;
    bool noticeShown = false;
    QString notice;
    int step = 0;
    bool mounted = true;

    std::shared_ptr<sync::PublicListingService> listing;
    // The channel post's sender; the post goes to its user's own channel.
    std::shared_ptr<sync::ChannelService> channel;

    // The screen's redraw after a change of the values.
    std::function<void()> update;
    // The pages move to `step` (animated over pageMoveMs).
    std::function<void(int step)> movePage;
    // The editor's dialog closes.
    std::function<void()> close;
    // Left forward from the last step, or by back on it.
    std::function<void()> onFinished;
    // Left by back on the first step.
    std::function<void()> onLeftAtStart;

    int noticeMs = 3000;
    int settleMs = 200;
    int pageMoveMs = 300;
    // Only the latest notice hides itself.
    int noticeSerial = 0;
};

inline constexpr int kListingLastStep = 4;

// The listing read into the editor: district, map point (missing coordinates 0), media, description,
// show-on-map when a point exists; then loaded. Without an answer the editor stays unloaded.
QCoro::Task<> loadListingEditor(std::shared_ptr<ListingEditor> editor);
// The city the editor opens with: the managing account's city, none without one.
void presetListingCity(ListingEditor &editor, const sync::AccountScope &scope);
// Another city clears the chosen district.
void chooseListingCity(ListingEditor &editor, const db::City &city);
void chooseListingDistrict(ListingEditor &editor, const sync::PublicDistrict &district);
// The public-district picker's city: the chosen city's server id, "" without one.
QString listingCityId(const ListingEditor &editor);
// The forward action of the step shown: 0 → 1 with a city and a district (else the notice),
// 1 → 2, 2 → 3, 3 → the save or the post, 4 → closes and finishes.
QCoro::Task<> listingForward(std::shared_ptr<ListingEditor> editor);
// The back action: 0 closes (and onLeftAtStart), 4 closes and finishes, else one step back.
void listingBack(ListingEditor &editor);
// The public-ad editor's save and the channel post: busy; the request; busy cleared. An answer
// moves to step 4 after settleMs; a failure stays on step 3.
QCoro::Task<> saveListing(std::shared_ptr<ListingEditor> editor);
// The notice "لطفا محله فایل را انتخاب کنید." for noticeMs, busy cleared.
QCoro::Task<> showTimedListingNotice(std::shared_ptr<ListingEditor> editor);

// The private-link sheet "لینک اختصاصی".
struct PrivateLinkSheetModel {
    QString fileId;
    // site + "p/" + the code, once one came.
    QString link;
    bool mounted = true;
    QString siteAddress;
    std::shared_ptr<sync::PublicListingService> listing;
    std::function<void()> update;
    std::function<void()> close;
    // Opens the public-ad editor of the same file with its two completion actions.
    std::function<void(std::function<void()> onFinished, std::function<void()> onLeftAtStart)> openAdEditor;
};

// site + "p/" + the code as one segment.
QString privateLinkText(const QString &siteAddress, const QString &code);
// Listed (its public info names a district): the link is asked for at once; else the ad editor
// opens, finishing asks for the link and leaving it at its start closes this sheet.
QCoro::Task<> openPublicListing(std::shared_ptr<PrivateLinkSheetModel> sheet);
// A code that comes back becomes the link; none changes nothing.
QCoro::Task<> requestPublicLink(std::shared_ptr<PrivateLinkSheetModel> sheet);
// The link removed on the service, then the sheet closes.
QCoro::Task<> removePublicLinkAndClose(std::shared_ptr<PrivateLinkSheetModel> sheet);

// The public-link panel "لینک عمومی".
struct PublicLinkPanelModel {
    std::optional<db::FileItem> item;
    bool published = false;
    QString link;
    bool mounted = true;
    std::function<void()> update;
};

// site + the channel's link + "/" + the file's code text, each part one segment; "" when the
// channel has no link or the file no automatic code.
QString publicLinkText(const QString &siteAddress, const QString &channelLink, const db::FileItem &item);
// The stored file by local id; published exactly when its AdStatus is published.
void loadPublicLinkPanel(PublicLinkPanelModel &panel, const sync::FileRepository &files, db::Id localId,
                         const std::optional<Channel> &myChannel, const QString &siteAddress);

// The panel's file taken off the user's own channel; when the service agreed the panel shows it
// unpublished. No channel or no server id sends nothing and says so.
QCoro::Task<> withdrawFileFromChannel(std::shared_ptr<PublicLinkPanelModel> panel, sync::ChannelService &channel);

}  // namespace kelvaro
