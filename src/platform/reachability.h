#pragma once
// Whether the service can be reached: some network connection is up and the service's
// domain name resolves within 3 s.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>

namespace kelvaro::platform {

enum class ConnectionKind { wifi, ethernet, mobile, vpn, bluetooth, other, none };

// The kinds of the interfaces that are up (loopback left out); {none} when there is none.
QList<ConnectionKind> currentConnectionKinds();

// The setting `serviceDomainName` (KELVARO_SERVICE_DOMAIN_NAME); by default the host of the
// service's base address.
QString serviceDomainName();

// Looks the name up for any address type; true when at least one address comes back
// before the limit.
QCoro::Task<bool> lookupServiceDomain(QString name,
                                      std::chrono::milliseconds limit = std::chrono::seconds(3));

// False without any lookup when the platform reports no connection.
QCoro::Task<bool> isServiceReachable(
    std::function<QList<ConnectionKind>()> connectionKinds = currentConnectionKinds,
    QString domainName = serviceDomainName());

}  // namespace kelvaro::platform
