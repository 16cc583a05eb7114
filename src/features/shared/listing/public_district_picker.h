#pragma once
// The picker "انتخاب محله": the public districts of a city, fetched once per opening, with a
// search field of its own and a button that turns the typed text into a new district.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "common/pickers/vocabulary_picker.h"
#include "data/sync/public_listing.h"
#include "features/shared/listing/listing_holder.h"
#include "features/shared/listing/public_district_holder.h"

class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace kelvaro {

class LoadingIndicator;
class RoundIconButton;
class SearchDialog;
class SearchInput;

// Opens the picker over the context's window, its service given by the holder.
SearchDialog *showDistrictPickerDialog(std::shared_ptr<PublicDistrictPicker> picker, QWidget *context,
                                       const ListingHolder &holder);

// The content of the picker's dialog, 500 high.
class PublicDistrictPickerView : public QWidget {
    Q_OBJECT
public:
    PublicDistrictPickerView(std::shared_ptr<PublicDistrictPicker> picker, QPointer<SearchDialog> dialog);

    // Redraws from the picker's state; the picker's state-update function.
    void refresh();

    SearchInput *searchInput() const { return search_; }
    RoundIconButton *closeButton() const { return close_; }
    RoundIconButton *addButton() const { return add_; }
    QWidget *closeSlot() const { return top_->closeSlot(); }
    LoadingIndicator *loading() const { return loading_; }
    QScrollArea *list() const { return list_; }

private:
    void onAdd();
    void rebuildRows();

    std::shared_ptr<PublicDistrictPicker> picker_;
    QPointer<SearchDialog> dialog_;
    PickerCreateRow *top_;
    SearchInput *search_;
    RoundIconButton *close_;
    RoundIconButton *add_;
    LoadingIndicator *loading_;
    QScrollArea *list_;
    QVBoxLayout *rows_ = nullptr;
};

}  // namespace kelvaro
