#include "features/settings/export_dialogs.h"

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/widgets/app_text.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
#include "features/settings/export_common.h"
#include "features/settings/spreadsheet_export.h"
#include "features/settings/vcard_export.h"
#include "platform/shell_links.h"

namespace kelvaro::settings {

namespace {

// A rounded track with the filled part drawn from the right, as the page reads.
class ProgressLine : public QWidget {
public:
    explicit ProgressLine(QWidget *parent) : QWidget(parent) { setFixedHeight(8); }
    void setFraction(double fraction) {
        fraction_ = fraction;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(nightMode() ? AppColors::nightSteel : AppColors::grey300);
        p.drawRoundedRect(track, 4, 4);
        const double w = track.width() * fraction_;
        if (w <= 0) return;
        QRectF filled(track.right() - w, track.top(), w, track.height());
        if (layoutDirection() == Qt::LeftToRight) filled.moveLeft(track.left());
        p.setBrush(kit_colors::blue);
        p.drawRoundedRect(filled, 4, 4);
    }

private:
    double fraction_ = 0;
};

AppButton *stepButton(const QString &text, std::optional<QColor> colour, std::function<void()> onTap, QWidget *parent) {
    AppButtonOptions o;
    o.text = text;
    o.height = 50;
    o.colour = colour;
    o.onTap = std::move(onTap);
    return new AppButton(std::move(o), parent);
}

}  // namespace

ExportDialogServices defaultExportServices(sync::LocalStore &local, const QString &assetsFolder,
                                           bool canUsePhoneBook) {
    ExportDialogServices s;
    s.local = &local;
    s.documentsFolder = [] { return userDocumentsFolder(); };
    s.clock = [] { return QDateTime::currentDateTime(); };
    s.openFolder = [](const QString &path) { return platform::openLocalFolder(path); };
    s.openFile = [](const QString &path) { return platform::openLocalFile(path); };
    s.toast = [](const QString &text, bool error) { showToast(text, error); };
    s.canUsePhoneBook = canUsePhoneBook;
    s.assetsFolder = assetsFolder;
    return s;
}

ExportProgressView::ExportProgressView(ExportKind kind, ExportDialogServices services, QWidget *parent)
    : QWidget(parent), kind_(kind), services_(std::move(services)) {
    setObjectName(QStringLiteral("exportProgressView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(12);
    auto *animation = new LottieView(services_.assetsFolder + QStringLiteral("/lottie/anim_excel.json"), this);
    animation->setFixedHeight(180);
    column->addWidget(animation);
    stepArea_ = new QWidget(this);
    new QVBoxLayout(stepArea_);
    stepArea_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(stepArea_);
    barAnimation_ = new QVariantAnimation(this);
    barAnimation_->setDuration(200);
    connect(barAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        shownFraction_ = value.toDouble();
        if (auto *line = static_cast<ProgressLine *>(bar_)) line->setFraction(shownFraction_);
    });
    rebuildStep();
}

QString ExportProgressView::percentText() const {
    return kind_ == ExportKind::vcard ? vcardPercentText(done_, total_) : spreadsheetPercentText(done_, total_);
}

QList<AppButton *> ExportProgressView::buttons() const {
    return stepArea_->findChildren<AppButton *>();
}

void ExportProgressView::rebuildStep() {
    auto *layout = static_cast<QVBoxLayout *>(stepArea_->layout());
    clearLayout(layout, LayoutWidgets::deleteLater);
    percent_ = nullptr;
    bar_ = nullptr;
    QPointer<ExportProgressView> self(this);
    switch (step_) {
        case 0:
            if (kind_ == ExportKind::vcard) {
                layout->addWidget(stepButton(QStringLiteral("شروع عملیات"), std::nullopt, [self] {
                    if (self) self->startVcard();
                }, stepArea_));
            } else {
                layout->addWidget(stepButton(QStringLiteral("خروجی اکسل فایلها"), std::nullopt, [self] {
                    if (self) self->startFiles();
                }, stepArea_));
                if (services_.canUsePhoneBook)
                    layout->addWidget(stepButton(QStringLiteral("خروجی اکسل تلفن ها"), kit_colors::green, [self] {
                        if (self) self->startPhones();
                    }, stepArea_));
            }
            break;
        case 1: {
            TextOptions o;
            o.alignment = Qt::AlignCenter;
            o.size = 16;
            layout->addWidget(new AppText(kPreparingText, o, stepArea_));
            auto *line = new ProgressLine(stepArea_);
            line->setFraction(shownFraction_);
            bar_ = line;
            layout->addWidget(line);
            auto *percent = new AppText(percentText(), o, stepArea_);
            percent->setObjectName(QStringLiteral("exportPercent"));
            percent_ = percent;
            layout->addWidget(percent);
            break;
        }
        default:
            layout->addWidget(stepButton(kind_ == ExportKind::vcard ? QStringLiteral("خُب!")
                                                                    : QStringLiteral("مشاهده فایل اکسل"),
                                         std::nullopt, [self] {
                                             if (self) self->openResult();
                                         }, stepArea_));
            break;
    }
    for (QWidget *w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto *dialog = qobject_cast<SearchDialog *>(w)) {
            dialog->fitContent();
            break;
        }
    }
}

void ExportProgressView::setStep(int step) {
    step_ = step;
    rebuildStep();
    emit stepChanged(step);
}

void ExportProgressView::showProgress(std::int64_t done, std::int64_t total) {
    done_ = done;
    total_ = total;
    if (auto *label = static_cast<AppText *>(percent_)) label->setFullText(percentText());
    barAnimation_->stop();
    barAnimation_->setStartValue(shownFraction_);
    barAnimation_->setEndValue(progressFraction(done, total));
    barAnimation_->start();
}

void ExportProgressView::failed(const QString &text) {
    if (services_.toast) services_.toast(text, true);
    done_ = 0;
    shownFraction_ = 0;
    setStep(0);
    emit finished();
}

void ExportProgressView::startVcard() {
    if (step_ == 1 || services_.local == nullptr) return;
    done_ = 0;
    total_ = 0;
    shownFraction_ = 0;
    setStep(1);
    QPointer<ExportProgressView> self(this);
    const QString documents = services_.documentsFolder ? services_.documentsFolder() : userDocumentsFolder();
    auto clock = services_.clock ? services_.clock : [] { return QDateTime::currentDateTime(); };
    [](QPointer<ExportProgressView> view, sync::LocalStore *local, QString documents,
       std::function<QDateTime()> clock, std::chrono::milliseconds pause) -> QCoro::Task<> {
        VcardExportResult result;
        try {
            auto task = exportContactsVcard(
                *local, documents, clock,
                [view](std::int64_t d, std::int64_t t) {
                    if (view) view->showProgress(d, t);
                },
                pause);
            result = co_await std::move(task);
        } catch (const std::exception &e) {
            qWarning().noquote() << "the phone book export failed:" << e.what();
        }
        if (!view) co_return;
        if (!result.path) {
            view->failed(exportFolderIn(documents, QStringLiteral("kelvaro")) ? kExportFailedText : kNoDocumentsText);
            co_return;
        }
        view->path_ = *result.path;
        view->setStep(2);
        emit view->finished();
    }(self, services_.local, documents, clock, services_.pauseInterval);
}

void ExportProgressView::startFiles() {
    startSpreadsheet(false);
}

void ExportProgressView::startPhones() {
    startSpreadsheet(true);
}

void ExportProgressView::startSpreadsheet(bool phones) {
    if (step_ == 1 || services_.local == nullptr) return;
    done_ = 0;
    total_ = 0;
    shownFraction_ = 0;
    setStep(1);
    const QString documents = services_.documentsFolder ? services_.documentsFolder() : userDocumentsFolder();
    const QDateTime now = services_.clock ? services_.clock() : QDateTime::currentDateTime();
    [](QPointer<ExportProgressView> view, sync::LocalStore *local, QString documents, QDateTime now,
       std::chrono::milliseconds pause, bool phones) -> QCoro::Task<> {
        SpreadsheetExportResult result;
        try {
            auto progress = [view](std::int64_t d, std::int64_t t) {
                if (view) view->showProgress(d, t);
            };
            if (phones) {
                auto task = exportPhonesSpreadsheet(*local, documents, now, progress, pause);
                result = co_await std::move(task);
            } else {
                auto task = exportFilesSpreadsheet(*local, documents, now, progress, pause);
                result = co_await std::move(task);
            }
        } catch (const std::exception &e) {
            qWarning().noquote() << "the spreadsheet export failed:" << e.what();
        }
        if (!view) co_return;
        if (!result.path) {
            view->failed(result.noFolder ? kNoDocumentsText : kExportFailedText);
            co_return;
        }
        view->path_ = *result.path;
        view->setStep(2);
        emit view->finished();
    }(QPointer<ExportProgressView>(this), services_.local, documents, now, services_.pauseInterval, phones);
}

void ExportProgressView::openResult() {
    if (path_.isEmpty()) return;
    if (kind_ == ExportKind::vcard) {
        const std::optional<QString> folder = platform::containingFolderOf(path_);
        if (folder && services_.openFolder) services_.openFolder(*folder);
    } else if (services_.openFile) {
        services_.openFile(path_);
    }
}

SearchDialog *showVcardExportDialog(QWidget *context, ExportDialogServices services) {
    return showFramedDialog(context, 550, kVcardDialogTitle, AppIcon::exportIcon, false, [services]() -> QWidget * {
        return new ExportProgressView(ExportKind::vcard, services);
    });
}

SearchDialog *showSpreadsheetExportDialog(QWidget *context, ExportDialogServices services) {
    return showFramedDialog(context, 550, kSpreadsheetDialogTitle, AppIcon::fileExcel, false,
                            [services]() -> QWidget * { return new ExportProgressView(ExportKind::spreadsheet, services); });
}

}  // namespace kelvaro::settings
