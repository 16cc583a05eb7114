#pragma once
// The one-page sheet of a property file: first laid out as plain values (what each row, block
// and box holds), then painted in points onto any paint device, so the PDF, the printout and
// the preview are one drawing.

#include <QColor>
#include <QImage>
#include <QStringList>
#include <optional>
#include <vector>

#include "features/print/print_state.h"

class QPainter;

namespace kelvaro::print {

struct SheetPalette {
    QColor line{0x22, 0x22, 0x22};   // borders and labels
    QColor value{0x00, 0x00, 0x00};  // values
    QColor shade{0xf2, 0xf4, 0xf6};  // label backgrounds
};

struct SheetCell {
    QString label;
    QString value;
    friend bool operator==(const SheetCell &, const SheetCell &) = default;
};

// The cells a field row draws, first at the right edge.
struct SheetFieldRow {
    std::vector<SheetCell> cells;
};

struct SheetTextBlock {
    QStringList texts;
    QString title;
    bool lastCard = false;
    bool continuation = false;
    bool titleShown = false;
    double height = 17;
};

struct PropertyFileSheet {
    QStringList header;  // the three header texts, first at the right
    std::vector<SheetFieldRow> rows;
    std::vector<SheetTextBlock> blocks;  // feature blocks, then description and address
    std::optional<std::vector<SheetCell>> owner;
    std::optional<std::vector<SheetCell>> agent;
    std::optional<QString> agencyAddress;
    QByteArray logo;
};

// Whether the state's account may see the owner and the file's address.
bool sheetShowsSensitiveInfo(const FilePrintState &state);

// The field's value as printed: currency inputs grouped in threes.
QString sheetFieldValue(const db::FileItem &item, const db::FormInput &input);
std::vector<SheetFieldRow> sheetFieldRows(const FilePrintState &state);
// A card's texts in runs of five, the title in one run.
std::vector<SheetTextBlock> sheetFeatureBlocks(const FilePrintState &state);
PropertyFileSheet layoutPropertyFileSheet(const FilePrintState &state);

// Paints the sheet into the page's content box, given in device units; pointScale is device
// units per point. Every text is in the family given; with outlines the glyphs are filled
// paths of the same layout (for devices that record text without its direction).
void paintPropertyFileSheet(QPainter &painter, const QRectF &contentBox, double pointScale,
                            const PropertyFileSheet &sheet, const QString &fontFamily, bool outlines = false,
                            const SheetPalette &palette = {});

}  // namespace kelvaro::print
