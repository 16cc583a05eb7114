/*
 * Builds the names, folders, percentage texts and pacing that an export needs. The text and
 * fraction helpers are stateless and treat a total of zero or less as no progress, so they can be
 * called before the row count is known. ExportPacer is the stateful part: the export awaits it
 * once per row, and it reports the count and now and then hands control to the event loop.
 */
#include "features/settings/export_common.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "common/jalali.h"

namespace kelvaro::settings {

// The stem is only as fine as a minute, so two exports with the same prefix within one minute get
// the same name.
QString exportFileStem(const QString &prefix, const QDateTime &now) {
    const JalaliDate date = JalaliDate::fromGregorian(now.date());
    QString text = prefix;
    text += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    text += QLatin1Char('-');
    text += padTwoDigits(date.month());
    text += QLatin1Char('-');
    text += padTwoDigits(date.day());
    text += QLatin1Char('_');
    text += QString::number(now.time().hour());
    text += QLatin1Char('_');
    text += QString::number(now.time().minute());
    return text;
}

std::optional<QString> exportFolderIn(const QString &documents, const QString &sub) {
    // Without this check an empty documents path would turn into "/sub/" at the root of the file
    // system.
    if (documents.isEmpty()) return std::nullopt;
    const QString folder = documents + QLatin1Char('/') + sub + QLatin1Char('/');
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) return std::nullopt;
    return folder;
}

QString userDocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString vcardPercentText(std::int64_t done, std::int64_t total) {
    if (total <= 0) return QStringLiteral("0 %");
    // Hundredths, rounded down, so a part never reads as done.
    const std::int64_t hundredths = std::int64_t(std::floor(double(done) * 10000.0 / double(total)));
    QString text = QString::number(hundredths / 100);
    const std::int64_t fraction = hundredths % 100;
    if (fraction != 0) {
        // The padding keeps the place value: 1 of 2000 is 5 hundredths, padded to "05", and reads
        // "0.05 %". 1 of 8 gives "50", which is trimmed to "12.5 %". A non-zero fraction always
        // leaves a digit for the trimming to stop at.
        QString digits = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return text + QStringLiteral(" %");
}

QString spreadsheetPercentText(std::int64_t done, std::int64_t total) {
    if (total <= 0) return QStringLiteral("0 %");
    const std::int64_t percent = std::clamp<std::int64_t>(done * 100 / total, 0, 100);
    return QString::number(percent) + QStringLiteral(" %");
}

double progressFraction(std::int64_t done, std::int64_t total) {
    if (total <= 0) return 0;
    return std::clamp(double(done) / double(total), 0.0, 1.0);
}

ExportPacer::ExportPacer(std::int64_t total, Report report, std::chrono::milliseconds interval)
    : total_(total), report_(std::move(report)), interval_(interval) {
    sincePause_.start();
}

// Each row is reported, but only some rows pause. Row 1 pauses whatever the interval, so the first
// progress shows at once. If row 25 comes too early it is passed over and the next chance is row
// 50. The pacer must outlive the wait, since its timer is restarted afterwards.
QCoro::Task<> ExportPacer::rowDone() {
    ++done_;
    if (report_) report_(done_, total_);
    if (done_ != 1 && done_ % 25 != 0) co_return;
    if (done_ != 1 && sincePause_.elapsed() < interval_.count()) co_return;
    ++pauses_;
    // One turn of the event loop paints the dialog's new progress.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    // Restarted after the wait, so time spent painting does not count towards the next interval.
    sincePause_.restart();
}

}  // namespace kelvaro::settings
