/*
 * Saves the drawn poster as a PNG in two folders and puts a picture chosen from disk into the
 * designer's state. A save runs in one chain: window check, both folders, a short wait, the grab,
 * the Documents file, the Downloads copy, then a sheet. A step that fails returns an empty
 * optional, and saveDesignedImage turns that into a toast and stops. The state is held by
 * shared_ptr and the widgets by QPointer, so a designer closed during the wait reads as null.
 */
#include "features/instagram/poster_save.h"

#include <QBuffer>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <chrono>

#include "common/widgets/file_pickers.h"
#include "common/media_cache.h"
#include "common/widgets/info_sheet.h"
#include "common/widgets/toast.h"
#include "platform/shell_links.h"

namespace kelvaro {

namespace {

// Cancelling gives an empty list, and value(0) turns that into an empty string, which
// pickImageIntoState takes as nothing chosen.
QString pickWithDialog(QWidget *parent) {
    return pickFilesToOpen(parent, QStringLiteral("انتخاب تصویر"), pictureTypesFilter(), false).value(0);
}

std::int64_t nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// The hook wins over the real window. With neither hook nor designer the answer is false, so
// saveDesignedImage ends without writing.
bool windowMaximized(const PosterDesignerState &state) {
    if (state.isMaximized) return state.isMaximized();
    return state.designer && state.designer->window()->isMaximized();
}

void maximizeWindow(const PosterDesignerState &state) {
    if (state.maximize) {
        state.maximize();
    } else if (state.designer) {
        state.designer->window()->showMaximized();
    }
}

}  // namespace

// The pointer is taken by value because the coroutine outlives the caller's expression once it
// suspends.
QCoro::Task<std::optional<QByteArray>> captureImageAfterDelay(QPointer<QWidget> area, int delayMs) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    // The wait hands control back to the event loop, where the widget may be destroyed, so it is
    // tested after the wait and not before.
    if (!area) co_return std::nullopt;
    const QPixmap picture = area->grab();
    if (picture.isNull()) co_return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG") || bytes.isEmpty()) co_return std::nullopt;
    co_return bytes;
}

QCoro::Task<std::optional<QString>> captureToPngFile(QPointer<QWidget> area, QString folder, int delayMs) {
    auto capture = captureImageAfterDelay(area, delayMs);
    const std::optional<QByteArray> bytes = co_await std::move(capture);
    if (!bytes) co_return std::nullopt;
    // A name already taken (two saves in one microsecond) moves on rather than overwriting.
    for (std::int64_t stamp = nowMicros(), tries = 0; tries < 100; ++stamp, ++tries) {
        QString path = folder;
        path += QLatin1Char('/');
        path += QString::number(stamp);
        path += QStringLiteral(".png");
        QFile file(path);
        // NewOnly makes creating the file and checking its name one step. An open that fails on an
        // existing path means the name is taken, so stamp 1000 moves on to 1001, for at most 100
        // names; any other failure ends the save.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFile::exists(path)) continue;
            co_return std::nullopt;
        }
        // A write may only reach the buffer, so the flush is what reveals a full disk. The file is
        // closed before removal because Windows refuses to delete an open one.
        if (file.write(*bytes) != bytes->size() || !file.flush()) {
            file.close();
            QFile::remove(path);
            co_return std::nullopt;
        }
        co_return path;
    }
    co_return std::nullopt;
}

std::optional<QString> copyToDownloadsFolder(const QString &path, const QString &downloadsFolder) {
    if (downloadsFolder.isEmpty()) return std::nullopt;
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = source.readAll();
    const QString target = downloadsFolder + QLatin1Char('/') + fileBaseName(path);
    QFile out(target);
    // Truncate replaces a file of the same name here, unlike the Documents write, which moves on
    // to another name.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return std::nullopt;
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        out.close();
        QFile::remove(target);
        return std::nullopt;
    }
    return target;
}

QCoro::Task<> pickImageIntoState(std::shared_ptr<PosterDesignerState> state, bool agentPhoto) {
    const QString path = state->pickImageFile ? state->pickImageFile(state->designer) : pickWithDialog(state->designer);
    if (path.isEmpty() || !state->designer) co_return;
    // A file that is no readable picture leaves the poster as it was.
    if (!QImageReader(path).canRead()) co_return;
    (agentPhoto ? state->agentPhotoPath : state->backgroundPath) = path;
    // Called after the path is stored, so a redraw already sees the new picture.
    if (state->update) state->update();
}

QCoro::Task<std::optional<QString>> saveDesignedImage(std::shared_ptr<PosterDesignerState> state) {
    if (!windowMaximized(*state)) {
        if (state->designer) {
            InfoSheet sheet;
            sheet.title = kPosterSaveTitle;
            sheet.text = kPosterMaximizeText;
            sheet.icon = AppIcon::closeCircle;
            sheet.iconColour = QColor(QStringLiteral("#f44336"));
            sheet.buttonText = kPosterMaximizeButton;
            // The button can be pressed long after this coroutine has ended. A weak pointer keeps
            // the sheet from prolonging the state's life, and a press after the state is gone does
            // nothing.
            std::weak_ptr<PosterDesignerState> weak = state;
            sheet.onButton = [weak] {
                if (auto s = weak.lock()) maximizeWindow(*s);
            };
            showInfoSheet(std::move(sheet), state->designer);
        }
        // The sheet's button only maximises; the save is not resumed and has to be started again.
        co_return std::nullopt;
    }
    const QString documents = state->documentsFolder ? state->documentsFolder() : kelvaroDocumentsFolder();
    const QString downloads = state->downloadsFolder ? state->downloadsFolder() : kelvaroDownloadsFolder();
    // Both folders are settled before anything is written, so a save is whole or not at all.
    if (documents.isEmpty() || downloads.isEmpty()) {
        // When both folders are missing, the Downloads message is the one shown.
        showToast(downloads.isEmpty() ? kNoDownloadsFolder : kPosterNotCaptured, true);
        co_return std::nullopt;
    }
    auto capture = captureToPngFile(state->captureArea, documents, state->captureDelayMs);
    const std::optional<QString> saved = co_await std::move(capture);
    if (!saved) {
        showToast(kPosterNotCaptured, true);
        co_return std::nullopt;
    }
    const std::optional<QString> copy = copyToDownloadsFolder(*saved, downloads);
    if (!copy) {
        // The Documents file already exists at this point, so it is taken back to keep a failed
        // save from leaving one copy behind.
        QFile::remove(*saved);
        showToast(kNoDownloadsFolder, true);
        co_return std::nullopt;
    }
    // With the designer gone only the sheet is skipped; both files stay and the path is still
    // returned.
    if (state->designer) {
        InfoSheet sheet;
        sheet.title = kPosterSaveTitle;
        sheet.text = kPosterSavedText;
        sheet.buttonText = kPosterSavedButton;
        const QString target = *copy;
        sheet.onButton = [target] { platform::openContainingFolder(target); };
        showInfoSheet(std::move(sheet), state->designer);
    }
    co_return copy;
}

}  // namespace kelvaro
