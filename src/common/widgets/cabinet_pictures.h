#pragma once
// Picture names and colours of cabinets, binders and wallpapers, chosen by the small numbers
// the store keeps: a cabinet's style (`type`, 0–13) and board colour (`bannerColor`, 1–7), a
// binder's colour index, a wallpaper's name and tint. Names go to themedAssetImage.

#include <QColor>
#include <QString>

namespace kelvaro {

// The paint colour of a binder or taskbar colour index: shade 600 of the Material primaries
// for 1–19, black for 20, brown 800 for −2000, translucent white for −3000, blue 600 else.
QColor binderColorSwatch(int index);

// By cabinet style; styles 7–13 reuse the bodies of 4, 5, 6, 3, 0, 1, 2 with the second door.
// A style outside 0–13 names pictures that do not exist and takes style 0's shelf and colour.
QString cabinetImageByStyle(int style);      // night variant allowed
QString cabinetDoorImageByStyle(int style);  // never a night variant ("_door")
QString shelfImageByIndex(int style);        // requested without night variant
QColor cabinetBodyColour(int style);         // the palette's day or night value

// By board colour k: "sign/img_sign_" with k in two digits below 10; without night variant.
QString cabinetSignImage(int boardColour);
// Red 700 for 1 and any colour outside 2–7.
QColor cabinetBannerColour(int boardColour);

// "wallpaper/" + the row's name (night variant allowed).
QString wallpaperImageName(const QString &name);
// The tint of a tintable wallpaper (type 2 or more) and of the picker's colour circles.
QColor wallpaperTintColour(int tint);
inline constexpr int kFirstTintableWallpaperType = 2;

inline const QString kWallBorderImage = QStringLiteral("general/img_wall_border");
// Animations under the assets folder.
inline const QString kBellAnimation = QStringLiteral("/lottie/anim_bell.json");
inline const QString kDeleteShelfAnimation = QStringLiteral("/lottie/anim_delete_shelf.json");

}  // namespace kelvaro
