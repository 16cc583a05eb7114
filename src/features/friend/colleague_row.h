#pragma once
// One colleague of the send-to list: picture, name and mobile; a tap flips the colleague's
// selection, and a long press or a right click asks "حذف مخاطب" before the page removes it.

#include <QPointer>
#include <functional>

#include "common/widgets/app_sheet.h"
#include "common/widgets/small_controls.h"
#include "data/db/entities.h"

namespace kelvaro {

class SheetRoute;

class ColleagueRow : public Tappable {
    Q_OBJECT
public:
    // The row flips `colleague->selected` in place; the page reads the flags when it sends.
    // onRemove: the confirmed removal (ColleagueRemoveRequested).
    ColleagueRow(db::User *colleague, std::function<void(const db::User &)> onRemove,
                 QWidget *parent = nullptr);

    bool selected() const { return selected_; }
    void toggleSelected();
    void confirmDelete();
    SheetRoute *lastSheet() const { return sheet_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    db::User *colleague_;
    std::function<void(const db::User &)> onRemove_;
    bool selected_;
    QPointer<SheetRoute> sheet_;
};

}  // namespace kelvaro
