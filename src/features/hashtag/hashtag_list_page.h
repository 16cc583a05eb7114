#pragma once
// The hashtag list screen (route `hashtag`, title "برچسب ها"): the search field, one HashtagRow
// per shown label and the plus button; a state with status edit opens the name dialog instead of
// redrawing.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "features/hashtag/hashtag_list_holder.h"

namespace kelvaro {
class SearchDialog;
class VocabularyListBody;
}  // namespace kelvaro

namespace kelvaro::hashtag {

class HashtagListPage : public QWidget {
    Q_OBJECT
public:
    HashtagListPage(sync::LocalStore &local, std::unique_ptr<HashtagListHolder> holder, QWidget *parent = nullptr);
    ~HashtagListPage() override;

    HashtagListHolder *holder() const { return holder_.get(); }
    VocabularyListBody *body() const { return body_; }
    HashtagRowList *list() const { return list_; }
    SearchDialog *openNameDialog(std::optional<int> index);
    SearchDialog *lastDialog() const { return dialog_; }

private:
    void render();

    std::unique_ptr<HashtagListHolder> holder_;
    VocabularyListBody *body_ = nullptr;
    HashtagRowList *list_ = nullptr;
    QPointer<SearchDialog> dialog_;
};

}  // namespace kelvaro::hashtag
