#pragma once
// Small widgets of the property file form: the row of the six label colours, the frame of one
// form card, the clean-up of a phone number that arrives all at once (a paste or an autofill)
// and the city list of the city field.

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/db/entities.h"
#include "features/shared/file_card_looks.h"
#include "features/shared/file_label_color_row.h"

class QVBoxLayout;

namespace kelvaro {
class ColorDot;
class SearchDialog;
}  // namespace kelvaro

namespace kelvaro::sync {
class LocalStore;
}

namespace kelvaro::file_editor {

// The label colours are the ones the file cards draw with.
using file_views::fileLabelColor;

// The label row is the one the search filter shows too.
using file_views::FileLabelColorRow;
using file_views::kLabelRowOrder;

// The card of one form section: raised, no border, corners 1 under the large-items style and 10
// otherwise, 12 inside at the sides and 8 above and below; its rows go into column().
class FormCardFrame : public QWidget {
    Q_OBJECT
public:
    explicit FormCardFrame(QWidget *parent = nullptr);
    QVBoxLayout *column() const { return column_; }
    double cornerRadius() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *column_;
};

// A text that changed by more than one character in one edit came all at once.
bool isWholeTextEdit(const QString &before, const QString &after);
// "+98" becomes "0", blanks and "-" go, the ends are trimmed, digits become ASCII; a result
// still longer than 11 characters loses its first character once.
QString normalizePhoneInput(const QString &text);

// The searchable drop-down "انتخاب شهر" of the stored cities in store order (a city without a
// title shows the empty text); choosing entry n hands over the n-th city.
SearchDialog *chooseCity(QWidget *field, std::vector<db::City> cities,
                         std::function<void(const db::City &)> onChosen);

}  // namespace kelvaro::file_editor
