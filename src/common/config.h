#pragma once
// Built-in settings. Each has a default and can be overridden by the environment variable
// KELVARO_ + its name in upper snake case, so tests and local runs point the app at a
// service on loopback without editing files.

#include <QString>
#include <chrono>

namespace kelvaro {

// "serviceBaseUrl" → "KELVARO_SERVICE_BASE_URL".
QString settingVariableName(const QString &name);

// The setting's value: the environment's when set and not empty, else the default.
QString settingValue(const QString &name, const QString &defaultValue);

namespace config {

inline constexpr const char *kVersionText = "7.2.7";
inline constexpr int kBuildNumber = 230;
inline constexpr int kPlatformCode = 64;

// The service's base address, ending in "/" (REST, socket and version ping share it). An
// address that is not safe (below) is refused with a warning and the built-in one is used.
QString serviceBaseUrl();
// An https address, or http to a loopback host.
bool isSafeServiceAddress(const QString &address);

// `siteAddress`: the service's public web site, an https address ending in "/" (the default
// link of an announcement, the start of every channel link). A value that is no https address
// gives the default.
QString siteAddress();

// The about dialog's links: `supportChatUrl` (the support account's chat on Telegram),
// `channelUrl` (the product's Telegram channel), each a web address, and `supportEmail`, the
// bare address the mail link is made of.
QString supportChatUrl();
QString channelUrl();
QString supportEmail();

// `requestTimeout`, in seconds (30 unless set; fractions allowed): how long a REST request or
// a download may go without receiving or sending a byte before it is given up. Never a
// limit on the whole transfer.
std::chrono::milliseconds requestTimeout();

// `apiRequestLimit`, in seconds (120 unless set; fractions allowed): the most a JSON API call
// may take from sending to its last answer byte, however steadily the bytes come. Packs and
// media have only the silence limit above.
std::chrono::milliseconds apiRequestLimit();

}  // namespace config
}  // namespace kelvaro
