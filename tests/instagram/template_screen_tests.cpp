// The post template screen offscreen: opening, choosing and going back; the width rule; the
// designer's switches, colour, pictures and shared texts; saving from the designer into the
// test's own Documents and Downloads, with the window maximised and not.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "common/media_cache.h"
#include "common/state_holder.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/form_rows.h"
#include "common/widgets/small_controls.h"
#include "features/instagram/instagram_template_page.h"
#include "instagram_fixture.h"
#include "run_task.h"
#include "test_env.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

// Drives the page and its state holder with fixed services. Tests set picked to choose what the
// picture picker answers, and errors gathers what the state holders report.
class TemplateScreenTest : public InstagramTest {
protected:
    void SetUp() override {
        InstagramTest::SetUp();
        // The observer captures this fixture, so it must be taken out again before the fixture is
        // gone; TearDown does that first.
        kelvaro::test::useStateErrorObserver([this](const QString &, const QString &error, const QString &) { errors << error; });
    }
    void TearDown() override {
        kelvaro::test::useStateErrorObserver(nullptr);
        InstagramTest::TearDown();
    }

    std::unique_ptr<InstagramTemplatePage> openPage(const QString &query, int width = 1000) {
        PosterDesignerServices services;
        services.jalaliYear = 1403;
        // picked is read when the picker is called, not when the page is opened, so a test can
        // change the answer between two picks on the same page. The lambda holds the fixture, so
        // the page must not outlive the test.
        services.pickImageFile = [this](QWidget *) { return picked; };
        auto page = std::make_unique<InstagramTemplatePage>(*local, query, services);
        page->resize(width, 900);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        // Runs the event loop a little longer so that work queued by showing the page can proceed.
        // Tests still wait for the gallery themselves, since the file is read asynchronously.
        QTest::qWait(10);
        return page;
    }
    static QString title(const InstagramTemplatePage &page) {
        return page.scaffold()->headerBar()->titleView()->fullText();
    }
    static QStringList fieldTexts(const QWidget *poster) {
        QStringList out;
        for (const auto *f : poster->findChildren<PosterTextField *>()) out << f->text();
        return out;
    }
    // Sends a real press and release to the middle of the widget, so the test passes through the
    // same event handling as a user's click.
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    static void flip(CheckTile *tile) { click(reinterpret_cast<QWidget *>(tile->checkBox())); }

    QStringList errors;
    QString picked;
};

TEST_F(TemplateScreenTest, TheHolderReadsTheFileThenFollowsTheChoices) {
    const File f = fullFile(1, 50);
    InstagramTemplateStateHolder holder(*local);
    QSignalSpy spy(&holder, &StateHolderBase::stateChanged);
    EXPECT_EQ(holder.state().status, InstagramStatus::open);
    holder.add(InstagramTemplateOpened{instagramTemplateQuery(f.id)});
    // Opening is asynchronous and is expected to end in a single state change that carries the
    // status, the file and the account together.
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }));
    EXPECT_EQ(holder.state().status, InstagramStatus::selectTemplate);
    ASSERT_TRUE(holder.state().file);
    EXPECT_EQ(holder.state().file->file.serverId, f.serverId);
    ASSERT_TRUE(holder.state().account);
    EXPECT_EQ(holder.state().account->account.serverId, owner.serverId);
    EXPECT_EQ(holder.state().templateNumber, -1);

    // A choice takes effect within add, so the state is read straight away without a wait.
    holder.add(PostTemplateChosen{3});
    EXPECT_EQ(holder.state().status, InstagramStatus::normal);
    EXPECT_EQ(holder.state().templateNumber, 3);
    // -1 stands for no template chosen. It leads back to the selection and keeps the file, so
    // going back needs no second read from the database.
    holder.add(PostTemplateChosen{-1});
    EXPECT_EQ(holder.state().status, InstagramStatus::selectTemplate);
    EXPECT_EQ(holder.state().templateNumber, -1);
    EXPECT_TRUE(holder.state().file);
}

TEST_F(TemplateScreenTest, AnUnreadableQueryStaysOpenAndAnUnknownFileGivesNoFile) {
    // Covers text that is not JSON, JSON that is no object, and a file_id that is absent, a string
    // or a fraction. Each must leave the holder in its first state with one reported error.
    for (const char *query : {"null", "[1]", "{}", R"({"file_id":"12"})", "{not json", R"({"file_id":1.5})"}) {
        SCOPED_TRACE(query);
        // The list is shared by the whole test, so it is emptied before each query to make the
        // count below belong to that query alone.
        errors.clear();
        InstagramTemplateStateHolder holder(*local);
        holder.add(InstagramTemplateOpened{QString::fromUtf8(query)});
        QTest::qWait(5);
        EXPECT_EQ(holder.state().status, InstagramStatus::open);
        EXPECT_EQ(errors.size(), 1);
    }
    InstagramTemplateStateHolder holder(*local);
    // The query is well formed but no such file is stored. That is not treated like an unreadable
    // query: the holder moves on to the selection and simply has no file.
    holder.add(InstagramTemplateOpened{instagramTemplateQuery(987654)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return holder.state().status == InstagramStatus::selectTemplate; }));
    EXPECT_FALSE(holder.state().file);
}

TEST_F(TemplateScreenTest, GalleryThenDesignerAndBackTwiceLeaves) {
    const File f = fullFile(2, 50);
    auto page = openPage(instagramTemplateQuery(f.id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->gallery() != nullptr; }));
    EXPECT_EQ(title(*page), "انتخاب قالب");
    QStringList labels;
    for (int n = 1; n <= 4; ++n) {
        Tappable *tile = page->gallery()->tile(n);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->height(), 250);
        // The texts are gathered tile by tile, so the comparison below checks both the labels and
        // which number each belongs to.
        for (const AppText *t : tile->findChildren<AppText *>()) labels << t->fullText();
    }
    EXPECT_EQ(labels, (QStringList{"طرح یک (1:1)", "طرح دو (4:5)", "طرح سه (4:5)", "طرح چهار (4:5)"}));
    // The lower number at the reading start, the right.
    EXPECT_GT(page->gallery()->tile(1)->x(), page->gallery()->tile(2)->x());
    // Tile 3 stands lower than tile 1, so the gallery has more than one row.
    EXPECT_LT(page->gallery()->tile(1)->y(), page->gallery()->tile(3)->y());

    click(page->gallery()->tile(3));
    // The designer is there as soon as the click returns, because the choice is handled
    // synchronously; no wait is needed.
    ASSERT_NE(page->designer(), nullptr);
    EXPECT_EQ(title(*page), "قالب 3");
    EXPECT_EQ(page->designer()->data().templateNumber, 3);
    // The file was made with trade 2, whose name is this word. The price text holds it too but
    // with a number in front, so an exact match means the trade field.
    EXPECT_TRUE(fieldTexts(page->designer()->poster()).contains("اجاره"));

    page->goBack();
    ASSERT_NE(page->gallery(), nullptr);
    EXPECT_EQ(title(*page), "انتخاب قالب");
    EXPECT_EQ(page->holder().state().status, InstagramStatus::selectTemplate);
    // Outside a navigator the second back has nothing to close, but it asks for it once.
    page->goBack();
    EXPECT_EQ(page->holder().state().status, InstagramStatus::selectTemplate);
}

TEST_F(TemplateScreenTest, TheContentIsAtMost700WideAndCentred) {
    const File f = fullFile(1, 50);
    // At 1000 the margin is (1000 - 700) / 2 = 150 on both sides. 600 lies below the limit and 700
    // exactly on it, so neither has a margin.
    for (auto [width, margin] : {std::pair{1000, 150}, std::pair{600, 0}, std::pair{700, 0}}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(instagramSideMargin(width), margin);
        auto page = openPage(instagramTemplateQuery(f.id), width);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->gallery() != nullptr; }));
        EXPECT_EQ(page->body()->width(), width - 2 * margin);
        click(page->gallery()->tile(2));
        ASSERT_NE(page->designer(), nullptr);
        EXPECT_EQ(page->designer()->posterWidth(), std::min(width, 700));
        // Design 2 is 4:5, so the poster is 700 by 875 in the wide window and 600 by 750 in the
        // narrow one.
        EXPECT_EQ(page->designer()->poster()->size(), QSize(std::min(width, 700), std::min(width, 700) * 5 / 4));
        EXPECT_EQ(page->designer()->findChild<QWidget *>("posterDesignerContent")->width(), std::min(width, 700));
    }
}

TEST_F(TemplateScreenTest, TheDesignerStartsAfreshOnEveryChoice) {
    const File f = fullFile(1, 50);
    auto page = openPage(instagramTemplateQuery(f.id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->gallery() != nullptr; }));
    click(page->gallery()->tile(1));
    PosterDesigner *designer = page->designer();
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->data().swatch, kInitialSwatch);
    // Both rows of three switches must be off, since the layers they control start hidden.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(designer->tile(row, i)->value());
    QStringList titles;
    for (int i = 0; i < 3; ++i) titles << designer->tile(0, i)->titleView()->fullText();
    EXPECT_EQ(titles, (QStringList{"ردیف سوم", "ردیف چهارم", "متن دلخواه"}));

    // Typing into a field: a tap selects it all, the typing replaces it.
    auto *field = designer->poster()->findChildren<PosterTextField *>().front();
    click(field);
    EXPECT_EQ(field->selectedText(), field->text());
    QTest::keyClicks(field, "xyz");
    EXPECT_EQ(field->text(), "xyz");
    // The field writes through to its text model, which is what other fields showing the same text
    // and a rebuilt poster read from.
    EXPECT_EQ(field->model()->text(), "xyz");
    flip(designer->tile(1, 1));
    EXPECT_TRUE(designer->data().showPrice);
    designer->setSwatch(4);

    page->goBack();
    // Choosing the same template again makes a new designer, so the pointer from before goBack
    // must not be used and is fetched anew below.
    click(page->gallery()->tile(1));
    designer = page->designer();
    // The texts are built again from the file and the account, so typed words do not survive
    // leaving the designer, unlike a rebuild of the poster inside it.
    EXPECT_FALSE(fieldTexts(designer->poster()).contains("xyz"));
    EXPECT_TRUE(fieldTexts(designer->poster()).contains("تهران"));
    EXPECT_FALSE(designer->data().showPrice);
    EXPECT_EQ(designer->data().swatch, kInitialSwatch);
}

TEST_F(TemplateScreenTest, SwitchesColourAndPicturesRebuildThePoster) {
    const File f = fullFile(1, 50);
    auto page = openPage(instagramTemplateQuery(f.id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->gallery() != nullptr; }));
    click(page->gallery()->tile(4));
    PosterDesigner *designer = page->designer();
    QStringList titles;
    for (int i = 0; i < 3; ++i) titles << designer->tile(0, i)->titleView()->fullText();
    // Design 4 has its own set of switches: one for both extra rows, and a dark layer that design
    // 1 does not offer in this row.
    EXPECT_EQ(titles, (QStringList{"فیلد اضافه", "متن دلخواه", "لایه تاریک"}));
    // Counted before the switch is flipped, because flipping rebuilds the poster and the old
    // fields go with it.
    const int fieldsBefore = int(designer->poster()->findChildren<PosterTextField *>().size());

    // "فیلد اضافه" takes both row flags, on and off.
    flip(designer->tile(0, 0));
    EXPECT_TRUE(designer->data().showThirdRow && designer->data().showFourthRow);
    // Design 4's second column repeats the info texts, and both edit the same words.
    const auto fields = designer->poster()->findChildren<PosterTextField *>();
    EXPECT_EQ(int(fields.size()), fieldsBefore + 8);
    QList<PosterTextField *> cities;
    for (auto *field : fields)
        if (field->text() == "تهران") cities << field;
    // Must be exactly two before both are indexed: the city in the first column and its repeat in
    // the second.
    ASSERT_EQ(cities.size(), 2);
    // Typing is sent without a click here, so the old text has to be selected by hand to be
    // replaced instead of added to.
    cities[0]->selectAll();
    QTest::keyClicks(cities[0], "Karaj");
    // Nothing was typed into the second field; it follows because both share one text model.
    EXPECT_EQ(cities[1]->text(), "Karaj");
    flip(designer->tile(0, 0));
    EXPECT_FALSE(designer->data().showThirdRow || designer->data().showFourthRow);

    flip(designer->tile(0, 1));
    EXPECT_TRUE(fieldTexts(designer->poster()).contains("هر چه می خواهد دل تنگت بگو"));
    flip(designer->tile(0, 2));
    // The layer is found by its object name, so renaming the widget breaks this check.
    EXPECT_NE(designer->poster()->findChild<QWidget *>("posterDarkLayer"), nullptr);

    click(designer->swatchDot(0));
    EXPECT_EQ(designer->data().swatch, 0);
    EXPECT_TRUE(designer->swatchDot(0)->selected());
    // Selecting one dot must clear the one before, so that a single colour is shown as chosen.
    EXPECT_FALSE(designer->swatchDot(kInitialSwatch)->selected());

    // A picture picked by a tap on the background and on the logo; a file that is no picture
    // leaves them as they were.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = dir.path() + "/red.png";
    ASSERT_TRUE(red.save(picture));
    // The name ends in .png but the content is plain text, so the pick has to be refused by trying
    // to read the picture and not by its extension.
    const QString notPicture = dir.path() + "/note.png";
    QFile note(notPicture);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("no picture here");
    // Closing writes out what is buffered; until then the picker's file could still look empty.
    note.close();
    picked = notPicture;
    runTask(designer->pickBackground());
    EXPECT_FALSE(designer->data().backgroundImagePath);
    picked = picture;
    runTask(designer->pickBackground());
    EXPECT_EQ(designer->data().backgroundImagePath, picture);
    runTask(designer->pickLogo());
    EXPECT_EQ(designer->data().logoImagePath, picture);
    // An empty path is what a picker closed without a choice gives, and it must keep the logo
    // already set.
    picked.clear();
    runTask(designer->pickLogo());
    EXPECT_EQ(designer->data().logoImagePath, picture);
}

TEST_F(TemplateScreenTest, WindowEventsLayThePosterOutAgainAndKeepWhatWasTyped) {
    QWidget window;
    platform::WindowManager windows(&window);
    // The manager is set up before the designer is created, so the designer can find it and hear
    // of the window's events from the start.
    windows.ensureInitialized();
    InstagramTemplateState state;
    state.status = InstagramStatus::normal;
    state.templateNumber = 1;
    state.file = itemOf(fullFile(1, 50));
    // The window is the designer's parent and would delete it; the test deletes it earlier by hand
    // to check that it stops listening.
    auto *designer = new PosterDesigner(state, 600, 0, {}, &window);
    window.resize(600, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *field = designer->poster()->findChildren<PosterTextField *>().front();
    click(field);
    QTest::keyClicks(field, "kept");
    // A QPointer turns null when its widget is deleted, which is how the test sees that the resize
    // replaced the poster and did not just move it.
    const QPointer<QWidget> before = designer->poster();
    window.resize(640, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return before.isNull(); }));
    // The new poster has new fields. The typed words are still there because the designer keeps
    // the text models across a rebuild.
    EXPECT_TRUE(fieldTexts(designer->poster()).contains("kept"));
    // Gone, it is told nothing more.
    delete designer;
    // A resize after the delete would reach a dead designer if it were still registered. There is
    // nothing to compare: the test passes if handling the event does not crash.
    window.resize(660, 800);
    QTest::qWait(10);
}

// Puts a designer straight into a bare window, without the page, because whether a poster can be
// saved depends on that window being maximised.
class DesignerSaveTest : public TemplateScreenTest {
protected:
    static QStringList pngsIn(const QString &folder) {
        return QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }
    // The returned window owns the designer, so the pointer handed out is valid just as long as
    // the caller keeps the window. The bare window has no layout, which is why the designer is
    // given the window's size by hand once it is shown.
    std::unique_ptr<QWidget> windowWith(bool maximised, PosterDesigner **designer, const File &f) {
        auto window = std::make_unique<QWidget>();
        InstagramTemplateState state;
        state.status = InstagramStatus::normal;
        state.templateNumber = 2;
        state.file = itemOf(f);
        state.account = scope();
        PosterDesignerServices services;
        services.jalaliYear = 1403;
        *designer = new PosterDesigner(state, 600, 0, services, window.get());
        window->resize(600, 800);
        if (maximised)
            window->showMaximized();
        else
            window->showNormal();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        (*designer)->resize(window->size());
        return window;
    }
    static QStringList sheetTexts(QWidget *host) {
        QStringList out;
        // Searches below the host, so sheets are found as long as they are opened inside the same
        // window as the designer.
        for (SheetRoute *route : host->findChildren<SheetRoute *>())
            for (const AppText *text : route->findChildren<AppText *>()) out << text->fullText();
        return out;
    }
};

TEST_F(DesignerSaveTest, MaximisedSavesOnlyThePosterIntoBothFolders) {
    // Must come before the folders are removed: if the path did not lead into the test's sandbox,
    // the next lines would delete a user's real documents.
    ASSERT_TRUE(kelvaroDocumentsFolder().startsWith(sandboxRoot()));
    QDir(kelvaroDocumentsFolder()).removeRecursively();
    QDir(kelvaroDownloadsFolder()).removeRecursively();
    PosterDesigner *designer = nullptr;
    auto window = windowWith(true, &designer, fullFile(1, 50));
    // Saving depends on this state, so on a platform that ignores the request the test stops here
    // with a clear cause instead of failing at the save.
    ASSERT_TRUE(window->isMaximized());
    // What is typed is what is saved.
    auto *field = designer->poster()->findChildren<PosterTextField *>().front();
    click(field);
    QTest::keyClicks(field, "fresh");
    // Runs the save to its end and returns its result, the path of the written picture, or nothing
    // if none was saved.
    const auto saved = runTask(designer->save());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->startsWith(kelvaroDownloadsFolder()));
    const QStringList documents = pngsIn(kelvaroDocumentsFolder());
    ASSERT_EQ(documents.size(), 1);
    // Compares names, so both folders must hold the one picture under the same file name.
    EXPECT_EQ(pngsIn(kelvaroDownloadsFolder()), documents);
    const QImage image(*saved);
    const double ratio = window->devicePixelRatioF();
    // The picture is saved in device pixels: a poster 600 wide gives 600 by 750 at a ratio of 1
    // and 1200 by 1500 at 2. This also shows that nothing of the window around the poster was
    // saved.
    EXPECT_EQ(image.size(), (QSizeF(designer->posterWidth(), designer->posterWidth() * 5 / 4) * ratio).toSize());
    EXPECT_EQ(field->text(), "fresh");
    EXPECT_TRUE(sheetTexts(window.get()).contains(kPosterSavedText));
    // The message is still open when save has returned, so it is closed before the window is
    // destroyed.
    for (SheetRoute *route : window->findChildren<SheetRoute *>()) route->close();
}

TEST_F(DesignerSaveTest, NotMaximisedSavesNothingAndOffersToMaximise) {
    // Pictures left by another test would make the checks for empty folders fail, so both folders
    // are cleared first.
    QDir(kelvaroDocumentsFolder()).removeRecursively();
    QDir(kelvaroDownloadsFolder()).removeRecursively();
    PosterDesigner *designer = nullptr;
    auto window = windowWith(false, &designer, fullFile(1, 50));
    ASSERT_FALSE(window->isMaximized());
    // Goes through the button and does not wait for the save to finish, so the sheet can be
    // awaited and read while it is open.
    click(designer->saveButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->findChildren<SheetRoute *>().isEmpty(); }));
    EXPECT_TRUE(sheetTexts(window.get()).contains(kPosterMaximizeText));
    // A folder that does not exist lists no entries either, so this holds whether or not the
    // refused save created the folder.
    EXPECT_TRUE(pngsIn(kelvaroDocumentsFolder()).isEmpty());
    EXPECT_TRUE(pngsIn(kelvaroDownloadsFolder()).isEmpty());
    for (SheetRoute *route : window->findChildren<SheetRoute *>()) route->close();
}

}  // namespace
}  // namespace kelvaro::test
