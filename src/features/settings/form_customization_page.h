#pragma once
// The file form customisation page (route `customize_form`): a card per form card, a tile per
// option; a tap marks the option as not to be offered; the button saves and closes the page.

#include <QWidget>
#include <memory>

#include "features/settings/settings_holders.h"

class QVBoxLayout;

namespace kelvaro {
class AppButton;
class FormToggleChip;
class SearchInput;
}  // namespace kelvaro

namespace kelvaro::settings {

inline const QString kFormCustomizationTitle = QStringLiteral("شخصی سازی فرم ثبت فایل");
inline const QString kFormCustomizationHint = QStringLiteral("مواردی که نمی خواهید نمایش داده شود را انتخاب کنید.");
inline const QString kSaveChangesText = QStringLiteral("ذخیره تغییرات");

// The settings pages keep their column at this width at the most, centred.
inline constexpr int kSettingsContentWidth = 700;

// A card of the page: the bold title in the accent colour, then the tiles in rows of
// formTilesPerRow, each row's tiles sharing its width.
class FormCardView : public QWidget {
    Q_OBJECT
public:
    explicit FormCardView(std::shared_ptr<db::FormCard> card, QWidget *parent = nullptr);
    QList<FormToggleChip *> tiles() const { return tiles_; }
    // The number of tiles in each row, top to bottom.
    QList<int> rowSizes() const { return rowSizes_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<db::FormCard> card_;
    QList<FormToggleChip *> tiles_;
    QList<int> rowSizes_;
};

class FormCustomizationPage : public QWidget {
    Q_OBJECT
public:
    explicit FormCustomizationPage(FormCustomizationServices services, QWidget *parent = nullptr);
    ~FormCustomizationPage() override;

    FormCustomizationHolder *holder() const { return holder_.get(); }
    SearchInput *searchBox() const { return search_; }
    AppButton *saveButton() const { return save_; }
    QList<FormCardView *> cardViews() const { return cards_; }
    QWidget *content() const { return content_; }

private:
    void stateChanged();

    std::unique_ptr<FormCustomizationHolder> holder_;
    QWidget *content_ = nullptr;
    QWidget *list_ = nullptr;
    QVBoxLayout *listColumn_ = nullptr;
    SearchInput *search_ = nullptr;
    AppButton *save_ = nullptr;
    QList<FormCardView *> cards_;
    bool left_ = false;
};

}  // namespace kelvaro::settings
