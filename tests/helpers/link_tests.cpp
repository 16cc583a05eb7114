// Link runs of chat texts, the opener of each link kind, the chat text view and the share sheet.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QTest>
#include <random>

#include "common/digits.h"
#include "common/link_spans.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chat/chat_text_block.h"
#include "platform/share_sheet.h"
#include "platform/shell_links.h"
#include "url_recorder.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// One expected piece of a text. The text pointer is borrowed UTF-8, so a string built at run time
// must outlive the check, and an empty link stands for plain text.
struct Run {
    const char *text;
    std::optional<LinkKind> link;
};

// Compares the runs in order, text and kind. The count is asserted first because the loop reads
// both lists with one index. A failed count leaves only this helper, so the calling test still
// goes on with its next text. The style arguments are fixed here, and the Styles test checks them
// separately.
void expectRuns(const QString &text, const std::vector<Run> &expected) {
    const auto runs = linkSpans(Qt::black, false, std::nullopt, text, 16);
    ASSERT_EQ(runs.size(), expected.size()) << text.toStdString();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, QString::fromUtf8(expected[i].text)) << text.toStdString() << " run " << i;
        EXPECT_EQ(runs[i].link, expected[i].link) << text.toStdString() << " run " << i;
    }
}

// The centre of the first character of a run, found by walking the view.
std::optional<QPoint> pointOnRun(const ChatTextBlock &view, const QString &runText) {
    // The grid is walked from the top row down and from left to right in steps of 2 pixels, so the
    // answer is the first grid point where the view reports the run, near its upper left. The
    // tests that compare x values rely on this scan order.
    for (int y = 0; y < view.height(); y += 2) {
        for (int x = 0; x < view.width(); x += 2) {
            const TextRun *run = view.linkRunAt(QPoint(x, y));
            if (run && run->text == runText) return QPoint(x, y);
        }
    }
    // Callers assert the result before using it, because a run that was cut off or not laid out
    // gives no point.
    return std::nullopt;
}

}  // namespace

// The runs put end to end give the whole text back, with Persian and Arabic-Indic digits turned
// into ASCII ones. Expected phone texts are therefore written in ASCII even where the input is
// not.
TEST(LinkSpans, RunsAndKinds) {
    using K = LinkKind;
    // An empty text gives no runs at all, not one empty run.
    expectRuns("", {});
    expectRuns("سلام دنیا", {{"سلام دنیا", std::nullopt}});
    // A text that is a link from end to end gives one run, without empty plain runs around it.
    expectRuns("https://kelvaro.ir", {{"https://kelvaro.ir", K::web}});
    // A word, a web address, two words and a mobile number in Persian digits: no trailing run.
    expectRuns("ببین https://kelvaro.ir/p/a-b.c?x=1&y=%20 و تماس ۰۹۱۲۱۲۳۴۵۶۷",
               {{"ببین ", std::nullopt},
                {"https://kelvaro.ir/p/a-b.c?x=1&y=%20", K::web},
                {" و تماس ", std::nullopt},
                {"09121234567", K::phone}});
    expectRuns("mail ali.reza@mail.example.com now",
               {{"mail ", std::nullopt}, {"ali.reza@mail.example.com", K::email}, {" now", std::nullopt}});
    // A number starts with + or 0, may hold hyphens and ends in a digit, so the space stays
    // outside it.
    expectRuns("+98-912-123 ok", {{"+98-912-123", K::phone}, {" ok", std::nullopt}});
    // \d stays ASCII: the Arabic-Indic digits are made ASCII first, other scripts' digits never match.
    expectRuns("٠٩١٢٣", {{"09123", K::phone}});
    expectRuns("०९१२३", {{"०९१२३", std::nullopt}});
    // An address whose user part is a web prefix is an e-mail match.
    expectRuns("http://x@y.com", {{"http://x@y.com", K::email}});
    // Digits that start with neither + nor 0 stay plain, and the two groups are not split into
    // separate runs.
    expectRuns("12 34", {{"12 34", std::nullopt}});
}

TEST(LinkSpans, RealTextsKeepTheirLinks) {
    using K = LinkKind;
    // Digits in both scripts, a number with hyphens, an address ended by a full stop, and links
    // that follow one another with nothing or a comma between.
    expectRuns("شماره من +۹۸۹۱۲۱۲۳۴۵۶۷ و 021-88776655 است", {{"شماره من ", std::nullopt},
                                                             {"+989121234567", K::phone},
                                                             {" و ", std::nullopt},
                                                             {"021-88776655", K::phone},
                                                             {" است", std::nullopt}});
    // The last part of an address takes word characters only, so the closing full stop cannot
    // belong to it and becomes a run of its own.
    expectRuns("ایمیل: ali.reza_1@mail.kelvaro.co.ir.",
               {{"ایمیل: ", std::nullopt}, {"ali.reza_1@mail.kelvaro.co.ir", K::email}, {".", std::nullopt}});
    // Separators are kept as plain runs, even a lone line break, so no character is lost between
    // two links.
    expectRuns("https://kelvaro.ir/a ali@kelvaro.ir\n09121234567", {{"https://kelvaro.ir/a", K::web},
                                                                    {" ", std::nullopt},
                                                                    {"ali@kelvaro.ir", K::email},
                                                                    {"\n", std::nullopt},
                                                                    {"09121234567", K::phone}});
    // The host must end in a word character or a hyphen. The stop after "ir" is followed by a
    // space, so the match ends before it.
    expectRuns("http://www.kelvaro.ir. بعدی", {{"http://www.kelvaro.ir", K::web}, {". بعدی", std::nullopt}});
    // A number at the start of an address is a phone number; the rest stays plain.
    expectRuns("09121234567@kelvaro.ir", {{"09121234567", K::phone}, {"@kelvaro.ir", std::nullopt}});
    // A user part cannot hold an "@". Starting at the first "a", the domain would be "b" with no
    // dot before the next "@", so that attempt fails and the match starts at "b".
    expectRuns("a@b@c.ir", {{"a@", std::nullopt}, {"b@c.ir", K::email}});
}

// What one pattern over the three kinds made of a text, as the runs linkSpans gives.
static std::vector<std::pair<QString, std::optional<LinkKind>>> onePatternRuns(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"((https?://([\w-]+\.)+[\w-]+(/[\w\-./?%&@\$=~#+]*)?|[+0]\d+[\d-]+\d|[^@\s]+@([^@\s]+\.)+[^@\W]+))"));
    std::vector<std::pair<QString, std::optional<LinkKind>>> runs;
    qsizetype at = 0;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        // Text between two matches becomes a plain run. Links that touch leave no gap, and then no
        // empty run is added.
        if (m.capturedStart() > at) runs.emplace_back(text.mid(at, m.capturedStart() - at), std::nullopt);
        // Group 2 is a host label of the web alternative and group 4 a domain label of the e-mail
        // one. A group that took no part in the match starts at -1, so a match with neither is a
        // phone number. A new group added to the pattern would shift these indexes.
        const LinkKind kind = m.capturedStart(2) >= 0   ? LinkKind::web
                              : m.capturedStart(4) >= 0 ? LinkKind::email
                                                        : LinkKind::phone;
        runs.emplace_back(m.captured(), kind);
        at = m.capturedEnd();
    }
    // The tail after the last match, or the whole text when nothing matched.
    if (at < text.size()) runs.emplace_back(text.mid(at), std::nullopt);
    return runs;
}

// Checks linkSpans against the reference above on 20000 generated texts, so a change in how it
// searches must keep the same cuts and kinds.
TEST(LinkSpans, ShortTextsAreCutAsByTheOnePatternOverAllKinds) {
    // Short texts of the pieces links are made of, and of what ends them.
    const QStringList pieces = {"a",
                                "Z",
                                "0",
                                "1",
                                "9",
                                "_",
                                "-",
                                "+",
                                ".",
                                ".",
                                "@",
                                "@",
                                " ",
                                "\t",
                                "\v",
                                "/",
                                "?",
                                "#",
                                "%",
                                "http://",
                                "https://",
                                "ک",
                                QString(QChar(0xA0)),
                                QString(QChar(0x2028)),
                                "۰",
                                "😀"};
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20270101);
    std::uniform_int_distribution<int> length(1, 14);
    // Each entry is equally likely, so "." and "@", listed twice among the 26 pieces, come up
    // twice as often as the others.
    std::uniform_int_distribution<qsizetype> piece(0, pieces.size() - 1);
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n) text += pieces.at(piece(random));
        // linkSpans returns its runs with ASCII digits, so the reference has to see the converted
        // text too. Otherwise a piece such as "۰" would differ even where the cuts agree.
        const auto expected = onePatternRuns(toAsciiDigits(text));
        const auto runs = linkSpans(Qt::black, false, std::nullopt, text, 16);
        std::vector<std::pair<QString, std::optional<LinkKind>>> got;
        for (const TextRun &r : runs) got.emplace_back(r.text, r.link);
        // Stops at the first text that differs and prints it, instead of reporting each later
        // mismatch as well.
        ASSERT_EQ(got, expected) << text.toStdString();
    }
}

// A backtracking search may try a huge number of splits of such a run and give up, which would
// lose the links that follow it. These cases pin that the later links are still found.
TEST(LinkSpans, AHostileAddressRunLeavesTheLinksAfterIt) {
    using K = LinkKind;
    // Dots on both sides of an "@": every split of them looks like part of an address.
    const std::string hostile = std::string(90, '.') + '@' + std::string(93, '.');
    // These strings are named because a Run keeps only their c_str() pointer. The space belongs to
    // the first plain run, as nothing ends that run before the next link starts.
    const std::string spaced = hostile + ' ';
    const std::string ended = hostile + "ir";
    expectRuns(QString::fromStdString(hostile + " https://kelvaro.ir 09121234567"),
               {{spaced.c_str(), std::nullopt},
                {"https://kelvaro.ir", K::web},
                {" ", std::nullopt},
                {"09121234567", K::phone}});
    // The same run with an address after it, and one that ends as an address.
    expectRuns(QString::fromStdString(hostile + " ali@kelvaro.ir"),
               {{spaced.c_str(), std::nullopt}, {"ali@kelvaro.ir", K::email}});
    // With "ir" at the end, the 93 dots are followed by word characters. The 90 dots then count as
    // the user part and the whole text is one address.
    expectRuns(QString::fromStdString(ended), {{ended.c_str(), K::email}});
}

TEST(LinkSpans, Styles) {
    // The text splits into "a " and "0912345". Both runs take the size, weight and line height
    // given, while the colour given applies to the plain run only and the link has its own colour
    // and font family.
    const auto runs = linkSpans(QColor(1, 2, 3), true, 1.4, "a 0912345", 15);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].style, (TextRunStyle{QColor(1, 2, 3), 15, 700, 1.4, "IranBakhFarsi"}));
    EXPECT_EQ(runs[1].style, (TextRunStyle{QColor(0x21, 0x96, 0xF3), 15, 700, 1.4, "lato"}));
    // The flag that gives weight 700 when true gives 400 when false.
    EXPECT_EQ(linkSpans(Qt::black, false, std::nullopt, "x", 12)[0].style.weight, 400);
}

TEST(LinkOpeners, EachKindOpensOnlyWhatItShould) {
    // Handlers are registered for file, javascript and smb too, so a wrongly opened address of
    // these schemes would be recorded here and not reach the system.
    UrlRecorder system;
    const struct {
        LinkKind kind;
        const char *text;
        const char *opened;  // nullptr: nothing opens
    } cases[] = {
        {LinkKind::web, "https://kelvaro.ir/p/a?b=1", "https://kelvaro.ir/p/a?b=1"},
        {LinkKind::web, "http://kelvaro.ir", "http://kelvaro.ir"},
        {LinkKind::web, "file:///etc/passwd", nullptr},
        {LinkKind::web, "javascript:alert(1)", nullptr},
        {LinkKind::phone, "09121234567", "tel:09121234567"},
        {LinkKind::phone, "+98-912-1234", "tel:+98-912-1234"},
        {LinkKind::phone, "0912;x", nullptr},
        {LinkKind::phone, "+", nullptr},
        {LinkKind::email, "ali@kelvaro.ir", "mailto:ali@kelvaro.ir"},
        // Would add a header or a fragment if it were not escaped.
        {LinkKind::email, "a?cc=b@evil.ir", "mailto:a%3Fcc=b@evil.ir"},
        {LinkKind::email, "a#x@kelvaro.ir", "mailto:a%23x@kelvaro.ir"},
        {LinkKind::email, "http://x@y.com", nullptr},
        {LinkKind::email, "smb:a@b.ir", nullptr},
        {LinkKind::email, "a/b@c.ir", nullptr},
        {LinkKind::email, "no-at-sign", nullptr},
    };
    for (const auto &c : cases) {
        // One recorder serves all the cases, so it is emptied before each one to keep the count of
        // 1 below meaningful.
        system.opened.clear();
        const bool opened = platform::openLinkText(c.kind, QString::fromUtf8(c.text));
        EXPECT_EQ(opened, c.opened != nullptr) << c.text;
        if (c.opened) {
            ASSERT_EQ(system.opened.size(), 1) << c.text;
            // The fully encoded form keeps escapes such as %3F and %23 visible. A decoded form
            // could hide whether "?" and "#" were escaped.
            EXPECT_EQ(system.opened[0].toString(QUrl::FullyEncoded), QString::fromLatin1(c.opened)) << c.text;
        } else {
            // The return value alone would not show that nothing was handed over, so the recorder
            // is checked as well.
            EXPECT_TRUE(system.opened.isEmpty()) << c.text;
        }
    }
}

TEST(ChatTextBlock, TappingALinkHandsItsTextToTheOpenerOfItsKind) {
    UrlRecorder system;
    // The opener is replaced for the whole process, so the test clears it again at its end. The
    // lambda captures nothing and depends on no local object.
    kelvaro::test::useLinkOpener([](LinkKind kind, const QString &text) { platform::openLinkText(kind, text); });
    QWidget window;
    window.resize(500, 200);
    auto *view = new ChatTextBlock(
        linkSpans(Qt::black, false, std::nullopt, "زنگ بزن ۰۹۱۲۱۲۳۴۵۶۷ یا ali@kelvaro.ir", 18), 0, {},
        &window);
    // The child has no layout to size it, and the scan in pointOnRun covers just the width and
    // height set here.
    view->setGeometry(0, 0, 500, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The run is looked up by its converted digits, since the view holds the runs linkSpans made
    // and not the text as typed.
    const auto phone = pointOnRun(*view, "09121234567");
    const auto mail = pointOnRun(*view, "ali@kelvaro.ir");
    ASSERT_TRUE(phone && mail);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, *phone);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, *mail);
    // A plain run opens nothing.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->width() - 5, phone->y()));
    // Three clicks but two addresses: the click near the right edge must add nothing.
    ASSERT_EQ(system.opened.size(), 2);
    EXPECT_EQ(system.opened[0].toString(), "tel:09121234567");
    EXPECT_EQ(system.opened[1].toString(), "mailto:ali@kelvaro.ir");

    // The move is built by hand without a pressed button and sent directly, so the view has
    // handled it before the cursor is read.
    QMouseEvent hover(QEvent::MouseMove, QPointF(*phone), QPointF(view->mapToGlobal(*phone)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &hover);
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    kelvaro::test::useLinkOpener({});
}

TEST(ChatTextBlock, LinesStartAtTheRightInARightToLeftWindow) {
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(500, 100);
    auto *view =
        new ChatTextBlock(linkSpans(Qt::black, false, std::nullopt, "09121234567 سلام", 18), 0, {}, &window);
    view->setGeometry(0, 0, 500, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto link = pointOnRun(*view, "09121234567");
    ASSERT_TRUE(link);
    // The number comes first in the text, so in a right-to-left line it sits at the right end. The
    // point found is near its left side and still has to lie beyond 300 of the 500 pixels.
    EXPECT_GT(link->x(), 300);
    // An absolute left keeps the text at the left edge.
    auto *left = new ChatTextBlock(linkSpans(Qt::black, false, std::nullopt, "09121234567 سلام", 18), 0,
                                   Qt::AlignLeft | Qt::AlignAbsolute, &window);
    // AlignAbsolute stops Qt from mirroring AlignLeft in a right-to-left widget. This view joins a
    // window that is already shown, so it needs its own show().
    left->setGeometry(0, 0, 500, 100);
    left->show();
    const auto leftLink = pointOnRun(*left, "09121234567");
    ASSERT_TRUE(leftLink);
    EXPECT_LT(leftLink->x(), 200);
}

TEST(ChatTextBlock, PeerTextIsDrawnAsTextAndCutWithAnEllipsis) {
    const QString markup = QStringLiteral("<b>bold</b> <a href=\"file:///etc\">x</a> &amp; ");
    QWidget *block = chatTextBlock(Qt::black, 2, markup.repeated(20), 16);
    // The function returns a plain QWidget because its type depends on the text: with runs it is a
    // ChatTextBlock, without runs a widget that contains an AppText.
    auto *view = qobject_cast<ChatTextBlock *>(block);
    ASSERT_NE(view, nullptr);
    // Without a parent or layout the block gets its size by hand, at the same width of 300 that
    // the height is asked for.
    view->resize(300, view->heightForWidth(300));
    const QString shown = view->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_TRUE(shown.startsWith(markup));  // tags and entities as typed, nothing read as markup
    // Fewer characters than the 20 copies shows that text was really cut and not merely given an
    // ellipsis.
    EXPECT_LT(shown.size(), markup.size() * 20);
    // Two lines at most.
    const int oneLine =
        qobject_cast<ChatTextBlock *>(chatTextBlock(Qt::black, 1, markup, 16))->heightForWidth(300);
    EXPECT_LE(view->heightForWidth(300), 2 * oneLine + 1);
    delete block;

    // No runs: the kit's plain text view.
    QWidget *empty =
        chatTextBlock(Qt::red, 1, QString(), 14, Qt::AlignCenter, true, std::nullopt, QMargins(4, 4, 4, 4));
    // findChild searches descendants, so the text view must sit inside the returned widget and not
    // be that widget.
    auto *text = empty->findChild<AppText *>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->colour(), QColor(Qt::red));
    EXPECT_EQ(text->options().alignment, Qt::AlignCenter);
    delete empty;
}

TEST(ShareSheet, TheDesktopSheetCopiesAndAnotherCanBeInstalled) {
    platform::shareText(QStringLiteral("متن"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("متن"));

    // The sheet is installed by pointer, so this local object must stay alive until it is taken
    // out again with nullptr.
    struct Recorder : platform::ShareSheet {
        QStringList shared;
        void shareText(const QString &text) override { shared << text; }
    } recorder;
    kelvaro::test::useShareSheet(&recorder);
    platform::shareText(QStringLiteral("b"));
    kelvaro::test::useShareSheet(nullptr);
    EXPECT_EQ(recorder.shared, QStringList{QStringLiteral("b")});
    // The clipboard still holds the first text, so the second share went to the installed sheet
    // alone.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("متن"));
}
