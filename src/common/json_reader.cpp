#include "common/json_reader.h"

namespace kelvaro {

std::size_t jsonNestingDepth(std::string_view text, std::size_t stopAbove) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > stopAbove) return deepest;
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

nlohmann::ordered_json parseJsonBounded(std::string_view text, std::size_t maxDepth) {
    if (jsonNestingDepth(text, maxDepth) > maxDepth) {
        throw JsonReadError("the JSON text nests deeper than " + std::to_string(maxDepth) + " levels");
    }
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::parse_error &e) {
        // The parser's own message quotes the text around the fault.
        throw JsonReadError("the text is not valid JSON (byte " + std::to_string(e.byte) + ")");
    }
}

std::optional<nlohmann::ordered_json> tryParseJsonBounded(std::string_view text, std::string *whyNot,
                                                          std::size_t maxDepth) {
    try {
        return parseJsonBounded(text, maxDepth);
    } catch (const JsonReadError &e) {
        if (whyNot != nullptr) *whyNot = e.what();
        return std::nullopt;
    }
}

}  // namespace kelvaro
