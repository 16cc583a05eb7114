#pragma once

#include <QWidget>
#include <functional>

#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"

class QVariantAnimation;

namespace kelvaro {

struct PickerCreateRowOptions {
    QString hint;
    std::function<void(const QString &)> onChanged;
    // Without buttons the row is the search field alone.
    bool withButtons = true;
    std::function<void()> onAdd;
    std::function<void()> onClose;
    double buttonRadius = 20;
};

// A picker's top row: its search field, then the red close box that slides in while a new entry
// is being named, and the plus / check button.
class PickerCreateRow : public QWidget {
    Q_OBJECT
public:
    explicit PickerCreateRow(PickerCreateRowOptions options, QWidget *parent = nullptr);

    SearchInput *search() const { return search_; }
    QWidget *closeSlot() const { return closeSlot_; }
    RoundIconButton *closeButton() const { return close_; }
    RoundIconButton *addButton() const { return add_; }
    // Slides the close box in (open) or out over 150 ms.
    void animateSlots(bool open);

private:
    SearchInput *search_ = nullptr;
    QWidget *closeSlot_ = nullptr;
    QWidget *gap_ = nullptr;
    RoundIconButton *close_ = nullptr;
    RoundIconButton *add_ = nullptr;
    QVariantAnimation *slide_ = nullptr;
    bool slotsOpen_ = false;
};

}  // namespace kelvaro
