#pragma once
// The user search by Iranian mobile number: a number field, the search button and the user
// found with its add and cancel buttons. The send-to page opens it in friend mode (no members,
// no account); the agency screens in agency mode with their members and the signed-in account.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "data/db/entities.h"
#include "data/sync/account_scope.h"

class QVBoxLayout;

namespace kelvaro {

class AppButton;
class AppTextField;
class SearchDialog;

inline const QString kUserSearchTitle = QStringLiteral("جستجوی کاربر");
inline const QString kUserSearchButton = QStringLiteral("بگرد!");
inline const QString kUserSearchCancel = QStringLiteral("منصـــرف شدم");
inline const QString kInvalidMobileText = QStringLiteral("تلفن همراه وارد شده معتبر نمی باشد!");
inline const QString kMobileAlreadyListed = QStringLiteral("شماره مورد نظر در حال حاضر در لیست شما وجود دارد.");
inline const QString kOwnMobileText = QStringLiteral("این شماره همراه متعلق به خود شماست.");

// "09" and nine ASCII digits, nothing else.
bool isIranianMobile(const QString &number);

// The look-up of a holder that has gone: nobody is found.
QCoro::Task<std::optional<db::User>> noUserFound();

struct UserSearchDialog {
    std::function<void(const db::User &)> onAdd;
    std::vector<db::User> members;
    std::optional<sync::AccountScope> account;
    QString addLabel;
    bool friendMode = true;
    // The opening page's holder looks the number up (the friend or the agency search); none:
    // the search button checks the number and sends nothing.
    std::function<QCoro::Task<std::optional<db::User>>(QString mobile)> lookUp;

    bool attempted = false;
    bool busy = false;
    std::optional<db::User> found;
};

// The dialog's content; it keeps the dialog's record while the dialog is open.
class UserSearchView : public QWidget {
    Q_OBJECT
public:
    UserSearchView(UserSearchDialog record, SearchDialog *dialog, QWidget *parent = nullptr);

    const UserSearchDialog &record() const { return record_; }
    AppTextField *phoneField() const { return phone_; }
    AppButton *searchButton() const { return search_; }
    AppButton *addButton() const { return add_; }
    AppButton *cancelButton() const { return cancel_; }
    QWidget *foundRow() const { return foundRow_; }

    // The search button's work, on the number as typed.
    QCoro::Task<> searchUserByMobile();

private:
    // The state update: the button and the part under it follow the record.
    void refresh();

    UserSearchDialog record_;
    QPointer<SearchDialog> dialog_;
    AppTextField *phone_;
    AppButton *search_;
    QWidget *lower_ = nullptr;
    QVBoxLayout *lowerLayout_ = nullptr;
    QWidget *foundRow_ = nullptr;
    AppButton *add_ = nullptr;
    AppButton *cancel_ = nullptr;
};

// Opens the dialog (550 wide, the "accountSearch" header, no search field) over the context's
// window; gives it, or none when there is no window to open over.
SearchDialog *showUserSearchDialog(UserSearchDialog record, QWidget *context);
// The content of an open user-search dialog.
UserSearchView *userSearchViewOf(SearchDialog *dialog);

}  // namespace kelvaro
