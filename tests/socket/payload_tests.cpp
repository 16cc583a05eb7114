// Inflation and reading of live-update payloads, and the packet text forms, without a server.

#include <gtest/gtest.h>
#include <zlib.h>

#include "network/socketio/live_connection.h"
#include "network/socketio/payload_inflate.h"
#include "network/socketio/socketio_packet.h"

using namespace kelvaro;
using namespace kelvaro::socketio;

namespace {

// windowBits: 15 zlib, 31 gzip, -15 raw deflate.
QByteArray pack(const QByteArray &plain, int windowBits) {
    // Zeroing the struct leaves the allocator fields null, which makes zlib use its default
    // allocators.
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // Room for the worst case, so that a single deflate call with Z_FINISH can complete the stream
    // and return Z_STREAM_END.
    QByteArray out(static_cast<qsizetype>(deflateBound(&s, static_cast<uLong>(plain.size())) + 64), '\0');
    // zlib may declare its input pointer as non-const, though deflate just reads from it.
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    s.avail_in = static_cast<uInt>(plain.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer to the bytes written. Leftover padding would count as bytes after the
    // stream, which the inflater refuses.
    out.resize(static_cast<qsizetype>(s.total_out));
    deflateEnd(&s);
    return out;
}

// Wraps the bytes as a binary JSON value, the form a binary attachment has after its placeholder
// is filled.
Json bytesOf(const QByteArray &b) {
    return Json::binary(Json::binary_t::container_type(b.begin(), b.end()));
}

const QByteArray kMessage =
    R"({"content":{"type":"edit","data":{"_id":"t1","title":"جلسه"}},"timestamp":1767139200000})";

}  // namespace

TEST(PayloadInflate, ZlibAndGzipFramingGiveTheSameText) {
    EXPECT_EQ(inflatePayload(pack(kMessage, 15)), kMessage);
    EXPECT_EQ(inflatePayload(pack(kMessage, 31)), kMessage);
}

TEST(PayloadInflate, AnythingButACompleteZlibOrGzipStreamIsRefused) {
    const QByteArray zlibbed = pack(kMessage, 15);
    // Each case breaks one property of a complete stream. Cutting 5 bytes takes the four-byte zlib
    // checksum and one byte of compressed data; keeping 2 leaves just the zlib header.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"raw deflate", pack(kMessage, -15)},
        {"plain text", kMessage},
        {"empty", QByteArray()},
        {"truncated", zlibbed.left(zlibbed.size() - 5)},
        {"header only", zlibbed.left(2)},
        {"bytes after the stream", zlibbed + QByteArray("xyz")},
        {"corrupt body",
         [&] {
             QByteArray b = zlibbed;
             // Changes the bytes between the start and the last four, so the header and the stored
             // checksum stay intact and the damage has to be found while inflating or when
             // checking the sum.
             for (qsizetype i = 4; i < b.size() - 4; ++i) b[i] = static_cast<char>(b[i] ^ 0x5a);
             return b;
         }()},
    };
    for (const auto &c : cases) {
        QString why;
        EXPECT_EQ(inflatePayload(c.bytes, kMaxInflatedPayload, &why), std::nullopt) << c.name;
        // A refusal must also give a reason.
        EXPECT_FALSE(why.isEmpty()) << c.name;
    }
}

TEST(PayloadInflate, TheSizeCapHoldsAtItsEdge) {
    const QByteArray big(200000, ' ');
    const QByteArray packed = pack(big, 15);
    // The cap is inclusive: 200000 bytes pass with a cap of 200000 and are refused with 199999.
    EXPECT_EQ(inflatePayload(packed, big.size()), big);
    QString why;
    EXPECT_EQ(inflatePayload(packed, big.size() - 1, &why), std::nullopt);
    // Checks that the size was the reason, since a damaged stream would also give no result.
    EXPECT_TRUE(why.contains(QStringLiteral("beyond")));
    // The real cap against a small bomb: a little more blanks than it allows.
    EXPECT_EQ(inflatePayload(pack(QByteArray(kMaxInflatedPayload + 16, ' '), 15)), std::nullopt);
}

TEST(LivePayload, BytesMayComeAsBinaryOrAsAListOfByteValues) {
    const QByteArray packed = pack(kMessage, 15);
    Json list = Json::array();
    // The cast keeps values in 0 to 255. Where char is signed, the second header byte 0xDA would
    // otherwise become -38 and be refused, not 218.
    for (char c : packed) list.push_back(static_cast<unsigned char>(c));
    EXPECT_EQ(decodeSocketPayload(bytesOf(packed)), kMessage);
    EXPECT_EQ(decodeSocketPayload(list), kMessage);

    // Wrong types come first, then lists with a bad element: 256 and -1 lie just outside the byte
    // range, and a string and a fraction are not byte values at all.
    for (const Json &bad : {Json("eJw="), Json(42), Json::object(), Json(nullptr), Json::array({1, 256}),
                            Json::array({-1}), Json::array({"x"}), Json::array({1.5})}) {
        QString why;
        EXPECT_EQ(decodeSocketPayload(bad, &why), std::nullopt) << bad.dump();
        EXPECT_FALSE(why.isEmpty());
    }
}

TEST(LivePayload, APayloadPastAFewMegabytesIsRefusedWhileInflating) {
    // Some tens of kilobytes that inflate to 8 MiB of a list of zeros.
    QByteArray zeros = "{\"content\":{\"data\":[0";
    while (zeros.size() < 8 * 1024 * 1024) zeros += QByteArray(",0").repeated(4096);
    zeros += "]}}";
    const QByteArray packed = pack(zeros, 15);
    // Confirms that the compressed form is small, so the refusal below comes from the inflated
    // size and not from the size of the input.
    ASSERT_LT(packed.size(), 100 * 1024);
    QString why;
    EXPECT_EQ(decodeSocketPayload(bytesOf(packed), &why), std::nullopt);
    EXPECT_EQ(why, QStringLiteral("payload inflates beyond %1 bytes").arg(kMaxInflatedPayload));
}

TEST(LivePayload, MessagesPastTheDepthOrValueBoundAreRefused) {
    // Builds a complete message whose data list repeats one item: two items of "0" give a data
    // list of [0,0].
    const auto listOf = [](std::size_t n, const QByteArray &item) {
        QByteArray text = "{\"content\":{\"type\":\"edit\",\"data\":[";
        for (std::size_t i = 0; i < n; ++i) text += (i > 0 ? "," : "") + item;
        return text + "]},\"timestamp\":5}";
    };
    // Depth must be at least 2, since the subtraction is unsigned. For example, 4 gives two
    // objects around two arrays, {"content":{"data":[[]]}}.
    const auto nested = [](std::size_t depth) {
        // "content" and "data" are two levels of the depth.
        return "{\"content\":{\"data\":" + QByteArray(qsizetype(depth - 2), '[') +
               QByteArray(qsizetype(depth - 2), ']') + "}}";
    };
    // Ten values each, counting the record, its price object and its tags list, so three thousand
    // records hold about 30000 values and must still be read.
    const QByteArray record =
        R"({"_id":"64f0c2a9e1b71000001","title":"آپارتمان","price":{"total":1,"unit":2},"tags":[1,2,3]})";
    const struct {
        const char *what;
        QByteArray text;
        // In the second case the zeros alone reach the value bound, and the objects, list and
        // other fields around them take it past. The two nesting cases sit exactly on the depth
        // bound and one above it.
        QString error;  // empty: read
    } cases[] = {
        {"a list of three thousand records", listOf(3000, record), {}},
        {"a list of zeros past the value bound", listOf(kMaxLiveMessageValues, "0"),
         QStringLiteral("message is not read: the JSON text holds more than %1 values")
             .arg(kMaxLiveMessageValues)},
        {"nesting at the depth bound", nested(kMaxLiveMessageDepth), {}},
        {"nesting one past", nested(kMaxLiveMessageDepth + 1),
         QStringLiteral("message is not read: the JSON text nests deeper than %1 levels")
             .arg(kMaxLiveMessageDepth)},
    };
    for (const auto &c : cases) {
        // Keeps each text within the inflation cap, so that these are texts which could really get
        // as far as the reader.
        ASSERT_LE(c.text.size(), kMaxInflatedPayload) << c.what;
        QString why;
        const auto message = readLiveMessage(c.text, &why);
        EXPECT_EQ(message.has_value(), c.error.isEmpty()) << c.what;
        EXPECT_EQ(why, c.error) << c.what;
    }
}

TEST(LivePayload, MalformedUtf8IsRepairedNotFatal) {
    // The bytes 0xFF and 0xFE cannot occur in valid UTF-8.
    const QByteArray broken = QByteArray(R"({"content":{"type":"x)") + char(0xff) + char(0xfe) + R"("}})";
    auto text = decodeSocketPayload(bytesOf(pack(broken, 15)));
    ASSERT_TRUE(text.has_value());
    auto message = readLiveMessage(*text);
    ASSERT_TRUE(message.has_value());
    // Each bad byte becomes one replacement character, and the text around them survives.
    EXPECT_EQ(message->content["type"], "x\uFFFD\uFFFD");
}

TEST(LivePayload, MessagesNeedAContentObject) {
    // A time stamp that is a string or a fraction is dropped without refusing the message, and
    // data that is a list or absent reads as an empty object. A message is refused when content is
    // absent or not an object, when the top level is not an object, or when the JSON is cut short.
    const struct {
        const char *text;
        bool readable;
        Json data;
        std::optional<qint64> timestamp;
    } cases[] = {
        {R"({"content":{"type":"edit","data":{"a":1}},"timestamp":5})", true, Json{{"a", 1}}, 5},
        {R"({"content":{"type":"delete","data":[{"_id":"n1"}]},"timestamp":6})", true, Json::object(), 6},
        {R"({"content":{"type":"edit"}})", true, Json::object(), std::nullopt},
        {R"({"content":{},"timestamp":"7"})", true, Json::object(), std::nullopt},
        {R"({"content":{},"timestamp":7.5})", true, Json::object(), std::nullopt},
        {R"({"content":[],"timestamp":1})", false, {}, {}},
        {R"({"timestamp":1})", false, {}, {}},
        {R"([{"content":{}}])", false, {}, {}},
        {R"({"content":{})", false, {}, {}},
    };
    for (const auto &c : cases) {
        auto m = readLiveMessage(QByteArray(c.text));
        ASSERT_EQ(m.has_value(), c.readable) << c.text;
        // Refused rows stop here, so their empty data and timestamp columns are not compared.
        if (!m) continue;
        EXPECT_EQ(m->data(), c.data) << c.text;
        EXPECT_EQ(m->timestamp, c.timestamp) << c.text;
    }
    // A data list stays in the content for the appliers that read it there.
    EXPECT_EQ(readLiveMessage(R"({"content":{"data":[1]}})")->content["data"], Json::array({1}));
}

TEST(SocketIoPacket, TextFormsReadBackAsWritten) {
    // The text checks after the loop pick cases 3 and 5 by position, so new cases belong at the
    // end. The ack with id 0 makes sure that a zero id is not mistaken for having no id.
    const Packet cases[] = {
        {PacketType::connect, QStringLiteral("/"), {}, {}, 0},
        {PacketType::disconnect, QStringLiteral("/"), {}, {}, 0},
        {PacketType::event, QStringLiteral("/"), {}, Json::array({"join", Json{{"token", nullptr}}}), 0},
        {PacketType::event, QStringLiteral("/"), 12, Json::array({"echo", 1, "دو"}), 0},
        {PacketType::ack, QStringLiteral("/"), 0, Json::array(), 0},
        {PacketType::event, QStringLiteral("/admin"), 3, Json::array({"x"}), 0},
        {PacketType::binaryEvent,
         QStringLiteral("/"),
         {},
         Json::array({"f", Json{{"_placeholder", true}, {"num", 0}}}),
         1},
        {PacketType::connectError, QStringLiteral("/"), {}, Json{{"message", "no"}}, 0},
    };
    for (const Packet &p : cases) {
        const QByteArray text = encodePacket(p);
        auto back = decodePacket(text);
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        EXPECT_EQ(static_cast<int>(back->type), static_cast<int>(p.type)) << text.toStdString();
        EXPECT_EQ(back->nsp, p.nsp);
        EXPECT_EQ(back->id, p.id);
        EXPECT_EQ(back->data, p.data);
        EXPECT_EQ(back->attachments, p.attachments);
    }
    // Type 2, then id 12, then the JSON; the default namespace "/" is not written.
    EXPECT_EQ(encodePacket(cases[3]), QByteArray(R"(212["echo",1,"دو"])"));
    // Any other namespace is written after the type and closed by a comma, which separates it from
    // the id 3.
    EXPECT_EQ(encodePacket(cases[5]), QByteArray(R"(2/admin,3["x"])"));
}

TEST(SocketIoPacket, MalformedPacketsAreRefused) {
    // Besides empty text and an unknown type, these are events without a string name first, an ack
    // whose data is no list, a disconnect with data, a connect whose data is no object, binary
    // events without a valid attachment count, JSON cut short, and a connect error with no data.
    for (const char *text : {"", "7", "2", "2[]", "2[1]", "2{\"a\":1}", "3{}", "1[]", "0[]", "5[\"x\"]",
                             "5x-[\"x\"]", "2[\"x\"", "4"}) {
        QString why;
        EXPECT_EQ(decodePacket(QByteArray(text), &why), std::nullopt) << text;
        EXPECT_FALSE(why.isEmpty()) << text;
    }
}

TEST(SocketIoPacket, PlaceholdersTakeTheirFrames) {
    // The number in a placeholder selects the frame, not its place in the data: the first
    // placeholder met takes frame 1 and the second takes frame 0. The first is also nested inside
    // an object, so the search must go below the top level.
    Json data = Json::array({"f", Json{{"a", Json{{"_placeholder", true}, {"num", 1}}}},
                             Json{{"_placeholder", true}, {"num", 0}}});
    ASSERT_TRUE(fillPlaceholders(data, {QByteArray("zero"), QByteArray("one")}));
    EXPECT_EQ(data[1]["a"], bytesOf("one"));
    EXPECT_EQ(data[2], bytesOf("zero"));
    // Index 2 with a single frame is out of range, and the fill must report failure.
    Json missing = Json::array({Json{{"_placeholder", true}, {"num", 2}}});
    EXPECT_FALSE(fillPlaceholders(missing, {QByteArray("only")}));
}
