// The listing sheets' holder over a real store: the services it gives each sheet, the stored
// values it reads for them, and nothing given or read when it does not reach the store.

#include "listing_sheet_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

class ListingHolderTest : public ListingSheetTest {};

TEST_F(ListingHolderTest, GivesEachSheetItsServicesAndItsStoredValues) {
    const ListingHolder holder(&hub, &local, &myChannel);
    ListingEditor ad;
    ASSERT_TRUE(holder.connect(ad));
    EXPECT_TRUE(ad.listing);
    EXPECT_FALSE(ad.channel);
    ListingEditor post;
    post.kind = ListingEditorKind::channelPost;
    ASSERT_TRUE(holder.connect(post));
    EXPECT_TRUE(post.listing && post.channel);

    ASSERT_EQ(holder.cities().size(), 1u);
    EXPECT_EQ(holder.cities().front().title, QStringLiteral("تهران"));
    // The account as stored now: the identity check stores it and the action goes on.
    ASSERT_TRUE(holder.storedAccount()->account.identityVerified.value_or(false));
    db::User changed = account;
    changed.identityVerified = false;
    sync::saveEntityWithRelations(users(), changed);
    const std::optional<sync::AccountScope> stored = holder.storedAccount();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->account.identityVerified.value_or(false));

    const ListingHolder unreached(&hub, nullptr, &myChannel);
    ListingEditor bare;
    EXPECT_FALSE(unreached.connect(bare));
    EXPECT_FALSE(bare.listing);
    EXPECT_TRUE(unreached.cities().empty());
    EXPECT_FALSE(unreached.storedAccount());
    PublicLinkPanelModel panel;
    EXPECT_FALSE(unreached.load(panel, 1, QStringLiteral("https://site/")));
}

}  // namespace
