#pragma once
// The colour side of the file-card template on the appearance page: the strip of nine swatches
// the agent picks the card colours from, and a sample card drawn with the template's colours,
// text sizes and corner radius over fixed sample data.

#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "common/color_utils.h"
#include "common/widgets/small_controls.h"
#include "data/db/entities.h"

namespace kelvaro::settings {

// The colours and sizes the sample card is drawn with.
struct PreviewLook {
    QColor background;
    QColor divider;
    QColor caption;
    QColor value;
    double captionSize = 18;
    double valueSize = 20;
    double cornerRadius = 10;
};
// Night mode ignores the template's colours but keeps its sizes and radius.
PreviewLook previewLookOf(const std::optional<db::FileItemTemplate> &cardTemplate, bool night);

class CardTemplatePreview : public QWidget {
    Q_OBJECT
public:
    explicit CardTemplatePreview(QWidget *parent = nullptr);
    void setTemplate(const std::optional<db::FileItemTemplate> &cardTemplate);
    PreviewLook look() const;
    QSize sizeHint() const override { return {220, 350}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<db::FileItemTemplate> template_;
};

// One swatch of the strip: a card in shade 50 with a radio, a white bar and two lines.
class SwatchItem : public Tappable {
    Q_OBJECT
public:
    SwatchItem(ColorSwatch swatch, QWidget *parent = nullptr);
    const ColorSwatch &swatch() const { return swatch_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ColorSwatch swatch_;
    bool selected_ = false;
};

class CardSwatchStrip : public QScrollArea {
    Q_OBJECT
public:
    // onChoose runs for a tap while the strip is selectable.
    CardSwatchStrip(std::vector<ColorSwatch> swatches, std::function<void(const ColorSwatch &)> onChoose,
                    QWidget *parent = nullptr);
    // The radio of the swatch whose shade 50 equals the template's is selected (none when none).
    void showTemplate(const std::optional<db::FileItemTemplate> &cardTemplate);
    void setSelectable(bool selectable) { selectable_ = selectable; }
    bool selectable() const { return selectable_; }
    const QList<SwatchItem *> &items() const { return items_; }

private:
    QList<SwatchItem *> items_;
    std::function<void(const ColorSwatch &)> onChoose_;
    bool selectable_ = false;
};

}  // namespace kelvaro::settings
