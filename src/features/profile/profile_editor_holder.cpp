/*
 * Answers the profile form's events by calling the account service and publishing changed copies
 * of the editor state. The account being edited lives in the state's scope; the load event fills
 * it, and the city, map, e-mail and save handlers then work on it. Handlers that wait keep a
 * QPointer to the holder and read the state afresh afterwards, because the editor may be gone or
 * another event may have changed the state meanwhile. A picture takes the longest path: temporary
 * file, upload, then the service call that turns the uploaded reference into the account's image.
 */
#include "features/profile/profile_editor_holder.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>

#include "common/widgets/toast.h"
#include "data/sync/local_store.h"
#include "data/sync/repositories.h"
#include "network/media_upload.h"
#include "network/places/place_search.h"

namespace kelvaro::profile {

// The service is held by address, so it has to outlive the editor or be handed over through
// adoptService.
ProfileEditorHolder::ProfileEditorHolder(sync::AccountService &service, ProfileEditorDeps deps, QObject *parent)
    : StateHolder(ProfileEditorState{}, parent), service_(&service), deps_(std::move(deps)) {}

void ProfileEditorHolder::toast(const QString &text, bool error) {
    if (deps_.toast) deps_.toast(text, error);
}

QCoro::Task<> ProfileEditorHolder::handle(const ProfileLoadRequested &) {
    // The form is shown from the local store at once; only the map movement below waits.
    sync::AccountScope scope = sync::currentAccount(service_->localStore(), false);
    ProfileEditorState next = state();
    next.status = ProfileEditorStatus::normal;
    next.scope = scope;
    next.mapController = std::make_shared<MapController>();
    emitState(next);
    // Other accounts get no map section on the page, so there is no camera to move.
    if (!sync::isIndependentAccount(scope.account)) co_return;
    QPointer<ProfileEditorHolder> self(this);
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(deps_.mapDelay);
    co_await wait;
    // The holder may have been destroyed or closed during the delay, so self is tested before any
    // member is touched.
    if (!self || self->isClosed()) co_return;
    const auto &now = self->state();
    if (!now.mapController || !now.scope) co_return;
    const auto location = now.scope->account.locationId.target();
    // Both coordinates are needed; with one missing the camera stays where it is.
    if (location && location->lat && location->lng) {
        moveMapTo(*now.mapController, mapPointAt(*location->lat, *location->lng), 14);
    }
}

void ProfileEditorHolder::handle(const ProfileCityChosen &e) {
    ProfileEditorState next = state();
    if (next.scope) next.scope->account.cityId.setTarget(e.city);
    next.status = ProfileEditorStatus::normal;
    emitState(next);
}

void ProfileEditorHolder::handle(const ProfileMapPointChosen &e) {
    ProfileEditorState next = state();
    if (next.scope) {
        auto location = next.scope->account.locationId.target();
        // An account without a location gets a new record, which must be set as the target or the
        // point would not belong to the account.
        if (!location) {
            location = std::make_shared<db::Location>();
            next.scope->account.locationId.setTarget(location);
        }
        location->lat = e.lat;
        location->lng = e.lng;
    }
    if (next.mapController) moveMapTo(*next.mapController, mapPointAt(e.lat, e.lng), 14);
    next.status = ProfileEditorStatus::normal;
    emitState(next);
}

// Undoes what the start of an upload showed: the earlier picked picture returns, or none if there
// was none, and the progress is cleared before the toast.
void ProfileEditorHolder::uploadFailed(std::optional<QByteArray> previous) {
    ProfileEditorState next = state();
    next.status = ProfileEditorStatus::normal;
    next.pickedImage = std::move(previous);
    next.uploadedBytes.reset();
    next.uploadTotal.reset();
    emitState(next);
    toast(kUploadFailedToast, true);
}

QCoro::Task<> ProfileEditorHolder::handle(const ProfileImagePicked &e) {
    // One upload at a time: a picture picked while another is under way is dropped.
    if (state().status == ProfileEditorStatus::imageUploading) co_return;
    // Taken before the new bytes replace it, because uploadFailed needs it to restore the avatar.
    const std::optional<QByteArray> previous = state().pickedImage;
    {
        ProfileEditorState next = state();
        next.status = ProfileEditorStatus::imageUploading;
        next.pickedImage = e.bytes;
        next.uploadedBytes.reset();
        next.uploadTotal.reset();
        emitState(next);
    }

    // A file of its own for this picture, removed whatever the upload's end.
    const QString folder = deps_.tempFolder.isEmpty() ? uploadTempFolder() : deps_.tempFolder;
    QDir().mkpath(folder);
    QString path;
    {
        QTemporaryFile file(QDir(folder).filePath(QStringLiteral("profile_XXXXXX.jpg")));
        // The upload reads the file by its path after this object is gone, so the automatic
        // removal is switched off and each way out below removes the file itself.
        file.setAutoRemove(false);
        // The path is set only when every byte was written and flushed; a partial file is deleted
        // and the empty path then counts as a failed upload.
        if (file.open() && file.write(e.bytes) == e.bytes.size() && file.flush()) {
            path = file.fileName();
        } else if (!file.fileName().isEmpty()) {
            QFile::remove(file.fileName());
        }
    }
    if (path.isEmpty() || !deps_.upload) {
        if (!path.isEmpty()) QFile::remove(path);
        uploadFailed(previous);
        co_return;
    }

    QPointer<ProfileEditorHolder> self(this);
    UploadCallbacks callbacks;
    callbacks.progress = [self](qint64 sent, qint64 total, double) {
        // Progress can still arrive after the editor was closed and destroyed.
        if (!self) return;
        ProfileEditorState next = self->state();
        next.uploadedBytes = sent;
        next.uploadTotal = total;
        self->emitState(next);
    };
    std::optional<QString> reference;
    try {
        auto task = deps_.upload(path, callbacks);
        reference = co_await std::move(task);
    } catch (...) {
        reference.reset();
    }
    // Removed before the self check, so the file goes even when the editor did not survive the
    // upload.
    QFile::remove(path);
    if (!self) co_return;
    if (!reference) {
        uploadFailed(previous);
        co_return;
    }
    const QString uploaded = *reference;
    auto url = co_await service_->setProfileImage(uploaded);
    if (!self) co_return;
    // The upload alone is not enough: without an address from the service the account keeps its
    // old image and the avatar goes back.
    if (!url) {
        uploadFailed(previous);
        co_return;
    }
    ProfileEditorState next = state();
    if (next.scope) next.scope->account.image = *url;
    next.status = ProfileEditorStatus::imageUploaded;
    emitState(next);
}

QCoro::Task<> ProfileEditorHolder::handle(const ProfileImageRemoveRequested &) {
    QPointer<ProfileEditorHolder> self(this);
    auto removed = co_await service_->removeProfileImage();
    // A refused removal leaves the state as it was, and no toast is shown from here.
    if (!self || !removed) co_return;
    ProfileEditorState next = state();
    if (next.scope) next.scope->account.image.reset();
    next.status = ProfileEditorStatus::imageUploaded;
    emitState(next);
}

QCoro::Task<> ProfileEditorHolder::handle(const EmailVerificationRequested &e) {
    QPointer<ProfileEditorHolder> self(this);
    // Copied because the event is only a reference and the address is needed again after the wait.
    const QString email = e.email;
    const bool ok = co_await service_->verifyEmail(email);
    if (!self || !ok) co_return;
    // Read after the service has answered, so it carries the verification value stored by then.
    const sync::AccountScope fresh = sync::currentAccount(service_->localStore(), false);
    ProfileEditorState next = state();
    if (next.scope) {
        // Only the e-mail and its state come from the service: the rest of the form keeps
        // what the user typed and has not saved yet.
        db::User &account = next.scope->account;
        account.email_verified = fresh.account.email_verified;
        const auto freshInfo = fresh.account.infoId.target();
        auto info = account.infoId.target();
        if (!info) {
            info = std::make_shared<db::PersonalInfo>();
            account.infoId.setTarget(info);
        }
        // With no personal details in the store, the address that was just sent stands in.
        info->email = freshInfo ? freshInfo->email : std::optional<QString>(email);
    } else {
        next.scope = fresh;
    }
    // A counter rather than a flag: going from 1 to 2 tells the page of a second confirmation even
    // when the address is the same.
    next.emailRequestsConfirmed += 1;
    next.lastConfirmedEmail = email;
    emitState(next);
    toast(kEmailSentToast);
}

// The account is taken by value, so it lives in the coroutine while the place search runs.
QCoro::Task<MapPoint> profileMapStartPoint(db::User account) {
    const auto location = account.locationId.target();
    MapPoint point{location ? location->lat.value_or(0) : 0, location ? location->lng.value_or(0) : 0};
    // Zero for both coordinates means no point is set. A missing coordinate is read as 0, so an
    // account without a location goes on to the city search.
    if (point.lat != 0 || point.lng != 0) co_return point;
    const auto city = account.cityId.target();
    const QString title = city ? city->title.value_or(QString()) : QString();
    if (title.isEmpty()) co_return MapPoint{};
    std::vector<PlaceSearchResult> results;
    try {
        results = co_await searchPlaces(title);
    } catch (const std::exception &e) {
        // The failure is only logged; the empty result list then leads to the default point.
        qWarning().noquote() << "place search for the map failed:" << e.what();
    }
    if (results.empty()) co_return MapPoint{};
    bool latOk = false, lngOk = false;
    double lat = results.front().lat.toDouble(&latOk);
    double lng = results.front().lon.toDouble(&lngOk);
    if (!latOk) lat = 0;
    if (!lngOk) lng = 0;
    // Two unreadable coordinates end as 0 and 0, which gives the default point rather than a map
    // at zero.
    if (lat == 0 && lng == 0) co_return MapPoint{};
    co_return MapPoint{lat, lng};
}

void ProfileEditorHolder::handle(const CityPickerRequested &) {
    // In place: the page opens the dropdown from the list at once.
    ProfileEditorState &s = mutableState();
    try {
        s.cityChoices = service_->localStore().entityBox<sync::CityRepository>().box<db::City>().getAll();
    } catch (const std::exception &e) {
        qWarning().noquote() << "cities could not be read:" << e.what();
        // An older list is dropped as well, so the page finds no choices and opens no dropdown.
        s.cityChoices.reset();
    }
}

QCoro::Task<> ProfileEditorHolder::handle(const MapPickerRequested &) {
    if (!state().scope) co_return;
    QPointer<ProfileEditorHolder> self(this);
    db::User account = state().scope->account;
    const MapPoint start = co_await profileMapStartPoint(account);
    if (!self) co_return;
    ProfileEditorState next = state();
    next.mapStart = start;
    // Raised for each start point found, so the page opens the map again even if the point equals
    // the last one.
    next.mapStartsFound += 1;
    emitState(next);
}

QCoro::Task<> ProfileEditorHolder::handle(const ProfileSaveRequested &) {
    const auto &scope = state().scope;
    if (!scope || sync::isNameMissing(scope->account)) {
        toast(kNameMissingToast, true);
        co_return;
    }
    // The city is required of independent accounts only; the page shows its city box to just
    // those.
    if (!scope->account.cityId.hasTarget() && sync::isIndependentAccount(scope->account)) {
        toast(kCityMissingToast, true);
        co_return;
    }
    QPointer<ProfileEditorHolder> self(this);
    // A copy, because scope refers into the state, which other events may replace while the
    // service works.
    db::User account = scope->account;
    const bool ok = co_await service_->updateProfile(account);
    // After a failed save the form stays open with what was typed; only success sets the status
    // that makes the page close.
    if (!self || !ok) co_return;
    ProfileEditorState next = state();
    next.status = ProfileEditorStatus::close;
    emitState(next);
}

namespace {

// The media uploader travels with the upload, so it outlives an editor closed meanwhile.
QCoro::Task<std::optional<QString>> uploadProfilePicture(std::shared_ptr<MediaUploader> media, QString path,
                                                         UploadCallbacks callbacks) {
    std::optional<QString> file = path;
    std::optional<QByteArray> noBytes;
    auto task = media->uploadFileOrBytes(1, file, noBytes, std::move(callbacks));
    auto location = co_await std::move(task);
    co_return location;
}

}  // namespace

// The store is captured by reference in the token callback, so it must outlive these deps and any
// upload started with them.
ProfileEditorDeps defaultProfileEditorDeps(ApiHub &hub, sync::LocalStore &local) {
    ProfileEditorDeps deps;
    auto media = std::make_shared<MediaUploader>(hub, [&local]() -> std::optional<SessionTokens> {
        // Evaluated when the uploader asks for tokens, not when the deps are built, so it follows
        // the user signed in at that moment.
        if (!local.currentUser) return std::nullopt;
        return sync::signedInTokens(local);
    });
    deps.upload = [media](QString path, UploadCallbacks callbacks) {
        return uploadProfilePicture(media, std::move(path), std::move(callbacks));
    };
    deps.toast = [](const QString &text, bool error) { showToast(text, error); };
    return deps;
}

}  // namespace kelvaro::profile
