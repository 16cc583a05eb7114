#pragma once
// The state holder of the SMS panel page: loads the panel and the providers, saves provider
// settings, adds, edits and deletes templates and sends bulk messages, each through
// SmsPanelService. A call that yields nothing leaves the state as it was.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/state_holder.h"
#include "data/sync/sms_panel_service.h"
#include "network/sms_panel_records.h"

namespace kelvaro::sms {

inline const QString kNoPanelText = QStringLiteral("در حال حاضر پنل فعالی وجود ندارد!");
inline const QString kEmptyTokenText = QStringLiteral("لطفا توکن را وارد کنید.");
// The full stop leads, as the service's other clients show it.
inline const QString kEmptySenderText = QStringLiteral(".لطفا شماره پیامکی را وارد کنید");
inline const QString kEmptyUsernameText = QStringLiteral("لطفا نام کاربری را وارد کنید.");
inline const QString kEmptyPasswordText = QStringLiteral("لطفا رمز عبور را وارد کنید.");
inline const QString kEmptySubjectText = QStringLiteral("لطفا عنوان قالب را وارد کنید.");
inline const QString kEmptyContentText = QStringLiteral("لطفا متن پیامک را وارد کنید.");

enum class SmsPanelStatus { open, normal };

struct SmsPanelState {
    SmsPanelStatus status = SmsPanelStatus::open;
    QString activePanelText;
    std::int64_t activeProviderId = -1;
    std::vector<SmsProvider> providers;
    std::vector<SmsProviderSettings> providerSettings;
    std::vector<SmsTemplate> templates;
    // The mobiles of the last SmsRoleMobilesRequested.
    QStringList roleMobiles;

    // A copy with the given fields replaced; the copy's status is always normal.
    SmsPanelState copyWith(std::optional<QString> activePanelText = {},
                           std::optional<std::int64_t> activeProviderId = {},
                           std::optional<std::vector<SmsProvider>> providers = {},
                           std::optional<std::vector<SmsProviderSettings>> providerSettings = {},
                           std::optional<std::vector<SmsTemplate>> templates = {}) const;
};

struct LoadSmsPanel {};
// A role button of the bulk dialog: the mobiles of the contacts of that kind, in place.
struct SmsRoleMobilesRequested {
    std::int64_t kind = 0;
};
struct SaveTokenProviderSettings {
    std::int64_t provider = 0;
    QString token;
    QString sender;
};
struct SaveAccountProviderSettings {
    std::int64_t provider = 0;
    QString username;
    QString password;
    QString sender;
};
struct AddSmsTemplate {
    QString subject;
    QString content;
};
struct EditSmsTemplate {
    QString id;
    QString subject;
    QString content;
    std::int64_t type = 0;
};
struct DeleteSmsTemplate {
    QString id;
};
struct SendBulkSms {
    std::int64_t provider = -1;
    QStringList numbers;
    QString message;
};

// The settings with the greatest `updatedAt` (a tie goes to the later entry); none for an empty list.
std::optional<SmsProviderSettings> latestProviderSettings(const std::vector<SmsProviderSettings> &settings);
// The active provider's name (empty when no provider matches), or the no-panel text without settings.
QString activePanelTextOf(const std::optional<SmsProviderSettings> &active, const std::vector<SmsProvider> &providers);

class SmsPanelHolder
    : public StateHolder<SmsPanelHolder, SmsPanelState, LoadSmsPanel, SaveTokenProviderSettings,
                         SaveAccountProviderSettings, AddSmsTemplate, EditSmsTemplate, DeleteSmsTemplate,
                         SendBulkSms, SmsRoleMobilesRequested> {
    Q_OBJECT
public:
    // Starts loading at once. showError shows the error toast of a refused event.
    SmsPanelHolder(sync::SmsPanelService service, std::function<void(const QString &)> showError,
                       QObject *parent = nullptr);

    QCoro::Task<> handle(const LoadSmsPanel &);
    QCoro::Task<> handle(const SaveTokenProviderSettings &e);
    QCoro::Task<> handle(const SaveAccountProviderSettings &e);
    QCoro::Task<> handle(const AddSmsTemplate &e);
    QCoro::Task<> handle(const EditSmsTemplate &e);
    QCoro::Task<> handle(const DeleteSmsTemplate &e);
    QCoro::Task<> handle(const SendBulkSms &e);
    void handle(const SmsRoleMobilesRequested &e);

    using ContactMobiles = std::function<QStringList(std::int64_t kind)>;
    // Where the role buttons' mobiles come from; none: nothing is added.
    void setContactMobiles(ContactMobiles mobiles) { contactMobiles_ = std::move(mobiles); }

private:
    QCoro::Task<> applySavedPanel(std::optional<Json> data);
    void applyTemplates(const std::optional<Json> &data);
    // Awaits a settings request and applies the panel of its answer.
    QCoro::Task<> panelAfter(QCoro::Task<std::optional<Json>> call);
    // Awaits a template request and shows the templates of its answer.
    QCoro::Task<> templatesAfter(QCoro::Task<std::optional<Json>> call);
    void refuse(const QString &text);

    sync::SmsPanelService service_;
    std::function<void(const QString &)> showError_;
    ContactMobiles contactMobiles_;
};

// The mobiles of the owner account's stored contacts of a kind, ordered by name.
SmsPanelHolder::ContactMobiles storedContactMobiles(sync::LocalStore &local, ApiHub &hub);

}  // namespace kelvaro::sms
