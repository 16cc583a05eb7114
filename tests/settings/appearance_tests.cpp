// The settings setters, the appearance holder and page, the swatches and the sample card over
// a real store.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "common/app_preferences.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/text_fields.h"
#include "data/sync/local_store.h"
#include "data/sync/store_access.h"
#include "features/settings/appearance_page.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::settings;
using namespace kelvaro::test;

namespace {

// Ties the settings service, the page hooks and a store in a temporary folder together. A save
// made through service() reaches the callback, which adds the row to published and makes it
// current; the page reads current back through its hooks. Tests compare that path with the row
// read straight from the store.
class Appearance : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a store
        // without a folder.
        ASSERT_TRUE(dir.isValid());
        local.open(dir.path() + QStringLiteral("/obx"));
    }
    sync::SettingsRepository &repo() { return local.entityBox<sync::SettingsRepository>(); }
    // Each call makes a new service, and all of them report to the same two members. The callback
    // holds a pointer to the fixture, so a service must not outlive the test.
    sync::SettingsService service() {
        return sync::SettingsService(local, [this](const db::Settings &row) {
            published.push_back(row);
            current = row;
        });
    }
    // The row as the store holds it (not the cache).
    db::Settings stored() {
        // Reads the box directly, so a setter that changed the cached row but did not save it is
        // noticed.
        auto rows = repo().box<db::Settings>().getAll();
        // Not fatal, as a function with a return value cannot use the ASSERT macros. The empty
        // case is therefore handled in the return, where front() on an empty vector would be
        // undefined.
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? db::Settings{} : rows.front();
    }
    std::optional<db::FileItemTemplate> storedTemplate() {
        // Copies the template out of the link, so the result stays as it was when later saves
        // change the row. No link gives an empty result.
        auto t = stored().fileItemTemplateId.target();
        return t ? std::optional<db::FileItemTemplate>(*t) : std::nullopt;
    }
    ColorSwatch swatch(const QString &key) {
        for (const ColorSwatch &s : themeColorSwatches())
            if (s.key == key) return s;
        // Marks the test as failed and carries on with an empty swatch, so a mistyped key cannot
        // pass unnoticed.
        ADD_FAILURE() << "no swatch " << key.toStdString();
        return {};
    }
    // The hooks point into the fixture, so a page must go before it does; pages are locals of the
    // test body, which end first. rebuildAppRoot just counts, which lets a test see that a rebuild
    // was asked for without having an app root.
    AppearancePageHooks hooks() {
        AppearancePageHooks h;
        h.currentSettings = [this] { return current; };
        h.multiWindowMode = [this] { return multiWindow; };
        h.setMultiWindowMode = [this](bool on) { multiWindow = on; };
        h.rebuildAppRoot = [this] { ++rebuilds; };
        h.preferences = &prefs;
        return h;
    }

    // Must stay ahead of the store and the preferences. Members are built in the order they are
    // declared and both take their path from dir; they are destroyed in reverse, so the folder is
    // removed after the store and preferences have gone.
    QTemporaryDir dir;
    sync::LocalStore local{dir.path()};
    Preferences prefs{dir.path() + QStringLiteral("/prefs.json")};
    // Grows by one for each announced save, so comparing its size before and after an action tells
    // whether a row was written.
    std::vector<db::Settings> published;
    std::optional<db::Settings> current;
    bool multiWindow = true;
    int rebuilds = 0;
};

TEST_F(Appearance, EachSetterWritesItsOwnFieldAndAnnounces) {
    // Creates the settings row together with its card template, which the link check in the loop
    // needs.
    sync::defaultSettings(repo());
    struct Case {
        const char *name;
        std::function<void(sync::SettingsService &)> set;
        std::function<bool(const db::Settings &)> holds;
    };
    // The rows build on each other and must keep this order. The digest is stored while the lock
    // is on, and the last row switches the lock off and expects "digest-text" to be there still,
    // so turning it on again needs no new digest.
    const Case cases[] = {
        {"shutter", [](auto &s) { s.setOpenStartingDoor(false); }, [](const db::Settings &r) { return !r.openStartingDoor; }},
        {"old files", [](auto &s) { s.setOldFilesReminder(false); }, [](const db::Settings &r) { return !r.oldFiles; }},
        {"clip colour", [](auto &s) { s.setFileColorByClip(false); }, [](const db::Settings &r) { return !r.fileColor; }},
        {"fingerprint", [](auto &s) { s.setFingerprintUnlock(true); },
         [](const db::Settings &r) { return r.canUnlockUsingFingerprint; }},
        {"lock on", [](auto &s) { s.setAppLockSettingValue(true); }, [](const db::Settings &r) { return r.locked; }},
        {"digest", [](auto &s) { s.setAppLockPin("digest-text"); },
         [](const db::Settings &r) { return r.locked && r.lockPassword == QStringLiteral("digest-text"); }},
        {"lock off keeps the digest", [](auto &s) { s.setAppLockSettingValue(false); },
         [](const db::Settings &r) { return !r.locked && r.lockPassword == QStringLiteral("digest-text"); }},
    };
    auto settings = service();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = published.size();
        c.set(settings);
        // Exactly one announcement for each setter: none would leave listeners with the old row,
        // two would mean a double save.
        EXPECT_EQ(published.size(), before + 1);
        // Checks the saved row first and then the one getSettings gives, so the store and what
        // readers get cannot drift apart.
        EXPECT_TRUE(c.holds(stored()));
        EXPECT_TRUE(c.holds(sync::getSettings(repo())));
        // The template link survives every one of them.
        EXPECT_TRUE(storedTemplate());
    }
    // Earlier fields kept as set.
    const db::Settings row = stored();
    // A setter saves the whole row, so one that started from an outdated copy would undo earlier
    // changes. After all seven rows the first four must still hold.
    EXPECT_FALSE(row.openStartingDoor);
    EXPECT_FALSE(row.oldFiles);
    EXPECT_FALSE(row.fileColor);
    EXPECT_TRUE(row.canUnlockUsingFingerprint);
}

TEST_F(Appearance, TemplateChangesAreStoredAndIgnoredWithoutATemplate) {
    // A row without a template: nothing is saved.
    db::Settings bare;
    // This row is stored without a template link, the state the holder has to cope with in the
    // block below.
    sync::storeEntity(repo(), bare);
    {
        AppearanceSettingsHolder holder(service());
        EXPECT_EQ(holder.state().status, AppearanceSettingsStatus::normal);
        EXPECT_EQ(holder.state().swatches.size(), 9u);
        EXPECT_FALSE(holder.state().cardTemplate);
        holder.add(SetCardFontSize{16});
        holder.add(ChangeAppearanceSwitch{false, kShutterSwitch});
        // Covers both events above. Even the shutter switch, which has nothing to do with the
        // card, is not saved while there is no template.
        EXPECT_TRUE(published.empty());
    }

    // stored() still expects a single row afterwards, so the bare row has to be completed or
    // replaced and not joined by a second one.
    sync::defaultSettings(repo());
    // A new holder is needed because the first one read its state while there was no template.
    AppearanceSettingsHolder holder(service());
    ASSERT_TRUE(holder.state().cardTemplate);
    holder.add(SetCardFontSize{16});
    EXPECT_EQ(storedTemplate()->titleTextSize, 16);
    // The value text follows the title at two sizes more, here 16 and 18, so one event sets both.
    EXPECT_EQ(storedTemplate()->valueTextSize, 18);
    holder.add(SetCardCornerRadius{15});
    holder.add(SetCardOrientation{true});
    EXPECT_EQ(storedTemplate()->cornerRadius, 15);
    EXPECT_TRUE(storedTemplate()->isRow);
    // The size set earlier must survive the radius and orientation saves, as each event changes
    // its own part of the template and keeps the rest.
    EXPECT_EQ(storedTemplate()->titleTextSize, 16);

    holder.add(ChooseCardSwatch{swatch("teal")});
    const db::FileItemTemplate t = *storedTemplate();
    // Shades are stored as six lower-case digits after the hash, with no alpha part. Upper-case
    // digits or an eight-digit colour would fail the match.
    const QRegularExpression hex(QStringLiteral("^#[0-9a-f]{6}$"));
    for (const QString &shade : {t.shade50, t.shade100, t.shade200, t.shade300, t.shade400, t.shade500, t.shade600,
                                 t.shade700, t.shade800, t.shade900}) {
        EXPECT_TRUE(hex.match(shade).hasMatch()) << shade.toStdString();
    }
    EXPECT_EQ(t.shade50, "#e0f2f1");
    EXPECT_EQ(t.shade900, "#004d40");
    EXPECT_EQ(t.textColor, "#000000");
    // Choosing a colour replaces the shades and leaves the shape of the card alone.
    EXPECT_EQ(t.cornerRadius, 15);
    // Only one template row: later saves reuse the first.
    EXPECT_EQ(repo().box<db::FileItemTemplate>().getAll().size(), 1u);
    // Blue gives the defaults back.
    holder.add(ChooseCardSwatch{swatch("blue")});
    // A newly built template carries the blue shades, so comparing with it avoids repeating them
    // here.
    const db::FileItemTemplate defaults;
    EXPECT_EQ(storedTemplate()->shade50, defaults.shade50);
    EXPECT_EQ(storedTemplate()->shade900, defaults.shade900);

    // The field writes tells whether the code is expected to save a settings row.
    struct Switch {
        int code;
        bool writes;
    };
    // The last two codes must leave the row alone: the multi-window choice is kept in the
    // preferences and not in the settings row, and 7 stands for a code the holder does not act on.
    for (const Switch s : {Switch{kShutterSwitch, true}, Switch{kOldFilesSwitch, true}, Switch{kFileColorSwitch, true},
                           Switch{kMultiWindowSwitch, false}, Switch{7, false}}) {
        SCOPED_TRACE(s.code);
        const std::size_t before = published.size();
        holder.add(ChangeAppearanceSwitch{false, s.code});
        // With 5 rows published before, a saving switch must give 6 and one that does not save
        // must stay at 5.
        EXPECT_EQ(published.size(), before + (s.writes ? 1 : 0));
    }
    EXPECT_FALSE(stored().openStartingDoor);
    EXPECT_FALSE(stored().oldFiles);
    EXPECT_FALSE(stored().fileColor);
}

TEST_F(Appearance, ThePageSavesEachSliderStepAndFollowsTheSwatch) {
    sync::defaultSettings(repo());
    // Filled by hand, because defaultSettings does not go through the service and so never reaches
    // the callback. The page asks for the current row through its hook.
    current = sync::getSettings(repo());
    AppearanceSettingsPage page(service(), hooks());
    page.resize(900, 900);
    // Needed for the visibility checks: a child widget counts as visible only when its window is
    // shown.
    page.show();
    // The sliders run as the page reads: the smallest step at the right, the largest at the left.
    const auto handleX = [](QSlider *slider) {
        // Finds the handle by its colour in a picture of the slider, going from left to right
        // along the middle row. The result is the first matching x, or -1 when there is none.
        const QImage image = slider->grab().toImage();
        const int y = image.height() / 2;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may differ by up to 11, so blended edge pixels still match: for red,
            // 0x17 is 23 and anything from 12 to 34 is accepted.
            if (qAbs(c.red() - 0x17) < 12 && qAbs(c.green() - 0xa8) < 12 && qAbs(c.blue() - 0x1a) < 12) return x;
        }
        return -1;
    };
    for (QSlider *slider : {page.fontSlider(), page.radiusSlider()}) {
        const int kept = slider->value();
        // Keeps the trial moves from reaching the page, which saves on each change. The value is
        // put back before the blocker ends, so the page and the store do not notice the detour.
        const QSignalBlocker quiet(slider);
        slider->setValue(slider->minimum());
        const int atLeast = handleX(slider);
        slider->setValue(slider->maximum());
        const int atMost = handleX(slider);
        slider->setValue(kept);
        ASSERT_GE(atLeast, 0);
        // Has to be fatal and come first: a handle that was not found gives -1, which would pass
        // the check for the left half.
        ASSERT_GE(atMost, 0);
        EXPECT_GT(atLeast, slider->width() / 2);
        EXPECT_LT(atMost, slider->width() / 2);
    }
    // Four text sizes and five radii, counted as steps between the two ends.
    EXPECT_EQ(page.fontSlider()->maximum() - page.fontSlider()->minimum(), 3);
    EXPECT_EQ(page.radiusSlider()->maximum() - page.radiusSlider()->minimum(), 4);
    EXPECT_EQ(page.fontCaption()->fullText(), "متوسط");
    EXPECT_EQ(page.radiusCaption()->fullText(), "10");
    EXPECT_TRUE(page.verticalRadio()->isChecked());
    EXPECT_TRUE(page.preview()->isVisible());

    for (int step = 0; step <= 3; ++step) {
        page.fontSlider()->setValue(step);
        // The steps 0 to 3 stand for the sizes 12, 14, 16 and 18. The store is read after each
        // move, so a page that saved only at the end of the drag would fail.
        EXPECT_EQ(storedTemplate()->titleTextSize, 12 + 2 * step);
    }
    EXPECT_EQ(page.fontCaption()->fullText(), "خیلی بزرگ");
    page.radiusSlider()->setValue(3);
    // The slider works in steps and the template in pixels: step 3 is stored as 15, and the
    // caption shows the stored value.
    EXPECT_EQ(storedTemplate()->cornerRadius, 15);
    EXPECT_EQ(page.radiusCaption()->fullText(), "15");

    // Clip colours on: the strip takes no taps.
    ASSERT_TRUE(current->fileColor);
    SwatchItem *teal = page.swatchStrip()->items()[7];
    QTest::mouseClick(teal, Qt::LeftButton);
    // Still the default shade, so the click on teal changed nothing.
    EXPECT_EQ(storedTemplate()->shade50, "#e3f2fd");
    // The switch saves through the service, whose callback renews current; the next line reads the
    // result there.
    QTest::mouseClick(page.fileColorSwitch(), Qt::LeftButton);
    EXPECT_FALSE(current->fileColor);
    // The same click as before now takes effect, so it was the switch that blocked it.
    QTest::mouseClick(teal, Qt::LeftButton);
    EXPECT_EQ(storedTemplate()->shade50, "#e0f2f1");
    std::vector<bool> selected;
    for (SwatchItem *item : page.swatchStrip()->items()) selected.push_back(item->isSelected());
    // Exactly one item is marked, at index 7, the position of teal in the strip.
    EXPECT_EQ(selected, (std::vector<bool>{false, false, false, false, false, false, false, true, false}));
    // The card background is the lightest shade, #e0f2f1, so the preview has followed the choice
    // without a reload.
    EXPECT_EQ(page.preview()->look().background, QColor(0xE0, 0xF2, 0xF1));

    page.horizontalRadio()->click();
    EXPECT_TRUE(storedTemplate()->isRow);
    // The preview is shown for the vertical layout, so choosing the horizontal one hides it.
    EXPECT_FALSE(page.preview()->isVisible());

    // A shade that is no swatch's: no radio.
    db::FileItemTemplate odd = *storedTemplate();
    // The other nine shades remain those of teal, so a strip that compared any of them would still
    // mark an item.
    odd.shade50 = QStringLiteral("#123456");
    // Saved through a separate service, behind the back of the page's holder. That is why the load
    // event must follow before the strip is looked at.
    service().setFileItemTemplate(odd);
    page.holder()->add(LoadAppearanceSettings{});
    for (SwatchItem *item : page.swatchStrip()->items()) EXPECT_FALSE(item->isSelected());
}

TEST_F(Appearance, NightHidesTheColourCardAndThePreviewKeepsOnlyTheSizes) {
    sync::defaultSettings(repo());
    current = sync::getSettings(repo());
    AppearanceSettingsPage page(service(), hooks());
    page.resize(700, 900);
    page.show();
    EXPECT_TRUE(page.fileColorCard()->isVisible());
    // The mode is shared by the whole program, so the page that is already open has to react to
    // the change.
    setNightMode(true);
    EXPECT_FALSE(page.fileColorCard()->isVisible());
    EXPECT_TRUE(page.fontSlider()->isVisible());
    EXPECT_TRUE(page.radiusSlider()->isVisible());
    EXPECT_TRUE(page.shutterSwitch()->isVisible());
    // Put back for the tests that follow. The checks in between are not fatal, so this line is
    // reached even when one of them fails.
    setNightMode(false);

    db::FileItemTemplate t;
    // Applied before the sizes are set, so the template has red shades and sizes of its own, which
    // lets the two looks be told apart.
    applySwatchToTemplate(t, swatch("red"));
    t.titleTextSize = 12;
    t.valueTextSize = 14;
    t.cornerRadius = 20;
    // In night mode the background and text colours are fixed and the red shades are ignored,
    // while sizes and radius still come from the template.
    const PreviewLook night = previewLookOf(t, true);
    EXPECT_EQ(night.background, QColor(0x22, 0x2E, 0x3A));
    EXPECT_EQ(night.value, QColor(Qt::white));
    EXPECT_EQ(night.captionSize, 12);
    EXPECT_EQ(night.valueSize, 14);
    EXPECT_EQ(night.cornerRadius, 20);
    const PreviewLook day = previewLookOf(t, false);
    EXPECT_EQ(day.background, parseHexColor(t.shade50));
    EXPECT_EQ(day.divider.alpha(), 0x80);
    // The divider is the second shade at half opacity. The alpha part is checked separately and
    // masked out here, as the parsed colour is opaque and would never be equal.
    EXPECT_EQ(day.divider.rgb() & 0xFFFFFF, parseHexColor(t.shade100).rgb() & 0xFFFFFF);
    // Without a template the look falls back to sizes 18 and 20 and the background #e3f2fd, so the
    // preview can be drawn before anything is stored.
    const PreviewLook none = previewLookOf(std::nullopt, false);
    EXPECT_EQ(none.captionSize, 18);
    EXPECT_EQ(none.valueSize, 20);
    EXPECT_EQ(none.background, QColor(0xE3, 0xF2, 0xFD));
}

TEST_F(Appearance, TheMultiWindowSwitchAsksFirst) {
    sync::defaultSettings(repo());
    current = sync::getSettings(repo());
    // Taken from the preferences, as an app start would, so the hook begins with the value an
    // empty file gives.
    multiWindow = isMultiWindowModeEnabled(prefs);
    AppearanceSettingsPage page(service(), hooks());
    page.resize(700, 900);
    page.show();
    // Never written: on.
    EXPECT_TRUE(page.multiWindowSwitch()->value());

    QTest::mouseClick(page.multiWindowSwitch(), Qt::LeftButton);
    ASSERT_TRUE(page.multiWindowQuestion());
    // The switch keeps its old position while the question is open; it may move only after a yes.
    EXPECT_TRUE(page.multiWindowSwitch()->value());
    // Gives the sheet time to settle in place before one of its buttons is clicked.
    QTest::qWait(300);
    QTest::mouseClick(appSheetButtons(page.multiWindowQuestion())[1], Qt::LeftButton);  // خیر
    // The sheet goes away some time after the click, so the test waits for the page to drop it
    // before it looks at the results.
    ASSERT_TRUE(waitUntil([&] { return !page.multiWindowQuestion(); }));
    // The reading is an optional, so this checks that nothing was written at all. A stored false
    // would count as present and fail.
    EXPECT_FALSE(prefs.readBool(kMultiWindowKey));
    EXPECT_TRUE(multiWindow);
    EXPECT_EQ(rebuilds, 0);
    EXPECT_TRUE(page.multiWindowSwitch()->value());

    QTest::mouseClick(page.multiWindowSwitch(), Qt::LeftButton);
    ASSERT_TRUE(page.multiWindowQuestion());
    QTest::qWait(300);
    QTest::mouseClick(appSheetButtons(page.multiWindowQuestion())[0], Qt::LeftButton);  // بله
    // The rebuild is waited for first; by then the preference and the mode must already have their
    // new values, or the new app root would start with the old ones.
    ASSERT_TRUE(waitUntil([&] { return rebuilds == 1; }));
    // Compared with a present false, since an unwritten key reads as on and would bring the old
    // mode back.
    EXPECT_EQ(prefs.readBool(kMultiWindowKey), std::optional<bool>(false));
    EXPECT_FALSE(multiWindow);
    EXPECT_FALSE(isMultiWindowModeEnabled(prefs));
}

}  // namespace
