/*
 * Runs the channel editor and the channel settings as event handlers that copy the current state,
 * change the copy and emit it. Both load the channel from the cache slot first and ask the service
 * only when the slot has none. Handlers that wait keep a QPointer to their holder and test it
 * after waiting, because the holder may be destroyed in the meantime. Within each holder busy_
 * lets one save or delete run at a time, and the status becomes close only when the service
 * reports success.
 */
#include "features/channel/channel_holders.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>
#include <chrono>

#include "data/sync/account_members.h"

namespace kelvaro::channel {

namespace {

// Clears the busy flag however the handler ends.
struct BusyGuard {
    // flag points into the owner, while the guard lives in a coroutine that can outlast it. The
    // destructor therefore writes the flag only if the owner still exists.
    QPointer<QObject> owner;
    bool *flag;
    ~BusyGuard() {
        if (owner) *flag = false;
    }
};

// The controllers are created by the started handler; a null one reads as empty text.
QString textOf(const TextControllerRef &controller) {
    return controller ? controller->text : QString();
}

// The cached channel, else the service's; none when neither has one.
QCoro::Task<std::optional<Channel>> loadChannel(sync::ChannelService &channels, std::optional<Channel> *slot) {
    // A null slot and a slot holding no channel both lead to the fetch.
    if (slot != nullptr && *slot) {
        // A named copy: the compiler may otherwise move the slot's record out.
        std::optional<Channel> cached = **slot;
        co_return cached;
    }
    auto fetch = channels.fetchMyChannel();
    std::optional<Channel> fetched = co_await std::move(fetch);
    co_return fetched;
}

}  // namespace

// ---- ChannelEditorStateHolder ---------------------------------------------------------------

ChannelEditorStateHolder::ChannelEditorStateHolder(ChannelServices services, QObject *parent)
    : StateHolder(ChannelEditorState{}, parent),
      services_(std::move(services)),
      channels_(*services_.hub, *services_.local, services_.myChannel) {}

ChannelEditorState ChannelEditorStateHolder::withStatus(ChannelStatus status) const {
    ChannelEditorState next = state();
    next.status = status;
    return next;
}

void ChannelEditorStateHolder::toast(const QString &text) const {
    if (services_.showToast) services_.showToast(text, true);
}

QCoro::Task<> ChannelEditorStateHolder::handle(const ChannelEditorStarted &) {
    QPointer<ChannelEditorStateHolder> self(this);
    auto load = loadChannel(channels_, services_.myChannel);
    const std::optional<Channel> channel = co_await std::move(load);
    if (!self) co_return;
    // Copied after the wait, so the new state builds on whatever is current by then.
    ChannelEditorState next = withStatus(ChannelStatus::normal);
    next.titleText = std::make_shared<TextController>(channel ? channel->title : QString());
    next.descriptionText = std::make_shared<TextController>(channel ? channel->description : QString());
    next.linkText = std::make_shared<TextController>(channel ? channel->link : QString());
    auto image = std::make_shared<MediaItem>();
    image->placeHolder = kChannelPlaceholder;
    // Nothing to upload until a picture is chosen.
    image->uploadStatus = mediaUploadDone;
    if (channel && !channel->image.isEmpty()) image->url = channel->image;
    image->isImage = true;
    next.image = std::move(image);
    next.imageUpload = std::make_shared<MediaUploadLink>();
    // An existing channel's link counts as valid without a check. A new channel starts as invalid,
    // so saving is refused until a link has passed.
    next.linkValid = channel.has_value();
    next.channel = channel;
    emitState(std::move(next));
}

QCoro::Task<> ChannelEditorStateHolder::handle(const ChannelLinkChanged &e) {
    QPointer<ChannelEditorStateHolder> self(this);
    // The coroutine's own copy, so the text does not depend on the event lasting through the wait.
    const QString text = e.text;
    bool valid = false;
    // Short texts are invalid without asking the service: "abc" is refused here, "abcd" is sent
    // for checking.
    if (text.size() > 3) {
        auto check = channels_.validateChannelLink(text);
        valid = co_await std::move(check);
        if (!self) co_return;
        // An answer for a text the field no longer holds says nothing about the field.
        if (textOf(state().linkText) != text) co_return;
    }
    ChannelEditorState next = withStatus(ChannelStatus::normal);
    next.linkValid = valid;
    emitState(std::move(next));
}

QCoro::Task<> ChannelEditorStateHolder::handle(const ChannelSaveRequested &) {
    // The refusals come before busy_ is set, so a failed check leaves the next attempt free.
    if (busy_ || state().status != ChannelStatus::normal) co_return;
    if (!state().linkValid) {
        toast(kLinkInvalid);
        co_return;
    }
    if (textOf(state().titleText).isEmpty()) {
        toast(kTitleMissing);
        co_return;
    }
    QPointer<ChannelEditorStateHolder> self(this);
    // Set before the first wait, so that a second save or a delete arriving meanwhile returns at
    // its first line.
    busy_ = true;
    BusyGuard guard{QPointer<QObject>(self.data()), &busy_};
    // A picture still uploading: its address is what the channel should get.
    while (self && uploads_ > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    if (!self) co_return;
    // Taken after the uploads have ended, so it holds the final picture address and any text typed
    // during the wait.
    const ChannelEditorState s = state();
    std::optional<QString> id;
    if (s.channel) id = s.channel->id;
    const QString image = s.image && s.image->url ? *s.image->url : QString();
    auto save = channels_.saveChannel(textOf(s.descriptionText), id, image, textOf(s.linkText), textOf(s.titleText));
    const bool saved = co_await std::move(save);
    // A failed save leaves the status normal, and the guard frees busy_, so the user can try
    // again.
    if (!self || !saved) co_return;
    emitState(withStatus(ChannelStatus::close));
}

QCoro::Task<> ChannelEditorStateHolder::handle(const ChannelDeleteRequested &) {
    if (busy_ || state().status != ChannelStatus::normal) co_return;
    QPointer<ChannelEditorStateHolder> self(this);
    busy_ = true;
    BusyGuard guard{QPointer<QObject>(self.data()), &busy_};
    const QString id = state().channel ? state().channel->id : QString();
    auto remove = channels_.deleteChannel(id);
    const bool removed = co_await std::move(remove);
    if (!self || !removed) co_return;
    // Taken now: the slot goes with the page, which closes at once.
    PageResultCallback pending = services_.takePendingResult ? services_.takePendingResult() : PageResultCallback{};
    if (pending) {
        // The timer has no context object and owns a copy of the callback, so the result is
        // delivered even after this holder is destroyed.
        QTimer::singleShot(services_.resultDelayMs, [pending] { pending(QVariant(true)); });
    }
    emitState(withStatus(ChannelStatus::close));
}

void ChannelEditorStateHolder::uploadCroppedImage(const QByteArray &bytes) {
    const ChannelEditorState &s = state();
    if (bytes.isEmpty() || !s.image || !s.imageUpload || !services_.media) return;
    MediaItemRef item = s.image;
    item->bytes = bytes;
    item->localUrl.reset();
    item->uploadStatus = mediaUploading;
    // The picture's tile reports the upload; without one shown there is nothing to report to.
    if (!s.imageUpload->mountedTile()) return;
    QPointer<ChannelEditorStateHolder> self(this);
    // Paired with the decrement in the callback, which runs for a failed upload too. A count left
    // above zero would keep a save waiting.
    ++uploads_;
    // The callback shares the item with the state, so the new address appears there without
    // another state being emitted.
    uploadMediaItem(services_.media, s.imageUpload, [self, item](const std::optional<QString> &key) {
        // A failed upload keeps the address the picture had.
        if (key) item->url = *key;
        if (self) --self->uploads_;
    });
}

// ---- ChannelSettingsStateHolder -------------------------------------------------------------

ChannelSettingsStateHolder::ChannelSettingsStateHolder(ChannelServices services, QObject *parent)
    : StateHolder(ChannelSettingsState{}, parent),
      services_(std::move(services)),
      channels_(*services_.hub, *services_.local, services_.myChannel) {}

QCoro::Task<> ChannelSettingsStateHolder::handle(const ChannelSettingsStarted &) {
    QPointer<ChannelSettingsStateHolder> self(this);
    auto load = loadChannel(channels_, services_.myChannel);
    const std::optional<Channel> channel = co_await std::move(load);
    if (!self) co_return;
    ChannelSettingsState next = state();
    next.status = ChannelStatus::normal;
    next.agents = sync::getUsers(*services_.local);
    next.selectedAgents.clear();
    if (channel) {
        for (const db::User &agent : next.agents) {
            // An agent without a server id cannot be matched with the channel's list and stays
            // unselected.
            if (agent.serverId && channel->agents.contains(*agent.serverId)) next.selectedAgents.push_back(agent);
        }
        next.permission = channel->permission;
        // Kept as loaded, because the save sends this list along with the permission.
        loadedAgents_ = channel->agents;
    }
    emitState(std::move(next));
}

void ChannelSettingsStateHolder::handle(const NearbyVisibilityToggled &e) {
    ChannelSettingsState next = state();
    next.status = ChannelStatus::normal;
    // Only the nearby bit moves; a repeated value leaves it as it is.
    next.permission = e.on ? (next.permission | kNearbyBit) : (next.permission & ~kNearbyBit);
    emitState(std::move(next));
}

QCoro::Task<> ChannelSettingsStateHolder::handle(const ChannelSettingsSaveRequested &) {
    if (busy_ || state().status != ChannelStatus::normal) co_return;
    QPointer<ChannelSettingsStateHolder> self(this);
    busy_ = true;
    BusyGuard guard{QPointer<QObject>(self.data()), &busy_};
    // A null slot and an empty one both give an empty id.
    const QString id = services_.myChannel && *services_.myChannel ? (*services_.myChannel)->id : QString();
    auto save = channels_.saveChannelSettings(loadedAgents_, id, state().permission);
    const bool saved = co_await std::move(save);
    if (!self || !saved) co_return;
    // Copied after the wait, so a switch toggled during the save is not undone by the closing
    // state.
    ChannelSettingsState next = state();
    next.status = ChannelStatus::close;
    emitState(std::move(next));
}

}  // namespace kelvaro::channel
