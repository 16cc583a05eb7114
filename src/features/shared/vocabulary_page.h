#pragma once
// The one list screen of the districts and the hashtags, over their shared holder: the search
// field, the kind's rows and the plus button. A state with status edit does not redraw the rows:
// it opens the name dialog for the row to rename. A kind gives its looks and how its list shows
// a state.
//
//   class DistrictListPage : public vocabulary::VocabularyPage<DistrictListHolder, DistrictList> { … };

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "common/widgets/icons.h"
#include "common/widgets/modal_route.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/search_field.h"
#include "features/shared/vocabulary_list.h"
#include "features/shared/vocabulary_list_page.h"

namespace kelvaro::vocabulary {

struct VocabularyPageLooks {
    QString objectName;
    QString title;
    AppIcon icon = AppIcon::map;
    // The name dialog: its field's hint, its title and its icon.
    QString nameHint;
    QString newTitle;
    AppIcon nameIcon = AppIcon::map;
};

template <class Holder, class List>
class VocabularyPage : public QWidget {
public:
    using State = typename Holder::State;
    using Show = std::function<void(List &list, const State &state)>;

    VocabularyPage(VocabularyPageLooks looks, std::unique_ptr<Holder> holder, Show show, QWidget *parent = nullptr)
        : QWidget(parent), looks_(std::move(looks)), holder_(std::move(holder)), show_(std::move(show)) {
        setObjectName(looks_.objectName);
        list_ = new List(holder_->rowCallbacks());
        QPointer<Holder> guard(holder_.get());
        body_ = new VocabularyListBody(
            list_,
            [guard](const QString &text) {
                if (guard) guard->add(typename Holder::Search{text});
            },
            [this] { openNameDialog(std::nullopt); });
        fillWithVocabularyPage(this, looks_.title, looks_.icon, body_);
        connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { render(); });
        render();
    }
    ~VocabularyPage() override {
        if (holder_) holder_->closePage();
    }

    Holder *holder() const { return holder_.get(); }
    VocabularyListBody *body() const { return body_; }
    List *list() const { return list_; }
    SearchDialog *lastDialog() const { return dialog_; }

    // The name dialog: a new record without an index, else a rename of that shown row.
    SearchDialog *openNameDialog(std::optional<int> index) {
        const State &s = holder_->state();
        if (index && (*index < 0 || *index >= int(s.shown.size()))) return nullptr;
        QPointer<Holder> guard(holder_.get());
        SearchField field(
            looks_.nameHint,
            [guard, index](const QString &text) {
                if (guard) guard->add(typename Holder::SubmitName{text, index});
            },
            looks_.newTitle);
        field.icon = looks_.nameIcon;
        field.iconSize = 25;
        field.startingText = index ? s.shown[std::size_t(*index)].title.value_or(QString()) : QString();
        dialog_ = field.show(this);
        // A rename that ends without a saved name (refused as taken, or dismissed) leaves the edit
        // state behind; without this the same row's pencil would open nothing until the page reopens.
        if (dialog_) {
            connect(dialog_, &ModalRoute::finished, this, [guard] {
                if (guard) guard->add(typename Holder::NameClosed{});
            });
        }
        return dialog_;
    }

private:
    void render() {
        const State &s = holder_->state();
        if (s.status == VocabularyListStatus::edit) {
            openNameDialog(s.selectedIndex);
            return;
        }
        show_(*list_, s);
    }

    VocabularyPageLooks looks_;
    std::unique_ptr<Holder> holder_;
    Show show_;
    VocabularyListBody *body_ = nullptr;
    List *list_ = nullptr;
    QPointer<SearchDialog> dialog_;
};

}  // namespace kelvaro::vocabulary
