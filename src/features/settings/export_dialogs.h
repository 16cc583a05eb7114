#pragma once
// The two export dialogs of the settings menu: the phone book as vCard and the spreadsheets of
// files and phones. Each runs its export on the interface thread, pausing now and then so the
// bar moves, and ends with a button that opens what was written.

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "features/settings/export_holder.h"

class QLabel;
class QVariantAnimation;

namespace kelvaro {
class AppButton;
class SearchDialog;
}  // namespace kelvaro

namespace kelvaro::settings {

inline const QString kVcardDialogTitle = QStringLiteral("خروجی vcf از دفترچه تلفن کلوارو");
inline const QString kSpreadsheetDialogTitle = QStringLiteral("خروجی اکسل فایلها");
inline const QString kPreparingText = QStringLiteral("در حال آماده سازی اطلاعات");
enum class ExportKind { vcard, spreadsheet };

// The dialog's body: the animation and, by step, the start buttons, the progress, or the done
// button.
class ExportProgressView : public QWidget {
    Q_OBJECT
public:
    ExportProgressView(ExportKind kind, ExportDialogServices services, QWidget *parent = nullptr);

    int step() const { return step_; }
    std::int64_t done() const { return done_; }
    std::int64_t total() const { return total_; }
    QString writtenPath() const { return path_; }
    QString percentText() const;
    // The buttons of the current step, in order.
    QList<AppButton *> buttons() const;

    void startVcard();
    void startFiles();
    void startPhones();
    void openResult();

signals:
    void stepChanged(int step);
    void finished();

private:
    void render();
    void setStep(int step);
    void showProgress(std::int64_t done, std::int64_t total);
    void rebuildStep();

    ExportKind kind_;
    ExportDialogServices services_;
    ExportHolder *holder_;
    int step_ = 0;
    std::int64_t done_ = 0;
    std::int64_t total_ = 0;
    QString path_;
    QWidget *stepArea_ = nullptr;
    QLabel *percent_ = nullptr;
    QWidget *bar_ = nullptr;
    QVariantAnimation *barAnimation_ = nullptr;
    double shownFraction_ = 0;
};

ExportDialogServices defaultExportServices(sync::LocalStore &local, const QString &assetsFolder,
                                           bool canUsePhoneBook);

SearchDialog *showVcardExportDialog(QWidget *context, ExportDialogServices services);
SearchDialog *showSpreadsheetExportDialog(QWidget *context, ExportDialogServices services);

}  // namespace kelvaro::settings
