// cropImageBytes of a 4000 × 3000 camera JPEG stored sideways (EXIF orientation 6): decode,
// upright, crop to the starting square, mirror, turn and write at quality 100 with 4:4:4 colour.
// The worker pool is held to one thread, so the figure is one core's work.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <QTransform>
#include <cstdlib>
#include <optional>

#include "features/image_cropper/image_crop.h"

using namespace kelvaro::image_cropper;

namespace {

// A photograph-like picture: smooth shading with fine detail, so the encoder has real work.
QByteArray cameraJpeg(int width, int height) {
    QImage upright(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(upright.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 255 / width) ^ (y & 15), (y * 255 / height) ^ (x & 31), ((x + y) / 7) & 255);
    }
    // Stored as a portrait camera stores it: turned back, the tag says how to stand it up.
    const QImage stored = upright.transformed(QTransform().rotate(-90));
    QByteArray plain;
    QBuffer buffer(&plain);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "JPEG", 92);
    const QByteArray app1 = QByteArray(
        "\xFF\xE1\x00\x22"
        "Exif\0\0"
        "II*\0\x08\0\0\0"
        "\x01\0"
        "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"
        "\0\0\0\0",
        36);
    return plain.left(2) + app1 + plain.mid(2);
}

// Parameters, not lambda captures: they live in the coroutine's own frame.
QCoro::Task<> cropInto(CropRequest request, std::optional<QByteArray> *out, bool *done, QEventLoop *loop) {
    QCoro::Task<std::optional<QByteArray>> crop = cropImageBytes(std::move(request));
    *out = co_await std::move(crop);
    *done = true;
    loop->quit();
}

std::optional<QByteArray> runOnLoop(CropRequest request) {
    std::optional<QByteArray> out;
    bool done = false;
    QEventLoop loop;
    QCoro::Task<> task = cropInto(std::move(request), &out, &done, &loop);
    if (!done) loop.exec();
    return out;
}

void BM_CropImageBytes(benchmark::State &state) {
    static const QByteArray bytes = cameraJpeg(4000, 3000);
    CropRequest request;
    request.imageBytes = bytes;
    // The starting frame of a 4000 × 3000 picture: the centred 3000 × 3000 square.
    request.frame = QRectF(500, 0, 3000, 3000);
    request.mirrored = true;
    request.rotationRadians = M_PI / 2;
    for (auto _ : state) {
        std::optional<QByteArray> out = runOnLoop(request);
        if (!out) state.SkipWithError("no picture came out");
        benchmark::DoNotOptimize(out);
    }
    state.SetLabel("4000x3000, EXIF 6, mirrored, turned");
}
BENCHMARK(BM_CropImageBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
