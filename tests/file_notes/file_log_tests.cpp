// The file history: its entry readers and writer, and the page's states against the stand-in
// (entries, none, failures, unreadable query and answers, markup that must stay inert).

#include <gtest/gtest.h>

#include <QTest>

#include "common/widgets/inert_rich_text.h"
#include "features/file_log/file_log_page.h"
#include "notes_fixture.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::file_log;
using namespace kelvaro::test;

// The entry reader and writer are checked on plain JSON first; the remaining tests put a real page
// on screen. Each page test first sets what the service will answer, through serviceControl or
// serviceOverride, because the page asks for its entries once it is opened with a query. It then
// waits for the controller's loading flag to clear and reads which part is shown. What reached the
// service is read back through logRequests.
TEST(FileLogEntries, ReadWriteAndRefuse) {
    const Json full{{"_id", "l1"}, {"file_ref", "f"}, {"user_ref", "u"}, {"type", 2}, {"platform", 1}, {"desc", "<b>x</b>"}};
    const FileLogEntry e = fileLogEntryFromJson(full);
    EXPECT_EQ(e.id, QStringLiteral("l1"));
    EXPECT_EQ(e.type, 2);
    EXPECT_EQ(fileLogEntryToJson(e), full);
    // An entry with nothing but an _id is accepted. Its absent fields are written as null and not
    // dropped, so one key goes in and six come out.
    const Json bare = fileLogEntryToJson(fileLogEntryFromJson(Json{{"_id", "l2"}}));
    EXPECT_EQ(bare, (Json{{"_id", "l2"}, {"file_ref", nullptr}, {"user_ref", nullptr}, {"type", nullptr},
                          {"platform", nullptr}, {"desc", nullptr}}));

    // Each row breaks one rule of the reader. One bad entry makes the call throw; it is not
    // skipped to leave a shorter list.
    const struct {
        const char *why;
        Json answer;
    } bad[] = {
        {"no _id", Json{{"data", Json::array({Json{{"desc", "x"}}})}}},
        {"a number as _id", Json{{"data", Json::array({Json{{"_id", 1}}})}}},
        {"a text type", Json{{"data", Json::array({Json{{"_id", "a"}, {"type", "2"}}})}}},
        {"a text platform", Json{{"data", Json::array({Json{{"_id", "a"}, {"platform", "1"}}})}}},
        {"data not a list", Json{{"data", "x"}}},
        {"an entry not an object", Json{{"data", Json::array({1})}}},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.why);
        EXPECT_THROW(fileLogListFromJson(c.answer), sync::JsonTypeError);
    }
    // An answer without data and an answer with an empty list stay distinct: the first result
    // tests false, the second holds a list of size 0.
    EXPECT_FALSE(fileLogListFromJson(Json{{"statusCode", 200}}));
    EXPECT_EQ(fileLogListFromJson(Json{{"data", Json::array()}})->size(), 0u);
}

namespace {

class FileLogPages : public NotesTest {
protected:
    // The caller owns the page, so it is destroyed before the fixture's hub and store that it was
    // built on. The exposure check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    std::unique_ptr<FileLogPage> open(const QString &query) {
        auto page = std::make_unique<FileLogPage>(hub, local, query);
        page->resize(1000, 700);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page;
    }
    // Loading also ends after a failure, so the failure cases can wait on the same condition as
    // the good ones.
    static bool done(const FileLogPage &p) { return !p.controller().state().loading; }
    Json logRequests() {
        Json out = Json::array();
        for (const Json &r : serviceRequests(scope))
            if (r.value("path", "").rfind("/v1/property/logs", 0) == 0) out.push_back(r);
        return out;
    }
};

}  // namespace

TEST_F(FileLogPages, EntriesInOrderWithInertMarkup) {
    const Json entries = Json::array(
        {Json{{"_id", "a"}, {"desc", "<p>قیمت <b>تغییر</b> کرد</p><img src=\"file:///etc/hostname\">"}},
         Json{{"_id", "b"}, {"desc", "<a href=\"https://evil.example/\">پیوند</a><img src=\"https://evil.example/p.png\">"}},
         Json{{"_id", "c"}}});
    serviceControl(scope, "POST", "/__state", {{"data", {{"property_logs", {{"file-1", entries}}}}}});
    auto page = open(QStringLiteral("{\"file_id\":\"file-1\"}"));
    EXPECT_EQ(page->shownPart(), page->waitPart());
    ASSERT_TRUE(waitUntil([&] { return done(*page); }));
    // The file_id from the query has to end up as the last segment of the requested path.
    EXPECT_EQ(logRequests()[0]["arrivedPath"].get<std::string>().find("/v1/property/logs/file-1") != std::string::npos, true);
    EXPECT_EQ(page->shownPart(), page->listPart());
    const auto texts = page->entryTexts();
    ASSERT_EQ(texts.size(), 3);
    // The refused picture leaves only its placeholder character behind.
    EXPECT_EQ(texts[0]->toPlainText().remove(QChar(0xFFFC)).trimmed(), QStringLiteral("قیمت تغییر کرد"));
    // Qt writes bold text as a font-weight style, so this shows the markup was rendered; the next
    // check shows that no tag is visible as text.
    EXPECT_NE(texts[0]->toHtml().indexOf(QStringLiteral("font-weight")), -1);
    EXPECT_FALSE(texts[0]->toPlainText().contains(QStringLiteral("<b>")));
    EXPECT_TRUE(texts[2]->toPlainText().isEmpty());
    // The pictures were asked for and refused; a click on the link leaves the text as it was.
    for (auto *t : texts) t->grab();
    // A lower bound, because Qt may ask for the same picture more than once. There is one picture
    // in each of the two texts.
    EXPECT_GE(texts[0]->refusedResources() + texts[1]->refusedResources(), 2);
    const QString before = texts[1]->toHtml();
    // In a QTextBrowser a clicked link ends in setSource, so calling it directly stands for the
    // click.
    texts[1]->setSource(QUrl(QStringLiteral("https://evil.example/")));
    EXPECT_EQ(texts[1]->toHtml(), before);
    EXPECT_FALSE(texts[1]->openExternalLinks());
    // At most 700 wide, centred.
    EXPECT_LE(page->entryTexts()[0]->parentWidget()->width(), FileLogPage::kContentWidth);
}

TEST_F(FileLogPages, NothingFailuresAndUnreadableInputShowTheEmptyCard) {
    serviceControl(scope, "POST", "/__state",
                   {{"data", {{"property_logs", {{"bad", Json::array({Json{{"desc", "no id"}}})}}}}}});
    serviceOverride(scope, "/v1/property/logs/failing", 200, {{"statusCode", 500}, {"message", "خطای سرور"}});
    serviceOverride(scope, "/v1/property/logs/nodata", 200, {{"statusCode", 200}});
    const struct {
        const char *why;
        const char *query;
    } cases[] = {
        {"no file_id asks property/logs/", "{}"},
        {"an unknown file", "{\"file_id\":\"none\"}"},
        {"a failed request", "{\"file_id\":\"failing\"}"},
        {"an answer without data", "{\"file_id\":\"nodata\"}"},
        {"an unreadable entry", "{\"file_id\":\"bad\"}"},
        {"a query that is not JSON", "{file"},
        {"a file_id that is no text", "{\"file_id\":5}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // The page belongs to one pass of the loop and is gone before the next case opens its own.
        auto page = open(QString::fromUtf8(c.query));
        ASSERT_TRUE(waitUntil([&] { return done(*page); }));
        EXPECT_EQ(page->shownPart(), page->emptyCard());
        EXPECT_TRUE(page->entryTexts().isEmpty());
    }
    const Json asked = logRequests();
    ASSERT_GE(asked.size(), 1u);
    EXPECT_EQ(asked[0]["path"], "/v1/property/logs/");
    EXPECT_EQ(asked[0]["method"], "GET");
    // Seven cases make five requests: the query that is not JSON and the numeric file_id end in
    // the empty card without asking. The query {} does ask, with nothing after the last slash.
    EXPECT_EQ(asked.size(), 5u);
    // The message of the failed answer reaches the user through hub.showMessage, which the fixture
    // collects.
    EXPECT_TRUE(shown().contains(QStringLiteral("خطای سرور")));
}
