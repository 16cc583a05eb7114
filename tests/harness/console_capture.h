#pragma once
// Collects the console lines (qDebug … qCritical) written while it is alive; captures may nest.

#include <QString>
#include <QStringList>
#include <memory>

namespace kelvaro::test {

class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    QStringList lines() const;
    // Lines that start with the text, in order.
    QStringList starting(const QString &prefix) const;

private:
    std::unique_ptr<QStringList> lines_;
};

}  // namespace kelvaro::test
