#pragma once
// The one reader of JSON texts that come from outside the process: REST answers, socket
// payloads, downloaded packs and JSON texts kept in records or files. A text that nests
// deeper than a few hundred levels is refused before it is parsed: copying, comparing or
// printing such a value recurses once per level and would overflow the stack.

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvaro {

// Far above any record the service sends, far below what the stack can take.
inline constexpr std::size_t kJsonMaxDepth = 512;

// No bound on how many values a text holds.
inline constexpr std::size_t kJsonAnyValueCount = std::numeric_limits<std::size_t>::max();

// A text that is not JSON or nests too deep. Its message never quotes the text, which
// may hold tokens.
struct JsonReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The deepest nesting of arrays and objects, counting brackets outside strings; stops
// counting once it passes `stopAbove`. A malformed text gives some depth, never an error.
std::size_t jsonNestingDepth(std::string_view text, std::size_t stopAbove = kJsonMaxDepth);

// Reads one JSON text; throws JsonReadError when it is not JSON, nests deeper than
// `maxDepth` levels or holds more than `maxValues` values (counted before reading: each
// array, object, element and member counts one; keys do not).
nlohmann::ordered_json parseJsonBounded(std::string_view text, std::size_t maxDepth = kJsonMaxDepth,
                                        std::size_t maxValues = kJsonAnyValueCount);

// The same, giving none (and why, when asked) instead of throwing.
std::optional<nlohmann::ordered_json> tryParseJsonBounded(std::string_view text,
                                                          std::string *whyNot = nullptr,
                                                          std::size_t maxDepth = kJsonMaxDepth,
                                                          std::size_t maxValues = kJsonAnyValueCount);

// Whether the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view text);

}  // namespace kelvaro
