#pragma once
// Small helpers the bindings use to move entity members in and out of records: texts are
// UTF-8 on disk and QString in memory; an ASCII text is taken byte for byte, anything else
// goes through a strict UTF-8 check (a malformed record fails the read).

#include <optional>
#include <string>
#include <vector>

#include "data/db/entities.h"
#include "data/store/record.h"

namespace kelvaro::db::fields {

using store::RecordBuilder;
using store::RecordView;
using Ref = std::optional<RecordBuilder::Ref>;

QString decodeText(std::string_view bytes);

inline RecordBuilder::Ref text(RecordBuilder &b, const QString &value) {
    const QByteArray utf8 = value.toUtf8();
    return b.createString(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}
inline Ref text(RecordBuilder &b, const OptText &value) {
    if (!value) return std::nullopt;
    return text(b, *value);
}
Ref texts(RecordBuilder &b, const OptTexts &value);

inline void add(RecordBuilder &b, uint32_t pid, const Ref &ref) {
    if (ref) b.addRef(pid, *ref);
}
inline void add(RecordBuilder &b, uint32_t pid, RecordBuilder::Ref ref) {
    b.addRef(pid, ref);
}
inline void add(RecordBuilder &b, uint32_t pid, const OptInt &v) {
    if (v) b.addLong(pid, *v);
}
inline void add(RecordBuilder &b, uint32_t pid, const OptReal &v) {
    if (v) b.addDouble(pid, *v);
}
inline void add(RecordBuilder &b, uint32_t pid, const OptBool &v) {
    if (v) b.addBool(pid, *v);
}
template <class T>
void addTarget(RecordBuilder &b, uint32_t pid, const ToOneRelation<T> &rel) {
    b.addRelation(pid, static_cast<uint64_t>(rel.targetId()));
}

inline OptText optText(const RecordView &v, uint32_t pid) {
    auto raw = v.getStringView(pid);
    if (!raw) return std::nullopt;
    return decodeText(*raw);
}
inline QString textOrEmpty(const RecordView &v, uint32_t pid) {
    auto raw = v.getStringView(pid);
    return raw ? decodeText(*raw) : QString();
}
OptTexts optTexts(const RecordView &v, uint32_t pid);
inline OptInt optInt(const RecordView &v, uint32_t pid) {
    return v.getLong(pid);
}
inline std::int64_t intOrZero(const RecordView &v, uint32_t pid) {
    return v.getLong(pid).value_or(0);
}
inline OptReal optReal(const RecordView &v, uint32_t pid) {
    return v.getDouble(pid);
}
inline double realOrZero(const RecordView &v, uint32_t pid) {
    return v.getDouble(pid).value_or(0.0);
}
inline OptBool optBool(const RecordView &v, uint32_t pid) {
    return v.getBool(pid);
}
inline bool boolOrFalse(const RecordView &v, uint32_t pid) {
    return v.getBool(pid).value_or(false);
}

}  // namespace kelvaro::db::fields
