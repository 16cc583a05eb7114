// Making the finished picture, and the editor's frame against what comes out.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "features/image_cropper/crop_editor.h"
#include "features/image_cropper/image_crop.h"
#include "run_task.h"
#include "test_pictures.h"

using namespace kelvaro;
using namespace kelvaro::image_cropper;
using namespace kelvaro::test;

namespace {

// Missing bytes become a null image, which then fails the checks on size or colour in the tests.
QImage decoded(const std::optional<QByteArray> &bytes) {
    return bytes ? QImage::fromData(*bytes, "JPEG") : QImage();
}

// The colours at the middle of each quarter, top-left first.
std::vector<QColor> quarterColours(const QImage &image) {
    // The points lie far from the borders between the quarters, where JPEG mixes the colours. For
    // 160 × 120 they are (40, 30), (120, 30), (40, 90) and (120, 90).
    const int w = image.width(), h = image.height();
    return {image.pixelColor(w / 4, h / 4), image.pixelColor(3 * w / 4, h / 4),
            image.pixelColor(w / 4, 3 * h / 4), image.pixelColor(3 * w / 4, 3 * h / 4)};
}

// Expects four colours in the order of quarterColours(). They are compared with a tolerance,
// because JPEG does not keep them exactly.
bool quartersAre(const QImage &image, std::vector<QColor> expected) {
    const std::vector<QColor> got = quarterColours(image);
    for (int i = 0; i < 4; ++i)
        if (!nearColour(got[i], expected[i])) return false;
    return true;
}

// Runs the asynchronous crop to its end; the tests that call cropImageBytesNow() take the direct
// way.
std::optional<QByteArray> runCrop(CropRequest request) {
    return kelvaro::test::runTask(cropImageBytes(std::move(request)));
}

const std::vector<QColor> kUpright = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

// The view size is set before loading, as the starting frame is fitted to it. The wait ends on a
// failed picture too, so a test can load garbage and look at the status.
std::unique_ptr<CropEditorHandle> readyHandle(const QByteArray &bytes, QSizeF view = {600, 500}) {
    auto handle = std::make_unique<CropEditorHandle>();
    handle->setViewSize(view);
    handle->load(bytes);
    const bool done =
        QTest::qWaitFor([&] { return handle->pictureStatus() != CropPictureStatus::loading; }, 10000);
    EXPECT_TRUE(done);
    return handle;
}

// Turns and mirrors are refused while one is still running, so each step has to finish before the
// next is made.
void settle(CropEditorHandle &handle) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !handle.animating(); }, 5000));
}

}  // namespace

TEST(CropImageBytes, EveryExifOrientationComesOutUpright) {
    const QImage upright = quarteredPicture(160, 120);
    // These four tags only turn a picture: 1 not at all, 3 by a half turn, 6 and 8 by a quarter
    // turn.
    for (int orientation : {1, 3, 6, 8}) {
        SCOPED_TRACE(orientation);
        const QByteArray bytes = jpegWithOrientation(upright, orientation);
        // The file itself is stored turned (except 1): only the tag makes it upright.
        if (orientation == 6 || orientation == 8) {
            // QImage::fromData() does not apply the tag, so it shows the sideways size that is
            // stored.
            EXPECT_EQ(QImage::fromData(bytes).size(), QSize(120, 160));
        }

        // The frame is given in upright coordinates, 160 × 120 even where the file is stored as
        // 120 × 160.
        CropRequest whole{bytes, QRectF(0, 0, 160, 120), 0, false};
        const QImage out = decoded(cropImageBytesNow(whole));
        ASSERT_EQ(out.size(), QSize(160, 120));
        EXPECT_TRUE(quartersAre(out, kUpright));

        // Through the editor: the starting frame is the centred square, still upright.
        auto handle = readyHandle(bytes);
        ASSERT_EQ(handle->pictureSize(), QSize(160, 120));
        // The largest square is 120 wide, so (160 - 120) / 2 = 20 is left on each side.
        EXPECT_EQ(*handle->cropperResultRect(), QRectF(20, 0, 120, 120));
        const QImage square = decoded(runCrop(handle->cropRequest()));
        ASSERT_EQ(square.size(), QSize(120, 120));
        EXPECT_TRUE(quartersAre(square, kUpright));
    }
}

TEST(CropImageBytes, WritesFullColourResolutionAtQuality100) {
    const QByteArray bytes = jpegBytes(gradientPicture(64, 48));
    // Qt's own writer subsamples the colour: the reason for ours.
    EXPECT_NE(jpegSamplingFactors(bytes), (std::vector<int>{0x11, 0x11, 0x11}));
    const std::optional<QByteArray> out = cropImageBytesNow({bytes, QRectF(0, 0, 48, 48), 0, false});
    ASSERT_TRUE(out);
    // 0x11 is a sampling factor of one in both directions. The same value for all three components
    // means that the colour is as fine as the brightness.
    EXPECT_EQ(jpegSamplingFactors(*out), (std::vector<int>{0x11, 0x11, 0x11}));
    EXPECT_EQ(decoded(out).size(), QSize(48, 48));
}

TEST(CropImageBytes, ReadsWebPAndTransparentPictures) {
    QByteArray webp;
    {
        // The block closes the buffer before its bytes are used.
        QBuffer buffer(&webp);
        buffer.open(QIODevice::WriteOnly);
        // Qt writes WebP through a plugin, so without one the test stops here with a clear
        // message.
        ASSERT_TRUE(quarteredPicture(160, 120).save(&buffer, "WEBP", 100)) << "no WebP plugin";
    }
    const QImage out = decoded(cropImageBytesNow({webp, QRectF(20, 0, 120, 120), 0, false}));
    ASSERT_EQ(out.size(), QSize(120, 120));
    EXPECT_TRUE(quartersAre(out, kUpright));

    // What was see-through comes out white, not black.
    QImage clear(64, 64, QImage::Format_ARGB32);
    // JPEG has no transparency and a clear pixel's own colour is black, so the picture has to be
    // laid on white before it is written.
    clear.fill(Qt::transparent);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        clear.save(&buffer, "PNG");
    }
    const QImage flat = decoded(cropImageBytesNow({png, QRectF(0, 0, 64, 64), 0, false}));
    ASSERT_FALSE(flat.isNull());
    EXPECT_TRUE(nearColour(flat.pixelColor(32, 32), Qt::white, 2));
}

TEST(CropImageBytes, FrameEdgesAreKeptOnThePicture) {
    // Fractions are cut off: a left edge of 10.7 becomes 10 and a width of 30.9 becomes 30. A
    // start before the picture moves to 0 and keeps its size, so -5.7 with 50.9 gives 0 with 50. A
    // frame that runs out is shortened, 90 + 30 to the 10 pixels left of 100. One wholly outside
    // still gives the last pixel, at (99, 79), so the result is never empty.
    struct Case {
        QRectF frame;
        QRect expected;
    } cases[] = {
        {QRectF(10.7, 5.2, 30.9, 30.9), QRect(10, 5, 30, 30)},
        {QRectF(-5.7, -3, 50.9, 40), QRect(0, 0, 50, 40)},
        {QRectF(90.5, 70.2, 30, 30), QRect(90, 70, 10, 10)},
        {QRectF(150, 100, 10, 10), QRect(99, 79, 1, 1)},
        {QRectF(0, 0, 100, 80), QRect(0, 0, 100, 80)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.x() << "," << c.frame.y());
        EXPECT_EQ(clampedCropRect(c.frame, QSize(100, 80)), c.expected);
    }
    // A frame past the corner still gives a picture.
    const QImage out =
        decoded(cropImageBytesNow({jpegBytes(gradientPicture(100, 80)), QRectF(90, 70, 30, 30), 0, false}));
    EXPECT_EQ(out.size(), QSize(10, 10));
}

TEST(CropImageBytes, UndecodableOrTooLargeGivesNothing) {
    EXPECT_FALSE(cropImageBytesNow({QByteArray("not a picture at all"), QRectF(0, 0, 10, 10), 0, false}));
    // A picture that decodes still gives nothing when there is no frame, which is what an editor
    // without a picture reports.
    EXPECT_FALSE(cropImageBytesNow({jpegBytes(gradientPicture(64, 48)), std::nullopt, 0, false}));

    const QByteArray big = jpegBytes(gradientPicture(1200, 1000));
    const int limit = QImageReader::allocationLimit();
    // The limit is in megabytes, and 1200 × 1000 pixels at four bytes each need about 4.8. It
    // holds for the whole process, so it is put back before the result is checked.
    QImageReader::setAllocationLimit(1);
    const std::optional<QByteArray> refused = cropImageBytesNow({big, QRectF(0, 0, 1000, 1000), 0, false});
    QImageReader::setAllocationLimit(limit);
    EXPECT_FALSE(refused);
    // The same bytes succeed under the usual limit, so it was the limit that refused them and not
    // the picture.
    EXPECT_TRUE(cropImageBytesNow({big, QRectF(0, 0, 1000, 1000), 0, false}));
}

TEST(CropEditor, StartsWithTheLargestSquareOfTheFittedPicture) {
    // The area is 460 × 360 after the margins. The scale is the smaller of 460 / 160 = 2.875 and
    // 360 / 120 = 3, which gives a height of 345 and a top edge at (400 - 345) / 2 = 27.5.
    auto handle = readyHandle(jpegBytes(gradientPicture(160, 120)), QSizeF(500, 400));
    // Fitted into the area less 20 on each side: 460 × 345, centred; the frame as high as that.
    EXPECT_EQ(handle->frameRect(), QRectF(77.5, 27.5, 345, 345));
    EXPECT_EQ(handle->pictureToView().mapRect(QRectF(0, 0, 160, 120)), QRectF(20, 27.5, 460, 345));
    // The way back divides by the scale: 345 / 2.875 = 120 wide, and (77.5 - 20) / 2.875 = 20 from
    // the left.
    EXPECT_EQ(*handle->cropperResultRect(), QRectF(20, 0, 120, 120));

    handle->zoomBy(100, QPointF(250, 200));
    // The zoom is held between 1 and 8, however large or small the factor is.
    EXPECT_DOUBLE_EQ(handle->zoom(), 8);
    handle->zoomBy(0.0001, QPointF(250, 200));
    EXPECT_DOUBLE_EQ(handle->zoom(), 1);
    // The frame never leaves the picture, however far it is dragged.
    handle->zoomBy(2, QPointF(250, 200));
    // At zoom 2 the frame covers 120 / 2 = 60 picture pixels. Dragging the picture far to the left
    // and down stops when its right and top edges meet the frame.
    handle->panBy(QPointF(-5000, 5000));
    const QRectF r = *handle->cropperResultRect();
    EXPECT_DOUBLE_EQ(r.right(), 160);
    EXPECT_DOUBLE_EQ(r.top(), 0);
    EXPECT_DOUBLE_EQ(r.width(), 60);

    // Without a picture there is no frame.
    CropEditorHandle empty;
    EXPECT_FALSE(empty.cropperResultRect());
    // A failed load leaves a handle that can still be asked: it has no frame and refuses to turn.
    auto broken = readyHandle(QByteArray("garbage"));
    EXPECT_EQ(broken->pictureStatus(), CropPictureStatus::failed);
    EXPECT_FALSE(broken->cropperResultRect());
    EXPECT_FALSE(broken->rotate(90));
}

// What the frame shows on screen is what comes out, after any moves, turns and mirrors.
TEST(CropEditor, TheResultIsWhatTheFrameShows) {
    const QImage picture = gradientPicture(400, 300);
    const QByteArray bytes = jpegBytes(picture);
    const QImage upright = decodeUpright(bytes);
    using Step = std::function<void(CropEditorHandle &)>;
    const Step right = [](CropEditorHandle &h) { h.rotate(-90); };
    const Step left = [](CropEditorHandle &h) { h.rotate(90); };
    const Step flip = [](CropEditorHandle &h) { h.flip(); };
    const Step zoom = [](CropEditorHandle &h) { h.zoomBy(2.5, QPointF(180, 150)); };
    const Step pan = [](CropEditorHandle &h) { h.panBy(QPointF(30, -20)); };
    const std::vector<std::pair<const char *, std::vector<Step>>> cases = {
        {"start", {}},
        {"right", {right}},
        {"left", {left}},
        {"half turn", {left, left}},
        {"mirror", {flip}},
        {"mirror, right", {flip, right}},
        {"right, mirror", {right, flip}},
        {"zoom, pan", {zoom, pan}},
        {"left, zoom, pan, mirror", {left, zoom, pan, flip}},
        {"mirror, zoom, right, pan", {flip, zoom, right, pan}},
    };
    for (const auto &[name, steps] : cases) {
        SCOPED_TRACE(name);
        auto handle = readyHandle(bytes);
        for (const Step &step : steps) {
            step(*handle);
            // Without this wait the next turn or mirror would be refused, and the step would be
            // dropped unnoticed, as the steps ignore what the calls return.
            settle(*handle);
        }
        // Paints the picture as the editor places it, with the handle's own transform, to have
        // something to hold the crop against.
        QImage screen(handle->viewSize().toSize(), QImage::Format_RGB32);
        screen.fill(Qt::black);
        {
            QPainter p(&screen);
            p.setTransform(handle->pictureToView());
            p.drawImage(QRectF(0, 0, 400, 300), upright);
        }
        const QRectF frame = handle->frameRect();
        const QImage out = decoded(runCrop(handle->cropRequest()));
        ASSERT_FALSE(out.isNull());
        // Nine points are given as fractions of the frame, because the frame is measured in view
        // pixels and the result in picture pixels, and the two sizes differ.
        for (double fy : {0.15, 0.5, 0.85}) {
            for (double fx : {0.15, 0.5, 0.85}) {
                const QColor shown = screen.pixelColor(
                    QPointF(frame.left() + fx * frame.width(), frame.top() + fy * frame.height()).toPoint());
                const QColor made = out.pixelColor(int(fx * out.width()), int(fy * out.height()));
                // The allowance of 10 covers the scaling on the painted side and the second JPEG
                // pass on the other.
                EXPECT_TRUE(nearColour(shown, made, 10))
                    << fx << "," << fy << " shown " << shown.name().toStdString() << " made "
                    << made.name().toStdString();
            }
        }
    }
}

TEST(CropEditor, TurnsAndMirrorsUndoThemselves) {
    // Tag 6 means that the file itself is stored sideways, so the editor's turns come on top of
    // the tag's own.
    const QByteArray bytes = jpegWithOrientation(quarteredPicture(160, 120), 6);
    auto handle = readyHandle(bytes);
    // Kept as bytes: a return to the start has to give the same file, not just a similar picture.
    const QByteArray first = *runCrop(handle->cropRequest());

    ASSERT_TRUE(handle->rotate(-90));
    // Ignored while the turn animates.
    EXPECT_TRUE(handle->animating());
    EXPECT_FALSE(handle->rotate(-90));
    EXPECT_FALSE(handle->flip());
    settle(*handle);
    EXPECT_EQ(handle->quarterTurns(), -1);
    const QImage turned = decoded(runCrop(handle->cropRequest()));
    // -90 turns the picture anticlockwise: the top-right quarter comes to the top left.
    EXPECT_TRUE(quartersAre(turned, {Qt::green, Qt::yellow, Qt::red, Qt::blue}));
    ASSERT_TRUE(handle->rotate(90));
    settle(*handle);
    EXPECT_EQ(*runCrop(handle->cropRequest()), first);

    ASSERT_TRUE(handle->flip());
    settle(*handle);
    const QImage mirrored = decoded(runCrop(handle->cropRequest()));
    // Mirroring swaps the two colours in each row: red, green becomes green, red, and blue, yellow
    // becomes yellow, blue.
    EXPECT_TRUE(quartersAre(mirrored, {Qt::green, Qt::red, Qt::yellow, Qt::blue}));
    // A mirrored picture turns, as seen, the same way as an unmirrored one.
    ASSERT_TRUE(handle->rotate(-90));
    settle(*handle);
    const std::vector<QColor> before = quarterColours(mirrored);
    // The anticlockwise turn moves top right to top left and bottom right to top right. From
    // green, red, yellow, blue it makes red, blue, green, yellow.
    EXPECT_TRUE(
        quartersAre(decoded(runCrop(handle->cropRequest())), {before[1], before[3], before[0], before[2]}));
    // The steps are undone in reverse order, the turn first and then the mirror.
    ASSERT_TRUE(handle->rotate(90));
    settle(*handle);
    ASSERT_TRUE(handle->flip());
    settle(*handle);
    EXPECT_EQ(*runCrop(handle->cropRequest()), first);

    // A sideways picture mirrors left to right on screen too.
    ASSERT_TRUE(handle->rotate(90));
    settle(*handle);
    const std::vector<QColor> side = quarterColours(decoded(runCrop(handle->cropRequest())));
    ASSERT_TRUE(handle->flip());
    settle(*handle);
    // Left and right change places in each row as seen on screen, although on the turned picture
    // this is a mirror along its other axis.
    EXPECT_TRUE(quartersAre(decoded(runCrop(handle->cropRequest())), {side[1], side[0], side[3], side[2]}));

    // Reset stops what runs and returns to the start.
    handle->zoomBy(3, QPointF(100, 100));
    // The picture is now turned, mirrored and zoomed, with a second turn still running, so the
    // reset has each of these to clear.
    ASSERT_TRUE(handle->rotate(90));
    handle->reset();
    EXPECT_FALSE(handle->animating());
    EXPECT_EQ(handle->quarterTurns(), 0);
    EXPECT_FALSE(handle->mirrored());
    EXPECT_DOUBLE_EQ(handle->zoom(), 1);
    // The same bytes as at the start show that the frame is back in its place too.
    EXPECT_EQ(*runCrop(handle->cropRequest()), first);
}
