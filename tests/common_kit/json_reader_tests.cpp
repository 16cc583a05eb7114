#include <gtest/gtest.h>

#include <string>

#include "common/json_reader.h"

using namespace kelvaro;

namespace {

std::string nestedArrays(std::size_t depth, const std::string &inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// {"a":{"a":…{}…}} with `depth` objects.
std::string nestedObjects(std::size_t depth) {
    std::string text;
    for (std::size_t i = 1; i < depth; ++i) text += R"({"a":)";
    text += "{}";
    text += std::string(depth - 1, '}');
    return text;
}

}  // namespace

TEST(BoundedJsonReader, NestingUpToTheBoundIsReadPastItRefused) {
    const std::string deepString = "[\"" + std::string(2000, '[') + "\"]";
    const struct {
        const char *what;
        std::string text;
        bool read;
    } cases[] = {
        {"arrays at the bound", nestedArrays(kJsonMaxDepth), true},
        {"arrays one past", nestedArrays(kJsonMaxDepth + 1), false},
        {"objects at the bound", nestedObjects(kJsonMaxDepth), true},
        {"objects one past", nestedObjects(kJsonMaxDepth + 1), false},
        {"mixed one past", nestedArrays(kJsonMaxDepth - 1, R"([{"k":1}])"), false},
        {"an answer nested 100000 levels", R"({"data":)" + nestedObjects(100000) + "}", false},
        {"brackets inside a string", deepString, true},
        {"an escaped quote keeps the string open", "[\"\\\"" + std::string(2000, '{') + "\"]", true},
        {"an escaped backslash ends before the quote", "[\"\\\\\"," + nestedArrays(kJsonMaxDepth) + "]",
         false},
        {"closing brackets inside a string do not lower the depth",
         std::string(kJsonMaxDepth, '[') + "\"" + std::string(10, ']') + "\",[]" +
             std::string(kJsonMaxDepth, ']'),
         false},
        {"a scalar", "42", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto json = tryParseJsonBounded(c.text, &why);
        EXPECT_EQ(json.has_value(), c.read) << why;
        if (!c.read) {
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(BoundedJsonReader, DepthCountsBracketsOutsideStrings) {
    EXPECT_EQ(jsonNestingDepth("1"), 0u);
    EXPECT_EQ(jsonNestingDepth("[]"), 1u);
    EXPECT_EQ(jsonNestingDepth(R"({"a":[1,{"b":"]]]"}],"c":[]})"), 3u);
    EXPECT_EQ(jsonNestingDepth(R"(["\"[[[", [[]]])"), 3u);
    EXPECT_EQ(jsonNestingDepth(nestedArrays(5), 3), 4u) << "counting stops past the limit";
}

TEST(BoundedJsonReader, ValuesReadBackAndErrorsNeverQuoteTheText) {
    const auto json = tryParseJsonBounded(R"({"b":1,"a":["x",{"c":null}]})");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->dump(), R"({"b":1,"a":["x",{"c":null}]})");  // keys keep their order
    EXPECT_EQ(parseJsonBounded(nestedArrays(3), 3), nlohmann::ordered_json::parse(nestedArrays(3)));
    EXPECT_THROW(parseJsonBounded(nestedArrays(4), 3), JsonReadError);

    for (const std::string &broken :
         {std::string(R"({"token":"secret-abc" oops})"), std::string("[\"secret-abc"), std::string()}) {
        try {
            parseJsonBounded(broken);
            ADD_FAILURE() << broken;
        } catch (const JsonReadError &e) {
            EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
        }
    }
}

// The reader builds its values itself: the same value, types and key order as the library's
// own parser, for every kind of value and for repeated keys.
TEST(BoundedJsonReader, SameValuesAsTheLibraryParser) {
    const std::string texts[] = {
        R"({"_id":"64f0","type":3,"price":{"price_1":-12,"price_2":18446744073709551615,"loan":1.5e3},
           "flags":[true,false,null],"empty":{},"none":[],"text":"\u0622\u067e \"q\" \\ \/ \t"})",
        R"({"a":1,"b":2,"a":{"x":[1,{"a":0,"a":"last"}]},"c":3})",  // repeated keys: first place, last value
        R"([[],[[{}]],{"k":[1,2,3]},"s",-0,0.0,1e-7,9223372036854775807,-9223372036854775808])",
        R"("only a text")", "42", "null", R"(  {"spaced" : [ 1 , 2 ] }  )",
        R"({"data":[{"_id":"1","info":{"desc":"آپارتمان نورگیر"}},{"_id":"2","info":{}}]})",
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        const auto ours = parseJsonBounded(text);
        const auto theirs = nlohmann::ordered_json::parse(text);
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(ours.dump(), theirs.dump());  // also the key order and the number kinds
    }
    for (const std::string broken : {"{", R"({"a":})", "[1,]", R"({"a" 1})", "01", "1 2", "[nul]"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(parseJsonBounded(broken), JsonReadError);
    }
}
