/*
 * Derives a bubble's two colours from one base colour, according to ownership, day or night and,
 * for others' night bubbles, the kind.
 */
#include "common/widgets/chat/bubble_colors.h"

#include "common/color_utils.h"

namespace kelvaro {

BubbleColors bubbleColors(const QColor &base, bool own, bool night, BubbleKind kind) {
    BubbleColors colours;
    if (own) {
        colours.fill = night ? darkenColor(base, 0.3) : lightenColor(base, 0.5);
        // At night the accent starts from the already darkened fill, so it stays darker than the
        // bubble around it.
        colours.accent = night ? darkenColor(colours.fill, 0.2) : lightenColor(base, 0.9);
        return colours;
    }
    colours.accent = night ? darkenColor(base, 0.3) : lightenColor(base, 0.7);
    if (!night) {
        colours.fill = lightenColor(base, 1);
    } else if (kind == BubbleKind::image || kind == BubbleKind::video) {
        colours.fill = darkenColor(base, 0.8);
        // Alpha 204 of 255, which lets the background show through.
        colours.fill.setAlpha(qRound(0.8 * 255));
    } else {
        colours.fill = darkenColor(base, 0.6);
    }
    return colours;
}

}  // namespace kelvaro
