// The asset packs' pictures (the login page's among them) are WebP. Qt reads WebP only through
// the image-formats plugin package; without it every such picture loads as an empty one, silently.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

TEST(ImageFormats, WebpPicturesDecode) {
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("webp"))
        << "no WebP image plugin: install qt6-image-formats-plugins (scripts/setup)";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage made(12, 8, QImage::Format_RGB32);
    made.fill(QColor(200, 30, 60));
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 8; ++y) made.setPixelColor(x, y, QColor(20, 140, 230));

    // Quality 100 is the lossless form; the packs' pictures are mostly lossy.
    struct Case {
        const char *name;
        int quality;
        int tolerance;
    };
    for (const Case c : {Case{"lossless.webp", 100, 0}, Case{"lossy.webp", 90, 24}}) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QImageWriter writer(path, "webp");
        writer.setQuality(c.quality);
        ASSERT_TRUE(writer.write(made)) << writer.errorString().toStdString();

        // Read as the pages do: by file name alone.
        const QPixmap pixmap(path);
        ASSERT_FALSE(pixmap.isNull());
        const QImage read = pixmap.toImage();
        ASSERT_EQ(read.size(), made.size());
        for (const QPoint p : {QPoint(1, 1), QPoint(4, 6), QPoint(8, 2), QPoint(11, 7)}) {
            const QColor want = made.pixelColor(p), got = read.pixelColor(p);
            EXPECT_LE(std::abs(want.red() - got.red()), c.tolerance) << p.x() << "," << p.y();
            EXPECT_LE(std::abs(want.green() - got.green()), c.tolerance) << p.x() << "," << p.y();
            EXPECT_LE(std::abs(want.blue() - got.blue()), c.tolerance) << p.x() << "," << p.y();
        }
    }
}

}  // namespace
