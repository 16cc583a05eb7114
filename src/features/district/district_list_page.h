#pragma once
// The district list screen (route `district`, title "محلات"): the search field, one DistrictTile
// per shown district and the plus button. A state with status edit does not redraw the rows: it
// opens the name dialog for the row to rename.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "features/district/district_list_holder.h"

namespace kelvaro {
class SearchDialog;
class VocabularyListBody;
}  // namespace kelvaro

namespace kelvaro::district {

class DistrictListPage : public QWidget {
    Q_OBJECT
public:
    DistrictListPage(sync::LocalStore &local, std::unique_ptr<DistrictListHolder> holder, QWidget *parent = nullptr);
    ~DistrictListPage() override;

    DistrictListHolder *holder() const { return holder_.get(); }
    VocabularyListBody *body() const { return body_; }
    DistrictList *list() const { return list_; }
    // The name dialog: a new district without an index, else a rename of that shown row.
    SearchDialog *openNameDialog(std::optional<int> index);
    SearchDialog *lastDialog() const { return dialog_; }

private:
    void render();

    std::unique_ptr<DistrictListHolder> holder_;
    VocabularyListBody *body_ = nullptr;
    DistrictList *list_ = nullptr;
    QPointer<SearchDialog> dialog_;
};

}  // namespace kelvaro::district
