/*
 * Shows one property file as a sheet and sends it to the preview, a printer or a shared PDF. The
 * page asks its holder to load the file when it is constructed, builds the toolbar and preview
 * once the status turns normal, and after that only repaints the preview on state changes.
 * Preview, print job and PDF each read the holder's state at the moment they draw, so changed
 * settings reach all three without being passed along. The settings dialog edits a copy of the
 * switches and hands it back as one event.
 */
#include "features/print/file_print_page.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QCryptographicHash>
#include <QSaveFile>
#include <QVBoxLayout>

#include "common/app_folders.h"
#include "common/widgets/chrome.h"
#include "common/widgets/form_rows.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
#include "platform/share_sheet.h"

namespace kelvaro::print {

namespace {

inline const QString kPdfNotWritten = QStringLiteral("ساخت فایل PDF ممکن نشد.");

// One folder per printed file under the cache, named from the file's id so that no id can
// reach outside it; sharing again replaces the document instead of leaving another behind.
QString printFolderFor(const QString &fileId) {
    // Twenty hex digits are the first 80 bits of the digest, so the folder name has a fixed length
    // and only the characters 0-9 and a-f, whatever the id holds.
    const QByteArray name = QCryptographicHash::hash(fileId.toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
    return cacheFolder() + QStringLiteral("/print/") + QString::fromLatin1(name);
}

// The settings dialog's content. A switch writes into the shared values as soon as it is toggled,
// and only the save button passes them on. The shared_ptr is copied into each callback, so none of
// them depends on this widget to reach the values.
class PrintSettingsBody : public QWidget {
public:
    PrintSettingsBody(std::shared_ptr<PrintSettingsDialog> dialog, SearchDialog *host)
        : dialog_(std::move(dialog)) {
        setObjectName(QStringLiteral("printSettings"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(15, 0, 15, 15);
        column->setSpacing(5);
        // The pointer to member lets one lambda serve all five settings. It captures by reference
        // because it runs only inside this constructor, while the SwitchRow callback runs later
        // and therefore captures by value.
        auto row = [&](const QString &label, bool ApplyPrintSettings::*field) {
            auto shared = dialog_;
            auto *r = new SwitchRow(label, dialog_->values.*field,
                                    [shared, field](bool on) { shared->values.*field = on; });
            r->setObjectName(QStringLiteral("printSwitch"));
            r->setMinimumHeight(45);
            column->addWidget(r);
        };
        row(QStringLiteral("نمایش توضیحات"), &ApplyPrintSettings::showDescription);
        row(QStringLiteral("نمایش اطلاعات مالک"), &ApplyPrintSettings::showOwner);
        row(QStringLiteral("نمایش مبالغ"), &ApplyPrintSettings::showAmounts);
        row(QStringLiteral("نمایش آدرس"), &ApplyPrintSettings::showAddress);
        row(QStringLiteral("نمایش اطلاعات تماس"), &ApplyPrintSettings::showContact);
        column->addSpacing(10);
        AppButtonOptions save;
        save.text = kPrintSaveLabel;
        save.height = 55;
        save.cornerRadius = 22.5;
        QPointer<SearchDialog> guard(host);
        auto shared = dialog_;
        // The values are read at the tap, through the same struct the switches write to. The guard
        // turns null if the dialog is deleted first, and an unset apply is skipped.
        save.onTap = [guard, shared] {
            if (guard) guard->close();
            if (shared->apply) shared->apply(shared->values);
        };
        auto *button = new AppButton(save);
        button->setObjectName(QStringLiteral("printSave"));
        column->addWidget(button);
    }

private:
    std::shared_ptr<PrintSettingsDialog> dialog_;
};

}  // namespace

SearchDialog *showPrintSettingsDialog(QWidget *context, PrintSettingsDialog dialog) {
    SearchDialogOptions options;
    options.width = 550;
    options.title = kPrintSettingsTitle;
    options.showHeader = true;
    options.showBackButton = true;
    options.showDivider = true;
    options.searchable = false;
    options.barrierDismissible = true;
    options.leading = [] { return new IconView(AppIcon::printer, 22, AppColors::accentText); };
    // std::function needs a copyable callable, and copies of the builder must all reach the same
    // values, so the dialog data moves into a shared_ptr.
    auto shared = std::make_shared<PrintSettingsDialog>(std::move(dialog));
    options.contentBuilder = [shared](SearchDialog *host, std::function<void()>) -> QWidget * {
        return new PrintSettingsBody(shared, host);
    };
    return showSearchDialog(std::move(options), context);
}

FilePrintPage::FilePrintPage(sync::LocalStore &local, QString fileId, PrintFonts fonts, QWidget *parent)
    : QWidget(parent), holder_(std::make_unique<FilePrintHolder>(local)), fonts_(std::move(fonts)) {
    setObjectName(QStringLiteral("filePrintPage"));
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    // Connected before the load event is added, so a state change made while that event is handled
    // cannot be missed.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { render(); });
    // Copied before the parameter is moved into the event below; shareDocument needs the id later
    // to name its folder.
    fileId_ = fileId;
    holder_->add(LoadPrintFile{std::move(fileId)});
}

// The holder is closed while the page's members still exist. It is also the first member declared,
// so it is destroyed after the others.
FilePrintPage::~FilePrintPage() {
    if (holder_) holder_->close();
}

// Runs on every state change. scaffold_ doubles as the mark that the page is built: while it is
// null the widgets are created, afterwards updatePreview alone makes the preview ask for its page
// again.
void FilePrintPage::render() {
    if (holder_->state().status != PrintStatus::normal) return;
    if (scaffold_ != nullptr) {
        preview_->updatePreview();
        return;
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *toolbar = new QWidget;
    toolbar->setObjectName(QStringLiteral("printToolbar"));
    toolbar->setAutoFillBackground(true);
    QPalette bar = toolbar->palette();
    bar.setColor(QPalette::Window, AppColors::systemBar);
    toolbar->setPalette(bar);
    toolbar->setFixedHeight(50);
    auto *tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(10, 0, 10, 0);
    tools->setSpacing(10);
    tools->addStretch(1);
    // The button callbacks hold a guarded pointer, so a tap that arrives after the page is gone
    // does nothing.
    QPointer<FilePrintPage> self(this);
    print_ = new ChromeIconButton(AppIcon::printer, 26, Qt::white, [self] {
        if (self) self->printDocument();
    });
    print_->setObjectName(QStringLiteral("printButton"));
    share_ = new ChromeIconButton(AppIcon::shareVariant, 26, Qt::white, [self] {
        if (self) self->shareDocument();
    });
    share_->setObjectName(QStringLiteral("shareButton"));
    settings_ = new ChromeIconButton(AppIcon::cog, 28, Qt::white, [self] {
        if (self) self->openSettings();
    });
    settings_->setObjectName(QStringLiteral("printSettingsButton"));
    for (QWidget *w :
         {static_cast<QWidget *>(print_), static_cast<QWidget *>(share_), static_cast<QWidget *>(settings_)})
        tools->addWidget(w);
    tools->addStretch(1);
    column->addWidget(toolbar);

    // The preview widget does not own its printer, so the page keeps it as a member. PDF output
    // lets the A5 layout apply without an installed printer.
    previewPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    previewPrinter_->setOutputFormat(QPrinter::PdfFormat);
    previewPrinter_->setPageLayout(printPageLayout(printPageFormats().front()));
    preview_ = new QPrintPreviewWidget(previewPrinter_.get());
    preview_->setObjectName(QStringLiteral("printPreview"));
    preview_->setMaximumWidth(700);
    preview_->setZoomMode(QPrintPreviewWidget::FitInView);
    // Only the preview asks for outlines; the print job and the PDF keep the default and draw real
    // text.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { paintOn(*printer, true); });
    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    // The 1:100:1 stretch gives the preview nearly the whole width until it reaches its 700
    // maximum; the side stretches then share what is left and keep it centred.
    centre->addWidget(preview_, 100);
    centre->addStretch(1);
    column->addLayout(centre, 1);

    PageScaffoldOptions frame;
    frame.title = kPrintPageTitle;
    frame.body = body;
    frame.canGoBack = true;
    scaffold_ = new PageScaffold(frame, this);
    outer_->addWidget(scaffold_);
}

// Layout and resolution come from the printer passed in, so the sheet follows the paper chosen
// there. The painter ends with this call, which closes the single page.
void FilePrintPage::paintOn(QPrinter &printer, bool outlines) const {
    QPainter painter(&printer);
    paintPrintPage(painter, printer.pageLayout(), printer.resolution(), holder_->state(), fonts_, outlines);
}

QByteArray FilePrintPage::documentBytes() const {
    return buildPrintDocument(printPageFormats().front(), holder_->state(), fonts_);
}

QString FilePrintPage::shareDocument() {
    if (holder_->state().status != PrintStatus::normal) return {};
    // Kept after the page (the receiver reads the file later), but one per printed file.
    const QString folder = printFolderFor(fileId_);
    // An empty path stands for a folder that could not be made; the condition below tests it
    // before opening anything.
    const QString path = QDir().mkpath(folder) ? folder + QLatin1Char('/') + kSharedPdfName : QString();
    const QByteArray bytes = documentBytes();
    QSaveFile out(path);
    // The checks run left to right and stop at the first failure. QSaveFile writes to a temporary
    // file and replaces the target only in commit, so a failed share leaves an earlier document
    // intact.
    if (path.isEmpty() || bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
        !out.commit()) {
        showToast(kPdfNotWritten, true);
        return {};
    }
    platform::shareFiles({{path, QStringLiteral("application/pdf")}});
    // The path embedded left to right, so its slashes stay in place inside the Persian line.
    showToast(kPdfSharedText.arg(QChar(0x202A) + QDir::toNativeSeparators(path) + QChar(0x202C)), false);
    return path;
}

void FilePrintPage::printDocument() {
    if (holder_->state().status != PrintStatus::normal) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(kPrintJobName);
    printer.setPageLayout(printPageLayout(printPageFormats().front()));
    // The dialog writes the user's choices into this printer, so A5 is only the starting layout
    // and paintOn draws with whatever was accepted.
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(kPrintJobName);
    if (dialog.exec() == QDialog::Accepted) paintOn(printer);
}

SearchDialog *FilePrintPage::openSettings() {
    const FilePrintState &s = holder_->state();
    PrintSettingsDialog dialog;
    // Filled by position, so the order must match the members of ApplyPrintSettings. All five are
    // bool, and a swapped pair would still compile.
    dialog.values = {s.showDescription, s.showOwner, s.showAmounts, s.showAddress, s.showContact};
    QPointer<FilePrintPage> self(this);
    dialog.apply = [self](ApplyPrintSettings values) {
        if (self) self->holder_->add(values);
    };
    return showPrintSettingsDialog(this, std::move(dialog));
}

}  // namespace kelvaro::print
