/*
 * Builds pictures whose parts can be told apart by colour, encodes them as JPEG, and reads back
 * what a result contains. An orientation is added by turning the pixels and then splicing a
 * hand-made EXIF segment into the encoded bytes. Colours are compared with a tolerance, because
 * JPEG does not keep them exactly.
 */
#include "test_pictures.h"

#include <QBuffer>
#include <QPainter>
#include <QTransform>
#include <QtEndian>
#include <cstdlib>

namespace kelvaro::test {

QImage quarteredPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    // For odd sizes the right and bottom parts take the extra pixel: a width of 161 gives 80 and
    // 81.
    const int w = width / 2;
    const int h = height / 2;
    p.fillRect(0, 0, w, h, Qt::red);
    p.fillRect(w, 0, width - w, h, Qt::green);
    p.fillRect(0, h, w, height - h, Qt::blue);
    p.fillRect(w, h, width - w, height - h, Qt::yellow);
    return image;
}

// Both sides must be at least 2, since the last index is the divisor. With a width of 200, x = 199
// gives red 255 and x = 100 gives 128.
QImage gradientPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / (width - 1), y * 255 / (height - 1), 128));
    return image;
}

QByteArray jpegBytes(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 100);
    return bytes;
}

QByteArray jpegWithOrientation(const QImage &upright, int orientation) {
    // What the camera stores is the upright picture turned back.
    QImage stored = upright;
    // Orientation 1 matches none of these and is stored as it is. For 6 and 8 the sides swap:
    // 160×120 is stored as 120×160.
    if (orientation == 3) stored = upright.transformed(QTransform().rotate(180));
    if (orientation == 6) stored = upright.transformed(QTransform().rotate(-90));
    if (orientation == 8) stored = upright.transformed(QTransform().rotate(90));
    const QByteArray plain = jpegBytes(stored);

    // APP1 "Exif": a little-endian TIFF header and one IFD with the orientation tag.
    QByteArray tiff("II*\0", 4);
    // Low byte first, as the "II" mark of the header promises.
    auto put16 = [&tiff](quint16 v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) {
        put16(quint16(v & 0xFFFF));
        put16(quint16(v >> 16));
    };
    // The directory starts at offset 8, right behind the header. Its single entry has the tag, the
    // type (short), the count and the value, padded to four bytes; the closing zero means no
    // further directory.
    put32(8);
    put16(1);
    put16(0x0112);
    put16(3);
    put32(1);
    put16(quint16(orientation));
    put16(0);
    put32(0);
    QByteArray app1("Exif\0\0", 6);
    app1 += tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The length counts its own two bytes but not the marker: 26 bytes of TIFF and 6 of "Exif"
    // give 34. Unlike the TIFF part, it is written high byte first.
    const int length = app1.size() + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    segment += app1;
    // The segment goes directly behind the two-byte start-of-image marker.
    return plain.left(2) + segment + plain.mid(2);
}

// Walks from segment to segment up to the frame header. The result is empty if a marker is not
// where it should be or no frame header is found.
std::vector<int> jpegSamplingFactors(const QByteArray &jpeg) {
    const auto *d = reinterpret_cast<const unsigned char *>(jpeg.constData());
    const int n = static_cast<int>(jpeg.size());
    int i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xFF) return {};
        const int marker = d[i + 1];
        const int length = (d[i + 2] << 8) | d[i + 3];
        if (marker >= 0xC0 && marker <= 0xC3) {
            const int components = d[i + 9];
            std::vector<int> factors;
            // The component records start at offset 10 and take three bytes each, with the
            // sampling byte second: offsets 11, 14 and 17 for three components.
            for (int c = 0; c < components; ++c) factors.push_back(d[i + 10 + c * 3 + 1]);
            return factors;
        }
        i += 2 + length;
    }
    return {};
}

bool nearColour(const QColor &a, const QColor &b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace kelvaro::test
