#include "data/db/record_fields.h"

namespace kelvaro::db::fields {

QString decodeText(std::string_view bytes) {
    bool ascii = true;
    for (unsigned char c : bytes) {
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (!store::isValidUtf8(bytes)) store::throwCorrupt("a stored text is not valid UTF-8");
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

Ref texts(RecordBuilder &b, const OptTexts &value) {
    if (!value) return std::nullopt;
    std::vector<std::string> utf8;
    utf8.reserve(static_cast<size_t>(value->size()));
    for (const QString &t : *value) utf8.push_back(t.toStdString());
    return b.createStringVector(std::span<const std::string>(utf8));
}

OptTexts optTexts(const RecordView &v, uint32_t pid) {
    QStringList out;
    const bool present = v.forEachString(pid, [&](std::string_view s) { out.push_back(decodeText(s)); });
    if (!present) return std::nullopt;
    return out;
}

}  // namespace kelvaro::db::fields
