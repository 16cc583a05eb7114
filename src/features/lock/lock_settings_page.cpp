#include "features/lock/lock_settings_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/titled_page.h"
#include "common/widgets/digit_code_boxes.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "data/db/entities.h"
#include "features/lock/app_lock_dialog.h"

namespace kelvaro::lock {

namespace {

constexpr int kErrorMs = 2500;

// An elevated card with corners of radius 5.
RaisedCard *lockCard(QWidget *parent) {
    return new RaisedCard(5, 2, QMargins(4, 4, 4, 4), 0, parent);
}

// A row 50 high: the title and, when given, a switch; a tap anywhere runs onTap.
Tappable *lockRow(const QString &title, AppSwitch **switchOut, std::function<void()> onTap, QWidget *parent) {
    auto *row = new Tappable(parent);
    row->setFixedHeight(50);
    row->setLayoutDirection(Qt::RightToLeft);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 0, 12, 0);
    TextOptions o;
    o.size = 17;
    line->addWidget(new AppText(title, o, row), 1);
    if (switchOut != nullptr) {
        *switchOut = new AppSwitch(true, [onTap](bool) { onTap(); }, row);
        line->addWidget(*switchOut);
    }
    row->onTap = std::move(onTap);
    return row;
}

QWidget *thinDivider(QWidget *parent) {
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, AppColors::divider);
    line->setPalette(pal);
    return line;
}

}  // namespace

// ---- The passcode dialog --------------------------------------------------------------------

PasscodeEntryView::PasscodeEntryView(std::shared_ptr<PasscodeDialog> record, std::function<void()> close,
                                     QWidget *parent)
    : QWidget(parent), record_(std::move(record)), close_(std::move(close)) {
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 10);
    column->setSpacing(0);
    TextOptions head;
    head.size = 24;
    head.alignment = Qt::AlignCenter;
    heading_ = new AppText(record_->heading, head, this);
    column->addWidget(heading_);
    column->addSpacing(20);
    TextOptions text;
    text.size = 16;
    text.alignment = Qt::AlignCenter;
    instruction_ = new AppText(record_->instruction, text, this);
    column->addWidget(instruction_);
    column->addSpacing(20);
    DigitCodeBoxesOptions boxes;
    boxes.count = 4;
    boxes.obscure = true;
    boxes.onComplete = [this] { QTimer::singleShot(0, this, [this] { complete(); }); };
    boxes_ = new DigitCodeBoxes(boxes, QString(), this);
    auto *boxRow = new QHBoxLayout;
    boxRow->addStretch(1);
    boxRow->addWidget(boxes_);
    boxRow->addStretch(1);
    column->addLayout(boxRow);
    column->addSpacing(20);
    TextOptions red;
    red.size = 16;
    red.colour = kit_colors::red;
    red.alignment = Qt::AlignCenter;
    error_ = new AppText(QString(), red, this);
    column->addWidget(error_);
    errorGap_ = new QWidget(this);
    errorGap_->setFixedHeight(10);
    column->addWidget(errorGap_);
    // The dialog keeps its size while an error comes and goes.
    for (QWidget *w : {static_cast<QWidget *>(error_), errorGap_}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    refresh();
    QTimer::singleShot(200, this, [this] { boxes_->focusFirstEmpty(); });
}

void PasscodeEntryView::refresh() {
    heading_->setFullText(record_->heading);
    instruction_->setFullText(record_->instruction);
    error_->setFullText(record_->errorText);
    error_->setVisible(record_->errorShown);
    errorGap_->setVisible(record_->errorShown);
}

void PasscodeEntryView::complete() {
    const PasscodeStep step = completePasscodeEntry(*record_, boxes_->enteredCode());
    switch (step) {
        case PasscodeStep::repeat:
            boxes_->fillCodeBoxes(QString());
            boxes_->box(0)->setFocus();
            refresh();
            break;
        case PasscodeStep::error: {
            refresh();
            const int serial = ++errorSerial_;
            QTimer::singleShot(kErrorMs, this, [this, serial] {
                // A newer error keeps its own full time.
                if (serial != errorSerial_) return;
                record_->errorShown = false;
                record_->errorText.clear();
                refresh();
            });
            break;
        }
        case PasscodeStep::done:
            if (close_) close_();
            break;
    }
}

SearchDialog *showPasscodeDialog(QWidget *context, const QString &title, std::function<void(const QString &)> onDone) {
    auto record = std::make_shared<PasscodeDialog>();
    record->title = title;
    auto dialog = std::make_shared<QPointer<SearchDialog>>();
    record->onDone = std::move(onDone);
    SearchDialog *shown = showFramedDialog(context, 550, title, AppIcon::lock, false, [record, dialog] {
        auto *view = new PasscodeEntryView(record, [dialog] {
            if (*dialog) (*dialog)->close();
        });
        view->setObjectName(QStringLiteral("passcodeEntry"));
        return view;
    });
    *dialog = shown;
    return shown;
}

// ---- The page -------------------------------------------------------------------------------

AppLockSettingsPage::AppLockSettingsPage(sync::SettingsService settings, LockPageHooks hooks,
                                         std::function<void(const QString &)> showError, QWidget *parent)
    : QWidget(parent),
      holder_(std::make_unique<AppLockSettingsHolder>(std::move(settings), hooks.biometrics, std::move(showError))),
      hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("appLockSettingsPage"));
    setLayoutDirection(Qt::RightToLeft);
    content_ = new QWidget;
    auto *column = new QVBoxLayout(content_);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);

    auto *lockBox = lockCard(content_);
    QWidget *lockRowView = lockRow(QStringLiteral("قفل برنامه"), &lockSwitch_, [this] { flipLock(); }, lockBox);
    lockRowView->setObjectName(QStringLiteral("lockRow"));
    lockBox->column->addWidget(lockRowView);
    lockBox->column->addWidget(thinDivider(lockBox));
    changeRow_ = lockRow(kChangePasscodeTitle, nullptr, [this] { changePasscode(); }, lockBox);
    changeRow_->setObjectName(QStringLiteral("changePasscodeRow"));
    lockBox->column->addWidget(changeRow_);
    column->addWidget(lockBox);
    column->addSpacing(10);
    TextOptions note;
    note.size = 15;
    note.colour = AppColors::secondaryText;
    column->addWidget(new AppText(kLockNote, note, content_));
    column->addSpacing(20);

    auto *fingerprint = lockCard(content_);
    fingerprintCard_ = fingerprint;
    QPointer<AppLockSettingsHolder> holder(holder_.get());
    fingerprint->column->addWidget(lockRow(QStringLiteral("باز کردن با اثر انگشت"), &fingerprintSwitch_, [this, holder] {
        if (!holder) return;
        const bool next = !holder->state().fingerprintUnlock;
        fingerprintSwitch_->setValue(holder->state().fingerprintUnlock);
        holder->add(ToggleFingerprintUnlock{next});
    }, fingerprint));
    column->addWidget(fingerprint);
    fingerprintGap_ = new QWidget(content_);
    fingerprintGap_->setFixedHeight(10);
    column->addWidget(fingerprintGap_);
    column->addStretch(1);

    fillWithTitledPage(this, kLockSettingsTitle, AppIcon::lock, contentRow(content_, 700));
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &AppLockSettingsPage::stateChanged);
    stateChanged();
}

AppLockSettingsPage::~AppLockSettingsPage() {
    if (holder_) holder_->close();
    // The gate guards this page only.
    if (gate_) gate_->deleteLater();
}

void AppLockSettingsPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (gateWanted_) QTimer::singleShot(0, this, [this] { openGate(); });
}

void AppLockSettingsPage::stateChanged() {
    const AppLockSettingsState &s = holder_->state();
    if (s.status == AppLockSettingsStatus::lock) {
        content_->setVisible(false);
        gateWanted_ = true;
        if (isVisible()) QTimer::singleShot(0, this, [this] { openGate(); });
        return;
    }
    gateWanted_ = false;
    content_->setVisible(s.status != AppLockSettingsStatus::open);
    lockSwitch_->setValue(s.locked);
    fingerprintCard_->setVisible(s.locked);
    fingerprintGap_->setVisible(s.locked);
    fingerprintSwitch_->setValue(s.fingerprintUnlock);
}

void AppLockSettingsPage::openGate() {
    if (!gateWanted_ || gate_ || !isVisible()) return;
    const std::optional<db::Settings> current = hooks_.currentSettings ? hooks_.currentSettings() : std::nullopt;
    // The prompt checks against the stored digest; the typed code goes nowhere else.
    const QString digest = current ? current->lockPassword.value_or(QString()) : QString();
    const bool fingerprint = current && current->canUnlockUsingFingerprint;
    AppLockOptions options;
    options.biometrics = hooks_.biometrics;
    gate_ = showAppLock(window(), initAppLockState(fingerprint, digest, hooks_.picture ? hooks_.picture() : QString()),
                        std::move(options));
    QPointer<AppLockSettingsHolder> holder(holder_.get());
    connect(gate_, &AppLockDialog::unlocked, this, [holder] {
        if (holder) holder->add(AppLockSettingsUnlocked{});
    });
    // A biometric check may have passed before the lock was handed back.
    if (gate_->isUnlocked()) holder_->add(AppLockSettingsUnlocked{});
}

void AppLockSettingsPage::flipLock() {
    const bool locked = holder_->state().locked;
    lockSwitch_->setValue(locked);
    if (locked) {
        holder_->add(DisableAppLock{});
    } else {
        openPasscodeDialog();
    }
}

void AppLockSettingsPage::changePasscode() {
    if (holder_->state().locked) openPasscodeDialog();
}

void AppLockSettingsPage::openPasscodeDialog() {
    if (passcodeDialog()) return;
    const QString title = holder_->state().locked ? kChangePasscodeTitle : kEnableLockTitle;
    QPointer<AppLockSettingsHolder> holder(holder_.get());
    dialog_ = showPasscodeDialog(this, title, [holder](const QString &passcode) {
        if (holder) holder->add(SetAppLockPasscode{passcode});
    });
}

}  // namespace kelvaro::lock
