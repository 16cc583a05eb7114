/*
 * Defines what passes between the channel pages and their holders: events go in, whole states come
 * out. A page looks at the status first and reads the other fields only when it is not close.
 */
#pragma once
// The channel editor's and the channel settings' states and events.

#include <QString>
#include <optional>
#include <vector>

#include "common/media_upload_link.h"
#include "common/text_controller.h"
#include "common/value_records.h"
#include "data/db/entities.h"
#include "network/channel_api.h"

namespace kelvaro::channel {

// The editor page builds nothing during open, shows its form from normal on, and leaves the
// hosting page at close.
enum class ChannelStatus { open, normal, close };

struct ChannelEditorState {
    ChannelStatus status = ChannelStatus::open;
    // The refs may be null, so the page checks them before use. Copies of a state refer to the
    // same controllers, which is how typed text reaches the holder without an event.
    TextControllerRef titleText;
    TextControllerRef descriptionText;
    TextControllerRef linkText;
    MediaItemRef image;
    MediaUploadLinkRef imageUpload;
    bool linkValid = false;
    // Empty while a new channel is being made; its presence selects the page title and the
    // buttons.
    std::optional<Channel> channel;
};

struct ChannelEditorStarted {};
struct ChannelLinkChanged {
    QString text;
};
struct ChannelSaveRequested {};
struct ChannelDeleteRequested {};

struct ChannelSettingsState {
    ChannelStatus status = ChannelStatus::open;
    std::vector<db::User> agents;
    std::vector<db::User> selectedAgents;
    qint64 permission = 0;
};

struct ChannelSettingsStarted {};
struct NearbyVisibilityToggled {
    bool on = false;
};
struct ChannelSettingsSaveRequested {};

// The bit that shows the channel to colleagues nearby.
inline constexpr qint64 kNearbyBit = 2;

inline const QString kNewChannelTitle = QStringLiteral("افزودن کانال جدید");
inline const QString kEditChannelTitle = QStringLiteral("ویرایش کانال");
inline const QString kSettingsTitle = QStringLiteral("تنظیمات کانال");
inline const QString kLinkInvalid = QStringLiteral("لینک وارد شده نامعتبر است.");
inline const QString kLinkValid = QStringLiteral("لینک وارد شده معتبر است.");
inline const QString kTitleMissing = QStringLiteral("لطفا عنوان کانال را وارد نمایید!");
inline const QString kChannelPictureHint = QStringLiteral("برای انتخاب تصویر کانال روی دوربین بزنید");
inline const QString kChannelPlaceholder = QStringLiteral("assets/image/general/img_channel.png");

}  // namespace kelvaro::channel
