#pragma once
// The dialog that adds a contact to the "other" kind or edits a contact's name, job, mobiles
// and address; the stored contact goes to its on-saved callback.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "data/db/entities.h"
#include "data/sync/contact_service.h"

namespace kelvaro {
class AppButton;
class AppTextField;
class SearchDialog;
}  // namespace kelvaro

namespace kelvaro::contacts {

inline const QString kNewContactTitle = QStringLiteral("افزودن مخاطب جدید");
inline const QString kEditContactTitle = QStringLiteral("ویرایش مخاطب");
inline const QString kFirstMobileNeeded = QStringLiteral("وارد کردن تلفن همراه 1 ضروری است!");

// The contact list holder's save: the service, then the store; none when it failed (the client
// has told the user why).
using ContactSave =
    std::function<QCoro::Task<std::optional<db::Contact>>(ContactFields fields, std::optional<QString> serverId)>;
// The save of a holder that has gone: nothing is saved.
QCoro::Task<std::optional<db::Contact>> noContactSaved();

struct ContactFormInputs {
    // None for a new contact.
    std::optional<db::Contact> contact;
    // None: the form checks the fields and saves nothing.
    ContactSave save;
    std::function<void(const db::Contact &)> onSaved;
    bool showJob = true;
    // The kit's toast unless a host hands its own.
    std::function<void(const QString &text, bool error)> toast;
};

class ContactFormView : public QWidget {
    Q_OBJECT
public:
    ContactFormView(ContactFormInputs inputs, std::function<void()> closeDialog, QWidget *parent = nullptr);

    AppTextField *nameField() const { return name_; }
    AppTextField *jobField() const { return job_; }
    AppTextField *mobileField() const { return mobile_; }
    AppTextField *mobile2Field() const { return mobile2_; }
    AppTextField *addressField() const { return address_; }
    AppButton *submitButton() const { return submit_; }
    bool busy() const { return busy_; }

    QCoro::Task<> submit();

private:
    ContactFormInputs inputs_;
    std::function<void()> closeDialog_;
    AppTextField *name_ = nullptr;
    AppTextField *job_ = nullptr;
    AppTextField *mobile_ = nullptr;
    AppTextField *mobile2_ = nullptr;
    AppTextField *address_ = nullptr;
    AppButton *submit_ = nullptr;
    // The job as loaded: sent as it is while its field is hidden.
    QString loadedJob_;
    bool busy_ = false;
};

SearchDialog *showContactForm(QWidget *context, ContactFormInputs inputs);
// The form inside a shown dialog; none when the dialog holds none.
ContactFormView *contactFormOf(SearchDialog *dialog);

}  // namespace kelvaro::contacts
