#pragma once
// What the phone-book and spreadsheet exports share: the file name made from the Solar Hijri
// date, the export folder under Documents, the progress count with its paced pauses, and the
// percentage texts of the two dialogs.

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace kelvaro::settings {

// prefix + "1405-10-11_9_5": year four digits, month and day two, hour and minute bare.
QString exportFileStem(const QString &prefix, const QDateTime &now);
// documents + "/" + sub + "/", made when missing; none when there is no documents folder or
// the sub-folder cannot be made.
std::optional<QString> exportFolderIn(const QString &documents, const QString &sub);
// The user's documents folder; "" when the system gives none.
QString userDocumentsFolder();

// done / total × 100 with at most two decimals, trailing zeros and point dropped, then " %";
// nothing to do (total 0) reads "0 %".
QString vcardPercentText(std::int64_t done, std::int64_t total);
// done / total × 100 clamped to 0 … 100, rounded down, then " %"; total 0 reads "0 %".
QString spreadsheetPercentText(std::int64_t done, std::int64_t total);
// done / total clamped to 0 … 1; 0 when total is 0.
double progressFraction(std::int64_t done, std::int64_t total);

// Counts the exported rows and lets the window paint now and then: at row 1 and every 25th
// row, and only when `interval` has passed since the last pause.
class ExportPacer {
public:
    using Report = std::function<void(std::int64_t done, std::int64_t total)>;
    ExportPacer(std::int64_t total, Report report, std::chrono::milliseconds interval = std::chrono::milliseconds(16));

    std::int64_t done() const { return done_; }
    std::int64_t total() const { return total_; }
    int pauses() const { return pauses_; }
    // One row written or skipped.
    QCoro::Task<> rowDone();

private:
    std::int64_t total_;
    std::int64_t done_ = 0;
    Report report_;
    std::chrono::milliseconds interval_;
    QElapsedTimer sincePause_;
    int pauses_ = 0;
};

}  // namespace kelvaro::settings
