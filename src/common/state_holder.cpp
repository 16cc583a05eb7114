#include "common/state_holder.h"

#include <QDebug>
#include <stdexcept>

namespace kelvaro {
namespace {

StateErrorObserver &observer() {
    static StateErrorObserver current = [](const QString &holder, const QString &error,
                                           const QString &trace) {
        qWarning().noquote() << QStringLiteral("onError(") + holder + QStringLiteral(", ") + error +
                                    QStringLiteral(", ") + trace + QStringLiteral(")");
    };
    return current;
}

}  // namespace

void setStateErrorObserver(StateErrorObserver next) {
    observer() = std::move(next);
}

void reportStateError(const QString &holderName, const QString &error, const QString &trace) {
    if (observer()) {
        observer()(holderName, error, trace);
    }
}

QString currentExceptionText() {
    try {
        throw;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace kelvaro
