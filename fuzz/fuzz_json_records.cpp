// The JSON record readers: the bounded reader of outside texts, then every typed reader of the
// record imports and of the live messages over every key of the value, its objects and the
// elements of its lists. A wrong type may only ever fail as the readers' own error.

#include <functional>
#include <string>

#include "common/json_reader.h"
#include "data/sync/import/json_readers.h"
#include "data/sync/socket/live_json.h"
#include "fuzz_support.h"

namespace {

using kelvaro::sync::Json;

// Each read runs under its own guard, so a reader that refuses one key does not stop the reads
// after it. Only the two reader errors are caught; any other exception leaves the driver and ends
// the process, which is how a wrong failure shows itself.
template <class Read>
void tryRead(Read read) {
    try {
        read();
    } catch (const kelvaro::sync::JsonTypeError &) {
    } catch (const kelvaro::sync::live::LiveInputError &) {
    }
}

void readEveryKey(const Json &value, int depth) {
    namespace s = kelvaro::sync;
    namespace l = kelvaro::sync::live;
    // The root comes in at depth 0 and four levels are read. In {"a":{"b":{"c":{"d":{"e":1}}}}}
    // the keys a to d are read at depths 0 to 3, and the object holding e arrives at depth 4 and
    // is left alone.
    if (depth > 3) return;
    if (value.is_array()) {
        for (const Json &element : value) {
            tryRead([&] { s::jsonElementString(element, "list"); });
            tryRead([&] { s::jsonElementInt(element, "list"); });
            // This call stands outside tryRead, so even one of the readers' own errors would end
            // the run here.
            s::jsonValueText(element);
            readEveryKey(element, depth + 1);
        }
        return;
    }
    if (!value.is_object()) return;
    for (const auto &item : value.items()) {
        const std::string key = item.key();
        // The live readers get the key as a C string, which ends at the first NUL: a key of a,
        // NUL, b reaches them as a, a key the object may not have. The pointer is good only while
        // key lives, that is, for this pass of the loop.
        const char *k = key.c_str();
        tryRead([&] { s::jsonValue(value, key); });
        tryRead([&] { s::jsonHas(value, key); });
        tryRead([&] { s::jsonString(value, key); });
        tryRead([&] { s::jsonRequiredString(value, key); });
        tryRead([&] { s::jsonInt(value, key); });
        tryRead([&] { s::jsonGetInt(value, key); });
        tryRead([&] { s::jsonGetWholeNumber(value, key); });
        tryRead([&] { s::jsonGetBool(value, key); });
        tryRead([&] { s::jsonBool(value, key); });
        tryRead([&] { s::jsonGetDouble(value, key); });
        tryRead([&] { s::jsonGetList(value, key); });
        tryRead([&] { s::jsonList(value, key); });
        tryRead([&] { s::jsonMap(value, key); });
        tryRead([&] { s::jsonMapOrNull(value, key); });
        tryRead([&] { l::valueAt(value, k); });
        tryRead([&] { l::optText(value, k); });
        tryRead([&] { l::text(value, k); });
        tryRead([&] { l::optInt(value, k); });
        tryRead([&] { l::integer(value, k); });
        tryRead([&] { l::optBool(value, k); });
        tryRead([&] { l::optObject(value, k); });
        tryRead([&] { l::object(value, k); });
        tryRead([&] { l::optList(value, k); });
        tryRead([&] { l::list(value, k); });
        tryRead([&] { l::optTextList(value, k); });
        tryRead([&] { l::textOf(item.value(), k); });
        s::jsonValueText(item.value());
        readEveryKey(item.value(), depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    kelvaro::fuzz::startProcess(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text = kelvaro::fuzz::textOf(data, size);
    // Measured on the raw text, so it also runs over text that the parser then refuses.
    kelvaro::jsonNestingDepth(text);
    std::string why;
    const auto value = kelvaro::tryParseJsonBounded(text, &why);
    if (value) readEveryKey(*value, 0);
    return 0;
}
