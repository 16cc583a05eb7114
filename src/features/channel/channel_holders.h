#pragma once
// The state holders of the channel editor (route `channel`) and the channel settings (route
// `channel_settings`), both over ChannelService and the container's channel slot.
//
//   ChannelEditorStateHolder holder(services);
//   holder.add(ChannelEditorStarted{});

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

#include "common/page_result.h"
#include "common/state_holder.h"
#include "data/sync/channel_service.h"
#include "features/channel/channel_state.h"
#include "network/media_upload.h"

namespace kelvaro::channel {

struct ChannelServices {
    ApiHub *hub = nullptr;
    sync::LocalStore *local = nullptr;
    std::optional<Channel> *myChannel = nullptr;
    // Uploads of the channel picture (kind 4).
    std::shared_ptr<MediaUploader> media;
    // The kit's toast (text, error look).
    std::function<void(const QString &, bool)> showToast;
    // Takes the opener's waiting result callback out of the page's slot (none when none waits).
    std::function<PageResultCallback()> takePendingResult;
    // The pause before the opener hears of a deletion.
    int resultDelayMs = 200;
};

class ChannelEditorStateHolder
    : public StateHolder<ChannelEditorStateHolder, ChannelEditorState, ChannelEditorStarted, ChannelLinkChanged,
                         ChannelSaveRequested, ChannelDeleteRequested> {
    Q_OBJECT
public:
    explicit ChannelEditorStateHolder(ChannelServices services, QObject *parent = nullptr);

    QCoro::Task<> handle(const ChannelEditorStarted &);
    QCoro::Task<> handle(const ChannelLinkChanged &e);
    QCoro::Task<> handle(const ChannelSaveRequested &);
    QCoro::Task<> handle(const ChannelDeleteRequested &);

    // Cropped picture bytes: shown at once and uploaded; the address lands in the image item.
    void uploadCroppedImage(const QByteArray &bytes);
    bool uploadRunning() const { return uploads_ > 0; }
    bool busy() const { return busy_; }

private:
    ChannelEditorState withStatus(ChannelStatus status) const;
    void toast(const QString &text) const;

    ChannelServices services_;
    sync::ChannelService channels_;
    int uploads_ = 0;
    // A save or deletion is under way: further presses are ignored.
    bool busy_ = false;
};

class ChannelSettingsStateHolder
    : public StateHolder<ChannelSettingsStateHolder, ChannelSettingsState, ChannelSettingsStarted,
                         NearbyVisibilityToggled, ChannelSettingsSaveRequested> {
    Q_OBJECT
public:
    explicit ChannelSettingsStateHolder(ChannelServices services, QObject *parent = nullptr);

    QCoro::Task<> handle(const ChannelSettingsStarted &);
    void handle(const NearbyVisibilityToggled &e);
    QCoro::Task<> handle(const ChannelSettingsSaveRequested &);

    // The channel's agents list as it was loaded, also ids the local store lacks.
    const QStringList &loadedAgents() const { return loadedAgents_; }

private:
    ChannelServices services_;
    sync::ChannelService channels_;
    QStringList loadedAgents_;
    bool busy_ = false;
};

}  // namespace kelvaro::channel
