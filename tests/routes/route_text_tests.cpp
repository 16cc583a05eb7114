// Every file, note, thread and home route's text read and written again: what an opener writes (and a stored
// or deep link holds) reads back to the same arguments and gives the same bytes, and a text of
// another shape reads as nothing rather than throwing into the page.

#include <gtest/gtest.h>

#include <functional>

#include "features/shared/routes/home_routes.h"
#include "features/shared/routes/open_routes.h"
#include "features/shared/routes/thread_routes.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::routes;

// A route's reader and writer joined: the text written back from what was read; none when the
// reader refused the text.
struct RouteCodec {
    // Used in failure traces to tell which route a text belonged to; it plays no part in reading.
    const char *route;
    // An empty result means the reader refused the text. An empty string would be a text that was
    // written, so the two must stay apart.
    std::function<std::optional<QString>(const QString &)> again;
};

// Hides the argument type behind std::function, so routes with different argument types fit in one
// table. The reader is a plain function pointer and is captured by value, so the codec stays
// usable after this call returns.
template <typename Args>
RouteCodec codec(const char *route, std::optional<Args> (*read)(const QString &)) {
    return {route, [read](const QString &text) -> std::optional<QString> {
                // The type of the arguments picks the matching routeText, so a codec cannot read
                // as one route and write as another.
                if (auto args = read(text)) return routeText(*args);
                return std::nullopt;
            }};
}

// These codecs live for the whole run, which lets the case tables below hold references to them.
const RouteCodec kFileList = codec<FileListArgs>("file_list", readFileListRoute);
const RouteCodec kFileDetails = codec<FileDetailsArgs>("file_details", readFileDetailsRoute);
const RouteCodec kFileLog = codec<FileLogQuery>("file_log", readFileLogRoute);
const RouteCodec kFilter = codec<FileFilterArgs>("filter", readFilterRoute);
const RouteCodec kNote = codec<NoteFormArgs>("note_create", readNoteEditorRoute);
const RouteCodec kTask = codec<TaskFormArgs>("task_create", readTaskEditorRoute);
const RouteCodec kFileNotes = codec<FileNotesArgs>("file_note", readFileNotesRoute);
const RouteCodec kChatThread = codec<ChatThreadArgs>("message_list", readChatThreadRoute);
const RouteCodec kCabinetEditor = codec<FirstCabinetQuery>("shelves", readCabinetEditorRoute);
const RouteCodec kReport = codec<UserIdQuery>("report", readReportRoute);
// This reader returns its arguments directly, not an optional, so it does not fit codec(). Its
// result is never empty, which is why the route is missing from the refusal table and has its own
// checks at the end of that test.
const RouteCodec kFileEditor{"file", [](const QString &text) -> std::optional<QString> {
                                 return routeText(readFileEditorRoute(text));
                             }};

db::FilterItem filter(const char *key, const char *v1, const char *v2 = nullptr) {
    db::FilterItem f;
    f.key = key;
    f.value.value1 = QString::fromUtf8(v1);
    if (v2) f.value.value2 = QString::fromUtf8(v2);
    // Set explicitly, so the texts do not depend on the item's default.
    f.enabled = true;
    return f;
}

TEST(RouteText, WhatAnOpenerWritesReadsBackToTheSameBytes) {
    // Some fields, such as the search flag, are left at their defaults, so the text mixes set and
    // unset ones.
    FileListArgs list;
    list.tradeType = 2;
    list.propertyType = 50;
    list.filters = {filter("district_id", "4"), filter("price.price_1", "1,000", "2000")};
    list.filters[1].title = QString::fromUtf8("قیمت");
    list.kelvaroId = 7;
    list.kelvaroColor = 12;
    list.actionBarColor = 13;
    list.matchFileId = 99;
    // The quotes and the line break must be escaped when written and restored when read; a writer
    // that joined strings by hand would give broken text here.
    list.pageTitle = QString::fromUtf8("اجاره \"آپارتمان\"\n");
    list.orderField = QString("price.price_1");
    list.orderType = QString("desc");
    list.isFiltered = true;
    list.lottieAnimation = "/assets/lottie/empty.json";

    FileDetailsArgs details;
    details.channelPage = true;
    // The same filters go through a second route, so the title set on the second item is tested in
    // both maps.
    details.filters = list.filters;
    details.currentId = 41;
    details.page = 3;
    details.pageType = FileListPageType::kelvaro;
    details.fileId = 41;
    details.matchTag = 2;
    details.matchFileId = QString("srv-9");
    details.kelvaroName = QString::fromUtf8("دفتر");
    details.kelvaroColor = QString("5");
    details.keyword = QString::fromUtf8("ونک");

    FileFilterArgs search;
    search.tradeType = 1;
    search.filters = {filter("label", "3")};
    search.canChangeTrade = true;
    search.returnResults = true;

    NoteFormArgs note;
    note.note_id = 8;
    note.color = "#ff112233";
    // Larger than a 32-bit integer can hold (2147483647 at most), so a reader that narrowed the
    // date would write back a different number.
    note.date = 1700000000000;
    note.title = QString::fromUtf8("یادداشت");
    // Holds a tab, another character that JSON text carries only in escaped form.
    note.body = QString::fromUtf8("متن\tبا فاصله");

    ChatThreadArgs chat;
    chat.conversation.id = QString("c-1");
    chat.conversation.name = QString::fromUtf8("گروه \"مشاوران\"");
    chat.conversation.admins = QStringList{"u-1", "u-2"};
    // Nothing but the id is set, so the unset parts of a conversation must stay unset through the
    // trip and not come back as empty text or an empty list.
    ChatThreadArgs bareChat;
    bareChat.conversation.id = QString("c-2");

    // The codec is held by reference and the text by value. For the rows built with routeText, the
    // text was written once already, so the test compares a second writing with the first.
    const struct Case {
        const RouteCodec &codec;
        QString text;
    } cases[] = {
        {kFileList, routeText(list)},
        {kFileList, routeText(FileListArgs{})},
        {kFileList, routeText(hashtagFilesArgs(3, QString::fromUtf8("فوری"), "/assets"))},
        {kFileDetails, routeText(details)},
        {kFileDetails, routeText(FileDetailsArgs{})},
        {kFileDetails, routeText(foundFileDetailsArgs(12))},
        {kFileLog, routeText(FileLogQuery{QString("f-1")})},
        {kFileLog, routeText(FileLogQuery{})},
        {kFilter, routeText(search)},
        {kFilter, routeText(advancedSearchArgs())},
        {kNote, routeText(note)},
        {kNote, routeText(NoteFormArgs{std::nullopt, "#ffffff", 0, std::nullopt, std::nullopt})},
        {kTask, routeText(TaskFormArgs{db::Id(5)})},
        {kTask, routeText(TaskFormArgs{})},
        {kFileEditor, routeText(FileEditorArgs{db::Id(6), 2})},
        {kFileEditor, routeText(FileEditorArgs{})},
        {kFileNotes, routeText(FileNotesArgs{db::Id(12)})},
        {kFileNotes, routeText(fileNotesArgs(db::File{}))},
        {kChatThread, routeText(chat)},
        {kChatThread, routeText(bareChat)},
        {kCabinetEditor, routeText(FirstCabinetQuery{true, std::nullopt})},
        {kCabinetEditor, routeText(FirstCabinetQuery{false, 7})},
        {kReport, routeText(UserIdQuery{41})},
        {kReport, routeText(UserIdQuery{})},
        // Texts as links stored by earlier versions hold them.
        {kCabinetEditor, QStringLiteral(R"({"first_shelves":false,"shelves_id":3})")},
        {kReport, QStringLiteral(R"({"user_id":9})")},
        {kFileNotes, QStringLiteral(R"({"file_id":7})")},
        {kFileNotes, QStringLiteral("{}")},
        {kFileLog, QStringLiteral(R"({"file_id":"a-2"})")},
        {kFilter,
         QStringLiteral(R"({"filters":[],"can_change_trade":false,"return_results":true,"trade_type":5})")},
        {kTask, QStringLiteral(R"({"note_id":14})")},
        {kFileEditor, QStringLiteral(R"({"file_id":3,"page_type":1})")},
        {kFileDetails, QStringLiteral(R"({"channel_page":false,"current_id":-1,"filters":[],"page":1,)"
                                      R"("file_id":7,"page_type":"search"})")},
    };
    for (const Case &c : cases) {
        // Puts the route and the whole text in the failure message; many rows share a codec, so
        // the route name alone would not tell them apart.
        SCOPED_TRACE(c.codec.route + std::string(": ") + c.text.toStdString());
        const std::optional<QString> again = c.codec.again(c.text);
        // Fatal, because the next line dereferences the result.
        ASSERT_TRUE(again.has_value());
        // Compares bytes, so a literal row must already have its keys in the writer's order and
        // leave out unset ones. {"file_id":7} comes back as it was; an added "null" key or a
        // swapped pair would fail.
        EXPECT_EQ(*again, c.text);
    }
    // The typed reading keeps every field the equality looks at.
    EXPECT_EQ(readFileListRoute(routeText(list)), list);
    EXPECT_EQ(readFileDetailsRoute(routeText(details)), details);
    EXPECT_EQ(readChatThreadRoute(routeText(chat)), chat);
    // The brackets around the last argument are needed: the preprocessor splits macro arguments at
    // commas and does not count braces as a group.
    EXPECT_EQ(readFileEditorRoute(routeText(FileEditorArgs{db::Id(6), 2})), (FileEditorArgs{db::Id(6), 2}));
}

TEST(RouteText, ATextOfAnotherShapeReadsAsNothing) {
    // Six texts that hold no JSON object: empty, valid JSON of another kind, and broken JSON. The
    // last is 200 opening brackets with no end, so a deeply nested text must also end in a plain
    // refusal.
    const QString notAnObject[] = {
        QString(),           QStringLiteral("null"),     QStringLiteral("[]"),
        QStringLiteral("{"), QStringLiteral("\"text\""), QString(200, QLatin1Char('[')),
    };
    // These are all well-formed objects, so a refusal comes from the keys and not from the syntax.
    // The details text lacks current_id, the chat text has a name but no id, and 1.5 as a user id
    // must be refused, not rounded to 1.
    const struct Case {
        const RouteCodec &codec;
        QString mistyped;
    } cases[] = {
        {kFileList, QStringLiteral(R"({"filters":3})")},
        {kFileDetails, QStringLiteral(R"({"filters":[],"page":1,"channel_page":false})")},
        {kFileLog, QStringLiteral(R"({"file_id":4})")},
        {kFilter, QStringLiteral(R"({"filters":[],"can_change_trade":"yes","return_results":false})")},
        {kNote, QStringLiteral(R"({"color":"#ffffff"})")},
        {kTask, QStringLiteral(R"({"note_id":"x"})")},
        {kFileNotes, QStringLiteral(R"({"file_id":"12"})")},
        {kChatThread, QStringLiteral(R"({"name":"بی شناسه"})")},
        {kCabinetEditor, QStringLiteral(R"({"shelves_id":"x"})")},
        {kReport, QStringLiteral(R"({"user_id":1.5})")},
    };
    for (const Case &c : cases) {
        // Each reader meets all the shared texts before its own mistyped one, since each has to
        // catch parse errors by itself.
        for (const QString &text : notAnObject) {
            // Cut to 20 characters so that the row of 200 brackets does not flood the message.
            SCOPED_TRACE(c.codec.route + std::string(": ") + text.left(20).toStdString());
            EXPECT_FALSE(c.codec.again(text).has_value());
        }
        SCOPED_TRACE(c.codec.route + std::string(": ") + c.mistyped.toStdString());
        // The codec would let an exception through, so this also shows that the reader answers
        // with an empty result and does not throw.
        EXPECT_FALSE(c.codec.again(c.mistyped).has_value());
    }
    // The editor reads what it can and keeps its defaults for the rest.
    for (const QString &text : notAnObject) EXPECT_EQ(readFileEditorRoute(text), FileEditorArgs{});
    // One bad field does not spoil the others: the id "3" is text and so is dropped to unset,
    // while page_type 2 is kept.
    EXPECT_EQ(readFileEditorRoute(QStringLiteral(R"({"file_id":"3","page_type":2})")),
              (FileEditorArgs{std::nullopt, 2}));
}

}  // namespace
}  // namespace kelvaro::test
