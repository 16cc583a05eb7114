#include "common/json_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kelvaro {

namespace {

struct TextScan {
    std::size_t depth = 0;
    // Values, counted as one more than the commas and opening brackets; stops counting once
    // past the bound asked for.
    std::size_t values = 1;
    // A \u escape of a surrogate, or a number "-0" without fraction or exponent: where the
    // two readers below could read a text differently.
    bool readsOtherwise = false;
};

// Whether any byte of w is b.
inline bool hasByte(std::uint64_t w, unsigned char b) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const std::uint64_t x = w ^ (kOnes * b);
    return ((x - kOnes) & ~x & kHighs) != 0;
}

// One pass over the text, counting brackets and commas outside strings; stops once the depth
// passes `stopAbove` or the values pass `valuesAbove`. A malformed text gives some result,
// never an error.
TextScan scanText(std::string_view text, std::size_t stopAbove,
                  std::size_t valuesAbove = kJsonAnyValueCount) {
    TextScan out;
    const std::size_t n = text.size();
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (inString) {
            // Eight bytes at a time up to the next quote or backslash.
            while (i + 8 <= n) {
                std::uint64_t w;
                std::memcpy(&w, text.data() + i, 8);
                if (hasByte(w, '"') || hasByte(w, '\\')) break;
                i += 8;
            }
            if (i >= n) break;
        }
        const char c = text[i];
        if (inString) {
            if (c == '"') {
                inString = false;
            } else if (c == '\\') {
                if (i + 2 < n && text[i + 1] == 'u' && (text[i + 2] == 'd' || text[i + 2] == 'D'))
                    out.readsOtherwise = true;
                ++i;  // the escaped character
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++out.values > valuesAbove) return out;
                if (++depth > out.depth) {
                    out.depth = depth;
                    if (out.depth > stopAbove) return out;
                }
                break;
            case ',':
                if (++out.values > valuesAbove) return out;
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            case '-':
                if (i + 1 < n && text[i + 1] == '0') {
                    const char next = i + 2 < n ? text[i + 2] : ' ';
                    if (next != '.' && next != 'e' && next != 'E' && (next < '0' || next > '9'))
                        out.readsOtherwise = true;
                }
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace

std::size_t jsonNestingDepth(std::string_view text, std::size_t stopAbove) {
    return scanText(text, stopAbove).depth;
}

namespace {

using Json = nlohmann::ordered_json;

// Builds the same value as Json::parse from the parser's events. The library's own builder
// inserts each member into its object as it comes; an ordered object is a vector whose
// members, having constant keys, are copied whole each time it grows. Here the members of an
// open object or array wait in a plain vector (moved, never copied) and the finished
// container is made at its full size at once.
class DomBuilder {
public:
    Json result;

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool v) { return add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return add(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t &) { return add(Json(v)); }
    bool string(Json::string_t &v) { return add(Json(v)); }
    bool binary(Json::binary_t &v) { return add(Json::binary(v)); }

    bool start_object(std::size_t) {
        open(true);
        return true;
    }
    bool key(Json::string_t &k) {
        frames_[depth_ - 1].key = k;
        return true;
    }
    bool end_object() {
        Frame &f = frames_[--depth_];
        Json object = Json::object();
        auto &members = object.get_ref<Json::object_t &>();
        members.reserve(f.members.size());
        for (auto &[k, v] : f.members) {
            // A repeated key keeps its first place and takes the last value, as the library's
            // own builder does.
            auto [it, added] = members.emplace(std::move(k), std::move(v));
            if (!added) it->second = std::move(v);
        }
        f.members.clear();
        return add(std::move(object));
    }
    bool start_array(std::size_t) {
        open(false);
        return true;
    }
    bool end_array() {
        Frame &f = frames_[--depth_];
        Json array = Json::array();
        auto &items = array.get_ref<Json::array_t &>();
        items.reserve(f.items.size());
        for (auto &v : f.items) items.push_back(std::move(v));
        f.items.clear();
        return add(std::move(array));
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &e) {
        throw e;
    }

private:
    struct Frame {
        bool object = false;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
    };

    void open(bool object) {
        // Frames stay allocated between containers of the same depth.
        if (depth_ == frames_.size()) frames_.emplace_back();
        frames_[depth_++].object = object;
    }

    bool add(Json &&v) {
        if (depth_ == 0) {
            result = std::move(v);
            return true;
        }
        Frame &f = frames_[depth_ - 1];
        if (f.object)
            f.members.emplace_back(std::move(f.key), std::move(v));
        else
            f.items.push_back(std::move(v));
        return true;
    }

    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
};

// The library's own reading, kept for every text the fast reader gives up on: it decides
// what a text means wherever the two could differ, and words the errors.
Json parseWithLibrary(std::string_view text) {
    try {
        DomBuilder builder;
        Json::sax_parse(text.begin(), text.end(), &builder);
        return std::move(builder.result);
    } catch (const nlohmann::ordered_json::parse_error &e) {
        // The parser's own message quotes the text around the fault.
        throw JsonReadError("the text is not valid JSON (byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::ordered_json::exception &) {
        // A number too large for a double: the library's message also quotes the text.
        throw JsonReadError("the text holds a number out of range");
    }
}

// What scanText finds in a well-formed text, counted on what simdjson read of it in the text's
// order: one value, and per array or object its opening and each comma between its members,
// and the depth of its brackets. The first bound passed stops the reading, as it stops the scan.
struct ReadBounds {
    std::size_t maxDepth, maxValues;
    std::size_t depth = 0, values = 1;
    enum class Passed { none, depth, values } passed = Passed::none;

    bool open() {
        if (++values > maxValues) return stop(Passed::values);
        if (++depth > maxDepth) return stop(Passed::depth);
        return true;
    }
    // Before every member but the first.
    bool comma() { return ++values <= maxValues || stop(Passed::values); }
    void close() { --depth; }

private:
    bool stop(Passed why) {
        passed = why;
        return false;
    }
};

// Copies a value read by simdjson into the same JSON value the library builds: non-negative
// integers unsigned, negative ones signed, a repeated key in its first place with its last
// value. With bounds, stops (false) at the first one passed.
bool copyValue(simdjson::dom::element element, Json &out, ReadBounds *bounds = nullptr) {
    using simdjson::dom::element_type;
    switch (element.type()) {
        case element_type::ARRAY: {
            if (bounds && !bounds->open()) return false;
            const simdjson::dom::array array = element.get_array().value_unsafe();
            out = Json::array();
            auto &items = out.get_ref<Json::array_t &>();
            items.reserve(array.size());
            for (const simdjson::dom::element item : array) {
                if (bounds && !items.empty() && !bounds->comma()) return false;
                items.emplace_back();
                if (!copyValue(item, items.back(), bounds)) return false;
            }
            if (bounds) bounds->close();
            return true;
        }
        case element_type::OBJECT: {
            if (bounds && !bounds->open()) return false;
            const simdjson::dom::object object = element.get_object().value_unsafe();
            out = Json::object();
            auto &members = out.get_ref<Json::object_t &>();
            members.reserve(object.size());
            // One bit per (length, first byte, last byte): a key whose bit is clear is new,
            // so most members are added without comparing keys.
            std::uint64_t seen = 0;
            bool first = true;
            for (const simdjson::dom::key_value_pair member : object) {
                if (bounds && !first && !bounds->comma()) return false;
                first = false;
                const std::string_view key = member.key;
                const std::uint64_t bit =
                    std::uint64_t(1) << ((key.size() * 7 + (key.empty() ? 0 : unsigned(key.front()) * 3 +
                                                                             unsigned(key.back()))) &
                                         63);
                auto it = members.end();
                if (seen & bit)
                    it = std::find_if(members.begin(), members.end(),
                                      [&](const auto &m) { return m.first == key; });
                seen |= bit;
                if (it == members.end()) {
                    // Made in place: the members were reserved, so no reference moves.
                    members.emplace_back(std::piecewise_construct, std::forward_as_tuple(member.key),
                                         std::forward_as_tuple());
                    it = members.end() - 1;
                }
                if (!copyValue(member.value, it->second, bounds)) return false;
            }
            if (bounds) bounds->close();
            return true;
        }
        case element_type::INT64: {
            const std::int64_t v = element.get_int64().value_unsafe();
            if (v >= 0)
                out = Json(Json::number_unsigned_t(v));
            else
                out = Json(Json::number_integer_t(v));
            return true;
        }
        case element_type::UINT64:
            out = Json(Json::number_unsigned_t(element.get_uint64().value_unsafe()));
            return true;
        case element_type::DOUBLE:
            out = Json(element.get_double().value_unsafe());
            return true;
        case element_type::STRING:
            out = Json(std::string(element.get_string().value_unsafe()));
            return true;
        case element_type::BOOL:
            out = Json(element.get_bool().value_unsafe());
            return true;
        case element_type::NULL_VALUE:
            out = Json(nullptr);
            return true;
    }
    return false;
}

// Whether the text may hold what scanText marks as read otherwise (a \u escape of a surrogate,
// a number "-0"), found with two byte searches: a superset of its marks. A "-0" counts where a
// number may begin (after a colon, a comma, an opening bracket or nothing), not inside a text
// such as "d-0".
bool mayReadOtherwise(std::string_view text) {
    const std::size_t n = text.size();
    // A backslash and the character it escapes: the next search starts past both.
    for (std::size_t i = text.find('\\'); i != std::string_view::npos; i = text.find('\\', i + 2)) {
        if (i + 2 < n && text[i + 1] == 'u' && (text[i + 2] == 'd' || text[i + 2] == 'D')) return true;
    }
    for (std::size_t i = text.find('-'); i != std::string_view::npos; i = text.find('-', i + 1)) {
        if (i + 1 < n && text[i + 1] == '0') {
            const char next = i + 2 < n ? text[i + 2] : ' ';
            if (next == '.' || next == 'e' || next == 'E' || (next >= '0' && next <= '9')) continue;
            std::size_t before = i;
            while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t' ||
                                  text[before - 1] == '\n' || text[before - 1] == '\r'))
                --before;
            if (before == 0 || text[before - 1] == ':' || text[before - 1] == ',' || text[before - 1] == '[')
                return true;
        }
    }
    return false;
}

// One parser per thread keeps its buffers from one page to the next, but not the buffers of a
// long text: they take about fifteen times its size.
constexpr std::size_t kKeptCapacity = std::size_t(2) << 20;
simdjson::dom::parser &threadParser() {
    thread_local simdjson::dom::parser parser;
    return parser;
}

// The usual text read without scanning it first: simdjson reads it (its own depth bound set
// past ours, so it refuses nothing the scan would let through) and the bounds are checked as
// what it read is copied. Nothing when the text needs the careful reading below (one simdjson refuses, a
// mark).
std::optional<Json> readWithoutScan(std::string_view text, std::size_t maxDepth, std::size_t maxValues) {
    constexpr std::size_t kMostLevels = 1u << 16;
    if (maxDepth >= kMostLevels || mayReadOtherwise(text)) return std::nullopt;
    simdjson::dom::parser &parser = threadParser();
    const std::size_t levels = maxDepth + 2;
    if (parser.max_depth() < levels &&
        parser.allocate(std::max<std::size_t>(text.size(), 64), levels) != simdjson::SUCCESS)
        return std::nullopt;
    simdjson::dom::element root;
    std::optional<Json> out;
    if (parser.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS) {
        ReadBounds bounds{maxDepth, maxValues};
        Json value;
        if (copyValue(root, value, &bounds)) out = std::move(value);
        if (bounds.passed != ReadBounds::Passed::none) {
            if (parser.capacity() > kKeptCapacity) parser = simdjson::dom::parser();
            if (bounds.passed == ReadBounds::Passed::depth)
                throw JsonReadError("the JSON text nests deeper than " + std::to_string(maxDepth) + " levels");
            throw JsonReadError("the JSON text holds more than " + std::to_string(maxValues) + " values");
        }
    }
    if (parser.capacity() > kKeptCapacity) parser = simdjson::dom::parser();
    return out;
}

}  // namespace

nlohmann::ordered_json parseJsonBounded(std::string_view text, std::size_t maxDepth, std::size_t maxValues) {
    if (auto read = readWithoutScan(text, maxDepth, maxValues)) return std::move(*read);
    const TextScan scan = scanText(text, maxDepth, maxValues);
    if (scan.depth > maxDepth) {
        throw JsonReadError("the JSON text nests deeper than " + std::to_string(maxDepth) + " levels");
    }
    if (scan.values > maxValues) {
        throw JsonReadError("the JSON text holds more than " + std::to_string(maxValues) + " values");
    }
    // simdjson reads several times faster than the library; anything it refuses or might
    // read otherwise goes to the library.
    if (!scan.readsOtherwise) {
        simdjson::dom::parser &parser = threadParser();
        simdjson::dom::element root;
        Json out;
        const bool read = parser.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS &&
                          copyValue(root, out);
        if (parser.capacity() > kKeptCapacity) parser = simdjson::dom::parser();
        if (read) return out;
    }
    return parseWithLibrary(text);
}

bool isValidUtf8(std::string_view text) {
    return simdjson::validate_utf8(text.data(), text.size());
}

std::optional<nlohmann::ordered_json> tryParseJsonBounded(std::string_view text, std::string *whyNot,
                                                          std::size_t maxDepth, std::size_t maxValues) {
    try {
        return parseJsonBounded(text, maxDepth, maxValues);
    } catch (const JsonReadError &e) {
        if (whyNot != nullptr) *whyNot = e.what();
        return std::nullopt;
    }
}

}  // namespace kelvaro
