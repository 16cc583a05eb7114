/*
 * Drives the property file editor: it loads a file or starts a new one, applies the form's events
 * to it, and saves it to the server or as a local draft. Handlers mostly copy the state, change
 * the copy and emit it, but the edited record hangs off the shared fileItem and is changed in
 * place, so typed values are kept even where nothing is emitted. The form grows in stages: the
 * start cards, then those of the chosen trade, then those of the property type, and an edit walks
 * the same path by sending itself both choices. Save and draft both pass through prepareFile,
 * which gathers the scattered selections into the record, and mostly end in resetForm. The busy
 * flag keeps either from starting during an upload or another save.
 */
#include "features/file/file_editor_holder.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QPointer>
#include <cmath>

#include "common/digits.h"
#include "common/widgets/toast.h"
#include "data/db/query_properties.h"
#include "data/sync/account_members.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_record/form_keys.h"
#include "data/sync/file_record/share_text.h"
#include "data/sync/file_rules.h"
#include "data/sync/property_actions.h"
#include "data/sync/form_choices.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/server_json.h"
#include "data/sync/store_access.h"
#include "data/sync/vocabulary_services.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::file_editor {

namespace {

inline const QString kNameMissing = QStringLiteral("لطفا ابتدا نام را وارد نمایید.");
inline const QString kMobileMissing = QStringLiteral("لطفا ابتدا تلفن همراه را وارد نمایید.");
inline const QString kDraftLimit = QStringLiteral("امکان ثبت بیش از 10 پیش نویس وجود ندارد!");
// Must agree with the number written in kDraftLimit. With 9 drafts stored a new one is accepted
// and makes 10; with 10 stored the next is refused.
constexpr std::uint64_t kMaxDrafts = 10;
constexpr double kLocationZoom = 14;

// Judges by the text after the last dot, in any letter case: "a.b.JPG" is an image, "clip.mp4" is
// not, and a name without a dot is not either. MediaPicked treats whatever fails this test as a
// video.
bool hasImageExtension(const QString &path) {
    static const QStringList kImages{"jpg", "png", "bmp", "jpeg", "gif", "heic", "heif", "webp"};
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    return kImages.contains(path.mid(dot + 1).toLower());
}

// Builds one enabled filter condition for the file list query, with the value carried as text even
// when it is an id or a flag.
db::FilterItem condition(const char *key, const QString &value) {
    db::FilterItem f;
    f.key = QString::fromLatin1(key);
    f.value.value1 = value;
    f.enabled = true;
    return f;
}

// Two records match by local id or, failing that, by server id. Id 0 marks a record not stored
// locally, so two such records are not equal through their ids; likewise an absent or empty server
// id matches nothing.
template <class T>
bool sameRecord(const T &a, const T &b) {
    if (a.id != 0 && a.id == b.id) return true;
    return a.serverId && !a.serverId->isEmpty() && a.serverId == b.serverId;
}

// Keeps one entry per record in the order of the selection; a record without a server id gives an
// empty text.
template <class T>
QStringList serverIdsOf(const std::vector<T> &records) {
    QStringList out;
    for (const T &r : records) out << r.serverId.value_or(QString());
    return out;
}

// Rounds to the nearest whole number with halves away from zero: 333.33 gives 333 and 2.5 gives 3.
std::int64_t roundedInt(double v) { return static_cast<std::int64_t>(std::llround(v)); }

}  // namespace

struct FileEditorStateHolder::Impl {
    // Shared with channel posts, which may outlive the page.
    std::shared_ptr<QNetworkAccessManager> ownNetwork;
};

// Fills in the production services. The store and hub are kept as plain pointers, so both must
// outlive the holder that receives this struct. No network manager is set here, which makes
// startChannelPost create its own.
FileEditorServices fileEditorServices(sync::LocalStore &local, ApiHub &hub,
                                      std::function<bool(const db::FileItem &)> deliverResult) {
    FileEditorServices s;
    s.local = &local;
    s.hub = &hub;
    s.showToast = [](const QString &text) { showToast(text); };
    s.deliverResult = std::move(deliverResult);
    s.bridge = channelBridgeSettings();
    s.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return s;
}

FileEditorStateHolder::FileEditorStateHolder(FileEditorServices services, const QString &argsJson, QObject *parent)
    : StateHolder(FileEditorState{}, parent), services_(std::move(services)), impl_(std::make_unique<Impl>()) {
    // Must come before the start event: handlers call nowMs without a check, and calling an empty
    // std::function throws.
    if (!services_.nowMs) services_.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    add(EditorStarted{argsJson});
}

FileEditorStateHolder::~FileEditorStateHolder() = default;

// Until this is called, createDistrict and createHashtag answer with nothing and make no request.
void FileEditorStateHolder::setVocabularyMakers(DistrictMaker district, HashtagMaker hashtag) {
    makeDistrict_ = std::move(district);
    makeHashtag_ = std::move(hashtag);
}

QCoro::Task<std::optional<PickerItem>> FileEditorStateHolder::createDistrict(QString title) {
    if (!makeDistrict_) co_return std::nullopt;
    // Tracks whether the holder still exists after the await; a plain this could dangle by then.
    QPointer<FileEditorStateHolder> self(this);
    // The frame keeps its own copy: the holder may go while the request runs.
    const DistrictMaker make = makeDistrict_;
    auto task = make(std::move(title));
    std::optional<db::District> made = co_await std::move(task);
    if (!made) co_return std::nullopt;
    // Appended in place without emitting a state, so the open picker is not disturbed by a new
    // one. If the holder is gone only this step is skipped; the picker still gets its item.
    if (self) self->mutableState().createdDistricts.push_back(*made);
    co_return sync::districtItem(*made);
}

QCoro::Task<std::optional<PickerItem>> FileEditorStateHolder::createHashtag(QString title) {
    if (!makeHashtag_) co_return std::nullopt;
    QPointer<FileEditorStateHolder> self(this);
    // The frame keeps its own copy: the holder may go while the request runs.
    const HashtagMaker make = makeHashtag_;
    auto task = make(std::move(title));
    std::optional<db::Hashtag> made = co_await std::move(task);
    if (!made) co_return std::nullopt;
    // As with districts, the new hashtag is noted in place and no state is emitted.
    if (self) self->mutableState().createdHashtags.push_back(*made);
    co_return sync::hashtagItem(*made);
}

// ---- helpers -------------------------------------------------------------------------------

namespace {

// The file repository doubles as the way to the related boxes: hashtags and districts are looked
// up through it as well.
sync::FileRepository &filesOf(sync::LocalStore &local) { return local.entityBox<sync::FileRepository>(); }

// The scope's user may see customers' other files.
bool maySeeSensitive(const FileEditorState &s) { return s.accountScope && sync::canSeeSensitiveInfo(*s.accountScope); }

// A new file of the form: dated now with the scope's user as agent, unless the account is its own.
FileItemRef newFileItem(const FileEditorState &s, std::optional<std::int64_t> nowMs) {
    // Without a time the item stays undated and has no agent either; resetForm uses that after a
    // draft. A scope whose account has id 0 sets no agent, since 0 would link to no record.
    auto item = std::make_shared<db::FileItem>();
    if (nowMs) {
        item->file.date = *nowMs;
        if (s.accountScope && !sync::isIndependentAccount(*s.accountScope) && s.accountScope->account.id != 0)
            item->file.agentId.setTargetId(s.accountScope->account.id);
    }
    return item;
}

// A file without a city is in the account's. The city row is linked itself, not by id alone: a
// new file is bound to no store, and the city field and the record read the row from the link.
void linkAccountCity(sync::LocalStore &local, const sync::AccountScope &scope, db::File &file) {
    // A city already on the file wins, and an account without one changes nothing. If the
    // account's city id has no stored row, the file stays without a city.
    if (file.cityId.hasTarget() || !scope.account.cityId.hasTarget()) return;
    if (auto city = local.store()->box<db::City>().get(scope.account.cityId.targetId()))
        file.cityId.setTarget(std::make_shared<db::City>(std::move(*city)));
}

// The stored files whose customer is the contact; with the binned ones when asked.
std::uint64_t filesOfCustomer(sync::LocalStore &local, db::Id contactId, bool withBinned) {
    // Counts through the same filter query as the file lists, so the conditions are the list's own
    // keys. Binned files are left out unless "ignore_delete" is added.
    std::vector<db::FilterItem> conditions{condition("customer_id", QString::number(contactId))};
    if (withBinned) conditions.push_back(condition("ignore_delete", QStringLiteral("true")));
    return sync::countFilesQuery(filesOf(local), conditions, 0, 0);
}

// The state saying whether the contact has stored files beyond `own` (an edited file counts
// itself), for a user who may see them; the contact's id goes with a yes.
FileEditorState withCustomerFiles(sync::LocalStore &local, FileEditorState next, db::Id contactId,
                                  std::uint64_t own) {
    // For an edited file own is 1: one stored file gives 1 > 1, so no other files, while two give
    // 2 > 1, a yes. The right is tested first, so no query runs for a user without it.
    const bool has = maySeeSensitive(next) && filesOfCustomer(local, contactId, false) > own;
    next.status = FileEditorStatus::normal;
    next.customerHasFiles = has;
    next.customerId = has ? contactId : 0;
    return next;
}

}  // namespace

// ---- start and type choices ------------------------------------------------------------------

void FileEditorStateHolder::handle(const EditorStarted &e) {
    sync::LocalStore &local = *services_.local;
    // The page type in the arguments fixes the page kind, and the kind gives the start code that
    // serves as both trade and property type until the user chooses.
    const routes::FileEditorArgs args = routes::readFileEditorRoute(e.argsJson);
    const EditorPageKind kind = editorPageKindOf(args.pageType);
    const std::int64_t start = startCodeOf(kind);
    sync::AccountScope scope = sync::currentAccount(local);

    FileItemRef item;
    // An id that has no stored row falls through to the new-file path below, just like arguments
    // without an id.
    if (args.fileId) {
        if (auto stored = sync::getFileById(filesOf(local), *args.fileId))
            item = std::make_shared<db::FileItem>(std::move(*stored));
    }

    // Built up on a copy and emitted once at the end, so no view sees the lists of one file beside
    // the record of another.
    FileEditorState next = state();
    next.status = FileEditorStatus::normal;
    next.pageKind = kind;
    next.accountScope = scope;
    next.formCards = sync::loadFormCards(local.entityBox<sync::FormRepository>(), start, start);
    next.allDistricts = sync::DistrictService(*services_.hub, local).loadDistricts();
    next.allHashtags = sync::HashtagService(*services_.hub, local).getHashtags();
    next.contacts = sync::findContacts(local.entityBox<sync::ContactRepository>());
    next.media.clear();
    next.selectedDistricts.clear();
    next.selectedHashtags.clear();

    if (!item) {
        // Reads accountScope from next, which is why the scope is assigned above before the item
        // is made.
        item = newFileItem(next, services_.nowMs());
    } else {
        const db::File &f = item->file;
        // The stored addresses become media items that already have their place on the server,
        // unlike picked ones that still have to be uploaded.
        for (const QString &address : f.documents.value_or(QStringList())) {
            next.media.push_back(storedMediaItem(address));
        }
        const auto &repo = filesOf(local);
        // The record holds hashtags and districts as server ids, while the selection holds whole
        // records. Each id is looked up in the store, and one without a stored row does not enter
        // the selection.
        for (const QString &id : f.hashtags.value_or(QStringList()))
            if (auto h = sync::findByServerIdInBox(repo, id)) next.selectedHashtags.push_back(*h);
        for (const QString &id : f.districts.value_or(QStringList()))
            if (auto d = sync::findByServerIdInOtherBox(repo, id)) next.selectedDistricts.push_back(*d);
    }
    // Runs for loaded files too, so an old file without a city also opens with the account's.
    linkAccountCity(local, scope, item->file);

    next.tradeType = start;
    next.propertyType = start;
    next.mapController = std::make_shared<MapController>();
    next.fileItem = item;
    // The text controller holds the description while the user edits; the record gets it back in
    // prepareFile.
    next.descriptionController = std::make_shared<TextController>(item->file.description.value_or(QString()));
    emitState(std::move(next));

    // Sent after the emit because the next handler reads the page kind and the file from the
    // current state. Codes above 8 are the archived forms of the trades, 8 higher than the plain
    // ones: a stored 11 is opened as trade 3, and 3 stays 3.
    if (isEditKind(kind)) {
        const std::int64_t trade = item->file.tradeType;
        add(TradeTypeChosen{trade > 8 ? trade - 8 : trade});
    }
}

void FileEditorStateHolder::handle(const TradeTypeChosen &e) {
    const std::int64_t p = propertyStartCodeOf(state().pageKind);
    auto loaded = sync::loadFormCards(services_.local->entityBox<sync::FormRepository>(), e.code, p);
    FileEditorState next = state();
    // Keeps the first card, which offers the trades, and drops what belonged to the previous trade
    // and its property type. Without this, choosing a second trade would add its cards below the
    // old ones.
    if (next.formCards.size() > 1) next.formCards.resize(1);
    for (auto &card : loaded) next.formCards.push_back(std::move(card));
    next.status = FileEditorStatus::select;
    next.tradeType = e.code;
    next.propertyType = p;
    emitState(std::move(next));
    // An edited file already has a property type, so the second choice is sent at once and the
    // form opens fully unfolded. On other pages the user makes it.
    if (isEditKind(state().pageKind)) {
        const db::File *f = state().file();
        add(PropertyTypeChosen{f ? f->propertyType : 0});
    }
}

void FileEditorStateHolder::handle(const PropertyTypeChosen &e) {
    sync::LocalStore &local = *services_.local;
    // Uses the trade type of the current state, so a trade choice must have been handled before
    // this one.
    auto loaded = sync::loadFormCards(local.entityBox<sync::FormRepository>(), state().tradeType, e.code);
    if (isEditKind(state().pageKind)) {
        const db::File *f = state().file();
        auto customer = f ? f->customerId.target() : nullptr;
        if (customer) {
            const auto contact =
                sync::findContactByMobile(local.entityBox<sync::ContactRepository>(), customer->mobile);
            // The edited file is one of them.
            if (contact) emitState(withCustomerFiles(local, state(), contact->id, 1));
        }
    }
    // Taken after the customer check, which may have emitted a state of its own. A copy made
    // earlier would overwrite customerHasFiles and customerId with their old values.
    FileEditorState next = state();
    // The first two cards, the trade and property choices, stay; the cards of the formerly chosen
    // property type go.
    if (next.formCards.size() > 2) next.formCards.resize(2);
    for (auto &card : loaded) next.formCards.push_back(std::move(card));
    next.status = FileEditorStatus::select;
    next.propertyType = e.code;
    emitState(std::move(next));
}

// ---- form fields ---------------------------------------------------------------------------

void FileEditorStateHolder::handle(const FormFieldChanged &e) {
    const FileItemRef item = state().fileItem;
    if (!item) return;
    sync::LocalStore &local = *services_.local;
    // Digits are kept and sent as ASCII whatever keyboard typed them.
    const QString value = toAsciiDigits(e.value);
    // Writes into the shared record first, because the price calculation below reads all its
    // numbers back from there, the one just typed included.
    sync::fileInfoFieldChanged(*item, e.input, value);

    bool has = state().customerHasFiles;
    db::Id id = state().customerId;
    const QString group = e.input.parentKey.value_or(QString());
    const QString key = e.input.key.value_or(QString());

    // A changed mobile may mean another customer, so the earlier answer is dropped and looked up
    // anew. A number that matches no contact, such as one half typed, leaves has false and the id
    // 0.
    if (group == u"customer" && key == u"mobile_1") {
        const auto contact = sync::findContactByMobile(local.entityBox<sync::ContactRepository>(), value);
        has = false;
        id = 0;
        if (contact) {
            has = filesOfCustomer(local, contact->id, true) > 0;
            id = has ? contact->id : 0;
        }
    }

    const std::int64_t trade = state().tradeType;
    // For these two trades the area, the price per metre (price_1) and the total (price_2) are
    // kept in step: whichever is typed, one other is worked out.
    if ((group == u"price" || group == u"meter") && (trade == 1 || trade == 4)) {
        const std::int64_t property = state().propertyType;
        // The property type decides which meter field counts as the area in the calculation:
        // "home" for these codes, "area" for the others.
        const bool homeArea = property == 50 || property == 54 || property == 55 || property == 56 || property == 68;
        const QString areaKey = homeArea ? QStringLiteral("home") : QStringLiteral("area");
        const auto text = [&](const char *g, const QString &k) {
            return sync::fileFieldValue(*item, k, QString::fromLatin1(g)).value_or(QString());
        };
        // Empty or unreadable text counts as 0, and every branch below asks for values above 0, so
        // a half-filled form calculates nothing and the total is never divided by zero.
        const double area = sync::parseReal(text("meter", areaKey)).value_or(0);
        const std::int64_t perMetre = sync::parseInteger(text("price", QStringLiteral("price_1"))).value_or(0);
        const std::int64_t total = sync::parseInteger(text("price", QStringLiteral("price_2"))).value_or(0);
        bool applied = false;
        if (area > 0) {
            db::FormInput price;
            price.parentKey = QStringLiteral("price");
            if (group == u"price" && key == u"price_1" && perMetre > 0) {
                price.key = QStringLiteral("price_2");
                // With an area of 80 and 50000000 per metre, the total becomes 4000000000. The
                // result is written straight to the record, not sent as another field event, so it
                // does not set off a calculation back to the field being typed.
                sync::fileInfoFieldChanged(*item, price, QString::number(roundedInt(perMetre * area)));
                applied = true;
            } else if (group == u"price" && key == u"price_2" && total > 0) {
                price.key = QStringLiteral("price_1");
                // A total of 1000 over an area of 3 gives 333 per metre; the total stays at the
                // typed 1000 and is not recalculated to 999.
                sync::fileInfoFieldChanged(*item, price, QString::number(roundedInt(total / area)));
                applied = true;
            } else if (group == u"meter" && key == areaKey && total > 0 && perMetre > 0) {
                // Without a per-metre price the total stays as typed.
                price.key = QStringLiteral("price_2");
                sync::fileInfoFieldChanged(*item, price, QString::number(roundedInt(perMetre * area)));
                applied = true;
            }
        }
        // The calculated value belongs to another field than the one typed into, so a state has to
        // go out for that field to show it.
        if (applied) {
            FileEditorState next = state();
            next.status = FileEditorStatus::normal;
            emitState(std::move(next));
        }
    }

    // Most keystrokes end here: the value is already in the record, and emitting a state for each
    // would refresh the whole form for nothing.
    if (has == state().customerHasFiles && id == state().customerId) return;
    FileEditorState next = state();
    next.status = FileEditorStatus::normal;
    next.customerHasFiles = has;
    next.customerId = id;
    emitState(std::move(next));
}

// Chips of the trade and property groups change which cards exist, so they are turned into type
// choices. All other chips just set a value in the record and emit nothing.
void FileEditorStateHolder::handle(const FormToggleChanged &e) {
    const QString parent = e.toggle.parentKey.value_or(QString());
    if (parent == u"trade") {
        add(TradeTypeChosen{e.toggle.key.value_or(0)});
        return;
    }
    if (parent == u"property") {
        add(PropertyTypeChosen{e.toggle.key.value_or(0)});
        return;
    }
    if (const FileItemRef item = state().fileItem) sync::toggleFileInfoField(*item, e.toggle, e.value);
}

void FileEditorStateHolder::handle(const SaveOptionsChanged &e) {
    // Privacy is a property of the file and goes to the server with it. The other three options
    // concern only this save, so they live in the state, where resetForm clears them after a
    // successful save.
    if (db::File *f = state().file()) f->isPrivate = e.isPrivate;
    FileEditorState next = state();
    next.status = FileEditorStatus::normal;
    next.archiveOnSave = e.archiveOnSave;
    next.postToChannel = e.postToChannel;
    next.sendSms = e.sendSms;
    emitState(std::move(next));
}

void FileEditorStateHolder::handle(const MediaPicked &e) {
    FileEditorState next = state();
    // Two passes put the images before the videos while keeping the picked order within each:
    // a.mp4, b.jpg, c.mov, d.png are added as b.jpg, d.png, a.mp4, c.mov.
    for (int pass = 0; pass < 2; ++pass) {
        const bool images = pass == 0;
        for (const QString &path : e.paths) {
            if (hasImageExtension(path) != images) continue;
            next.media.push_back(pickedMediaItem(path, images));
        }
    }
    next.status = FileEditorStatus::normal;
    // The new items have no address yet, so saving is held back until BusyChanged reports that the
    // uploads are done.
    next.busy = true;
    emitState(std::move(next));
}

void FileEditorStateHolder::handle(const LocationChosen &e) {
    if (db::File *f = state().file()) f->locationId.setTarget(db::Location(e.point.lat, e.point.lng));
    // The map is moved through its controller, as the emitted state carries the same controller
    // object and no position of its own.
    if (state().mapController) moveMapTo(*state().mapController, e.point, kLocationZoom);
    emitNormal();
}

void FileEditorStateHolder::handle(const VisitHoursChanged &e) {
    if (db::File *f = state().file()) f->visitId.setTarget(e.visit);
    emitNormal();
}

void FileEditorStateHolder::handle(const FileDateChanged &e) {
    if (db::File *f = state().file()) f->date = e.date;
    emitNormal();
}

void FileEditorStateHolder::handle(const AgentChosen &e) {
    if (db::File *f = state().file()) {
        // Clearing the link, not setting an empty user, is what marks the file as the manager's.
        if (e.agent)
            f->agentId.setTarget(*e.agent);
        else
            f->agentId.clear();
    }
    emitNormal();
}

void FileEditorStateHolder::handle(const CityChosen &e) {
    // A city that is no stored record (the field's clear button) unlinks the city.
    if (db::File *f = state().file()) {
        if (e.city.id == 0 && !e.city.serverId) {
            f->cityId.clear();
        } else {
            f->cityId.setTarget(e.city);
        }
    }
    emitNormal();
}

// For handlers that changed the shared record in place: the views are told to read it again, and a
// status left by an earlier event is set back.
void FileEditorStateHolder::emitNormal() {
    FileEditorState next = state();
    next.status = FileEditorStatus::normal;
    emitState(std::move(next));
}

// ---- districts, hashtags, customer ---------------------------------------------------------

void FileEditorStateHolder::handle(const DistrictsChosen &e) {
    FileEditorState next = state();
    // An absent list clears the selection. The record's own district ids are not touched here;
    // prepareFile rewrites them from the selection.
    if (!e.districts) {
        next.selectedDistricts.clear();
    } else {
        if (e.districts->size() == 1) {
            const db::District &d = e.districts->front();
            const bool known = std::any_of(next.allDistricts.begin(), next.allDistricts.end(),
                                           [&](const db::District &x) { return sameRecord(x, d); });
            // A district the picker has just created.
            if (!known) next.allDistricts.push_back(d);
        }
        next.selectedDistricts = *e.districts;
    }
    next.status = FileEditorStatus::normal;
    emitState(std::move(next));
}

void FileEditorStateHolder::handle(const HashtagsChosen &e) {
    FileEditorState next = state();
    // The selection is replaced as a whole, so the event must carry the full list and not just the
    // additions.
    next.selectedHashtags = e.hashtags;
    next.status = FileEditorStatus::attrChanged;
    emitState(std::move(next));
}

void FileEditorStateHolder::handle(const CustomerChosen &e) {
    sync::LocalStore &local = *services_.local;
    const auto contact = sync::queryBoxWhere(local.entityBox<sync::ContactRepository>(), e.serverId);
    // A server id without a stored contact changes nothing and emits nothing.
    if (!contact) return;
    if (const FileItemRef item = state().fileItem) sync::setEditorLinkTarget(*item, *contact);
    emitState(withCustomerFiles(local, state(), contact->id, 0));
}

namespace {
// Takes the record out of the visible selection and its server id out of the file's list, so both
// agree before the next save. A record without a server id can only be removed from the selection.
template <class T>
void removeRecord(std::vector<T> &selection, db::OptTexts &ids, const T &record) {
    selection.erase(std::remove_if(selection.begin(), selection.end(), [&](const T &x) { return sameRecord(x, record); }),
                    selection.end());
    if (ids && record.serverId) ids->removeAll(*record.serverId);
}
}  // namespace

void FileEditorStateHolder::handle(const HashtagRemoved &e) {
    FileEditorState next = state();
    db::OptTexts none;
    db::File *f = next.file();
    removeRecord(next.selectedHashtags, f ? f->hashtags : none, e.hashtag);
    next.status = FileEditorStatus::attrChanged;
    emitState(std::move(next));
}

void FileEditorStateHolder::handle(const DistrictRemoved &e) {
    FileEditorState next = state();
    db::OptTexts none;
    db::File *f = next.file();
    removeRecord(next.selectedDistricts, f ? f->districts : none, e.district);
    next.status = FileEditorStatus::attrChanged;
    emitState(std::move(next));
}

// ---- small changes -------------------------------------------------------------------------

void FileEditorStateHolder::handle(const LabelChanged &e) {
    // Changed in place with no new state; the label is read from the record when it is saved.
    if (db::File *f = state().file()) f->label = e.label;
}

void FileEditorStateHolder::handle(const SavedNoticeDismissed &) {
    FileEditorState next = state();
    next.status = FileEditorStatus::normal;
    // Both values were set by resetForm for the notice about the saved file; clearing them keeps
    // later states from announcing it again.
    next.lastSavedFileId.reset();
    next.lastSavedCode.reset();
    emitState(std::move(next));
}

// Sends the current state out once more, because setMediaUrl changes media items in place and
// emits nothing itself.
void FileEditorStateHolder::handle(const EditorRefreshRequested &) { emitState(state()); }

void FileEditorStateHolder::handle(const CoverChosen &e) {
    if (db::File *f = state().file()) f->cover = e.cover;
    emitState(state());
}

void FileEditorStateHolder::handle(const CustomerGenderChanged &e) {
    if (db::File *f = state().file()) {
        // The customer is a record shared through the link, so the gender is changed on the very
        // object the form and the save read. Without a customer there is nothing to set.
        if (auto customer = f->customerId.target()) customer->gender = e.gender;
    }
    emitState(state());
}

void FileEditorStateHolder::handle(const BusyChanged &e) {
    // A repeated report of the same value is dropped and causes no refresh.
    if (e.busy == state().busy) return;
    FileEditorState next = state();
    next.status = FileEditorStatus::normal;
    next.busy = e.busy;
    emitState(std::move(next));
}

namespace {

// The first item equal to the given one (media-item equality).
std::vector<MediaItemRef>::iterator findMedia(std::vector<MediaItemRef> &media, const MediaItem &item) {
    // Empty references are skipped, and with equal items the first one is taken. The end iterator
    // means not found, so callers test for it before use.
    return std::find_if(media.begin(), media.end(), [&item](const MediaItemRef &m) { return m && *m == item; });
}

}  // namespace

// Returns false when the item is no longer in the list, for instance because it was removed while
// uploading. An absent url takes the address away again, and prepareFile then leaves the item out.
bool FileEditorStateHolder::setMediaUrl(const MediaItem &item, std::optional<QString> url) {
    const MediaItem target = item;  // the argument may be one of the items changed here
    auto &media = mutableState().media;
    const auto it = findMedia(media, target);
    if (it == media.end()) return false;
    (*it)->url = std::move(url);
    return true;
}

// Edits the list in place without emitting; the result says whether anything was removed.
bool FileEditorStateHolder::removeMedia(const MediaItem &item) {
    const MediaItem target = item;
    auto &media = mutableState().media;
    const auto it = findMedia(media, target);
    if (it == media.end()) return false;
    media.erase(it);
    return true;
}

// ---- save and draft ------------------------------------------------------------------------

namespace {

// The file as the form leaves it, ready to be sent or stored.
void prepareFile(const FileEditorState &s, db::File &f) {
    // Has to be read before tradeType is overwritten at the end: a file that is already archived
    // stays so, whatever the save option says.
    const bool archive = f.tradeType > 8 ? true : s.archiveOnSave;
    f.propertyType = s.propertyType;
    // Only media with an address are listed, in their order in the form; an item whose upload gave
    // none is left out.
    QStringList documents;
    for (const MediaItemRef &m : s.media)
        if (m && m->url && !m->url->isEmpty()) documents << *m->url;
    f.documents = documents;
    f.hashtags = serverIdsOf(s.selectedHashtags);
    f.districts = serverIdsOf(s.selectedDistricts);
    if (!s.descriptionController)
        f.description.reset();
    else if (f.description || !s.descriptionController->text.isEmpty())
        // A file that never had a description is not sent an empty one.
        f.description = s.descriptionController->text;
    // Archiving adds 8 to a plain code: trade 3 is stored as 11. The test against 8 keeps a code
    // that is already shifted from being shifted twice.
    f.tradeType = archive && s.tradeType <= 8 ? s.tradeType + 8 : s.tradeType;
}

}  // namespace

// Drafts are counted per owning account, not per user: a user under a parent account counts
// against the parent's, and a plain user without one against their own.
std::uint64_t countDrafts(const sync::FileRepository &files) {
    const std::optional<db::User> me = files.cachedCurrentUser();
    db::Id owner = 0;
    if (me) {
        const bool plainUser = me->accountKind == db::AccountKind::user && !me->parentId.hasTarget();
        owner = plainUser ? me->id : me->parentId.targetId();
    }
    const auto &p = db::fileProps();
    return files.box<db::File>().count(p.draft.equals(true) && p.userId.equals(owner));
}

// Works on its own copy and returns it after storing; the caller takes the draft's local id from
// the returned record. A user who belongs to a parent account is entered as the agent, for others
// the agent stays as chosen.
db::File saveFileEditorResult(const sync::FileRepository &files, db::File file) {
    file.draft = true;
    const std::optional<db::User> me = files.cachedCurrentUser();
    if (const auto owner = files.ownerAccountOf()) file.userId.setTargetId(owner->id);
    if (me && me->parentId.hasTarget()) file.agentId.setTargetId(me->id);
    sync::putRecordCascade(files, file);
    return file;
}

// Returns the page to its start for the next file. After a server save the new file is dated and
// the save options are switched off; after a draft it is left undated and the options stay as they
// were.
void FileEditorStateHolder::resetForm(std::optional<db::Id> savedId, std::int64_t savedCode, bool afterSave) {
    const std::int64_t start = startCodeOf(state().pageKind);
    auto cards = sync::loadFormCards(services_.local->entityBox<sync::FormRepository>(), start, start);
    FileEditorState next = state();
    next.status = FileEditorStatus::inserted;
    next.tradeType = start;
    next.propertyType = start;
    next.formCards = std::move(cards);
    // New controller objects, here and for the description, so nothing of the finished file's map
    // or text carries over.
    next.mapController = std::make_shared<MapController>();
    next.selectedHashtags.clear();
    next.selectedDistricts.clear();
    next.media.clear();
    // A fresh item, not a cleared one: a reference to the finished record held elsewhere must not
    // see it emptied.
    next.fileItem = newFileItem(next, afterSave ? std::optional<std::int64_t>(services_.nowMs()) : std::nullopt);
    // The next file is in the account's city too, as the first one was.
    if (next.accountScope) linkAccountCity(*services_.local, *next.accountScope, next.fileItem->file);
    next.descriptionController = std::make_shared<TextController>();
    next.customerHasFiles = false;
    next.customerId = 0;
    // Identifies the file just stored for the saved notice; a draft has no code from the server
    // and is passed as -1.
    next.lastSavedFileId = savedId;
    next.lastSavedCode = savedCode;
    if (afterSave) {
        next.busy = false;
        next.archiveOnSave = false;
        next.postToChannel = false;
        next.sendSms = false;
    }
    emitState(std::move(next));
}

QCoro::Task<> FileEditorStateHolder::handle(const SaveRequested &) {
    // A second press while the first save waits would send the file twice.
    if (state().busy) co_return;
    // This reference keeps the record alive in the coroutine's frame even if the holder or its
    // state goes during the request.
    const FileItemRef item = state().fileItem;
    auto customer = item ? item->file.customerId.target() : nullptr;
    // Name and mobile are checked before busy is set, so leaving here needs no cleanup. Text of
    // spaces alone counts as missing.
    if (!customer || !customer->fullName || customer->fullName->trimmed().isEmpty()) {
        if (services_.showToast) services_.showToast(kNameMissing);
        co_return;
    }
    if (!customer->mobile || customer->mobile->trimmed().isEmpty()) {
        if (services_.showToast) services_.showToast(kMobileMissing);
        co_return;
    }
    {
        FileEditorState next = state();
        // Emitted before the first await, so a second press is already turned away while the
        // request runs.
        next.busy = true;
        emitState(std::move(next));
    }
    QPointer<FileEditorStateHolder> self(this);
    sync::LocalStore &local = *services_.local;
    sync::FileService fileService(local, *services_.hub);
    std::optional<db::FileItem> stored;
    bool edit = false;
    try {
        // A server id, not the page kind, tells an edit from a first save. A stored draft with
        // local id 7 and no server id is sent as new, but with 7 as its local id.
        edit = item->file.serverId && !item->file.serverId->isEmpty();
        prepareFile(state(), item->file);
        Json record = sync::fileInfoMap(*item, local);
        // The key is added only when the option is on; otherwise the record does not mention it.
        if (state().sendSms) record["send_sms"] = true;
        const std::optional<db::Id> localId =
            item->file.id != 0 ? std::optional<db::Id>(item->file.id) : std::nullopt;
        auto request = fileService.saveFile(std::move(record), localId, item->file.serverId);
        stored = co_await std::move(request);
    } catch (...) {
        reportStateError(QStringLiteral("FileEditorStateHolder"), currentExceptionText(), QString());
        stored.reset();
    }
    // Must stand before any use of the state: the page may have been closed while the request ran.
    if (!self || isClosed()) co_return;
    // The form keeps everything the user entered, so the save can be tried again.
    if (!stored) {
        FileEditorState next = state();
        next.busy = false;
        emitState(std::move(next));
        co_return;
    }
    // An edited file closes the page and leaves the form as it is; the channel post and the reset
    // below are for first saves.
    if (edit) {
        FileEditorState next = state();
        next.busy = false;
        next.status = FileEditorStatus::close;
        emitState(std::move(next));
        co_return;
    }
    // Has to come before resetForm, which switches postToChannel off.
    if (state().postToChannel) startChannelPost(*stored);
    resetForm(stored->file.id, stored->file.autoCode, true);
}

void FileEditorStateHolder::handle(const DraftSaveRequested &) {
    if (state().busy) return;
    const FileItemRef item = state().fileItem;
    if (!item) return;
    const auto &files = filesOf(*services_.local);
    // A local id means the draft was opened from the store; it is written over its own row and
    // adds none to the count.
    const bool stored = item->file.id != 0;
    // The limit keeps new drafts out; a stored draft may always be saved again.
    if (!stored && countDrafts(files) >= kMaxDrafts) {
        if (services_.showToast) services_.showToast(kDraftLimit);
        return;
    }
    prepareFile(state(), item->file);
    const db::File saved = saveFileEditorResult(files, item->file);
    // Takes over the local id, so if the page stays open a further save updates this row and does
    // not add another.
    item->file = saved;
    const db::FileItem result{saved};
    // A reopened draft is handed to whoever opened the editor, and if that is accepted the form is
    // left alone. A new draft, or one that is not accepted, resets the form for the next file.
    if (stored && services_.deliverResult && services_.deliverResult(result)) return;
    resetForm(saved.id, -1, false);
}

// ---- channel post --------------------------------------------------------------------------

namespace {

// A free coroutine with all parameters by value, so its frame owns what the request needs after
// the page is gone. The shared network manager lives as long as the post, and the holder is told
// of the result only if it still exists.
QCoro::Task<> runChannelPost(std::shared_ptr<QNetworkAccessManager> network, QPointer<FileEditorStateHolder> holder,
                             ChannelBridgeSettings settings, QString channel, QString text, QStringList pics) {
    auto post = postToChannelBridge(*network, std::move(settings), std::move(channel), std::move(text), std::move(pics));
    const bool answered = co_await std::move(post);
    if (holder) emit holder->channelPostFinished(answered);
}

}  // namespace

void FileEditorStateHolder::startChannelPost(const db::FileItem &stored) {
    if (!state().accountScope) return;
    // Without a configured bridge address nothing is built or sent.
    if (!channelBridgeAddress(services_.bridge)) return;
    sync::LocalStore &local = *services_.local;
    const db::User account = sync::managingAccountOf(*state().accountScope);
    QString channel;
    if (auto info = account.infoId.target()) channel = info->telegram.value_or(QString());
    // The handle is accepted with or without its sign: "homes" becomes "@homes", and "@homes"
    // stays as it is.
    if (!channel.startsWith(QLatin1Char('@'))) channel.prepend(QLatin1Char('@'));
    // The share text is built in the name of the managing account, also when one of its users
    // saves the file.
    sync::AccountScope scope{account, state().accountScope->users};
    const QString text = sync::buildFileShareText(stored, scope, local);
    QStringList pics;
    for (const QString &doc : stored.file.documents.value_or(QStringList()))
        if (hasImageExtension(doc)) pics << doc;
    std::shared_ptr<QNetworkAccessManager> network;
    if (services_.network) {
        // Borrowed: the owner keeps it alive.
        network = std::shared_ptr<QNetworkAccessManager>(services_.network, [](QNetworkAccessManager *) {});
    } else {
        // Made at the first post and reused for later ones. Each running post holds a share, so
        // destroying the holder does not cut it off.
        if (!impl_->ownNetwork) impl_->ownNetwork = std::make_shared<QNetworkAccessManager>();
        network = impl_->ownNetwork;
    }
    // Not awaited: the form can reset at once. A QCoro task starts running when called and goes on
    // after its returned object is dropped.
    runChannelPost(network, QPointer<FileEditorStateHolder>(this), services_.bridge, channel, text, pics);
}

QCoro::Task<std::optional<QString>> FileEditorStateHolder::uploadMedia(MediaUploadLinkRef link,
                                                                        MediaUploadCompletion completion) {
    return uploadMediaItem(uploads_, std::move(link), std::move(completion));
}

// A failed read gives no value, which differs from an empty list: the form then opens no city list
// at all.
std::optional<std::vector<db::City>> FileEditorStateHolder::storedCities() const {
    try {
        return sync::storedCities(*services_.local);
    } catch (const std::exception &e) {
        qWarning().noquote() << "cities could not be read:" << e.what();
        return std::nullopt;
    }
}

// The users come from the managing account, so a member of it gets the same list as its manager;
// before the scope is loaded the list is empty.
std::vector<db::User> FileEditorStateHolder::assignableUsers() const {
    if (!state().accountScope) return {};
    return sync::getUsers(*services_.local, sync::managingAccountOf(*state().accountScope));
}

}  // namespace kelvaro::file_editor
