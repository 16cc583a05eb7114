#include "features/hashtag/hashtag_list_page.h"

#include "common/widgets/search_dialog.h"
#include "common/widgets/search_field.h"
#include "features/shared/vocabulary_list_page.h"

namespace kelvaro::hashtag {

HashtagListPage::HashtagListPage(sync::LocalStore &local, std::unique_ptr<HashtagListHolder> holder,
                                 QWidget *parent)
    : QWidget(parent), holder_(std::move(holder)) {
    setObjectName(QStringLiteral("hashtagListPage"));
    list_ = new HashtagRowList(local, holder_->rowCallbacks());
    HashtagListHolder *h = holder_.get();
    body_ = new VocabularyListBody(
        list_, [h](const QString &text) { h->add(SearchHashtags{text}); },
        [this] { openNameDialog(std::nullopt); });
    fillWithVocabularyPage(this, QStringLiteral("برچسب ها"), AppIcon::poundBox, body_);
    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { render(); });
    render();
}

HashtagListPage::~HashtagListPage() {
    if (holder_) holder_->closePage();
}

SearchDialog *HashtagListPage::openNameDialog(std::optional<int> index) {
    const HashtagListState &s = holder_->state();
    if (index && (*index < 0 || *index >= int(s.shown.size()))) return nullptr;
    QPointer<HashtagListHolder> guard(holder_.get());
    SearchField field(
        QStringLiteral("نام برچسب"),
        [guard, index](const QString &text) {
            if (guard) guard->add(SubmitHashtagName{text, index});
        },
        QStringLiteral("برچسب جدید"));
    field.icon = AppIcon::poundBox;
    field.iconSize = 25;
    field.startingText = index ? s.shown[std::size_t(*index)].title.value_or(QString()) : QString();
    dialog_ = field.show(this);
    // A rename that ends without a saved name (refused as taken, or dismissed) leaves the edit
    // state behind; without this the same row's pencil would open nothing until the page reopens.
    if (dialog_) {
        connect(dialog_, &ModalRoute::finished, this, [guard] {
            if (guard) guard->add(HashtagNameDialogClosed{});
        });
    }
    return dialog_;
}

void HashtagListPage::render() {
    const HashtagListState &s = holder_->state();
    if (s.status == VocabularyListStatus::edit) {
        openNameDialog(s.selectedIndex);
        return;
    }
    list_->setHashtags(s.shown);
}

}  // namespace kelvaro::hashtag
