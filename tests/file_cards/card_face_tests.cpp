// What cards and rows of stored files show: the picture rule, the marks, the age, the measures
// and prices by type, the footer, the note authors, the row's cells, and the arguments of the
// details page by list mode.

#include <gtest/gtest.h>

#include <QDateTime>

#include "common/jalali.h"
#include "data/sync/quick_search.h"
#include "features/shared/file_card.h"
#include "features/shared/file_card_looks.h"
#include "features/shared/file_table_row.h"
#include "file_card_fixture.h"

namespace kelvaro::test {
namespace {

// Checks what cards, rows and the details page take from a file by comparing plain values: URLs,
// icon lists, texts and dumped JSON. Most tests build a file with the fixture's storedFile, where
// triples of section, key and value fill the form fields and a lambda edits the record, then pass
// it with a FileListState to the function under test. A state is usually changed one field at a
// time and used again, so an expectation can depend on the assignments above it. Values that
// belong to the list rather than the record, such as matchCount and visitResult, are set on the
// returned copy.
qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Adds nothing of its own: it gives these tests their own suite name while the base fixture
// supplies the owner account, the store boxes and the builders.
class FileCardFaceTest : public FileCardTest {};

TEST_F(FileCardFaceTest, CoverRule) {
    struct Case {
        // Optional, so that a file with no document list at all stays apart from one whose list is
        // empty; both must give no picture.
        std::optional<QStringList> documents;
        std::optional<QString> cover;
        QString expected;
    };
    // The document list is looked at first: without entries in it the cover is ignored. With
    // entries, a non-empty cover wins, so p.jpg with cover c.jpg gives c.jpg. Otherwise the first
    // picture is taken, which skips a.mp4 and stops at p.jpg before q.jpg. An empty cover string
    // counts as no cover, and a list holding just video and sound gives an empty string.
    const std::vector<Case> cases = {
        {std::nullopt, QString("c.jpg"), ""},  // a cover without documents is not shown
        {QStringList{}, QString("c.jpg"), ""},
        {QStringList{"a.mp4", "b.aac"}, std::nullopt, ""},
        {QStringList{"a.mp4", "p.jpg", "q.jpg"}, std::nullopt, "p.jpg"},
        {QStringList{"a.mp4", "p.jpg"}, QString(""), "p.jpg"},
        {QStringList{"p.jpg"}, QString("c.jpg"), "c.jpg"},
    };
    for (const Case &c : cases) {
        FileItem item;
        item.file.documents = c.documents;
        item.file.cover = c.cover;
        EXPECT_EQ(fileCoverUrl(item), c.expected) << c.expected.toStdString();
    }
}

TEST_F(FileCardFaceTest, MarksInOrderAndWhereEachIsShown) {
    // Sets off the full run of marks at once: one from the match count, five from the toggles, and
    // one each from the pin, the private flag, the published advert and the parking field, ten in
    // all.
    FileItem rich = storedFile(1, 50, {{"info", "num_parking", "2"}}, [&](File &f) {
        f.toggles = QStringList{"condition.720", "condition.722", "condition.707", "condition.705", "joints.250"};
        f.pin = QStringList{"u-owner"};
        f.isPrivate = true;
        f.adStatus = AdStatus::published;
    });
    rich.file.matchCount = 3;  // counted by the card, never stored
    std::vector<AppIcon> icons;
    for (const FileCardMark &m : fileCardMarks(listState(), rich)) icons.push_back(m.icon);
    // Comparing the whole vector fixes both the order and the number of marks, so a mark added to
    // the function for such a file has to be placed here too.
    EXPECT_EQ(icons, (std::vector<AppIcon>{AppIcon::clipboardAccount, AppIcon::accountHardHat, AppIcon::syncIcon,
                                           AppIcon::swapVertical, AppIcon::book, AppIcon::pin, AppIcon::fileLock,
                                           AppIcon::televisionClassic, AppIcon::parking,
                                           AppIcon::elevatorPassenger}));
    // The last mark carries no gap. A gap counts as a child of the row's features cell, so a
    // trailing one would change how that cell splits into lines.
    EXPECT_FALSE(fileCardMarks(listState(), rich).back().gapAfter);

    // Gives the leading icon, with AppIcon::none standing for an empty list. The files below are
    // kept bare, so an expected none means that no mark at all was produced, not just that the
    // first one differs.
    auto first = [&](const FileListState &s, const FileItem &item) {
        const auto marks = fileCardMarks(s, item);
        return marks.empty() ? AppIcon::none : marks.front().icon;
    };
    // Trade type 5 is a request, and its match count shows as an attachment; the offer above, with
    // trade type 1, got clipboardAccount for the same kind of count.
    FileItem request = storedFile(5, 50);
    request.file.matchCount = 1;
    EXPECT_EQ(first(listState(), request), AppIcon::attachment);
    FileItem none = storedFile(1, 50);
    // A count of zero is a known result, yet it is treated like no count and gives no mark.
    none.file.matchCount = 0;
    EXPECT_EQ(first(listState(), none), AppIcon::none);
    FileListState bin = listState();
    bin.status = FileListStatus::binMode;
    // The same request that has just shown its mark loses it when only the list's status changes
    // to the bin.
    EXPECT_EQ(first(bin, request), AppIcon::none);
    // The archived trade type hides the mark although the count is 4, so the type is weighed as
    // well as the number.
    FileItem archived = storedFile(13, 50);
    archived.file.matchCount = 4;
    EXPECT_EQ(first(listState(), archived), AppIcon::none);

    // A related-files list: the visit mark, never the counterpart mark.
    const FileListState match = listState(FileListPageType::match);
    // The copy keeps matchCount at 1. That makes the checks below show that the visit result takes
    // the place of the match mark instead of joining it.
    FileItem seen = request;
    seen.visitResult = VisitResult::visited;
    EXPECT_EQ(first(match, seen), AppIcon::eye);
    seen.visitResult = VisitResult::notSuitable;
    EXPECT_EQ(first(match, seen), AppIcon::emoticonSad);
    seen.visitResult = VisitResult::partPaid;
    EXPECT_EQ(first(match, seen), AppIcon::cash);
    seen.visitResult = VisitResult::unknown;
    // With an unknown result the list is empty even though matchCount is still 1: a related-files
    // list does not fall back to the count.
    EXPECT_EQ(first(match, seen), AppIcon::none);
    FileItem archivedSeen = archived;
    archivedSeen.visitResult = VisitResult::visited;
    // An archived file shows no visit mark either, in spite of its visited result and a count of
    // 4.
    EXPECT_EQ(first(match, archivedSeen), AppIcon::none);
    // Someone else's pin is no mark.
    FileItem pinnedByOther = storedFile(1, 53, {}, [](File &f) { f.pin = QStringList{"u-other"}; });
    // The pin field is a list of user ids, and what matters is whether the signed-in account's id
    // is in it. The first file of this test had u-owner there and got its pin icon.
    EXPECT_EQ(first(listState(), pinnedByOther), AppIcon::none);
}

TEST_F(FileCardFaceTest, AgeFromTheBuildYear) {
    // The build year is held in the Jalali calendar, so the current year has to be taken from the
    // same calendar before subtracting.
    const int year = JalaliDate::fromMillis(now()).year();
    // A missing build year gives 0, the same answer as a file built this year, so a caller can't
    // tell the two apart by the age alone.
    EXPECT_EQ(fileAge(storedFile(1, 50), now()), 0);
    EXPECT_EQ(fileAge(storedFile(1, 50, {{"info", "build_year", QString::number(year)}}), now()), 0);
    // The age is the plain difference of years: a build year of year - 12 gives 12, whatever the
    // month.
    EXPECT_EQ(fileAge(storedFile(1, 50, {{"info", "build_year", QString::number(year - 12)}}), now()), 12);
    // Made by hand with a trade type but no property type and no form fields. The age must come
    // out as 0 rather than fail on the gaps.
    FileItem broken;
    broken.file.tradeType = 1;
    EXPECT_EQ(fileAge(broken, now()), 0);
}

TEST_F(FileCardFaceTest, MeasuresByTradeAndPropertyType) {
    auto measures = [](const FileItem &item) {
        QStringList out;
        for (const FileCardPair &p : fileCardMeasures(item)) {
            // Joins a pair in the order it asks for: a measure puts the number first, as in 120
            // متری, while the floor puts its word first, as in طبقه 3.
            out << (p.valueFirst ? p.value + " " + p.word : p.word + " " + p.value);
        }
        return out.join(", ");
    };
    // The same five values go into each filled file, so any difference in the results comes from
    // the trade and property types, not from the data.
    const std::vector<std::tuple<QString, QString, QString>> values = {
        {"meter", "home", "120"}, {"meter", "area", "300"}, {"info", "floor_space", "45"},
        {"info", "room", "2"},    {"info", "floor_one", "3"}};
    EXPECT_EQ(measures(storedFile(1, 50, values)), "120 متری, 2 خواب, طبقه 3");
    EXPECT_EQ(measures(storedFile(9, 50, values)), "120 متری, 2 خواب, طبقه 3");  // archived offer
    EXPECT_EQ(measures(storedFile(5, 50, values)), "120 متری, 2 خواب");          // a request: no floor
    // Property type 54 keeps the room count of 2 but names it اتاق, where type 50 says خواب.
    EXPECT_EQ(measures(storedFile(1, 54, values)), "120 متری, 2 اتاق, طبقه 3");
    EXPECT_EQ(measures(storedFile(1, 55, values)), "45 متری");  // a shop: floor space, no rooms
    // Types 58 and 53 measure by the area field, so they show 300 where an apartment shows 120
    // from the home field.
    EXPECT_EQ(measures(storedFile(1, 58, values)), "300 متری");
    EXPECT_EQ(measures(storedFile(1, 53, values)), "300 متری");
    // Trade type 7 shows nothing although an area of 300 is stored, while type 15 on the same
    // property shows it. The row's cells and the header titles follow the same split and should
    // change together with this.
    EXPECT_EQ(measures(storedFile(7, 53, values)), "");
    EXPECT_EQ(measures(storedFile(15, 53, values)), "300 متری");
    EXPECT_EQ(measures(storedFile(1, 51)), "");  // nothing entered
}

TEST_F(FileCardFaceTest, PricesByTrade) {
    // Both pairs of amounts are present in the filled files, so the trade type alone decides which
    // pair is read.
    const std::vector<std::tuple<QString, QString, QString>> values = {{"price", "price_1", "1500000"},
                                                                       {"price", "price_2", "25000"},
                                                                       {"info", "grant_amount", "7000000"},
                                                                       {"info", "amount_of_interest", "300"}};
    // Prints label and value around an equals sign, which keeps an empty label or an empty value
    // visible in the expected text.
    auto rows = [](const FileItem &item) {
        const auto [a, b] = filePriceRows(item);
        return a.label + "=" + a.value + " / " + b.label + "=" + b.value;
    };
    EXPECT_EQ(rows(storedFile(1, 50, values)), "متری=1,500,000 / کل=25,000");
    // The amounts still come from price_1 and price_2, grouped by thousands; only the labels
    // change from those of a sale.
    EXPECT_EQ(rows(storedFile(2, 50, values)), "رهن=1,500,000 / اجاره=25,000");
    EXPECT_EQ(rows(storedFile(14, 50, values)), "رهن=1,500,000 / اجاره=25,000");
    // Trade type 3 reads grant_amount and amount_of_interest, and the two prices stored beside
    // them are left out.
    EXPECT_EQ(rows(storedFile(3, 53, values)), "بلاعوض=7,000,000 / مبلغ=300");
    // The first label is blank but its amount stays, so an empty label must not be read as an
    // absent row.
    EXPECT_EQ(rows(storedFile(7, 53, values)), "=7,000,000 / مبلغ=300");
    EXPECT_EQ(rows(storedFile(4, 50)), "متری= / کل=");  // both rows stand, empty
}

TEST_F(FileCardFaceTest, FooterShowsTheAgentOnlyInsideTheAgency) {
    User agentUser = account("u-agent", AccountKind::agent, owner.id, AgencyUserType::agent);
    agentUser.fullName = "زهرا کاظمی";
    agentUser.image = "https://cdn.example/zahra.jpg";
    // Put back after the name and picture are set, because the file holds only the agent's id and
    // the footer has to find both through it.
    box<User>().put(agentUser);
    // Noon of the day: local midnight plus 43,200,000 ms. It lies far from either midnight, so the
    // expected date does not hang on a small shift in time.
    const qint64 date = JalaliDate(1402, 7, 9).localMidnightMillis() + 12 * 3600 * 1000;
    FileItem withAgent = storedFile(1, 50, {}, [&](File &f) {
        f.agentId.setTargetId(agentUser.id);
        f.date = date;
    });
    FileListState state = listState();
    FileCardFooter footer = fileCardFooter(state, withAgent);
    EXPECT_FALSE(footer.showsAgent);  // the agency has no members in the state
    EXPECT_EQ(footer.date, "1402/07/09");
    state.agencyHasMembers = true;
    footer = fileCardFooter(state, withAgent);
    EXPECT_TRUE(footer.showsAgent);
    EXPECT_EQ(footer.name, "زهرا کاظمی");
    EXPECT_EQ(footer.picture, "https://cdn.example/zahra.jpg");
    // With no agent set the footer still has a name to show, مدیر, the same one that RowCellTexts
    // expects in its agent cell.
    footer = fileCardFooter(state, storedFile(1, 50));
    EXPECT_TRUE(footer.showsAgent);
    EXPECT_EQ(footer.name, "مدیر");
    // A file of another account.
    User other = account("u-other", AccountKind::user);
    // Only the file's user differs from the one just checked, so membership in the agency is not
    // enough: the file must belong to the account's own agency.
    FileItem foreign = storedFile(1, 50, {}, [&](File &f) { f.userId.setTargetId(other.id); });
    EXPECT_FALSE(fileCardFooter(state, foreign).showsAgent);
    // Nobody signed in.
    state.account.reset();
    // The same file and members showed an agent earlier. Losing the account alone is enough to
    // hide it.
    EXPECT_FALSE(fileCardFooter(state, withAgent).showsAgent);
}

TEST_F(FileCardFaceTest, NoteAuthorsAndTheSummary) {
    auto author = [&](const QString &id, const QString &picture) {
        User u = account(id, AccountKind::agent, owner.id, AgencyUserType::agent);
        u.image = picture;
        box<User>().put(u);
        return u;
    };
    const User a = author("u-a", "a.jpg"), b = author("u-b", "b.jpg"), c = author("u-c", "c.jpg"),
               d = author("u-d", "d.jpg");
    // Adds one note per id, in order; an id of 0 leaves its note without an author. The file is
    // put and read again, so the functions work on the stored record and not on the notes held in
    // memory.
    auto fileWithNotes = [&](const std::vector<Id> &authors) {
        FileItem item = storedFile(1, 50);
        for (const Id id : authors) {
            FileNote n;
            n.message = "یادداشت";
            if (id) n.userId.setTargetId(id);
            item.file.notes.add(n);
        }
        box<File>().put(item.file);
        return *box<File>().get(item.file.id);
    };
    const File one = fileWithNotes({a.id});
    EXPECT_EQ(distinctNoteAuthorIndexes(one), (std::vector<int>{0}));
    // One author picture puts the text 32 from the right; each further picture shown adds 12,
    // which gives 44 for two and 56 for three.
    EXPECT_EQ(fileNotesSummary(one).textRightOffset(), 32);
    const File two = fileWithNotes({a.id, a.id, b.id, b.id, a.id});
    // The count takes in all five notes, repeats included, while the pictures hold one entry per
    // author in order of first appearance.
    EXPECT_EQ(fileNotesSummary(two).count, 5);
    EXPECT_EQ(fileNotesSummary(two).authorPictures, (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(fileNotesSummary(two).textRightOffset(), 44);
    const File four = fileWithNotes({a.id, b.id, 0, c.id, 0, d.id});
    // Notes without an author count together as one author. The first of them, at index 2, is
    // kept, and the second, at index 4, is dropped as a repeat, which leaves 0, 1, 2, 3 and 5.
    EXPECT_EQ(distinctNoteAuthorIndexes(four), (std::vector<int>{0, 1, 2, 3, 5}));
    // Five distinct entries still give three pictures, so the offset stops at 32 + 2 * 12 = 56.
    EXPECT_EQ(fileNotesSummary(four).authorPictures.size(), 3);
    EXPECT_EQ(fileNotesSummary(four).textRightOffset(), 56);
    EXPECT_TRUE(fileHasNotes(four));
    EXPECT_FALSE(fileHasNotes(storedFile(1, 50).file));
}

TEST_F(FileCardFaceTest, RowStripesShiftWhenACellIsAbsent) {
    FileCardLook look;
    look.fileColor = false;
    look.cardTemplate = FileItemTemplate{};
    look.cardTemplate->shade50 = "#111111";
    // Selected rows show the two stripe colours apart.
    auto kinds = [&](FileItem item) {
        item.selected = true;
        QStringList out;
        for (const FileRowCell &c : fileRowCells(listState(), item, look)) {
            // Writes the cell kind as its enum number and the stripe as A for #b0bec5, B for any
            // other colour. Reordering FileRowCellKind therefore changes the expected strings
            // below.
            out << QString::number(static_cast<int>(c.kind)) + (c.colour == QColor("#b0bec5") ? "A" : "B");
        }
        return out.join(" ");
    };
    // Offer: code date customer area price1 price2 address agent features notes (land: no floor, rooms).
    EXPECT_EQ(kinds(storedFile(1, 53)), "0A 1B 2A 3B 6A 7B 8A 9B 10A 11B");
    // A partnership request has no area: every cell after the customer moves one stripe.
    EXPECT_EQ(kinds(storedFile(7, 53)), "0A 1B 2A 6B 7A 8B 9A 10B 11A");
    EXPECT_EQ(kinds(storedFile(15, 53)), "0A 1B 2A 3B 6A 7B 8A 9B 10A 11B");
    // An apartment on offer adds floor and rooms; a request only rooms.
    EXPECT_EQ(kinds(storedFile(1, 50)), "0A 1B 2A 3B 4A 5B 6A 7B 8A 9B 10A 11B");
    // Kind 4, the floor, is missing here, so rooms move from stripe B to A and the cells after
    // them swap too: stripes follow the place in the row, not the kind.
    EXPECT_EQ(kinds(storedFile(5, 50)), "0A 1B 2A 3B 5A 6B 7A 8B 9A 10B 11A");
}

TEST_F(FileCardFaceTest, RowCellTexts) {
    Contact customer;
    customer.serverId = "c-1";
    customer.fullName = "مریم احمدی";
    // Ties the contact to the owner, the account that listState signs in and whose view of the
    // name is checked first.
    customer.userId.setTargetId(owner.id);
    box<Contact>().put(customer);
    FileItem item = storedFile(2, 50,
                               {{"price", "price_1", "2000000000"},
                                {"price", "price_2", "15000000"},
                                {"info", "address", "خیابان ولیعصر"}},
                               [&](File &f) { f.customerId.setTargetId(customer.id); });
    FileCardLook look;
    // Keyed by kind, so the checks do not depend on column order. A kind the row left out reads as
    // an empty string and fails against the texts expected here.
    std::map<FileRowCellKind, QString> texts;
    for (const FileRowCell &c : fileRowCells(listState(), item, look)) texts[c.kind] = c.text;
    EXPECT_EQ(texts[FileRowCellKind::code], QString::number(item.file.autoCode));
    EXPECT_EQ(texts[FileRowCellKind::customer], "مریم احمدی");
    EXPECT_EQ(texts[FileRowCellKind::price1], "2,000,000,000");
    EXPECT_EQ(texts[FileRowCellKind::price2], "15,000,000");
    EXPECT_EQ(texts[FileRowCellKind::address], "خیابان ولیعصر");
    EXPECT_EQ(texts[FileRowCellKind::agent], "مدیر");
    // Without an account nobody may see the customer: the cell keeps no text of the name.
    FileListState anonymous = listState();
    // Works on a separate state while the item keeps its customer link, so the account is all that
    // differs from the check above.
    anonymous.account.reset();
    for (const FileRowCell &c : fileRowCells(anonymous, item, look)) {
        // Looks through each cell, not just the customer's, so the name can't turn up in another
        // column either.
        EXPECT_FALSE(c.text.contains("مریم")) << static_cast<int>(c.kind);
    }
}

TEST_F(FileCardFaceTest, ADraftWithoutACodeNeverShowsZero) {
    struct Case {
        const char *name;
        bool draft;
        std::int64_t code;
        QString shown;
    };
    // A code of 0 means not numbered yet, and the draft word takes its place. In the second case
    // the file is still a draft, but 2045 is shown because a real code goes before the word.
    const std::vector<Case> cases{
        {"a draft", true, 0, QStringLiteral("پیش نویس")},
        {"a draft the service numbered", true, 2045, QStringLiteral("2045")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FileItem item = storedFile(1, 50, {}, [&](File &f) {
            f.draft = c.draft;
            f.autoCode = c.code;
        });
        FileCardLook look;
        // The card and the row get their code text by separate calls, so both are checked against
        // the same expected value.
        FileCardImageArea face(listState(), item, look, {}, 10);
        EXPECT_EQ(face.codeText(), c.shown);
        std::map<FileRowCellKind, QString> texts;
        for (const FileRowCell &cell : fileRowCells(listState(), item, look)) texts[cell.kind] = cell.text;
        EXPECT_EQ(texts[FileRowCellKind::code], c.shown);
    }
}

TEST_F(FileCardFaceTest, DetailsArgumentsPerListMode) {
    FileItem item = storedFile(1, 50);
    FileListState s = listState();
    s.tradeType = 1;
    s.propertyType = 50;
    s.page = 2;
    s.pageTitle = "بایگانی شمال";
    s.binderColor = 4;
    db::FilterItem district;
    district.key = "district_array";
    district.value.value1 = "#,#,#,#d-1";
    s.filters = {district};
    s.orderField = "price.price_1";
    s.orderType = "desc";
    s.searchQuery = "ونک";
    // Compares the dumped text, so the order of keys and the form of values count as well. The
    // binder colour, for one, is the number 4 in the state and the string "4" in the route.
    auto json = [&](const FileListState &state) {
        return QString::fromStdString(fileDetailsArgsFromCard(state, item).toRouteMap().dump());
    };
    const QString id = QString::number(item.file.id);
    const QString districtJson = R"({"key":"district_array","value":{"value_1":"#,#,#,#d-1"},"enabled":true})";
    auto filterJson = [](const QString &key, const QString &value) {
        return QString(R"({"key":"%1","value":{"value_1":"%2"},"enabled":true})").arg(key, value);
    };
    auto expected = [&](const QString &filters, const QString &tail) {
        // The two-argument arg fills both places in one pass, so text inside the filters is not
        // searched for place markers again. The tail is added afterwards and is not searched at
        // all.
        return QString(R"({"channel_page":false,"current_id":%1,"filters":[%2],"page":2,"trade_type":1,)"
                       R"("property_type":50,"order_type":"desc","order_field":"price.price_1","keyword":"ونک",)")
                   .arg(id, filters) +
               tail;
    };
    const QString binderTail = R"("kelvaroName":"بایگانی شمال","kelvaroColor":"4","page_type":"kelvaro"})";
    EXPECT_EQ(json(s), expected(districtJson, binderTail));
    s.status = FileListStatus::binMode;
    // The mode's own filter goes after the filters the user chose, and the rest of the arguments
    // stay the same.
    EXPECT_EQ(json(s), expected(districtJson + "," + filterJson("status.delete", "true"), binderTail));
    s.status = FileListStatus::pinMode;
    s.labelCode = 3;
    // A label code adds one more filter after the status one: district, then status.pin, then
    // label 3.
    EXPECT_EQ(json(s), expected(districtJson + "," + filterJson("status.pin", "true") + "," +
                                    filterJson("label", "3"),
                                binderTail));
    // The state is carried on from step to step, so the label has to be cleared here or it would
    // show up among the private list's filters.
    s.labelCode.reset();
    s.status = FileListStatus::isPrivateMode;
    s.privateAgentId = 17;
    EXPECT_EQ(json(s), expected(districtJson + "," + filterJson("status.is_private", "true") + "," +
                                    filterJson("agent_id", "17"),
                                binderTail));
    // A search list: no binder name.
    s.status = FileListStatus::normal;
    // The page title and privateAgentId 17 are still set at this point. Neither appears in the
    // result, so the title is tied to the binder page and the agent filter to the private mode.
    s.pageType = FileListPageType::search;
    s.binderColor.reset();
    EXPECT_EQ(json(s), expected(districtJson, R"("page_type":"search"})"));
    // A related-files list: its tab and the source's server id.
    s.pageType = FileListPageType::match;
    s.matchSource = storedFile(5, 50);
    s.visitTab = 2;
    const auto args = fileDetailsArgsFromCard(s, item);
    EXPECT_EQ(args.matchTag, 2);
    // The source is named by its server id, whereas current_id in the JSON above carries the local
    // id of the opened file.
    EXPECT_EQ(args.matchFileId, s.matchSource->file.serverId);
    // A conversation's one-file list.
    FileListState chat;
    chat.status = FileListStatus::chatMode;
    chat.files = {item};
    // A one-file chat list sends current_id as -1 and puts the real id into file_id. The trade,
    // order and keyword keys are left out because this state never sets them.
    EXPECT_EQ(json(chat), QString(R"({"channel_page":false,"current_id":-1,"filters":[],"page":1,"file_id":%1})").arg(id));
    EXPECT_EQ(fileNotesQueryText(item.file), QString(R"({"file_id":%1})").arg(id));
    // A file that was never stored has no id to ask by, so the query is an empty object rather
    // than one with file_id 0.
    EXPECT_EQ(fileNotesQueryText(File{}), "{}");
}

}  // namespace
}  // namespace kelvaro::test
