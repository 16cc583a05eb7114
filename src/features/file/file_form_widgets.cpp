/*
 * Paints the frame of a form card, cleans phone text that arrives all at once, and opens the city
 * list. The frame owns only its look and the layout that rows are added to, the phone functions
 * work on their arguments alone, and chooseCity gets its answer later, through a callback.
 */
#include "features/file/file_form_widgets.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "common/digits.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "data/sync/form_choices.h"

namespace kelvaro::file_editor {

// ---- FormCardFrame ----------------------------------------------------------------------------

FormCardFrame::FormCardFrame(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("formCardFrame"));
    column_ = new QVBoxLayout(this);
    // The shadow takes 2 below the card.
    column_->setContentsMargins(12, 8, 12, 10);
    column_->setSpacing(0);
    // The colours are read while painting, so a theme change needs no more than a repaint.
    followTheme(this, [this] { update(); });
}

double FormCardFrame::cornerRadius() const {
    return kitStyle().largeFileItems.value_or(false) ? 1.0 : 10.0;
}

void FormCardFrame::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = cornerRadius();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 0, -1, -2), r, r);
    paintShadow(p, shape, 1);
    p.fillPath(shape, AppColors::surface);
}

// ---- Phone numbers ----------------------------------------------------------------------------

bool isWholeTextEdit(const QString &before, const QString &after) {
    // Replacing a selection with text of the same length gives 0 and counts as typing.
    return std::abs(after.size() - before.size()) > 1;
}

QString normalizePhoneInput(const QString &text) {
    // Digits are converted first, so "+98" also matches when it was written in other digits. "+98
    // 912 345 6789" becomes "0 912 345 6789" and then "09123456789".
    QString t = toAsciiDigits(text);
    t.replace(QStringLiteral("+98"), QStringLiteral("0"));
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('-'));
    t = t.trimmed();
    // A doubled zero is the typical case: "009123456789" has 12 characters and becomes
    // "09123456789".
    if (t.size() > 11) t.remove(0, 1);
    return t;
}

// ---- City choice ------------------------------------------------------------------------------

SearchDialog *chooseCity(QWidget *field, std::vector<db::City> cities, std::function<void(const db::City &)> onChosen) {
    if (field == nullptr) return nullptr;
    SearchableDropdown dropdown;
    dropdown.title = QStringLiteral("انتخاب شهر");
    for (std::size_t i = 0; i < cities.size(); ++i) {
        dropdown.entries.push_back(menuEntry(cities[i].title.value_or(QString()), int(i)));
    }
    QPointer<QWidget> guard(field);
    // The closure takes over the cities after the loop has read them, so an entry's index still
    // means the same city. The guard drops a choice made after the field was destroyed.
    dropdown.onSelected = [guard, cities = std::move(cities), onChosen = std::move(onChosen)](int index) {
        if (!guard || !onChosen) return;
        if (auto city = sync::cityAtPosition(cities, index)) onChosen(*city);
    };
    return buildSearchableDropdown(std::move(dropdown), field);
}

}  // namespace kelvaro::file_editor
