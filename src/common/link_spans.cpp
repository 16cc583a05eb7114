#include "common/link_spans.h"

#include "common/kit_host.h"

#include <QRegularExpression>

#include "common/digits.h"
#include "common/text_format.h"

namespace kelvaro {

namespace {

// Web addresses and phone numbers, each with a pattern of its own. The runs are possessive: a
// start that fails costs one pass over its run, never a try of every split. Without the
// Unicode-properties option \d and \w stay ASCII. The hyphen after \w in the path class is
// escaped: unescaped there it is an invalid range to this engine, where it means a hyphen.
// A phone number is "+" or "0", a digit, one more digit or hyphen, and up to the last digit of
// the run of digits and hyphens that follows.
const QRegularExpression &webPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(https?://(?:[\w-]++\.)+[\w-]++(?:/[\w\-./?%&@\$=~#+]*+)?)"));
    return pattern;
}

const QRegularExpression &phonePattern() {
    static const QRegularExpression pattern(QStringLiteral(R"([+0]\d[\d-](?:-*+\d)+)"));
    return pattern;
}

struct Found {
    qsizetype start = -1;  // -1: none
    qsizetype end = -1;
};

// ASCII white space only (tab to carriage return, and space): the engine's \s without the
// Unicode-properties option, which chat texts were always cut at.
bool isSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

bool isWord(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

bool inAddressRun(QChar c) {
    return c != u'@' && !isSpace(c);
}

// The first e-mail address starting at or after `from`: a run of characters other than "@"
// and white space, "@", then a domain run that holds a dot with at least one character before
// it and a word character after it; the address ends after the word characters that follow
// the last such dot. Every start inside one run ends at the same "@", so a run is judged once:
// one pass over the text, whatever it holds.
Found nextEmail(const QString &text, qsizetype from) {
    const qsizetype n = text.size();
    qsizetype s = from;
    while (s < n) {
        if (!inAddressRun(text.at(s))) {
            ++s;
            continue;
        }
        qsizetype at = s;
        while (at < n && inAddressRun(text.at(at))) ++at;
        if (at == n || text.at(at) != u'@') {
            s = at;
            continue;
        }
        const qsizetype domain = at + 1;
        qsizetype domainEnd = domain;
        while (domainEnd < n && inAddressRun(text.at(domainEnd))) ++domainEnd;
        for (qsizetype dot = domainEnd - 2; dot > domain; --dot) {
            if (text.at(dot) != u'.' || !isWord(text.at(dot + 1))) continue;
            qsizetype end = dot + 1;
            while (end < domainEnd && isWord(text.at(end))) ++end;
            return {s, end};
        }
        // The domain run may hold the user part of the next address.
        s = domain;
    }
    return {};
}

// The next link of one kind at or after a position, remembered until a link of another kind
// covers its start. Each kind is found on its own: when the engine gives up on one (its match
// limit), the others are still found.
class KindFinder {
public:
    KindFinder(LinkKind kind, const QRegularExpression *pattern) : kind_(kind), pattern_(pattern) {}

    Found next(const QString &text, qsizetype from) {
        if (done_) return {};
        if (found_.start >= from) return found_;
        if (pattern_ == nullptr) {
            found_ = nextEmail(text, from);
        } else {
            // The text was checked (or made) valid UTF-16 once, before the first search.
            const QRegularExpressionMatch m =
                pattern_->match(text, from, QRegularExpression::NormalMatch,
                                QRegularExpression::DontCheckSubjectStringMatchOption);
            found_ = m.hasMatch() ? Found{m.capturedStart(), m.capturedEnd()} : Found{};
        }
        done_ = found_.start < 0;
        return found_;
    }

    LinkKind kind() const { return kind_; }

private:
    LinkKind kind_;
    const QRegularExpression *pattern_;
    Found found_;
    bool done_ = false;
};

// The text with every lone surrogate replaced one for one, so positions stay those of the text.
QString validUtf16(const QString &text) {
    if (text.isValidUtf16()) return text;
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            out[i] = QChar::ReplacementCharacter;
        }
    }
    return out;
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
    const QString searched = validUtf16(shown);
    // Left to right, not overlapping: the leftmost link wins, and at one start a web address
    // before a phone number before an e-mail address.
    KindFinder finders[] = {
        {LinkKind::web, &webPattern()}, {LinkKind::phone, &phonePattern()}, {LinkKind::email, nullptr}};
    qsizetype at = 0;
    for (;;) {
        Found best;
        LinkKind kind = LinkKind::web;
        for (KindFinder &finder : finders) {
            const Found f = finder.next(searched, at);
            if (f.start >= 0 && (best.start < 0 || f.start < best.start)) {
                best = f;
                kind = finder.kind();
            }
        }
        if (best.start < 0) break;
        if (best.start > at) runs.push_back({shown.mid(at, best.start - at), plain, std::nullopt});
        runs.push_back({shown.mid(best.start, best.end - best.start), linkStyle, kind});
        at = best.end;
    }
    if (at < shown.size()) runs.push_back({shown.mid(at), plain, std::nullopt});
    return runs;
}

void openLinkRun(const TextRun &run) {
    const LinkOpener &opener = kitHost().openLink;
    if (run.link && opener) opener(*run.link, run.text);
}

}  // namespace kelvaro
