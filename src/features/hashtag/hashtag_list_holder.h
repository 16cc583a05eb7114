#pragma once
// The hashtag list screen's state holder: the vocabulary list over the account's labels, where a
// deleted label also leaves the files that carry it, heard under the page key "hashtag_page".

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
class LocalStore;
}  // namespace kelvaro::sync

namespace kelvaro::hashtag {

using vocabulary::VocabularyListStatus;
using HashtagListState = vocabulary::VocabularyListState<db::Hashtag>;

inline const QString kHashtagNameTaken = QStringLiteral("برچسبی با این عنوان قبلا تعریف شده است!");

using LoadHashtags = vocabulary::LoadRows<db::Hashtag>;
using SearchHashtags = vocabulary::SearchRows<db::Hashtag>;
using SetHashtagFileCount = vocabulary::SetRowFileCount<db::Hashtag>;
using SubmitHashtagName = vocabulary::SubmitRowName<db::Hashtag>;
using HashtagNameDialogClosed = vocabulary::NameDialogClosed<db::Hashtag>;
using EditHashtag = vocabulary::EditRow<db::Hashtag>;
using DeleteHashtag = vocabulary::DeleteRow<db::Hashtag>;
using HashtagChanged = vocabulary::RowsChanged<db::Hashtag>;

// The files carrying the hashtag its row counts: hashtag_ref = its server id, the recycle bin too.
std::uint64_t countHashtagFiles(sync::LocalStore &local, const db::Hashtag &hashtag);

class HashtagListHolder
    : public vocabulary::VocabularyListHolder<HashtagListHolder, db::Hashtag, sync::HashtagService> {
    using Base = vocabulary::VocabularyListHolder<HashtagListHolder, db::Hashtag, sync::HashtagService>;
    friend Base;

public:
    HashtagListHolder(sync::LocalStore &local, std::shared_ptr<sync::HashtagService> service, EventEmitter &emitter,
                      Toast toast = {});

    HashtagListCallbacks rowCallbacks();

private:
    static constexpr const char *kNotifyKey = notify::kHashtag;
    static inline const QString kNameTakenText = kHashtagNameTaken;

    static std::vector<db::Hashtag> loadAll(const sync::HashtagService &service);
    static bool nameTaken(const sync::HashtagService &service, const QString &title);
    static QCoro::Task<std::optional<db::Hashtag>> save(sync::HashtagService &service, QString title,
                                                        std::optional<QString> serverId);
    static std::optional<db::Hashtag> lookup(const sync::HashtagService &service, const QString &serverId);
    static QCoro::Task<bool> remove(sync::HashtagService &service, QString serverId);
    // The files carrying the label lose it.
    static void removed(sync::HashtagService &service, const QString &serverId);

    sync::LocalStore *local_;
};

}  // namespace kelvaro::hashtag
