/*
 * Judges whether the service looks reachable in two steps: the network interfaces are listed, and
 * if they show a connection the service's domain name is looked up. No request goes to the service
 * itself, so true means that the name resolved. The lookup is a coroutine that suspends instead of
 * blocking, and it needs a running event loop to resume.
 */
#include "platform/reachability.h"

#include <QCoro/QCoroTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "common/config.h"

namespace kelvaro::platform {

namespace {

ConnectionKind kindOf(QNetworkInterface::InterfaceType type) {
    switch (type) {
        case QNetworkInterface::Wifi:
            return ConnectionKind::wifi;
        case QNetworkInterface::Ethernet:
            return ConnectionKind::ethernet;
        case QNetworkInterface::Ppp:
        case QNetworkInterface::Phonet:
        case QNetworkInterface::Ieee80216:
            return ConnectionKind::mobile;
        case QNetworkInterface::Virtual:
            return ConnectionKind::vpn;
        // Types without a case become other, which still counts as a connection.
        default:
            return ConnectionKind::other;
    }
}

}  // namespace

QList<ConnectionKind> currentConnectionKinds() {
    QList<ConnectionKind> kinds;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        const ConnectionKind kind = kindOf(iface.type());
        // Two Ethernet cards and one Wi-Fi card give two entries, in the order first met.
        if (!kinds.contains(kind)) kinds << kind;
    }
    if (kinds.isEmpty()) kinds << ConnectionKind::none;
    return kinds;
}

QString serviceDomainName() {
    return settingValue(QStringLiteral("serviceDomainName"), QUrl(config::serviceBaseUrl()).host());
}

QCoro::Task<bool> lookupServiceDomain(QString name, std::chrono::milliseconds limit) {
    if (name.isEmpty()) co_return false;
    struct Outcome {
        bool done = false;
        bool found = false;
    };
    auto outcome = std::make_shared<Outcome>();
    // One timer serves as both time limit and wake-up: it fires at the limit, or at once after the
    // answer restarts it with 0.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(limit);
    // The timer is the callback's context: once this frame is gone no answer arrives.
    const int id = QHostInfo::lookupHost(name, &wake, [outcome, &wake](const QHostInfo &info) {
        outcome->done = true;
        for (const QHostAddress &address : info.addresses()) {
            if (!address.isNull()) outcome->found = true;
        }
        wake.start(0);
    });
    co_await wake;
    // Not done means that the limit passed first; the pending lookup is cancelled and found is
    // still false.
    if (!outcome->done) QHostInfo::abortHostLookup(id);
    co_return outcome->found;
}

QCoro::Task<bool> isServiceReachable(std::function<QList<ConnectionKind>()> connectionKinds,
                                     QString domainName) {
    const QList<ConnectionKind> kinds = connectionKinds ? connectionKinds() : currentConnectionKinds();
    if (kinds.isEmpty() || (kinds.size() == 1 && kinds.first() == ConnectionKind::none)) co_return false;
    co_return co_await lookupServiceDomain(domainName);
}

}  // namespace kelvaro::platform
