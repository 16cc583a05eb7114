#pragma once
// The hashtag list screen's state holder: the account's labels with a search over them, adding
// and renaming through the name dialog, deleting (a label that files carry leaves those files),
// and the changes other devices make, heard under the page key "hashtag_page".

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "common/screen_lifecycle.h"
#include "common/state_holder.h"
#include "features/hashtag/hashtag_row.h"
#include "features/shared/vocabulary_list_holder.h"

namespace kelvaro::sync {
class HashtagService;
}  // namespace kelvaro::sync

namespace kelvaro::hashtag {

using vocabulary::VocabularyListStatus;
using HashtagListState = vocabulary::VocabularyListState<db::Hashtag>;

inline const QString kHashtagNameTaken = QStringLiteral("برچسبی با این عنوان قبلا تعریف شده است!");

struct LoadHashtags {};
struct SearchHashtags {
    QString text;
};
struct SetHashtagFileCount {
    std::uint64_t count = 0;
    db::Id hashtagId = 0;
};
struct SubmitHashtagName {
    QString title;
    std::optional<int> index;
};
// The name dialog has closed, whichever way.
struct HashtagNameDialogClosed {};
struct EditHashtag {
    int index = -1;
};
struct DeleteHashtag {
    int index = -1;
};
struct HashtagChanged {
    Json notification;
};

class HashtagListHolder
    : public vocabulary::VocabularyListHolder<HashtagListHolder, db::Hashtag, LoadHashtags,
                                              SearchHashtags, SetHashtagFileCount, SubmitHashtagName,
                                              EditHashtag, HashtagNameDialogClosed, DeleteHashtag, HashtagChanged> {
public:

    HashtagListHolder(std::shared_ptr<sync::HashtagService> service, EventEmitter &emitter, Toast toast = {});
    ~HashtagListHolder() override;

    HashtagListCallbacks rowCallbacks();

    void handle(const LoadHashtags &);
    void handle(const SearchHashtags &e);
    void handle(const SetHashtagFileCount &e);
    QCoro::Task<> handle(const SubmitHashtagName &e);
    void handle(const EditHashtag &e);
    void handle(const HashtagNameDialogClosed &);
    QCoro::Task<> handle(const DeleteHashtag &e);
    void handle(const HashtagChanged &e);

private:
    std::shared_ptr<sync::HashtagService> service_;
};

}  // namespace kelvaro::hashtag
