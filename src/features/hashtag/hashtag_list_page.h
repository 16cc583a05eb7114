#pragma once
// The hashtag list screen (route `hashtag`, title "برچسب ها"): the vocabulary page with one
// HashtagRow per shown label.

#include <memory>

#include "features/hashtag/hashtag_list_holder.h"
#include "features/shared/vocabulary_page.h"

namespace kelvaro::hashtag {

class HashtagListPage : public vocabulary::VocabularyPage<HashtagListHolder, HashtagRowList> {
    Q_OBJECT
public:
    explicit HashtagListPage(std::unique_ptr<HashtagListHolder> holder, QWidget *parent = nullptr);
};

}  // namespace kelvaro::hashtag
