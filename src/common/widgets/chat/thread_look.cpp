/*
 * Small stateless rules for thread views. Colours and picture paths are handed on to shared
 * helpers, while author colours, swipes and file references are worked out here.
 */
#include "common/widgets/chat/thread_look.h"

#include <QRegularExpression>
#include <cstdint>
#include <random>

#include "common/color_utils.h"
#include "common/digits.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/palette.h"

namespace kelvaro {

QColor statusColor(int code) {
    return paletteColor(code);
}

QColor stressDominantChannel(const QColor &colour, double amount) {
    return intensifyColor(colour, amount);
}

QString wallpaperAssetPath(const QString &name) {
    return themedAssetPath(QStringLiteral("wallpaper/") + name);
}

QColor authorColor(const QString &authorId) {
    // FNV-1a over the bytes: fixed across runs and platforms, unlike qHash's seeded hash.
    std::uint32_t hash = 2166136261u;
    for (const char byte : authorId.toUtf8()) {
        // The cast keeps bytes above 127 from being sign-extended, which would change the upper
        // hash bits where char is signed.
        hash ^= std::uint8_t(byte);
        hash *= 16777619u;
    }
    std::mt19937 generator(hash);
    // Each channel takes the top 8 bits of one draw. Separate statements fix the order, which
    // constructor arguments would leave unspecified.
    const int red = int(generator() >> 24);
    const int green = int(generator() >> 24);
    const int blue = int(generator() >> 24);
    return QColor(red, green, blue);
}

SwipeAction swipeAction(double velocity, bool canWrite, bool own) {
    if (!canWrite) return SwipeAction::none;
    if (velocity < 0) return SwipeAction::reply;
    if (velocity > 0 && own) return SwipeAction::edit;
    return SwipeAction::none;
}

std::vector<NoteTextSpan> noteTextSpans(const QString &text, const std::function<bool(const QString &code)> &known) {
    static const QRegularExpression pattern(QStringLiteral("#([0-9]+)#"));
    // Match offsets refer to this converted text, so the spans must be cut from it and not from
    // the original.
    const QString normal = toAsciiDigits(text);
    std::vector<NoteTextSpan> spans;
    QString plain;
    auto flush = [&] {
        if (!plain.isEmpty()) spans.push_back({false, plain, {}});
        plain.clear();
    };
    qsizetype end = 0;
    auto matches = pattern.globalMatch(normal);
    while (matches.hasNext()) {
        const auto match = matches.next();
        plain += normal.mid(end, match.capturedStart() - end);
        const QString code = match.captured(1);
        // With only code 2 known, "a #1##2# b" gives plain "a #1#", reference "2", plain " b". An
        // empty `known` makes everything plain.
        if (known && known(code)) {
            flush();
            spans.push_back({true, match.captured(0), code});
        } else {
            plain += match.captured(0);
        }
        end = match.capturedEnd();
    }
    plain += normal.mid(end);
    flush();
    return spans;
}

}  // namespace kelvaro
