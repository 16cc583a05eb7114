// The link runs of a chat text: whatever the text, the runs are the text with ASCII digits, cut
// without a gap or an overlap, and no run is empty.

#include <cstdlib>
#include <cstring>

#include "common/digits.h"
#include "common/link_spans.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    kelvaro::fuzz::startProcess(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace kelvaro;
    if (size < 1) return 0;
    // UTF-8 as the service sends it, or (first byte odd) UTF-16 units, lone surrogates included.
    QString text;
    if ((data[0] & 1) == 0) {
        text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    } else {
        text.resize(static_cast<qsizetype>((size - 1) / 2));
        std::memcpy(text.data(), data + 1, static_cast<std::size_t>(text.size()) * 2);
    }
    QString joined;
    for (const TextRun &run : linkSpans(Qt::black, false, std::nullopt, text, 16)) {
        if (run.text.isEmpty()) std::abort();
        joined += run.text;
    }
    if (joined != toAsciiDigits(text)) std::abort();
    return 0;
}
