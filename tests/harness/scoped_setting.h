#pragma once
// Sets one environment variable (a KELVARO_ setting) for the life of the object and puts the
// old value back, so a test can shorten a limit without leaking it into the next one.

#include <QByteArray>
#include <QtGlobal>

namespace kelvaro::test {

class ScopedSetting {
public:
    ScopedSetting(const char *variable, const QByteArray &value)
        : variable_(variable), hadValue_(qEnvironmentVariableIsSet(variable)), old_(qgetenv(variable)) {
        qputenv(variable_, value);
    }
    ~ScopedSetting() {
        if (hadValue_) {
            qputenv(variable_, old_);
        } else {
            qunsetenv(variable_);
        }
    }
    ScopedSetting(const ScopedSetting &) = delete;
    ScopedSetting &operator=(const ScopedSetting &) = delete;

private:
    const char *variable_;
    bool hadValue_;
    QByteArray old_;
};

}  // namespace kelvaro::test
