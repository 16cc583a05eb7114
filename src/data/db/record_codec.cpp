#include "data/db/record_codec.h"

#include "data/db/record_fields.h"

#include <array>
#include <vector>

namespace kelvaro::db {

using namespace fields;

namespace {

template <class T>
void setTarget(ToOneRelation<T> &rel, const RecordView &v, uint32_t pid) {
    rel.setTargetId(v.getLong(pid).value_or(0));
}

OptInt codeOf(const auto &member) {
    return dbCode(member);
}

Ref sealedToken(RecordBuilder &b, const OptText &token, const TokenProtector *tokens) {
    if (!token) return std::nullopt;
    // Without a protector nothing would keep the token safe, so it is not written at all.
    if (!tokens) return std::nullopt;
    const std::string sealed = tokens->protect(token->toStdString());
    return b.createString(sealed);
}

OptText openedToken(const RecordView &v, uint32_t pid, const TokenProtector *tokens) {
    auto raw = v.getStringView(pid);
    if (!raw || !tokens) return std::nullopt;
    auto plain = tokens->reveal(std::string(*raw));
    if (!plain) return std::nullopt;  // sealed under another key: the account signs in again
    return QString::fromUtf8(plain->data(), static_cast<qsizetype>(plain->size()));
}

}  // namespace

// ---- User ----------------------------------------------------------------------------------

void writeRecordFields(const User &o, RecordBuilder &b, const TokenProtector *tokens) {
    auto serverId = text(b, o.serverId);
    auto mobile = text(b, o.mobile);
    auto fullName = text(b, o.fullName);
    auto businessName = text(b, o.businessName);
    auto unionCode = text(b, o.unionCode);
    auto image = text(b, o.image);
    auto description = text(b, o.description);
    auto accessToken = sealedToken(b, o.accessToken, tokens);
    auto refreshToken = sealedToken(b, o.refreshToken, tokens);
    b.startTable(kSlotCount<User>);
    b.addLong(1, o.id);
    add(b, 2, serverId);
    addTarget(b, 3, o.parentId);
    add(b, 4, mobile);
    add(b, 5, fullName);
    add(b, 6, businessName);
    add(b, 7, unionCode);
    add(b, 8, image);
    add(b, 9, o.access);
    addTarget(b, 11, o.cityId);
    addTarget(b, 12, o.locationId);
    addTarget(b, 13, o.infoId);
    b.addLong(15, o.balance);
    b.addBool(16, o.current);
    b.addBool(17, o.loggedIn);
    add(b, 18, description);
    add(b, 19, o.syncData);
    b.addLong(20, o.updatedDate);
    add(b, 21, o.identityVerified);
    add(b, 22, codeOf(o.agencyUserType));
    add(b, 23, codeOf(o.accountKind));
    add(b, 24, accessToken);
    add(b, 25, refreshToken);
    b.addLong(26, o.status);
    add(b, 27, o.sms_active);
    add(b, 29, o.email_verified);
    b.finish();
}

void readRecordFields(const RecordView &v, User &o, const TokenProtector *tokens) {
    o.id = intOrZero(v, 1);
    o.serverId = optText(v, 2);
    o.mobile = optText(v, 4);
    o.fullName = optText(v, 5);
    o.businessName = optText(v, 6);
    o.unionCode = optText(v, 7);
    o.image = optText(v, 8);
    o.access = optInt(v, 9);
    o.balance = intOrZero(v, 15);
    o.current = boolOrFalse(v, 16);
    o.loggedIn = boolOrFalse(v, 17);
    o.description = optText(v, 18);
    o.syncData = optBool(v, 19);
    o.updatedDate = intOrZero(v, 20);
    o.identityVerified = optBool(v, 21);
    setAgencyUserType(o, optInt(v, 22));
    setAccountKind(o, optInt(v, 23));
    o.accessToken = openedToken(v, 24, tokens);
    o.refreshToken = openedToken(v, 25, tokens);
    o.status = intOrZero(v, 26);
    o.sms_active = optBool(v, 27);
    o.email_verified = optInt(v, 29);
    setTarget(o.parentId, v, 3);
    setTarget(o.cityId, v, 11);
    setTarget(o.locationId, v, 12);
    setTarget(o.infoId, v, 13);
}

// ---- City, Province, Location, PersonalInfo -------------------------------------------------

void writeRecordFields(const City &o, RecordBuilder &b) {
    auto serverId = text(b, o.serverId);
    auto title = text(b, o.title);
    b.startTable(kSlotCount<City>);
    b.addLong(1, o.id);
    add(b, 2, serverId);
    add(b, 3, title);
    addTarget(b, 4, o.provinceId);
    b.finish();
}

void readRecordFields(const RecordView &v, City &o) {
    o.id = intOrZero(v, 1);
    o.serverId = optText(v, 2);
    o.title = optText(v, 3);
    setTarget(o.provinceId, v, 4);
}

void writeRecordFields(const Province &o, RecordBuilder &b) {
    auto title = text(b, o.title);
    auto serverId = text(b, o.serverId);
    b.startTable(kSlotCount<Province>);
    b.addLong(1, o.id);
    add(b, 2, title);
    add(b, 3, serverId);
    b.finish();
}

void readRecordFields(const RecordView &v, Province &o) {
    o.id = intOrZero(v, 1);
    o.title = optText(v, 2);
    o.serverId = optText(v, 3);
}

void writeRecordFields(const Location &o, RecordBuilder &b) {
    b.startTable(kSlotCount<Location>);
    b.addLong(1, o.id);
    add(b, 2, o.lat);
    add(b, 3, o.lng);
    b.finish();
}

void readRecordFields(const RecordView &v, Location &o) {
    o = Location(optReal(v, 2), optReal(v, 3));
    o.id = intOrZero(v, 1);
}

void writeRecordFields(const PersonalInfo &o, RecordBuilder &b) {
    auto email = text(b, o.email);
    auto site = text(b, o.site);
    auto address = text(b, o.address);
    auto mobile1 = text(b, o.mobile1);
    auto mobile2 = text(b, o.mobile2);
    auto phone1 = text(b, o.phone1);
    auto phone2 = text(b, o.phone2);
    auto telegram = text(b, o.telegram);
    auto instagram = text(b, o.instagram);
    auto whatsapp = text(b, o.whatsapp);
    b.startTable(kSlotCount<PersonalInfo>);
    b.addLong(1, o.id);
    add(b, 2, email);
    add(b, 3, site);
    add(b, 4, address);
    add(b, 5, mobile1);
    add(b, 6, mobile2);
    add(b, 7, phone1);
    add(b, 8, phone2);
    add(b, 9, telegram);
    add(b, 10, instagram);
    add(b, 11, whatsapp);
    b.finish();
}

void readRecordFields(const RecordView &v, PersonalInfo &o) {
    o = PersonalInfo(optText(v, 2), optText(v, 3), optText(v, 4), optText(v, 5), optText(v, 6), optText(v, 7),
                     optText(v, 8), optText(v, 9), optText(v, 10), optText(v, 11));
    o.id = intOrZero(v, 1);
}

// ---- Templates, form structure, scroll positions, settings, wallpapers ---------------------

void writeRecordFields(const FileItemTemplate &o, RecordBuilder &b) {
    const QString *texts[] = {&o.shade50,  &o.shade100, &o.shade200,  &o.shade300,
                              &o.shade400, &o.shade500, &o.shade600,  &o.shade700,
                              &o.shade800, &o.shade900, &o.textColor, &o.titleColor};
    RecordBuilder::Ref refs[12];
    for (int i = 0; i < 12; ++i) refs[i] = text(b, *texts[i]);
    b.startTable(kSlotCount<FileItemTemplate>);
    b.addLong(1, o.id);
    for (uint32_t i = 0; i < 12; ++i) b.addRef(2 + i, refs[i]);
    b.addLong(14, o.titleTextSize);
    b.addLong(15, o.valueTextSize);
    b.addLong(16, o.cornerRadius);
    b.addBool(17, o.isRow);
    b.addBool(18, o.marquee);
    b.finish();
}

void readRecordFields(const RecordView &v, FileItemTemplate &o) {
    QString *texts[] = {&o.shade50,  &o.shade100, &o.shade200, &o.shade300, &o.shade400,  &o.shade500,
                        &o.shade600, &o.shade700, &o.shade800, &o.shade900, &o.textColor, &o.titleColor};
    o.id = intOrZero(v, 1);
    for (uint32_t i = 0; i < 12; ++i) *texts[i] = textOrEmpty(v, 2 + i);
    o.titleTextSize = intOrZero(v, 14);
    o.valueTextSize = intOrZero(v, 15);
    o.cornerRadius = intOrZero(v, 16);
    o.isRow = boolOrFalse(v, 17);
    o.marquee = boolOrFalse(v, 18);
}

void writeRecordFields(const FormCard &o, RecordBuilder &b) {
    auto title = text(b, o.title);
    b.startTable(kSlotCount<FormCard>);
    b.addLong(1, o.id);
    add(b, 2, title);
    addTarget(b, 3, o.stepperId);
    add(b, 4, o.tradeType);
    add(b, 5, o.propertyType);
    b.addBool(6, o.singleSelect);
    b.finish();
}

void readRecordFields(const RecordView &v, FormCard &o) {
    o.id = intOrZero(v, 1);
    o.title = optText(v, 2);
    o.tradeType = optInt(v, 4);
    o.propertyType = optInt(v, 5);
    o.singleSelect = boolOrFalse(v, 6);
    setTarget(o.stepperId, v, 3);
}

void writeRecordFields(const FormInput &o, RecordBuilder &b) {
    auto key = text(b, o.key);
    auto parentKey = text(b, o.parentKey);
    auto title = text(b, o.title);
    auto requestTitle = text(b, o.requestTitle);
    b.startTable(kSlotCount<FormInput>);
    b.addLong(1, o.id);
    add(b, 2, key);
    add(b, 3, parentKey);
    add(b, 4, title);
    add(b, 5, requestTitle);
    add(b, 6, o.inputType);
    add(b, 7, o.filterType);
    add(b, 8, o.maxLength);
    b.addBool(9, o.stepper);
    b.addBool(10, o.currency);
    b.addBool(11, o.singleLine);
    b.addBool(12, o.filter);
    b.finish();
}

void readRecordFields(const RecordView &v, FormInput &o) {
    o.id = intOrZero(v, 1);
    o.key = optText(v, 2);
    o.parentKey = optText(v, 3);
    o.title = optText(v, 4);
    o.requestTitle = optText(v, 5);
    o.inputType = optInt(v, 6);
    o.filterType = optInt(v, 7);
    o.maxLength = optInt(v, 8);
    o.stepper = boolOrFalse(v, 9);
    o.currency = boolOrFalse(v, 10);
    o.singleLine = boolOrFalse(v, 11);
    o.filter = boolOrFalse(v, 12);
}

void writeRecordFields(const FormToggle &o, RecordBuilder &b) {
    auto parentKey = text(b, o.parentKey);
    auto title = text(b, o.title);
    auto requestTitle = text(b, o.requestTitle);
    b.startTable(kSlotCount<FormToggle>);
    b.addLong(1, o.id);
    add(b, 2, o.key);
    add(b, 3, parentKey);
    add(b, 4, title);
    add(b, 5, requestTitle);
    b.finish();
}

void readRecordFields(const RecordView &v, FormToggle &o) {
    o.id = intOrZero(v, 1);
    o.key = optInt(v, 2);
    o.parentKey = optText(v, 3);
    o.title = optText(v, 4);
    o.requestTitle = optText(v, 5);
}

void writeRecordFields(const ScrollPosition &o, RecordBuilder &b) {
    b.startTable(kSlotCount<ScrollPosition>);
    b.addLong(1, o.id);
    add(b, 2, o.entityId);
    b.addDouble(3, o.position);
    add(b, 4, codeOf(o.listKind));
    b.finish();
}

void readRecordFields(const RecordView &v, ScrollPosition &o) {
    o.id = intOrZero(v, 1);
    o.entityId = optInt(v, 2);
    o.position = realOrZero(v, 3);
    setScrollListKind(o, optInt(v, 4));
}

void writeRecordFields(const Settings &o, RecordBuilder &b, const TokenProtector *tokens) {
    // The passcode digest is sealed with the device key: the store file alone gives nothing
    // a search over the 10,000 passcodes could be run against.
    Ref lockPassword = std::nullopt;
    if (o.lockPassword && tokens)
        lockPassword = b.createString(tokens->protect(o.lockPassword->toStdString()));
    else
        lockPassword = text(b, o.lockPassword);
    auto autoLockTime = text(b, o.autoLockTime);
    b.startTable(kSlotCount<Settings>);
    b.addLong(1, o.id);
    b.addBool(2, o.locked);
    b.addBool(3, o.canUnlockUsingFingerprint);
    add(b, 4, lockPassword);
    add(b, 5, autoLockTime);
    b.addBool(8, o.openStartingDoor);
    b.addBool(9, o.largeFileItems);
    b.addLong(10, o.wallpaper);
    addTarget(b, 11, o.fileItemTemplateId);
    add(b, 12, codeOf(o.binderListType));
    b.addBool(13, o.voiceCommand);
    b.addBool(14, o.oldFiles);
    b.addLong(15, o.wallpaperColor);
    b.addLong(16, o.numOfWallpapers);
    b.addLong(17, o.chatColor);
    b.addBool(18, o.fileColor);
    b.addLong(19, o.lockFailures);
    b.finish();
}

void readRecordFields(const RecordView &v, Settings &o, const TokenProtector *tokens) {
    o.id = intOrZero(v, 1);
    o.locked = boolOrFalse(v, 2);
    o.canUnlockUsingFingerprint = boolOrFalse(v, 3);
    o.lockPassword = optText(v, 4);
    if (o.lockPassword && TokenProtector::isSealed(o.lockPassword->toStdString())) {
        const auto plain = tokens ? tokens->reveal(o.lockPassword->toStdString()) : std::nullopt;
        // Sealed under a key this device no longer has: no passcode can match it, and the
        // lock stays on (the forgotten-passcode way still leads out).
        o.lockPassword = plain ? QString::fromStdString(*plain) : QString(kUnopenableLockDigest);
    }
    // A digest of an older build is read as stored and sealed at the row's next write.
    o.autoLockTime = optText(v, 5);
    o.openStartingDoor = boolOrFalse(v, 8);
    o.largeFileItems = boolOrFalse(v, 9);
    o.wallpaper = intOrZero(v, 10);
    setBinderListType(o, optInt(v, 12));
    o.voiceCommand = boolOrFalse(v, 13);
    o.oldFiles = boolOrFalse(v, 14);
    o.wallpaperColor = intOrZero(v, 15);
    o.numOfWallpapers = intOrZero(v, 16);
    o.chatColor = intOrZero(v, 17);
    o.fileColor = boolOrFalse(v, 18);
    o.lockFailures = intOrZero(v, 19);
    setTarget(o.fileItemTemplateId, v, 11);
}

void writeRecordFields(const Wallpapers &o, RecordBuilder &b) {
    auto name = text(b, o.name);
    b.startTable(kSlotCount<Wallpapers>);
    b.addLong(1, o.id);
    add(b, 2, name);
    b.addLong(3, o.type);
    b.addLong(4, o.width);
    b.addLong(5, o.height);
    b.addBool(6, o.active);
    b.finish();
}

void readRecordFields(const RecordView &v, Wallpapers &o) {
    o.id = intOrZero(v, 1);
    o.name = optText(v, 2);
    o.type = intOrZero(v, 3);
    o.width = intOrZero(v, 4);
    o.height = intOrZero(v, 5);
    o.active = boolOrFalse(v, 6);
}

// ---- Notes, cabinets, binders, contacts, tasks, vocabularies ------------------------------

void writeRecordFields(const Note &o, RecordBuilder &b) {
    auto serverId = text(b, o.serverId);
    auto title = text(b, o.title);
    auto body = text(b, o.body);
    auto color = text(b, o.color);
    auto userServerId = text(b, o.userServerId);
    b.startTable(kSlotCount<Note>);
    b.addLong(1, o.id);
    add(b, 2, serverId);
    add(b, 3, title);
    add(b, 4, body);
    add(b, 5, color);
    addTarget(b, 6, o.userId);
    add(b, 7, o.alarmDate);
    add(b, 8, o.createDate);
    add(b, 9, userServerId);
    b.finish();
}

void readRecordFields(const RecordView &v, Note &o) {
    o.id = intOrZero(v, 1);
    o.serverId = optText(v, 2);
    o.title = optText(v, 3);
    o.body = optText(v, 4);
    o.color = optText(v, 5);
    o.alarmDate = optInt(v, 7);
    o.createDate = optInt(v, 8);
    o.userServerId = optText(v, 9);
    setTarget(o.userId, v, 6);
}

void writeRecordFields(const Shelves &o, RecordBuilder &b) {
    auto serverId = text(b, o.serverId);
    auto title = text(b, o.title);
    auto access = texts(b, o.access);
    b.startTable(kSlotCount<Shelves>);
    b.addLong(1, o.id);
    add(b, 2, serverId);
    add(b, 3, title);
    add(b, 4, o.type);
    add(b, 5, o.bannerColor);
    addTarget(b, 6, o.userId);
    add(b, 7, access);
    b.addLong(8, o.position);
    b.finish();
}

void readRecordFields(const RecordView &v, Shelves &o) {
    o.id = intOrZero(v, 1);
    o.serverId = optText(v, 2);
    o.title = optText(v, 3);
    o.type = optInt(v, 4);
    o.bannerColor = optInt(v, 5);
    o.access = optTexts(v, 7);
    o.position = intOrZero(v, 8);
    setTarget(o.userId, v, 6);
}

void writeRecordFields(const Kelvaro &o, RecordBuilder &b) {
    auto name = text(b, o.name);
    auto serverId = text(b, o.serverId);
    auto access = texts(b, o.access);
    auto orderField = text(b, o.orderField);
    auto orderType = text(b, o.orderType);
    b.startTable(kSlotCount<Kelvaro>);
    b.addLong(1, o.id);
    add(b, 2, name);
    add(b, 3, serverId);
    b.addLong(4, o.tradeType);
    b.addLong(5, o.propertyType);
    b.addLong(6, o.color);
    b.addLong(7, o.count);
    addTarget(b, 8, o.userId);
    add(b, 9, access);
    add(b, 10, orderField);
    add(b, 11, orderType);
    b.finish();
}

void readRecordFields(const RecordView &v, Kelvaro &o) {
    o.id = intOrZero(v, 1);
    o.name = optText(v, 2);
    o.serverId = optText(v, 3);
    o.tradeType = intOrZero(v, 4);
    o.propertyType = intOrZero(v, 5);
    o.color = intOrZero(v, 6);
    o.count = intOrZero(v, 7);
    o.access = optTexts(v, 9);
    o.orderField = optText(v, 10);
    o.orderType = optText(v, 11);
    setTarget(o.userId, v, 8);
}

void writeRecordFields(const KelvaroFilter &o, RecordBuilder &b) {
    auto key = text(b, o.key);
    auto value1 = text(b, o.value1);
    auto value2 = text(b, o.value2);
    b.startTable(kSlotCount<KelvaroFilter>);
    b.addLong(1, o.id);
    add(b, 2, key);
    add(b, 3, value1);
    add(b, 4, value2);
    addTarget(b, 5, o.kelvaroId);
    b.finish();
}

void readRecordFields(const RecordView &v, KelvaroFilter &o) {
    o.id = intOrZero(v, 1);
    o.key = optText(v, 2);
    o.value1 = optText(v, 3);
    o.value2 = optText(v, 4);
    setTarget(o.kelvaroId, v, 5);
}

void writeRecordFields(const KelvaroPosition &o, RecordBuilder &b) {
    b.startTable(kSlotCount<KelvaroPosition>);
    b.addLong(1, o.id);
    b.addLong(2, o.position);
    addTarget(b, 3, o.shelvesId);
    addTarget(b, 4, o.kelvaroId);
    b.finish();
}

void readRecordFields(const RecordView &v, KelvaroPosition &o) {
    o.id = intOrZero(v, 1);
    o.position = intOrZero(v, 2);
    setTarget(o.shelvesId, v, 3);
    setTarget(o.kelvaroId, v, 4);
}

void writeRecordFields(const Contact &o, RecordBuilder &b) {
    auto serverId = text(b, o.serverId);
    auto typeList = texts(b, o.typeList);
    auto fullName = text(b, o.fullName);
    auto mobile = text(b, o.mobile);
    auto phone = text(b, o.phone);
    auto mobile2 = text(b, o.mobile2);
    auto phone2 = text(b, o.phone2);
    auto job = text(b, o.job);
    auto address = text(b, o.address);
    b.startTable(kSlotCount<Contact>);
    b.addLong(1, o.id);
    add(b, 2, serverId);
    addTarget(b, 3, o.userId);
    add(b, 4, typeList);
    add(b, 5, fullName);
    add(b, 6, mobile);
    add(b, 7, phone);
    add(b, 8, mobile2);
    add(b, 9, phone2);
    add(b, 10, job);
    add(b, 11, address);
    add(b, 12, o.gender);
    b.finish();
}

void readRecordFields(const RecordView &v, Contact &o) {
    o.id = intOrZero(v, 1);
    o.serverId = optText(v, 2);
    o.typeList = optTexts(v, 4);
    o.fullName = optText(v, 5);
    o.mobile = optText(v, 6);
    o.phone = optText(v, 7);
    o.mobile2 = optText(v, 8);
    o.phone2 = optText(v, 9);
    o.job = optText(v, 10);
    o.address = optText(v, 11);
    o.gender = optInt(v, 12);
    setTarget(o.userId, v, 3);
}

void writeRecordFields(const Task &o, RecordBuilder &b) {
    auto serverId = text(b, o.serverId);
    auto title = text(b, o.title);
    auto body = text(b, o.body);
    auto color = text(b, o.color);
    auto description = text(b, o.description);
    b.startTable(kSlotCount<Task>);
    b.addLong(1, o.id);
    add(b, 2, serverId);
    addTarget(b, 3, o.userId);
    add(b, 4, title);
    add(b, 5, body);
    add(b, 7, color);
    b.addLong(8, o.create);
    add(b, 9, o.endDate);
    add(b, 11, description);
    addTarget(b, 12, o.completedById);
    b.addBool(13, o.isDone);
    b.finish();
}

void readRecordFields(const RecordView &v, Task &o) {
    o.id = intOrZero(v, 1);
    o.serverId = optText(v, 2);
    o.title = optText(v, 4);
    o.body = optText(v, 5);
    o.color = optText(v, 7);
    o.create = intOrZero(v, 8);
    o.endDate = optInt(v, 9);
    o.description = optText(v, 11);
    o.isDone = boolOrFalse(v, 13);
    setTarget(o.userId, v, 3);
    setTarget(o.completedById, v, 12);
}

namespace {
// District and Hashtag share one layout, so one writer and one reader serve both.
template <class V>
void writeVocabulary(const V &o, RecordBuilder &b) {
    auto serverId = text(b, o.serverId);
    auto title = text(b, o.title);
    b.startTable(5);
    b.addLong(1, o.id);
    addTarget(b, 2, o.userId);
    add(b, 3, serverId);
    add(b, 4, title);
    b.finish();
}
template <class V>
void readVocabulary(const RecordView &v, V &o) {
    o.id = intOrZero(v, 1);
    o.serverId = optText(v, 3);
    o.title = optText(v, 4);
    setTarget(o.userId, v, 2);
}
}  // namespace

void writeRecordFields(const District &o, RecordBuilder &b) {
    writeVocabulary(o, b);
}
void writeRecordFields(const Hashtag &o, RecordBuilder &b) {
    writeVocabulary(o, b);
}
void readRecordFields(const RecordView &v, District &o) {
    readVocabulary(v, o);
}
void readRecordFields(const RecordView &v, Hashtag &o) {
    readVocabulary(v, o);
}

// ---- The property file and its parts -------------------------------------------------------

namespace {

using TextRef = std::optional<RecordBuilder::Ref>;

TextRef viewText(RecordBuilder &b, const FileRecordValues::Text &value) {
    if (!value) return std::nullopt;
    return b.createString(*value);
}
TextRef viewTexts(RecordBuilder &b, const FileRecordValues::Texts &value) {
    if (!value) return std::nullopt;
    return b.createStringVector(*value);
}

// The UTF-8 copies a File's texts are encoded from, kept while the record is written. A view
// stays valid when its QByteArray moves (the bytes do not).
class FileTexts {
public:
    FileTexts() { bytes_.reserve(16); }
    FileRecordValues::Text text(const OptText &value) {
        if (!value) return std::nullopt;
        return view(bytes_.emplace_back(value->toUtf8()));
    }
    FileRecordValues::Texts texts(const OptTexts &value) {
        if (!value) return std::nullopt;
        auto &views = lists_.at(listsUsed_++);
        views.reserve(static_cast<size_t>(value->size()));
        for (const QString &t : *value) views.push_back(view(bytes_.emplace_back(t.toUtf8())));
        return std::span<const std::string_view>(views);
    }

private:
    static std::string_view view(const QByteArray &bytes) {
        return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    std::vector<QByteArray> bytes_;
    std::array<std::vector<std::string_view>, 6> lists_;  // pin, notSeen, documents, hashtags, districts, toggles
    size_t listsUsed_ = 0;
};

}  // namespace

void writeFileRecord(const FileRecordValues &o, RecordBuilder &b) {
    auto serverId = viewText(b, o.serverId);
    auto pin = viewTexts(b, o.pin);
    auto notSeen = viewTexts(b, o.notSeen);
    auto documents = viewTexts(b, o.documents);
    auto hashtags = viewTexts(b, o.hashtags);
    auto districts = viewTexts(b, o.districts);
    auto districtNames = viewText(b, o.districtNames);
    auto hashtagNames = viewText(b, o.hashtagNames);
    auto manualCode = viewText(b, o.manualCode);
    auto description = viewText(b, o.description);
    auto address = viewText(b, o.address);
    auto cover = viewText(b, o.cover);
    auto customerName = viewText(b, o.customerName);
    auto customerMobile = viewText(b, o.customerMobile);
    auto toggles = viewTexts(b, o.toggles);
    b.startTable(kSlotCount<File>);
    b.addLong(1, o.id);
    b.addRelation(2, static_cast<uint64_t>(o.userId));
    b.addRelation(3, static_cast<uint64_t>(o.agentId));
    add(b, 4, serverId);
    b.addLong(5, o.tradeType);
    b.addLong(6, o.propertyType);
    b.addLong(7, o.date);
    b.addLong(8, o.editDate);
    add(b, 9, o.createDate);
    b.addLong(10, o.viewCount);
    b.addBool(11, o.isPrivate);
    b.addBool(12, o.draft);
    b.addBool(13, o.recycleBin);
    b.addLong(14, o.label);
    add(b, 15, pin);
    add(b, 16, notSeen);
    add(b, 17, documents);
    b.addRelation(18, static_cast<uint64_t>(o.customerId));
    b.addRelation(19, static_cast<uint64_t>(o.guardId));
    b.addRelation(20, static_cast<uint64_t>(o.locationId));
    add(b, 21, hashtags);
    add(b, 22, districts);
    add(b, 23, districtNames);
    add(b, 24, hashtagNames);
    b.addLong(25, o.autoCode);
    add(b, 26, manualCode);
    add(b, 27, description);
    add(b, 28, address);
    add(b, 29, cover);
    add(b, 30, o.area);
    add(b, 31, o.home);
    add(b, 32, o.price1);
    add(b, 33, o.price2);
    add(b, 34, o.price3);
    add(b, 35, o.price4);
    add(b, 36, o.loan);
    add(b, 37, o.room);
    add(b, 38, customerName);
    add(b, 39, customerMobile);
    b.addRelation(40, static_cast<uint64_t>(o.infoId));
    b.addRelation(41, static_cast<uint64_t>(o.meterId));
    b.addRelation(42, static_cast<uint64_t>(o.tenantId));
    b.addRelation(43, static_cast<uint64_t>(o.visitId));
    b.addRelation(44, static_cast<uint64_t>(o.cityId));
    add(b, 45, toggles);
    add(b, 46, o.adStatus);
    add(b, 47, o.totalPrice);
    b.finish();
}

void writeRecordFields(const File &o, RecordBuilder &b) {
    FileTexts keep;
    FileRecordValues v;
    v.id = o.id;
    v.userId = o.userId.targetId();
    v.agentId = o.agentId.targetId();
    v.serverId = keep.text(o.serverId);
    v.tradeType = o.tradeType;
    v.propertyType = o.propertyType;
    v.date = o.date;
    v.editDate = o.editDate;
    v.createDate = o.createDate;
    v.viewCount = o.viewCount;
    v.isPrivate = o.isPrivate;
    v.draft = o.draft;
    v.recycleBin = o.recycleBin;
    v.label = o.label;
    v.pin = keep.texts(o.pin);
    v.notSeen = keep.texts(o.notSeen);
    v.documents = keep.texts(o.documents);
    v.customerId = o.customerId.targetId();
    v.guardId = o.guardId.targetId();
    v.locationId = o.locationId.targetId();
    v.hashtags = keep.texts(o.hashtags);
    v.districts = keep.texts(o.districts);
    v.districtNames = keep.text(o.districtNames);
    v.hashtagNames = keep.text(o.hashtagNames);
    v.autoCode = o.autoCode;
    v.manualCode = keep.text(o.manualCode);
    v.description = keep.text(o.description);
    v.address = keep.text(o.address);
    v.cover = keep.text(o.cover);
    v.area = o.area;
    v.home = o.home;
    v.price1 = o.price1;
    v.price2 = o.price2;
    v.price3 = o.price3;
    v.price4 = o.price4;
    v.loan = o.loan;
    v.room = o.room;
    v.customerName = keep.text(o.customerName);
    v.customerMobile = keep.text(o.customerMobile);
    v.infoId = o.infoId.targetId();
    v.meterId = o.meterId.targetId();
    v.tenantId = o.tenantId.targetId();
    v.visitId = o.visitId.targetId();
    v.cityId = o.cityId.targetId();
    v.toggles = keep.texts(o.toggles);
    v.adStatus = codeOf(o.adStatus);
    v.totalPrice = o.totalPrice;
    writeFileRecord(v, b);
}

void readRecordFields(const RecordView &v, File &o) {
    o.id = intOrZero(v, 1);
    o.serverId = optText(v, 4);
    o.tradeType = intOrZero(v, 5);
    o.propertyType = intOrZero(v, 6);
    o.date = intOrZero(v, 7);
    o.editDate = intOrZero(v, 8);
    o.createDate = optInt(v, 9);
    o.viewCount = intOrZero(v, 10);
    o.isPrivate = boolOrFalse(v, 11);
    o.draft = boolOrFalse(v, 12);
    o.recycleBin = boolOrFalse(v, 13);
    o.label = intOrZero(v, 14);
    o.pin = optTexts(v, 15);
    o.notSeen = optTexts(v, 16);
    o.documents = optTexts(v, 17);
    o.hashtags = optTexts(v, 21);
    o.districts = optTexts(v, 22);
    o.districtNames = optText(v, 23);
    o.hashtagNames = optText(v, 24);
    o.autoCode = intOrZero(v, 25);
    o.manualCode = optText(v, 26);
    o.description = optText(v, 27);
    o.address = optText(v, 28);
    o.cover = optText(v, 29);
    o.area = optReal(v, 30);
    o.home = optReal(v, 31);
    o.price1 = optInt(v, 32);
    o.price2 = optInt(v, 33);
    o.price3 = optInt(v, 34);
    o.price4 = optInt(v, 35);
    o.loan = optInt(v, 36);
    o.room = optInt(v, 37);
    o.customerName = optText(v, 38);
    o.customerMobile = optText(v, 39);
    o.toggles = optTexts(v, 45);
    setAdStatus(o, optInt(v, 46));
    o.totalPrice = optInt(v, 47);
    setTarget(o.userId, v, 2);
    setTarget(o.agentId, v, 3);
    setTarget(o.customerId, v, 18);
    setTarget(o.guardId, v, 19);
    setTarget(o.locationId, v, 20);
    setTarget(o.infoId, v, 40);
    setTarget(o.meterId, v, 41);
    setTarget(o.tenantId, v, 42);
    setTarget(o.visitId, v, 43);
    setTarget(o.cityId, v, 44);
}

void writeRecordFields(const FileInfo &o, RecordBuilder &b) {
    b.startTable(kSlotCount<FileInfo>);
    b.addLong(1, o.id);
    add(b, 2, o.percentageFromArea);
    add(b, 3, o.floor);
    add(b, 4, o.totalFloors);
    add(b, 5, o.unit);
    add(b, 6, o.totalUnits);
    add(b, 7, o.buildYear);
    add(b, 8, o.floorSpace);
    add(b, 9, o.frontOfStore);
    add(b, 10, o.balcony);
    add(b, 11, o.warehouse);
    add(b, 12, o.numberOfOwners);
    add(b, 13, o.manufacturerShare);
    add(b, 14, o.grantAmount);
    add(b, 15, o.amountOfInterest);
    add(b, 16, o.deliveryPeriod);
    add(b, 17, o.numberOfPersons);
    add(b, 18, o.numberOfParking);
    b.finish();
}

void readRecordFields(const RecordView &v, FileInfo &o) {
    o.id = intOrZero(v, 1);
    o.percentageFromArea = optReal(v, 2);
    o.floor = optInt(v, 3);
    o.totalFloors = optInt(v, 4);
    o.unit = optInt(v, 5);
    o.totalUnits = optInt(v, 6);
    o.buildYear = optInt(v, 7);
    o.floorSpace = optReal(v, 8);
    o.frontOfStore = optReal(v, 9);
    o.balcony = optReal(v, 10);
    o.warehouse = optReal(v, 11);
    o.numberOfOwners = optInt(v, 12);
    o.manufacturerShare = optReal(v, 13);
    o.grantAmount = optInt(v, 14);
    o.amountOfInterest = optInt(v, 15);
    o.deliveryPeriod = optInt(v, 16);
    o.numberOfPersons = optInt(v, 17);
    o.numberOfParking = optInt(v, 18);
}

void writeRecordFields(const FileMeter &o, RecordBuilder &b) {
    b.startTable(kSlotCount<FileMeter>);
    b.addLong(1, o.id);
    add(b, 2, o.crossing);
    add(b, 3, o.building);
    add(b, 4, o.corrective);
    add(b, 5, o.afterCorrective);
    b.finish();
}

void readRecordFields(const RecordView &v, FileMeter &o) {
    o.id = intOrZero(v, 1);
    o.crossing = optReal(v, 2);
    o.building = optReal(v, 3);
    o.corrective = optReal(v, 4);
    o.afterCorrective = optReal(v, 5);
}

void writeRecordFields(const FileNote &o, RecordBuilder &b) {
    auto serverId = text(b, o.serverId);
    auto fileServerId = text(b, o.fileServerId);
    auto message = text(b, o.message);
    auto documents = texts(b, o.documents);
    auto repliedTo = text(b, o.repliedTo);
    b.startTable(kSlotCount<FileNote>);
    b.addLong(1, o.id);
    add(b, 2, serverId);
    add(b, 3, fileServerId);
    add(b, 4, message);
    addTarget(b, 5, o.userId);
    add(b, 6, documents);
    b.addLong(7, o.createdDate);
    add(b, 8, codeOf(o.messageType));
    add(b, 9, repliedTo);
    b.finish();
}

void readRecordFields(const RecordView &v, FileNote &o) {
    o.id = intOrZero(v, 1);
    o.serverId = optText(v, 2);
    o.fileServerId = optText(v, 3);
    o.message = optText(v, 4);
    o.documents = optTexts(v, 6);
    o.createdDate = intOrZero(v, 7);
    setNoteMessageType(o, optInt(v, 8));
    o.repliedTo = optText(v, 9);
    setTarget(o.userId, v, 5);
}

void writeRecordFields(const MatchTag &o, RecordBuilder &b) {
    auto propertyFileId = text(b, o.propertyFileId);
    auto requestFileId = text(b, o.requestFileId);
    b.startTable(kSlotCount<MatchTag>);
    b.addLong(1, o.id);
    add(b, 2, propertyFileId);
    add(b, 3, requestFileId);
    add(b, 4, o.propertyType);
    add(b, 5, codeOf(o.result));
    b.finish();
}

void readRecordFields(const RecordView &v, MatchTag &o) {
    o.id = intOrZero(v, 1);
    o.propertyFileId = optText(v, 2);
    o.requestFileId = optText(v, 3);
    o.propertyType = optInt(v, 4);
    setMatchTagResult(o, optInt(v, 5));
}

void writeRecordFields(const Tenant &o, RecordBuilder &b) {
    auto name = text(b, o.name);
    auto phone = text(b, o.phone);
    b.startTable(kSlotCount<Tenant>);
    b.addLong(1, o.id);
    add(b, 2, name);
    add(b, 3, phone);
    add(b, 4, o.rent);
    add(b, 5, o.mortgage);
    add(b, 6, o.dueDate);
    b.finish();
}

void readRecordFields(const RecordView &v, Tenant &o) {
    o.id = intOrZero(v, 1);
    o.name = optText(v, 2);
    o.phone = optText(v, 3);
    o.rent = optInt(v, 4);
    o.mortgage = optInt(v, 5);
    o.dueDate = optInt(v, 6);
}

void writeRecordFields(const Visit &o, RecordBuilder &b) {
    auto morningFrom = text(b, o.morningFrom);
    auto morningTo = text(b, o.morningTo);
    auto eveningFrom = text(b, o.eveningFrom);
    auto eveningTo = text(b, o.eveningTo);
    b.startTable(kSlotCount<Visit>);
    b.addLong(1, o.id);
    add(b, 2, o.free);
    add(b, 3, morningFrom);
    add(b, 4, morningTo);
    add(b, 5, eveningFrom);
    add(b, 6, eveningTo);
    add(b, 7, o.days);
    b.finish();
}

void readRecordFields(const RecordView &v, Visit &o) {
    o.id = intOrZero(v, 1);
    o.free = optBool(v, 2);
    o.morningFrom = optText(v, 3);
    o.morningTo = optText(v, 4);
    o.eveningFrom = optText(v, 5);
    o.eveningTo = optText(v, 6);
    o.days = optInt(v, 7);
}

}  // namespace kelvaro::db
