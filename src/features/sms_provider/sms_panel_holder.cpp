#include "features/sms_provider/sms_panel_holder.h"

#include <QPointer>

#include "data/sync/contact_service.h"
#include "data/sync/local_store.h"

namespace kelvaro::sms {

SmsPanelHolder::ContactMobiles storedContactMobiles(sync::LocalStore &local, ApiHub &hub) {
    sync::LocalStore *store = &local;
    ApiHub *onHub = &hub;
    return [store, onHub](std::int64_t kind) {
        QStringList out;
        const sync::ContactService contacts(*onHub, *store);
        for (const db::Contact &c : contacts.local().getContacts(std::nullopt, kind, std::nullopt)) {
            // A contact without a mobile adds nothing.
            const QString mobile = c.mobile.value_or(QString());
            if (!mobile.isEmpty()) out.append(mobile);
        }
        return out;
    };
}

void SmsPanelHolder::handle(const SmsRoleMobilesRequested &e) {
    mutableState().roleMobiles = contactMobiles_ ? contactMobiles_(e.kind) : QStringList();
}

SmsPanelState SmsPanelState::copyWith(std::optional<QString> text, std::optional<std::int64_t> providerId,
                                      std::optional<std::vector<SmsProvider>> providerList,
                                      std::optional<std::vector<SmsProviderSettings>> settings,
                                      std::optional<std::vector<SmsTemplate>> templateList) const {
    SmsPanelState next = *this;
    next.status = SmsPanelStatus::normal;
    if (text) next.activePanelText = std::move(*text);
    if (providerId) next.activeProviderId = *providerId;
    if (providerList) next.providers = std::move(*providerList);
    if (settings) next.providerSettings = std::move(*settings);
    if (templateList) next.templates = std::move(*templateList);
    return next;
}

std::optional<SmsProviderSettings> latestProviderSettings(const std::vector<SmsProviderSettings> &settings) {
    if (settings.empty()) return std::nullopt;
    const SmsProviderSettings *choice = &settings.front();
    for (std::size_t i = 1; i < settings.size(); ++i) {
        const SmsProviderSettings &next = settings[i];
        const std::int64_t a = choice->updatedAt.value_or(0);
        if (!next.updatedAt) {
            if (a > 0) continue;
        } else if (*next.updatedAt < a) {
            continue;
        }
        choice = &next;
    }
    return *choice;
}

QString activePanelTextOf(const std::optional<SmsProviderSettings> &active, const std::vector<SmsProvider> &providers) {
    if (!active) return kNoPanelText;
    for (const SmsProvider &p : providers) {
        if (p.id && active->provider && *p.id == *active->provider) return p.name.value_or(QString());
    }
    return QString();
}

namespace {

std::int64_t activeIdOf(const std::optional<SmsProviderSettings> &active) {
    return active && active->provider ? *active->provider : -1;
}

}  // namespace

SmsPanelHolder::SmsPanelHolder(sync::SmsPanelService service, std::function<void(const QString &)> showError,
                                       QObject *parent)
    : StateHolder(SmsPanelState{}, parent), service_(service), showError_(std::move(showError)) {
    add(LoadSmsPanel{});
}

void SmsPanelHolder::refuse(const QString &text) {
    if (showError_) showError_(text);
}

QCoro::Task<> SmsPanelHolder::handle(const LoadSmsPanel &) {
    QPointer<SmsPanelHolder> self(this);
    auto panelCall = service_.getPanel();
    std::optional<Json> data = co_await std::move(panelCall);
    if (!self) co_return;
    auto providersCall = service_.getProviders();
    std::vector<SmsProvider> providers = co_await std::move(providersCall);
    if (!self) co_return;
    const std::optional<SmsPanel> panel = data ? SmsPanel::fromJson(*data) : std::nullopt;
    if (!panel) {
        emitState(state().copyWith(kNoPanelText, std::nullopt, std::move(providers)));
        co_return;
    }
    std::vector<SmsProviderSettings> settings = panel->config.value_or(std::vector<SmsProviderSettings>{});
    const auto active = latestProviderSettings(settings);
    QString text = activePanelTextOf(active, providers);
    emitState(state().copyWith(std::move(text), activeIdOf(active), std::move(providers), std::move(settings),
                               panel->templates.value_or(std::vector<SmsTemplate>{})));
}

QCoro::Task<> SmsPanelHolder::applySavedPanel(std::optional<Json> data) {
    if (!data) co_return;
    const std::optional<SmsPanel> panel = SmsPanel::fromJson(*data);
    if (!panel) co_return;
    QPointer<SmsPanelHolder> self(this);
    // The providers are fetched again for the name; the state's own list stays.
    auto providersCall = service_.getProviders();
    const std::vector<SmsProvider> providers = co_await std::move(providersCall);
    if (!self) co_return;
    std::vector<SmsProviderSettings> settings = panel->config.value_or(std::vector<SmsProviderSettings>{});
    const auto active = latestProviderSettings(settings);
    emitState(state().copyWith(activePanelTextOf(active, providers), activeIdOf(active), std::nullopt,
                               std::move(settings), panel->templates.value_or(std::vector<SmsTemplate>{})));
}

void SmsPanelHolder::applyTemplates(const std::optional<Json> &data) {
    if (!data) return;
    const std::optional<SmsPanel> panel = SmsPanel::fromJson(*data);
    if (!panel) return;
    emitState(state().copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                               panel->templates.value_or(std::vector<SmsTemplate>{})));
}

namespace {

// The text of the form's first empty field, in the form's order; none when all are filled.
std::optional<QString> firstEmpty(std::initializer_list<std::pair<QString, QString>> fields) {
    for (const auto &[value, text] : fields)
        if (value.isEmpty()) return text;
    return std::nullopt;
}

}  // namespace

QCoro::Task<> SmsPanelHolder::templatesAfter(QCoro::Task<std::optional<Json>> call) {
    QPointer<SmsPanelHolder> self(this);
    const std::optional<Json> data = co_await std::move(call);
    if (self) applyTemplates(data);
}

QCoro::Task<> SmsPanelHolder::panelAfter(QCoro::Task<std::optional<Json>> call) {
    QPointer<SmsPanelHolder> self(this);
    std::optional<Json> data = co_await std::move(call);
    if (!self) co_return;
    auto apply = applySavedPanel(std::move(data));
    co_await std::move(apply);
}

QCoro::Task<> SmsPanelHolder::handle(const SaveTokenProviderSettings &e) {
    if (const auto text = firstEmpty({{e.token, kEmptyTokenText}, {e.sender, kEmptySenderText}})) {
        refuse(*text);
        co_return;
    }
    co_await panelAfter(service_.saveTokenSettings(e.provider, e.token, e.sender));
}

QCoro::Task<> SmsPanelHolder::handle(const SaveAccountProviderSettings &e) {
    if (const auto text = firstEmpty(
            {{e.username, kEmptyUsernameText}, {e.password, kEmptyPasswordText}, {e.sender, kEmptySenderText}})) {
        refuse(*text);
        co_return;
    }
    co_await panelAfter(service_.saveAccountSettings(e.provider, e.username, e.password, e.sender));
}

QCoro::Task<> SmsPanelHolder::handle(const AddSmsTemplate &e) {
    if (const auto text = firstEmpty({{e.subject, kEmptySubjectText}, {e.content, kEmptyContentText}})) {
        refuse(*text);
        co_return;
    }
    co_await templatesAfter(service_.addTemplate(e.subject, e.content));
}

QCoro::Task<> SmsPanelHolder::handle(const EditSmsTemplate &e) {
    if (const auto text = firstEmpty({{e.subject, kEmptySubjectText}, {e.content, kEmptyContentText}})) {
        refuse(*text);
        co_return;
    }
    co_await templatesAfter(service_.editTemplate(e.id, e.subject, e.content, e.type));
}

QCoro::Task<> SmsPanelHolder::handle(const DeleteSmsTemplate &e) {
    co_await templatesAfter(service_.deleteTemplate(e.id));
}

QCoro::Task<> SmsPanelHolder::handle(const SendBulkSms &e) {
    co_await templatesAfter(service_.send(e.provider, e.numbers, e.message));
}

}  // namespace kelvaro::sms
