/*
 * Picks the colours and the ribbon picture that a numeric label gives a file. A label first
 * becomes a swatch index, then a shade of that swatch, which may be darkened. The card colours ask
 * for night mode first, then whether cards are coloured by label, and only then look at the card
 * template. Nothing is cached here, so a caller that keeps a returned colour has to ask again
 * after a theme change.
 */
#include "common/widgets/file_looks.h"

#include "common/color_utils.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/palette.h"

namespace kelvaro {

namespace {

// labelSwatchIndex yields 0 to 6 whatever the label, so the list needs at least seven swatches and
// no check is made here.
ColorSwatch swatchOf(std::int64_t label) {
    return themeColorSwatches()[std::size_t(labelSwatchIndex(label))];
}

// An unset choice counts as colouring by label; only an explicit false brings in the card
// template.
bool coloursByLabel() {
    return kitStyle().fileColor.value_or(true);
}

// A template colour text; "" without a template.
template <class Field>
QString templateText(Field field) {
    // The caller picks the colour with a pointer to member, so one helper serves the different
    // shades.
    const auto &t = kitStyle().cardTemplate;
    return t ? (*t).*field : QString();
}

}  // namespace

int labelSwatchIndex(std::int64_t label) {
    switch (label) {
        case 1:
            return 1;
        case 2:
            return 5;
        case 4:
            return 2;
        case 5:
            return 4;
        case 6:
            return 6;
        default:
            return 0;
    }
}

QColor labelColor(std::int64_t label) {
    const ColorSwatch swatch = swatchOf(label);
    // By day the label matters only through its swatch; the switch below is for the night. Label
    // 4, for example, has swatch 2: shade 50 by day, shade 200 darkened by 0.6 at night.
    if (!nightMode()) return swatch.shade(50);
    switch (label) {
        case 1:
            return darkenColor(swatch.shade(300), 0.5);
        case 2:
        case 4:
        case 5:
            return darkenColor(swatch.shade(200), 0.6);
        case 6:
            return darkenColor(swatch.shade(400), 0.5);
        default:
            return darkenColor(swatch.shade(500), 0.6);
    }
}

QColor labelAccentBase(std::int64_t label) {
    return swatchOf(label).shade(200);
}

QString labelRibbonName(std::int64_t label) {
    const char *word = "blue";
    switch (label) {
        case 1:
            word = "red";
            break;
        case 2:
            word = "purple";
            break;
        case 4:
            word = "green";
            break;
        case 5:
            word = "yellow";
            break;
        case 6:
            word = "orange";
            break;
        default:
            break;
    }
    // Label 4 gives "label/img_file_detail_label_green_day" by day and the same name without
    // "_day" at night.
    QString name = QStringLiteral("label/img_file_detail_label_") + QLatin1String(word);
    if (!nightMode()) name += QStringLiteral("_day");
    return name;
}

QPixmap labelRibbonImage(std::int64_t label) {
    return themedAssetImage(labelRibbonName(label));
}

QColor fileCardColor(std::int64_t label) {
    if (nightMode()) return AppColors::nightBackground;
    if (!coloursByLabel()) {
        const QString shade = templateText(&CardTemplateColors::shade50);
        return parseHexColor(shade.isEmpty() ? QStringLiteral("#e3f2fd") : shade);
    }
    return labelColor(label);
}

QColor fileCardAccentColor(std::int64_t label) {
    if (nightMode()) return AppColors::blueGrey500;
    if (!coloursByLabel()) return scaleHexColor(templateText(&CardTemplateColors::shade200), 0.6);
    return darkenColor(labelAccentBase(label), 0.4);
}

QColor menuIconColor() {
    return parseHexColor(templateText(&CardTemplateColors::shade900));
}

QColor labelDotColor(std::int64_t label) {
    // The range is checked on the 64-bit value before it is narrowed: 4294967297 cast straight to
    // int would usually come out as 1 and pass for a real label.
    return wallpaperTintColour(label >= 1 && label <= 6 ? int(label) : 0);
}

}  // namespace kelvaro
