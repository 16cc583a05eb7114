#pragma once
// The file editor's panels of chosen districts ("محلات درخواستی") and hashtags ("برچسب"): a card
// with the title, the chosen entries as chips with a remove button, and the button that opens
// the picker. The panel keeps its own list; the host turns the callbacks into its holder's events
// and hands the holder's selection back with setChosen on every redraw.

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

#include "common/picker_items.h"
#include "common/pickers/vocabulary_picker.h"

class QGridLayout;
class QScrollArea;

namespace kelvaro {

class AppButton;
class AppText;
class SearchDialog;

struct VocabularyPanelOptions {
    VocabularyKind kind = VocabularyKind::district;
    PickerItems chosen;
    // The host's full list at the moment the picker opens.
    std::function<PickerItems()> allItems;
    bool allowCreate = true;
    std::function<QCoro::Task<std::optional<PickerItem>>(QString)> create;
    // "ثبت": the chosen list, the empty one too (it clears the choice).
    std::function<void(const PickerItems &)> onChosen;
    // A chip's remove button.
    std::function<void(const PickerItem &)> onRemoved;
    // A new entry made in the picker: the host adds it to its full list and to its selection.
    std::function<void(const PickerItem &)> onCreated;
};

class VocabularyPanel : public QWidget {
    Q_OBJECT
public:
    explicit VocabularyPanel(VocabularyPanelOptions options, QWidget *parent = nullptr);

    const PickerItems &chosen() const { return options_.chosen; }
    void setChosen(PickerItems chosen);
    SearchDialog *openPicker();
    AppButton *chooseButton() const { return choose_; }
    // The chips in list order; each holds its remove button as child "removeChip".
    QList<QWidget *> chips() const { return chips_; }
    QString title() const;

private:
    void rebuild();

    VocabularyPanelOptions options_;
    AppText *title_ = nullptr;
    QScrollArea *grid_ = nullptr;
    AppButton *choose_ = nullptr;
    QList<QWidget *> chips_;
};

struct DistrictFieldOptions {
    std::optional<PickerItem> chosen;
    std::function<PickerItems()> allItems;
    // The editor's account may create districts (isManagerLevel; off without an account).
    bool allowCreate = false;
    std::function<QCoro::Task<std::optional<PickerItem>>(QString)> create;
    std::function<void(const PickerItem &)> onChosen;
    std::function<void(const PickerItem &)> onCreated;
};

// The editor's district input: the chosen district's title (the hint "محله" when none); a tap
// opens the single-select picker.
class DistrictField : public QWidget {
    Q_OBJECT
public:
    explicit DistrictField(DistrictFieldOptions options, QWidget *parent = nullptr);
    void setChosen(std::optional<PickerItem> chosen);
    QString shownText() const;
    SearchDialog *openPicker();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    DistrictFieldOptions options_;
    AppText *text_ = nullptr;
};

}  // namespace kelvaro
