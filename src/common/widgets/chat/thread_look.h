#pragma once
// The small rules the thread views share: the thread's base colour and its stressed accent, the
// wallpaper pictures, an author's fixed colour, what a swipe does, and the file references
// ("#12#") inside a note's text.

#include <QColor>
#include <QString>
#include <functional>
#include <vector>

namespace kelvaro {

// The thread's base colour of a colour code: the palette colour of the current mode.
QColor statusColor(int code);
// The dominant channel moves toward 200 by the amount, the other two shrink by it; opaque.
QColor stressDominantChannel(const QColor &colour, double amount);
// The wallpaper picture file of a name ("img_wall_19"), in its night form at night.
QString wallpaperAssetPath(const QString &name);

// One colour per author id, the same in every run: red, green and blue drawn in turn from a
// generator seeded with a fixed hash of the id's UTF-8 bytes.
QColor authorColor(const QString &authorId);

enum class SwipeAction { none, reply, edit };
// A horizontal swipe judged by its end velocity (pixels per second, negative to the left).
SwipeAction swipeAction(double velocity, bool canWrite, bool own);

// A piece of a note's text: plain text, or a file reference by its digits.
struct NoteTextSpan {
    bool reference = false;
    // Plain: the text. Reference: the whole match, hash signs included.
    QString text;
    // Reference: the ASCII digits between the hash signs.
    QString code;
    bool operator==(const NoteTextSpan &) const = default;
};
// The text (digits made ASCII first) cut into spans at every "#digits#", left to right without
// overlap. A reference whose code `known` rejects joins the plain text around it.
std::vector<NoteTextSpan> noteTextSpans(const QString &text, const std::function<bool(const QString &code)> &known);

}  // namespace kelvaro
