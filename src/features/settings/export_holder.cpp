/*
 * Runs one export at a time as a coroutine and turns its course into states: running with counts,
 * then written with a path, or failed. What the export needs is taken from the services before the
 * first wait, because the holder can be deleted while the export is suspended. After that a
 * guarded pointer decides whether anything is still published, and a failure is told through the
 * toast before the failed state goes out.
 */
#include "features/settings/export_holder.h"

#include <QDebug>
#include <QPointer>
#include <exception>

#include "features/settings/export_common.h"
#include "features/settings/spreadsheet_export.h"
#include "features/settings/vcard_export.h"

namespace kelvaro::settings {

ExportHolder::ExportHolder(ExportDialogServices services, QObject *parent)
    : StateHolder(ExportState{}, parent), services_(std::move(services)) {}

QCoro::Task<> ExportHolder::handle(const ExportStarted &e) {
    if (state().status == ExportStatus::running || services_.local == nullptr) co_return;
    const ExportWork work = e.work;
    // Published before the first co_await, so a second start arriving during the export meets the
    // running status checked above and returns.
    emitState(ExportState{ExportStatus::running, 0, 0, QString()});
    // The dialog (and this holder) may close while the export runs: it goes on to its end and
    // nothing more is published.
    QPointer<ExportHolder> self(this);
    sync::LocalStore *local = services_.local;
    const std::chrono::milliseconds pause = services_.pauseInterval;
    const auto toast = services_.toast;
    const QString documents = services_.documentsFolder ? services_.documentsFolder() : userDocumentsFolder();
    // Once the holder is gone the counts are dropped here, while the export goes on with the local
    // copies taken above.
    auto progress = [self](std::int64_t d, std::int64_t t) {
        if (self) self->emitState(ExportState{ExportStatus::running, d, t, QString()});
    };
    std::optional<QString> path;
    QString failure;
    if (work == ExportWork::vcard) {
        auto clock = services_.clock ? services_.clock : [] { return QDateTime::currentDateTime(); };
        VcardExportResult result;
        try {
            auto task = exportContactsVcard(*local, documents, clock, progress, pause);
            result = co_await std::move(task);
        } catch (const std::exception &error) {
            qWarning().noquote() << "the phone book export failed:" << error.what();
        }
        path = result.path;
        // Without a path the folder lookup picks the message: a folder that can be had means the
        // export itself failed, otherwise the documents folder is reported as unavailable.
        if (!path)
            failure =
                exportFolderIn(documents, QStringLiteral("kelvaro")) ? kExportFailedText : kNoDocumentsText;
    } else {
        const QDateTime now = services_.clock ? services_.clock() : QDateTime::currentDateTime();
        SpreadsheetExportResult result;
        try {
            if (work == ExportWork::phones) {
                auto task = exportPhonesSpreadsheet(*local, documents, now, progress, pause);
                result = co_await std::move(task);
            } else {
                auto task = exportFilesSpreadsheet(*local, documents, now, progress, pause);
                result = co_await std::move(task);
            }
        } catch (const std::exception &error) {
            qWarning().noquote() << "the spreadsheet export failed:" << error.what();
        }
        path = result.path;
        if (!path) failure = result.noFolder ? kNoDocumentsText : kExportFailedText;
    }
    if (!self) co_return;
    if (!path) {
        if (toast) toast(failure, true);
        // The count goes back to 0 and the last known total stays: an export that stopped at 40 of
        // 100 ends as 0 of 100.
        emitState(ExportState{ExportStatus::failed, 0, state().total, QString()});
        co_return;
    }
    emitState(ExportState{ExportStatus::written, state().done, state().total, *path});
}

}  // namespace kelvaro::settings
