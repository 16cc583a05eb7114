// What a card reads from the store through its holder: the file read again, with its pair's
// visit result on a related-files list, and nothing without a store or a stored file.

#include <gtest/gtest.h>

#include "features/shared/file_card_holder.h"
#include "file_card_fixture.h"

namespace kelvaro::test {
namespace {

class FileCardHolderTest : public FileCardTest {};

TEST_F(FileCardHolderTest, ReadAgainTakesTheStoredFileAndOnARelatedListItsPairsResult) {
    FileItem offer = storedFile(1, 50);
    const FileItem request = storedFile(5, 50);
    MatchTag tag;
    tag.propertyFileId = *offer.file.serverId;
    tag.requestFileId = *request.file.serverId;
    tag.propertyType = 50;
    setMatchTagResult(tag, 2);
    box<MatchTag>().put(tag);
    File changed = offer.file;
    changed.label = 3;
    box<File>().put(changed);

    const FileCardHolder cards(local.get());
    FileListState plain = listState();
    const std::optional<FileItem> again = cards.readAgain(offer, plain);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->file.label, 3);
    EXPECT_FALSE(again->visitResult);

    FileListState related = listState(FileListPageType::match);
    related.matchSource = request;
    const std::optional<FileItem> paired = cards.readAgain(offer, related);
    ASSERT_TRUE(paired);
    EXPECT_EQ(paired->visitResult, VisitResult::visited);

    // Gone from the store, or no store at all: nothing to take.
    box<File>().remove(offer.file.id);
    EXPECT_FALSE(cards.readAgain(offer, related));
    EXPECT_FALSE(FileCardHolder(nullptr).readAgain(request, plain));
    EXPECT_FALSE(FileCardHolder(nullptr).countMatches(request.file));
}

}  // namespace
}  // namespace kelvaro::test
