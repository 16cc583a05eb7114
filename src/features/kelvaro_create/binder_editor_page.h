#pragma once
// The page of the route `kelvaro_create`: the colour wall first, then the details step with the
// binder's preview over its filter rows, and the access sheet that creates the binder.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "features/kelvaro_create/binder_editor_holder.h"

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace kelvaro {
class AppButton;
class AppText;
class RoundIconButton;
class SearchDialog;
class SheetRoute;
}  // namespace kelvaro

namespace kelvaro::binders {
class ColorWall;
}

namespace kelvaro::kelvaro_create {

inline const QString kEditorTitle = QStringLiteral("ایجاد کلوارو جدید");
inline const QString kAccessTitle = QStringLiteral("تعیین سطح دسترسی");

// The big binder over the details: its picture with the kinds, filters or name written on it.
class BinderPreview : public QWidget {
    Q_OBJECT
public:
    explicit BinderPreview(QWidget *parent = nullptr);
    void show(const BinderEditorState &state);
    // The lines written on the binder, top to bottom.
    QStringList lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture_;
    std::int64_t colour_ = -1;
    QStringList lines_;
    bool named_ = false;
};

// One entry of the details list: its title and, for a filter, the remove button.
class BinderFilterRow : public QWidget {
    Q_OBJECT
public:
    BinderFilterRow(const FilterItem &item, std::function<void()> onTap, std::function<void()> onRemove,
                    QWidget *parent = nullptr);
    QString title() const;
    QWidget *removeButton() const { return remove_; }
    void tap();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    AppText *title_;
    QWidget *remove_ = nullptr;
    std::function<void()> onTap_;
};

class BinderEditorPage : public QWidget {
    Q_OBJECT
public:
    // Without a deliverResult in the services the page hands the binder to its opener's slot.
    BinderEditorPage(BinderEditorServices services, QString shelvesId, QWidget *parent = nullptr);
    ~BinderEditorPage() override;

    BinderEditorHolder *holder() const { return holder_.get(); }
    binders::ColorWall *colorWall() const { return colorWall_; }
    QWidget *details() const { return details_; }
    BinderPreview *preview() const { return preview_; }
    RoundIconButton *colourButton() const { return colourButton_; }
    RoundIconButton *renameButton() const { return renameButton_; }
    // The rows of the details list as shown: filter rows, then the buttons.
    int rowCount() const;
    BinderFilterRow *filterRow(int index) const;
    AppButton *choiceButton() const { return choice_; }
    AppButton *submitButton() const { return submit_; }
    bool showingColorWall() const;
    bool closeRequested() const { return closeRequested_; }

    // The sheet's back action; true when the page may close.
    bool backAction();
    SearchDialog *openRename();
    SearchDialog *openAccessSheet();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void rebuildRows();
    void placeColumn();

    std::unique_ptr<BinderEditorHolder> holder_;
    QWidget *body_ = nullptr;
    QStackedLayout *stack_ = nullptr;
    QWidget *empty_ = nullptr;
    binders::ColorWall *colorWall_ = nullptr;
    QWidget *details_ = nullptr;
    QWidget *column_ = nullptr;
    QWidget *upper_ = nullptr;
    BinderPreview *preview_ = nullptr;
    RoundIconButton *colourButton_ = nullptr;
    RoundIconButton *renameButton_ = nullptr;
    QScrollArea *list_ = nullptr;
    QVBoxLayout *rows_ = nullptr;
    std::vector<BinderFilterRow *> filterRows_;
    AppButton *choice_ = nullptr;
    AppButton *submit_ = nullptr;
    bool closeRequested_ = false;
};

}  // namespace kelvaro::kelvaro_create
