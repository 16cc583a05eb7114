#pragma once
// The print page of one property file (route print, argument fileId): a toolbar with print,
// share and the settings cog over a preview of the sheet. Nothing shows until the file loads.

#include <QWidget>
#include <functional>
#include <memory>

#include "features/print/file_print_holder.h"
#include "features/print/print_document.h"

class QPrinter;
class QPrintPreviewWidget;
class QVBoxLayout;

namespace kelvaro {
class ChromeIconButton;
class PageScaffold;
class SearchDialog;
}  // namespace kelvaro

namespace kelvaro::print {

inline const QString kPrintPageTitle = QStringLiteral("پرینت مشخصات فایل");
inline const QString kPrintSettingsTitle = QStringLiteral("تنظیمات پرینت");
inline const QString kPrintSaveLabel = QStringLiteral("ذخیره تغییرات");
inline const QString kPrintJobName = QStringLiteral("Document");
inline const QString kSharedPdfName = QStringLiteral("document.pdf");
// After a share: where the PDF is (its folder opens and its path is on the clipboard).
inline const QString kPdfSharedText = QStringLiteral("فایل PDF در این مسیر ذخیره و کپی شد:\n%1");

// The dialog's own copy of the five settings and what saving them does.
struct PrintSettingsDialog {
    ApplyPrintSettings values;
    std::function<void(ApplyPrintSettings)> apply;
};
// The settings dialog over the context: five switch rows and the save button; any other close
// drops the changes.
SearchDialog *showPrintSettingsDialog(QWidget *context, PrintSettingsDialog dialog);

class FilePrintPage : public QWidget {
    Q_OBJECT
public:
    FilePrintPage(sync::LocalStore &local, QString fileId, PrintFonts fonts = printFontFiles(),
                  QWidget *parent = nullptr);
    ~FilePrintPage() override;

    FilePrintHolder &controller() const { return *holder_; }
    ChromeIconButton *printButton() const { return print_; }
    ChromeIconButton *shareButton() const { return share_; }
    ChromeIconButton *settingsButton() const { return settings_; }
    QPrintPreviewWidget *preview() const { return preview_; }

    // The PDF of the first format for the current state.
    QByteArray documentBytes() const;
    // Writes the PDF as document.pdf into the printed file's own folder under the cache (the
    // same file on every share), hands it to the share layer and says where it is; gives the
    // path, "" when it could not be written.
    QString shareDocument();
    // Opens the system print dialog and prints on acceptance.
    void printDocument();
    // Draws the sheet on the printer's current page; the preview records text without its
    // direction, so it is given the glyphs' outlines of the same layout.
    void paintOn(QPrinter &printer, bool outlines = false) const;
    SearchDialog *openSettings();

private:
    void render();

    std::unique_ptr<FilePrintHolder> holder_;
    QString fileId_;
    PrintFonts fonts_;
    QVBoxLayout *outer_ = nullptr;
    PageScaffold *scaffold_ = nullptr;
    ChromeIconButton *print_ = nullptr;
    ChromeIconButton *share_ = nullptr;
    ChromeIconButton *settings_ = nullptr;
    std::unique_ptr<QPrinter> previewPrinter_;
    QPrintPreviewWidget *preview_ = nullptr;
};

}  // namespace kelvaro::print
