/*
 * Builds and paints one selectable row for a user record that it borrows by raw pointer and does
 * not own. A tap flips the mark both in the row and in the record, so whoever holds the record
 * sees the choice without a signal. A long press opens a confirmation sheet, and just its confirm
 * button calls the removal callback. A null record is allowed: the texts come out empty, and a
 * confirmed removal does nothing.
 */
#include "features/friend/colleague_row.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "common/app_folders.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"

namespace kelvaro {

namespace {

QColor rowText() {
    return nightMode() ? QColor(0xFE, 0xFE, 0xFE) : QColor(0, 0, 0);
}

QColor withOpacity(QColor c, double x) {
    // Rounds to the nearest step instead of cutting off: 0.08 gives 20.4 and so alpha 20. The
    // opacity must lie in 0 to 1 to stay a valid alpha.
    c.setAlpha(int(std::lround(x * 255)));
    return c;
}

}  // namespace

ColleagueRow::ColleagueRow(db::User *colleague, std::function<void(const db::User &)> onRemove,
                           QWidget *parent)
    : Tappable(parent),
      colleague_(colleague),
      onRemove_(std::move(onRemove)),
      selected_(colleague && colleague->selected) {
    setObjectName(QStringLiteral("colleagueRow"));
    setFixedHeight(75);
    setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(this);
    // The selection box spans from 5 below the top to 5 above the two hairlines.
    line->setContentsMargins(10, 5, 10, 6);
    line->setSpacing(0);
    const QString picture = colleague ? colleague->image.value_or(QString()) : QString();
    line->addWidget(new PersonAvatar(picture, 50, 50, std::nullopt, this));
    line->addSpacing(15);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addStretch(1);
    TextOptions name;
    name.size = 20;
    name.colour = rowText();
    name.maxLines = 1;
    texts->addWidget(
        new AppText(colleague ? colleague->fullName.value_or(QString()) : QString(), name, this));
    texts->addSpacing(5);
    TextOptions mobile;
    mobile.size = 18;
    mobile.colour = nightMode() ? QColor(0xE1, 0xE1, 0xE1) : QColor(0x15, 0x65, 0xC0);
    mobile.maxLines = 1;
    texts->addWidget(
        new AppText(colleague ? colleague->mobile.value_or(QString()) : QString(), mobile, this));
    texts->addStretch(1);
    line->addLayout(texts, 1);
    onTap = [this] { toggleSelected(); };
    onLongPress = [this] { confirmDelete(); };
}

// The row paints from selected_, which is read from the record once, at construction. A mark
// changed elsewhere therefore shows only on a row built afterwards.
void ColleagueRow::toggleSelected() {
    selected_ = !selected_;
    if (colleague_) colleague_->selected = selected_;
    update();
}

void ColleagueRow::confirmDelete() {
    AppSheet sheet;
    sheet.title = QStringLiteral("حذف مخاطب");
    sheet.message = QStringLiteral("آیا از حذف این مخاطب اطمینان دارید؟");
    sheet.confirmLabel = QStringLiteral("آره، مطمئنم");
    sheet.secondLabel = QStringLiteral("منصـــرف شدم");
    sheet.confirmIcon = AppIcon::checkCircle;
    sheet.secondIcon = AppIcon::closeCircle;
    sheet.animationPath = assetsFolder() + QStringLiteral("/lottie/anim_delete.json");
    QPointer<ColleagueRow> guard(this);
    // The QPointer turns null when the row is destroyed, so a confirmation arriving after that is
    // dropped instead of reaching a dead row.
    sheet.onConfirm = [guard] {
        if (guard && guard->colleague_ && guard->onRemove_) guard->onRemove_(*guard->colleague_);
    };
    sheet_ = showAppSheet(std::move(sheet), this);
}

void ColleagueRow::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor text = rowText();
    const double h = height();
    if (selected_) {
        QPainterPath box;
        // At the fixed height of 75 the box is 64 high and runs from 5 to 69, while the hairlines
        // start at 74.
        box.addRoundedRect(QRectF(0, 5, width(), h - 11), 5, 5);
        p.fillPath(box, withOpacity(text, 0.08));
    }
    p.fillRect(QRectF(0, h - 1, width(), 0.5), withOpacity(text, 0.3));
    p.fillRect(QRectF(0, h - 0.5, width(), 0.5), withOpacity(text, 0.5));
}

}  // namespace kelvaro
