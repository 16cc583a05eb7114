#include "features/district/district_list_page.h"

#include <QLineEdit>

#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/search_field.h"
#include "features/shared/vocabulary_list_page.h"

namespace kelvaro::district {

DistrictListPage::DistrictListPage(sync::LocalStore &local, std::unique_ptr<DistrictListHolder> holder,
                                   QWidget *parent)
    : QWidget(parent), holder_(std::move(holder)) {
    setObjectName(QStringLiteral("districtListPage"));
    list_ = new DistrictList(local, holder_->rowCallbacks());
    DistrictListHolder *h = holder_.get();
    body_ = new VocabularyListBody(
        list_, [h](const QString &text) { h->add(SearchDistricts{text}); },
        [this] { openNameDialog(std::nullopt); });
    fillWithVocabularyPage(this, QStringLiteral("محلات"), AppIcon::map, body_);
    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { render(); });
    render();
}

DistrictListPage::~DistrictListPage() {
    if (holder_) holder_->closePage();
}

SearchDialog *DistrictListPage::openNameDialog(std::optional<int> index) {
    const DistrictListState &s = holder_->state();
    if (index && (*index < 0 || *index >= int(s.shown.size()))) return nullptr;
    DistrictListHolder *h = holder_.get();
    QPointer<DistrictListHolder> guard(h);
    SearchField field(
        QStringLiteral("نام محله"),
        [guard, index](const QString &text) {
            if (guard) guard->add(SubmitDistrictName{text, index});
        },
        QStringLiteral("محله جدید"));
    field.icon = AppIcon::mapMarker;
    field.iconSize = 25;
    field.startingText = index ? s.shown[std::size_t(*index)].title.value_or(QString()) : QString();
    dialog_ = field.show(this);
    // A rename that ends without a saved name (refused as taken, or dismissed) leaves the edit
    // state behind; without this the same row's pencil would open nothing until the page reopens.
    if (dialog_) {
        connect(dialog_, &ModalRoute::finished, this, [guard] {
            if (guard) guard->add(DistrictNameDialogClosed{});
        });
    }
    return dialog_;
}

void DistrictListPage::render() {
    const DistrictListState &s = holder_->state();
    if (s.status == VocabularyListStatus::edit) {
        openNameDialog(s.selectedIndex);
        return;
    }
    list_->setDistricts(s.shown, s.all);
}

}  // namespace kelvaro::district
