/*
 * Unpacks the XML parts of an xlsx archive and turns them into text by row and column that tests
 * can compare. readWorkbook takes the sheet names first, then the shared strings, then each sheet,
 * because a cell may hold just a number into the shared table. An archive that cannot be opened or
 * has no workbook part gives nullopt, while a missing sheet part leaves that sheet without cells.
 * Rows and columns are counted from zero.
 */
#pragma once
// Reads an xlsx file back the way a spreadsheet program would: the sheets in workbook order,
// each sheet's cells by row and column, and whether it reads right to left.

#include <zip.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <map>
#include <optional>
#include <vector>

namespace kelvaro::test {

struct ReadSheet {
    QString name;
    bool rightToLeft = false;
    // row → column → text
    std::map<int, std::map<int, QString>> cells;

    // Looks up with find, so asking for an absent cell returns an empty string and adds nothing to
    // the maps.
    QString at(int row, int column) const {
        const auto r = cells.find(row);
        if (r == cells.end()) return {};
        const auto c = r->second.find(column);
        return c == r->second.end() ? QString() : c->second;
    }
    // Gaps are padded: cells in columns 0 and 2 give three strings, the middle one empty.
    QStringList row(int r) const {
        QStringList out;
        const auto found = cells.find(r);
        if (found == cells.end()) return out;
        int last = found->second.empty() ? -1 : found->second.rbegin()->first;
        for (int c = 0; c <= last; ++c) out << at(r, c);
        return out;
    }
    // Counts up to the highest stored row, so a lone cell in row 4 gives 5.
    int rowCount() const { return cells.empty() ? 0 : cells.rbegin()->first + 1; }
};

inline std::optional<QByteArray> zipEntry(zip_t *archive, const char *name) {
    zip_stat_t st;
    if (zip_stat(archive, name, 0, &st) != 0) return std::nullopt;
    zip_file_t *file = zip_fopen(archive, name, 0);
    if (file == nullptr) return std::nullopt;
    QByteArray bytes(qsizetype(st.size), '\0');
    const zip_int64_t got = zip_fread(file, bytes.data(), st.size);
    zip_fclose(file);
    // A short read, or the -1 of a failed one, must not pass for a whole part.
    if (got != zip_int64_t(st.size)) return std::nullopt;
    return bytes;
}

// "B3" → column 1.
inline int columnOfReference(const QString &ref) {
    int column = 0;
    for (QChar c : ref) {
        if (!c.isLetter()) break;
        // Letters act as base 26 digits with A as 1: AA10 gives 1, then 1 * 26 + 1 = 27, and
        // returns 26.
        column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return column - 1;
}

inline std::optional<std::vector<ReadSheet>> readWorkbook(const QString &path) {
    int error = 0;
    zip_t *archive = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (archive == nullptr) return std::nullopt;
    std::vector<ReadSheet> sheets;
    const std::optional<QByteArray> book = zipEntry(archive, "xl/workbook.xml");
    if (!book) {
        zip_close(archive);
        return std::nullopt;
    }
    QXmlStreamReader names(*book);
    while (!names.atEnd()) {
        if (names.readNext() == QXmlStreamReader::StartElement && names.name() == u"sheet") {
            ReadSheet sheet;
            sheet.name = names.attributes().value(QStringLiteral("name")).toString();
            sheets.push_back(sheet);
        }
    }
    QStringList shared;
    if (const auto strings = zipEntry(archive, "xl/sharedStrings.xml")) {
        QXmlStreamReader r(*strings);
        while (!r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"si") {
                QString text;
                // Formatted text is split over several t elements, so the pieces are joined. The
                // atEnd check ends the loop on broken XML.
                while (!(r.readNext() == QXmlStreamReader::EndElement && r.name() == u"si") && !r.atEnd())
                    if (r.isStartElement() && r.name() == u"t") text += r.readElementText();
                shared << text;
            }
        }
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Names and sheet files are paired by position alone: the first name goes with sheet1.xml.
        const QByteArray entry = "xl/worksheets/sheet" + QByteArray::number(qulonglong(i + 1)) + ".xml";
        const std::optional<QByteArray> xml = zipEntry(archive, entry.constData());
        if (!xml) continue;
        QXmlStreamReader r(*xml);
        int row = -1;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement()) continue;
            if (r.name() == u"sheetView") {
                sheets[i].rightToLeft = r.attributes().value(QStringLiteral("rightToLeft")) == u"1";
            } else if (r.name() == u"row") {
                row = r.attributes().value(QStringLiteral("r")).toInt() - 1;
            } else if (r.name() == u"c") {
                const int column = columnOfReference(r.attributes().value(QStringLiteral("r")).toString());
                const QString type = r.attributes().value(QStringLiteral("t")).toString();
                QString text;
                while (!(r.readNext() == QXmlStreamReader::EndElement && r.name() == u"c") && !r.atEnd()) {
                    if (!r.isStartElement()) continue;
                    if (r.name() == u"t") text += r.readElementText();
                    if (r.name() == u"v") {
                        const QString v = r.readElementText();
                        // Type s makes v an index into the shared strings, and one out of range
                        // adds nothing; other types keep v as written.
                        text += type == u"s" ? shared.value(v.toInt()) : v;
                    }
                }
                // Cells without text are stored too, so they count in row and rowCount.
                sheets[i].cells[row][column] = text;
            }
        }
    }
    zip_close(archive);
    return sheets;
}

}  // namespace kelvaro::test
