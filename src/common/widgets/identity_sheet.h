#pragma once
// The identity check: the national code that belongs to the signed-in mobile number, checked by
// the service, then a success page whose button hands control back to the opener. Also the
// boxed read-only text the sheet shows the mobile number in.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "common/text_controller.h"

class QVariantAnimation;

namespace kelvaro {

class AppButton;
class AppText;
class AppTextField;
class SearchDialog;

// A full-width bordered box (radius 15, the field colour) with a centred text, size 18, at most
// 3 lines cut with an ellipsis.
class ReadOnlyTextBox : public QWidget {
    Q_OBJECT
public:
    ReadOnlyTextBox(const QString &text, QMargins inner = QMargins(10, 10, 10, 10), QWidget *parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppText *text_;
};

inline const QString kIdentityPrompt = QStringLiteral(
    "برای استفاده از ویژگی کانال در کلوارو لطفا کد ملی مرتبط با شماره همراه را جهت احراز هویت وارد نمایید.");
inline const QString kIdentityPhoneLabel = QStringLiteral("تلفنی که با آن در کلوارو وارد شدید");
inline const QString kIdentitySuccess = QStringLiteral("احراز هویت شما با موفقیت انجام شد.");
inline const QString kIdentityMismatch = QStringLiteral("کد ملی وارد شده با شماره همراه مطابقت ندارد.");
inline const QString kIdentityCheck = QStringLiteral("بررسی");
inline const QString kIdentityDone = QStringLiteral("خُب!");
inline const QString kIdentityWaiting = QStringLiteral("لطفا منتظر بمانید ...");

// The sheet's own state, prepared anew each time it opens.
struct IdentityVerificationSheet {
    QString mobile;
    TextControllerRef nationalCode;
    std::function<void()> done;
    // The account service's check: 1 match (already marked verified), 0 mismatch, -1 no answer.
    std::function<QCoro::Task<int>(QString mobile, QString nationalCode)> verify;
    std::function<void(const QString &text, bool error)> showToast;
    bool waiting = false;
    int page = 0;
    int settleMs = 200;
    int slideMs = 350;
};

void initVerifyIdentityDialog(IdentityVerificationSheet &sheet, std::function<void()> done, const QString &mobile);

// The sheet's body: the pager of its two pages and the action button.
class IdentityVerificationView : public QWidget {
    Q_OBJECT
public:
    IdentityVerificationView(std::shared_ptr<IdentityVerificationSheet> sheet, std::function<void()> closeDialog,
                             QWidget *parent = nullptr);

    IdentityVerificationSheet &sheet() const { return *sheet_; }
    AppButton *actionButton() const { return button_; }
    AppTextField *codeField() const { return code_; }
    ReadOnlyTextBox *mobileBox() const { return mobile_; }
    // The page shown: 0 input, 1 success (mid-slide: the target).
    int shownPage() const { return shown_; }
    void press();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> submitNationalCode();
    void slideToSuccess();
    void placePages(double progress);
    void refresh();

    std::shared_ptr<IdentityVerificationSheet> sheet_;
    std::function<void()> closeDialog_;
    QWidget *pager_;
    QWidget *input_;
    QWidget *success_;
    AppTextField *code_;
    ReadOnlyTextBox *mobile_;
    AppButton *button_;
    QVariantAnimation *slide_;
    double progress_ = 0;
    int shown_ = 0;
};

// Opens the sheet in the kit's framed dialog, 550 wide, titled "احراز هویت" with the
// accountCheck icon.
SearchDialog *showIdentityVerificationSheet(QWidget *context, std::shared_ptr<IdentityVerificationSheet> sheet);

}  // namespace kelvaro
