// Shrinking photos before upload: the size bands and the JPEG written.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "network/media_upload.h"
#include "run_task.h"

using namespace kelvaro;
using kelvaro::test::runTask;

namespace {

// Noise does not compress, so the file size is what a camera photo of that size would have.
QString writePhoto(const QTemporaryDir &dir, const QString &name, int w, int h, bool noisy, int quality) {
    QImage image(w, h, QImage::Format_RGB32);
    auto *rng = QRandomGenerator::global();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            line[x] = noisy ? (rng->generate() | 0xff000000u) : qRgb(x % 256, y % 256, 128);
        }
    }
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "JPG", quality));
    return path;
}

TEST(ImageShrink, BandsDecideTheOutputSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        int w, h;
        bool noisy;
        int outW, outH;
    } cases[] = {
        {4000, 3000, true, 2000, 1500},  // band A2, far above its target size
        {3000, 4000, true, 1500, 2000},  // the same upright
        {1000, 800, false, 1000, 800},   // band A1 under 150 KiB: kept at its size
        {8000, 2000, true, 4000, 1000},  // scale below one half: halved, 8000 ÷ (1280 ÷ 0.25) rounded up
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.w).arg(c.h).toStdString());
        const QString source =
            writePhoto(dir, QStringLiteral("in_%1x%2.jpg").arg(c.w).arg(c.h), c.w, c.h, c.noisy, 95);
        const std::optional<QString> out = runTask(compressImageForUpload(source, dir.path()));
        ASSERT_TRUE(out);
        EXPECT_TRUE(QFileInfo(*out).fileName().startsWith(QStringLiteral("img_")));
        EXPECT_TRUE(out->endsWith(QStringLiteral(".jpg")));
        QImageReader reader(*out);
        EXPECT_EQ(reader.format(), "jpeg");
        EXPECT_EQ(reader.size(), QSize(c.outW, c.outH));
    }
}

TEST(ImageShrink, OutputNamesNeverClashAndUndecodableFilesGiveNone) {
    QTemporaryDir dir;
    const QString source = writePhoto(dir, QStringLiteral("small.jpg"), 64, 48, false, 80);
    const std::optional<QString> first = shrinkImageFile(source, dir.path());
    const std::optional<QString> second = shrinkImageFile(source, dir.path());
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(QFileInfo::exists(*first));

    QFile text(dir.filePath(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not an image");
    text.close();
    EXPECT_FALSE(runTask(compressImageForUpload(text.fileName(), dir.path())));
}

// A photo past the reader's allocation limit (Qt's is 128 MiB, a 48-megapixel camera photo passes
// it) is decoded straight at its shrunk size; one the reader cannot shrink while decoding stays
// refused, and is known for what it is.
TEST(ImageShrink, PhotosPastTheDecoderLimitAreShrunkWhileDecoding) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString photo = writePhoto(dir, QStringLiteral("big.jpg"), 4000, 3000, true, 95);
    QImage flat(3000, 2000, QImage::Format_RGB32);
    flat.fill(Qt::darkGreen);
    const QString png = dir.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(flat.save(png));
    const int limit = QImageReader::allocationLimit();
    // 4000 × 3000 takes 46 MiB whole: past a limit of 20, as 8000 × 6000 is past 128.
    QImageReader::setAllocationLimit(20);
    const std::optional<QString> out = shrinkImageFile(photo, dir.path());
    const bool pngRead = shrinkImageFile(png, dir.path()).has_value();
    const bool photoTooLarge = pictureFileTooLarge(photo);
    const bool pngTooLarge = pictureFileTooLarge(png);
    QImageReader::setAllocationLimit(limit);
    ASSERT_TRUE(out);
    EXPECT_EQ(QImageReader(*out).size(), QSize(2000, 1500));
    EXPECT_TRUE(photoTooLarge);
    EXPECT_FALSE(pngRead);
    EXPECT_TRUE(pngTooLarge);
    EXPECT_FALSE(pictureFileTooLarge(photo)) << "under the usual limit";
}

}  // namespace
