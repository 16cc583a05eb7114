#pragma once
// The form of the property file editor: one section per form card of the editor state, with its
// option chips, the panel of attached options and inputs under a chosen chip, the stepper
// counter and the input fields (plain, chooser, customer name and customer mobile). The views
// only read the editor state and send its events; a section is kept across states of the same
// card and updated in place, so a field keeps its text, focus and pending change.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/widgets/text_fields.h"
#include "features/file/file_editor_holder.h"

class QGridLayout;
class QVBoxLayout;

namespace kelvaro {
class OptionChip;
class RoundIconButton;
class SearchDialog;
class SuggestionBox;
class Tappable;
namespace pickers {
class FormStepperCounter;
}
}  // namespace kelvaro

namespace kelvaro::file_editor {

class FormCardFrame;

using EditorEvent = FileEditorStateHolder::Event;

// What the form's views need beside the state: where events go, the current state, and the
// store and service calls of the choosers.
struct EditorFormContext {
    std::function<void(EditorEvent)> send;
    std::function<const FileEditorState &()> state;
    // The holder's read of the stored cities for the city list (none: they could not be read,
    // and no list opens); no reader: the list opens empty.
    std::function<std::optional<std::vector<db::City>>()> cities;
    // Makes a district typed into the district picker (the holder keeps it in the state's
    // createdDistricts); none: the picker offers no creation.
    std::function<QCoro::Task<std::optional<PickerItem>>(QString)> createDistrict;
    // The unpacked assets folder (the empty-list animation of the customer's files).
    QString assetsFolder;
};
using EditorFormContextRef = std::shared_ptr<const EditorFormContext>;

// The field's label: formInputLabel of the editor's trade.
QString editorInputLabel(const db::FormInput &input, std::int64_t tradeType);
// The manager role, else the sensitive-information right of the scope's access mask.
bool scopeCanSeeSensitiveInfo(const std::optional<sync::AccountScope> &scope);
// The text a field shows for the state: editorFieldText, with the tenant's due date as a Jalali
// date and a currency input grouped in threes.
QString editorFieldShownText(const FileEditorState &state, const db::FormInput &input);
// The customer's other files: its customer_id, every trade code and the recycle bin too.
QString customerFilesQuery(db::Id customerId, const QString &mobile, const QString &assetsFolder);

enum class EditorFieldKind { plain, chooser, customerName, customerMobile };
EditorFieldKind editorFieldKindOf(const db::FormInput &input);

// One input of a card. Typed text reaches the holder 120 ms after the last keystroke, as ASCII
// digits (a currency input without its ","), and only when it differs from what was sent last.
class FormInputField : public QWidget {
    Q_OBJECT
public:
    FormInputField(EditorFormContextRef context, db::FormInput input, InputAction action,
                   QWidget *parent = nullptr);
    ~FormInputField() override;

    const db::FormInput &input() const { return input_; }
    EditorFieldKind kind() const { return kind_; }
    // The line the user types into (the chooser's covered line too).
    QLineEdit *lineEdit() const;
    AppTextField *textField() const { return field_; }
    QString text() const;
    // The field's text from a new editor state; an edit not yet sent is kept.
    void setState(const FileEditorState &state);
    bool hasPendingChange() const { return timer_.isActive(); }

    // The chooser's clear button and cover; none for other kinds.
    RoundIconButton *clearButton() const { return clear_; }
    Tappable *cover() const { return cover_; }
    // The customer mobile's button to the customer's other files.
    RoundIconButton *customerFilesButton() const { return customerFiles_; }
    SuggestionBox *suggestions() const { return suggestions_; }
    Tappable *genderChoice() const { return gender_; }
    // Opens what the chooser field opens (a tap on it does the same).
    SearchDialog *openChooser();
    void clearChoice();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildPlain(QWidget *host, QVBoxLayout *column);
    void buildCustomerName(QVBoxLayout *column);
    void onEdited();
    void sendPending();
    void showText(const QString &text);
    void placeOverlays();
    void openGenderMenu();
    void refreshGender(const FileEditorState &state);

    EditorFormContextRef context_;
    db::FormInput input_;
    InputAction action_;
    EditorFieldKind kind_;
    AppTextField *field_ = nullptr;
    SuggestionBox *suggestions_ = nullptr;
    Tappable *cover_ = nullptr;
    RoundIconButton *clear_ = nullptr;
    RoundIconButton *customerFiles_ = nullptr;
    Tappable *gender_ = nullptr;
    QString lastSeen_;
    QString lastSent_;
    QTimer timer_;
    bool writing_ = false;
};

// The panel under a chosen chip: its pointer at the chip's slot, the attached options as chips
// in rows of 4 (with their own panels), then the attached inputs one or two to a row.
class AttachedPanel : public QWidget {
    Q_OBJECT
public:
    AttachedPanel(EditorFormContextRef context, const db::FormToggle &toggle, int index, int count,
                  QWidget *parent = nullptr);
    // The pointer's centre as a share of the width, measured from the left edge.
    double pointerShare() const;
    const std::vector<FormInputField *> &fields() const;
    int inputColumns() const { return columns_; }
    void setState(const FileEditorState &state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class ChipBlock *block_ = nullptr;
    std::vector<FormInputField *> fields_;
    int index_;
    int count_;
    int columns_ = 1;
};

// Rows of chips with their attached panels; rebuilt when a chip with attached content is turned
// or when the set of open panels changes with the state.
class ChipBlock : public QWidget {
    Q_OBJECT
public:
    ChipBlock(EditorFormContextRef context, std::vector<std::shared_ptr<db::FormToggle>> toggles, int perRow,
              int firstRowGap, QWidget *parent = nullptr);
    const std::vector<OptionChip *> &chips() const { return chips_; }
    const std::vector<AttachedPanel *> &panels() const { return panels_; }
    // Every field of the open panels, nested ones too.
    std::vector<FormInputField *> fields() const;
    void setState(const FileEditorState &state);
    void rebuild();

private:
    std::vector<std::int64_t> openPanelKeys() const;

    EditorFormContextRef context_;
    std::vector<std::shared_ptr<db::FormToggle>> toggles_;
    int perRow_;
    int firstRowGap_;
    QVBoxLayout *column_;
    std::vector<OptionChip *> chips_;
    std::vector<AttachedPanel *> panels_;
    std::vector<std::int64_t> shownPanels_;
    // The own on-state of chips that are not state-driven, by toggle key, kept across rebuilds.
    std::vector<std::pair<std::int64_t, bool>> ownStates_;
};

// The card of one form card: inputs only, or the heading, chips and panels, and the counter.
class FormCardSection : public QWidget {
    Q_OBJECT
public:
    FormCardSection(EditorFormContextRef context, db::FormCard card, QWidget *parent = nullptr);

    const db::FormCard &card() const { return card_; }
    bool inputsOnly() const { return inputsOnly_; }
    ChipBlock *chipBlock() const { return chips_; }
    pickers::FormStepperCounter *counter() const { return counter_; }
    // The card's own fields (inputs mode) and those of its open panels.
    std::vector<FormInputField *> fields() const;
    void setState(const FileEditorState &state);

private:
    EditorFormContextRef context_;
    db::FormCard card_;
    bool inputsOnly_ = false;
    FormCardFrame *frame_ = nullptr;
    ChipBlock *chips_ = nullptr;
    std::vector<FormInputField *> inputs_;
    pickers::FormStepperCounter *counter_ = nullptr;
    std::optional<db::FormInput> stepper_;
};

}  // namespace kelvaro::file_editor
