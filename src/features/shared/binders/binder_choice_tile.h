#pragma once
// A binder of the binder chooser: its picture by colour, its name or kind and caption on the
// label and a green tick while it is chosen. A tap flips the choice; a long press (or a right
// click) on a binder with filters offers its deletion. Inert tiles (previews) answer nothing.

#include <QString>
#include <functional>

#include "common/widgets/small_controls.h"
#include "data/sync/query/binder_pages.h"

namespace kelvaro::binders {

struct BinderChoiceTileInputs {
    sync::KelvaroListItem item;
    double width = 0;
    double height = 0;
    bool inert = false;
    // The choice after a tap.
    std::function<void(bool selected)> onToggled;
    // The confirmed deletion, with the binder's server id ("" without one).
    std::function<void(const QString &serverId)> onDelete;
};

class BinderChoiceTile : public Tappable {
    Q_OBJECT
public:
    explicit BinderChoiceTile(BinderChoiceTileInputs inputs, QWidget *parent = nullptr);

    const sync::KelvaroListItem &item() const { return inputs_.item; }
    void setInputs(BinderChoiceTileInputs inputs);
    bool selected() const { return inputs_.item.kelvaro.selected; }
    bool broken() const { return inputs_.item.kelvaro.broken; }
    QString caption() const { return caption_; }
    QString picture() const;
    void tap();
    // Opens the delete confirmation when the binder may be deleted here; false otherwise.
    bool longPress();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    BinderChoiceTileInputs inputs_;
    QString caption_;
};

}  // namespace kelvaro::binders
