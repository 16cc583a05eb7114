/*
 * Returns up to 48 frames of the calling thread's stack as text, innermost first, one per line,
 * with "?" where names could not be made.
 */
#include "common/stack_trace.h"

#include <execinfo.h>

#include <QStringList>
#include <cstdlib>

namespace kelvaro {

QString currentStackTrace() {
    void *frames[48];
    const int n = backtrace(frames, 48);
    char **names = backtrace_symbols(frames, n);
    QStringList lines;
    for (int i = 0; i < n; ++i) {
        lines << (names != nullptr ? QString::fromLocal8Bit(names[i]) : QStringLiteral("?"));
    }
    // The names share one block with the array, so a single free releases them all.
    std::free(names);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace kelvaro
