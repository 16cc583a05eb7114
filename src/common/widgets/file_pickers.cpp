/*
 * Lets the user choose existing files, either waiting for the answer or handing it to a callback
 * later. Both ways first install a translator that answers Qt's dialog strings from a table in
 * memory, then build a dialog and give it the same mode, start folder, filter and labels. The
 * translator has to be in place before the dialog is constructed. It is installed at most once and
 * belongs to the application object, while each dialog lives only for its own question.
 */
#include "common/widgets/file_pickers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QStandardPaths>
#include <QTranslator>

namespace kelvaro {

namespace {

// Left-to-right embedding: no closing mark, since the dialog reads the patterns up to the
// final bracket; the embedding ends with the line.
constexpr QChar kLeftToRightEmbedding(0x202A);

// The strings Qt's file dialog, its file model and its buttons are made with, in Persian.
class DialogTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    // A QTranslator with no loaded translation file reports itself empty. This one answers from
    // code, so it has to say otherwise; installTranslator sends the language change event only for
    // a translator that is not empty.
    bool isEmpty() const override { return false; }
    // The disambiguation and the plural number are ignored, so a text has one translation per
    // context. The table is built on the first call and kept for later ones.
    QString translate(const char *context, const char *sourceText, const char *, int) const override {
        static const QHash<QString, QString> texts = {
            {QStringLiteral("QFileDialog|Look in:"), QStringLiteral("جستجو در:")},
            {QStringLiteral("QFileDialog|File &name:"), QStringLiteral("نام فایل:")},
            {QStringLiteral("QFileDialog|Files of type:"), QStringLiteral("نوع فایل:")},
            {QStringLiteral("QFileDialog|&Open"), QStringLiteral("باز کردن")},
            {QStringLiteral("QFileDialog|Open"), QStringLiteral("باز کردن")},
            {QStringLiteral("QFileDialog|&Choose"), QStringLiteral("انتخاب")},
            {QStringLiteral("QFileDialog|&Save"), QStringLiteral("ذخیره")},
            {QStringLiteral("QFileDialog|Cancel"), QStringLiteral("انصراف")},
            {QStringLiteral("QFileDialog|Back"), QStringLiteral("قبلی")},
            {QStringLiteral("QFileDialog|Forward"), QStringLiteral("بعدی")},
            {QStringLiteral("QFileDialog|Parent Directory"), QStringLiteral("پوشه بالاتر")},
            {QStringLiteral("QFileDialog|Go back"), QStringLiteral("برگشت")},
            {QStringLiteral("QFileDialog|Go forward"), QStringLiteral("جلو")},
            {QStringLiteral("QFileDialog|Go to the parent directory"), QStringLiteral("رفتن به پوشه بالاتر")},
            {QStringLiteral("QFileDialog|Create New Folder"), QStringLiteral("ساخت پوشه تازه")},
            {QStringLiteral("QFileDialog|Create a New Folder"), QStringLiteral("ساخت پوشه تازه")},
            {QStringLiteral("QFileDialog|List View"), QStringLiteral("نمای فهرست")},
            {QStringLiteral("QFileDialog|Change to list view mode"), QStringLiteral("نمای فهرست")},
            {QStringLiteral("QFileDialog|Detail View"), QStringLiteral("نمای جزئیات")},
            {QStringLiteral("QFileDialog|Change to detail view mode"), QStringLiteral("نمای جزئیات")},
            {QStringLiteral("QFileDialog|Sidebar"), QStringLiteral("میان‌برها")},
            {QStringLiteral("QFileDialog|List of places and bookmarks"), QStringLiteral("مکان‌ها و نشانه‌ها")},
            {QStringLiteral("QFileDialog|Files"), QStringLiteral("فایل‌ها")},
            {QStringLiteral("QFileDialog|Recent Places"), QStringLiteral("مکان‌های اخیر")},
            {QStringLiteral("QFileDialog|All Files (*)"), QStringLiteral("همه فایل‌ها (*)")},
            {QStringLiteral("QFileDialog|&Rename"), QStringLiteral("تغییر نام")},
            {QStringLiteral("QFileDialog|&Delete"), QStringLiteral("حذف")},
            {QStringLiteral("QFileDialog|Show &hidden files"), QStringLiteral("نمایش فایل‌های پنهان")},
            {QStringLiteral("QFileDialog|&New Folder"), QStringLiteral("پوشه تازه")},
            {QStringLiteral("QFileDialog|New Folder"), QStringLiteral("پوشه تازه")},
            {QStringLiteral("QFileDialog|Directory:"), QStringLiteral("پوشه:")},
            {QStringLiteral("QFileDialog|Directories"), QStringLiteral("پوشه‌ها")},
            {QStringLiteral("QFileDialog|My Computer"), QStringLiteral("این رایانه")},
            {QStringLiteral("QFileDialog|Computer"), QStringLiteral("رایانه")},
            {QStringLiteral("QFileSystemModel|Name"), QStringLiteral("نام")},
            {QStringLiteral("QFileSystemModel|Size"), QStringLiteral("اندازه")},
            {QStringLiteral("QFileSystemModel|Type"), QStringLiteral("نوع")},
            {QStringLiteral("QFileSystemModel|Kind"), QStringLiteral("نوع")},
            {QStringLiteral("QFileSystemModel|Date Modified"), QStringLiteral("تاریخ تغییر")},
            {QStringLiteral("QFileSystemModel|My Computer"), QStringLiteral("این رایانه")},
            {QStringLiteral("QFileSystemModel|Computer"), QStringLiteral("رایانه")},
            {QStringLiteral("QAbstractFileIconProvider|Folder"), QStringLiteral("پوشه")},
            {QStringLiteral("QAbstractFileIconProvider|Drive"), QStringLiteral("درایو")},
            {QStringLiteral("QAbstractFileIconProvider|File"), QStringLiteral("فایل")},
            {QStringLiteral("QAbstractFileIconProvider|File Folder"), QStringLiteral("پوشه")},
            {QStringLiteral("QPlatformTheme|Cancel"), QStringLiteral("انصراف")},
            {QStringLiteral("QPlatformTheme|&Open"), QStringLiteral("باز کردن")},
            {QStringLiteral("QPlatformTheme|Open"), QStringLiteral("باز کردن")},
        };
        // The key is the context, a bar and the source text with its "&" mark, so "&Open" and
        // "Open" need an entry each. A text that is not in the table gives a null string, which
        // makes Qt ask the next translator and in the end show the source text. "Cancel" is
        // therefore translated for QFileDialog but left alone in a context that is not listed.
        return texts.value(QLatin1String(context) + QLatin1Char('|') + QString::fromUtf8(sourceText));
    }
};

// Shared by both ways of opening, so the modal and the non-waiting dialog stay alike. It has to
// run before the dialog is shown.
void prepare(QFileDialog &dialog, const QString &filter, bool many) {
    dialog.setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDirectory(picturesFolder());
    // With an empty filter the dialog keeps Qt's default one instead of getting a blank entry.
    if (!filter.isEmpty()) dialog.setNameFilter(filter);
    // Qt's own dialog (no platform one): its labels in Persian too.
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("جستجو در:"));
    // These labels also stand in the table of DialogTexts; a change of wording has to be made in
    // both places.
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("نام فایل:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("نوع فایل:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("باز کردن"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("انصراف"));
}

}  // namespace

void installPersianDialogTexts() {
    static bool installed = false;
    // Without an application object the call returns before the flag is set, so a later call can
    // still install the texts.
    if (installed || QCoreApplication::instance() == nullptr) return;
    installed = true;
    // The application object is the parent and deletes the translator. Qt asks the translator
    // installed last first, so these texts win over those of earlier ones.
    QCoreApplication::installTranslator(new DialogTexts(QCoreApplication::instance()));
}

QString picturesFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Qt may name a Pictures folder that was never created, so the path is tested on disk as well
    // as for being empty.
    if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
    return QDir::homePath();
}

QString fileTypeFilter(const QString &label, const QStringList &extensions) {
    QStringList patterns;
    // Extensions come without a dot: "png" and "jpg" with the label "Image" give "Image (*.png
    // *.jpg)", with the invisible mark just before the bracket. The dialog takes its patterns from
    // inside the brackets, so the label itself has no effect on what is matched.
    for (const QString &e : extensions) patterns << QStringLiteral("*.") + e;
    return label + QLatin1Char(' ') + kLeftToRightEmbedding + QLatin1Char('(') + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

QString pictureTypesFilter() {
    return fileTypeFilter(QStringLiteral("تصویر"), {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                                   QStringLiteral("webp"), QStringLiteral("bmp")});
}

QStringList pickFilesToOpen(QWidget *parent, const QString &title, const QString &filter, bool many) {
    // Before the dialog: it takes its texts as it is made.
    installPersianDialogTexts();
    QFileDialog dialog(parent, title);
    prepare(dialog, filter, many);
    // exec runs its own event loop, so other parts of the program go on working before this
    // returns. A cancelled dialog gives an empty list, which callers have to expect.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

QFileDialog *openFilesDialog(QWidget *parent, const QString &title, const QString &filter,
                             std::function<void(const QStringList &files)> picked) {
    installPersianDialogTexts();
    auto *dialog = new QFileDialog(parent, title);
    // The dialog deletes itself once it is closed. The returned pointer is good only until then; a
    // caller that keeps it longer should hold it in a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    prepare(*dialog, filter, false);
    // filesSelected comes only when the dialog is accepted, so after a cancel the callback is not
    // called at all. The dialog was prepared for a single file, so the list holds one path. The
    // callback is moved into the connection and goes away with the dialog.
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [picked = std::move(picked)](const QStringList &files) {
        if (!files.isEmpty() && picked) picked(files);
    });
    // open shows the dialog modal to its parent window and returns at once, so the signal has to
    // be connected before this.
    dialog->open();
    return dialog;
}

}  // namespace kelvaro
