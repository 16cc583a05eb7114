// The file details page's routines on a real store with the fixture form structure: the field
// rows and location text of the file view, the hashtag picker (offscreen, rendered to PNG), the
// pager listener and the card's back rule.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include "common/widgets/multi_select_sheet.h"
#include "common/widgets/search_dialog.h"
#include "data/sync/account_scope.h"
#include "data/sync/record_helpers.h"
#include "data/sync/vocabulary_services.h"
#include "features/file_details/file_details_routines.h"
#include "features/shared/file_view_rows.h"
#include "file_record_fixture.h"
#include "network/api_hub.h"

namespace kelvaro::test {
namespace {

using file_views::FileViewRows;

// Fixture for the routines that fill the file view: the base class's store with the form structure
// loaded into it. In this fixture local is a pointer, hence the dereference in each test.
class DetailsRoutinesTest : public FileRecordTest {
protected:
    void SetUp() override {
        FileRecordTest::SetUp();
        loadForms();
    }

    // An unsaved sale file of the owner. Tests copy it and change single fields, so whatever
    // differs between two results comes from those fields. The district names are joined with the
    // stored separator, which the location text has to turn into a space.
    FileItem saleFile() {
        File f;
        f.tradeType = 1;
        f.propertyType = 50;
        f.userId.setTargetId(owner.id);
        f.districtNames = QStringLiteral("ونک#,#,#,#جردن");
        f.address = QStringLiteral("کوچه نسترن");
        f.description = QStringLiteral("نورگیر");
        f.label = 3;
        return FileItem{f};
    }
    City storedCity(const QString &title) {
        City c;
        c.serverId = QStringLiteral("c-1");
        c.title = title;
        // put returns the id given to the record. It is copied back so that the caller can point a
        // file's city at it.
        c.id = box<City>().put(c);
        return c;
    }
    // Gives each field as group and key joined by a dot, such as price.x. A missing part becomes
    // empty, but the dot stays, so the prefix and suffix checks work in both cases.
    static QStringList groupsAndKeys(const std::vector<FormInput> &fields) {
        QStringList out;
        for (const FormInput &f : fields) out << f.parentKey.value_or("") + "." + f.key.value_or("");
        return out;
    }
};

TEST_F(DetailsRoutinesTest, FieldRowsLeaveOutTheLocationContactAndCodeGroups) {
    FileViewRows rows;
    const AccountScope scope = currentAccount(*local, false);
    loadFileFieldRows(rows, saleFile(), &repo<FormRepository>(), scope);
    ASSERT_FALSE(rows.formCards.empty());
    const QStringList shown = groupsAndKeys(rows.shownFields);
    ASSERT_FALSE(shown.isEmpty());
    for (const QString &path : shown) {
        // Whole groups are excluded by their prefix. The address and city fields are excluded by
        // their suffix, whichever group they belong to.
        for (const char *group : {"district.", "customer.", "guard.", "code."})
            EXPECT_FALSE(path.startsWith(QLatin1String(group))) << path.toStdString();
        EXPECT_FALSE(path.endsWith(".address") || path.endsWith(".city")) << path.toStdString();
    }
    EXPECT_EQ(rows.shownCount, shown.size());
    // Two fields share a row and an odd one takes a row of its own: 5 fields give (5 + 1) / 2 = 3
    // rows, and 4 give 2.
    EXPECT_EQ(rows.rowCount, (shown.size() + 1) / 2);
    // One's own file: the address shows, behind the districts.
    EXPECT_EQ(rows.locationText, QStringLiteral("ونک جردن - کوچه نسترن"));
    EXPECT_EQ(rows.description, QStringLiteral("نورگیر"));
    EXPECT_FALSE(rows.mapShown);
    for (int n : {0, 1, 4, 5}) EXPECT_EQ(file_views::fieldRowCount(n), (n + 1) / 2) << n;
    EXPECT_EQ(file_views::fieldRowCount(5), 3);
}

TEST_F(DetailsRoutinesTest, AConvertibleRentalShowsNoPriceFields) {
    const AccountScope scope = currentAccount(*local, false);
    FileItem rent = saleFile();
    rent.file.tradeType = 2;
    // All four prices are set, so price fields missing from the second result cannot be explained
    // by empty values.
    rent.file.price1 = 1;
    rent.file.price2 = 2;
    rent.file.price3 = 3;
    rent.file.price4 = 4;
    FileViewRows plain;
    loadFileFieldRows(plain, rent, &repo<FormRepository>(), scope);
    // This toggle is the only difference between the two loads. The first result must show price
    // fields and the second none, so the toggle alone hides them.
    rent.file.toggles = QStringList{"condition.722"};
    FileViewRows convertible;
    loadFileFieldRows(convertible, rent, &repo<FormRepository>(), scope);
    EXPECT_FALSE(plain.convertible);
    EXPECT_TRUE(convertible.convertible);
    EXPECT_TRUE(groupsAndKeys(plain.shownFields).filter(QRegularExpression("^price\\.")).size() > 0);
    EXPECT_TRUE(groupsAndKeys(convertible.shownFields).filter(QRegularExpression("^price\\.")).isEmpty());
}

TEST_F(DetailsRoutinesTest, TheLocationTextStartsWithTheCity) {
    const AccountScope scope = currentAccount(*local, false);
    const City tehran = storedCity(QStringLiteral("تهران"));
    // The parts come in the order city, districts, address, joined by a dash. The cases leave out
    // different parts to show that no dash is left over: a city on its own gives just its title.
    const struct {
        std::optional<QString> districts, address;
        bool withCity;
        QString expected;
    } cases[] = {
        {QStringLiteral("ونک"), std::nullopt, false, "ونک"},
        {QStringLiteral("ونک"), QStringLiteral("کوچه نسترن"), true, "تهران - ونک - کوچه نسترن"},
        {std::nullopt, std::nullopt, true, "تهران"},
        {std::nullopt, QStringLiteral("کوچه نسترن"), false, "کوچه نسترن"},
    };
    for (const auto &c : cases) {
        FileItem item = saleFile();
        item.file.districtNames = c.districts;
        item.file.address = c.address;
        if (c.withCity) item.file.cityId.setTargetId(tehran.id);
        // The file is stored and read back, so the city is reached through the saved link, as it
        // is for a file that comes from the store.
        item.file.id = files().box<File>().put(item.file);
        const auto back = readRecordById<File>(files(), item.file.id);
        ASSERT_TRUE(back);
        FileViewRows rows;
        loadFileFieldRows(rows, FileItem{*back}, &repo<FormRepository>(), scope);
        EXPECT_EQ(rows.locationText, c.expected);
    }
}

TEST_F(DetailsRoutinesTest, WithoutFormsOrCardsOnlyTheColoursAreSet) {
    const AccountScope scope = currentAccount(*local, false);
    int redraws = 0;
    FileViewRows bare;
    // Without a form repository the routine still sets the card colour and leaves the cards and
    // texts empty. The redraw callback must not be called either.
    loadFileFieldRows(bare, saleFile(), nullptr, scope, [&] { ++redraws; });
    EXPECT_TRUE(bare.cardColour.isValid());
    EXPECT_TRUE(bare.formCards.empty());
    EXPECT_TRUE(bare.locationText.isEmpty());

    FileItem odd = saleFile();
    // No cards exist for this pair of types, so the result has no rows and no texts, and the
    // redraw count stays at 0.
    odd.file.propertyType = 99;
    odd.file.tradeType = 99;
    FileViewRows none;
    loadFileFieldRows(none, odd, &repo<FormRepository>(), scope, [&] { ++redraws; });
    EXPECT_EQ(none.shownCount, 0);
    EXPECT_TRUE(none.locationText.isEmpty());
    EXPECT_TRUE(none.description.isEmpty());
    EXPECT_EQ(redraws, 0);

    // The cards, once read, are kept for the next file.
    FileViewRows kept;
    loadFileFieldRows(kept, saleFile(), &repo<FormRepository>(), scope, [&] { ++redraws; });
    const auto firstId = kept.formCards.front().id;
    loadFileFieldRows(kept, odd, &repo<FormRepository>(), scope, [&] { ++redraws; });
    EXPECT_EQ(kept.formCards.front().id, firstId);
    // Both loads into kept ask for a redraw, the second one too, although its types have no cards:
    // the cards from the first load are still there, as the unchanged first id shows.
    EXPECT_EQ(redraws, 2);
}

TEST_F(DetailsRoutinesTest, TheHashtagPickerSendsWhatWasTakenOffAndPutOn) {
    const char *tags[][2] = {{"h-1", "فوری"}, {"h-2", "لوکس"}, {"h-3", "سرمایه گذاری"}, {"h-4", "معاوضه"}};
    for (const auto &t : tags) {
        Hashtag h;
        h.serverId = QString::fromUtf8(t[0]);
        h.title = QString::fromUtf8(t[1]);
        h.userId.setTargetId(owner.id);
        box<Hashtag>().put(h);
    }
    File file = saleFile().file;
    file.serverId = QStringLiteral("f-7");
    // Two of the four stored hashtags are on the file, so the picker opens with the first and
    // third rows selected.
    file.hashtags = QStringList{"h-1", "h-3"};

    QWidget card;
    card.setLayoutDirection(Qt::RightToLeft);
    card.resize(800, 600);
    card.show();
    // The window has to be on screen before the picker opens over it and the picture is taken.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    ApiHub hub;
    const HashtagService service(hub, *local);
    std::vector<FileDetailsEvent> sent;
    auto sink = [&](FileDetailsEvent e) { sent.push_back(std::move(e)); };

    SearchDialog *dialog = showFileLabelPicker(&card, file, 4, service, sink);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->options().title, kFileLabelPickerTitle);
    MultiSelectList *list = multiSelectListOf(dialog);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->options().size(), 4u);
    EXPECT_TRUE(list->options()[0].selected);
    EXPECT_FALSE(list->options()[1].selected);
    // Off h-1, on h-2, h-4 on and off again.
    list->setSelected(0, false);
    list->setSelected(1, true);
    list->setSelected(3, true);
    list->setSelected(3, false);
    QTest::qWait(400);
    QDir().mkpath(QStringLiteral(KELVARO_DETAILS_SHOTS));
    card.grab().save(QStringLiteral(KELVARO_DETAILS_SHOTS "/file_label_picker.png"));
    list->confirm();
    ASSERT_EQ(sent.size(), 1u);
    // Only the difference from the file's own hashtags is sent. h-1 was taken off and h-2 put on,
    // h-3 was not touched, and h-4 went on and off again and so appears in neither list. The 4 is
    // the page index given when the picker was opened.
    EXPECT_EQ(std::get<FileHashtagsChanged>(sent[0]),
              (FileHashtagsChanged{"f-7", 4, QStringList{"h-1"}, QStringList{"h-2"}}));

    // Confirming without a change sends two empty lists.
    dialog = showFileLabelPicker(&card, file, 0, service, sink);
    ASSERT_TRUE(dialog);
    multiSelectListOf(dialog)->confirm();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(std::get<FileHashtagsChanged>(sent[1]), (FileHashtagsChanged{"f-7", 0, {}, {}}));
    // Without a parent widget there is no dialog, and the null pointer tells the caller so.
    EXPECT_FALSE(showFileLabelPicker(nullptr, file, 0, service, sink));
}

TEST(DetailsPager, OnlyAPageAtRestIsReported) {
    std::vector<int> shown;
    DetailsPagerSync sync;
    // std::get throws if another kind of event arrives. The sync swallows that, so such an event
    // would show as a missing position in the list below.
    sync.sink = [&](FileDetailsEvent e) { shown.push_back(std::get<DetailsPageShown>(e).position); };
    for (std::optional<double> p : {std::optional<double>(0.4), std::optional<double>(0.9),
                                    std::optional<double>(1.0), std::optional<double>(1.5),
                                    std::optional<double>()}) {
        syncPageToBloc(sync, p);
    }
    // Of 0.4, 0.9, 1.0, 1.5 and no position, just two are reported: 1.0 as page 1, and the missing
    // position as page 0. Fractions are a swipe under way and are passed over, however close to a
    // page they are.
    EXPECT_EQ(shown, (std::vector<int>{1, 0}));
    EXPECT_EQ(sync.page, 0.0);
    // A listener that fails is swallowed.
    sync.sink = [](FileDetailsEvent) { throw std::runtime_error("holder gone"); };
    EXPECT_NO_THROW(syncPageToBloc(sync, 2.0));
    // The position is kept although the listener threw, so a failing listener does not leave the
    // sync at an old page.
    EXPECT_EQ(sync.page, 2.0);
}

TEST(DetailsCard, BackClosesTheFirstOpenPartOnly) {
    // Each case gives the open parts before and after one press of back. With both open the first
    // closes and the second waits for the next press. With none open nothing changes, and no
    // redraw is asked for.
    const struct {
        DetailsCardParts before, after;
        int updates;
    } cases[] = {
        {{true, true}, {false, true}, 1},
        {{false, true}, {false, false}, 1},
        {{true, false}, {false, false}, 1},
        {{false, false}, {false, false}, 0},
    };
    for (const auto &c : cases) {
        DetailsCardParts parts = c.before;
        int updates = 0;
        closeCardPartOnBack(parts, [&] { ++updates; });
        EXPECT_EQ(parts.firstOpen, c.after.firstOpen);
        EXPECT_EQ(parts.secondOpen, c.after.secondOpen);
        EXPECT_EQ(updates, c.updates);
    }
}

}  // namespace
}  // namespace kelvaro::test
