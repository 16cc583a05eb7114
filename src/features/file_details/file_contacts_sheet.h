#pragma once
// The contacts sheet of a file: the customer (owner of an offer, applicant of a request), the
// tenant and the guard, their names and numbers by tab, the tenant's deposit, rent and move-out
// date, and the file's visit hours. Who may see them is fileAccessCheck's answer.
//
//   openFileContactsSheet(page, item, scope);

#include <QWidget>

#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"

class QLabel;
class QVBoxLayout;

namespace kelvaro {
class SheetRoute;
class SearchDialog;
}  // namespace kelvaro

namespace kelvaro::file_details {

inline const QString kContactsNoAccess = QStringLiteral(
    "شما اجازه دسترسی به اطلاعات تماس این فایل را ندارید. برای اطلاع از مشخصات تماس این فایل به مدیریت یا "
    "مشاور مربوطه مراجعه نمایید.");
inline const QString kNumberCopied = QStringLiteral(" کپی شد.");
inline const QString kVisitHoursTitle = QStringLiteral("ساعت بازدید");

enum class ContactsTab { customer = 0, tenant = 1, guard = 2 };

struct FileContactsState {
    bool hasTenant = false;
    bool hasGuard = false;
    bool canSeeContacts = false;
    bool isRequest = false;
    bool hasVisit = false;
    ContactsTab selectedTab = ContactsTab::customer;
    QString name;
    QString number1, number2, number3, number4;
    QString deposit, rent, moveOutDate;
};

// The state as the sheet opens (the customer's tab); nothing but the access when it is refused.
FileContactsState fileContactsState(const db::FileItem &item, const sync::AccountScope &scope);
// The tab chosen: the person shown and its numbers.
void selectContactsTab(FileContactsState &state, ContactsTab tab, const db::FileItem &item);
// The tabs the bar shows, in order; empty without a tenant and a guard.
std::vector<ContactsTab> contactsTabs(const FileContactsState &state);

class FileContactsSheet : public QWidget {
    Q_OBJECT
public:
    FileContactsSheet(db::FileItem item, FileContactsState state, std::function<void()> close,
                      QWidget *parent = nullptr);
    const FileContactsState &state() const { return state_; }
    void selectTab(ContactsTab tab);
    // The number labels of the tab shown, in the order number1 … number4.
    QList<QWidget *> numberButtons() const;
    QWidget *tabButton(ContactsTab tab) const;
    QWidget *visitButton() const { return visit_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    db::FileItem item_;
    FileContactsState state_;
    std::function<void()> close_;
    QVBoxLayout *column_ = nullptr;
    QWidget *body_ = nullptr;
    QWidget *visit_ = nullptr;
    QList<QWidget *> numbers_;
    std::vector<std::pair<ContactsTab, QWidget *>> tabs_;
};

// A modal bottom sheet at most 390 wide over the page.
SheetRoute *openFileContactsSheet(QWidget *from, const db::FileItem &item, const sync::AccountScope &scope);
// "ساعت بازدید": the file's visit hours, read only.
SearchDialog *showFileVisitHours(QWidget *from, const db::FileItem &item);

}  // namespace kelvaro::file_details
