/*
 * Hands a state holder's error to the host's observer or, failing that, to the log, and puts the
 * exception being handled into words.
 */
#include "common/state_holder.h"

#include <QDebug>
#include <stdexcept>

#include "common/kit_host.h"

namespace kelvaro {
void reportStateError(const QString &holderName, const QString &error, const QString &trace) {
    if (const StateErrorObserver &observer = kitHost().stateErrors) {
        observer(holderName, error, trace);
        return;
    }
    qWarning().noquote() << QStringLiteral("onError(") + holderName + QStringLiteral(", ") + error +
                                QStringLiteral(", ") + trace + QStringLiteral(")");
}

QString currentExceptionText() {
    try {
        // Rethrows the exception in flight to learn its type; outside a catch block this would end
        // in std::terminate.
        throw;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace kelvaro
