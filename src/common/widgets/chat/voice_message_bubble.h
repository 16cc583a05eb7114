#pragma once
// The chat's voice message bubble: the reply quote, the play control (the download control
// until the sound is on this machine), a seek bar that takes taps only, the elapsed and total
// time, the caption, the time of day and the seen count, coloured from the chat's colour code.
// It plays through the app-wide player pool and fetches through the host's VoiceFetcher.

#include <QWidget>
#include <optional>

#include "common/widgets/chat/note_bubbles.h"

namespace kelvaro {

// Minutes and seconds of a duration, two digits each ("00:00" when absent); hours are dropped.
QString durationText(std::optional<qint64> ms);

QWidget *makeVoiceMessageBubble(const ThreadItemContext &context);

}  // namespace kelvaro
