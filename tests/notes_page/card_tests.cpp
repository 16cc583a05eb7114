// The cards' linked text, its escaping, the editors' arguments and the task menu's rights.

#include "features/notes/note_cards.h"
#include "notes_fixture.h"

namespace kelvaro::test {
namespace {

TEST(CodeLinks, RunsOfHashAndDigits) {
    struct Case {
        QString text;
        std::vector<CodeRun> runs;
    };
    // In "##12" the first # has no digit after it and stays text, while the second starts a link.
    // "#a12" has no digit right after the # and stays one plain run. Persian digits are linked
    // too, but the run comes out in ASCII, as #123. Empty text gives no runs at all, not one empty
    // run.
    const std::vector<Case> cases{
        {"فایل #1234 را ببین", {{"فایل ", false}, {"#1234", true}, {" را ببین", false}}},
        {"##12", {{"#", false}, {"#12", true}}},
        {"#a12 و بعد", {{"#a12 و بعد", false}}},
        {"کد #۱۲۳", {{"کد ", false}, {"#123", true}}},
        {"#", {{"#", false}}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(codeLinkSpans(c.text), c.runs);
    }
}

TEST(CodeLinks, TextNeverBecomesMarkup) {
    const QString html =
        codeLinkHtml(codeLinkSpans(QStringLiteral("<b>x</b> & #12\"")), QColor(Qt::black), QColor(Qt::blue));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; ")));
    // The link target drops the #, so #12 becomes code:12. The quote after it is not a digit, so
    // it ends the run and is escaped like the other text.
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"code:12\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("&quot;")));
}

TEST_F(NotesTest, ACodeLinkOpensOnlyAFileTheUserMaySee) {
    File f;
    f.autoCode = 1234;
    f.userId.setTargetId(me.id);
    box<File>().put(f);
    QWidget host;
    auto h = started();
    EXPECT_TRUE(openFileByCode(&host, *h, QStringLiteral("1234")));
    // No stored file has the code 999, so the call reports that nothing was opened.
    EXPECT_FALSE(openFileByCode(&host, *h, QStringLiteral("999")));
}

// The done tasks' cards show who completed them from the holder's state.
TEST_F(NotesTest, DoneTasksCarryWhoCompletedThem) {
    User helper;
    helper.serverId = QStringLiteral("u-helper");
    helper.fullName = QStringLiteral("کمک‌کار");
    box<User>().put(helper);
    Task done = storedTask("t1", todayAt(9, 0), true);
    done.completedById.setTargetId(helper.id);
    box<Task>().put(done);
    storedTask("t2", todayAt(10, 0), true);
    auto h = started();
    h->add(NotesTabChosen{1, 1});
    ASSERT_EQ(h->state().tasks.size(), 2u);
    // The task t2 names nobody, so the map holds t1 alone, keyed by the task's local id.
    ASSERT_EQ(h->state().completedBy.size(), 1u);
    EXPECT_EQ(h->state().completedBy.at(done.id).fullName, QStringLiteral("کمک‌کار"));
}

TEST_F(NotesTest, EditorArgumentsCarryTheShownColour) {
    Note n = storedNote("n1", 1767000000000, QStringLiteral("عنوان"), QStringLiteral("متن"));
    const Json edit = Json::parse(noteEditArgs(n, 5).toStdString());
    // The note's own alarm is written as the date; the 5 passed in appears nowhere. The colour is
    // written with its alpha first, as #aarrggbb.
    EXPECT_EQ(edit.dump(), QStringLiteral(R"({"note_id":%1,"color":"#ffafccdc","date":1767000000000,"title":"عنوان","body":"متن"})")
                               .arg(n.id)
                               .toStdString());
    const Json fresh = Json::parse(newNoteArgs(77).toStdString());
    EXPECT_EQ(fresh.dump(), R"({"color":"#ffafccdc","date":77})");
}

TEST(TaskMenu, OnlyManagersEditOrDelete) {
    // Done stays in both menus; the flag adds edit and delete before it.
    EXPECT_EQ(TaskCard::menuLabels(true), (QStringList{kMenuEdit, kMenuDelete, kMenuDone}));
    EXPECT_EQ(TaskCard::menuLabels(false), (QStringList{kMenuDone}));
}

}  // namespace
}  // namespace kelvaro::test
