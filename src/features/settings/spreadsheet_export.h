#pragma once
// The stored property files (one sheet per property kind) and the phone book (one sheet per
// contact kind) as xlsx workbooks, written with libxlsxwriter row after row in its
// constant-memory mode, into a temporary file that replaces the earlier one only when whole.

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "features/settings/export_common.h"

struct lxw_workbook;
struct lxw_worksheet;

namespace kelvaro::sync {
class LocalStore;
}

namespace kelvaro::settings {

// Longest text a cell takes.
inline constexpr int kMaxCellText = 32767;

// A sheet name the workbook takes: the characters []:*?/\ become "_", leading and trailing
// apostrophes go, cut to 31 characters, "" becomes the fallback, and a name already taken
// (case-blind) gets " (2)", " (3)" … within the 31.
QString sheetNameFor(const QString &title, const QSet<QString> &takenLowerCase,
                     const QString &fallback = QStringLiteral("Sheet"));

class SpreadsheetWriter {
public:
    // Opens the workbook at the path in constant-memory mode; ok() tells whether it could.
    explicit SpreadsheetWriter(const QString &path);
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter &) = delete;
    SpreadsheetWriter &operator=(const SpreadsheetWriter &) = delete;

    bool ok() const { return ok_; }
    // The new sheet's index; -1 (and ok() false) when the workbook refused it.
    int addSheet(const QString &title);
    // Rows of one sheet in order; an empty text writes nothing; longer texts are cut.
    void setCell(int sheet, int row, int column, const QString &text);
    void setRightToLeft(int sheet);
    // Writes the file; false when any step failed.
    bool close();

private:
    lxw_workbook *book_ = nullptr;
    std::vector<lxw_worksheet *> sheets_;
    QSet<QString> names_;
    bool ok_ = false;
};

struct SpreadsheetExportResult {
    std::optional<QString> path;
    bool noFolder = false;
};

// prefix "contacts_": six sheets of contacts by kind; "files_": one sheet per property kind.
QCoro::Task<SpreadsheetExportResult> exportPhonesSpreadsheet(
    sync::LocalStore &local, QString documents, QDateTime now, ExportPacer::Report report,
    std::chrono::milliseconds pauseInterval = std::chrono::milliseconds(16));
QCoro::Task<SpreadsheetExportResult> exportFilesSpreadsheet(
    sync::LocalStore &local, QString documents, QDateTime now, ExportPacer::Report report,
    std::chrono::milliseconds pauseInterval = std::chrono::milliseconds(16));

// The files the export counts: the owner account's (for anyone without the manager role only
// their own), drafts and recycle bin included.
std::int64_t exportableFileCount(sync::LocalStore &local);

}  // namespace kelvaro::settings
