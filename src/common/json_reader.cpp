#include "common/json_reader.h"

#include <utility>
#include <vector>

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

}  // namespace

nlohmann::ordered_json parseJsonBounded(std::string_view text, std::size_t maxDepth) {
    if (jsonNestingDepth(text, maxDepth) > maxDepth) {
        throw JsonReadError("the JSON text nests deeper than " + std::to_string(maxDepth) + " levels");
    }
    try {
        DomBuilder builder;
        Json::sax_parse(text.begin(), text.end(), &builder);
        return std::move(builder.result);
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
