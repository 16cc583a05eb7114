#include "common/widgets/identity_sheet.h"

#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <chrono>

#include "common/widgets/app_text.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"

namespace kelvaro {

namespace {
const QColor kSuccessGreen(0x2E, 0x7D, 0x32);
}  // namespace

ReadOnlyTextBox::ReadOnlyTextBox(const QString &text, QMargins inner, QWidget *parent) : QWidget(parent) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(inner);
    TextOptions o;
    o.size = 18;
    o.maxLines = 3;
    o.ellipsis = true;
    o.alignment = Qt::AlignCenter;
    text_ = new AppText(text, o, this);
    text_->setAlignment(Qt::AlignCenter);
    col->addWidget(text_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString ReadOnlyTextBox::text() const {
    return text_->fullText();
}

void ReadOnlyTextBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
    p.fillPath(path, AppColors::fieldFill);
    p.setPen(QPen(AppColors::divider, 1));
    p.drawPath(path);
}

void initVerifyIdentityDialog(IdentityVerificationSheet &sheet, std::function<void()> done, const QString &mobile) {
    sheet.waiting = false;
    sheet.page = 0;
    sheet.nationalCode = std::make_shared<TextController>();
    sheet.done = std::move(done);
    sheet.mobile = mobile;
}

IdentityVerificationView::IdentityVerificationView(std::shared_ptr<IdentityVerificationSheet> sheet,
                                                   std::function<void()> closeDialog, QWidget *parent)
    : QWidget(parent), sheet_(std::move(sheet)), closeDialog_(std::move(closeDialog)) {
    setObjectName(QStringLiteral("identitySheet"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedHeight(380);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(15, 10, 15, 10);
    col->setSpacing(10);
    pager_ = new QWidget(this);
    pager_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    col->addWidget(pager_, 1);

    input_ = new QWidget(pager_);
    auto *in = new QVBoxLayout(input_);
    in->setContentsMargins(0, 0, 0, 0);
    in->setSpacing(6);
    TextOptions prompt;
    prompt.alignment = Qt::AlignCenter;
    prompt.lineHeight = 1.3;
    prompt.size = 16;
    auto *promptText = new AppText(kIdentityPrompt, prompt, input_);
    promptText->setWordWrap(true);
    promptText->setAlignment(Qt::AlignCenter);
    in->addWidget(promptText);
    in->addStretch(1);
    TextOptions label;
    label.size = 15;
    in->addWidget(new AppText(kIdentityPhoneLabel, label, input_));
    mobile_ = new ReadOnlyTextBox(sheet_->mobile, QMargins(10, 10, 10, 10), input_);
    in->addWidget(mobile_);
    in->addStretch(1);
    AppTextFieldOptions code;
    code.label = QStringLiteral("کد ملی");
    code.textSize = 20;
    TextControllerRef controller = sheet_->nationalCode;
    code.onChanged = [controller](const QString &text) {
        if (controller) controller->text = text;
    };
    code_ = new AppTextField(code, input_);
    code_->setObjectName(QStringLiteral("nationalCodeField"));
    if (code_->lineEdit()) code_->lineEdit()->setAlignment(Qt::AlignCenter);
    if (controller) code_->setText(controller->text);
    in->addWidget(code_);
    in->addStretch(1);

    success_ = new QWidget(pager_);
    auto *ok = new QVBoxLayout(success_);
    ok->setContentsMargins(0, 0, 0, 0);
    ok->addStretch(1);
    ok->addWidget(new IconView(AppIcon::checkCircle, 120, kSuccessGreen, success_), 0, Qt::AlignHCenter);
    ok->addSpacing(30);
    TextOptions bold;
    bold.bold = true;
    bold.size = 18;
    bold.alignment = Qt::AlignCenter;
    auto *done = new AppText(kIdentitySuccess, bold, success_);
    done->setAlignment(Qt::AlignCenter);
    ok->addWidget(done);
    ok->addStretch(1);

    AppButtonOptions button;
    button.height = 65;
    button.text = kIdentityCheck;
    button.onTap = [this] { press(); };
    button_ = new AppButton(button, this);
    button_->setObjectName(QStringLiteral("identityActionButton"));
    col->addWidget(button_);

    slide_ = new QVariantAnimation(this);
    slide_->setStartValue(0.0);
    slide_->setEndValue(1.0);
    slide_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { placePages(v.toDouble()); });
    connect(slide_, &QVariantAnimation::finished, this, [this] {
        // The pager settled on the success page.
        sheet_->waiting = false;
        sheet_->page = 1;
        refresh();
    });
    placePages(0);
    refresh();
}

void IdentityVerificationView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placePages(progress_);
}

void IdentityVerificationView::placePages(double progress) {
    progress_ = progress;
    const int w = pager_->width();
    const int h = pager_->height();
    // Right to left: the next page comes in from the left.
    const int offset = int(progress * w);
    input_->setGeometry(offset, 0, w, h);
    success_->setGeometry(offset - w, 0, w, h);
}

void IdentityVerificationView::refresh() {
    const IdentityVerificationSheet &s = *sheet_;
    button_->setText(s.waiting ? kIdentityWaiting : s.page != 0 ? kIdentityDone : kIdentityCheck);
    button_->setButtonEnabled(!s.waiting);
}

void IdentityVerificationView::press() {
    if (sheet_->waiting) return;
    if (sheet_->page != 0) {
        std::function<void()> done = sheet_->done;
        if (closeDialog_) closeDialog_();
        if (done) done();
        return;
    }
    submitNationalCode();
}

QCoro::Task<> IdentityVerificationView::submitNationalCode() {
    QPointer<IdentityVerificationView> self(this);
    std::shared_ptr<IdentityVerificationSheet> sheet = sheet_;
    if (!sheet->verify) co_return;
    sheet->waiting = true;
    refresh();
    const QString code = sheet->nationalCode ? sheet->nationalCode->text : QString();
    int result = -1;
    try {
        auto check = sheet->verify(sheet->mobile, code);
        result = co_await std::move(check);
    } catch (...) {
        result = -1;
    }
    sheet->waiting = false;
    if (!self) co_return;
    refresh();
    if (result == 1) {
        shown_ = 1;
        co_await QCoro::sleepFor(std::chrono::milliseconds(sheet->settleMs));
        if (!self) co_return;
        slide_->setDuration(std::max(1, sheet->slideMs));
        slide_->start();
    } else if (result == 0) {
        if (sheet->showToast) sheet->showToast(kIdentityMismatch, true);
    }
}

SearchDialog *showIdentityVerificationSheet(QWidget *context, std::shared_ptr<IdentityVerificationSheet> sheet) {
    auto dialog = std::make_shared<QPointer<SearchDialog>>();
    SearchDialog *shown = showFramedDialog(context, 550, QStringLiteral("احراز هویت"), AppIcon::accountCheck, false,
                                           [sheet, dialog]() -> QWidget * {
                                               return new IdentityVerificationView(sheet, [dialog] {
                                                   if (*dialog) (*dialog)->close();
                                               });
                                           });
    *dialog = shown;
    return shown;
}

}  // namespace kelvaro
