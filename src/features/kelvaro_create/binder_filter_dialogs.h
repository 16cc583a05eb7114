#pragma once
// The create-binder dialog's pickers and its add-filter dialog: the trade and property
// drop-downs, the "انتخاب فیلتر" list and what a choice opens (the district, city, hashtag and
// agency-user drop-downs, the range dialog for dates, years and numbers, the option dialog of
// a form card). Every finished entry goes to the editor's holder.

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "common/widgets/small_controls.h"
#include "features/kelvaro_create/binder_editor_holder.h"
#include "features/kelvaro_create/binder_filter_choices.h"

class QLineEdit;

namespace kelvaro {
class SearchDialog;
class AppButton;
}  // namespace kelvaro

namespace kelvaro::kelvaro_create {

inline const QString kAddFilterTitle = QStringLiteral("افزودن فیلتر کلوارو");
inline const QString kChooseFilterTitle = QStringLiteral("انتخاب فیلتر");

SearchDialog *openBinderTradePicker(QWidget *context, BinderEditorHolder *holder);
SearchDialog *openBinderPropertyPicker(QWidget *context, BinderEditorHolder *holder);
SearchDialog *openBinderFilterChoice(QWidget *context, BinderEditorHolder *holder);
// Opens what the choice list's entry id stands for.
SearchDialog *dispatchBinderFilterChoice(QWidget *context, BinderEditorHolder *holder, const QString &id);

SearchDialog *openBinderDistrictPicker(QWidget *context, BinderEditorHolder *holder);
SearchDialog *openBinderCityPicker(QWidget *context, BinderEditorHolder *holder);
SearchDialog *openBinderHashtagPicker(QWidget *context, BinderEditorHolder *holder);
SearchDialog *openBinderAgentPicker(QWidget *context, BinderEditorHolder *holder);

// The add-filter dialog: card mode with a card, range mode otherwise (dates without an input).
struct AddBinderFilterDialog {
    std::optional<db::FormInput> input;
    std::optional<QString> title;
    bool dateMode = false;
    bool yearMode = false;
    std::optional<db::FormCard> card;
    // Card mode: value and title; range mode: lower and upper bound.
    std::function<void(const QString &, const QString &)> done;
    // Neither an input, a card nor the date mode: what was chosen is no longer stored.
    bool empty = false;
    std::function<void(const QString &text, bool error)> showMessage;
};

AddBinderFilterDialog initBinderFilterDialog(std::optional<db::FormInput> input, std::optional<QString> title,
                                             bool dateMode, bool yearMode, std::optional<db::FormCard> card,
                                             std::function<void(const QString &, const QString &)> done);

// One option of a card: its title on a rounded card, in the accent colour while chosen.
class FilterOptionChip : public Tappable {
    Q_OBJECT
public:
    explicit FilterOptionChip(QString title, QWidget *parent = nullptr);
    QString title() const { return title_; }
    bool isChosen() const { return chosen_; }
    void setChosen(bool on);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width / 3; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString title_;
    bool chosen_ = false;
};

// The dialog's body, for the hosts and tests that drive it.
class AddBinderFilterBody : public QWidget {
    Q_OBJECT
public:
    AddBinderFilterBody(AddBinderFilterDialog dialog, SearchDialog *host);

    bool cardMode() const { return dialog_.card.has_value(); }
    QLineEdit *lowerField() const { return lower_; }
    QLineEdit *upperField() const { return upper_; }
    AppButton *submitButton() const { return submit_; }
    int chipCount() const { return int(chips_.size()); }
    FilterOptionChip *chip(int index) const;
    int columns() const { return columns_; }
    std::optional<int> chosen() const { return chosen_; }
    void choose(int index);
    // "ثبت".
    void submit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openPicker(QLineEdit *field);

    AddBinderFilterDialog dialog_;
    QPointer<SearchDialog> host_;
    QLineEdit *lower_ = nullptr;
    QLineEdit *upper_ = nullptr;
    AppButton *submit_ = nullptr;
    std::vector<FilterOptionChip *> chips_;
    int columns_ = 3;
    std::optional<int> chosen_;
};

SearchDialog *showAddBinderFilterDialog(QWidget *context, AddBinderFilterDialog dialog);

}  // namespace kelvaro::kelvaro_create
