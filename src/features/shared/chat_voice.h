#pragma once
// What a chat thread hands its voice bubbles: the fetch of a voice message into the media
// cache (web links only) over the application's network access.

#include <QNetworkAccessManager>

#include "common/widgets/chat/note_bubbles.h"

namespace kelvaro {

VoiceFetcher chatVoiceFetcher(QNetworkAccessManager &nam);

}  // namespace kelvaro
