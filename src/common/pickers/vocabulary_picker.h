#pragma once
// The one picker of the agent's two vocabularies, districts ("انتخاب محله") and hashtags
// ("انتخاب برچسب"): its own search field, the stored entries as single- or multi-select rows, and
// where allowed a button that turns the typed name into a new entry. Creation is the caller's
// callback, so the kit stays below the network.
//
//   auto picker = std::make_shared<VocabularyPicker>();
//   picker->all = items; picker->multiSelect = true;
//   picker->create = [&](QString title) { return service.createDistrictItem(title); };
//   picker->onSubmit = [](const PickerItems &chosen) { ... };
//   showDistrictPicker(picker, page);

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/picker_items.h"
#include "common/pickers/picker_create_row.h"
#include "common/widgets/search_dialog.h"

class QScrollArea;
class QVariantAnimation;

namespace kelvaro {

class AppButton;
class AppCheckBox;
class LoadingIndicator;
class RoundIconButton;
class SearchDialog;
class SearchInput;

enum class VocabularyKind { district, hashtag };

inline const QString kDistrictPickerTitle = QStringLiteral("انتخاب محله");
inline const QString kHashtagPickerTitle = QStringLiteral("انتخاب برچسب");

struct VocabularyPicker {
    VocabularyKind kind = VocabularyKind::district;
    // The caller's full list, in its order.
    PickerItems all;
    bool multiSelect = false;
    bool allowCreate = true;
    PickerItems initial;
    std::function<void(const PickerItems &)> onSubmit;
    std::function<void(const PickerItem &)> onCreated;
    // Sends the typed name; gives the stored entry, none when the service gave nothing.
    std::function<QCoro::Task<std::optional<PickerItem>>(QString)> create;

    // While the dialog is open.
    PickerItems visible;
    PickerItems selected;
    QString text;
    bool createMode = false;
    bool saving = false;
};

// A creation that makes nothing: for a caller whose maker has gone.
QCoro::Task<std::optional<PickerItem>> noPickerItem();
// Start values of an opening: all entries visible, the initial selection, modes off.
void resetPicker(VocabularyPicker &picker);
// The visible list for a search text: digits made ASCII, lower case on both sides, titled
// entries only, in the full list's order. The hashtag picker leaves the list alone in create mode.
void filterPickerItems(VocabularyPicker &picker, const QString &text);
inline void filterPickerDistricts(VocabularyPicker &p, const QString &t) {
    filterPickerItems(p, t);
}
inline void filterPickerHashtags(VocabularyPicker &p, const QString &t) {
    filterPickerItems(p, t);
}
// Adds the entry at the end of the selection, or removes it.
void setPickerItemSelected(VocabularyPicker &picker, const PickerItem &item, bool on);
bool isPickerItemSelected(const VocabularyPicker &picker, std::int64_t id);

// Saving on; the caller's creation; on an entry the dialog closes (when still open) and
// onCreated runs; without one saving goes off with the text kept (a district picker also
// leaves its name entry).
QCoro::Task<> createPickerItem(std::shared_ptr<VocabularyPicker> picker, std::function<void()> update,
                               QPointer<SearchDialog> dialog);

// The dialog's content, 500 high.
class VocabularyPickerView : public QWidget {
    Q_OBJECT
public:
    VocabularyPickerView(std::shared_ptr<VocabularyPicker> picker, QPointer<SearchDialog> dialog);

    void refresh();
    VocabularyPicker &picker() { return *picker_; }
    SearchInput *searchInput() const { return search_; }
    RoundIconButton *closeButton() const { return close_; }
    RoundIconButton *addButton() const { return add_; }
    QWidget *closeSlot() const { return top_->closeSlot(); }
    LoadingIndicator *loading() const { return loading_; }
    AppButton *submitButton() const { return submit_; }
    // The row of a visible entry; none when not shown.
    QWidget *rowOf(std::int64_t id) const;
    AppCheckBox *checkBoxOf(std::int64_t id) const;
    QStringList rowTitles() const;
    // "ثبت": the dialog closes, then onSubmit with the selection.
    void submit();
    // The plus / check button.
    void onAdd();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildRows();

    std::shared_ptr<VocabularyPicker> picker_;
    QPointer<SearchDialog> dialog_;
    PickerCreateRow *top_ = nullptr;
    SearchInput *search_ = nullptr;
    RoundIconButton *close_ = nullptr;
    RoundIconButton *add_ = nullptr;
    LoadingIndicator *loading_ = nullptr;
    QScrollArea *list_ = nullptr;
    AppButton *submit_ = nullptr;
    std::vector<std::pair<std::int64_t, QWidget *>> rows_;
    std::vector<std::pair<std::int64_t, AppCheckBox *>> boxes_;
    bool focused_ = false;
};

// Open the picker over the context's window and return at once; the caller hears only
// through onSubmit and onCreated.
SearchDialog *showDistrictPicker(std::shared_ptr<VocabularyPicker> picker, QWidget *context);
// Always multi-select.
SearchDialog *showHashtagPicker(std::shared_ptr<VocabularyPicker> picker, QWidget *context);
VocabularyPickerView *vocabularyPickerOf(SearchDialog *dialog);

}  // namespace kelvaro
