#pragma once
// The sheet as a document: the page formats the print view offers, the two font faces, and the
// one drawing of a page that the PDF writer, the printer and the preview all run.

#include <QByteArray>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <vector>

#include "features/print/print_state.h"

class QPainter;
class QPagedPaintDevice;

namespace kelvaro::print {

struct PrintPageFormat {
    QString name;
    QSizeF size;    // points, upright
    double margin;  // points, every side
};
// A5 (the first, the one previewed and shared), A4 and Letter.
const std::vector<PrintPageFormat> &printPageFormats();

inline const QString kPrintRegularFontAsset = QStringLiteral("assets/font/YekanBakhFaNum_Regular.ttf");
inline const QString kPrintBoldFontAsset = QStringLiteral("assets/font/YekanBakhFaNum_Bold.ttf");
inline const QString kPrintFallbackRegular =
    QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf");
inline const QString kPrintFallbackBold =
    QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf");

// The TrueType files of the document theme: the base face and the bold face.
struct PrintFonts {
    QString regular;
    QString bold;
};
// The application's own faces when it has both, else Noto Sans Arabic.
PrintFonts printFontFiles();
// The family a face file draws under, loaded once per file; "" when it cannot be read.
QString printFontFamily(const QString &fontFile);

// The page of the format with 10-point margins on every side.
QPageLayout printPageLayout(const PrintPageFormat &format);
// Draws the sheet on the device's current page, within its margins; outlines as for
// paintPropertyFileSheet.
void paintPrintPage(QPainter &painter, const QPageLayout &layout, int resolution, const FilePrintState &state,
                    const PrintFonts &fonts, bool outlines = false);
// One page of the format as PDF bytes, right to left, the faces embedded.
QByteArray buildPrintDocument(const PrintPageFormat &format, const FilePrintState &state,
                              const PrintFonts &fonts);

}  // namespace kelvaro::print
