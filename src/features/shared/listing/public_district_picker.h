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

class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace kelvaro {

class LoadingIndicator;
class RoundIconButton;
class SearchDialog;
class SearchInput;

// The state of one open picker; it lives as long as its dialog.
struct PublicDistrictPicker {
    using Callback = std::function<void(const sync::PublicDistrict &)>;

    std::vector<sync::PublicDistrict> allDistricts;
    std::vector<sync::PublicDistrict> shownDistricts;
    QString cityId;
    Callback onSelect;
    Callback onCreate;
    bool createMode = false;
    bool busy = false;
    bool fetched = false;
    QString searchText;
    std::shared_ptr<sync::PublicDistrictService> service;
};

// Start values: the modes off, an empty search text, the initial list as all and shown districts.
void initDistrictPicker(PublicDistrictPicker &picker, QString cityId,
                        std::vector<sync::PublicDistrict> initial, PublicDistrictPicker::Callback onCreate,
                        PublicDistrictPicker::Callback onSelect);

// Opens the picker over the context's window, its service given by the holder.
SearchDialog *showDistrictPickerDialog(std::shared_ptr<PublicDistrictPicker> picker, QWidget *context,
                                       const ListingHolder &holder);

// Busy and fetched set, the city's districts fetched and added, busy and create mode cleared.
// An answer that failed the read leaves the lists and create mode as they were.
QCoro::Task<> loadPublicDistricts(std::shared_ptr<PublicDistrictPicker> picker, std::function<void()> update);
// The shown districts: those whose title matches the query.
void filterPublicDistricts(PublicDistrictPicker &picker, const QString &query,
                           const std::function<void()> &update);
// The search text as a new district of the city; when one came back and the dialog is still
// open, the dialog closes and onCreate gets it. Otherwise the picker stays in create mode.
QCoro::Task<> createPublicDistrict(std::shared_ptr<PublicDistrictPicker> picker, std::function<void()> update,
                                   QPointer<SearchDialog> dialog);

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
