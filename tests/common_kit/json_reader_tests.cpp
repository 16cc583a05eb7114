#include <gtest/gtest.h>

#include <cstring>
#include <optional>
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

// Equal values of the same kinds all the way down: signed and unsigned integers compare
// equal but are not the same value to a reader that asks for the kind.
void expectSameKinds(const nlohmann::ordered_json &ours, const nlohmann::ordered_json &theirs,
                     const std::string &at = "$") {
    ASSERT_EQ(ours.type(), theirs.type()) << at;
    if (ours.is_object()) {
        ASSERT_EQ(ours.size(), theirs.size()) << at;
        auto a = ours.begin();
        auto b = theirs.begin();
        for (; a != ours.end(); ++a, ++b) {
            ASSERT_EQ(a.key(), b.key()) << at;
            expectSameKinds(a.value(), b.value(), at + "." + a.key());
        }
    } else if (ours.is_array()) {
        ASSERT_EQ(ours.size(), theirs.size()) << at;
        for (std::size_t i = 0; i < ours.size(); ++i)
            expectSameKinds(ours[i], theirs[i], at + "[" + std::to_string(i) + "]");
    } else if (ours.is_number_float()) {
        // Compared by their bits: a negative zero or a NaN would hide behind ==.
        const double x = ours.get<double>(), y = theirs.get<double>();
        EXPECT_EQ(0, std::memcmp(&x, &y, sizeof x)) << at << " " << x << " " << y;
    } else {
        EXPECT_EQ(ours, theirs) << at;
    }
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
    // Long texts are skipped a word at a time; a quote or backslash at any place still counts.
    for (size_t pad = 0; pad < 17; ++pad) {
        const std::string p(pad, 'x');
        EXPECT_EQ(jsonNestingDepth("[\"" + p + "\\\"[[[[" + p + "\\\\\", [[]]]"), 3u) << pad;
        EXPECT_EQ(jsonNestingDepth("[\"" + p + "\"," + "[[" + p + "]]]"), 3u) << pad;
        EXPECT_EQ(jsonNestingDepth("[\"آپارتمان" + p + "{{{{\"]"), 1u) << pad;
    }
    EXPECT_EQ(jsonNestingDepth(nestedArrays(5), 3), 4u) << "counting stops past the limit";
}

TEST(BoundedJsonReader, ValuesPastTheBoundAreRefusedBeforeReading) {
    const struct {
        const char *what;
        std::string text;
        std::size_t maxValues;
        bool read;
    } cases[] = {
        {"a list at the bound", "[1,2,3]", 4, true},
        {"a list one past", "[1,2,3]", 3, false},
        {"members count, keys do not", R"({"a":1,"b":[2]})", 4, true},
        {"members one past", R"({"a":1,"b":[2]})", 3, false},
        {"commas and brackets inside strings do not count", R"(["a,b,c,[{"])", 2, true},
        {"a scalar", "7", 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto json = tryParseJsonBounded(c.text, &why, kJsonMaxDepth, c.maxValues);
        EXPECT_EQ(json.has_value(), c.read) << why;
        if (!c.read) {
            EXPECT_EQ(why, "the JSON text holds more than " + std::to_string(c.maxValues) + " values");
        }
    }
}

// A text past both bounds is refused for the one it passes first, reading from its start (at
// an opening bracket the value it opens comes before its depth), whichever way it is read.
TEST(BoundedJsonReader, ATextPastBothBoundsIsRefusedForTheFirstItPasses) {
    const std::string deeper = "the JSON text nests deeper than 3 levels";
    const std::string more = "the JSON text holds more than 5 values";
    const struct {
        const char *what;
        std::string text;
        std::string why;
    } cases[] = {
        {"values first", "[1,2,3,4,5,[[[[]]]]]", more},
        {"depth first", "[[[[1]]],2,3,4,5,6]", deeper},
        {"both at one bracket: its value first", "[1,[[[[]]]]]", more},
        {"depth first in objects", R"({"a":{"b":{"c":{"d":1}}},"e":2,"f":3,"g":4})", deeper},
        {"depth first, with a number -0", "[[[[-0]]],2,3,4,5,6]", deeper},
        {"values first, with an escaped surrogate", R"(["\ud83d\ude00",2,3,4,5,[[[[]]]]])", more},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(tryParseJsonBounded(c.text, &why, 3, 5));
        EXPECT_EQ(why, c.why);
    }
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
        // keys alike in length and end bytes, one of them repeated far from its first place
        R"({"axb":1,"ayb":2,"a_b":3,"k1":0,"k2":0,"k3":0,"k4":0,"k5":0,"ayb":{"x":1},"axb":[]})",
        R"({"":1,"a":2,"":3,"aa":4,"ba":5,"ab":6})",
        R"(["a long text of more than eight bytes with \"quotes\" and \\ slashes \\","آپارتمان \" نورگیر"])",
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

// Texts where a reader could go its own way: number edges, escapes, surrogates, bytes that are
// not text, a byte-order mark. Each reads as the library reads it, or fails where it fails.
TEST(BoundedJsonReader, EdgeTextsReadAsTheLibraryReadsThem) {
    using namespace std::string_literals;
    const std::string texts[] = {
        "-0", "[-0]", "-0.0", "[0,-0,0.0,-0.0]", "0", R"({"a":0,"b":-1,"c":1})",
        "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
        "[1e400]", "[-1e400]", "[1e-400]", "[4.9e-324]", "[1.7976931348623157e308]", "1E2", "0.1e+2",
        "[123456789012345678901234567890]", "[1.0,2.50,3e0]",
        R"(["\ud83d\ude00"])", R"(["\ud800"])", R"(["\udc00"])", R"(["\ud800x"])", R"(["\uD83D\uDE00"])",
        R"(["\u0041\u00e9\u0622"])", R"(["a\u0000b"])", "[\"a\0b\"]"s, "[1]\0"s, "\0[1]"s,
        "[\"\xff\"]", "[\"\xc3\x28\"]", "[\"\xed\xa0\x80\"]", "[\"a\tb\"]", "[\"a\nb\"]",
        "\xEF\xBB\xBF[1]", "\xEF\xBB[1]", " \r\n\t[1] \r\n\t", "[1]\f", "[\"\\x\"]", "[\"\\u12\"]",
        "[true,false,null]", "[tru]", "nulll", "[1,2", "{\"a\":1,}", "{\"a\":1}}", "[01]", "[-]",
        "[.5]", "[5.]", "[+1]", "[0x10]", "[Infinity]", "[NaN]", "'a'", "{a:1}", "//c\n[1]", "/*c*/[1]",
        "\"" + std::string(70000, 'x') + "\"",
        R"(["a text longer than a word \ud83d\ude00"])", R"(["a text longer than a word\\",-0])",
        R"(["a text longer than a word \\ud800"])",
        R"(["d-0","-0",{"-0":"x-0"}])", R"({"a":-0})", R"({"a":[-0]})", R"(["\\ud800",-01])", R"([-0e1,-0E1,-01])",
        R"([1, -0])", "{\"a\":\n\t -0}", " -0 ", R"(["a:-0",", -0","[-0"])",
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text.substr(0, 60)));
        std::optional<nlohmann::ordered_json> theirs;
        try {
            theirs = nlohmann::ordered_json::parse(text);
        } catch (const nlohmann::ordered_json::exception &) {
        }
        if (!theirs) {
            EXPECT_THROW(parseJsonBounded(text), JsonReadError);
            continue;
        }
        nlohmann::ordered_json ours;
        ASSERT_NO_THROW(ours = parseJsonBounded(text));
        expectSameKinds(ours, *theirs);
    }
}

// A page of records as the service sends it, read again and again: the reader keeps no state
// from one text to the next, also after a text it refused.
TEST(BoundedJsonReader, PagesReadTheSameEveryTime) {
    std::string page = R"({"data":[)";
    for (int i = 0; i < 300; ++i) {
        if (i) page += ',';
        page += R"({"_id":"f)" + std::to_string(i) + R"(","type":)" + std::to_string(i % 10) +
                R"(,"price":{"price_1":)" + std::to_string(i * 1000000LL) + R"(,"loan":-)" + std::to_string(i) +
                R"(},"meter":{"area":)" + std::to_string(i) + R"(.25},"info":{"desc":"خانه \"دو\" خوابه"},"wc":[1,3]})";
    }
    page += "]}";
    const auto theirs = nlohmann::ordered_json::parse(page);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        expectSameKinds(parseJsonBounded(page), theirs);
        EXPECT_THROW(parseJsonBounded(page.substr(0, page.size() / 2)), JsonReadError);
        expectSameKinds(parseJsonBounded("[7]"), nlohmann::ordered_json::parse("[7]"));
    }
}
