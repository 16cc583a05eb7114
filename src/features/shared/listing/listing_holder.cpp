/*
 * Builds the services that the listing editor, the private-link sheet and the district picker
 * call, and reads stored data for them. The hub, store and channel pointers are borrowed, so they
 * must stay valid while a holder is used. Paths that need the service check reaches() first, while
 * plain reads need only the store.
 */
#include "features/shared/listing/listing_holder.h"

#include "data/sync/form_choices.h"
#include "data/sync/repositories.h"
#include "features/shared/listing/public_district_picker.h"

namespace kelvaro {

// The kind must be set before this call: a publicAd editor gets no channel service, and switching
// it to channelPost later would leave nothing to post with.
bool ListingHolder::connect(ListingEditor &editor) const {
    if (!reaches()) return false;
    editor.listing = std::make_shared<sync::PublicListingService>(*hub_, *local_);
    if (editor.kind == ListingEditorKind::channelPost) {
        editor.channel = std::make_shared<sync::ChannelService>(*hub_, *local_, myChannel_);
    }
    return true;
}

void ListingHolder::connect(PrivateLinkSheetModel &sheet) const {
    if (reaches()) sheet.listing = std::make_shared<sync::PublicListingService>(*hub_, *local_);
}

void ListingHolder::connect(PublicDistrictPicker &picker) const {
    if (reaches()) picker.service = std::make_shared<sync::PublicDistrictService>(*hub_, *local_);
}

std::vector<db::City> ListingHolder::cities() const {
    return local_ ? sync::storedCities(*local_) : std::vector<db::City>{};
}

std::optional<sync::AccountScope> ListingHolder::storedAccount() const {
    if (local_ == nullptr) return std::nullopt;
    return sync::currentAccount(*local_, false);
}

bool ListingHolder::load(PublicLinkPanelModel &panel, db::Id fileId, const QString &siteAddress) const {
    if (local_ == nullptr) return false;
    loadPublicLinkPanel(panel, local_->entityBox<sync::FileRepository>(), fileId,
                        myChannel_ ? *myChannel_ : std::nullopt, siteAddress);
    return true;
}

void ListingHolder::withdraw(std::shared_ptr<PublicLinkPanelModel> panel) const {
    if (!reaches()) return;
    auto channel = std::make_shared<sync::ChannelService>(*hub_, *local_, myChannel_);
    // The service goes with the call, which may outlive this holder.
    [](std::shared_ptr<PublicLinkPanelModel> panel,
       std::shared_ptr<sync::ChannelService> service) -> QCoro::Task<> {
        // Both pointers are parameters rather than captures because the lambda object dies at the
        // end of this statement, while parameters live in the coroutine frame until the awaited
        // removal is done.
        co_await withdrawFileFromChannel(panel, *service);
    }(std::move(panel), std::move(channel));
}

}  // namespace kelvaro
