#pragma once
// The open-file dialog of every picture and video picker: the platform's own where it has one,
// else Qt's with its texts in Persian; it starts in the user's Pictures folder, and its file
// types read left to right inside the right-to-left window.

#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

namespace kelvaro {

// The user's Pictures folder, or the home folder where there is none.
QString picturesFolder();

// A name filter of the dialog: the label, then "(*.jpg *.png …)" kept left to right (an
// embedding mark before the bracket: a right-to-left line would mirror it otherwise).
QString fileTypeFilter(const QString &label, const QStringList &extensions);

// The filter of a single-picture picker: "تصویر" with png, jpg, jpeg, webp and bmp.
QString pictureTypesFilter();

// The picked files (one at most unless `many`), empty when cancelled. Modal.
QStringList pickFilesToOpen(QWidget *parent, const QString &title, const QString &filter, bool many);

// The same, not waiting: `picked` gets the chosen files once the dialog is accepted.
QFileDialog *openFilesDialog(QWidget *parent, const QString &title, const QString &filter,
                             std::function<void(const QStringList &files)> picked);

// Qt's own dialog texts in Persian (installed by the functions above on first use).
void installPersianDialogTexts();

}  // namespace kelvaro
