#pragma once
// The cabinet tile's add-binders panel: every binder of the account and every ready-made kind,
// those in the cabinet ticked, searched by title line, saved in one call. A failed save keeps
// the panel open with its ticks; closing it in any way asks the holder to read the cabinet again.

#include <QPointer>
#include <QWidget>
#include <vector>

#include "data/sync/binders/binder_services.h"

class QLineEdit;
class QVariantAnimation;
class QVBoxLayout;

namespace kelvaro {
class AppButton;
}

namespace kelvaro::binders {

class BindersHolder;

inline const QString kAddBindersTitle = QStringLiteral("افزودن کلوارو به کمد");
inline const QString kSaveBindersLabel = QStringLiteral("ثبت کلوارو ها در کمد");

// The rows a search text leaves: binders whose title line contains it; all for an empty text.
std::vector<int> filterBinderChoices(const std::vector<sync::KelvaroListItem> &items, const QString &search);

class AddBindersPanel : public QWidget {
    Q_OBJECT
public:
    AddBindersPanel(QWidget *area, BindersHolder *holder, db::Id shelfId);

    std::vector<sync::KelvaroListItem> &items() { return items_; }
    bool loaded() const { return loaded_; }
    bool saving() const { return saving_; }
    QLineEdit *searchField() const { return search_; }
    AppButton *saveButton() const { return save_; }
    QRect panelRect() const;
    int visibleRows() const;
    void setSelected(int index, bool selected);
    // The save button; ignored while a save runs.
    void save();
    // Removes the panel and asks the holder to read the cabinet again.
    void dismiss();

signals:
    void loadedChanged();
    void saveEnded(bool saved);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void buildRows();
    void place();

    QPointer<QWidget> area_;
    QPointer<BindersHolder> holder_;
    db::Id shelfId_;
    std::vector<sync::KelvaroListItem> items_;
    QWidget *card_;
    QLineEdit *search_;
    QWidget *list_;
    QVBoxLayout *rows_;
    QWidget *loading_;
    AppButton *save_;
    std::vector<QWidget *> rowViews_;
    QVariantAnimation *slide_;
    double slideOffset_ = 0.1;
    QImage blurred_;
    bool loaded_ = false;
    bool saving_ = false;
    bool dismissed_ = false;
};

// Opens the panel when the interior is laid out; none otherwise.
AddBindersPanel *openAddBindersPanel(QWidget *area, BindersHolder *holder, db::Id shelfId);

}  // namespace kelvaro::binders
