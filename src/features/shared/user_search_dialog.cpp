/*
 * Runs a search for one user by mobile number inside a dialog. The view's record is its state: the
 * search and the number field change it, then refresh() redraws the button and the lower part from
 * it. A search passes local checks first and reaches the look-up only when all of them hold, and
 * while it waits the record is busy, which turns the button off. Adding closes the dialog and
 * hands the user to the caller's callback.
 */
#include "features/shared/user_search_dialog.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "common/widgets/app_text.h"
#include "common/widgets/icons.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"

namespace kelvaro {

// The whole number must match: 09123456789 passes, while +989123456789 or the same number in
// Persian digits does not, as the class takes ASCII digits only.
bool isIranianMobile(const QString &number) {
    static const QRegularExpression pattern(QStringLiteral("^09[0-9]{9}$"));
    return pattern.match(number).hasMatch();
}

QCoro::Task<std::optional<db::User>> noUserFound() {
    co_return std::nullopt;
}

UserSearchView::UserSearchView(UserSearchDialog record, SearchDialog *dialog, QWidget *parent)
    : QWidget(parent), record_(std::move(record)), dialog_(dialog) {
    setObjectName(QStringLiteral("userSearchView"));
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    AppTextFieldOptions field;
    field.label = QStringLiteral("تلفن همراه");
    field.textSize = 20;
    field.cornerRadius = 25;
    field.keyboardKind = KeyboardKind::phone;
    // A found user turns the search button off, so clearing it here is also what lets the next
    // number be searched.
    field.onChanged = [this](const QString &) {
        // Another number: the user shown belongs to the old one.
        if (record_.found) {
            record_.found.reset();
            refresh();
        }
    };
    // Enter looks the number up, as the search button does (which is off while a user is shown).
    field.onSubmitted = [this] {
        if (search_ && search_->isButtonEnabled()) searchUserByMobile();
    };
    phone_ = new AppTextField(field, this);
    phone_->setObjectName(QStringLiteral("userSearchPhone"));
    phone_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(phone_);
    column->addSpacing(10);

    AppButtonOptions button;
    button.height = 50;
    button.cornerRadius = 25;
    button.text = kUserSearchButton;
    button.onTap = [this] { searchUserByMobile(); };
    search_ = new AppButton(button, this);
    search_->setObjectName(QStringLiteral("userSearchButton"));
    column->addWidget(search_);

    lower_ = new QWidget(this);
    lowerLayout_ = new QVBoxLayout(lower_);
    lowerLayout_->setContentsMargins(0, 0, 0, 0);
    lowerLayout_->setSpacing(0);
    column->addWidget(lower_);
    // Comes last, as refresh() uses the button and the lower layout made above.
    refresh();
}

// Rebuilds the lower part from nothing on each call, so change record_ first and then call this.
// The row and button pointers are null whenever no user is found, and those taken before a call
// must not be kept.
void UserSearchView::refresh() {
    search_->setBusy(record_.busy);
    search_->setButtonEnabled(!record_.busy && !record_.found);

    // The old widgets are deleted later, not at once, as a refresh can come while one of them is
    // still handling an event.
    clearLayout(lowerLayout_, LayoutWidgets::hideAndDeleteLater);
    foundRow_ = nullptr;
    add_ = nullptr;
    cancel_ = nullptr;
    if (record_.attempted) lowerLayout_->addSpacing(20);
    if (record_.found) {
        // A copy, which the add button's callback keeps, so it does not depend on record_.found
        // staying set.
        const db::User user = *record_.found;
        foundRow_ = new QWidget(lower_);
        foundRow_->setObjectName(QStringLiteral("userSearchFound"));
        auto *row = new QHBoxLayout(foundRow_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new PersonAvatar(user.image.value_or(QString()), 60, 60, std::nullopt, foundRow_));
        row->addSpacing(15);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addStretch(1);
        TextOptions name;
        name.size = 20;
        name.maxLines = 1;
        name.ellipsis = true;
        name.alignment = Qt::AlignRight | Qt::AlignVCenter;
        name.key = QStringLiteral("name");
        texts->addWidget(new AppText(user.fullName.value_or(QString()), name, foundRow_));
        texts->addSpacing(8);
        TextOptions mobile = name;
        mobile.size = 16;
        mobile.key = QStringLiteral("mobile");
        texts->addWidget(new AppText(user.mobile.value_or(QString()), mobile, foundRow_));
        texts->addStretch(1);
        row->addLayout(texts, 1);
        lowerLayout_->addWidget(foundRow_);
        lowerLayout_->addSpacing(20);

        auto *buttons = new QWidget(lower_);
        auto *line = new QHBoxLayout(buttons);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        AppButtonOptions add;
        add.height = 38;
        add.cornerRadius = 20;
        add.text = record_.addLabel;
        add.onTap = [this, user] {
            // Taken out of the record before the close, since closing may take this view with it;
            // nothing after the close reads the view.
            auto onAdd = record_.onAdd;
            if (dialog_) dialog_->close();
            if (onAdd) onAdd(user);
        };
        add_ = new AppButton(add, buttons);
        add_->setObjectName(QStringLiteral("userSearchAdd"));
        // Starts from the add button's options to share its size and corners, so the tap must be
        // replaced too or cancel would add the user.
        AppButtonOptions cancel = add;
        cancel.text = kUserSearchCancel;
        cancel.colour = QColor(0xF4, 0x43, 0x36);
        cancel.textColour = QColor(Qt::white);
        cancel.onTap = [this] {
            if (dialog_) dialog_->close();
        };
        cancel_ = new AppButton(cancel, buttons);
        cancel_->setObjectName(QStringLiteral("userSearchCancel"));
        line->addWidget(add_, 1);
        line->addWidget(cancel_, 1);
        lowerLayout_->addWidget(buttons);
        // Shown now rather than on the layout's deferred show, so the panel is sized with them.
        foundRow_->show();
        buttons->show();
    }
    // Each level's cached size is stale now; the dialog measures them afresh.
    lowerLayout_->invalidate();
    lower_->updateGeometry();
    layout()->invalidate();
    updateGeometry();
    if (dialog_) dialog_->fitContent();
}

// Checks go from the number's form to the listed members to the user's own number, and the first
// that fails ends the search with its toast. For example, 0912 is refused at the first check and
// the look-up is not called.
QCoro::Task<> UserSearchView::searchUserByMobile() {
    if (record_.busy) co_return;
    const QString number = phone_->text();
    // Cleared before the checks, so a refused number does not leave the previous user on show.
    record_.found.reset();
    refresh();
    auto refuse = [this](const QString &text) {
        record_.attempted = true;
        record_.busy = false;
        refresh();
        showToast(text, true);
    };
    if (!isIranianMobile(number)) {
        refuse(kInvalidMobileText);
        co_return;
    }
    for (const db::User &member : record_.members) {
        // Members without a mobile are passed over; the others must equal the typed text exactly.
        if (member.mobile && *member.mobile == number) {
            refuse(kMobileAlreadyListed);
            co_return;
        }
    }
    // Without an account this check is skipped.
    if (record_.account && record_.account->account.mobile == number) {
        refuse(kOwnMobileText);
        co_return;
    }
    if (!record_.lookUp) co_return;
    // Busy is set and drawn before the look-up starts, so a second call returns at the top until
    // the answer is in.
    record_.attempted = true;
    record_.busy = true;
    refresh();
    // Must be taken before the co_await: afterwards `this` may be gone, and no member can be read
    // until the pointer has been tested.
    QPointer<UserSearchView> self(this);
    auto lookUp = record_.lookUp(number);
    std::optional<db::User> user = co_await std::move(lookUp);
    // The dialog may have gone while the service was asked.
    if (!self) co_return;
    record_.busy = false;
    // With no user the record stays attempted with nothing found, so the button comes back on and
    // no toast is shown.
    if (user) {
        record_.attempted = true;
        record_.found = std::move(user);
    }
    refresh();
}

// The search state is reset first, so a record that was used before opens without its old result.
SearchDialog *showUserSearchDialog(UserSearchDialog record, QWidget *context) {
    record.attempted = false;
    record.busy = false;
    record.found.reset();
    SearchDialogOptions options;
    options.width = 550;
    options.title = kUserSearchTitle;
    options.showHeader = true;
    options.showDivider = true;
    options.showBackButton = true;
    options.searchable = false;
    options.leading = [] { return new IconView(AppIcon::accountSearch, 25, AppColors::accentText); };
    // Shared because the builder is a copyable std::function; each view built gets its own copy of
    // the record, and what a search changes there does not come back to this one.
    auto shared = std::make_shared<UserSearchDialog>(std::move(record));
    options.contentBuilder = [shared](SearchDialog *dialog, std::function<void()>) -> QWidget * {
        return new UserSearchView(*shared, dialog);
    };
    return showSearchDialog(std::move(options), context);
}

// Null for a null dialog, and also for a dialog that holds no user search view.
UserSearchView *userSearchViewOf(SearchDialog *dialog) {
    return dialog ? dialog->findChild<UserSearchView *>() : nullptr;
}

}  // namespace kelvaro
