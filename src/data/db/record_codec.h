#pragma once
// The record writer and reader of each entity: fields by property id (slot = id - 1), strings
// and string vectors before the table, then the fields in ascending id. The readers set the
// plain members and the target ids of the to-one members; binding the relations to a store is
// the bindings' work (entity_bindings.h).

#include <optional>
#include <span>
#include <string_view>

#include "data/db/entities.h"
#include "data/db/token_protector.h"
#include "data/store/record.h"

namespace kelvaro::db {

// Slot counts (last property id + 1) of the entities' records.
template <class T>
inline constexpr uint32_t kSlotCount = 0;
template <>
inline constexpr uint32_t kSlotCount<User> = 30;
template <>
inline constexpr uint32_t kSlotCount<City> = 5;
template <>
inline constexpr uint32_t kSlotCount<FileItemTemplate> = 19;
template <>
inline constexpr uint32_t kSlotCount<FormCard> = 7;
template <>
inline constexpr uint32_t kSlotCount<FormInput> = 13;
template <>
inline constexpr uint32_t kSlotCount<FormToggle> = 6;
template <>
inline constexpr uint32_t kSlotCount<Location> = 4;
template <>
inline constexpr uint32_t kSlotCount<Note> = 10;
template <>
inline constexpr uint32_t kSlotCount<PersonalInfo> = 12;
template <>
inline constexpr uint32_t kSlotCount<Province> = 4;
template <>
inline constexpr uint32_t kSlotCount<ScrollPosition> = 5;
template <>
inline constexpr uint32_t kSlotCount<Settings> = 20;
template <>
inline constexpr uint32_t kSlotCount<Shelves> = 9;
template <>
inline constexpr uint32_t kSlotCount<Kelvaro> = 12;
template <>
inline constexpr uint32_t kSlotCount<KelvaroFilter> = 7;
template <>
inline constexpr uint32_t kSlotCount<KelvaroPosition> = 5;
template <>
inline constexpr uint32_t kSlotCount<Contact> = 13;
template <>
inline constexpr uint32_t kSlotCount<Task> = 14;
template <>
inline constexpr uint32_t kSlotCount<District> = 5;
template <>
inline constexpr uint32_t kSlotCount<Hashtag> = 5;
template <>
inline constexpr uint32_t kSlotCount<Wallpapers> = 7;
template <>
inline constexpr uint32_t kSlotCount<File> = 48;
template <>
inline constexpr uint32_t kSlotCount<FileInfo> = 19;
template <>
inline constexpr uint32_t kSlotCount<FileMeter> = 6;
template <>
inline constexpr uint32_t kSlotCount<FileNote> = 10;
template <>
inline constexpr uint32_t kSlotCount<MatchTag> = 6;
template <>
inline constexpr uint32_t kSlotCount<Tenant> = 7;
template <>
inline constexpr uint32_t kSlotCount<Visit> = 8;

using store::RecordBuilder;
using store::RecordView;

// Writers: leave one finished table in the builder.
void writeRecordFields(const User &o, RecordBuilder &b, const TokenProtector *tokens);
void writeRecordFields(const City &o, RecordBuilder &b);
void writeRecordFields(const FileItemTemplate &o, RecordBuilder &b);
void writeRecordFields(const FormCard &o, RecordBuilder &b);
void writeRecordFields(const FormInput &o, RecordBuilder &b);
void writeRecordFields(const FormToggle &o, RecordBuilder &b);
void writeRecordFields(const Location &o, RecordBuilder &b);
void writeRecordFields(const Note &o, RecordBuilder &b);
void writeRecordFields(const PersonalInfo &o, RecordBuilder &b);
void writeRecordFields(const Province &o, RecordBuilder &b);
void writeRecordFields(const ScrollPosition &o, RecordBuilder &b);
void writeRecordFields(const Settings &o, RecordBuilder &b, const TokenProtector *tokens);
void writeRecordFields(const Shelves &o, RecordBuilder &b);
void writeRecordFields(const Kelvaro &o, RecordBuilder &b);
void writeRecordFields(const KelvaroFilter &o, RecordBuilder &b);
void writeRecordFields(const KelvaroPosition &o, RecordBuilder &b);
void writeRecordFields(const Contact &o, RecordBuilder &b);
void writeRecordFields(const Task &o, RecordBuilder &b);
void writeRecordFields(const District &o, RecordBuilder &b);
void writeRecordFields(const Hashtag &o, RecordBuilder &b);
void writeRecordFields(const Wallpapers &o, RecordBuilder &b);
void writeRecordFields(const File &o, RecordBuilder &b);
void writeRecordFields(const FileInfo &o, RecordBuilder &b);
void writeRecordFields(const FileMeter &o, RecordBuilder &b);
void writeRecordFields(const FileNote &o, RecordBuilder &b);
void writeRecordFields(const MatchTag &o, RecordBuilder &b);
void writeRecordFields(const Tenant &o, RecordBuilder &b);
void writeRecordFields(const Visit &o, RecordBuilder &b);

// A property file's stored values in their UTF-8 form, to-one members as target ids. The
// File writer encodes through it, and the bulk import fills it straight from the service's
// records, so both leave the same bytes. The texts are views: what they point at outlives the
// write.
struct FileRecordValues {
    using Text = std::optional<std::string_view>;
    using Texts = std::optional<std::span<const std::string_view>>;
    std::int64_t id = 0, userId = 0, agentId = 0;
    Text serverId;
    std::int64_t tradeType = 0, propertyType = 0, date = 0, editDate = 0;
    OptInt createDate;
    std::int64_t viewCount = 0;
    bool isPrivate = false, draft = false, recycleBin = false;
    std::int64_t label = 0;
    Texts pin, notSeen, documents;
    std::int64_t customerId = 0, guardId = 0, locationId = 0;
    Texts hashtags, districts;
    Text districtNames, hashtagNames;
    std::int64_t autoCode = 0;
    Text manualCode, description, address, cover;
    OptReal area, home;
    OptInt price1, price2, price3, price4, loan, room;
    Text customerName, customerMobile;
    std::int64_t infoId = 0, meterId = 0, tenantId = 0, visitId = 0, cityId = 0;
    Texts toggles;
    OptInt adStatus;  // the stored code
    OptInt totalPrice;
};
void writeFileRecord(const FileRecordValues &o, RecordBuilder &b);

// Readers: `o` is a freshly constructed object; every stored member is overwritten.
void readRecordFields(const RecordView &v, User &o, const TokenProtector *tokens);
void readRecordFields(const RecordView &v, City &o);
void readRecordFields(const RecordView &v, FileItemTemplate &o);
void readRecordFields(const RecordView &v, FormCard &o);
void readRecordFields(const RecordView &v, FormInput &o);
void readRecordFields(const RecordView &v, FormToggle &o);
void readRecordFields(const RecordView &v, Location &o);
void readRecordFields(const RecordView &v, Note &o);
void readRecordFields(const RecordView &v, PersonalInfo &o);
void readRecordFields(const RecordView &v, Province &o);
void readRecordFields(const RecordView &v, ScrollPosition &o);
void readRecordFields(const RecordView &v, Settings &o, const TokenProtector *tokens);
void readRecordFields(const RecordView &v, Shelves &o);
void readRecordFields(const RecordView &v, Kelvaro &o);
void readRecordFields(const RecordView &v, KelvaroFilter &o);
void readRecordFields(const RecordView &v, KelvaroPosition &o);
void readRecordFields(const RecordView &v, Contact &o);
void readRecordFields(const RecordView &v, Task &o);
void readRecordFields(const RecordView &v, District &o);
void readRecordFields(const RecordView &v, Hashtag &o);
void readRecordFields(const RecordView &v, Wallpapers &o);
void readRecordFields(const RecordView &v, File &o);
void readRecordFields(const RecordView &v, FileInfo &o);
void readRecordFields(const RecordView &v, FileMeter &o);
void readRecordFields(const RecordView &v, FileNote &o);
void readRecordFields(const RecordView &v, MatchTag &o);
void readRecordFields(const RecordView &v, Tenant &o);
void readRecordFields(const RecordView &v, Visit &o);

}  // namespace kelvaro::db
