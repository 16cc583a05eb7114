#pragma once
// Two routines of the poster designer: taking a picture from the disk for the background or
// the agent's photo, and saving the drawn poster as a PNG. The poster is captured at the size
// it has in the window, so it is only saved while the window is maximised; otherwise the user
// is offered to maximise it first.
//
//   auto state = std::make_shared<PosterDesignerState>();
//   state->designer = this; state->captureArea = poster_; state->update = [this] { redraw(); };
//   saveDesignedImage(state);

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace kelvaro {

inline const QString kPosterSaveTitle = QStringLiteral("ذخیره تصویر");
inline const QString kPosterSavedText = QStringLiteral("تصویر طراحی شده با موفقیت در حافظه دستگاه شما ذخیره گردید!");
inline const QString kPosterSavedButton = QStringLiteral("باز کردن");
inline const QString kPosterMaximizeText = QStringLiteral(
    "کلوارو تصویر طراحی شده توسط شما را در همین ابعاد پیش رو ذخیره می کند.\n\n"
    "لذا جهت بهبود کیفیت تصویر نهایی بهتر است تا برنامه در حالت بزرگ شده در بیاورید.");
inline const QString kPosterMaximizeButton = QStringLiteral("بزرگ کردن");
inline const QString kPosterNotCaptured = QStringLiteral("تصویر طراحی شده ذخیره نشد؛ دوباره تلاش کنید.");
inline const QString kNoDownloadsFolder = QStringLiteral("پوشه دانلودها در دسترس نیست؛ تصویر ذخیره نشد.");

// The designer's running state that these routines read and change.
struct PosterDesignerState {
    // None: the background is a plain colour.
    std::optional<QString> backgroundPath;
    // None: the signed-in user's profile picture.
    std::optional<QString> agentPhotoPath;
    // The drawn poster; its grab is the saved picture.
    QPointer<QWidget> captureArea;
    // The designer itself: while it is there it is shown, and sheets open over it.
    QPointer<QWidget> designer;
    std::function<void()> update;

    // The system's single-image picker ("" when nothing was chosen); a dialog by default.
    std::function<QString(QWidget *parent)> pickImageFile;
    // The window's state and its maximising; the designer's window by default.
    std::function<bool()> isMaximized;
    std::function<void()> maximize;
    // The kelvaro folders of Documents and Downloads, made when missing ("" when they cannot be).
    std::function<QString()> documentsFolder;
    std::function<QString()> downloadsFolder;
    int captureDelayMs = 20;
};

// After the delay, the area as PNG bytes; none when it is gone or gives no picture.
QCoro::Task<std::optional<QByteArray>> captureImageAfterDelay(QPointer<QWidget> area, int delayMs = 20);
// The capture written as <microseconds since 1970>.png into the folder (a later number when that
// name is taken); none when there were no bytes or the file could not be written.
QCoro::Task<std::optional<QString>> captureToPngFile(QPointer<QWidget> area, QString folder, int delayMs = 20);
// A flushed copy under the same name in the folder; none when reading or writing failed (no
// partial copy is left).
std::optional<QString> copyToDownloadsFolder(const QString &path, const QString &downloadsFolder);

// The chosen picture becomes the agent photo (agentPhoto) or the background; nothing chosen, a
// file that is no readable picture, or the designer gone meanwhile, changes nothing.
QCoro::Task<> pickImageIntoState(std::shared_ptr<PosterDesignerState> state, bool agentPhoto);
// Maximised: saved into both folders and the saved sheet opened, whose button opens the
// Downloads copy's folder; gives the copy's path. Not maximised: the sheet that offers to
// maximise, nothing written. Without bytes or without a Downloads folder nothing is written
// and an error toast says so.
QCoro::Task<std::optional<QString>> saveDesignedImage(std::shared_ptr<PosterDesignerState> state);

}  // namespace kelvaro
