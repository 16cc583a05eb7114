/*
 * Turns a print state into one drawn page for any paint device, and can wrap that page as PDF
 * bytes. The PDF path opens a writer and then runs the same paintPrintPage that the print page
 * calls with a printer. Font files are registered on first use and remembered for later pages.
 */
#include "features/print/print_document.h"

#include <QBuffer>
#include <QDebug>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>

#include "common/own_assets.h"
#include "features/print/property_file_sheet.h"

namespace kelvaro::print {

const std::vector<PrintPageFormat> &printPageFormats() {
    static const std::vector<PrintPageFormat> formats = {
        {QStringLiteral("A5"), QSizeF(419.5275590551181, 595.275590551181), 56.69291338582677},
        {QStringLiteral("A4"), QSizeF(595.275590551181, 841.8897637795275), 56.69291338582677},
        {QStringLiteral("Letter"), QSizeF(612, 792), 72},
    };
    return formats;
}

PrintFonts printFontFiles() {
    const QString regular = ownAssetPath(kPrintRegularFontAsset);
    const QString bold = ownAssetPath(kPrintBoldFontAsset);
    // Both faces or neither: one missing file switches the pair, so the two weights always come
    // from the same family.
    if (!regular.isEmpty() && !bold.isEmpty()) return {regular, bold};
    return {kPrintFallbackRegular, kPrintFallbackBold};
}

QString printFontFamily(const QString &fontFile) {
    static QHash<QString, QString> loaded;
    const auto found = loaded.constFind(fontFile);
    if (found != loaded.constEnd()) return *found;
    QString family;
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) family = families.front();
    }
    if (family.isEmpty()) qWarning().noquote() << "print: cannot read the font" << fontFile;
    // A failure is stored too, as an empty family, so an unreadable file is tried and warned about
    // once.
    loaded.insert(fontFile, family);
    return family;
}

QPageLayout printPageLayout(const PrintPageFormat &format) {
    // ExactMatch keeps the given size instead of snapping to a near standard one.
    const QPageSize size(format.size, QPageSize::Point, format.name, QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Point);
}

void paintPrintPage(QPainter &painter, const QPageLayout &layout, int resolution, const FilePrintState &state,
                    const PrintFonts &fonts, bool outlines) {
    // A point is 1/72 inch: at 1200 dpi the scale is about 16.67, so A5's 399.5 points between the
    // margins become about 6659 device units.
    const double scale = resolution / 72.0;
    // The painter's origin is the top left of the area inside the margins.
    const QRectF inside = layout.paintRect(QPageLayout::Point);
    const QRectF box(0, 0, inside.width() * scale, inside.height() * scale);
    // The bold face belongs to the theme; the sheet draws every text in the base face.
    printFontFamily(fonts.bold);
    paintPropertyFileSheet(painter, box, scale, layoutPropertyFileSheet(state),
                           printFontFamily(fonts.regular), outlines);
}

QByteArray buildPrintDocument(const PrintPageFormat &format, const FilePrintState &state,
                              const PrintFonts &fonts) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The scope matters: the painter is destroyed first, then the writer, and the PDF is
        // complete before the buffer closes.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(printPageLayout(format));
        writer.setCreator(QStringLiteral("Kelvaro"));
        QPainter painter(&writer);
        paintPrintPage(painter, writer.pageLayout(), writer.resolution(), state, fonts);
    }
    buffer.close();
    return bytes;
}

}  // namespace kelvaro::print
