// The main window: its size rules, and a close request that asks first and writes its lines.

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/window_close.h"
#include "app_fixture.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::app;
using kelvaro::test::ConsoleCapture;
using kelvaro::test::ShellFixture;

namespace {

bool askToClose(QWidget *window) {
    // What the window system sends when the user closes the window.
    QCloseEvent event;
    QApplication::sendEvent(window, &event);
    return event.isAccepted();
}

const QRegularExpression kStamp(QStringLiteral("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{6}$"));
const QRegularExpression kAnyStamp(QStringLiteral("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{6}"));

QStringList closeLines(const ConsoleCapture &console) {
    QStringList out;
    for (const QString &l : console.lines())
        if (kAnyStamp.match(l).hasMatch()) out << l;
    return out;
}

// The exit question on screen and its buttons in order; none while it is not shown.
struct ExitQuestion {
    QPointer<QWidget> widget;
    QList<QWidget *> buttons;
};

ExitQuestion shownExitQuestion(QWidget *window) {
    ExitQuestion q;
    if (window == nullptr) return q;
    for (QWidget *w : window->findChildren<QWidget *>(QStringLiteral("exitDialog")))
        if (w->isVisible()) q.widget = w;
    if (q.widget.isNull()) return q;
    for (const QString &label : {kExitNo, kExitYes}) {
        for (QWidget *b : q.widget->findChildren<QWidget *>()) {
            auto *button = qobject_cast<QAbstractButton *>(b);
            if (b->accessibleName() == label || (button != nullptr && button->text() == label)) {
                q.buttons << b;
                break;
            }
        }
    }
    return q;
}

// Waits (in a nested loop) until the question shows with its buttons ready.
ExitQuestion waitForExitQuestion(QWidget *window) {
    ExitQuestion q;
    test::waitUntil([&] {
        q = shownExitQuestion(window);
        return q.buttons.size() == 2 && q.buttons[0]->isVisible() && q.buttons[1]->isVisible();
    });
    return q;
}

// Runs a loop of the test's own as the outermost one, as the application's exec() is, so
// deferred deletes happen when they happen in the app; `step` runs inside it until `done`.
bool runOutermost(const std::function<bool()> &done, const std::function<void()> &step) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        step();
        if (done()) loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(5);
    limit.start(std::chrono::seconds(10));
    loop.exec();
    return done();
}

// From inside the outermost loop: a close request, then a click on button `index` of the
// question once it shows. Done when the question is gone (deleted) and the handling ended.
bool closeWithAnswer(QWidget *window, const QPointer<RootView> &root, int index,
                     const std::function<void(const ExitQuestion &)> &seen = {}) {
    QPointer<QWidget> win(window);
    bool asked = false;
    bool clicked = false;
    QPointer<QWidget> question;
    return runOutermost(
        [&] { return clicked && question.isNull() && (root.isNull() || !root->closeHandlingRunning()); },
        [&] {
            if (!asked) {
                asked = true;
                askToClose(window);
                return;
            }
            if (clicked || win.isNull()) return;
            const ExitQuestion q = shownExitQuestion(window);
            if (q.widget.isNull() || q.buttons.size() <= index || !q.buttons[index]->isVisible()) return;
            if (seen) seen(q);
            question = q.widget;
            clicked = true;
            QTest::mouseClick(q.buttons[index], Qt::LeftButton);
        });
}

}  // namespace

TEST(MainWindow, RightToLeftMinimumSizeAndPersianGlyphs) {
    applyApplicationLook();
    ShellFixture shell(false);
    EXPECT_EQ(shell.window->minimumSize(), QSize(800, 600));
    shell.window->resize(400, 300);
    EXPECT_GE(shell.window->width(), 800);
    EXPECT_GE(shell.window->height(), 600);
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    const QFontMetrics metrics(QApplication::font());
    for (const QChar c : kExitText + kExitTitle) {
        if (c.isSpace() || c.category() == QChar::Other_Format || c == QChar(0x061F)) continue;
        EXPECT_TRUE(metrics.inFont(c)) << "no glyph for U+" << std::hex << int(c.unicode());
    }
    shell.windows->maximize();
    EXPECT_TRUE(shell.window->isMaximized());
}

TEST(WindowClose, TheQuestionIsTheKitsSheetAndNoKeepsTheWindow) {
    ShellFixture shell(false);
    ConsoleCapture console;
    EXPECT_FALSE(askToClose(shell.window.get()));
    const ExitQuestion q = waitForExitQuestion(shell.window.get());
    ASSERT_EQ(q.buttons.size(), 2);
    auto *sheet = qobject_cast<SheetRoute *>(q.widget.data());
    ASSERT_NE(sheet, nullptr) << "the exit question is not the kit's sheet";
    EXPECT_EQ(appSheetButtons(sheet), q.buttons);
    // Right to left: "خیر" first, at the right.
    EXPECT_GT(q.buttons[0]->x(), q.buttons[1]->x());
    EXPECT_LE(sheet->panel()->width(), int(kSheetMaxWidth));
    QStringList texts;
    for (AppText *text : sheet->findChildren<AppText *>()) texts << text->fullText();
    EXPECT_TRUE(texts.contains(kExitTitle)) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("آیا مطمئن هستید که می‌خواهید برنامه را ببندید؟")));
    // A second request while the question is open asks nothing more.
    EXPECT_FALSE(askToClose(shell.window.get()));
    EXPECT_EQ(shell.window->findChildren<SheetRoute *>().size(), 1);

    QTest::mouseClick(q.buttons[0], Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !shell.root->closeHandlingRunning(); }));
    EXPECT_TRUE(shell.window->isVisible());
    EXPECT_FALSE(shell.destroyed);
    const QStringList lines = closeLines(console);
    ASSERT_EQ(lines.size(), 5) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("قبل از نمایش دیالوگ: ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("دکمه 'خیر' کلیک شد: ")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("دیالوگ بسته شد: ")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" | تایید: false")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("خروج لغو شد: ")));
}

TEST(WindowClose, DismissingCountsAsNo) {
    ShellFixture shell(true);
    ConsoleCapture console;
    askToClose(shell.window.get());
    const ExitQuestion q = waitForExitQuestion(shell.window.get());
    ASSERT_FALSE(q.widget.isNull());
    QTest::keyClick(q.widget.data(), Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return !shell.root->closeHandlingRunning(); }));
    const QStringList lines = closeLines(console);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" | تایید: null")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("خروج لغو شد: ")));
    EXPECT_TRUE(shell.window->isVisible());
}

TEST(WindowClose, YesDestroysTheWindowAfterTheDialog) {
    ShellFixture shell(false);
    ConsoleCapture console;
    QPointer<QWidget> window = shell.window.get();
    askToClose(window);
    const ExitQuestion q = waitForExitQuestion(window);
    ASSERT_EQ(q.buttons.size(), 2);
    EXPECT_FALSE(shell.destroyed);
    QTest::mouseClick(q.buttons[1], Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return shell.destroyed; }));
    const QStringList lines = closeLines(console);
    ASSERT_EQ(lines.size(), 6) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("دکمه 'بله' کلیک شد: ")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" | تایید: true")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(" \\| کل زمان: \\d+:\\d{2}:\\d{2}\\.\\d{6}$"))
                    .match(lines[5])
                    .hasMatch());
    EXPECT_TRUE(shell.windows->isDestroyed());
    test::waitUntil([&] { return window.isNull(); });
    EXPECT_TRUE(window.isNull());
}

TEST(WindowClose, AnswersEndTheHandlingWhenTheApplicationsOwnLoopRunsIt) {
    ShellFixture shell(false);
    ConsoleCapture console;
    const QPointer<RootView> root(shell.root);
    QPointer<QWidget> window = shell.window.get();
    ASSERT_TRUE(closeWithAnswer(window, root, 0)) << closeLines(console).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(shell.destroyed);
    ASSERT_EQ(closeLines(console).size(), 5);
    EXPECT_TRUE(closeLines(console)[4].startsWith(QStringLiteral("خروج لغو شد: ")));

    // The next request asks again, and "بله" ends the process's window.
    ASSERT_TRUE(closeWithAnswer(window, root, 1)) << closeLines(console).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(runOutermost([&] { return shell.destroyed && window.isNull(); }, [] {}));
    const QStringList lines = closeLines(console);
    ASSERT_EQ(lines.size(), 11) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("دکمه 'بله' کلیک شد: ")));
    EXPECT_TRUE(lines[10].contains(QStringLiteral(" | کل زمان: ")));
}

TEST(WindowClose, SingleRouterWithoutAPageAsksWithAMessageBoxOnTheWindow) {
    ShellFixture shell(false);
    appState().appRouter = nullptr;
    ConsoleCapture console;
    const QPointer<RootView> root(shell.root);
    QPointer<QWidget> window = shell.window.get();
    bool plainBox = false;
    const auto inspect = [&](const ExitQuestion &q) {
        auto *box = qobject_cast<QMessageBox *>(q.widget.data());
        plainBox = box != nullptr && box->isModal() && box->parentWidget() == window.data() &&
                   box->windowTitle() == kExitTitle && box->text() == kExitText;
    };
    ASSERT_TRUE(closeWithAnswer(window, root, 0, inspect))
        << closeLines(console).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(plainBox);
    EXPECT_TRUE(window->isVisible());
    QStringList lines = closeLines(console);
    ASSERT_EQ(lines.size(), 5) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" | تایید: false")));

    plainBox = false;
    ASSERT_TRUE(closeWithAnswer(window, root, 1, inspect));
    EXPECT_TRUE(plainBox);
    EXPECT_TRUE(runOutermost([&] { return shell.destroyed && window.isNull(); }, [] {}));
    lines = closeLines(console);
    ASSERT_EQ(lines.size(), 11) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[8].endsWith(QStringLiteral(" | تایید: true")));
}

TEST(ConsoleTimes, StampAndTotal) {
    EXPECT_TRUE(kStamp.match(consoleTime()).hasMatch());
    EXPECT_EQ(elapsedText(std::chrono::microseconds(3723000042LL)), QStringLiteral("1:02:03.000042"));
    EXPECT_EQ(elapsedText(std::chrono::microseconds(1500)), QStringLiteral("0:00:00.001500"));
}
