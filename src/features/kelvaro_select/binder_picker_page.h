#pragma once
// The page of the route `kelvaro_select`: the binder chooser of one cabinet. Four tabs and a
// search over a brick wall of shelves with one choice tile per binder; "ثبت کلوارو ها در کمد"
// saves, and on success the page closes (the opener reads its cabinet again).

#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <map>
#include <memory>

#include "features/kelvaro_select/binder_picker_holder.h"

class QLineEdit;

namespace kelvaro {
class AppButton;
class SegmentedTabs;
}  // namespace kelvaro

namespace kelvaro::binders {
class BinderChoiceTile;
}

namespace kelvaro::kelvaro_select {

inline const QString kPickerTitle = QStringLiteral("انتخاب کلوارو های کمد");

// The chooser's shelf grid: cells of the page's width by columns, 2.2 times as tall, enough to
// fill the view and one row more; the brick wall and the shelf boards behind the tiles.
class ChoiceShelfGrid : public QScrollArea {
    Q_OBJECT
public:
    explicit ChoiceShelfGrid(CabinetBinderPickerHolder *holder, QWidget *parent = nullptr);
    void render(const CabinetBinderPickerState &state);
    int columns() const { return columns_; }
    int cells() const { return cells_; }
    double cellWidth() const { return cellWidth_; }
    double cellHeight() const { return cellWidth_ * 2.2; }
    // The tile shown in cell i; none past the last binder.
    binders::BinderChoiceTile *tileAt(int cell) const;
    int shownCount() const { return int(shown_.size()); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutTiles();

    QPointer<CabinetBinderPickerHolder> holder_;
    QWidget *content_;
    std::shared_ptr<CabinetBinderChoices> choices_;
    std::size_t known_ = 0;
    std::map<int, binders::BinderChoiceTile *> tiles_;
    std::vector<int> shown_;
    int columns_ = 1;
    int cells_ = 0;
    double cellWidth_ = 100;
};

class BinderPickerPage : public QWidget {
    Q_OBJECT
public:
    BinderPickerPage(sync::LocalStore &local, ApiHub &hub, const QString &shelfId, QWidget *parent = nullptr);
    ~BinderPickerPage() override;

    CabinetBinderPickerHolder *holder() const { return holder_.get(); }
    SegmentedTabs *tabs() const { return tabs_; }
    QLineEdit *searchField() const { return search_; }
    ChoiceShelfGrid *grid() const { return grid_; }
    AppButton *saveButton() const { return save_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void render();
    void leave();

    std::unique_ptr<CabinetBinderPickerHolder> holder_;
    QWidget *column_;
    SegmentedTabs *tabs_;
    QLineEdit *search_;
    ChoiceShelfGrid *grid_;
    AppButton *save_;
    TextControllerRef bound_;
    bool closed_ = false;
};

}  // namespace kelvaro::kelvaro_select
