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
using file_list::fileLabelColor;

// The labels in the row's child order: with right-to-left layout 6 stands at the right end.
inline constexpr std::array<int, 6> kLabelRowOrder{6, 5, 4, 3, 2, 1};

// A card 60 high holding six equal cells, each a dot in its label's colour (34 outside, 22
// inside); the selected label's dot carries the check. A tap reports the label, then marks it.
class FileLabelColorRow : public QWidget {
    Q_OBJECT
public:
    FileLabelColorRow(std::int64_t selected, std::function<void(int label)> onChosen, QWidget *parent = nullptr);

    std::int64_t selectedLabel() const { return selected_; }
    // The host's file changed (a new file after a save): its label becomes the selection.
    void setSelectedLabel(std::int64_t label);
    ColorDot *dot(int label) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::int64_t selected_;
    std::function<void(int)> onChosen_;
    std::array<ColorDot *, 6> dots_{};
};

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
// title shows the empty text); choosing entry n hands over the n-th city. Nothing opens when
// the cities cannot be read.
SearchDialog *chooseCity(QWidget *field, const sync::LocalStore &local,
                         std::function<void(const db::City &)> onChosen);
SearchDialog *chooseCity(QWidget *field, std::vector<db::City> cities,
                         std::function<void(const db::City &)> onChosen);

}  // namespace kelvaro::file_editor
