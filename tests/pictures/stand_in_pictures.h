#pragma once
// The project's own stand-in pictures: flat shapes in the tables' colours with the style or
// colour number drawn on, under every picture name the desk reads, so tests and local runs
// have an assets folder without the real packs. Night forms are written where the desk asks
// for them, drawn in the night colours.

#include <QImage>
#include <QString>
#include <QStringList>

namespace kelvaro::stand_in {

// The picture names (without extension) and whether a night form is written for each.
struct PictureName {
    QString name;
    bool night = false;
};
QList<PictureName> standInPictureNames();

// Writes every picture as "<assetsRoot>/image/<name>[_night].webp"; gives the number of files
// written, or -1 when one could not be written (no WebP support, a folder that cannot be made).
int writeStandInPictures(const QString &assetsRoot);

// The animation names the app plays (without extension).
QStringList standInAnimationNames();

// Writes a small animation for every name as "<assetsRoot>/lottie/<name>.json": a dot that
// breathes, red for the removals, green for the returns, blue for the rest. Gives the number
// written, or -1 when one could not be written.
int writeStandInAnimations(const QString &assetsRoot);

// The project's stand-in logo type for the foot of the printed sheet: a wordmark on a wide
// band (500 × 110, the sheet's 50 × 11 box). The program reads it as its own asset
// "assets/image/general/img_logo_type.png"; the checkout keeps the copy this draws.
QImage standInLogoType();

}  // namespace kelvaro::stand_in
