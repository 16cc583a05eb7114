#include "common/widgets/chat/voice_message_bubble.h"

namespace kelvaro {

QString durationText(std::optional<qint64> ms) {
    if (!ms) return QStringLiteral("00:00");
    const qint64 seconds = std::max<qint64>(0, *ms) / 1000;
    return QStringLiteral("%1:%2")
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QWidget *makeVoiceMessageBubble(const ThreadItemContext &context) { return makeVoiceNoteItem(context); }

}  // namespace kelvaro
