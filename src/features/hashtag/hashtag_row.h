#pragma once
// The hashtag page's list below its search field: one HashtagRow per shown hashtag with the
// count of its files, a tap opening them, and edit and delete behind the menu. The rows tell the
// page through callbacks, which are its state holder's events (HashtagListHolder::rowCallbacks).

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/widgets/app_sheet.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/vocabulary_row.h"
#include "data/db/entities.h"

class QScrollArea;

namespace kelvaro {

class SheetRoute;

struct HashtagListCallbacks {
    // The list holder's SetHashtagFileCount, EditHashtag and DeleteHashtag.
    std::function<void(std::uint64_t count, db::Id hashtagId)> onCounted;
    std::function<void(int position)> onEdit;
    std::function<void(int position)> onDelete;
    // The label's files the row shows; none: no count.
    std::function<std::uint64_t(const db::Hashtag &hashtag)> count;
};

class HashtagRow : public VocabularyRow {
    Q_OBJECT
public:
    HashtagRow(db::Hashtag hashtag, int position, OneOpenRow *openRow, const HashtagListCallbacks *callbacks,
               QWidget *parent = nullptr);

    const db::Hashtag &hashtag() const { return hashtag_; }
    SheetRoute *lastSheet() const { return sheet_; }
    void requestEdit();
    void confirmDelete();
    // Opens the hashtag's files in the file list page.
    void openFiles();

private:
    db::Hashtag hashtag_;
    int position_;
    const HashtagListCallbacks *callbacks_;
    QPointer<SheetRoute> sheet_;
};

class HashtagRowList : public QWidget {
    Q_OBJECT
public:
    explicit HashtagRowList(HashtagListCallbacks callbacks, QWidget *parent = nullptr);
    // New rows for the shown list: menus closed, counts taken again.
    void setHashtags(std::vector<db::Hashtag> shown);
    QList<HashtagRow *> rows() const;

private:
    HashtagListCallbacks callbacks_;
    OneOpenRow openRow_;
    QWidget *rows_ = nullptr;
    QScrollArea *scroll_ = nullptr;
};

}  // namespace kelvaro
