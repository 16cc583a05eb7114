// The cropper's state holder: loading, and one result per crop, or none.

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include "features/image_cropper/image_cropper_holder.h"
#include "test_pictures.h"

using namespace kelvaro;
using namespace kelvaro::image_cropper;
using namespace kelvaro::test;

namespace {

// Each test drives its own holder against files in a temporary folder and collects what the
// callback hands out, so both the number and the content of the results can be checked.
class CropperHolderTest : public ::testing::Test {
protected:
    // The file is closed when the local object goes out of scope, so the bytes are on disk before
    // the caller passes the path to the holder.
    QString write(const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // True also for a failed picture, since it waits only for the loading state to end. A missing
    // handle counts as not there yet. The wait runs the event loop, which lets the decoding report
    // back.
    bool shown() {
        return QTest::qWaitFor(
            [&] {
                const auto &h = holder.state().editorHandle;
                return h && h->pictureStatus() != CropPictureStatus::loading;
            },
            10000);
    }
    // Returns at the count or above it, so it cannot show that a further result stays away. Tests
    // that need that wait longer and compare the exact size.
    bool delivered(int count = 1) {
        return QTest::qWaitFor([&] { return int(results.size()) >= count; }, 10000);
    }

    QTemporaryDir dir;
    std::vector<QVariant> results;
    // Declared last and therefore destroyed first: the callback writes to the results, which must
    // outlive the holder.
    ImageCropperStateHolder holder{[this](const QVariant &result) { results.push_back(result); }};
};

}  // namespace

TEST_F(CropperHolderTest, ACropBeforeThePictureIsShownIsIgnored) {
    // No picture at all yet.
    holder.add(CropRequested{});
    EXPECT_FALSE(holder.busy());

    holder.add(CropperImageRequested{write("a.jpg", jpegWithOrientation(quarteredPicture(160, 120), 6))});
    ASSERT_TRUE(holder.state().imageBytes);
    ASSERT_TRUE(holder.state().editorHandle);
    EXPECT_EQ(holder.state().overlayStyle, CropOverlayStyle{});
    // Still decoding for the editor: no frame to crop to.
    ASSERT_EQ(holder.state().editorHandle->pictureStatus(), CropPictureStatus::loading);
    holder.add(CropRequested{});
    EXPECT_FALSE(holder.busy());
    // Runs the event loop for a moment, so that a crop started by mistake would have time to
    // deliver.
    QTest::qWait(50);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(holder.state().status, CropperStatus::open);

    ASSERT_TRUE(shown());
    holder.add(CropRequested{});
    ASSERT_TRUE(delivered());
    // The upright picture is 160×120 and the crop a square, so its side is the shorter one, 120.
    EXPECT_EQ(QImage::fromData(results[0].toByteArray()).size(), QSize(120, 120));
}

TEST_F(CropperHolderTest, ADoubleCheckGivesOneResult) {
    holder.add(CropperImageRequested{write("a.jpg", jpegBytes(quarteredPicture(160, 120)))});
    ASSERT_TRUE(shown());
    // The crop may finish before the second press (a tiny picture on a fast thread) or not:
    // either way the second press starts nothing.
    holder.add(CropRequested{});
    holder.add(CropRequested{});
    ASSERT_TRUE(delivered());
    QTest::qWait(200);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].typeId(), QMetaType::QByteArray);
    EXPECT_EQ(holder.state().status, CropperStatus::select);
    EXPECT_FALSE(holder.busy());
    // The page is closing: a late press changes nothing.
    holder.add(CropRequested{});
    QTest::qWait(100);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(CropperHolderTest, AnUnreadableFileLeavesTheAreaEmpty) {
    holder.add(CropperImageRequested{dir.filePath("missing.jpg")});
    holder.add(CropperImageRequested{dir.path()});  // a folder
    holder.add(CropperImageRequested{QString()});
    // Nothing was read, so not even a handle exists. Bytes that are read but cannot be decoded do
    // get a handle, which then reports failure.
    EXPECT_FALSE(holder.state().imageBytes);
    EXPECT_FALSE(holder.state().editorHandle);
    holder.add(CropRequested{});
    QTest::qWait(100);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(holder.state().status, CropperStatus::open);
}

TEST_F(CropperHolderTest, AnUndecodableOrOversizedPictureEndsWithNothing) {
    // The limit is one setting for the whole process, counted in megabytes. In the last case 1200
    // × 1000 pixels of 4 bytes need about 4.6 MB, over the limit of 1.
    const int limit = QImageReader::allocationLimit();
    struct Case {
        const char *name;
        QByteArray bytes;
        int allocationLimit;
    } cases[] = {
        {"garbage", QByteArray("this is no picture"), limit},
        {"truncated", jpegBytes(gradientPicture(200, 100)).left(30), limit},
        {"too large", jpegBytes(gradientPicture(1200, 1000)), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        // A new holder per case, because a crop leaves the holder in the select state, where
        // further presses do nothing.
        ImageCropperStateHolder one([this](const QVariant &result) { results.push_back(result); });
        QImageReader::setAllocationLimit(c.allocationLimit);
        one.add(CropperImageRequested{write(QStringLiteral("b.jpg"), c.bytes)});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return one.state().editorHandle->pictureStatus() != CropPictureStatus::loading; }, 10000));
        EXPECT_EQ(one.state().editorHandle->pictureStatus(), CropPictureStatus::failed);
        one.add(CropRequested{});
        ASSERT_TRUE(delivered());
        QImageReader::setAllocationLimit(limit);
        // A result does arrive, but as an invalid variant: the receiver learns that the crop is
        // over and that there is no picture.
        EXPECT_FALSE(results[0].isValid());
        EXPECT_EQ(one.state().status, CropperStatus::select);
    }
}
