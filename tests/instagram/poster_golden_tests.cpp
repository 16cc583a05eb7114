// The four designs drawn offscreen at 700 and 500 wide, with their optional layers off and on,
// against the pictures under golden/. KELVARO_UPDATE_GOLDENS=1 writes the pictures anew; a
// render that differs is left in the build folder to be looked at.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "features/instagram/poster_designs.h"
#include "instagram_fixture.h"

namespace kelvaro::test {
namespace {

// Draws posters and measures them against stored pictures. dataFor stores a file in the fixture's
// database and turns it into poster data, render paints that data in a host widget and hands back
// plain RGB pixels, and differingShare puts a number on how far two such images are apart. The
// later tests reuse dataFor to check sizes and row positions without a stored picture.
class PosterGoldenTest : public InstagramTest {
protected:
    // A round logo of its own, so no profile picture is fetched.
    QString logoPicture() {
        QImage logo(80, 80, QImage::Format_RGB32);
        logo.fill(QColor(0x0D, 0x47, 0xA1));
        QPainter p(&logo);
        p.fillRect(20, 20, 40, 40, QColor(0xFF, 0xC1, 0x07));
        p.end();
        const QString path = dir.path() + "/logo.png";
        logo.save(path);
        return path;
    }
    PosterData dataFor(int design, bool layers) {
        PosterData data;
        data.templateNumber = design;
        // The year is fixed at 1403, so the build year 1395 gives an age of 8 whenever the test
        // runs. With today's year the drawn text would drift away from the pictures.
        data.texts = makePosterTextModels(initialPosterTexts(itemOf(fullFile(1, 50)), scope(), 1403));
        data.logoImagePath = logoPicture();
        if (layers) {
            data.showThirdRow = data.showFourthRow = true;
            data.showCustomText = data.showDarkLayer = true;
            data.showPrice = data.showCode = true;
            data.swatch = 5;
        }
        return data;
    }
    static QImage render(const PosterData &data, double width) {
        QWidget host;
        host.setLayoutDirection(Qt::RightToLeft);
        QWidget *poster = buildPoster(data, width, {}, &host);
        if (!poster) return {};
        host.resize(poster->size());
        host.show();
        // EXPECT rather than ASSERT, because the fatal macros need a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        QTest::qWait(20);
        QImage image = poster->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // This alters no pixels: at a display scale of 2 a poster 700 wide is still grabbed 1400
        // wide and fails the size check, so the pictures call for a scale of 1.
        image.setDevicePixelRatio(1);
        return image;
    }
    // The share of pixels off by more than the tolerance in some channel.
    static double differingShare(const QImage &a, const QImage &b) {
        qint64 off = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
            const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                // The worst channel decides: red 200 against 150 is 50 off and counts, while 48
                // off in all three channels does not. Both images must be RGB32 and of one size,
                // since b is read within a's bounds.
                const int d = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                        std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
                if (d > 48) ++off;
            }
        }
        return double(off) / double(a.width() * a.height());
    }
};

TEST_F(PosterGoldenTest, EachDesignMatchesItsPicture) {
    const bool rewrite = qEnvironmentVariableIntValue("KELVARO_UPDATE_GOLDENS") == 1;
    QDir().mkpath(KELVARO_POSTER_RENDERS);
    for (int design = 1; design <= 4; ++design) {
        for (const auto &[width, layers] : {std::pair{700.0, false}, std::pair{500.0, true}}) {
            const QString name =
                QStringLiteral("poster%1_%2_%3.png").arg(design).arg(int(width)).arg(layers ? "layers" : "plain");
            SCOPED_TRACE(name.toStdString());
            const QImage image = render(dataFor(design, layers), width);
            // A null image from render measures 0 by 0 and stops here, before it could be written
            // out as a golden picture.
            ASSERT_EQ(image.size(), posterSize(design, width).toSize());
            const QString golden = QStringLiteral(KELVARO_POSTER_GOLDENS "/") + name;
            if (rewrite) {
                QDir().mkpath(KELVARO_POSTER_GOLDENS);
                // Quality 0 asks for the strongest PNG compression, which loses nothing, so the
                // file stays small and the pixels exact.
                ASSERT_TRUE(image.save(golden, "PNG", 0));
                continue;
            }
            const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(expected.isNull()) << "missing " << golden.toStdString();
            ASSERT_EQ(expected.size(), image.size());
            const double share = differingShare(image, expected);
            // For a 700 by 700 poster the limit of 0.01 lets 4,900 pixels differ, which leaves
            // room for small changes in text smoothing.
            if (share > 0.01) image.save(QStringLiteral(KELVARO_POSTER_RENDERS "/") + name);
            EXPECT_LE(share, 0.01);
        }
    }
}

TEST_F(PosterGoldenTest, SizesBandsAndNumbersOutsideTheDesigns) {
    EXPECT_EQ(posterSize(1, 700), QSizeF(700, 700));
    EXPECT_EQ(posterSize(3, 700), QSizeF(700, 875));
    EXPECT_EQ(posterSize(4, 500), QSizeF(500, 625));
    EXPECT_TRUE(posterSize(5, 700).isEmpty());
    EXPECT_EQ(buildPoster(dataFor(0, false), 700, {}), nullptr);

    // Straight side at the left, short edge at the bottom, and its mirror images.
    const QPainterPath band = slantedBandPath(QSizeF(140, 40), false, false);
    // The slanted side moves in by 14.56 over the full height, so the bottom edge ends near x =
    // 125.4. That is why (139, 39) lies outside while (139, 1), close to the full-length top edge,
    // lies inside.
    const double cut = 40 * std::tan(20.0 * M_PI / 180.0);
    EXPECT_NEAR(cut, 14.56, 0.01);
    EXPECT_TRUE(band.contains(QPointF(1, 39)));
    EXPECT_TRUE(band.contains(QPointF(139, 1)));
    EXPECT_FALSE(band.contains(QPointF(139, 39)));
    const QPainterPath mirrored = slantedBandPath(QSizeF(140, 40), true, true);
    EXPECT_TRUE(mirrored.contains(QPointF(139, 1)));
    EXPECT_FALSE(mirrored.contains(QPointF(1, 1)));
    EXPECT_TRUE(mirrored.contains(QPointF(1, 39)));
}

TEST_F(PosterGoldenTest, RowsOfTheSquareDesignStandWhereTheyShould) {
    PosterData data = dataFor(1, true);
    QWidget host;
    QWidget *poster = buildPoster(data, 700, {}, &host);
    ASSERT_NE(poster, nullptr);
    QList<int> tops;
    // 175 is a quarter of the 700 width. Several boxes share a row, so each y is kept once, and
    // the sort makes the result independent of the order in which the children were created.
    for (QWidget *box : poster->findChildren<QWidget *>("posterBox", Qt::FindDirectChildrenOnly))
        if (box->width() == 175 && !tops.contains(box->y())) tops << box->y();
    std::sort(tops.begin(), tops.end());
    EXPECT_EQ(tops, (QList<int>{0, 38, 72, 102}));
}

}  // namespace
}  // namespace kelvaro::test
