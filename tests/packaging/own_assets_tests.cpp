// The assets the program reads beside itself (ownAssetPath): the build lays them there from the
// checkout's assets/ folder, so a local run's printed sheet has its logo at the foot.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

namespace {

TEST(OwnAssets, ThePrintLogoTypeLiesBesideTheProgram) {
    const QString path = QStringLiteral(KELVARO_PROGRAM_DIR "/assets/image/general/img_logo_type.png");
    const QImage logo(path);
    ASSERT_FALSE(logo.isNull()) << path.toStdString();
    // The sheet draws it into a 50 × 11 box: a wide band, not a square.
    EXPECT_NEAR(double(logo.width()) / logo.height(), 50.0 / 11.0, 0.1);
}

}  // namespace
