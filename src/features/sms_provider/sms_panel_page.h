#pragma once
// The SMS panel page (route `sms_provider`): the active provider, the templates in two tabs,
// and the dialogs that add, edit and delete templates, configure the provider and send a
// template to many numbers.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "features/sms_provider/sms_panel_holder.h"
#include "features/sms_provider/sms_template_text.h"

class QScrollArea;
class QVBoxLayout;

namespace kelvaro {
class ApiHub;
class AppText;
class AppTextField;
class SearchDialog;
class SearchInput;
class SegmentedTabs;
}  // namespace kelvaro
namespace kelvaro::sync {
class LocalStore;
}

namespace kelvaro::sms {

inline const QString kSmsPanelTitle = QStringLiteral("سامانه پیامکی");
inline const QString kActivePanelPrefix = QStringLiteral("پنل فعال : ");
inline const QString kNumberCountPrefix = QStringLiteral("تعداد شمارههای وارد شده: ");

enum class TemplateKind { standard, personal, unknown };
TemplateKind templateKindOf(const SmsTemplate &t);

// Appends each number the list lacks, in order; gives how many were added.
int appendNumbers(QStringList &list, const QStringList &numbers);
// Puts the number first unless the list holds it; false when it was there (or is empty).
bool prependNumber(QStringList &list, const QString &number);

// The role buttons of the bulk dialog: label and contact kind asked for.
struct SmsRoleButton {
    QString label;
    std::int64_t kind;
};
const std::vector<SmsRoleButton> &smsRoleButtons();

struct SmsPanelPageServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    // The error toast; none: the kit's toast.
    std::function<void(const QString &)> showError;
    // The mobiles of the owner account's contacts of a kind, ordered by name; none: the store's.
    std::function<QStringList(std::int64_t kind)> contactMobiles;
};

// The number list over the bulk dialog: a search over the numbers and a delete per row.
class PhoneNumberListView : public QWidget {
    Q_OBJECT
public:
    PhoneNumberListView(QStringList *numbers, std::function<void()> changed, QWidget *parent = nullptr);
    SearchInput *search() const { return search_; }
    const QStringList &shown() const { return shown_; }
    // Removes the number from both lists and tells the bulk dialog.
    void remove(const QString &number);
    void filter(const QString &text);

private:
    void refill();
    QStringList *numbers_;
    std::function<void()> changed_;
    QStringList shown_;
    QString query_;
    SearchInput *search_ = nullptr;
    QVBoxLayout *rows_ = nullptr;
};

class SmsPanelPage : public QWidget {
    Q_OBJECT
public:
    explicit SmsPanelPage(SmsPanelPageServices services, QWidget *parent = nullptr);
    ~SmsPanelPage() override;

    SmsPanelHolder *holder() const { return holder_.get(); }

    // The view's parts, for the page's own tests and drives.
    AppText *activeLine() const { return activeLine_; }
    SegmentedTabs *tabs() const { return tabs_; }
    QWidget *templateList() const { return list_; }
    // The cards shown in the current tab, in order.
    QList<QWidget *> templateCards() const;
    SearchDialog *openDialog() const;
    SearchDialog *numberListDialog() const { return numberList_; }

    // What the buttons do.
    void showTab(int index);
    void openNewTemplate();
    void openEditTemplate(const SmsTemplate &t);
    void openDeleteTemplate(const SmsTemplate &t);
    void openProviderDialog();
    void openBulkDialog(const SmsTemplate &t);
    void openNumberList();
    // Stage one's row tapped: the provider chosen and its saved settings filled in.
    void chooseProvider(const SmsProvider &provider);
    void addRole(std::int64_t kind);
    void submitNumber(const QString &text);

    // The values the view keeps while the page lives.
    const QStringList &numbers() const { return numbers_; }
    std::int64_t chosenProvider() const { return chosenProvider_; }
    std::int64_t markedProvider() const { return markedProvider_; }
    bool providerChosen() const { return providerChosen_; }
    bool tokenProvider() const { return tokenProvider_; }
    QString apiKey() const { return apiKey_; }
    QString username() const { return username_; }
    QString password() const { return password_; }
    QString sender() const { return sender_; }
    // The content input of the open template dialog; none when none is open.
    TemplateTextBinding *contentBinding() const { return content_.data(); }

private:
    void stateChanged();
    void rebuildList();
    QWidget *templateCard(const SmsTemplate &t, bool personal);
    QWidget *templateDialogBody(bool edit, const SmsTemplate &t, std::function<void()> close);
    QWidget *providerBody(std::function<void()> rebuild, std::function<void()> close);
    QWidget *bulkBody(std::function<void()> rebuild, std::function<void()> close);
    void forgetCredentials();

    SmsPanelPageServices services_;
    std::unique_ptr<SmsPanelHolder> holder_;
    QWidget *content_box_ = nullptr;
    AppText *activeLine_ = nullptr;
    SegmentedTabs *tabs_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QWidget *list_ = nullptr;
    QPointer<SearchDialog> dialog_;
    QPointer<SearchDialog> numberList_;

    // Template dialogs.
    QString subject_;
    QPointer<TemplateTextBinding> content_;
    // Provider dialog.
    std::int64_t chosenProvider_ = 0;
    std::int64_t markedProvider_ = -1;
    bool providerChosen_ = false;
    bool tokenProvider_ = false;
    QString apiKey_, username_, password_, sender_;
    // Bulk dialog.
    QStringList numbers_;
    QString numberInput_;
    QString bulkText_;
    bool refocusNumber_ = false;
};

}  // namespace kelvaro::sms
