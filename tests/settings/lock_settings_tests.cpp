// The application-lock settings: the holder over a real store (the digest only), the
// two-step passcode entry, the fingerprint check with a fake device, and the page with its gate.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "common/widgets/app_text.h"
#include "common/widgets/digit_code_boxes.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/text_fields.h"
#include "data/sync/local_store.h"
#include "data/sync/store_access.h"
#include "features/lock/app_lock_dialog.h"
#include "features/lock/lock_passcode.h"
#include "features/lock/lock_settings_page.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::lock;
using namespace kelvaro::test;

namespace {

// Exercises the application lock at three levels: the settings holder on a real store, the
// passcode dialog's steps without any window, and the whole page inside a shown window. The
// fixture's service callback records published rows and refreshes `current`, which the page hooks
// read back, so a change travels from event to store to callback to page. Tests that need a given
// starting state plant a row first and build the holder or page afterwards. Results that arrive
// through tasks or the event loop are awaited before the store is read.
class FakeBiometrics : public platform::Biometrics {
public:
    FakeBiometrics(bool supported, bool canCheck, QStringList kinds, bool recognises = true)
        : supported_(supported), canCheck_(canCheck), kinds_(std::move(kinds)), recognises_(recognises) {}
    QCoro::Task<bool> canCheckBiometrics() override { co_return canCheck_; }
    QCoro::Task<bool> isDeviceSupported() override { co_return supported_; }
    QCoro::Task<bool> authenticate(platform::BiometricPrompt) override {
        // Counted before the answer is given, so a prompt that is not recognised counts too.
        ++prompts;
        co_return recognises_;
    }
    QCoro::Task<QStringList> availableBiometrics() override {
        // A named copy: the task's promise moves from what it is given.
        QStringList kinds = kinds_;
        co_return kinds;
    }
    int prompts = 0;

private:
    // The two device answers are independent, so a case can have support without the ability to
    // check, or the reverse.
    bool supported_, canCheck_;
    QStringList kinds_;
    bool recognises_;
};

class LockSettings : public ::testing::Test {
protected:
    // The store is opened before repo() is used, and the defaults are written before getSettings
    // and before stored(), whose front() needs at least one row.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        local.open(dir.path() + QStringLiteral("/obx"));
        sync::defaultSettings(repo());
        current = sync::getSettings(repo());
    }
    sync::SettingsRepository &repo() { return local.entityBox<sync::SettingsRepository>(); }
    // Each call builds a new service whose callback captures the fixture, so holders and pages
    // made from it must not outlive the test.
    sync::SettingsService service() {
        return sync::SettingsService(local, [this](const db::Settings &row) {
            published.push_back(row);
            current = row;
        });
    }
    // Reads the box instead of cachedSettings, so assertions look at what was written and not at
    // the cached row.
    db::Settings stored() { return repo().box<db::Settings>().getAll().front(); }
    // Plants a row without going through the service: `published` stays untouched, so the cache
    // and `current` are set by hand to keep all three copies alike.
    void storeRow(db::Settings row) {
        sync::storeEntity(repo(), row);
        repo().cachedSettings = row;
        current = row;
    }
    // With no device given, the platform's own is used. Error texts are collected in `errors`, so
    // a test can count refusals.
    std::unique_ptr<AppLockSettingsHolder> holder(std::shared_ptr<platform::Biometrics> bio = {}) {
        if (!bio) bio = std::shared_ptr<platform::Biometrics>(platform::createBiometrics());
        return std::make_unique<AppLockSettingsHolder>(service(), bio, [this](const QString &t) { errors << t; });
    }

    // Declared before `local`, which is built from its path; destruction runs in reverse, so the
    // store goes before its directory is removed.
    QTemporaryDir dir;
    sync::LocalStore local{dir.path()};
    std::vector<db::Settings> published;
    std::optional<db::Settings> current;
    QStringList errors;
};

TEST_F(LockSettings, AFreshStoreLoadsUnlockedAndReadsTheAutoLockCode) {
    auto h = holder();
    EXPECT_EQ(h->state().status, AppLockSettingsStatus::normal);
    EXPECT_FALSE(h->state().locked);
    EXPECT_FALSE(h->state().fingerprintUnlock);
    EXPECT_FALSE(h->state().passcodeSet);
    EXPECT_EQ(h->state().autoLockCaption, "غیر فعال");

    struct Case {
        std::optional<QString> text;
        int code;
        QString caption;
    };
    // The code is an index, not a number of minutes: "2" gives code 2 and a five-minute caption.
    // Unset, empty and non-numeric text fall back to 0, while an unknown number such as "7" keeps
    // its code and gets an empty caption.
    const Case cases[] = {{std::nullopt, 0, "غیر فعال"}, {"", 0, "غیر فعال"},   {"x", 0, "غیر فعال"},
                          {"1", 1, "هر 1 دقیقه"},      {"2", 2, "هر 5 دقیقه"}, {"3", 3, "هر 10 دقیقه"},
                          {"7", 7, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.value_or("unset").toStdString());
        db::Settings row = sync::getSettings(repo());
        row.autoLockTime = c.text;
        storeRow(row);
        // A new holder per case, because the planted row is picked up when the holder is built.
        auto loaded = holder();
        EXPECT_EQ(loaded->state().autoLockCode, c.code);
        EXPECT_EQ(loaded->state().autoLockCaption, c.caption);
    }
}

TEST_F(LockSettings, APasscodeIsKeptOnlyAsItsDigest) {
    auto h = holder();
    h->add(SetAppLockPasscode{QStringLiteral("12")});
    // Waiting for the save to end gives the checks below their meaning; before that, an empty
    // `published` would only show that nothing had happened yet. The two-digit code ends with
    // nothing stored.
    ASSERT_TRUE(waitUntil([&] { return !h->savingPasscode(); }));
    EXPECT_TRUE(published.empty());
    EXPECT_FALSE(stored().locked);

    h->add(SetAppLockPasscode{QStringLiteral("1234")});
    // The save is still running when add() returns, so the store is read only after the state
    // reports the lock on.
    EXPECT_TRUE(h->savingPasscode());
    ASSERT_TRUE(waitUntil([&] { return h->state().locked; }));
    const QString digest = stored().lockPassword.value_or(QString());
    EXPECT_TRUE(stored().locked);
    EXPECT_NE(digest, "1234");
    EXPECT_FALSE(digest.contains(QStringLiteral("1234")));
    EXPECT_TRUE(verifyLockPasscode(digest, QStringLiteral("1234")));
    EXPECT_FALSE(verifyLockPasscode(digest, QStringLiteral("1235")));
    EXPECT_TRUE(h->state().passcodeSet);
    // Rows handed to listeners are checked as well as the stored one, since they carry the same
    // field.
    for (const db::Settings &row : published) EXPECT_NE(row.lockPassword, QStringLiteral("1234"));

    // Off keeps the digest and the fingerprint flag; on again through the gate.
    db::Settings row = stored();
    row.canUnlockUsingFingerprint = true;
    storeRow(row);
    h->add(DisableAppLock{});
    EXPECT_FALSE(stored().locked);
    EXPECT_EQ(stored().lockPassword, digest);
    EXPECT_TRUE(stored().canUnlockUsingFingerprint);
    EXPECT_FALSE(h->state().locked);

    // The same event serves two states: here it turns a switched-off lock back on using the kept
    // digest, and on the reopened holder below it moves the status from lock to normal with the
    // lock still on.
    h->add(AppLockSettingsUnlocked{});
    EXPECT_TRUE(stored().locked);
    auto reopened = holder();
    EXPECT_EQ(reopened->state().status, AppLockSettingsStatus::lock);
    reopened->add(AppLockSettingsUnlocked{});
    EXPECT_EQ(reopened->state().status, AppLockSettingsStatus::normal);
    EXPECT_TRUE(reopened->state().locked);
}

// The holder starts in the lock status only when the flag and a digest are both present. With the
// flag alone there is nothing to compare a code with, so the page opens normally while still
// showing the lock as on.
TEST_F(LockSettings, ALockWithoutADigestDoesNotShutThePage) {
    db::Settings row = sync::getSettings(repo());
    row.locked = true;
    row.lockPassword.reset();
    storeRow(row);
    auto h = holder();
    EXPECT_EQ(h->state().status, AppLockSettingsStatus::normal);
    EXPECT_TRUE(h->state().locked);
}

TEST_F(LockSettings, TheFingerprintSwitchNeedsAStrongCheck) {
    struct Case {
        const char *name;
        std::shared_ptr<platform::Biometrics> bio;
        bool allowed;
    };
    // Allowed means the kinds include "strong" and at least one device answer is true: (true,
    // false) with strong passes, (true, true) with only weak does not, nor does (false, false)
    // with strong. The null entry uses the platform's own device and is expected to be refused.
    const Case cases[] = {
        {"this machine", nullptr, false},
        {"supported and strong", std::make_shared<FakeBiometrics>(true, false, QStringList{"strong"}), true},
        {"enrolled only, strong", std::make_shared<FakeBiometrics>(false, true, QStringList{"weak", "strong"}), true},
        {"weak only", std::make_shared<FakeBiometrics>(true, true, QStringList{"weak"}), false},
        {"strong but no device", std::make_shared<FakeBiometrics>(false, false, QStringList{"strong"}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and is shared by the loop, so it is emptied to count
        // this case's refusals alone.
        errors.clear();
        db::Settings row = sync::getSettings(repo());
        row.canUnlockUsingFingerprint = false;
        storeRow(row);
        auto h = holder(c.bio);
        for (bool value : {true, false}) {
            h->add(ToggleFingerprintUnlock{value});
            // A fixed wait, because a refused toggle leaves the state as it was and gives no
            // change to wait for.
            QTest::qWait(20);
            if (c.allowed) {
                EXPECT_EQ(stored().canUnlockUsingFingerprint, value);
                EXPECT_EQ(h->state().fingerprintUnlock, value);
            } else {
                EXPECT_FALSE(stored().canUnlockUsingFingerprint);
                EXPECT_FALSE(h->state().fingerprintUnlock);
            }
        }
        // Switching off is checked like switching on, so a refused device reports twice, once for
        // each of the two toggles.
        EXPECT_EQ(errors.size(), c.allowed ? 0 : 2);
        if (!c.allowed) {
            EXPECT_EQ(errors.front(), kNoBiometricsText);
        }
    }
}

TEST(PasscodeEntry, TwoStepsWithTheirErrors) {
    struct Case {
        const char *name;
        QStringList entries;
        std::vector<PasscodeStep> steps;
        QString error;
        QString done;
    };
    // Length is judged at the repeat step and before equality: "12" is accepted as a first entry,
    // then "1234" yields the too-short error, not the mismatch. Likewise "7" twice agrees but is
    // still too short.
    const Case cases[] = {
        {"alike", {"1234", "1234"}, {PasscodeStep::repeat, PasscodeStep::done}, "", "1234"},
        {"mismatch then corrected", {"1234", "1235", "1234"},
         {PasscodeStep::repeat, PasscodeStep::error, PasscodeStep::done}, kMismatchText, "1234"},
        {"fourth box only", {"7", "7"}, {PasscodeStep::repeat, PasscodeStep::error}, kTooShortText, ""},
        {"short first, any repeat", {"12", "1234"}, {PasscodeStep::repeat, PasscodeStep::error}, kTooShortText, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PasscodeDialog d;
        QString done;
        d.onDone = [&](const QString &p) { done = p; };
        EXPECT_EQ(d.heading, kNewPasscodeHeading);
        std::vector<PasscodeStep> steps;
        QString lastError;
        for (const QString &e : c.entries) {
            steps.push_back(completePasscodeEntry(d, e));
            // Kept across entries so an error followed by a successful repeat can still be
            // compared, as in the corrected mismatch.
            if (d.errorShown) lastError = d.errorText;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(lastError, c.error);
        EXPECT_EQ(done, c.done);
        // An error does not send the dialog back to its first step. After "1234" and "1235",
        // typing "1234" once completes it, because the first entry is still held.
        EXPECT_EQ(d.heading, kRepeatHeading);
        EXPECT_EQ(d.instruction, kRepeatInstruction);
        EXPECT_FALSE(d.firstStep);
    }
}

// The layout makes the page a child of `window`, which then owns and deletes it. The window is
// shown because isVisible() is false for a child of a hidden parent.
struct Window {
    QWidget window;
    AppLockSettingsPage *page = nullptr;
    explicit Window(AppLockSettingsPage *p) : page(p) {
        window.resize(900, 700);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        window.show();
    }
};

// Null both when no dialog is open and when it holds no entry view, so callers assert on the
// result before using it.
PasscodeEntryView *entryOf(AppLockSettingsPage *page) {
    return page->passcodeDialog() ? page->passcodeDialog()->findChild<PasscodeEntryView *>() : nullptr;
}

TEST_F(LockSettings, ThePageTurnsTheLockOnThroughTheDialog) {
    LockPageHooks hooks;
    hooks.currentSettings = [this] { return current; };
    auto bio = std::make_shared<FakeBiometrics>(true, true, QStringList{"strong"});
    hooks.biometrics = bio;
    Window w(new AppLockSettingsPage(service(), hooks, [this](const QString &t) { errors << t; }));
    AppLockSettingsPage *page = w.page;
    EXPECT_FALSE(page->lockSwitch()->value());
    EXPECT_TRUE(page->fingerprintCard()->isHidden());
    EXPECT_EQ(standingAppLock(&w.window), nullptr);

    // "تغییر رمز عبور" does nothing while the lock is off.
    QTest::mouseClick(page->changePasscodeRow(), Qt::LeftButton);
    EXPECT_FALSE(page->passcodeDialog());

    // On, then closed before completion: nothing stored.
    QTest::mouseClick(page->lockSwitch(), Qt::LeftButton);
    ASSERT_TRUE(page->passcodeDialog());
    // A click only opens the dialog; the switch stays off until a passcode has been saved.
    EXPECT_FALSE(page->lockSwitch()->value());
    EXPECT_EQ(page->passcodeDialog()->options().title, kEnableLockTitle);
    page->passcodeDialog()->close();
    ASSERT_TRUE(waitUntil([&] { return !page->passcodeDialog(); }));
    EXPECT_FALSE(stored().locked);
    EXPECT_FALSE(stored().lockPassword);

    page->flipLock();
    PasscodeEntryView *entry = entryOf(page);
    ASSERT_TRUE(entry);
    entry->boxes()->fillCodeBoxes("1234");
    entry->complete();
    // The boxes are emptied after the first entry so the repeat starts from nothing.
    EXPECT_EQ(entry->boxes()->enteredCode(), "");
    entry->boxes()->fillCodeBoxes("1235");
    entry->complete();
    EXPECT_FALSE(entry->errorView()->isHidden());
    EXPECT_EQ(entry->errorView()->fullText(), kMismatchText);
    EXPECT_FALSE(stored().locked);
    entry->boxes()->fillCodeBoxes("1234");
    entry->complete();
    // The digest is saved asynchronously, so the switch turning on is the signal that the store
    // can be read.
    ASSERT_TRUE(waitUntil([&] { return page->lockSwitch()->value(); }));
    EXPECT_TRUE(verifyLockPasscode(stored().lockPassword.value_or(QString()), "1234"));
    EXPECT_FALSE(page->fingerprintCard()->isHidden());

    // With a strong check the fingerprint switch follows.
    QTest::mouseClick(page->fingerprintSwitch(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return stored().canUnlockUsingFingerprint; }));
    EXPECT_TRUE(page->fingerprintSwitch()->value());

    // The change row asks again, titled for a change.
    QTest::mouseClick(page->changePasscodeRow(), Qt::LeftButton);
    ASSERT_TRUE(page->passcodeDialog());
    EXPECT_EQ(page->passcodeDialog()->options().title, kChangePasscodeTitle);
}

TEST_F(LockSettings, WithTheLockOnThePageStandsBehindThePrompt) {
    db::Settings row = sync::getSettings(repo());
    // Fills the row with the digest and the lock flag in memory only; storeRow must follow, before
    // the page is built.
    ASSERT_TRUE(enableAppLock(row, "2580"));
    storeRow(row);
    LockPageHooks hooks;
    hooks.currentSettings = [this] { return current; };
    Window w(new AppLockSettingsPage(service(), hooks, {}));
    AppLockSettingsPage *page = w.page;
    ASSERT_TRUE(waitUntil([&] { return standingAppLock(&w.window) != nullptr; }));
    EXPECT_FALSE(page->content()->isVisible());
    AppLockDialog *gate = standingAppLock(&w.window);
    // The prompt is given the digest, never a typed code.
    EXPECT_EQ(gate->lockState().passcode, row.lockPassword.value_or(QString()));

    // One digit goes into each of the four boxes; no confirming step follows, so the last digit
    // sets off the check.
    for (int i = 0; i < 4; ++i) QTest::keyClicks(gate->boxes()[i], QString("2580").mid(i, 1));
    ASSERT_TRUE(waitUntil([&] { return page->content()->isVisible(); }));
    EXPECT_TRUE(page->lockSwitch()->value());
    EXPECT_TRUE(stored().locked);
    EXPECT_EQ(page->holder()->state().status, AppLockSettingsStatus::normal);
}

TEST_F(LockSettings, ABiometricCheckAlsoOpensTheGate) {
    db::Settings row = sync::getSettings(repo());
    ASSERT_TRUE(enableAppLock(row, "2580"));
    // With the flag set and a strong device, the gate opens with no code typed. The prompt count
    // shows the device was asked, and allows for more than one prompt.
    row.canUnlockUsingFingerprint = true;
    storeRow(row);
    LockPageHooks hooks;
    hooks.currentSettings = [this] { return current; };
    auto bio = std::make_shared<FakeBiometrics>(true, true, QStringList{"strong"});
    hooks.biometrics = bio;
    Window w(new AppLockSettingsPage(service(), hooks, {}));
    ASSERT_TRUE(waitUntil([&] { return w.page->content()->isVisible(); }));
    EXPECT_GE(bio->prompts, 1);
    EXPECT_TRUE(w.page->fingerprintSwitch()->value());
}

}  // namespace
