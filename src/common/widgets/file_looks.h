#pragma once
// How files look across the screens: the colour of a label code by day and by night, its label
// ribbon picture, the background and accent colours of a file card (by label, or from the
// user's card template when cards are not coloured by label) and the menu icon colour. Every
// helper reads night mode and the kit style (palette.h) at the moment it is called, so a change
// shows on the next redraw. Label codes 1–6 name a colour; any other (0: none) is blue.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <cstdint>

namespace kelvaro {

// The index in themeColorSwatches of a label code: 1 red, 2 deep purple, 4 green, 5 orange,
// 6 deep orange, any other blue.
int labelSwatchIndex(std::int64_t label);

// By day shade 50 of the label's swatch; by night a darker shade darkened further.
QColor labelColor(std::int64_t label);
// Shade 200 of the label's swatch, by day and by night.
QColor labelAccentBase(std::int64_t label);
// "label/img_file_detail_label_<colour>[_day]" (the "_day" by day only): the picture name the
// ribbon is read under, and the ribbon itself through themedAssetImage.
QString labelRibbonName(std::int64_t label);
QPixmap labelRibbonImage(std::int64_t label);

// The card of a file with that label: by night the palette's card colour; by day the template's
// shade 50 (#e3f2fd without one) unless cards are coloured by label, then labelColor.
QColor fileCardColor(std::int64_t label);
// By night the palette's accent (#607d8b); by day the template's shade 200 scaled by 0.6 unless
// cards are coloured by label, then labelAccentBase darkened by 0.4.
QColor fileCardAccentColor(std::int64_t label);
// The template's shade 900 (transparent without a template).
QColor menuIconColor();
// The dot of a colour label in the label bars and chips: 1 #ad1457, 2 #6a1b9a, 4 #2e7d32,
// 5 #f9a825, 6 #ef6c00, any other #1565c0 (the tints of the tintable wallpapers).
QColor labelDotColor(std::int64_t label);

}  // namespace kelvaro
