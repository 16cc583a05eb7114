/*
 * Shows an export as a view with three steps: start buttons, a progress bar with a percentage, and
 * a button that opens the result. A button only sends a start event to the holder; the holder's
 * state changes then come back through render, which picks the step and passes on the counts. Each
 * step change rebuilds the widgets of the step area, so pointers into it are good for one step
 * only. The two show functions put this view into a framed dialog.
 */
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
        // The fraction is not clamped here, so callers must pass 0 to 1. At zero nothing is drawn
        // and only the track stays visible.
        const double w = track.width() * fraction_;
        if (w <= 0) return;
        QRectF filled(track.right() - w, track.top(), w, track.height());
        // In a left-to-right layout the same filled part is moved over to start at the left edge.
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

// The store is kept as a plain pointer, so it must outlive each view that was given these
// services. The other entries are callables, which lets a caller replace the clock, the folder or
// the openers one by one.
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

// The view keeps a copy of the services and moves the argument into the holder. Members are
// initialised in declaration order, so services_ has to be declared ahead of holder_ or it would
// copy from an emptied argument.
ExportProgressView::ExportProgressView(ExportKind kind, ExportDialogServices services, QWidget *parent)
    : QWidget(parent), kind_(kind), services_(services), holder_(new ExportHolder(std::move(services), this)) {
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
        // The value is remembered even when no bar is on show, because the next animation and the
        // next bar both start from it.
        shownFraction_ = value.toDouble();
        if (auto *line = static_cast<ProgressLine *>(bar_)) line->setFraction(shownFraction_);
    });
    rebuildStep();
    connect(holder_, &StateHolderBase::stateChanged, this, &ExportProgressView::render);
}

QString ExportProgressView::percentText() const {
    return kind_ == ExportKind::vcard ? vcardPercentText(done_, total_) : spreadsheetPercentText(done_, total_);
}

// Searched anew on each call because rebuildStep replaces the buttons; a caller should not hold on
// to the result across a step change.
QList<AppButton *> ExportProgressView::buttons() const {
    return stepArea_->findChildren<AppButton *>();
}

void ExportProgressView::rebuildStep() {
    auto *layout = static_cast<QVBoxLayout *>(stepArea_->layout());
    // Deferred deletion keeps a button alive until control is back in the event loop, so a tap
    // that leads to a rebuild does not destroy the button while its handler still runs.
    clearLayout(layout, LayoutWidgets::deleteLater);
    // Cleared before the new widgets are made, so that showProgress and the bar animation skip
    // widgets that are about to be deleted. Only step 1 sets them again.
    percent_ = nullptr;
    bar_ = nullptr;
    // The button handlers hold this guarded pointer, which turns null when the view is destroyed.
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
            // Other methods cast bar_ to ProgressLine and percent_ to AppText without a check, so
            // nothing else may be stored in them.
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
    // Each step has a different height, so the nearest enclosing SearchDialog is asked to fit
    // itself again. With no such dialog above the view the loop ends without doing anything.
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
    // Emitted last, so a listener already finds the new step's widgets in place.
    emit stepChanged(step);
}

// The text jumps to the new count at once while the bar glides there in 200 ms. A running
// animation is stopped and the new one starts from the fraction on show: if the bar has reached
// 0.4 on its way to 0.5 when 0.6 arrives, it goes on from 0.4 without a jump.
void ExportProgressView::showProgress(std::int64_t done, std::int64_t total) {
    done_ = done;
    total_ = total;
    if (auto *label = static_cast<AppText *>(percent_)) label->setFullText(percentText());
    barAnimation_->stop();
    barAnimation_->setStartValue(shownFraction_);
    barAnimation_->setEndValue(progressFraction(done, total));
    barAnimation_->start();
}

// Runs on each state change of the holder. While an export is running it arrives again and again,
// so the step is rebuilt only on the first such state.
void ExportProgressView::render() {
    const ExportState &s = holder_->state();
    switch (s.status) {
        case ExportStatus::ready:
            break;
        case ExportStatus::running:
            if (step_ != 1) {
                // The counts are zeroed before setStep because rebuildStep builds the label and
                // the bar from them; otherwise a second run would open with the numbers of the
                // previous one.
                done_ = 0;
                total_ = 0;
                shownFraction_ = 0;
                setStep(1);
            }
            // A running state whose counts have not changed is skipped, so it does not restart the
            // bar animation.
            if (s.done != done_ || s.total != total_) showProgress(s.done, s.total);
            break;
        case ExportStatus::written:
            // Stored before the step changes, because openResult, reached from the new step's
            // button, reads it.
            path_ = s.path;
            setStep(2);
            emit finished();
            break;
        // A failure leads back to the start buttons, so the export can be tried again in the same
        // dialog. finished is emitted here as well as after success, so it tells a listener that
        // the run is over, not how it ended.
        case ExportStatus::failed:
            done_ = 0;
            shownFraction_ = 0;
            setStep(0);
            emit finished();
            break;
    }
}

void ExportProgressView::startVcard() {
    holder_->add(ExportStarted{ExportWork::vcard});
}

void ExportProgressView::startFiles() {
    holder_->add(ExportStarted{ExportWork::files});
}

void ExportProgressView::startPhones() {
    holder_->add(ExportStarted{ExportWork::phones});
}

// A phone-book export opens the folder that holds the file, a spreadsheet export opens the file
// itself. An empty path, a folder that cannot be determined or a service left unset makes the tap
// do nothing.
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
    // The services are captured by value, so the builder does not depend on this function's
    // argument still existing when it runs.
    return showFramedDialog(context, 550, kVcardDialogTitle, AppIcon::exportIcon, false, [services]() -> QWidget * {
        return new ExportProgressView(ExportKind::vcard, services);
    });
}

SearchDialog *showSpreadsheetExportDialog(QWidget *context, ExportDialogServices services) {
    return showFramedDialog(context, 550, kSpreadsheetDialogTitle, AppIcon::fileExcel, false,
                            [services]() -> QWidget * { return new ExportProgressView(ExportKind::spreadsheet, services); });
}

}  // namespace kelvaro::settings
