/*
 * Turns maps of named values into stored records and back, guided by the entity model, so tests
 * need no property ids. A map becomes a record in a builder, which a box then puts in the caller's
 * transaction or in one made for the call; reading walks the same property list the other way. The
 * model's type picks the variant alternative, so a map value of another type makes std::get throw.
 * Folder and store are made in separate steps, so a test can reopen a store on the same folder.
 */
#include "store_test_util.h"

#include <QDir>
#include <atomic>

#include "data/db/store_model.h"
#include "test_env.h"

namespace kelvaro::test {

using namespace kelvaro::store;

std::string freshStoreFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps apart test processes that share the sandbox, and the atomic counter
    // keeps apart calls within one: process 4242 gets s4242-0, then s4242-1.
    const QString path = sandboxRoot() + QStringLiteral("/stores/s%1-%2").arg(getpid()).arg(counter++);
    QDir().mkpath(path);
    return path.toStdString();
}

std::unique_ptr<Store> openModelStore(const std::string &folder, size_t columnCacheBytes) {
    StoreOptions options;
    options.directory = folder;
    options.columnCacheBytes = columnCacheBytes;
    options.model = buildObxModel(db::buildDbModel());
    options.maxDbSizeBytes = uint64_t(256) << 20;
    return Store::open(std::move(options));
}

// The returned span owns nothing, so its bytes must be used before the builder makes another
// record.
std::span<uint8_t> writeRecord(RecordBuilder &b, const EntityModel &entity, uint64_t id,
                               const Fields &fields) {
    b.reset();
    // Strings and vectors are created in a first pass and kept by property id, because the builder
    // refuses them once the table is open.
    std::map<uint32_t, RecordBuilder::Ref> refs;
    for (const auto &p : entity.properties) {
        auto it = fields.find(p.name);
        if (it == fields.end()) continue;
        if (p.type == PropertyType::String) refs[p.id.id] = b.createString(std::get<std::string>(it->second));
        if (p.type == PropertyType::StringVector) {
            refs[p.id.id] = b.createStringVector(
                std::span<const std::string>(std::get<std::vector<std::string>>(it->second)));
        }
    }
    b.startTable(entity.slotCount());
    // The builder takes ids in ascending order only, so the model must list its properties that
    // way.
    for (const auto &p : entity.properties) {
        // The id comes from the argument; an entry in fields under this property's name is
        // ignored.
        if (p.flags & PropertyFlags::ID) {
            b.addLong(p.id.id, int64_t(id));
            continue;
        }
        auto it = fields.find(p.name);
        // A property without an entry stays absent, which differs from a written zero or empty
        // text.
        if (it == fields.end()) continue;
        switch (p.type) {
            case PropertyType::Long:
            case PropertyType::Relation:
                b.addLong(p.id.id, std::get<int64_t>(it->second));
                break;
            case PropertyType::Double:
                b.addDouble(p.id.id, std::get<double>(it->second));
                break;
            case PropertyType::Bool:
                b.addBool(p.id.id, std::get<bool>(it->second));
                break;
            default:
                b.addRef(p.id.id, refs.at(p.id.id));
                break;
        }
    }
    return b.finish();
}

uint64_t putFields(Store &store, Transaction &txn, const std::string &entity, uint64_t id,
                   const Fields &fields) {
    Box &box = store.box(entity);
    // The record lies in the store's shared builder, so it goes straight into put. With id 0 the
    // store assigns a new id, which is returned.
    return box.put(txn, writeRecord(store.builder(), box.entity(), id, fields));
}

uint64_t putFields(Store &store, const std::string &entity, uint64_t id, const Fields &fields) {
    return store.write([&](Transaction &txn) { return putFields(store, txn, entity, id, fields); });
}

Fields readFields(const EntityModel &entity, const RecordView &rec) {
    Fields out;
    for (const auto &p : entity.properties) {
        if (p.flags & PropertyFlags::ID) continue;
        switch (p.type) {
            case PropertyType::Long:
            case PropertyType::Relation:
                // The condition tests presence, not value, so a stored 0 or false still gets its
                // entry.
                if (auto v = rec.getLong(p.id.id)) out[p.name] = *v;
                break;
            case PropertyType::Double:
                if (auto v = rec.getDouble(p.id.id)) out[p.name] = *v;
                break;
            case PropertyType::Bool:
                if (auto v = rec.getBool(p.id.id)) out[p.name] = *v;
                break;
            case PropertyType::String:
                if (auto v = rec.getString(p.id.id)) out[p.name] = *v;
                break;
            case PropertyType::StringVector:
                if (auto v = rec.getStringVector(p.id.id)) out[p.name] = *v;
                break;
        }
    }
    return out;
}

}  // namespace kelvaro::test
