// The print page in the application's router and window (under Xvfb when DISPLAY is set): the
// demo desk's files, the settings dialog worked with the mouse, and the share of the PDF.

#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "app/routes.h"
#include "common/widgets/chrome.h"
#include "common/widgets/form_rows.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "data/sync/import/record_import.h"
#include "features/print/file_print_page.h"
#include "platform/share_sheet.h"
#include "print_fixture.h"
#include "run_task.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

// Saves a picture of the window when KELVARO_PRINT_SHOTS names a folder, and otherwise returns at
// once, so normal runs do not pay for the wait.
void shoot(QWidget &window, const QString &name) {
    const QString folder = qEnvironmentVariable("KELVARO_PRINT_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/window-") + name + QStringLiteral(".png");
    // Keeps the event loop running for a second so that animations and repaints settle before the
    // picture is taken.
    QTest::qWait(1000);
    // On a real display the whole screen, as the user sees it.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && QGuiApplication::primaryScreen()) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    } else {
        // Draws the widget itself, which needs no real screen.
        window.grab().save(file);
    }
}

// Takes the place of the platform's share sheet and keeps the files of the latest share. Each
// share replaces the list, so a test that wants to see a second one clears it first.
struct ShareRecorder : platform::ShareSheet {
    void shareText(const QString &) override {}
    void shareFiles(const std::vector<platform::SharedFile> &files) override { shared = files; }
    std::vector<platform::SharedFile> shared;
};

class PrintPageTest : public PrintTest {
protected:
    // The base set-up comes first because files() and local are used here. The page builder has to
    // be in place before a test pushes "print", and the recorder before a page shares anything.
    void SetUp() override {
        PrintTest::SetUp();
        QFile f(QStringLiteral(KELVARO_TEST_SOURCE_DIR "/tests/service/demo/desk.json"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const Json desk = Json::parse(f.readAll().toStdString());
        for (const Json &record : desk.at("property")) importFileAndSave(files(), record);
        app::setRoutePageBuilder(QStringLiteral("print"), [this](const app::RouteState &state) -> QWidget * {
            QString id;
            // An argument that is not a string leaves the id empty, and the page is built all the
            // same.
            if (const auto *text = std::get_if<QString>(&state.argument)) id = *text;
            return new FilePrintPage(*local, id);
        });
        router = std::make_unique<app::Router>(app::RouterKind::single, QString(), QString());
        // Wider than the 700 pixels the preview may take, so the limit on its width is really
        // tested.
        router->resize(1000, 760);
        router->setWindowTitle(QStringLiteral("کلوارو"));
        router->show();
        kelvaro::test::useShareSheet(&recorder);
    }
    // Undoes SetUp from the outside in. The share sheet lets go of the recorder, the router goes
    // with its pages while the store they were given still exists, and the builder is cleared
    // because it captures this fixture. Only then does the base close down.
    void TearDown() override {
        kelvaro::test::useShareSheet(nullptr);
        router.reset();
        app::setRoutePageBuilder(QStringLiteral("print"), {});
        PrintTest::TearDown();
    }
    // Gives null when the router refuses the route or the current page is of another type, so
    // callers assert the result before using it.
    FilePrintPage *open(const QString &fileId) {
        if (!router->pushNamed(QStringLiteral("print"), {{QStringLiteral("fileId"), fileId}})) return nullptr;
        return qobject_cast<FilePrintPage *>(router->currentPage());
    }
    // Passes over dialogs that are closing, since these can still be children of the window while
    // they fade out. Opening the settings again therefore finds the new dialog, and null means
    // that none is open or opening.
    SearchDialog *dialogShown() {
        for (auto *d : router->window()->findChildren<SearchDialog *>())
            if (!d->isClosing()) return d;
        return nullptr;
    }

    std::unique_ptr<app::Router> router;
    ShareRecorder recorder;
};

TEST_F(PrintPageTest, AFileTheStoreDoesNotHoldLeavesThePageEmpty) {
    FilePrintPage *page = open(QStringLiteral("no-such-file"));
    ASSERT_TRUE(page);
    // That something does not appear cannot be waited for as a condition, so the page gets a short
    // fixed time in which it could have built its content.
    QTest::qWait(50);
    EXPECT_FALSE(page->findChild<PageScaffold *>());
    EXPECT_FALSE(page->preview());
}

TEST_F(PrintPageTest, TheSettingsAreWorkedWithTheMouseAndTheShareHandsOverThePdf) {
    FilePrintPage *page = open(QStringLiteral("demo-p1"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->preview() && page->preview()->isVisible(); }));
    EXPECT_LE(page->preview()->width(), 700);
    EXPECT_EQ(page->controller().state().fieldCount, 7);
    shoot(*router, QStringLiteral("1-preview"));

    // Closed without saving: nothing changes.
    QTest::mouseClick(page->settingsButton(), Qt::LeftButton);
    SearchDialog *dialog = nullptr;
    // The condition also sets dialog on each try. Waiting for progress to reach 1 lets the opening
    // animation finish, so the rows are in their final place when they are clicked.
    ASSERT_TRUE(waitUntil([&] { return (dialog = dialogShown()) && dialog->progress() >= 1; }));
    auto switches = dialog->findChildren<SwitchRow *>();
    ASSERT_EQ(switches.size(), 5);
    for (auto *row : switches) EXPECT_TRUE(row->value());
    QTest::mouseClick(switches[0]->switchControl(), Qt::LeftButton);
    EXPECT_FALSE(switches[0]->value());
    // The switch clicked above changed only the dialog's own row; the holder hears of it through
    // the save button, so closing drops the change.
    dialog->close();
    ASSERT_TRUE(waitUntil([&] { return !dialogShown(); }));
    EXPECT_TRUE(page->controller().state().showDescription);

    // Amounts and the description off, then saved.
    QTest::mouseClick(page->settingsButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return (dialog = dialogShown()) && dialog->progress() >= 1; }));
    // Fetched again because the earlier pointers belong to the first dialog.
    switches = dialog->findChildren<SwitchRow *>();
    ASSERT_EQ(switches.size(), 5);
    // The first dialog left this row off. Finding it on shows that a new dialog starts from the
    // holder's state.
    EXPECT_TRUE(switches[0]->value());
    QTest::mouseClick(switches[0]->switchControl(), Qt::LeftButton);
    // Row 0 is the description and row 2 the amounts, as the state after saving confirms; the
    // other three stay on.
    QTest::mouseClick(switches[2]->switchControl(), Qt::LeftButton);
    shoot(*router, QStringLiteral("2-settings"));
    auto *save = dialog->findChild<AppButton *>(QStringLiteral("printSave"));
    ASSERT_TRUE(save);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->controller().state().showAmounts; }));
    const FilePrintState &s = page->controller().state();
    EXPECT_FALSE(s.showDescription);
    EXPECT_TRUE(s.showOwner && s.showAddress && s.showContact);
    // The three amount fields are gone from the 7 that the page started with.
    EXPECT_EQ(s.fieldCount, 4);
    ASSERT_TRUE(waitUntil([&] { return !dialogShown(); }));
    shoot(*router, QStringLiteral("3-saved"));

    QTest::mouseClick(page->shareButton(), Qt::LeftButton);
    ASSERT_EQ(recorder.shared.size(), 1u);
    EXPECT_EQ(QFileInfo(recorder.shared[0].path).fileName(), kSharedPdfName);
    EXPECT_EQ(recorder.shared[0].mimeType, QStringLiteral("application/pdf"));
    QFile pdf(recorder.shared[0].path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The shared file is the document of the page's state; the writer stamps the time into it,
    // so the two are compared by their text.
    QTemporaryDir dir;
    QFile fresh(dir.filePath(QStringLiteral("fresh.pdf")));
    ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
    fresh.write(page->documentBytes());
    // Closed here so that buffered bytes reach the disk before pdftotext opens the file by name.
    fresh.close();
    // Gives whatever the tool printed, which is nothing when it fails. Two failed runs would
    // compare as equal, so the check for "N1" has to stand beside the comparison.
    auto textOf = [](const QString &path) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        p.waitForFinished(60000);
        return p.readAllStandardOutput();
    };
    const QByteArray sharedText = textOf(recorder.shared[0].path);
    EXPECT_TRUE(sharedText.contains("N1"));
    EXPECT_EQ(sharedText, textOf(fresh.fileName()));

    // Sharing again replaces the same file rather than leaving another folder behind, and each
    // share says where the PDF is.
    const QString first = recorder.shared[0].path;
    QDir parent = QFileInfo(first).dir();
    // From the PDF's own folder up to the one that holds it, where a second share with a new
    // folder would show up as an extra entry.
    ASSERT_TRUE(parent.cdUp());
    const auto folders = [&] { return parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot); };
    const QStringList before = folders();
    // Called, not clicked: a second click this soon would arrive as a double click.
    recorder.shared.clear();
    // Places toasts in the router's window, where the search below looks for them.
    kelvaro::test::useToastHost(router.get());
    EXPECT_EQ(page->shareDocument(), first);
    ASSERT_EQ(recorder.shared.size(), 1u);
    EXPECT_EQ(recorder.shared[0].path, first);
    EXPECT_EQ(folders(), before);
    QStringList toasts;
    for (ToastOverlay *t : router->window()->findChildren<ToastOverlay *>()) toasts << t->text();
    kelvaro::test::useToastHost(nullptr);
    // The sentence reads right to left, so the path is wrapped in the Unicode marks for
    // left-to-right embedding (202A) and its end (202C), which keep its separators and parts in
    // order. The expected text has to contain both marks to match.
    const QString said = kPdfSharedText.arg(QChar(0x202A) + QDir::toNativeSeparators(first) + QChar(0x202C));
    EXPECT_TRUE(toasts.contains(said)) << toasts.join('|').toStdString();
}

}  // namespace
}  // namespace kelvaro::test
