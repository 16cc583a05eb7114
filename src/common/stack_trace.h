#pragma once
// The calling thread's stack, one frame a line, for the diagnostic log.

#include <QString>

namespace kelvaro {

QString currentStackTrace();

}  // namespace kelvaro
