/*
 * Hands every console message to each live capture. The first capture installs one Qt message
 * handler, which appends the text to the registered lists and passes it on to the handler it
 * replaced; the last one to go puts that handler back. The lists, their registry and the saved
 * handler share one mutex, as messages can come from any thread.
 */
#include "console_capture.h"

#include <QMessageLogContext>
#include <QMutex>
#include <vector>

namespace kelvaro::test {

namespace {
QMutex linesLock;
// Every capture alive sees every line; the handler is installed while any is alive.
std::vector<QStringList *> captures;
QtMessageHandler previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    QtMessageHandler next = nullptr;
    {
        QMutexLocker lock(&linesLock);
        for (QStringList *lines : captures) lines->push_back(message);
        next = previous;
    }
    // Called with the lock released, so a slow handler holds up neither other threads' messages
    // nor readers of the lines.
    if (next) next(type, context, message);
}
}  // namespace

ConsoleCapture::ConsoleCapture() : lines_(std::make_unique<QStringList>()) {
    QMutexLocker lock(&linesLock);
    if (captures.empty()) previous = qInstallMessageHandler(collect);
    captures.push_back(lines_.get());
}

ConsoleCapture::~ConsoleCapture() {
    QMutexLocker lock(&linesLock);
    std::erase(captures, lines_.get());
    if (captures.empty()) {
        qInstallMessageHandler(previous);
        previous = nullptr;
    }
}

QStringList ConsoleCapture::lines() const {
    QMutexLocker lock(&linesLock);
    return *lines_;
}

QStringList ConsoleCapture::starting(const QString &prefix) const {
    QStringList out;
    for (const QString &line : lines())
        if (line.startsWith(prefix)) out << line;
    return out;
}

}  // namespace kelvaro::test
