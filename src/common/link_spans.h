#pragma once
// The runs of a chat text: plain runs, and link runs for web addresses, phone numbers and
// e-mail addresses, each with the style it is drawn in. A link run's tap hands its text to the
// opener of its kind; the application installs the system's openers at start.

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kelvaro {

enum class LinkKind { web, phone, email };

struct TextRunStyle {
    QColor colour;
    double fontSize = 18;
    int weight = 400;
    std::optional<double> lineHeight;
    QString fontFamily;

    friend bool operator==(const TextRunStyle &, const TextRunStyle &) = default;
};

struct TextRun {
    QString text;
    TextRunStyle style;
    // Set on link runs: what the tap opens is `text`, unchanged.
    std::optional<LinkKind> link;

    friend bool operator==(const TextRun &, const TextRun &) = default;
};

inline const QColor kLinkColour{0x21, 0x96, 0xF3};
inline constexpr const char *kLinkFontFamily = "lato";

// The text with ASCII digits, cut into plain and link runs left to right; "" gives no run.
std::vector<TextRun> linkSpans(const QColor &colour, bool bold, std::optional<double> lineHeight,
                               const QString &text, double fontSize);

// The opener link runs use (KitHost::openLink).
using LinkOpener = std::function<void(LinkKind kind, const QString &text)>;
// Hands a link run's text to the KitHost's opener; a plain run opens nothing.
void openLinkRun(const TextRun &run);

}  // namespace kelvaro
