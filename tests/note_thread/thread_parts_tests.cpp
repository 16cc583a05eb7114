// The parts of a notes thread one at a time: the file references of a note's text, the swipe
// rule, the line ends and the counter of the input bar, the bubbles' colours and menus, the
// reply and edit strip, and the input bar's keys.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QTextLayout>

#include "common/color_utils.h"
#include "common/digits.h"
#include "common/link_spans.h"
#include "common/widgets/chat/chat_text_block.h"
#include "common/widgets/chat/message_thread_view.h"
#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "features/file_note/file_notes_page.h"
#include "kit_host_edit.h"

using namespace kelvaro;

namespace {

// Types any text, Persian included, one key event per character.
void typeText(QWidget *widget, const QString &text) {
    // Iterating a QString gives UTF-16 units. Each Persian letter used here is one unit and
    // therefore one event; a character outside the basic plane would arrive as two.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Later checks rely on the default name: the strip's title ends with it, and the voice note's
// author label must equal it.
ThreadAuthor author(const QString &id, const QString &name = QStringLiteral("نگار")) {
    ThreadAuthor a;
    a.id = id;
    a.name = name;
    return a;
}

ThreadMessage textNote(const QString &id, const QString &authorId, const QString &text) {
    ThreadMessage m;
    m.kind = ThreadMessageKind::text;
    m.id = id;
    m.author = author(authorId);
    m.text = text;
    m.createdAt = 1700000000000;
    return m;
}

// A media note keeps its caption in the metadata under "message" and leaves text empty. An empty
// caption is still stored as an entry, so "no caption" here means an empty string and not a
// missing key.
ThreadMessage mediaNote(ThreadMessageKind kind, const QString &id, const QString &authorId, const QString &caption) {
    ThreadMessage m;
    m.kind = kind;
    m.id = id;
    m.author = author(authorId);
    m.address = QStringLiteral("https://files.kelvaro.test/a.jpg");
    m.metadata = QVariantMap{{QStringLiteral("message"), caption}};
    return m;
}

// Ownership comes from comparing ids: a note by "me" is one's own under the default user and a
// note by "you" is another's. Writing is allowed unless a test turns it off on its copy.
ThreadItemContext contextFor(const ThreadMessage &m, const QString &me = QStringLiteral("me")) {
    ThreadItemContext c;
    c.message = m;
    c.currentUser = author(me);
    c.colorCode = 1;
    c.canWrite = true;
    return c;
}

// Keeps the order of the entries, so comparing the result checks the menu's order as well as its
// contents.
QStringList labels(const std::vector<PopupMenuItem> &items) {
    QStringList out;
    for (const auto &i : items) out << i.label;
    return out;
}

// The mode is shared by the whole process. A destructor puts it back even when a failed ASSERT
// leaves the test early, so later tests do not run at night. It goes back to day, not to whatever
// mode was set before.
struct NightGuard {
    ~NightGuard() { setNightMode(false); }
};

}  // namespace

TEST(NoteReferences, SpansOfATextByTheCodesThatAreKnown) {
    // The predicate knows ASCII codes only, so the Persian "#۱۲#" becomes a reference only because
    // its digits are converted before the question is asked.
    const auto known12 = [](const QString &code) { return code == QLatin1String("12") || code == QLatin1String("5") ||
                                                          code == QLatin1String("1") || code == QLatin1String("2"); };
    // With no code known, even a well-formed "#12#" stays part of one plain span.
    const auto none = [](const QString &) { return false; };
    struct Case {
        const char *text;
        bool withFiles;
        std::vector<NoteTextSpan> spans;
    };
    // Each span holds the reference flag, the shown text and the code. In "##5##" the first two
    // hashes enclose nothing, so the first stays plain and the reference starts at the second.
    // "#1##2#" gives two references with no empty span between them. "#12" lacks its closing hash,
    // and an empty text gives no spans at all.
    const std::vector<Case> cases = {
        {"see #12# now", true, {{false, "see ", {}}, {true, "#12#", "12"}, {false, " now", {}}}},
        {"see #12# now", false, {{false, "see #12# now", {}}}},
        {"#۱۲#", true, {{true, "#12#", "12"}}},
        {"کد ۱۲۳", false, {{false, "کد 123", {}}}},
        {"##5##", true, {{false, "#", {}}, {true, "#5#", "5"}, {false, "#", {}}}},
        {"#1##2#", true, {{true, "#1#", "1"}, {true, "#2#", "2"}}},
        {"#12", true, {{false, "#12", {}}}},
        {"#a1#", true, {{false, "#a1#", {}}}},
        {"", true, {}},
    };
    for (const Case &c : cases) {
        const auto spans = noteTextSpans(QString::fromUtf8(c.text), c.withFiles ? std::function<bool(const QString &)>(known12)
                                                                                 : std::function<bool(const QString &)>(none));
        EXPECT_EQ(spans, c.spans) << c.text;
    }
}

TEST(NoteGestures, SwipeDirectionsWithAndWithoutWriting) {
    struct Case {
        double velocity;
        bool canWrite;
        bool own;
        SwipeAction action;
    };
    // A negative velocity replies to anyone's note and a positive one edits only one's own. Zero
    // does nothing, and without the right to write neither direction does.
    const std::vector<Case> cases = {
        {-300, true, false, SwipeAction::reply}, {-300, true, true, SwipeAction::reply},
        {300, true, true, SwipeAction::edit},    {300, true, false, SwipeAction::none},
        {0, true, true, SwipeAction::none},      {-300, false, true, SwipeAction::none},
        {300, false, true, SwipeAction::none},
    };
    for (const Case &c : cases)
        EXPECT_EQ(swipeAction(c.velocity, c.canWrite, c.own), c.action) << c.velocity << c.canWrite << c.own;

    // The row sends the swipe's action to the host once.
    int replies = 0, edits = 0;
    ThreadItemContext mine = contextFor(textNote("n1", "me", "x"));
    mine.actions.reply = [&](const ThreadMessage &) { ++replies; };
    mine.actions.edit = [&](const ThreadMessage &) { ++edits; };
    // Three swipes end on the same row: -500 replies, 500 edits because the note is one's own, and
    // 0 does neither, so each counter stops at 1.
    TextNoteBubble row(mine);
    row.endSwipe(-500);
    row.endSwipe(500);
    row.endSwipe(0);
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(edits, 1);
    // The copy keeps both callbacks, so a reply count that stays at 1 shows that canWrite alone
    // holds the swipe back.
    ThreadItemContext silent = mine;
    silent.canWrite = false;
    TextNoteBubble quiet(silent);
    quiet.endSwipe(-500);
    EXPECT_EQ(replies, 1);
    // A read-only row gives no menu at all, not an empty one.
    EXPECT_EQ(quiet.openMenu(QPoint(10, 10)), nullptr);
}

TEST(NoteInputText, LineEndsAndTheRecordingCounter) {
    struct Case {
        const char *in;
        const char *out;
    };
    // A lone \n becomes \r\n and an existing \r\n is not doubled. An empty line gets a blank, but
    // in a run of three breaks only the first two are parted: "a\r\n\r\n\r\n" becomes "a\r\n
    // \r\n\r\n", as one pass over neighbouring pairs gives.
    for (const Case &c : std::vector<Case>{{"a\nb", "a\r\nb"},
                                           {"a\r\nb", "a\r\nb"},
                                           {"a\n\n", "a\r\n \r\n"},
                                           {"a\r\n\r\n\r\n", "a\r\n \r\n\r\n"},
                                           {"", ""}})
        EXPECT_EQ(normalizeLineEnds(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    // The argument is in milliseconds and the fields are minutes, seconds and hundredths. 65300 is
    // 1 minute, 5 seconds and 300 ms, shown as 01:05:30.
    EXPECT_EQ(recordingTimerText(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(recordingTimerText(2100), QStringLiteral("00:02:10"));
    EXPECT_EQ(recordingTimerText(65300), QStringLiteral("01:05:30"));
}

TEST(NotesPageLayout, SidePanelAndSwatchPadding) {
    // The limit is exclusive: a width of exactly 1000 still has no side panel and 1001 has one.
    EXPECT_FALSE(file_note::showsFileSidePanel(1000));
    EXPECT_TRUE(file_note::showsFileSidePanel(1001));
    EXPECT_DOUBLE_EQ(file_note::paletteSwatchPadding(800), 22.5);
    // A small tolerance is used since floating-point steps may leave the result a few bits away
    // from 32.75.
    EXPECT_NEAR(file_note::paletteSwatchPadding(1500), 32.75, 1e-9);
}

TEST(NoteBubbles, AuthorColourIsFixedPerId) {
    EXPECT_EQ(authorColor(QStringLiteral("u-1")), authorColor(QStringLiteral("u-1")));
    EXPECT_NE(authorColor(QStringLiteral("u-1")), authorColor(QStringLiteral("u-2")));
    // The same in every run: the hash is over the id's bytes, never a seeded one.
    EXPECT_EQ(authorColor(QStringLiteral("u-1")).name(), QStringLiteral("#f06b8e"));
    // Two calls in one process would agree even with a hash seeded anew at each start. Fixed
    // colour names catch that, and they also catch a change of the hash that would give authors
    // new colours.
    EXPECT_EQ(authorColor(QStringLiteral("owner-1")).name(), QStringLiteral("#b95a95"));
    // QColor::name() leaves the alpha out by default, so opacity needs a check of its own.
    EXPECT_EQ(authorColor(QStringLiteral("owner-1")).alpha(), 255);
}

TEST(NoteBubbles, ColoursByDayAndByNight) {
    NightGuard guard;
    const ThreadMessage own = textNote("a", "me", "x");
    const ThreadMessage other = textNote("b", "you", "x");
    const ThreadMessage otherPicture = mediaNote(ThreadMessageKind::image, "c", "you", QString());
    for (bool night : {false, true}) {
        // The mode is set before the bubbles are built and they are built anew in each round, so
        // the colours checked are those chosen at construction.
        setNightMode(night);
        // The code 1 must match the colorCode set in contextFor(), because the expected tints are
        // worked out from this base.
        const QColor base = statusColor(1);
        TextNoteBubble mine(contextFor(own));
        TextNoteBubble theirs(contextFor(other));
        ImageNoteBubble picture(contextFor(otherPicture));
        EXPECT_TRUE(mine.isMine());
        EXPECT_FALSE(theirs.isMine());
        if (!night) {
            EXPECT_EQ(mine.frame()->fill(), lightenColor(base, 0.5));
            EXPECT_EQ(mine.colors().accent, lightenColor(base, 0.9));
            EXPECT_EQ(theirs.frame()->fill(), QColor(Qt::white));
            EXPECT_EQ(theirs.colors().accent, lightenColor(base, 0.7));
            EXPECT_EQ(picture.frame()->fill(), QColor(Qt::white));
        } else {
            EXPECT_EQ(mine.frame()->fill(), darkenColor(base, 0.3));
            // One's own accent at night is darkened twice, by 0.3 for the fill and then by 0.2
            // from that fill. One step of 0.5 from the base need not give the same colour.
            EXPECT_EQ(mine.colors().accent, darkenColor(darkenColor(base, 0.3), 0.2));
            EXPECT_EQ(theirs.frame()->fill(), darkenColor(base, 0.6));
            EXPECT_EQ(theirs.colors().accent, darkenColor(base, 0.3));
            QColor faded = darkenColor(base, 0.8);
            // QColor takes the alpha as an integer from 0 to 255, so 0.8 becomes 204. The colour
            // is darkened first and made translucent afterwards.
            faded.setAlpha(qRound(0.8 * 255));
            EXPECT_EQ(picture.frame()->fill(), faded);
        }
    }
}

TEST(NoteBubbles, MenuEntriesByOwnOthersAndCaption) {
    const QString reply = QStringLiteral("پاسخ به"), copy = QStringLiteral("کپی"), edit = QStringLiteral("ویرایش"),
                  remove = QStringLiteral("حذف");
    struct Case {
        ThreadMessage message;
        QStringList entries;
    };
    ThreadMessage voiceCaption = mediaNote(ThreadMessageKind::audio, "v1", "you", QStringLiteral("توضیح"));
    ThreadMessage voiceOwn = mediaNote(ThreadMessageKind::audio, "v2", "me", QString());
    // Reply is offered on every note here, copy needs a text or a caption, and edit and delete
    // need one's own note. So one's own voice note without a caption gets reply, edit and delete,
    // while another's picture without a caption gets reply alone.
    const std::vector<Case> cases = {
        {textNote("t1", "me", "x"), {reply, copy, edit, remove}},
        {textNote("t2", "you", "x"), {reply, copy}},
        {mediaNote(ThreadMessageKind::image, "i1", "you", QString()), {reply}},
        {mediaNote(ThreadMessageKind::image, "i2", "me", QStringLiteral("عکس")), {reply, copy, edit, remove}},
        {mediaNote(ThreadMessageKind::video, "m1", "you", QStringLiteral("فیلم")), {reply, copy}},
        {voiceCaption, {reply, copy}},
        {voiceOwn, {reply, edit, remove}},
    };
    for (const Case &c : cases) {
        // The item comes from the same map the thread builds its rows from, so the pairing of kind
        // and class is tested too; at() throws for a kind without a maker. The maker returns a raw
        // pointer, which the unique_ptr takes over.
        std::unique_ptr<QWidget> item(noteItemMakers().at(c.message.kind)(contextFor(c.message)));
        auto *row = qobject_cast<NoteRow *>(item.get());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(labels(row->menuEntries()), c.entries) << c.message.id.toStdString();
    }
    // Copy puts the note's text on the clipboard.
    TextNoteBubble text(contextFor(textNote("t3", "you", "متن کپی")));
    // The entry is found by its label. If it were absent nothing would run, and the clipboard
    // check below would fail.
    for (auto &entry : text.menuEntries())
        if (entry.label == copy) entry.onChosen();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("متن کپی"));
}

TEST(NoteBubbles, QuoteOfAVoiceNoteAndTheFooter) {
    ThreadMessage quoted = mediaNote(ThreadMessageKind::audio, "v", "you", QStringLiteral("توضیح"));
    ThreadMessage answer = textNote("t", "me", "باشه");
    answer.repliedMessage = std::make_shared<const ThreadMessage>(quoted);
    TextNoteBubble bubble(contextFor(answer));
    ASSERT_NE(bubble.quote(), nullptr);
    // The quoted note has a caption, yet the quote shows the fixed words for a voice note in its
    // place.
    EXPECT_EQ(bubble.quote()->contentText(), QStringLiteral("یادداشت صوتی"));
    // No list to reach: the tap does nothing.
    EXPECT_FALSE(bubble.quote()->scrollToQuoted());
    // A note of the file carries no seen count; a channel post shows its own.
    EXPECT_EQ(bubble.findChild<QLabel *>(QStringLiteral("noteSeen")), nullptr);
    ThreadMessage post = textNote("p", "you", "x");
    // The seen count is read from the metadata, and its presence there is what brings up the
    // label. 1234 is shown with a thousands separator.
    post.metadata = QVariantMap{{QStringLiteral("seen"), 1234}};
    TextNoteBubble channel(contextFor(post));
    auto *seen = channel.findChild<QLabel *>(QStringLiteral("noteSeen"));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->text(), QStringLiteral("1,234"));
}

// Another author's voice note in the notes thread says whose it is, as a text note does, with the
// author's picture; its "position / length" reads left to right on the right-to-left page.
TEST(NoteBubbles, AnotherAuthorsVoiceNoteShowsWhoseItIsAndItsTimeLeftToRight) {
    ThreadMessage voice = mediaNote(ThreadMessageKind::audio, "v", "you", QString());
    // Neither this path nor the picture's leads to a file, so the name and the picture's widget
    // must appear without anything being loaded.
    voice.address = QStringLiteral("/no/such/voice.m4a");
    voice.author.picture = QStringLiteral("/no/such/picture.png");
    MessageThreadOptions o;
    o.messages = {voice, textNote("t", "me", "باشه")};
    o.currentAuthor = author(QStringLiteral("me"));
    o.showOtherNames = true;
    o.showOtherPictures = true;
    MessageThreadView view(o);
    view.resize(700, 500);
    view.show();
    QWidget *row = view.itemAt(0);
    ASSERT_NE(row, nullptr);
    bool named = false;
    for (QLabel *label : row->findChildren<QLabel *>()) named = named || label->text() == QStringLiteral("نگار");
    EXPECT_TRUE(named) << "no author name on another's voice note";
    EXPECT_NE(row->findChild<QWidget *>(QStringLiteral("voiceAuthorPicture")), nullptr);

    auto *item = qobject_cast<VoiceNoteItem *>(row);
    ASSERT_NE(item, nullptr);
    auto *time = item->findChild<AppText *>(QStringLiteral("voiceTime"));
    ASSERT_NE(time, nullptr);
    // As a finished playback leaves it: at the start, four seconds long.
    item->state().audio->display = media::NoteAudioDisplay{false, 0, 4000};
    // The display was set by hand, with no audio played, so refresh() is needed to carry it to the
    // label. 4000 ms reads as 00:04.
    item->state().audio->refresh();
    const QString text = time->fullText();
    ASSERT_EQ(text, QStringLiteral("00:00 / 00:04"));
    // The string is the same in both directions and only its drawing differs, so the text is laid
    // out again with the label's own font and direction. Read left to right, index 0 lies left of
    // index 8, where "00:04" begins. In a right-to-left paragraph the two times would change
    // places.
    QTextLayout layout(text, time->font());
    QTextOption option;
    option.setTextDirection(time->options().direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The width is ample for the short text, so it stays on one line and the two cursor positions
    // can be compared.
    line.setLineWidth(1000);
    layout.endLayout();
    EXPECT_LT(line.cursorToX(0), line.cursorToX(int(text.indexOf(QStringLiteral("00:04")))))
        << "the length is drawn before the position";
}

TEST(NoteBubbles, ReferencesBecomeCardsOnlyForKnownCodes) {
    ThreadItemContext c = contextFor(textNote("t", "me", "see #12# and #99999999999999999999# now"));
    QStringList asked;
    // Only 12 is accepted here. The card maker below records what it is asked for, which shows
    // that it runs once and not for the refused twenty-digit code.
    c.referenceKnown = [](const QString &code) { return code == QLatin1String("12"); };
    c.referenceCard = [&](const QString &code) -> QWidget * {
        asked << code;
        // A bare widget has no preferred size, so the 230 by 380 checked below is given to it by
        // the bubble.
        return new QWidget;
    };
    TextNoteBubble bubble(c);
    EXPECT_EQ(asked, QStringList{QStringLiteral("12")});
    ASSERT_EQ(bubble.cards().size(), 1);
    EXPECT_EQ(bubble.cards().front()->size(), QSize(230, 380));
    QStringList texts;
    for (auto *block : bubble.findChildren<ChatTextBlock *>(QStringLiteral("noteText"))) {
        QString text;
        for (const TextRun &run : block->runs()) text += run.text;
        texts << text;
    }
    // The card splits the note into two text blocks, and the blanks beside it are dropped: "see "
    // becomes "see". The unknown reference stays in the second block just as it was typed, hashes
    // included.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("see"), QStringLiteral("and #99999999999999999999# now")}));
}

TEST(NoteBubbles, NumbersAndAddressesInATextNoteOpenWithATap) {
    std::vector<std::pair<LinkKind, QString>> opened;
    kelvaro::test::useLinkOpener([&](LinkKind kind, const QString &text) { opened.emplace_back(kind, text); });
    TextNoteBubble bubble(contextFor(textNote("t", "you", "سلام ۰۹۱۲۱۲۳۴۵۶۷ و https://kelvaro.ir/a")));
    // heightForWidth() returns -1 for a widget whose height does not depend on its width; a height
    // of 200 is used in that case.
    bubble.resize(420, bubble.heightForWidth(420) > 0 ? bubble.heightForWidth(420) : 200);
    bubble.show();
    auto *block = bubble.findChild<ChatTextBlock *>(QStringLiteral("noteText"));
    ASSERT_NE(block, nullptr) << "the text is not link-aware";
    std::vector<std::pair<LinkKind, QString>> links;
    for (const TextRun &run : block->runs())
        if (run.link) links.emplace_back(*run.link, run.text);
    // The number was typed in Persian digits and its run holds ASCII ones, which is also the form
    // the opener receives.
    EXPECT_EQ(links, (std::vector<std::pair<LinkKind, QString>>{{LinkKind::phone, QStringLiteral("09121234567")},
                                                                 {LinkKind::web, QStringLiteral("https://kelvaro.ir/a")}}));
    // A tap on the number hands it to the opener; a tap beside the links opens nothing.
    QPoint onPhone(-1, -1);
    // Where the number lands depends on the font and the right-to-left layout, so it is searched
    // for in steps of 2 pixels. The inner break leaves only the current row; the outer loop stops
    // because x is no longer negative. A point still at -1 means that no link was found.
    for (int y = 0; y < block->height() && onPhone.x() < 0; y += 2)
        for (int x = 0; x < block->width(); x += 2) {
            const TextRun *run = block->linkRunAt(QPoint(x, y));
            if (run && run->link == LinkKind::phone) {
                onPhone = QPoint(x, y);
                break;
            }
        }
    ASSERT_GE(onPhone.x(), 0);
    QTest::mouseClick(block, Qt::LeftButton, {}, onPhone);
    EXPECT_EQ(opened, (std::vector<std::pair<LinkKind, QString>>{{LinkKind::phone, QStringLiteral("09121234567")}}));
    // The opener set above refers to the local list, which ends with this test, so it is taken out
    // before returning.
    kelvaro::test::useLinkOpener({});
}

TEST(ReplyEditStrip, ContentsForReplyEditAndVoice) {
    ReplyEditStrip strip{media::ViewerMedia{}};
    EXPECT_FALSE(strip.isOpen());
    const ThreadMessage picture = mediaNote(ThreadMessageKind::image, "i", "you", QStringLiteral("نمای حیاط"));
    // The first argument is the note being edited and the second the one being answered. The same
    // picture is passed in each place in turn: the title changes and the thumbnail does not.
    strip.setTargets(std::nullopt, picture);
    EXPECT_TRUE(strip.isOpen());
    EXPECT_EQ(strip.titleText(), QStringLiteral("پاسخ به نگار"));
    EXPECT_EQ(strip.messageText(), QStringLiteral("نمای حیاط"));
    EXPECT_EQ(strip.thumbnailKind(), ThreadMessageKind::image);
    strip.setTargets(picture, std::nullopt);
    EXPECT_EQ(strip.titleText(), QStringLiteral("ویرایش یادداشت"));
    EXPECT_EQ(strip.thumbnailKind(), ThreadMessageKind::image);
    strip.setTargets(std::nullopt, mediaNote(ThreadMessageKind::audio, "v", "you", QStringLiteral("x")));
    // The caption "x" is passed over: a voice note is always named by the fixed words here.
    EXPECT_EQ(strip.messageText(), QStringLiteral("یادداشت صوتی"));
    strip.setTargets(std::nullopt, textNote("t", "you", "سلام"));
    // The strip is reused, and each setTargets() replaces what was there. A text note has no
    // thumbnail, so the kind is empty after the earlier picture.
    EXPECT_EQ(strip.thumbnailKind(), std::nullopt);
    EXPECT_EQ(strip.messageText(), QStringLiteral("سلام"));
    strip.setTargets(std::nullopt, std::nullopt);
    EXPECT_FALSE(strip.isOpen());
}

TEST(ReplyEditStrip, ALongUnbrokenQuoteStaysInsideTheStrip) {
    QWidget bar;
    bar.resize(320, 120);
    auto *column = new QVBoxLayout(&bar);
    auto *strip = new ReplyEditStrip(media::ViewerMedia{}, &bar);
    column->addWidget(strip);
    // The address has no space to break at and is far wider than the 320 pixel bar, so its natural
    // width must not become the width of the strip.
    strip->setTargets(textNote("t", "you", QStringLiteral("https://kelvaro.ir/") + QString(300, QLatin1Char('a'))), std::nullopt);
    bar.show();
    // The layout places its widgets while events are handled; geometry read before that would not
    // be the final one.
    QApplication::processEvents();
    auto *message = strip->findChild<QWidget *>(QStringLiteral("stripMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_LE(strip->width(), bar.width());
    EXPECT_LE(message->geometry().right(), strip->width());
    EXPECT_GE(message->geometry().left(), 0);
}

// Runs the input bar without a page. The callbacks only record what they get, so text that
// disappears was removed by the bar itself and not by a host.
class NoteInputBarKeys : public ::testing::Test {
protected:
    void SetUp() override {
        NoteInputBarOptions o;
        o.onSend = [this](const QString &text) { sent << text; };
        o.onCancel = [this] { ++cancelled; };
        bar = std::make_unique<NoteInputBar>(std::move(o));
        bar->resize(600, 120);
        bar->show();
        // The focus is set only after the window is exposed. A fatal failure in SetUp() makes
        // gtest skip the test's body, so no test types into a bar that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        bar->field()->setFocus();
    }
    QStringList sent;
    int cancelled = 0;
    // Declared last and so destroyed first, while the two members its callbacks write to still
    // exist.
    std::unique_ptr<NoteInputBar> bar;
};

TEST_F(NoteInputBarKeys, EnterSendsShiftEnterAndKeypadEnterBreakTheLine) {
    QTest::keyClicks(bar->field(), QStringLiteral("a"));
    QTest::keyClick(bar->field(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(bar->field(), QStringLiteral("b"));
    EXPECT_EQ(bar->text(), QStringLiteral("a\r\nb"));
    // The line ends are adjusted while typing. A cursor left anywhere but at the end would put the
    // next key in the wrong place.
    EXPECT_TRUE(bar->field()->textCursor().atEnd());
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter, and only a plain
    // Key_Return sends.
    QTest::keyClick(bar->field(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(bar->text(), QStringLiteral("a\r\nb\r\n"));
    EXPECT_TRUE(sent.isEmpty());
    QTest::keyClick(bar->field(), Qt::Key_Return);
    // The text goes out as it stands, with its trailing line break.
    ASSERT_EQ(sent, QStringList{QStringLiteral("a\r\nb\r\n")});
    // The field got no line break; the text stays until the host empties it.
    EXPECT_EQ(bar->text(), QStringLiteral("a\r\nb\r\n"));
}

TEST_F(NoteInputBarKeys, EmptyLinesGetABlank) {
    QTest::keyClicks(bar->field(), QStringLiteral("a"));
    QTest::keyClick(bar->field(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(bar->field(), Qt::Key_Return, Qt::ShiftModifier);
    // Two breaks after "a" leave an empty line, which gets its blank as in normalizeLineEnds().
    // The blank goes in before the last break, so the cursor must still be at the end afterwards.
    EXPECT_EQ(bar->text(), QStringLiteral("a\r\n \r\n"));
    EXPECT_TRUE(bar->field()->textCursor().atEnd());
}

TEST_F(NoteInputBarKeys, ButtonsFollowTheText) {
    EXPECT_TRUE(bar->microphoneButton()->isVisible());
    EXPECT_TRUE(bar->attachmentButton()->isVisible());
    EXPECT_TRUE(bar->paletteButton()->isVisible());
    EXPECT_FALSE(bar->sendButton()->isVisible());
    EXPECT_EQ(bar->field()->endPadding(), 90);
    typeText(bar->field(), QStringLiteral("سلام"));
    EXPECT_FALSE(bar->microphoneButton()->isVisible());
    EXPECT_FALSE(bar->attachmentButton()->isVisible());
    EXPECT_FALSE(bar->paletteButton()->isVisible());
    EXPECT_TRUE(bar->sendButton()->isVisible());
    // The room kept free at the end shrinks from 90 to 50 once the single send button stands in
    // for the other three.
    EXPECT_EQ(bar->field()->endPadding(), 50);
    EXPECT_EQ(bar->field()->startPadding(), 40);
    // Enter on an empty input sends the empty text, which the holder refuses.
    bar->setText(QString());
    QTest::keyClick(bar->field(), Qt::Key_Return);
    // One empty string is not the same as an empty list: it shows that onSend did run, once.
    EXPECT_EQ(sent, QStringList{QString()});
}

TEST_F(NoteInputBarKeys, ClosingTheStripEmptiesTheInput) {
    // A reply target is set first because it opens the strip whose close button is clicked below.
    bar->setTargets(std::nullopt, textNote("t", "you", "سلام"));
    typeText(bar->field(), QStringLiteral("جواب"));
    ASSERT_NE(bar->strip()->closeButton(), nullptr);
    QTest::mouseClick(bar->strip()->closeButton(), Qt::LeftButton);
    // One click does two things: onCancel runs once and the typed answer is cleared. The callback
    // here only counts, so the clearing is done inside the bar.
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(bar->text().isEmpty());
}

// Wrapped lines keep their last glyphs: at the thread widths of a wide and a small window the
// whole text is laid out and every line fits in the height the bubble gives it.
TEST(NoteBubbles, WrappedLinesShowTheWholeText) {
    const char *texts[] = {
        "آپارتمان ۱۲۰ متری ولنجک، طبقه سوم، نوساز. برای بازدید تماس بگیرید. آپارتمان ۱۲۰ متری ولنجک، طبقه سوم، نوساز.",
        "فایل های جدید منطقه ۱ را در میز کار ببینید. فایل های جدید منطقه ۱ را در میز کار ببینید.",
        "فایل های جدید منطقه ۱ را در میز کار ببینید.",
    };
    for (const char *t : texts) {
        for (int width : {1400, 800, 420}) {
            // Three texts at three widths make nine rounds; the trace tells which one a failure
            // belongs to.
            SCOPED_TRACE(std::string(t) + " at " + std::to_string(width));
            ThreadItemContext c = contextFor(textNote("t", "you", QString::fromUtf8(t)));
            // Caps the bubble's width, so the longer texts must wrap even in the widest window.
            c.maxWidth = 500;
            TextNoteBubble bubble(c);
            bubble.resize(width, bubble.heightForWidth(width));
            bubble.show();
            QApplication::processEvents();
            auto *block = bubble.findChild<ChatTextBlock *>(QStringLiteral("noteText"));
            ASSERT_NE(block, nullptr);
            // The block shows ASCII digits, so the expected text is converted first: ۱۲۰ is
            // compared as 120. A word lost at the end of a line would make the two differ.
            EXPECT_EQ(block->shownText(), toAsciiDigits(QString::fromUtf8(t)));
            // The height the text needs at the block's real width must not exceed the height it
            // was given, or its last line would be cut off.
            EXPECT_LE(block->heightForWidth(block->width()), block->height());
        }
    }
}
