/*
 * Turns icon names into vector outlines taken from an installed font. The first look-up builds one
 * shared IconFont: names and code points from the SVG file, glyph shapes from the TrueType file.
 * Later calls read that table, and materialIconPath() also fills its path cache. The cache has no
 * lock, so look-ups belong on one thread.
 */
#include "common/widgets/icon_font.h"

#include <QFile>
#include <QHash>
#include <QRawFont>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtDebug>

namespace kelvaro {
namespace {

const QString kFontFolder = QStringLiteral("materialdesignicons-webfont");
const QString kFontBase = QStringLiteral("materialdesignicons-webfont");

// The installed font file of a kind ("svg", "truetype"), empty when missing.
QString fontFile(const QString &kind, const QString &extension) {
    const QString relative =
        QStringLiteral("fonts/%1/%2/%3.%4").arg(kind, kFontFolder, kFontBase, extension);
    QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
    if (found.isEmpty()) {
        // Tests and sandboxes may point XDG_DATA_DIRS elsewhere; the package's own place.
        const QString system = QStringLiteral("/usr/share/") + relative;
        if (QFile::exists(system)) {
            found = system;
        }
    }
    return found;
}

struct IconFont {
    QHash<QString, uint> codePoints;
    QRawFont outlines;
    QHash<QString, QPainterPath> paths;
};

IconFont &iconFont() {
    // Built once, failures included: a font installed while the program runs is not seen until it
    // restarts.
    static IconFont font = [] {
        IconFont f;
        QFile svg(fontFile(QStringLiteral("svg"), QStringLiteral("svg")));
        if (!svg.open(QIODevice::ReadOnly)) {
            qWarning("icon font: the materialdesignicons SVG font is not installed");
            return f;
        }
        QXmlStreamReader xml(&svg);
        // atEnd() is also true after a parse error, so a damaged file ends the loop and keeps the
        // names read so far.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("glyph")) {
                continue;
            }
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString name = attributes.value(QLatin1String("glyph-name")).toString();
            const QString unicode = attributes.value(QLatin1String("unicode")).toString();
            // Only code points of one UTF-16 unit are kept; a surrogate pair has size 2 and is
            // skipped, which lets materialIconPath() use a single char16_t.
            if (!name.isEmpty() && unicode.size() == 1) {
                f.codePoints.insert(name, unicode.at(0).unicode());
            }
        }
        const QString ttf = fontFile(QStringLiteral("truetype"), QStringLiteral("ttf"));
        if (!ttf.isEmpty()) {
            // A pixel size of 24 puts the outlines on the 24-unit grid, and asking for no hinting
            // keeps them unsnapped for scaling.
            f.outlines.loadFromFile(ttf, 24, QFont::PreferNoHinting);
        }
        if (!f.outlines.isValid()) {
            qWarning("icon font: the materialdesignicons TrueType font could not be read");
        }
        return f;
    }();
    return font;
}

}  // namespace

uint materialIconCodePoint(const QString &name) {
    return iconFont().codePoints.value(name, 0);
}

QPainterPath materialIconPath(const QString &name) {
    IconFont &f = iconFont();
    const auto cached = f.paths.constFind(name);
    if (cached != f.paths.constEnd()) {
        return *cached;
    }
    QPainterPath path;
    const uint codePoint = f.codePoints.value(name, 0);
    if (codePoint != 0 && f.outlines.isValid()) {
        const QList<quint32> glyphs = f.outlines.glyphIndexesForString(QString(QChar(char16_t(codePoint))));
        // Glyph 0 is the font's missing-glyph shape.
        if (glyphs.size() == 1 && glyphs.front() != 0) {
            // The outline sits on the baseline; the em box starts one ascent above it.
            path = f.outlines.pathForGlyph(glyphs.front());
            path.translate(0, f.outlines.ascent());
        }
    }
    // Empty paths are cached too, so an unknown name is searched only once.
    f.paths.insert(name, path);
    return path;
}

QString materialIconName(const QString &camelCaseName) {
    QString out;
    out.reserve(camelCaseName.size() + 4);
    for (const QChar c : camelCaseName) {
        // A leading capital also gets a hyphen: "Pin" becomes "-pin".
        if (c.isUpper()) {
            out += QLatin1Char('-');
            out += c.toLower();
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace kelvaro
