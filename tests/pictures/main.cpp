// stand_in_pictures <assets folder>: writes the stand-in pictures under <assets folder>/image
// and the stand-in animations under <assets folder>/lottie.

#include <QGuiApplication>
#include <cstdio>

#include "stand_in_pictures.h"

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: stand_in_pictures <assets folder>\n");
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
