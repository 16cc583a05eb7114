// What the file form's choosers read from the store, and the visit hours both ways.

#include "data/sync/form_choices.h"
#include "data/sync/visit_hours_record.h"
#include "sync_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

using FormChoicesTest = SyncStoreTest;

TEST_F(FormChoicesTest, CitiesComeFromTheStoreInItsOrder) {
    // An empty store gives an empty list, not an error.
    EXPECT_TRUE(storedCities(*local).empty());
    for (const char *title : {"تهران", "کرج", "شیراز"}) {
        City c;
        c.title = QString::fromUtf8(title);
        box<City>().put(c);
    }
    const std::vector<City> cities = storedCities(*local);
    ASSERT_EQ(cities.size(), 3u);
    // The second city put is the second one read, so a position in the chooser can serve as an
    // index into this list.
    EXPECT_EQ(cities[1].title, QString::fromUtf8("کرج"));
    EXPECT_EQ(cityAtPosition(cities, 2)->title, QString::fromUtf8("شیراز"));
    // Positions count from zero, so 3 is one past the end of three cities. It and -1 give no city
    // rather than the nearest one.
    EXPECT_FALSE(cityAtPosition(cities, 3));
    EXPECT_FALSE(cityAtPosition(cities, -1));
}

TEST(FormChoices, AListOfDistrictsStandsForItsFirst) {
    District a, b;
    a.title = QStringLiteral("a");
    b.title = QStringLiteral("b");
    // No districts means no choice at all, which the caller can tell apart from a list that is
    // empty.
    EXPECT_FALSE(districtsOfChoice({}));
    const auto chosen = districtsOfChoice({a, b});
    ASSERT_TRUE(chosen);
    ASSERT_EQ(chosen->size(), 1u);
    EXPECT_EQ(chosen->front().title, QStringLiteral("a"));
}

TEST(VisitHoursRecord, WorkingCopyFromTheStoredRecordAndBack) {
    const VisitHoursValue none = visitHoursValueFrom(std::nullopt);
    EXPECT_EQ(none, VisitHoursValue{});
    // 254 is 2 + 4 + 8 + 16 + 32 + 64 + 128: seven bits set, with the lowest one clear.
    EXPECT_EQ(none.days, 254);
    EXPECT_FALSE(none.free);
    EXPECT_FALSE(none.morningFrom || none.morningTo || none.eveningFrom || none.eveningTo);

    // Unset free and days read as off and every day; the texts as they are.
    Visit partial;
    partial.id = 7;
    partial.morningFrom = QStringLiteral("09:15");
    // A text that is set but null, unlike morningTo, which is not set. The copy has to keep the
    // two apart, and an unset optional would not compare equal to QString() below.
    partial.eveningTo = QString();
    const VisitHoursValue v = visitHoursValueFrom(partial);
    EXPECT_EQ(v.id, 7);
    EXPECT_FALSE(v.free);
    EXPECT_EQ(v.days, 254);
    EXPECT_EQ(v.morningFrom, QStringLiteral("09:15"));
    EXPECT_FALSE(v.morningTo);
    EXPECT_EQ(v.eveningTo, QString());

    Visit full;
    full.id = 3;
    full.free = true;
    full.days = 6;
    full.morningFrom = QStringLiteral("10:00");
    full.morningTo = QStringLiteral("11:30");
    full.eveningFrom = QStringLiteral("17:00");
    full.eveningTo = QStringLiteral("20:45");
    // Through the working copy and back; the id has to survive so that the record still stands for
    // the same row.
    const Visit back = visitRecordFromValue(visitHoursValueFrom(full));
    EXPECT_EQ(back.id, 3);
    EXPECT_EQ(back.free, true);
    EXPECT_EQ(back.days, 6);
    EXPECT_EQ(back.morningTo, QStringLiteral("11:30"));
    EXPECT_EQ(back.eveningFrom, QStringLiteral("17:00"));
    EXPECT_EQ(back.eveningTo, QStringLiteral("20:45"));
    // A record made from an empty copy keeps the defaults explicitly.
    const Visit made = visitRecordFromValue(none);
    EXPECT_EQ(made.free, false);
    EXPECT_EQ(made.days, 254);
}
