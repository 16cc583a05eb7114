#pragma once
// The agent's SMS panel as the service keeps it: provider configurations, templates and the
// list of supported providers. Plain values read from and written to the service's JSON; none of
// it is put in the local store (the credentials stay in memory only).

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "network/sms_panel_api.h"

namespace kelvaro {

inline const QString kTokenBasedKind = QStringLiteral("tokenBased");

struct SmsTemplate {
    std::optional<QString> id;
    std::optional<QString> subject;
    std::optional<QString> content;
    std::optional<std::int64_t> type;

    static SmsTemplate fromJson(const Json &map);
    Json toJson() const;
    friend bool operator==(const SmsTemplate &, const SmsTemplate &) = default;
};

struct SmsProviderSettings {
    std::optional<std::int64_t> provider;
    std::optional<QString> token;
    std::optional<QString> username;
    std::optional<QString> password;
    std::optional<QString> sender;
    std::optional<std::int64_t> updatedAt;

    static SmsProviderSettings fromJson(const Json &map);
    Json toJson() const;
    friend bool operator==(const SmsProviderSettings &, const SmsProviderSettings &) = default;
};

struct SmsProvider {
    std::optional<std::int64_t> id;
    std::optional<QString> type;
    std::optional<QString> name;

    bool tokenBased() const { return type && *type == kTokenBasedKind; }
    static SmsProvider fromJson(const Json &map);
    Json toJson() const;
    friend bool operator==(const SmsProvider &, const SmsProvider &) = default;
};

struct SmsPanel {
    QString id;
    std::optional<QString> userRef;
    std::optional<std::vector<SmsProviderSettings>> config;
    std::optional<std::vector<SmsTemplate>> templates;

    // None when the map has no text `_id` (or is no map).
    static std::optional<SmsPanel> fromJson(const Json &map);
    Json toJson() const;
    friend bool operator==(const SmsPanel &, const SmsPanel &) = default;
};

// The provider list answer's `data`: each map entry read as a provider; none when `data` is no list.
std::optional<std::vector<SmsProvider>> providersFromAnswer(const Json &answer);

// A whole number from any JSON number (a real number loses its fraction); none otherwise.
std::optional<std::int64_t> wholeNumberOf(const Json &value);

}  // namespace kelvaro
