#pragma once
// What the listing sheets ask of the service and the store, kept out of their views: the
// services a sheet's model calls, the stored cities to choose from, the account read again after
// the identity check, and the stored file of the public-link panel. Without the hub or the store
// a sheet is given nothing and nothing is called.
//
//   const ListingHolder holder(&hub, &local, &myChannel);
//   if (holder.connect(*editor)) loadListingEditor(editor);

#include <memory>
#include <optional>
#include <vector>

#include "data/db/entities.h"
#include "data/sync/account_scope.h"
#include "features/shared/listing/listing_sheets.h"

namespace kelvaro {

class ApiHub;
struct PublicDistrictPicker;

class ListingHolder {
public:
    ListingHolder(ApiHub *hub, sync::LocalStore *local, std::optional<Channel> *myChannel)
        : hub_(hub), local_(local), myChannel_(myChannel) {}

    // The hub and the store are both there.
    bool reaches() const { return hub_ != nullptr && local_ != nullptr; }
    // The editor's listing service, and for a channel post its channel; false (none given) when
    // the holder does not reach them.
    bool connect(ListingEditor &editor) const;
    void connect(PrivateLinkSheetModel &sheet) const;
    void connect(PublicDistrictPicker &picker) const;

    std::vector<db::City> cities() const;
    // The account as stored now (not the cached one); none without a store.
    std::optional<sync::AccountScope> storedAccount() const;
    // The panel's file by local id and its link; false without a store.
    bool load(PublicLinkPanelModel &panel, db::Id fileId, const QString &siteAddress) const;
    // The panel's file taken off the user's own channel (not awaited); nothing without the hub
    // and the store.
    void withdraw(std::shared_ptr<PublicLinkPanelModel> panel) const;

private:
    ApiHub *hub_ = nullptr;
    sync::LocalStore *local_ = nullptr;
    std::optional<Channel> *myChannel_ = nullptr;
};

}  // namespace kelvaro
