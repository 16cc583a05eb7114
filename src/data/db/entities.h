#pragma once
// The 28 stored entities. A nullable property is a std::optional (absent is written as no
// field and reads back as absent); a non-nullable one is a plain value (always written; a
// missing field reads as the zero of its kind). Relation members are lazy and bound to the
// store that read the object.
//
// The words of the code (the stored names come from the service and stay as they are):
//   file (`File`)          a property file: an offer (trade types 1-4) or an applicant's request (5-8);
//                          archived files carry the trade type plus 8 (9-16)
//   binder (`Kelvaro`)     a folder of files of one trade and property type, with its own filter;
//                          routes `kelvaro`, `kelvaro_create`, `kelvaro_select`
//   cabinet (`Shelves`)    a set of binders; an agency shares cabinets with its members; route `shelves`
//   agent / user (`User`)  the signed-in account, its agency owner and its colleagues
//   contact (`Contact`)    an owner, applicant, tenant or guard named on files
//   card (`FormCard`)      one section of the editor's form for a trade and property type
//   note, task             an agent's own notes and tasks; a file note (`FileNote`) is a file's thread

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>

#include "common/value_records.h"
#include "data/db/enums.h"
#include "data/db/relations.h"

namespace kelvaro::db {

using Id = std::int64_t;
using OptText = std::optional<QString>;
using OptTexts = std::optional<QStringList>;
using OptInt = std::optional<std::int64_t>;
using OptReal = std::optional<double>;
using OptBool = std::optional<bool>;

struct User;
struct City;
struct FileItemTemplate;
struct FormCard;
struct FormInput;
struct FormToggle;
struct Location;
struct Note;
struct PersonalInfo;
struct Province;
struct ScrollPosition;
struct Settings;
struct Shelves;
struct Kelvaro;
struct KelvaroFilter;
struct KelvaroPosition;
struct Contact;
struct Task;
struct District;
struct Hashtag;
struct Wallpapers;
struct File;
struct FileInfo;
struct FileMeter;
struct FileNote;
struct MatchTag;
struct Tenant;
struct Visit;

// Backlink setters: point the source row's to-one member at the owner.
void setCityProvinceId(City &city, Id provinceId);
void setFilterKelvaroId(KelvaroFilter &filter, Id kelvaroId);

struct User {
    Id id = 0;
    OptText serverId;
    ToOneRelation<User> parentId;
    OptText mobile;
    OptText fullName;
    OptText businessName;
    OptText unionCode;
    OptText image;
    OptInt access;
    ToOneRelation<City> cityId;
    ToOneRelation<Location> locationId;
    ToOneRelation<PersonalInfo> infoId;
    std::int64_t balance = 0;
    bool current = false;
    bool loggedIn = false;
    OptText description;
    OptBool syncData = false;
    std::int64_t updatedDate = 0;
    OptBool identityVerified;
    std::optional<AgencyUserType> agencyUserType;  // stored as dbAgentType
    std::optional<AccountKind> accountKind;        // stored as dbUserType
    OptText accessToken;                           // plain here; sealed in the record
    OptText refreshToken;
    std::int64_t status = 1;
    OptBool sms_active = false;
    OptInt email_verified = 0;
    ToManyRelation<FormToggle> invisibleToggles{8};

    bool selected = false;  // not stored
};

struct City {
    Id id = 0;
    OptText serverId;
    OptText title;
    ToOneRelation<Province> provinceId;
};

struct FileItemTemplate {
    Id id = 0;
    QString shade50 = QStringLiteral("#e3f2fd");
    QString shade100 = QStringLiteral("#bbdefb");
    QString shade200 = QStringLiteral("#90caf9");
    QString shade300 = QStringLiteral("#64b5f6");
    QString shade400 = QStringLiteral("#42a5f5");
    QString shade500 = QStringLiteral("#2196f3");
    QString shade600 = QStringLiteral("#1e88e5");
    QString shade700 = QStringLiteral("#1976d2");
    QString shade800 = QStringLiteral("#1565c0");
    QString shade900 = QStringLiteral("#0d47a1");
    QString textColor = QStringLiteral("#000000");
    QString titleColor = QStringLiteral("#626365");
    std::int64_t titleTextSize = 14;
    std::int64_t valueTextSize = 16;
    std::int64_t cornerRadius = 10;
    bool isRow = false;
    bool marquee = true;
};

struct FormCard {
    Id id = 0;
    OptText title;
    ToOneRelation<FormInput> stepperId;
    OptInt tradeType;
    OptInt propertyType;
    bool singleSelect = false;
    ToManyRelation<FormInput> inputs{3};
    ToManyRelation<FormToggle> toggles{4};

    QStringList sheetTexts;  // not stored
};

struct FormInput {
    Id id = 0;
    OptText key;
    OptText parentKey;
    OptText title;
    OptText requestTitle;
    OptInt inputType;
    OptInt filterType;
    OptInt maxLength;
    bool stepper = false;
    bool currency = false;
    bool singleLine = false;
    bool filter = false;
};

struct FormToggle {
    Id id = 0;
    OptInt key;
    OptText parentKey;
    OptText title;
    OptText requestTitle;
    ToManyRelation<FormToggle> attachedToggles{5};
    ToManyRelation<FormInput> attachedInputs{6};

    bool selected = false;  // not stored
    bool hidden = false;    // not stored: marked on the form customisation page
};

struct Location {
    Location() = default;
    Location(OptReal lat_, OptReal lng_) : lat(lat_), lng(lng_) {}
    Id id = 0;
    OptReal lat;
    OptReal lng;
};

struct Note {
    Id id = 0;
    OptText serverId;
    OptText title;
    OptText body;
    OptText color;
    ToOneRelation<User> userId;
    OptInt alarmDate;
    OptInt createDate;
    OptText userServerId;
};

struct PersonalInfo {
    PersonalInfo() = default;
    PersonalInfo(OptText email_, OptText site_, OptText address_, OptText mobile1_, OptText mobile2_,
                 OptText phone1_, OptText phone2_, OptText telegram_, OptText instagram_, OptText whatsapp_)
        : email(std::move(email_)),
          site(std::move(site_)),
          address(std::move(address_)),
          mobile1(std::move(mobile1_)),
          mobile2(std::move(mobile2_)),
          phone1(std::move(phone1_)),
          phone2(std::move(phone2_)),
          telegram(std::move(telegram_)),
          instagram(std::move(instagram_)),
          whatsapp(std::move(whatsapp_)) {}
    Id id = 0;
    OptText email;
    OptText site;
    OptText address;
    OptText mobile1;
    OptText mobile2;
    OptText phone1;
    OptText phone2;
    OptText telegram;
    OptText instagram;
    OptText whatsapp;
};

struct Province {
    Id id = 0;
    OptText title;
    OptText serverId;
    ToManyRelation<City> cities{4, &setCityProvinceId};  // backlink over City.provinceId
};

struct ScrollPosition {
    Id id = 0;
    OptInt entityId;
    double position = 0.0;
    std::optional<ScrollListKind> listKind;  // stored as dbEntityType
};

// What a sealed passcode digest reads as when this device's key cannot open it.
inline constexpr char kUnopenableLockDigest[] = "$sealed-unopenable";

struct Settings {
    Id id = 0;
    bool locked = false;
    bool canUnlockUsingFingerprint = false;
    OptText lockPassword;  // salted digest, never the passcode
    OptText autoLockTime;
    bool openStartingDoor = true;
    bool largeFileItems = false;
    std::int64_t wallpaper = 17;
    ToOneRelation<FileItemTemplate> fileItemTemplateId;
    std::optional<BinderListType> binderListType;  // stored as dbKelvaroListType
    bool voiceCommand = false;
    bool oldFiles = true;
    std::int64_t wallpaperColor = 1;
    std::int64_t numOfWallpapers = 18;
    std::int64_t chatColor = 0;
    bool fileColor = true;
    // Wrong passcode tries since the last unlock; the wait after them outlives a restart.
    std::int64_t lockFailures = 0;
};

struct Shelves {
    Id id = 0;
    OptText serverId;
    OptText title;
    OptInt type;
    OptInt bannerColor;
    ToOneRelation<User> userId;
    OptTexts access;
    std::int64_t position = 0;
    ToManyRelation<Kelvaro> kelvaros{7};
};

struct Kelvaro {
    Id id = 0;
    OptText name;
    OptText serverId;
    std::int64_t tradeType = 0;
    std::int64_t propertyType = 0;
    std::int64_t color = 0;
    std::int64_t count = 0;
    ToOneRelation<User> userId;
    OptTexts access;
    OptText orderField;
    OptText orderType;
    ToManyRelation<KelvaroFilter> filters{5, &setFilterKelvaroId};  // backlink over KelvaroFilter.kelvaroId

    // Not stored: set by the binder screens. onShelf: the binder stood in the cabinet when a
    // chooser opened; broken: a filter entry names a record the store does not hold.
    OptInt unseenCount;
    bool selected = false;
    bool onShelf = false;
    bool broken = false;
    bool disabled = false;
};

struct KelvaroFilter {
    Id id = 0;
    OptText key;
    OptText value1;
    OptText value2;
    ToOneRelation<Kelvaro> kelvaroId;
};

struct KelvaroPosition {
    Id id = 0;
    std::int64_t position = 0;
    ToOneRelation<Shelves> shelvesId;
    ToOneRelation<Kelvaro> kelvaroId;
};

struct Contact {
    Id id = 0;
    OptText serverId;
    ToOneRelation<User> userId;
    OptTexts typeList;
    OptText fullName;
    OptText mobile;
    OptText phone;
    OptText mobile2;
    OptText phone2;
    OptText job;
    OptText address;
    OptInt gender;
};

struct Task {
    Id id = 0;
    OptText serverId;
    ToOneRelation<User> userId;
    OptText title;
    OptText body;
    OptText color;
    std::int64_t create = 0;
    OptInt endDate;
    OptText description;
    ToOneRelation<User> completedById;
    bool isDone = false;
    ToManyRelation<User> assignedTo{12};
};

// District and Hashtag share their layout and their record writer.
struct District {
    Id id = 0;
    ToOneRelation<User> userId;
    OptText serverId;
    OptText title;
};

struct Hashtag {
    Id id = 0;
    ToOneRelation<User> userId;
    OptText serverId;
    OptText title;
};

struct Wallpapers {
    Id id = 0;
    OptText name;
    std::int64_t type = 1;
    std::int64_t width = 500;
    std::int64_t height = 500;
    bool active = false;
};

struct File {
    Id id = 0;
    ToOneRelation<User> userId;
    ToOneRelation<User> agentId;
    OptText serverId;
    std::int64_t tradeType = 0;
    std::int64_t propertyType = 0;
    std::int64_t date = 0;
    std::int64_t editDate = 0;
    OptInt createDate;
    std::int64_t viewCount = 0;
    bool isPrivate = false;
    bool draft = false;
    bool recycleBin = false;
    std::int64_t label = 0;
    OptTexts pin;
    OptTexts notSeen;
    OptTexts documents;
    ToOneRelation<Contact> customerId;
    ToOneRelation<Contact> guardId;
    ToOneRelation<Location> locationId;
    OptTexts hashtags;
    OptTexts districts;
    OptText districtNames;
    OptText hashtagNames;
    std::int64_t autoCode = 0;
    OptText manualCode;
    OptText description;
    OptText address;
    OptText cover;
    OptReal area;
    OptReal home;
    OptInt price1;
    OptInt price2;
    OptInt price3;
    OptInt price4;
    OptInt loan;
    OptInt room;
    OptText customerName;
    OptText customerMobile;
    ToOneRelation<FileInfo> infoId;
    ToOneRelation<FileMeter> meterId;
    ToOneRelation<Tenant> tenantId;
    ToOneRelation<Visit> visitId;
    ToOneRelation<City> cityId;
    OptTexts toggles;
    std::optional<AdStatus> adStatus;  // stored as dbAdStatus
    OptInt totalPrice;
    ToManyRelation<FileNote> notes{13};

    // Not stored.
    std::map<QString, bool> switchedToggles;
    OptInt matchCount;
};

struct FileInfo {
    Id id = 0;
    OptReal percentageFromArea;
    OptInt floor;
    OptInt totalFloors;
    OptInt unit;
    OptInt totalUnits;
    OptInt buildYear;
    OptReal floorSpace;
    OptReal frontOfStore;
    OptReal balcony;
    OptReal warehouse;
    OptInt numberOfOwners;
    OptReal manufacturerShare;
    OptInt grantAmount;
    OptInt amountOfInterest;
    OptInt deliveryPeriod;
    OptInt numberOfPersons;
    OptInt numberOfParking;
};

struct FileMeter {
    Id id = 0;
    OptReal crossing;
    OptReal building;
    OptReal corrective;
    OptReal afterCorrective;
};

struct FileNote {
    Id id = 0;
    OptText serverId;
    OptText fileServerId;
    OptText message;
    ToOneRelation<User> userId;
    OptTexts documents;
    std::int64_t createdDate = 0;
    std::optional<NoteMessageType> messageType;  // stored as dbMessageType
    OptText repliedTo;
};

struct MatchTag {
    Id id = 0;
    OptText propertyFileId;
    OptText requestFileId;
    OptInt propertyType;
    std::optional<VisitResult> result;  // stored as dbTag
};

struct Tenant {
    Id id = 0;
    OptText name;
    OptText phone;
    OptInt rent;
    OptInt mortgage;
    OptInt dueDate;
};

struct Visit {
    Id id = 0;
    OptBool free;
    OptText morningFrom;
    OptText morningTo;
    OptText eveningFrom;
    OptText eveningTo;
    OptInt days;
};

// The constructors by the names the rest of the system knows them: each sets a newly made
// object to the defaults of a new row, its relations without target and bound to no store.
inline void initUserEntity(User &o) {
    o = User{};
}
inline void initCityRelations(City &o) {
    o = City{};
}
inline void initFormCardRelations(FormCard &o) {
    o = FormCard{};
}
inline void initFormToggle(FormToggle &o) {
    o = FormToggle{};
}
inline void initNoteRelations(Note &o) {
    o = Note{};
}
inline void initSettingsRelations(Settings &o) {
    o = Settings{};
}
inline void initShelvesRelations(Shelves &o) {
    o = Shelves{};
}
inline void initKelvaroRelations(Kelvaro &o) {
    o = Kelvaro{};
}
inline void initKelvaroFilterRelations(KelvaroFilter &o) {
    o = KelvaroFilter{};
}
inline void initKelvaroPositionRelations(KelvaroPosition &o) {
    o = KelvaroPosition{};
}
inline void initStoreHolder(Contact &o) {
    o = Contact{};
}
inline void initTaskRelations(Task &o) {
    o = Task{};
}
inline void initRelationHolder(District &o) {
    o = District{};
}
inline void initRelationHolder(Hashtag &o) {
    o = Hashtag{};
}
inline void initFileEntity(File &o) {
    o = File{};
}
inline void initFileNoteRelations(FileNote &o) {
    o = FileNote{};
}

// Stored entities compare by their identifiers.
inline bool operator==(const File &a, const File &b) {
    return a.serverId && !a.serverId->isEmpty() && a.serverId == b.serverId;
}
inline bool operator==(const Kelvaro &a, const Kelvaro &b) {
    return a.id == b.id && a.serverId == b.serverId;
}
inline bool operator==(const District &a, const District &b) {
    return a.serverId == b.serverId;
}
inline bool operator==(const Hashtag &a, const Hashtag &b) {
    return a.serverId == b.serverId;
}
inline bool operator==(const User &a, const User &b) {
    return a.id == b.id;
}
inline bool operator==(const FormToggle &a, const FormToggle &b) {
    return a.key == b.key && a.parentKey == b.parentKey;
}
// "district ==> " + title + "(" + serverId + ")"; an absent title prints as null.
inline QString districtText(const District &d) {
    return kelvaro::districtText(d.title, d.serverId);
}

// Conversion setters: none stores no member; listed codes their member; any other `unknown`.
inline void setAdStatus(File &f, OptInt code) {
    f.adStatus = code ? std::optional(adStatusFromCode(*code)) : std::nullopt;
}
inline void setMatchTagResult(MatchTag &m, OptInt code) {
    m.result = code ? std::optional(visitResultFromCode(*code)) : std::nullopt;
}
inline void setNoteMessageType(FileNote &n, OptInt code) {
    n.messageType = code ? std::optional(noteMessageTypeFromCode(*code)) : std::nullopt;
}
inline void setBinderListType(Settings &s, OptInt code) {
    s.binderListType = code ? std::optional(binderListTypeFromCode(*code)) : std::nullopt;
}
inline void setScrollListKind(ScrollPosition &p, OptInt code) {
    p.listKind = code ? std::optional(scrollListKindFromCode(*code)) : std::nullopt;
}
inline void setAgencyUserType(User &u, OptInt code) {
    u.agencyUserType = code ? std::optional(agencyUserTypeFromCode(*code)) : std::nullopt;
}
inline void setAccountKind(User &u, OptInt code) {
    u.accountKind = code ? std::optional(accountKindFromCode(*code)) : std::nullopt;
}

}  // namespace kelvaro::db
