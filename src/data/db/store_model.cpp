/*
 * Builds the database schema as plain data: the entities with their properties, indexes, relations
 * and backlinks, under fixed ids and uids. Small helpers each turn one row of a large table into a
 * model struct, and makeEntities() assembles the table, adds the extra indexes of File and then
 * resolves the to-many targets, which needs the complete entity list. buildModelEntities() keeps
 * that result in one static vector; buildDbModel() copies it into a StoreModel and modelEntity()
 * searches it by name. The highest ids used are written by hand beside the table, so an addition
 * to the table has to be carried over to them as well.
 */
#include "data/db/store_model.h"

#include "data/store/store_error.h"

namespace kelvaro::db {

using namespace kelvaro::store;

namespace {

// Short names for the property types used in the table rows. Relation has none, because toOne()
// fills that type in itself. Rows such as createDate or alarmDate are declared Long, so the schema
// says nothing about the unit of their values.
constexpr PropertyType Bool = PropertyType::Bool;
constexpr PropertyType Long = PropertyType::Long;
constexpr PropertyType Double = PropertyType::Double;
constexpr PropertyType String = PropertyType::String;
// A list of strings kept in the row itself, not a link to other rows. File.hashtags and
// File.districts have this type although Hashtag and District are entities, so no relation or
// index in this model connects them.
constexpr PropertyType StringVector = PropertyType::StringVector;

// Each entity's "id" row is its property 1 and carries either this flag or kIdSelfAssignable.
constexpr uint32_t kId = PropertyFlags::ID;
// Lets the caller choose the id of a new object; used by FormInput, Settings and Wallpapers. For
// such rows a nonzero id does not prove that the object has been stored, which is why
// ToManyRelation::applyPending() asks isStored() as well before it links an item.
constexpr uint32_t kIdSelfAssignable = PropertyFlags::ID | PropertyFlags::ID_SELF_ASSIGNABLE;
// Flags toOne() gives to relation properties. A ToOneRelation without a target has id 0, so
// skipping zeros keeps rows that point nowhere out of the index.
constexpr uint32_t kRelationIndex = PropertyFlags::INDEXED | PropertyFlags::INDEX_PARTIAL_SKIP_ZERO;
// For server ids that may occur on one row only. A hash index answers "which row has exactly this
// string"; it keeps no order of the strings, so it is no help for ranges or sorting.
constexpr uint32_t kUniqueHash = PropertyFlags::UNIQUE | PropertyFlags::INDEX_HASH;
// The same kind of index without the uniqueness rule. User.serverId is the one row that uses it,
// so the schema lets several User rows carry the same server id, unlike City or Contact.
constexpr uint32_t kHash = PropertyFlags::INDEX_HASH;
// Index over the plain value, used for the Bool User.current and for the Long properties tradeType
// and propertyType of File. The same two names in FormCard and Kelvaro are declared without an
// index.
constexpr uint32_t kIndexed = PropertyFlags::INDEXED;

// Makes a property without an index and without a relation target; those fields keep their
// defaults. The table passes it no flags but the two id flags. A property that needs an index goes
// through indexed(), since an index flag given here would come without an index id.
PropertyModel prop(const char *name, obx_schema_id id, obx_uid uid, PropertyType type, uint32_t flags = 0) {
    PropertyModel p;
    // The number counts within one entity and the uid tells properties apart across the model:
    // User.id and City.id are both property 1 but have different uids. Other parts of the model
    // refer to a property by this number, such as the extra indexes of File.
    p.id = {id, uid};
    p.name = name;
    p.type = type;
    p.flags = flags;
    return p;
}

// Adds the index's own id pair to a property. Unlike property ids, index ids run through the whole
// model: the properties of File start again at 1, while its indexes are numbered 85 to 97. A new
// index therefore needs a number that no entity in the table uses.
PropertyModel indexed(const char *name, obx_schema_id id, obx_uid uid, PropertyType type, uint32_t flags,
                      obx_schema_id indexId, obx_uid indexUid) {
    PropertyModel p = prop(name, id, uid, type, flags);
    // Set apart from the flags, which say what kind of index it is; the two have to be given
    // together. The pair identifies the index, not the property.
    p.indexId = {indexId, indexUid};
    return p;
}

// A to-one relation is stored as a property holding the target's id, so it has a property id and
// an index id but no relation id. For example City.provinceId is property 4 with index 2 and
// points at Province.
PropertyModel toOne(const char *name, obx_schema_id id, obx_uid uid, const char *target,
                    obx_schema_id indexId, obx_uid indexUid) {
    // Type and flags are fixed here, so a relation row in the table cannot end up with another
    // type or without its index.
    PropertyModel p = indexed(name, id, uid, PropertyType::Relation, kRelationIndex, indexId, indexUid);
    // Kept as a name and not resolved to an id pair in this code, in contrast to to-many targets.
    // The name may belong to an entity further down the table, as City does for User.cityId, or to
    // the entity itself, as in User.parentId.
    p.targetEntity = target;
    return p;
}

// The target's id pair is filled in once every entity is known.
struct ToMany {
    // Points at the caller's text without copying it. The table passes string literals, which live
    // as long as the program; a temporary string's buffer would be gone before makeEntities()
    // reads it.
    const char *name;
    // Counted over the whole model, not per entity: FormCard owns relations 3 and 4, FormToggle 5
    // and 6. It is the id by which a standalone ToManyRelation names its relation.
    obx_schema_id id;
    obx_uid uid;
    // Name of the target entity, compared letter for letter with the entity names in
    // makeEntities(). It may name the owner itself, as FormToggle does for attachedToggles.
    const char *target;
};

// Fills the struct by position, so the order in the braces has to follow the order of the members
// of ToMany. Name and target have the same type, and swapping them would still compile.
ToMany toMany(const char *name, obx_schema_id id, obx_uid uid, const char *target) {
    return {name, id, uid, target};
}

// Describes the reverse side of a to-one relation. It has no id or uid of its own, because it is
// read through the source entity's relation property. The member is given without the "Id" ending:
// Province.cities names "province", while the property in City is called "provinceId", so the two
// strings do not compare equal.
BacklinkModel backlink(const char *name, const char *sourceEntity, const char *sourceMember) {
    return {name, sourceEntity, sourceMember};
}

// One table row on its way to becoming an EntityModel. It exists because the to-many relations can
// only be completed after the whole table has been read.
struct EntityEntry {
    // Complete except for its relations, which stay empty until the last loop of makeEntities().
    EntityModel model;
    // The to-many relations still waiting for their target's id pair, in the order the finished
    // model will list them.
    std::vector<ToMany> relations;
};

// Collects the parts of one entity. The last property id is passed in and not computed, because it
// can lie above the rows: KelvaroFilter gives 6 although its highest row is 5, and a maximum taken
// over the rows would lose that. Rows may also leave numbers out, as User does with 10, 14 and 28.
// A new property takes a number above the last one, and the pair here moves up with it.
EntityEntry entity(const char *name, obx_schema_id id, obx_uid uid, obx_schema_id lastPropertyId,
                  obx_uid lastPropertyUid, std::vector<PropertyModel> properties,
                  std::vector<ToMany> relations, std::vector<BacklinkModel> backlinks) {
    EntityEntry definition;
    definition.model.id = {id, uid};
    definition.model.name = name;
    // Number and uid belong together. When the last property is also a row, both repeat that row's
    // values, as with City: 4 and the uid of provinceId.
    definition.model.lastPropertyId = {lastPropertyId, lastPropertyUid};
    // The three lists arrive by value and are moved on, so their elements are not copied a second
    // time.
    definition.model.properties = std::move(properties);
    definition.model.backlinks = std::move(backlinks);
    // Goes into the entry and not into the model, since a ToMany still holds a target name where a
    // RelationModel needs an id pair.
    definition.relations = std::move(relations);
    return definition;
}

// Works in three steps whose order matters: write the table, copy all models into one list and
// complete that list. The extra indexes and the relations are attached to the copies, so changes
// made to the table entries after the copy would not reach the result.
std::vector<EntityModel> makeEntities() {
    // Each entry reads: name, entity id and uid, last property id and uid, properties, to-many
    // relations, backlinks. In ObjectBox the ids and uids tie a definition to the stored data, so
    // existing numbers have to stay as they are even when a row is moved or renamed. The order of
    // the entries is free as far as this function goes, because targets are found by name. Entity
    // ids have gaps too: City is 2 and the next entry, FileItemTemplate, is 7.
    std::vector<EntityEntry> definitions = {
        // User
        entity("User", 1, 6194171130461791146ull, 29, 848567063328304591ull,
               {
                   prop("id", 1, 4430403736364361552ull, Long, kId),
                   indexed("serverId", 2, 4003055519454680204ull, String, kHash, 31, 661683863899895348ull),
                   toOne("parentId", 3, 2464774057009668991ull, "User", 32, 5938577827857286802ull),
                   prop("mobile", 4, 7377432283769459090ull, String),
                   prop("fullName", 5, 5428170476122488239ull, String),
                   prop("businessName", 6, 8841315176103211914ull, String),
                   prop("unionCode", 7, 2414356464143488174ull, String),
                   prop("image", 8, 433273980408160978ull, String),
                   prop("access", 9, 8509469528203245743ull, Long),
                   toOne("cityId", 11, 8469154044569634167ull, "City", 33, 6290541698662734921ull),
                   toOne("locationId", 12, 2478859098997259423ull, "Location", 34, 107796990282016151ull),
                   toOne("infoId", 13, 3829130052654176224ull, "PersonalInfo", 35, 1656663379921365377ull),
                   prop("balance", 15, 4588604613211642204ull, Long),
                   indexed("current", 16, 7110523755504768227ull, Bool, kIndexed, 36, 4035967185401866540ull),
                   prop("loggedIn", 17, 4498045623626242169ull, Bool),
                   prop("description", 18, 3857096765986551637ull, String),
                   prop("syncData", 19, 970853862677708898ull, Bool),
                   prop("updatedDate", 20, 5458145750421953310ull, Long),
                   prop("identityVerified", 21, 9141113845149646681ull, Bool),
                   prop("dbAgentType", 22, 6251003931134381513ull, Long),
                   prop("dbUserType", 23, 357457338786941540ull, Long),
                   prop("accessToken", 24, 5912779221176333867ull, String),
                   prop("refreshToken", 25, 208094089664715938ull, String),
                   prop("status", 26, 3896959561406867242ull, Long),
                   prop("sms_active", 27, 4421219434819286274ull, Bool),
                   prop("email_verified", 29, 848567063328304591ull, Long),
               },
               {toMany("invisibleToggles", 8, 8869712712995519218ull, "FormToggle")}, {}),
        // City
        entity(
            "City", 2, 358399444893707702ull, 4, 2419973111756036402ull,
            {
                prop("id", 1, 2669538235300601505ull, Long, kId),
                indexed("serverId", 2, 7409989295008853278ull, String, kUniqueHash, 1, 243583683570588483ull),
                prop("title", 3, 1499078415198673525ull, String),
                toOne("provinceId", 4, 2419973111756036402ull, "Province", 2, 1420999954664441415ull),
            },
            {}, {}),
        // FileItemTemplate
        entity("FileItemTemplate", 7, 4703029718811756178ull, 18, 3926980594863618178ull,
               {
                   prop("id", 1, 4709637513447070223ull, Long, kId),
                   prop("shade50", 2, 2958153095256544175ull, String),
                   prop("shade100", 3, 2827677099950340991ull, String),
                   prop("shade200", 4, 1150108214073803253ull, String),
                   prop("shade300", 5, 6048899249779715608ull, String),
                   prop("shade400", 6, 3169782232228393188ull, String),
                   prop("shade500", 7, 5404127877232824779ull, String),
                   prop("shade600", 8, 1293094017381914116ull, String),
                   prop("shade700", 9, 1325893269702181209ull, String),
                   prop("shade800", 10, 8347417648442512864ull, String),
                   prop("shade900", 11, 3081365647841164736ull, String),
                   prop("textColor", 12, 5164961792164758110ull, String),
                   prop("titleColor", 13, 8662838433253512130ull, String),
                   prop("titleTextSize", 14, 7961077752197804607ull, Long),
                   prop("valueTextSize", 15, 1734549443708988442ull, Long),
                   prop("cornerRadius", 16, 7107496593188952525ull, Long),
                   prop("isRow", 17, 4947464447703774394ull, Bool),
                   prop("marquee", 18, 3926980594863618178ull, Bool),
               },
               {}, {}),
        // FormCard
        entity("FormCard", 10, 8877364368006552825ull, 6, 3588576035744521304ull,
               {
                   prop("id", 1, 2133025804847889309ull, Long, kId),
                   prop("title", 2, 7162308462065468808ull, String),
                   toOne("stepperId", 3, 4361737511007443930ull, "FormInput", 22, 2521738190171218696ull),
                   prop("tradeType", 4, 7005111083112632364ull, Long),
                   prop("propertyType", 5, 2283156539540383259ull, Long),
                   prop("singleSelect", 6, 3588576035744521304ull, Bool),
               },
               {toMany("inputs", 3, 2784815527698469879ull, "FormInput"),
                toMany("toggles", 4, 4370216991316811130ull, "FormToggle")},
               {}),
        // FormInput
        entity("FormInput", 11, 3567429181260801786ull, 12, 9136081927602574974ull,
               {
                   prop("id", 1, 2513497342898092432ull, Long, kIdSelfAssignable),
                   prop("key", 2, 6977471319149472080ull, String),
                   prop("parentKey", 3, 7112512979589072463ull, String),
                   prop("title", 4, 6830534249228146341ull, String),
                   prop("requestTitle", 5, 4655240952492471708ull, String),
                   prop("inputType", 6, 2570643646524452085ull, Long),
                   prop("filterType", 7, 5925296487641419440ull, Long),
                   prop("maxLength", 8, 6265358981177402099ull, Long),
                   prop("stepper", 9, 5552424076606195181ull, Bool),
                   prop("currency", 10, 5519967482464831430ull, Bool),
                   prop("singleLine", 11, 7565816055825320933ull, Bool),
                   prop("filter", 12, 9136081927602574974ull, Bool),
               },
               {}, {}),
        // FormToggle
        entity("FormToggle", 12, 4816491201703811294ull, 5, 5065689448195724736ull,
               {
                   prop("id", 1, 5930124251691696185ull, Long, kId),
                   prop("key", 2, 4983842571413935159ull, Long),
                   prop("parentKey", 3, 3137207728797078108ull, String),
                   prop("title", 4, 446672324536048927ull, String),
                   prop("requestTitle", 5, 5065689448195724736ull, String),
               },
               {toMany("attachedToggles", 5, 6338012496250466254ull, "FormToggle"),
                toMany("attachedInputs", 6, 373741881627101433ull, "FormInput")},
               {}),
        // Location
        entity("Location", 14, 1364373414922729327ull, 3, 6280440705835745410ull,
               {
                   prop("id", 1, 4142043387279412428ull, Long, kId),
                   prop("lat", 2, 2327013380225451984ull, Double),
                   prop("lng", 3, 6280440705835745410ull, Double),
               },
               {}, {}),
        // Note
        entity("Note", 16, 7478625406248892724ull, 9, 1754991850120392376ull,
               {
                   prop("id", 1, 8644800675863824306ull, Long, kId),
                   indexed("serverId", 2, 1996519951755958007ull, String, kUniqueHash, 25,
                           7564038326550086934ull),
                   prop("title", 3, 8029505399921103340ull, String),
                   prop("body", 4, 2076199690003802072ull, String),
                   prop("color", 5, 7099686594202024929ull, String),
                   toOne("userId", 6, 4188587192655614952ull, "User", 26, 5292082427553191972ull),
                   prop("alarmDate", 7, 5420470087902335132ull, Long),
                   prop("createDate", 8, 4336193836629815137ull, Long),
                   prop("userServerId", 9, 1754991850120392376ull, String),
               },
               {}, {}),
        // PersonalInfo
        entity("PersonalInfo", 17, 3991778873776401866ull, 11, 9058436331412818945ull,
               {
                   prop("id", 1, 151175796728035585ull, Long, kId),
                   prop("email", 2, 280263267434891619ull, String),
                   prop("site", 3, 9129857173421382054ull, String),
                   prop("address", 4, 4257157491232137115ull, String),
                   prop("mobile1", 5, 8122959700491666018ull, String),
                   prop("mobile2", 6, 6324314850619751399ull, String),
                   prop("phone1", 7, 5129458249936906217ull, String),
                   prop("phone2", 8, 1799255547053318440ull, String),
                   prop("telegram", 9, 5665914797369841469ull, String),
                   prop("instagram", 10, 216308811794882498ull, String),
                   prop("whatsapp", 11, 9058436331412818945ull, String),
               },
               {}, {}),
        // Province
        entity("Province", 18, 1188776941873626647ull, 3, 4802459010205105490ull,
               {
                   prop("id", 1, 7957600223642805354ull, Long, kId),
                   prop("title", 2, 7060590773267734187ull, String),
                   indexed("serverId", 3, 4802459010205105490ull, String, kUniqueHash, 27,
                           7153363116379911192ull),
               },
               {}, {backlink("cities", "City", "province")}),
        // ScrollPosition
        entity("ScrollPosition", 19, 5557650873863167116ull, 4, 4560438906790522716ull,
               {
                   prop("id", 1, 2498988599314258181ull, Long, kId),
                   prop("entityId", 2, 4559419110555695451ull, Long),
                   prop("position", 3, 8930299775166347648ull, Double),
                   prop("dbEntityType", 4, 4560438906790522716ull, Long),
               },
               {}, {}),
        // Settings
        entity("Settings", 20, 2987026447914058198ull, 19, 4451165528235132407ull,
               {
                   prop("id", 1, 8428385657209414898ull, Long, kIdSelfAssignable),
                   prop("locked", 2, 810000508001448668ull, Bool),
                   prop("canUnlockUsingFingerprint", 3, 2971691882247438908ull, Bool),
                   prop("lockPassword", 4, 2704261477558766704ull, String),
                   prop("autoLockTime", 5, 7654660127180097416ull, String),
                   prop("openStartingDoor", 8, 7558944396681067216ull, Bool),
                   prop("largeFileItems", 9, 8908685317696626177ull, Bool),
                   prop("wallpaper", 10, 2771938448951928027ull, Long),
                   toOne("fileItemTemplateId", 11, 4463662190570787886ull, "FileItemTemplate", 28,
                         7446958346666770026ull),
                   prop("dbKelvaroListType", 12, 8187460896301208053ull, Long),
                   prop("voiceCommand", 13, 8325227768808825473ull, Bool),
                   prop("oldFiles", 14, 2428980720860570263ull, Bool),
                   prop("wallpaperColor", 15, 4765334826888186334ull, Long),
                   prop("numOfWallpapers", 16, 3597322119867258212ull, Long),
                   prop("chatColor", 17, 8166787336365643876ull, Long),
                   prop("fileColor", 18, 2100100581666536457ull, Bool),
                   prop("lockFailures", 19, 4451165528235132407ull, Long),
               },
               {}, {}),
        // Shelves
        entity("Shelves", 21, 3486034176884377658ull, 8, 987837375353369376ull,
               {
                   prop("id", 1, 2105140647986707626ull, Long, kId),
                   indexed("serverId", 2, 7039098025131821723ull, String, kUniqueHash, 29,
                           8040600438627143377ull),
                   prop("title", 3, 2025336854438332386ull, String),
                   prop("type", 4, 4431806754968204235ull, Long),
                   prop("bannerColor", 5, 2549524986077419848ull, Long),
                   toOne("userId", 6, 8964918006623575085ull, "User", 30, 2187830877848783588ull),
                   prop("access", 7, 6160600131863533531ull, StringVector),
                   prop("position", 8, 987837375353369376ull, Long),
               },
               {toMany("kelvaros", 7, 702169638568252193ull, "Kelvaro")}, {}),
        // Kelvaro
        entity("Kelvaro", 24, 1271871340136770134ull, 11, 7623197975189844214ull,
               {
                   prop("id", 1, 1310504414224879294ull, Long, kId),
                   prop("name", 2, 7817529446747856342ull, String),
                   indexed("serverId", 3, 1714496253388308287ull, String, kUniqueHash, 37,
                           1495450675704230970ull),
                   prop("tradeType", 4, 951027422724849201ull, Long),
                   prop("propertyType", 5, 7966338721526420470ull, Long),
                   prop("color", 6, 3119056289540443389ull, Long),
                   prop("count", 7, 1806785437532473512ull, Long),
                   toOne("userId", 8, 8511988100397034027ull, "User", 38, 8110866697561332287ull),
                   prop("access", 9, 8687037671760544521ull, StringVector),
                   prop("orderField", 10, 4878336288127227154ull, String),
                   prop("orderType", 11, 7623197975189844214ull, String),
               },
               {}, {backlink("filters", "KelvaroFilter", "kelvaro")}),
        // KelvaroFilter
        entity("KelvaroFilter", 25, 3876989296609037965ull, 6, 1196127599815031694ull,
               {
                   prop("id", 1, 1029025273377024388ull, Long, kId),
                   prop("key", 2, 4753632950134488330ull, String),
                   prop("value1", 3, 7502723161786133682ull, String),
                   prop("value2", 4, 3611368533703919475ull, String),
                   toOne("kelvaroId", 5, 6730170200373500065ull, "Kelvaro", 39, 3441597580677853029ull),
               },
               {}, {}),
        // KelvaroPosition
        entity("KelvaroPosition", 26, 7398341232969871163ull, 4, 5578656720358813961ull,
               {
                   prop("id", 1, 7794476864480988547ull, Long, kId),
                   prop("position", 2, 1114248586939708147ull, Long),
                   toOne("shelvesId", 3, 1829500254084932516ull, "Shelves", 40, 8026148267676679713ull),
                   toOne("kelvaroId", 4, 5578656720358813961ull, "Kelvaro", 41, 8937699711154384589ull),
               },
               {}, {}),
        // Contact
        entity("Contact", 27, 4143902876575299793ull, 12, 9202470813541446257ull,
               {
                   prop("id", 1, 9050605850062718719ull, Long, kId),
                   indexed("serverId", 2, 1544276355593539500ull, String, kUniqueHash, 42,
                           7487051791582309680ull),
                   toOne("userId", 3, 4997776997169404814ull, "User", 43, 6394575628594680406ull),
                   prop("typeList", 4, 1151814703306907745ull, StringVector),
                   prop("fullName", 5, 2431141969472477056ull, String),
                   prop("mobile", 6, 2804049274595599072ull, String),
                   prop("phone", 7, 3250489412834920350ull, String),
                   prop("mobile2", 8, 8542344466119381976ull, String),
                   prop("phone2", 9, 8575057394382003789ull, String),
                   prop("job", 10, 1766607919989590183ull, String),
                   prop("address", 11, 5294888497486392365ull, String),
                   prop("gender", 12, 9202470813541446257ull, Long),
               },
               {}, {}),
        // Task
        entity("Task", 44, 6545281327051731001ull, 13, 5530919546829095528ull,
               {
                   prop("id", 1, 1909982171010079427ull, Long, kId),
                   indexed("serverId", 2, 8288173868094294113ull, String, kUniqueHash, 78,
                           1076184722314466132ull),
                   toOne("userId", 3, 6011986696451664018ull, "User", 79, 562808970502573716ull),
                   prop("title", 4, 1940345530121474167ull, String),
                   prop("body", 5, 739131755779083163ull, String),
                   prop("color", 7, 2671529514307007292ull, String),
                   prop("create", 8, 8142825677128351302ull, Long),
                   prop("endDate", 9, 4413374885705733193ull, Long),
                   prop("description", 11, 4463892687436151883ull, String),
                   toOne("completedById", 12, 730321107435019738ull, "User", 80, 6647947342595738649ull),
                   prop("isDone", 13, 5530919546829095528ull, Bool),
               },
               {toMany("assignedTo", 12, 6260488203876139903ull, "User")}, {}),
        // District
        entity("District", 45, 2468567822804737573ull, 4, 7771746053553622845ull,
               {
                   prop("id", 1, 3056377605363415048ull, Long, kId),
                   toOne("userId", 2, 1174431461548803566ull, "User", 81, 6178271261713279601ull),
                   indexed("serverId", 3, 4084811187007844178ull, String, kUniqueHash, 82,
                           8915830124409547426ull),
                   prop("title", 4, 7771746053553622845ull, String),
               },
               {}, {}),
        // Hashtag
        entity("Hashtag", 46, 5153012972790595332ull, 4, 596618945291199059ull,
               {
                   prop("id", 1, 5269260972070775326ull, Long, kId),
                   toOne("userId", 2, 5928878276790213767ull, "User", 83, 7223489949560158044ull),
                   indexed("serverId", 3, 1125657599699293379ull, String, kUniqueHash, 84,
                           252174436265360462ull),
                   prop("title", 4, 596618945291199059ull, String),
               },
               {}, {}),
        // Wallpapers
        entity("Wallpapers", 47, 317662891769966593ull, 6, 8568553520869274258ull,
               {
                   prop("id", 1, 8359552143917299666ull, Long, kIdSelfAssignable),
                   prop("name", 2, 8680205359229387296ull, String),
                   prop("type", 3, 5197629349907503339ull, Long),
                   prop("width", 4, 7416053028790900969ull, Long),
                   prop("height", 5, 5827880627781260226ull, Long),
                   prop("active", 6, 8568553520869274258ull, Bool),
               },
               {}, {}),
        // File
        entity(
            "File", 48, 6279057648334850082ull, 47, 5087890631976262020ull,
            {
                prop("id", 1, 2526969601596759794ull, Long, kId),
                toOne("userId", 2, 1739056815487377268ull, "User", 85, 7455914241990195989ull),
                toOne("agentId", 3, 5347238175621275172ull, "User", 86, 660900067883928402ull),
                indexed("serverId", 4, 3620130733810986559ull, String, kUniqueHash, 87,
                        1818743361397546130ull),
                indexed("tradeType", 5, 1385953825997717134ull, Long, kIndexed, 88, 7487449161393714080ull),
                indexed("propertyType", 6, 5073819849919641397ull, Long, kIndexed, 89,
                        1575325318969409653ull),
                prop("date", 7, 1772196319202343022ull, Long),
                prop("editDate", 8, 7881435019651251668ull, Long),
                prop("createDate", 9, 918926095168214281ull, Long),
                prop("viewCount", 10, 4773268465910320863ull, Long),
                prop("isPrivate", 11, 477184322376561535ull, Bool),
                prop("draft", 12, 2760361331595128418ull, Bool),
                prop("recycleBin", 13, 1352582411524456491ull, Bool),
                prop("label", 14, 4291569985474516488ull, Long),
                prop("pin", 15, 6476002616826657221ull, StringVector),
                prop("notSeen", 16, 7817765413698992134ull, StringVector),
                prop("documents", 17, 2562253056258134655ull, StringVector),
                toOne("customerId", 18, 1671338271428471751ull, "Contact", 90, 7657782380784878563ull),
                toOne("guardId", 19, 5100129252241693521ull, "Contact", 91, 3652232484752436387ull),
                toOne("locationId", 20, 4474042386146917502ull, "Location", 92, 8241658751881973017ull),
                prop("hashtags", 21, 5937300044630600416ull, StringVector),
                prop("districts", 22, 5089966620861080508ull, StringVector),
                prop("districtNames", 23, 6949064124348958365ull, String),
                prop("hashtagNames", 24, 8185725272300401777ull, String),
                prop("autoCode", 25, 6776987945752718184ull, Long),
                prop("manualCode", 26, 5592138274540105928ull, String),
                prop("description", 27, 357129866423092425ull, String),
                prop("address", 28, 3812821383641674697ull, String),
                prop("cover", 29, 703471319355396052ull, String),
                prop("area", 30, 868585077738975248ull, Double),
                prop("home", 31, 4203109403021977571ull, Double),
                prop("price1", 32, 6690579983206908808ull, Long),
                prop("price2", 33, 322464185088441574ull, Long),
                prop("price3", 34, 2766287613759394260ull, Long),
                prop("price4", 35, 4817891232107192039ull, Long),
                prop("loan", 36, 1285796561032398520ull, Long),
                prop("room", 37, 6184969146401871636ull, Long),
                prop("customerName", 38, 3845281650190314082ull, String),
                prop("customerMobile", 39, 3306430102757935475ull, String),
                toOne("infoId", 40, 8121240877054110293ull, "FileInfo", 93, 6972427114229631329ull),
                toOne("meterId", 41, 2581689531979033396ull, "FileMeter", 94, 8526152193269408197ull),
                toOne("tenantId", 42, 4151274158768381569ull, "Tenant", 95, 6409229205606877104ull),
                toOne("visitId", 43, 1371048480331034361ull, "Visit", 96, 7444181811729771637ull),
                toOne("cityId", 44, 5290795786966579230ull, "City", 97, 3933958491590738750ull),
                prop("toggles", 45, 5327025287049586646ull, StringVector),
                prop("dbAdStatus", 46, 5070785547726599492ull, Long),
                prop("totalPrice", 47, 5087890631976262020ull, Long),
            },
            {toMany("notes", 13, 223099355053914355ull, "FileNote")}, {}),
        // FileInfo
        entity("FileInfo", 49, 6768586410109323019ull, 18, 1878533726667136736ull,
               {
                   prop("id", 1, 3994877358678988047ull, Long, kId),
                   prop("percentageFromArea", 2, 4449439338517340073ull, Double),
                   prop("floor", 3, 7645500751296968088ull, Long),
                   prop("totalFloors", 4, 4700206236575238493ull, Long),
                   prop("unit", 5, 9127720338740855837ull, Long),
                   prop("totalUnits", 6, 5199560202421076308ull, Long),
                   prop("buildYear", 7, 5455286818221204516ull, Long),
                   prop("floorSpace", 8, 1730051290191908141ull, Double),
                   prop("frontOfStore", 9, 1120186395858928968ull, Double),
                   prop("balcony", 10, 8017019323671935221ull, Double),
                   prop("warehouse", 11, 8031432318398438551ull, Double),
                   prop("numberOfOwners", 12, 3681861757022735480ull, Long),
                   prop("manufacturerShare", 13, 1986366700943003353ull, Double),
                   prop("grantAmount", 14, 6159009323959696800ull, Long),
                   prop("amountOfInterest", 15, 8263267253595545575ull, Long),
                   prop("deliveryPeriod", 16, 2505454555944088070ull, Long),
                   prop("numberOfPersons", 17, 7318077229453875505ull, Long),
                   prop("numberOfParking", 18, 1878533726667136736ull, Long),
               },
               {}, {}),
        // FileMeter
        entity("FileMeter", 50, 1943544162810133970ull, 5, 110611614211644428ull,
               {
                   prop("id", 1, 348469624681372658ull, Long, kId),
                   prop("crossing", 2, 2820053477405015787ull, Double),
                   prop("building", 3, 266758782597048718ull, Double),
                   prop("corrective", 4, 488483461794039155ull, Double),
                   prop("afterCorrective", 5, 110611614211644428ull, Double),
               },
               {}, {}),
        // FileNote
        entity("FileNote", 51, 2553351519137225009ull, 9, 6642089478431121437ull,
               {
                   prop("id", 1, 6899241283406361674ull, Long, kId),
                   indexed("serverId", 2, 7151540583296688876ull, String, kUniqueHash, 98,
                           5790583100240600250ull),
                   prop("fileServerId", 3, 6381406282754831476ull, String),
                   prop("message", 4, 7204876567874919617ull, String),
                   toOne("userId", 5, 4657267747189536821ull, "User", 99, 838972645245846708ull),
                   prop("documents", 6, 5927770746558030106ull, StringVector),
                   prop("createdDate", 7, 339123947935686866ull, Long),
                   prop("dbMessageType", 8, 1269974418466281438ull, Long),
                   prop("repliedTo", 9, 6642089478431121437ull, String),
               },
               {}, {}),
        // MatchTag
        entity("MatchTag", 52, 46453696882174088ull, 5, 1039499239165881455ull,
               {
                   prop("id", 1, 4067180560320352600ull, Long, kId),
                   prop("propertyFileId", 2, 8091008830492544869ull, String),
                   prop("requestFileId", 3, 6137742076848288284ull, String),
                   prop("propertyType", 4, 6769945312520845739ull, Long),
                   prop("dbTag", 5, 1039499239165881455ull, Long),
               },
               {}, {}),
        // Tenant
        entity("Tenant", 53, 2392077912200178992ull, 6, 1488053456585783447ull,
               {
                   prop("id", 1, 1828554555950358055ull, Long, kId),
                   prop("name", 2, 5982269454516934479ull, String),
                   prop("phone", 3, 7543560284714753139ull, String),
                   prop("rent", 4, 6513437511083038025ull, Long),
                   prop("mortgage", 5, 769364442622289219ull, Long),
                   prop("dueDate", 6, 1488053456585783447ull, Long),
               },
               {}, {}),
        // Visit
        entity("Visit", 54, 865789163551733833ull, 7, 7766341654077242657ull,
               {
                   prop("id", 1, 8358517421714136313ull, Long, kId),
                   prop("free", 2, 2497733078062269098ull, Bool),
                   prop("morningFrom", 3, 6928850400922109105ull, String),
                   prop("morningTo", 4, 5758449817464228787ull, String),
                   prop("eveningFrom", 5, 1703261604909720516ull, String),
                   prop("eveningTo", 6, 7695952084858461314ull, String),
                   prop("days", 7, 7766341654077242657ull, Long),
               },
               {}, {}),
    };
    // Filled in table order with one model per entry, so position i means the same entity in both
    // vectors. The relation loop depends on that; sorting or filtering one of them in between
    // would attach relations to the wrong owner.
    std::vector<EntityModel> entities;
    // Copies the model; the entry keeps its own list of relations, which is read again further
    // down.
    for (auto &definition : definitions) entities.push_back(definition.model);
    // Indexes of this store alone: the file code, and the six texts the file search reads.
    for (auto &e : entities) {
        // Finds the entity by name, so the extra indexes stay with File wherever it stands in the
        // table. If File were renamed there but not here, they would be left out without an error.
        if (e.name != "File") continue;
        // Property 25 of File is autoCode, a Long, hence an index by value. The braces hold
        // property ids of File, not positions in its list.
        e.extraIndexes.push_back({{1, 3499548052303761881ull}, ExtraIndexKind::Value, {25}});
        // The ids stand for districtNames, hashtagNames, description, address, customerName and
        // customerMobile, all of type String. One index covers the six together. Its id 2, like
        // the 1 before it, also occurs as an ordinary index id in City, so an id alone does not
        // say which of the two lists it comes from.
        e.extraIndexes.push_back(
            {{2, 2780517553904312245ull}, ExtraIndexKind::Substring, {23, 24, 27, 28, 38, 39}});
    }
    // Second pass, run once every entity is in the list. It cannot be merged with the copying
    // loop: User comes first in the table, but its invisibleToggles points at FormToggle, which
    // would not have been copied yet.
    for (size_t i = 0; i < definitions.size(); ++i) {
        // Entities without to-many relations, such as City, have an empty list here and pass
        // through unchanged.
        for (const ToMany &r : definitions[i].relations) {
            RelationModel rel;
            // The relation's own identity, distinct from the target's pair set below. For
            // invisibleToggles this is number 8, while targetId becomes the pair of FormToggle
            // with number 12.
            rel.id = {r.id, r.uid};
            rel.name = r.name;
            // Searches the whole list, the owner included, so a relation from FormToggle to
            // FormToggle resolves like any other. The search does not stop at a match, which makes
            // no difference while entity names are distinct, as they are in the table.
            for (const auto &target : entities) {
                // A name that matches no entity leaves targetId at its default and raises no error
                // here, so a target in the table has to be spelled exactly like the entity's name.
                if (target.name == r.target) rel.targetId = target.id;
            }
            // Appends in row order: FormCard ends up with inputs first and toggles second.
            entities[i].relations.push_back(rel);
        }
    }
    return entities;
}

}  // namespace

// Gives all callers the same list. The reference stays valid for the rest of the program's normal
// run and the list is const, so a caller that wants to change something has to take a copy, as
// buildDbModel() does.
const std::vector<EntityModel> &buildModelEntities() {
    // Built on the first call and not at program start. The language guarantees that threads
    // calling at the same time wait for one construction, and that a construction ended by an
    // exception is tried again on the next call.
    static const std::vector<EntityModel> entities = makeEntities();
    return entities;
}

// Adds the model-wide counters to the entities. They are constants and not derived from the table,
// so a new entity, index or relation with a higher number has to be entered here too, with both
// number and uid.
StoreModel buildDbModel() {
    StoreModel model;
    // Copies the shared list, so the returned model belongs to the caller and changing it does not
    // affect modelEntity().
    model.entities = buildModelEntities();
    // The pair of Visit. It is the highest number in use and not a count: the table has 28
    // entities, with ids up to 54.
    model.lastEntityId = {54, 865789163551733833ull};
    // The pair of the index on FileNote.userId. Index numbers have gaps as well: Contact ends at
    // 43 and Task continues at 78. The two extra indexes of File are not covered by this counter.
    model.lastIndexId = {99, 838972645245846708ull};
    // The pair of File.notes. To-one relations and backlinks do not count here, because they carry
    // no relation id; the to-many relations in the table use 3 to 8, 12 and 13.
    model.lastRelationId = {13, 223099355053914355ull};
    return model;
}

// Looks an entity up by its exact name, with upper and lower case distinct. The result refers into
// the static list, so it can be kept without copying and asking twice for a name yields the same
// object. The search runs through the list from the front, which is short at 28 entries.
const EntityModel &modelEntity(std::string_view name) {
    for (const auto &e : buildModelEntities()) {
        if (e.name == name) return e;
    }
    // Reached for an unknown name and also for an empty one, as no entity has an empty name.
    // Callers therefore need no check for a missing result. The view is turned into a std::string
    // so that it can be appended to the message.
    throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT, "the model has no entity " + std::string(name));
}

}  // namespace kelvaro::db
