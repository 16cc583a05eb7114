// The application lock: the passcode digest, the dialog over a window, the wait after wrong
// tries, the biometric path and the cover from the first frame.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

#include "common/widgets/app_text.h"
#include "data/db/entities.h"
#include "features/lock/app_lock_dialog.h"
#include "features/lock/lock_passcode.h"
#include "platform/biometrics.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::lock;
using namespace kelvaro::test;

namespace {

// Both digests come from the same passcode, one typed in Latin and one in Persian digits, and both
// must accept the Latin form. The digits are therefore brought to one form before hashing, while
// the salt still keeps the two stored texts different.
TEST(LockPasscode, StoredOnlyAsSaltedDigestAndCheckedAgainstIt) {
    const auto a = hashLockPasscode(QStringLiteral("1234"));
    const auto b = hashLockPasscode(QStringLiteral("۱۲۳۴"));  // Persian digits are the same passcode
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->contains(QStringLiteral("1234")));
    EXPECT_NE(*a, *b);  // salted
    EXPECT_TRUE(verifyLockPasscode(*a, QStringLiteral("1234")));
    EXPECT_TRUE(verifyLockPasscode(*b, QStringLiteral("1234")));
    EXPECT_FALSE(verifyLockPasscode(*a, QStringLiteral("1235")));
    // An empty stored digest has to answer no instead of matching or throwing, since a settings
    // row may hold no passcode yet.
    EXPECT_FALSE(verifyLockPasscode(QString(), QStringLiteral("1234")));

    // The accepted form is exactly four digits. "123" is too short and "12345" too long, while
    // "12a4" and " 123" have the right length but hold a letter and a space, so a length check
    // alone would let them through.
    for (const char *bad : {"", "123", "12345", "12a4", " 123"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(hashLockPasscode(QString::fromUtf8(bad)).has_value());
        // A fresh row on each pass shows that a refused passcode leaves both fields untouched. A
        // row with the flag set but no digest would be half switched on.
        db::Settings row;
        EXPECT_FALSE(enableAppLock(row, QString::fromUtf8(bad)));
        EXPECT_FALSE(row.locked);
        EXPECT_FALSE(row.lockPassword.has_value());
    }
    db::Settings row;
    ASSERT_TRUE(enableAppLock(row, QStringLiteral("4321")));
    EXPECT_TRUE(row.locked);
    EXPECT_TRUE(isAppLockOn(row));
    // lockPassword is an optional, so this comparison would also hold for an unset one. The check
    // on the next line is what shows that a usable digest was stored.
    EXPECT_NE(row.lockPassword, QStringLiteral("4321"));
    EXPECT_TRUE(verifyLockPasscode(*row.lockPassword, QStringLiteral("4321")));

    // A row switched on without a usable passcode does not lock anybody out.
    db::Settings broken;
    // The flag alone does not count as a lock: isAppLockOn also has to look at the stored text,
    // and these five plain digits are nothing a four-digit entry could be checked against.
    broken.locked = true;
    broken.lockPassword = QStringLiteral("12345");
    EXPECT_FALSE(isAppLockOn(broken));
}

// The argument is the number of wrong tries so far. The first two cost nothing and the third is
// the first to bring a wait.
TEST(LockPasscode, DelayGrowsAfterRepeatedFailures) {
    EXPECT_EQ(defaultUnlockDelay(1).count(), 0);
    EXPECT_EQ(defaultUnlockDelay(2).count(), 0);
    EXPECT_GT(defaultUnlockDelay(3).count(), 0);
    // Neighbours are compared from 3 against 4 up to 11 against 12. Equal values pass, so the
    // schedule may level off but may not drop.
    for (int n = 3; n < 12; ++n) EXPECT_LE(defaultUnlockDelay(n), defaultUnlockDelay(n + 1));
    // A far larger count than the loop reaches shows that growth is capped and does not run on
    // with each further failure.
    EXPECT_LE(defaultUnlockDelay(50).count(), 30000);
}

// Enters a code one key at a time and looks up the focus again before each key, because the lock
// moves it from box to box. The lock must still exist, and the code may not be longer than the
// number of boxes, as the fallback indexes them by character position.
void typeCode(AppLockDialog *lock, const QString &code) {
    for (int i = 0; i < code.size(); ++i) {
        QWidget *focused = QApplication::focusWidget();
        // The cast gives null both when nothing has focus and when the focused widget is no line
        // edit. The check that follows also turns away a line edit that belongs to something other
        // than the lock.
        auto *box = qobject_cast<QLineEdit *>(focused);
        // Offscreen focus may lag; type into the box the lock expects.
        if (!box || !lock->boxes().contains(box)) box = lock->boxes()[i];
        QTest::keyClicks(box, code.mid(i, 1));
    }
}

// A small application window for the lock to cover. Content is added by build() and not by the
// constructor, so a test can put the lock up first and let the desk arrive beneath it. The window
// is held by value, so leaving the scope destroys it together with its children, the lock
// included.
struct Desk {
    QWidget window;
    QPushButton *button = nullptr;
    int clicks = 0;
    Desk() { window.resize(900, 640); }
    // Call this once per desk, since a widget takes a single top-level layout. The taskbar has a
    // fixed height and is added last, so it sits along the bottom edge, where the cover test looks
    // for it.
    void build() {
        auto *layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("desk"), &window);
        layout->addWidget(button);
        auto *taskbar = new QWidget(&window);
        taskbar->setObjectName(QStringLiteral("taskbar"));
        taskbar->setFixedHeight(45);
        layout->addWidget(taskbar);
        // The lambda keeps a pointer to this Desk. That holds because the button belongs to the
        // window inside the same Desk and goes away with it.
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }
};

// The lock's holder counts each finished request with its answer; a throw or a request the
// recovery lacks is a "no", never an open lock.
TEST(AppLockHolder, EachAnswerIsCountedAndAThrowIsANo) {
    const auto yes = []() -> QCoro::Task<bool> { co_return true; };
    const auto no = []() -> QCoro::Task<bool> { co_return false; };
    // The co_return after the throw is unreachable but needed: it makes the lambda a coroutine, so
    // the exception travels inside the task. Without it the call itself would throw before any
    // task existed.
    const auto fails = []() -> QCoro::Task<bool> {
        throw std::runtime_error("no network");
        co_return true;
    };
    struct Case {
        const char *name;
        // Left empty for the "missing" case, which stands for a recovery that does not offer the
        // request.
        std::function<QCoro::Task<bool>()> request;
        bool answer;
    };
    const std::vector<Case> cases = {{"sent", yes, true}, {"refused", no, false}, {"thrown", fails, false},
                                     {"missing", {}, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own holder, so the counters start from none and a count of 1 belongs
        // to this case alone.
        AppLockHolder holder(nullptr);
        LockRecovery recovery;
        recovery.requestCode = c.request;
        recovery.eraseData = c.request;
        // signIn takes the entered code, so the request needs a wrapper. An empty request must not
        // be wrapped: the lambda would make signIn look present, and calling it would throw,
        // turning "missing" into a second "thrown" case.
        if (c.request) {
            const auto request = c.request;
            recovery.signIn = [request](QString) { return request(); };
        }
        holder.setRecovery(recovery);
        holder.add(LockRecoveryCodeRequested{});
        holder.add(LockRecoveryCodeEntered{QStringLiteral("12345")});
        holder.add(LockDataEraseRequested{});
        // The wait watches the last of the three events. The checks below rely on the two earlier
        // requests having finished by then as well.
        ASSERT_TRUE(QTest::qWaitFor([&] { return holder.state().erasures == 1; }, 5000));
        EXPECT_EQ(holder.state().codeRequests, 1);
        // Count and answer are separate: in the "missing" case codeRequests still rises to 1 while
        // codeSent stays false, so a listener can tell a refusal from a request still running.
        EXPECT_EQ(holder.state().codeSent, c.answer);
        EXPECT_EQ(holder.state().signIns, 1);
        EXPECT_EQ(holder.state().signedIn, c.answer);
        EXPECT_EQ(holder.state().erased, c.answer);
    }
    const QString stored = *hashLockPasscode(QStringLiteral("1234"));
    AppLockHolder holder(nullptr);
    holder.add(LockPasscodeEntered{stored, QStringLiteral("4321")});
    // The wait is on the count and not on passcodeMatched, because false is both the starting
    // value and the expected answer and could not show that the check has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return holder.state().passcodeChecks == 1; }, 10000));
    EXPECT_FALSE(holder.state().passcodeMatched);
    holder.add(LockPasscodeEntered{stored, QStringLiteral("1234")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return holder.state().passcodeChecks == 2; }, 10000));
    EXPECT_TRUE(holder.state().passcodeMatched);
}

TEST(AppLock, WrongPasscodeThreeTimesThenTheRightOne) {
    Desk desk;
    desk.build();
    desk.window.show();
    std::vector<int> asked;
    AppLockOptions options;
    // Records the failure number passed on each call and returns no wait, so the order of calls
    // can be checked without slowing the test.
    options.delaySchedule = [&asked](int failures) {
        asked.push_back(failures);
        return std::chrono::milliseconds(0);
    };
    int afterUnlock = 0;
    const QString digest = *hashLockPasscode(QStringLiteral("2580"));
    // The lock removes itself once it is opened, and the QPointer then turns null. The tests use
    // that as the sign of an unlock, so a raw pointer here would dangle.
    QPointer<AppLockDialog> lock = showAppLock(
        &desk.window, initAppLockState(false, digest, QString(), [&] { ++afterUnlock; }), options);
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->boxes().size(), 4);
    EXPECT_EQ(lock->biometricButton(), nullptr);

    // The last code differs from the right one, 2580, in a single digit, so a comparison that
    // stops early would be caught.
    for (const QString &wrong : {QStringLiteral("1111"), QStringLiteral("0000"), QStringLiteral("2581")}) {
        SCOPED_TRACE(wrong.toStdString());
        typeCode(lock, wrong);
        // The test for a non-empty list matters on the first pass: zero failures against zero
        // recorded calls would otherwise be equal before any try was counted.
        ASSERT_TRUE(waitUntil([&] {
            return lock->failures() == static_cast<int>(asked.size()) && !asked.empty() && !lock->isBusy();
        }));
        // After a wrong try the lock must be ready for the next one: boxes empty, the wrong mark
        // gone and the focus back on the first box, where the next typeCode starts.
        for (auto *box : lock->boxes()) EXPECT_TRUE(box->text().isEmpty());
        EXPECT_FALSE(lock->isWrong());
        EXPECT_EQ(QApplication::focusWidget(), lock->boxes().first());
    }
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(afterUnlock, 0);
    EXPECT_TRUE(lock->isVisible());

    // QTest delivers the click straight to the button whatever lies over it, so a cover on top
    // would not be enough. The lock has to keep input from the desk itself.
    QTest::mouseClick(desk.button, Qt::LeftButton);
    EXPECT_EQ(desk.clicks, 0);  // the desk takes nothing while locked
    int shortcuts = 0;
    // The shortcut is created while the lock already stands, so the block has to reach shortcuts
    // added later too. The keys go to a box of the lock, in the same window the shortcut belongs
    // to.
    auto *find = new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), &desk.window);
    QObject::connect(find, &QShortcut::activated, [&] { ++shortcuts; });
    QTest::keyClick(lock->boxes().first(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(shortcuts, 0);

    typeCode(lock, QStringLiteral("2580"));
    ASSERT_TRUE(waitUntil([&] { return lock.isNull(); }));
    EXPECT_EQ(afterUnlock, 1);
    // The same click and the same shortcut now get through, which proves that the zeros above came
    // from the lock and not from a dead button or key sequence.
    QTest::mouseClick(desk.button, Qt::LeftButton);
    EXPECT_EQ(desk.clicks, 1);
    QTest::keyClick(desk.button, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(shortcuts, 1);
}

TEST(AppLock, BoxesIgnoreInputWhileWaitingAfterWrongTries) {
    Desk desk;
    desk.window.show();
    AppLockOptions options;
    // A minute is far longer than the test runs, so everything after the first wrong code happens
    // within the wait.
    options.delaySchedule = [](int) { return std::chrono::milliseconds(60000); };
    const QString digest = *hashLockPasscode(QStringLiteral("2580"));
    QPointer<AppLockDialog> lock =
        showAppLock(&desk.window, initAppLockState(false, digest, QString()), options);
    typeCode(lock, QStringLiteral("1111"));
    // The wrong mark goes away before the wait ends, so its absence does not mean that the lock
    // takes input again; isBusy is what tells.
    ASSERT_TRUE(waitUntil([&] { return lock->failures() == 1 && !lock->isWrong(); }));
    EXPECT_TRUE(lock->isBusy());
    // The right passcode typed during the wait opens nothing.
    for (int i = 0; i < 4; ++i) QTest::keyClicks(lock->boxes()[i], QStringLiteral("2580").mid(i, 1));
    QTest::qWait(50);
    EXPECT_FALSE(lock.isNull());
    // Still 1: the code typed during the wait was neither accepted nor counted as another failure.
    EXPECT_EQ(lock->failures(), 1);
}

// Answers both availability questions from one flag and the prompt from another, and keeps the
// last prompt for checking. The last prompt means something only when prompts is above zero.
class FakeBiometrics : public platform::Biometrics {
public:
    bool can = true;
    bool recognise = true;
    int prompts = 0;
    platform::BiometricPrompt last;
    QCoro::Task<bool> canCheckBiometrics() override { co_return can; }
    QCoro::Task<bool> isDeviceSupported() override { co_return can; }
    QCoro::Task<bool> authenticate(platform::BiometricPrompt prompt) override {
        ++prompts;
        last = prompt;
        co_return recognise;
    }
};

TEST(AppLock, BiometricPath) {
    // This machine has no biometrics: the lock stays for the passcode.
    auto machine = platform::createBiometrics();
    EXPECT_FALSE(runTask(machine->canCheckBiometrics()));
    EXPECT_FALSE(runTask(machine->isDeviceSupported()));
    {
        Desk desk;
        desk.window.show();
        QPointer<AppLockDialog> lock = showAppLock(
            &desk.window, initAppLockState(true, *hashLockPasscode(QStringLiteral("1234")), QString()));
        // The button follows the setting passed as true above and not what the machine can do, so
        // it exists even though both availability answers were no.
        ASSERT_NE(lock->biometricButton(), nullptr);
        QTest::qWait(20);
        EXPECT_FALSE(lock.isNull());
    }
    struct Case {
        bool can, recognise, closes;
    };
    // In the third case the face or finger would be recognised but the device cannot check, so
    // recognise plays no part: no prompt is shown and the lock stays.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.can << c.recognise);
        Desk desk;
        desk.window.show();
        // The test keeps its own share of the fake, so the prompt count and texts can still be
        // read after a successful unlock has destroyed the lock.
        auto fake = std::make_shared<FakeBiometrics>();
        fake->can = c.can;
        fake->recognise = c.recognise;
        int afterUnlock = 0;
        AppLockOptions options;
        options.biometrics = fake;
        QPointer<AppLockDialog> lock =
            showAppLock(&desk.window,
                        initAppLockState(true, *hashLockPasscode(QStringLiteral("1234")), QString(),
                                         [&] { ++afterUnlock; }),
                        options);
        // Nothing is clicked here: the lock asks for biometrics by itself on opening, and this
        // short wait lets the request run to its end.
        QTest::qWait(20);
        EXPECT_EQ(lock.isNull(), c.closes);
        EXPECT_EQ(fake->prompts, c.can ? 1 : 0);
        if (c.can) {
            EXPECT_EQ(fake->last.reason, kBiometricReason);
            EXPECT_EQ(fake->last.cancelText, kBiometricCancel);
            EXPECT_EQ(fake->last.hint, kBiometricHint);
        }
        EXPECT_EQ(afterUnlock, 0);  // a biometric unlock never runs the passcode's action
    }
}

TEST(AppLock, CoversTheWindowBeforeAnyDeskContent) {
    Desk desk;
    db::Settings row;
    ASSERT_TRUE(enableAppLock(row, QStringLiteral("1357")));
    // The settings are passed as a function and not as a value, so a read that throws happens
    // inside lockWindowBeforeDesk, which can then still cover the window.
    QPointer<AppLockDialog> lock =
        lockWindowBeforeDesk(&desk.window, [&] { return lockSettingsOf(row, std::nullopt); });
    ASSERT_TRUE(lock);
    desk.build();  // the desk arrives after the lock
    desk.window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(lock->isVisible());
    // The lock is a child of the window, so its geometry is in window coordinates and can be
    // compared with rect() directly.
    EXPECT_EQ(lock->geometry(), desk.window.rect());
    const QImage frame = desk.window.grab().toImage();
    // No pixel of the desk shows: the corners (where the desk and the taskbar are) are the cover.
    const QColor cover = frame.pixelColor(1, 1);
    // This point is one pixel in from the bottom right corner, as (1, 1) is from the top left; in
    // a 900 by 640 image it is (898, 638).
    EXPECT_EQ(frame.pixelColor(frame.width() - 2, frame.height() - 2), cover);
    auto *taskbar = desk.window.findChild<QWidget *>(QStringLiteral("taskbar"));
    const QPoint middleOfTaskbar = taskbar->mapTo(&desk.window, taskbar->rect().center());
    // childAt returns the deepest child at the point, which may be a label or box inside the lock,
    // hence the ancestor check. A null result fails both conditions, so an uncovered spot cannot
    // pass.
    QWidget *top = desk.window.childAt(middleOfTaskbar);
    EXPECT_TRUE(top == lock || lock->isAncestorOf(top));
    // A desk widget raised later is covered again.
    desk.button->raise();
    QCoreApplication::processEvents();
    QWidget *atButton = desk.window.childAt(desk.button->geometry().center());
    EXPECT_TRUE(atButton == lock || lock->isAncestorOf(atButton));
    // The desk's layout does not hold the lock, so the lock has to follow the window's size on its
    // own.
    desk.window.resize(1200, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(lock->geometry(), desk.window.rect());
}

TEST(AppLock, LockOffOrUnreadableSettings) {
    {
        Desk desk;
        db::Settings off;
        // With the lock off there is no dialog at all, so callers must expect null.
        EXPECT_EQ(lockWindowBeforeDesk(&desk.window, [&] { return lockSettingsOf(off, std::nullopt); }),
                  nullptr);
    }
    {
        // Fails closed: the window is covered and says why; with no way back offered, that is all.
        Desk desk;
        desk.build();
        // The return type must be spelled out: the body just throws, so it would otherwise be
        // deduced as void and not fit the reader's signature.
        QPointer<AppLockDialog> lock = lockWindowBeforeDesk(
            &desk.window, []() -> LockSettings { throw std::runtime_error("store not readable"); });
        ASSERT_TRUE(lock);
        desk.window.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(lock->lockState().settingsUnreadable);
        EXPECT_TRUE(lock->boxes().isEmpty());  // an empty passcode no boxes could ever match
        ASSERT_NE(lock->recoveryPanel(), nullptr);
        auto *problem = lock->findChild<AppText *>(QStringLiteral("lockRecoveryProblem"));
        ASSERT_NE(problem, nullptr);
        EXPECT_EQ(problem->fullText(), kSettingsUnreadableText);
        EXPECT_TRUE(problem->isVisible());
        EXPECT_EQ(lock->requestCodeButton(), nullptr);
        QTest::mouseClick(desk.button, Qt::LeftButton);
        EXPECT_EQ(desk.clicks, 0);
        EXPECT_FALSE(lock.isNull());
    }
    {
        // A recovery whose account cannot be read is left out the same way.
        Desk desk;
        AppLockOptions options;
        // Reading the recovery fails on top of the settings. The lock must still come up with its
        // panel, just without the button that asks for a code.
        options.recovery = []() -> LockRecovery { throw std::runtime_error("users not readable"); };
        QPointer<AppLockDialog> lock = lockWindowBeforeDesk(
            &desk.window, []() -> LockSettings { throw std::runtime_error("store not readable"); }, options);
        ASSERT_TRUE(lock);
        EXPECT_NE(lock->recoveryPanel(), nullptr);
        EXPECT_EQ(lock->requestCodeButton(), nullptr);
    }
}

}  // namespace

namespace {

// Walks the tree depth first and gathers the non-empty texts. The null check covers children that
// an interface reports but cannot hand out, and the depth limit of 40 ends the walk in a tree that
// loops back on itself.
void collectTexts(QAccessibleInterface *node, QStringList &out, int depth = 0) {
    if (!node || !node->isValid() || depth > 40) return;
    // A desk text could leak through any of these three, so looking at names alone would miss
    // some.
    for (const auto kind : {QAccessible::Name, QAccessible::Value, QAccessible::Description}) {
        const QString text = node->text(kind);
        if (!text.isEmpty()) out << text;
    }
    for (int i = 0; i < node->childCount(); ++i) collectTexts(node->child(i), out, depth + 1);
}

QStringList accessibleTexts(QWidget *window) {
    QStringList texts;
    collectTexts(QAccessible::queryAccessibleInterface(window), texts);
    return texts;
}

}  // namespace

// Screen readers walk the window's accessible children: the covered desk's texts are not
// among them while the lock stands, and are again once it is gone.
TEST(AppLock, CoveredDeskIsHiddenFromAccessibility) {
    // The two orders need different work: content already there has to be hidden when the lock
    // opens, and content built later has to be hidden as it arrives.
    for (const bool deskFirst : {true, false}) {
        SCOPED_TRACE(deskFirst ? "desk built before the lock" : "desk built under the lock");
        Desk desk;
        if (deskFirst) desk.build();
        desk.window.show();
        if (deskFirst) {
            // Shows that the text can be found at all before the lock, otherwise its absence later
            // would prove nothing.
            EXPECT_TRUE(accessibleTexts(&desk.window).contains(QStringLiteral("desk")));
        }
        db::Settings row;
        ASSERT_TRUE(enableAppLock(row, QStringLiteral("4826")));
        AppLockOptions options;
        options.delaySchedule = [](int) { return std::chrono::milliseconds(0); };
        QPointer<AppLockDialog> lock =
            lockWindowBeforeDesk(&desk.window, [&] { return lockSettingsOf(row, std::nullopt); }, options);
        ASSERT_TRUE(lock);
        if (!deskFirst) desk.build();
        QCoreApplication::processEvents();
        const QStringList locked = accessibleTexts(&desk.window);
        EXPECT_FALSE(locked.contains(QStringLiteral("desk"))) << locked.join(QStringLiteral(" | ")).toStdString();
        // Also guards the check above it: an empty list would lack the desk's text too, but it
        // would not hold the lock's title.
        EXPECT_TRUE(locked.contains(kLockTitle));

        typeCode(lock, QStringLiteral("4826"));
        ASSERT_TRUE(waitUntil([&] { return lock.isNull(); }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(accessibleTexts(&desk.window).contains(QStringLiteral("desk")));
    }
}

// The window's close question opens over the lock and takes its answer; nothing else does.
TEST(AppLock, TheWindowsCloseQuestionIsAnsweredOverTheLock) {
    Desk desk;
    desk.build();
    desk.window.show();
    db::Settings row;
    ASSERT_TRUE(enableAppLock(row, QStringLiteral("4826")));
    AppLockOptions options;
    options.delaySchedule = [](int) { return std::chrono::milliseconds(0); };
    QPointer<AppLockDialog> lock =
        lockWindowBeforeDesk(&desk.window, [&] { return lockSettingsOf(row, std::nullopt); }, options);
    ASSERT_TRUE(lock);
    // A plain child of the window made after the lock and named exitDialog. It must stay on top,
    // unlike the raised desk button in the cover test, which has to end up beneath the lock.
    auto *question = new QWidget(&desk.window);
    question->setObjectName(QStringLiteral("exitDialog"));
    question->setGeometry(0, 0, 200, 100);
    auto *no = new QPushButton(QStringLiteral("خیر"), question);
    int answered = 0;
    QObject::connect(no, &QPushButton::clicked, [&] { ++answered; });
    question->show();
    // Two rounds let restacking set off by the first one settle before the order is read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Qt keeps sibling widgets in stacking order within children(), so a higher index means nearer
    // the top.
    const QObjectList order = desk.window.children();
    EXPECT_GT(order.indexOf(question), order.indexOf(lock.data())) << "the question is under the lock";
    QTest::mouseClick(no, Qt::LeftButton);
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(lock);
}

// The count of wrong tries is handed out to be kept; a lock opened again with that count (a
// restart) waits before its first try, and an unlock sets the count back to none.
TEST(AppLock, WaitAfterWrongTriesOutlivesARestart) {
    const QString digest = *hashLockPasscode(QStringLiteral("7391"));
    // This row plays the part of the stored settings. It outlives the three desks below:
    // failuresChanged writes the count into it and lockSettingsOf reads it back for the next lock.
    db::Settings row;
    row.locked = true;
    row.lockPassword = digest;
    AppLockOptions options;
    // The first failure brings no wait, so a second can follow at once; from the second on the
    // wait is a minute and outlasts the block.
    options.delaySchedule = [](int failures) { return std::chrono::milliseconds(failures >= 2 ? 60000 : 0); };
    options.failuresChanged = [&row](int failures) { row.lockFailures = failures; };
    {
        Desk desk;
        desk.build();
        desk.window.show();
        QPointer<AppLockDialog> lock =
            lockWindowBeforeDesk(&desk.window, [&] { return lockSettingsOf(row, std::nullopt); }, options);
        ASSERT_TRUE(lock);
        EXPECT_FALSE(lock->isBusy());
        typeCode(lock, QStringLiteral("1111"));
        ASSERT_TRUE(waitUntil([&] { return lock->failures() == 1 && !lock->isBusy(); }));
        typeCode(lock, QStringLiteral("2222"));
        // Unlike the wait after the first code, this one does not ask for an idle lock, because
        // the second failure has just started the long wait.
        ASSERT_TRUE(waitUntil([&] { return lock->failures() == 2; }));
        EXPECT_EQ(row.lockFailures, 2);
    }  // the application ends during the wait
    {
        Desk desk;
        desk.build();
        desk.window.show();
        QPointer<AppLockDialog> lock =
            lockWindowBeforeDesk(&desk.window, [&] { return lockSettingsOf(row, std::nullopt); }, options);
        ASSERT_TRUE(lock);
        // The count comes from the row, and the lock is busy before anything has been typed, so a
        // restart does not give a free try.
        EXPECT_EQ(lock->failures(), 2);
        EXPECT_TRUE(lock->isBusy());
        typeCode(lock, QStringLiteral("7391"));  // taken by nothing while the wait runs
        QTest::qWait(50);
        for (auto *box : lock->boxes()) EXPECT_TRUE(box->text().isEmpty());
        EXPECT_FALSE(lock.isNull());
    }
    // The row still holds two failures, so the old schedule would keep this third lock waiting for
    // a minute before the right code could be tried.
    options.delaySchedule = [](int) { return std::chrono::milliseconds(0); };
    Desk desk;
    desk.build();
    desk.window.show();
    QPointer<AppLockDialog> lock =
        lockWindowBeforeDesk(&desk.window, [&] { return lockSettingsOf(row, std::nullopt); }, options);
    ASSERT_TRUE(lock);
    typeCode(lock, QStringLiteral("7391"));
    ASSERT_TRUE(waitUntil([&] { return lock.isNull(); }));
    EXPECT_EQ(row.lockFailures, 0);
}

// A passcode digest the device key cannot open leads to the same way back as unreadable settings.
TEST(AppLock, UnopenableDigestOffersTheRecovery) {
    Desk desk;
    db::Settings row;
    row.locked = true;
    row.lockPassword = QString::fromLatin1(db::kUnopenableLockDigest);
    QPointer<AppLockDialog> lock =
        lockWindowBeforeDesk(&desk.window, [&] { return lockSettingsOf(row, std::nullopt); });
    ASSERT_TRUE(lock);
    // Here the settings are read without an error, yet the marker digest must set the same flag as
    // a reader that throws.
    EXPECT_TRUE(lock->lockState().settingsUnreadable);
    EXPECT_NE(lock->recoveryPanel(), nullptr);
}
