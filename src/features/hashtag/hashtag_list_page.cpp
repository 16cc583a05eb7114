/*
 * Supplies the hashtag texts and icons to the shared vocabulary page, along with the function that
 * fills its row list.
 */
#include "features/hashtag/hashtag_list_page.h"

namespace kelvaro::hashtag {

namespace {

vocabulary::VocabularyPageLooks hashtagLooks() {
    vocabulary::VocabularyPageLooks l;
    l.objectName = QStringLiteral("hashtagListPage");
    l.title = QStringLiteral("برچسب ها");
    l.icon = AppIcon::poundBox;
    l.nameHint = QStringLiteral("نام برچسب");
    l.newTitle = QStringLiteral("برچسب جدید");
    l.nameIcon = AppIcon::poundBox;
    return l;
}

}  // namespace

// The filler passes on the state's shown rows, so row positions count within that list and not
// within all hashtags.
HashtagListPage::HashtagListPage(std::unique_ptr<HashtagListHolder> holder, QWidget *parent)
    : VocabularyPage(hashtagLooks(), std::move(holder),
                     [](HashtagRowList &list, const HashtagListState &s) { list.setHashtags(s.shown); }, parent) {}

}  // namespace kelvaro::hashtag
