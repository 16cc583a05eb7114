#include "common/link_spans.h"

#include <QRegularExpression>

#include "common/digits.h"
#include "common/text_format.h"

namespace kelvaro {

namespace {

// A web address, a phone number starting with "+" or "0", or an e-mail address. Without the
// Unicode-properties option \d and \w stay ASCII. The hyphen after \w in the path class is
// escaped: unescaped there it is an invalid range to this engine, where it means a hyphen.
const QRegularExpression &linkPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        R"((https?://([\w-]+\.)+[\w-]+(/[\w\-./?%&@\$=~#+]*)?|[+0]\d+[\d-]+\d|[^@\s]+@([^@\s]+\.)+[^@\W]+))"));
    return pattern;
}
// Capture groups that only their own alternative fills.
constexpr int kWebHostGroup = 2;
constexpr int kEmailDomainGroup = 4;

LinkOpener &installedOpener() {
    static LinkOpener opener;
    return opener;
}

}  // namespace

std::vector<TextRun> linkSpans(const QColor &colour, bool bold, std::optional<double> lineHeight,
                               const QString &text, double fontSize) {
    const QString shown = toAsciiDigits(text);
    const TextRunStyle plain{colour, fontSize, bold ? 700 : 400, lineHeight,
                             QString::fromLatin1(kAppFontFamily)};
    TextRunStyle linkStyle = plain;
    linkStyle.colour = kLinkColour;
    linkStyle.fontFamily = QString::fromLatin1(kLinkFontFamily);

    std::vector<TextRun> runs;
    qsizetype at = 0;
    auto matches = linkPattern().globalMatch(shown);
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        if (m.capturedStart() > at)
            runs.push_back({shown.mid(at, m.capturedStart() - at), plain, std::nullopt});
        LinkKind kind = LinkKind::phone;
        if (m.capturedStart(kWebHostGroup) >= 0) {
            kind = LinkKind::web;
        } else if (m.capturedStart(kEmailDomainGroup) >= 0) {
            kind = LinkKind::email;
        }
        runs.push_back({m.captured(), linkStyle, kind});
        at = m.capturedEnd();
    }
    if (at < shown.size()) runs.push_back({shown.mid(at), plain, std::nullopt});
    return runs;
}

void setLinkOpener(LinkOpener opener) {
    installedOpener() = std::move(opener);
}

void openLinkRun(const TextRun &run) {
    if (run.link && installedOpener()) installedOpener()(*run.link, run.text);
}

}  // namespace kelvaro
