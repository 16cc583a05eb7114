#pragma once
// The property file editor's state holder: one screen for a new file, a new request and editing
// either. It loads what the form needs from the store when it starts, changes the edited file in
// place on every gesture, and saves to the service (or as a local draft).
//
//   FileEditorStateHolder holder(fileEditorServices(local, hub, deliver), R"({"page_type":0})");
//   connect(&holder, &StateHolderBase::stateChanged, view, …);   // `inserted`: saved notice; `close`: pop
//   holder.add(FormFieldChanged{"09121234567", mobileInput});
//   holder.add(SaveRequested{});

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "common/picker_items.h"
#include "common/state_holder.h"
#include "data/sync/local_store.h"
#include "features/file/file_editor_events.h"
#include "features/file/file_editor_state.h"
#include "network/api_hub.h"
#include "network/channel_bridge.h"
#include "network/media_upload.h"

class QNetworkAccessManager;

namespace kelvaro::file_editor {

struct FileEditorServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    // A short message to the user (the name and mobile checks, the draft limit).
    std::function<void(const QString &)> showToast;
    // Hands a stored draft back to the page that opened the editor; false when none waits.
    std::function<bool(const db::FileItem &)> deliverResult;
    // Where a new file is posted to the agent's channel; no address: no post.
    ChannelBridgeSettings bridge;
    // Client of the channel post; none: the holder makes its own.
    QNetworkAccessManager *network = nullptr;
    // Milliseconds since the epoch (the clock unless a test sets it).
    std::function<std::int64_t()> nowMs;
};

// The services with the kit's toast, the bridge settings from the environment and the clock.
FileEditorServices fileEditorServices(sync::LocalStore &local, ApiHub &hub,
                                      std::function<bool(const db::FileItem &)> deliverResult = {});

// The stored drafts of the owner account (the signed-in plain user itself, else its owner).
std::uint64_t countDrafts(const sync::FileRepository &files);
// Stores the file as a draft of the owner account (a member is linked as its agent); the stored
// file with its local id.
db::File saveFileEditorResult(const sync::FileRepository &files, db::File file);
class FileEditorStateHolder
    : public StateHolder<FileEditorStateHolder, FileEditorState, EditorStarted, TradeTypeChosen, PropertyTypeChosen,
                         FormFieldChanged, FormToggleChanged, SaveOptionsChanged, MediaPicked, LocationChosen,
                         VisitHoursChanged, FileDateChanged, AgentChosen, DistrictsChosen, HashtagsChosen,
                         CityChosen, CustomerChosen, HashtagRemoved, DistrictRemoved, SaveRequested, LabelChanged,
                         SavedNoticeDismissed, DraftSaveRequested, EditorRefreshRequested, CoverChosen,
                         CustomerGenderChanged, BusyChanged> {
    Q_OBJECT
public:
    // Receives EditorStarted with the argument text at once; the loaded state may already be
    // there when the constructor returns, so a view reads state() after connecting.
    FileEditorStateHolder(FileEditorServices services, const QString &argsJson, QObject *parent = nullptr);
    ~FileEditorStateHolder() override;

    sync::LocalStore &localStore() const { return *services_.local; }
    // The stored cities of the city list; none when they cannot be read.
    std::optional<std::vector<db::City>> storedCities() const;
    // The agency's users the file may be assigned to (none without an account in the state).
    std::vector<db::User> assignableUsers() const;
    const FileEditorServices &services() const { return services_; }

    void handle(const EditorStarted &e);
    void handle(const TradeTypeChosen &e);
    void handle(const PropertyTypeChosen &e);
    void handle(const FormFieldChanged &e);
    void handle(const FormToggleChanged &e);
    void handle(const SaveOptionsChanged &e);
    void handle(const MediaPicked &e);
    void handle(const LocationChosen &e);
    void handle(const VisitHoursChanged &e);
    void handle(const FileDateChanged &e);
    void handle(const AgentChosen &e);
    void handle(const DistrictsChosen &e);
    void handle(const HashtagsChosen &e);
    void handle(const CityChosen &e);
    void handle(const CustomerChosen &e);
    void handle(const HashtagRemoved &e);
    void handle(const DistrictRemoved &e);
    QCoro::Task<> handle(const SaveRequested &e);
    void handle(const LabelChanged &e);
    void handle(const SavedNoticeDismissed &e);
    void handle(const DraftSaveRequested &e);
    void handle(const EditorRefreshRequested &e);
    void handle(const CoverChosen &e);
    void handle(const CustomerGenderChanged &e);
    void handle(const BusyChanged &e);

    using DistrictMaker = std::function<QCoro::Task<std::optional<db::District>>(QString)>;
    using HashtagMaker = std::function<QCoro::Task<std::optional<db::Hashtag>>(QString)>;
    // How a district or a hashtag typed into a picker is made; none: no creation.
    void setVocabularyMakers(DistrictMaker district, HashtagMaker hashtag);
    // The picker's creation: the made entry is kept in createdDistricts / createdHashtags
    // (without an emission) and given as a row; none when nothing was made.
    QCoro::Task<std::optional<PickerItem>> createDistrict(QString title);
    QCoro::Task<std::optional<PickerItem>> createHashtag(QString title);

    // The photos and videos section's own changes to `media`, made in place without an
    // emission (the section then sends EditorRefreshRequested or BusyChanged): the upload's key
    // stored into the first item equal to `item`, and the first such item removed. False when
    // no item is equal.
    bool setMediaUrl(const MediaItem &item, std::optional<QString> url);
    bool removeMedia(const MediaItem &item);

    // Where the section's photos and videos upload, with the signed-in user's tokens.
    void setMediaUploads(std::shared_ptr<MediaUploader> uploads) { uploads_ = std::move(uploads); }
    // The upload of the item the link's tile shows (see uploadMediaItem); it outlasts the
    // holder once started. None at once without an upload service or a mounted tile.
    QCoro::Task<std::optional<QString>> uploadMedia(MediaUploadLinkRef link, MediaUploadCompletion completion);

signals:
    // A channel post of a new file ended (true when the bridge answered); nothing else waits on it.
    void channelPostFinished(bool answered);

private:
    // The blank form of the same kind, with the notice of what was stored.
    void resetForm(std::optional<db::Id> savedId, std::int64_t savedCode, bool afterSave);
    void startChannelPost(const db::FileItem &stored);
    void emitNormal();

    struct Impl;
    FileEditorServices services_;
    DistrictMaker makeDistrict_;
    HashtagMaker makeHashtag_;
    std::shared_ptr<MediaUploader> uploads_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kelvaro::file_editor
