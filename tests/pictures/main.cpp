// stand_in_pictures <assets folder>: writes the stand-in pictures under <assets folder>/image
// and the stand-in animations under <assets folder>/lottie.
// stand_in_pictures --logo-type <file.png>: draws the logo type the checkout keeps in assets/.

#include <QGuiApplication>
#include <cstdio>

#include "stand_in_pictures.h"

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The logo type the checkout ships beside the program (assets/image/general/img_logo_type.png).
    if (argc == 3 && QByteArray(argv[1]) == "--logo-type")
        return kelvaro::stand_in::standInLogoType().save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: stand_in_pictures <assets folder> | --logo-type <file.png>\n");
        return 2;
    }
    const int written = kelvaro::stand_in::writeStandInPictures(QString::fromLocal8Bit(argv[1]));
    if (written < 0) {
        std::fprintf(stderr,
                     "stand_in_pictures: a picture could not be written (is WebP support installed?)\n");
        return 1;
    }
    const int animations = kelvaro::stand_in::writeStandInAnimations(QString::fromLocal8Bit(argv[1]));
    if (animations < 0) {
        std::fprintf(stderr, "stand_in_pictures: an animation could not be written\n");
        return 1;
    }
    std::printf("%d pictures and %d animations written\n", written, animations);
    return 0;
}
