#pragma once
// The colours of the notes thread's and conversations' bubbles, from the thread's base colour.

#include <QColor>

namespace kelvaro {

enum class BubbleKind { text, image, video, voice };

struct BubbleColors {
    // The bubble's background.
    QColor fill;
    // The reply preview's background (the accent).
    QColor accent;
};

// Own bubbles: day lightened by 0.5, night darkened by 0.3; another's: white by day; by night a
// text or voice bubble is darkened by 0.6 and an image or video bubble by 0.8 at opacity 0.8.
BubbleColors bubbleColors(const QColor &base, bool own, bool night, BubbleKind kind);

}  // namespace kelvaro
