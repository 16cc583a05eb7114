#include "features/contact_list/contact_form.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "common/input_formatters.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/search_field.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"

namespace kelvaro::contacts {

namespace {

AppTextField *oneLineField(const QString &label, const QString &text, QWidget *parent,
                           std::optional<KeyboardKind> keyboard = std::nullopt) {
    AppTextFieldOptions o;
    o.label = label;
    o.keyboardKind = keyboard;
    o.inputAction = InputAction::next;
    auto *field = new AppTextField(std::move(o), parent);
    field->setText(text);
    return field;
}

}  // namespace

QCoro::Task<std::optional<db::Contact>> noContactSaved() {
    co_return std::nullopt;
}

ContactFormView::ContactFormView(ContactFormInputs inputs, std::function<void()> closeDialog, QWidget *parent)
    : QWidget(parent), inputs_(std::move(inputs)), closeDialog_(std::move(closeDialog)) {
    setObjectName(QStringLiteral("contactForm"));
    const db::Contact shown = inputs_.contact.value_or(db::Contact{});
    loadedJob_ = shown.job.value_or(QString());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(12);
    name_ = oneLineField(QStringLiteral("نام و نام خانوادگی"), shown.fullName.value_or(QString()), this);
    column->addWidget(name_);
    job_ = oneLineField(QStringLiteral("شغل"), loadedJob_, this);
    job_->setVisible(inputs_.showJob);
    if (inputs_.showJob) column->addWidget(job_);
    mobile_ = oneLineField(QStringLiteral("شماره همراه 1"), shown.mobile.value_or(QString()), this,
                           KeyboardKind::phone);
    mobile2_ = oneLineField(QStringLiteral("شماره همراه 2"), shown.mobile2.value_or(QString()), this,
                            KeyboardKind::phone);
    for (AppTextField *mobile : {mobile_, mobile2_}) {
        if (mobile->lineEdit()) {
            mobile->lineEdit()->setLayoutDirection(Qt::LeftToRight);
            attachFormatters(mobile->lineEdit(), {numberRunsFormat});
        }
        column->addWidget(mobile);
    }
    address_ = oneLineField(QStringLiteral("آدرس"), shown.address.value_or(QString()), this);
    column->addWidget(address_);
    AppButtonOptions b;
    b.text = kSubmitLabel;
    b.height = 50;
    b.onTap = [this] { submit(); };
    submit_ = new AppButton(std::move(b), this);
    submit_->setObjectName(QStringLiteral("contactSubmit"));
    column->addSpacing(6);
    column->addWidget(submit_);
}

QCoro::Task<> ContactFormView::submit() {
    if (busy_) co_return;
    if (mobile_->text().isEmpty()) {
        if (inputs_.toast)
            inputs_.toast(kFirstMobileNeeded, false);
        else
            showToast(kFirstMobileNeeded, false);
        co_return;
    }
    if (!inputs_.save) co_return;
    busy_ = true;
    submit_->setBusy(true);
    ContactFields fields;
    fields.address = address_->text();
    fields.fullName = name_->text();
    // A hidden job field still holds the job as it was loaded.
    fields.job = inputs_.showJob ? job_->text() : loadedJob_;
    fields.mobile = mobile_->text();
    fields.mobile2 = mobile2_->text();
    std::optional<QString> serverId;
    if (inputs_.contact) {
        fields.phone = inputs_.contact->phone;
        fields.phone2 = inputs_.contact->phone2;
        serverId = inputs_.contact->serverId;
    }
    QPointer<ContactFormView> self(this);
    std::function<void(const db::Contact &)> onSaved = inputs_.onSaved;
    std::function<void()> closeDialog = closeDialog_;
    auto request = inputs_.save(std::move(fields), std::move(serverId));
    const std::optional<db::Contact> saved = co_await std::move(request);
    if (!saved) {
        // The values stay for another try; the client has told the user why.
        if (self) {
            self->busy_ = false;
            self->submit_->setBusy(false);
        }
        co_return;
    }
    if (self && closeDialog) closeDialog();
    if (onSaved) onSaved(*saved);
}

SearchDialog *showContactForm(QWidget *context, ContactFormInputs inputs) {
    const bool editing = inputs.contact.has_value();
    auto dialog = std::make_shared<QPointer<SearchDialog>>();
    SearchDialog *shown = showFramedDialog(
        context, 550, editing ? kEditContactTitle : kNewContactTitle,
        editing ? AppIcon::accountEdit : AppIcon::accountPlus, false,
        [inputs = std::move(inputs), dialog]() -> QWidget * {
            return new ContactFormView(inputs, [dialog] {
                if (*dialog && !(*dialog)->isClosing()) (*dialog)->close();
            });
        });
    *dialog = shown;
    return shown;
}

ContactFormView *contactFormOf(SearchDialog *dialog) {
    return dialog ? dialog->findChild<ContactFormView *>() : nullptr;
}

}  // namespace kelvaro::contacts
