// The page of the route `kelvaro_create` inside the kit's desktop shell, opened from a cabinet's
// add tile: colour, kinds, filters, name and access, then the new binder on the cabinet's wall.

#include <QLineEdit>
#include <QTest>

#include "app/page_navigation.h"
#include "app/routes.h"
#include "common/jalali.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/multi_select_sheet.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/search_field.h"
#include "common/widgets/toast.h"
#include "data/sync/file_record/file_values.h"
#include "editor_fixture.h"
#include "features/kelvaro/kelvaro_page.h"
#include "features/kelvaro_create/binder_editor_page.h"
#include "features/kelvaro_create/binder_filter_dialogs.h"
#include "features/shared/binders/binder_menu.h"
#include "features/shared/binders/binder_tiles.h"
#include "features/shared/binders/binders_holder.h"
#include "features/shared/binders/cabinet_wall.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::binders;
using kelvaro_page::KelvaroPage;

// The cabinet page and the editor page are both built over the store, hub and services that the
// base fixture provides, so a binder made in the editor can turn up on the cabinet's wall without
// any hand-over in the test. Both pages live inside one shell, which is why the helpers search for
// widgets from `shell` downwards.
class EditorPageTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        kelvaro::test::useNavigation(&app::shellNavigation());
        app::setRoutePageBuilder(QStringLiteral("kelvaro"),
                                 [this](const app::RouteState &state) -> QWidget * {
                                     // The route argument is a variant, so get_if gives null when
                                     // it holds another type. That case and an empty optional both
                                     // end as cabinet id 0; an argument holding 7 opens cabinet 7.
                                     const auto *n = std::get_if<std::optional<qint64>>(&state.argument);
                                     BindersServices s;
                                     s.local = &local;
                                     s.hub = &hub;
                                     s.emitter = &emitter;
                                     // Settings changes and messages of the cabinet page are
                                     // dropped here. The list `toasts` therefore gets nothing from
                                     // the cabinet, which the exact comparison after the duplicate
                                     // district relies on.
                                     s.settingsChanged = [](const Settings &) {};
                                     s.showMessage = [](const QString &, bool) {};
                                     return new KelvaroPage(s, n && *n ? Id(**n) : 0);
                                 });
        app::setRoutePageBuilder(QStringLiteral("kelvaro_create"),
                                 [this](const app::RouteState &state) -> QWidget * {
                                     BinderEditorServices s = services();
                                     s.deliverResult = {};  // the page's own: the opener's slot
                                     const auto *text = std::get_if<QString>(&state.argument);
                                     return new BinderEditorPage(s, text ? *text : QString());
                                 });
        shell = std::make_unique<DesktopShell>(
            panel,
            [](DesktopPagePanel &, const QString &id, const QString &location, QWidget *parent) -> QWidget * {
                // The shell hands over id before location, while buildRoutes takes location first.
                // Both are strings, so the compiler would not notice a mix-up.
                return app::buildRoutes(location, id, parent);
            });
        // The ten columns expected of the colour wall in the first test depend on this width.
        shell->resize(1000, 760);
        shell->show();
        kelvaro::test::useToastHost(shell.get());
    }
    // The order matters. The toast host is cleared while the shell still exists, then the shell
    // takes its pages down while the store and hub they point to are alive. The route builders
    // capture this fixture, so they are emptied before it ends, and the base fixture goes last.
    void TearDown() override {
        kelvaro::test::useToastHost(nullptr);
        shell.reset();
        app::setRoutePageBuilder(QStringLiteral("kelvaro"), {});
        app::setRoutePageBuilder(QStringLiteral("kelvaro_create"), {});
        kelvaro::test::useNavigation(nullptr);
        EditorTest::TearDown();
    }

    // Opens the cabinet as a desktop page and waits up to ten seconds for it. Finding the widget
    // is not enough: its holder must have finished reading (status normal) and the page must be
    // visible. On a timeout the answer is null even if a half-loaded page was found, so callers
    // assert on it before going on.
    KelvaroPage *openCabinet(Id shelfId) {
        pageId = panel.addDesktopPage(QStringLiteral("/kelvaro"), {{"shelves_id", QString::number(shelfId)}},
                                      QStringLiteral("icon"), QStringLiteral("kelvaro"),
                                      QStringLiteral("کمد"), QStringLiteral("kelvaro"));
        KelvaroPage *page = nullptr;
        const bool ready = QTest::qWaitFor(
            [&] {
                page = shell->findChild<KelvaroPage *>();
                return page && page->holder()->state().status == BindersStatus::normal && page->isVisible();
            },
            10000);
        return ready ? page : nullptr;
    }
    // The add tile's "ایجاد کلوارو جدید".
    BinderEditorPage *openEditorFrom(KelvaroPage *cabinet) {
        // The add tile is the last one on the wall, after the stored binders and the phone book.
        // Its menu opens with the right button, and the entry is found by its `action` property,
        // so a changed caption does not break this helper.
        BinderTile *add = cabinet->wall()->tileAt(cabinet->wall()->tileCount() - 1);
        if (!add) return nullptr;
        QTest::mouseClick(add, Qt::RightButton);
        auto *menu = shell->findChild<BinderTileMenu *>();
        if (!menu) return nullptr;
        for (auto *row : menu->findChildren<Tappable *>(QStringLiteral("binderMenuEntry")))
            if (row->property("action").toInt() == binder_action::create)
                QTest::mouseClick(row, Qt::LeftButton);
        // The result of the wait is dropped because the pointer carries the answer: it is null
        // when no editor appeared within five seconds, for instance because the menu had no create
        // entry.
        BinderEditorPage *editor = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (editor = shell->findChild<BinderEditorPage *>()) && editor->isVisible(); }, 5000);
        return editor;
    }
    // The dialog in front, once its entrance has begun.
    template <class T>
    T *front() {
        T *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                // Reset on each poll, so a dialog seen earlier that has started closing since is
                // not returned. A closing dialog can still be a child of the shell while the next
                // one opens, as when one drop-down leads to another; it is skipped, and among
                // several open ones the last found wins.
                found = nullptr;
                for (T *d : shell->findChildren<T *>())
                    if (!d->isClosing()) found = d;
                return found != nullptr;
            },
            5000);
        return found;
    }
    bool gone(ModalRoute *dialog) {
        // The dialog may be deleted during the wait. The QPointer then turns null, which counts as
        // gone just as a dialog that has begun to close does; a raw pointer would be read after
        // its object had died.
        QPointer<ModalRoute> d(dialog);
        return QTest::qWaitFor([&] { return !d || d->isClosing(); }, 5000);
    }
    // Taps the drop-down's entry with the label.
    bool pick(const QString &label) {
        // True means that the entry was found, clicked, and its dialog has begun to leave, so a
        // following front() or pick() meets the next dialog. No dialog, no entry with exactly this
        // label, or a dialog that stays open gives false.
        SearchDialog *d = front<SearchDialog>();
        if (!d) return false;
        for (MenuRow *row : d->findChildren<MenuRow *>()) {
            if (row->entry().label == label) {
                QTest::mouseClick(row, Qt::LeftButton);
                return gone(d);
            }
        }
        return false;
    }
    // Reads the entries without closing the drop-down, so a pick() can follow on the same dialog.
    // An empty list means either no dialog or a dialog without entries.
    QStringList dropdownLabels() {
        QStringList out;
        if (SearchDialog *d = front<SearchDialog>())
            for (MenuRow *row : d->findChildren<MenuRow *>()) out << row->entry().label;
        return out;
    }
    // Reads the toasts drawn over the shell. These are apart from the list `toasts`: the bad range
    // is looked for here, the duplicate filter there.
    QStringList toastTexts() {
        QStringList out;
        for (auto *t : shell->findChildren<ToastOverlay *>()) out << t->text();
        return out;
    }
    // Walks the filter rows until filterRow() gives null. The choice and submit buttons are not
    // among them although rowCount() includes them: three titles with both buttons make five rows.
    QStringList rowTitles(BinderEditorPage *page) {
        QStringList out;
        for (int i = 0; page->filterRow(i); ++i) out << page->filterRow(i)->title();
        return out;
    }
    // A timeout is not reported here; the assertions after each call show it.
    void waitForRows(BinderEditorPage *page, int count) {
        (void)QTest::qWaitFor([&] { return page->rowCount() == count; }, 5000);
    }

    EventEmitter emitter;
    DesktopPagePanel panel;
    // Declared after `panel`, which it refers to, so that it is also destroyed first should
    // TearDown not have reset it.
    std::unique_ptr<DesktopShell> shell;
    QString pageId;
};

// Follows one binder through the whole page, with each step building on the state of the one
// before. Row counts and filter counts in later steps include what earlier steps added, so a step
// inserted or removed here shifts the numbers after it.
TEST_F(EditorPageTest, FromTheAddTileThroughEveryStepToTheNewTile) {
    Shelves s = shelf("s1");
    s.title = QStringLiteral("اصلی");
    box<Shelves>().put(s);
    place(s, binder("A"), 0);
    district("d1", "ونک");
    district("d2", "تجریش");
    member("u2", "مشاور دوم");
    member("u3", "مشاور سوم");
    KelvaroPage *cabinet = openCabinet(s.id);
    ASSERT_NE(cabinet, nullptr);
    BindersHolder *wall = cabinet->holder();
    // A, the phone book and the add tile.
    ASSERT_EQ(wall->state().binders.size(), 3u);

    BinderEditorPage *page = openEditorFrom(cabinet);
    ASSERT_NE(page, nullptr);
    BinderEditorHolder *h = page->holder();
    EXPECT_TRUE(page->showingColorWall());
    // 1000 wide: ten binders a row.
    EXPECT_EQ(page->colorWall()->geometryNow().columns, 10);
    page->colorWall()->choose(12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->showingColorWall(); }, 5000));
    EXPECT_EQ(h->state().colour, 12);
    EXPECT_EQ(rowTitles(page), QStringList({"نوع معامله"}));
    EXPECT_EQ(page->rowCount(), 1);

    // Back to the wall and out again with the colour unchanged.
    QTest::mouseClick(page->colourButton(), Qt::LeftButton);
    ASSERT_TRUE(page->showingColorWall());
    // False means that the page used the back step itself, here to leave the reopened colour wall.
    // On the first wall, where no colour has been chosen, the same call gives true and the page
    // may be left.
    EXPECT_FALSE(page->backAction());
    EXPECT_FALSE(page->showingColorWall());
    EXPECT_EQ(h->state().colour, 12);

    page->filterRow(0)->tap();
    EXPECT_EQ(dropdownLabels().size(), 8);
    ASSERT_TRUE(pick("اجاره"));
    // The first row now carries the chosen trade kind instead of its prompt, and a prompt for the
    // property kind follows it. The choice button waits until both kinds are known.
    EXPECT_EQ(rowTitles(page), QStringList({"اجاره", "نوع ملک"}));
    EXPECT_EQ(page->rowCount(), 2);
    EXPECT_EQ(page->choiceButton(), nullptr);
    page->filterRow(1)->tap();
    ASSERT_TRUE(pick("آپارتمان"));
    waitForRows(page, 3);
    ASSERT_NE(page->choiceButton(), nullptr);
    // The two kinds alone are not enough to submit. The button appears with the first filter
    // beyond them, which is the district below.
    EXPECT_EQ(page->submitButton(), nullptr);
    EXPECT_EQ(page->preview()->lines(), QStringList({"اجاره", "آپارتمان"}));

    // A district from its picker.
    QTest::mouseClick(page->choiceButton(), Qt::LeftButton);
    EXPECT_EQ(dropdownLabels(), QStringList({"تاریخ", "محله", "متراژ", "مبلغ رهن", "مبلغ اجاره", "وضعیت",
                                             "امکانات", "برچسب", "کاربر بنگاه من"}));
    // A district takes two drop-downs: the first picks the sort of filter, and closing it opens
    // the second with the stored districts.
    ASSERT_TRUE(pick("محله"));
    EXPECT_EQ(dropdownLabels(), QStringList({"ونک", "تجریش"}));
    ASSERT_TRUE(pick("تجریش"));
    waitForRows(page, 5);
    EXPECT_EQ(rowTitles(page), QStringList({"اجاره", "آپارتمان", "تجریش"}));
    ASSERT_NE(page->submitButton(), nullptr);

    // A rent range: a bad one keeps the dialog open with the message.
    QTest::mouseClick(page->choiceButton(), Qt::LeftButton);
    ASSERT_TRUE(pick("مبلغ رهن"));
    auto *body = front<SearchDialog>()->findChild<AddBinderFilterBody *>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->lowerField(), nullptr);
    QTest::keyClicks(body->lowerField(), "900000000");
    // The letter is refused, which leaves a 2 and eight zeros: 200,000,000. That is below the
    // lower bound of 900,000,000, so the submit that follows meets a reversed range.
    QTest::keyClicks(body->upperField(), "2x00000000");
    // Currency: both fields grouped; the letter never got in.
    EXPECT_EQ(body->lowerField()->text(), "900,000,000");
    EXPECT_EQ(body->upperField()->text(), "200,000,000");
    QTest::mouseClick(body->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(toastTexts().contains(kBadRangeText));
    EXPECT_FALSE(body->parentWidget() == nullptr);
    // Three filters: trade kind, property kind and district. The refused range has not been added.
    EXPECT_EQ(h->state().filters.size(), 3u);
    // Emptied first, since typed keys would be added to the digits already there.
    body->upperField()->clear();
    QTest::keyClicks(body->upperField(), "1000000000");
    // Taken before the submit, because front() passes over a dialog that is closing and could not
    // find this one afterwards.
    SearchDialog *rangeDialog = front<SearchDialog>();
    QTest::mouseClick(body->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(gone(rangeDialog));
    waitForRows(page, 6);
    EXPECT_EQ(rowTitles(page).last(), "مبلغ رهن 900 تا 1 میلیارد");
    EXPECT_EQ(h->state().filters.back().key, "price.price_1");
    // The stored value has plain digits; the grouping commas belong to the field's display.
    EXPECT_EQ(h->state().filters.back().value.value1, "900000000");

    // The same district again is refused.
    QTest::mouseClick(page->choiceButton(), Qt::LeftButton);
    ASSERT_TRUE(pick("محله"));
    ASSERT_TRUE(pick("تجریش"));
    // The whole list is compared, so this also shows that the bad range was not reported through
    // it. The four filters from before stay as they were.
    EXPECT_EQ(toasts, QStringList({"!" + kDuplicateFilterText}));
    EXPECT_EQ(h->state().filters.size(), 4u);

    // A removed filter leaves its row.
    QTest::mouseClick(page->filterRow(2)->removeButton(), Qt::LeftButton);
    waitForRows(page, 5);
    EXPECT_EQ(rowTitles(page), QStringList({"اجاره", "آپارتمان", "مبلغ رهن 900 تا 1 میلیارد"}));
    EXPECT_EQ(page->filterRow(0)->removeButton(), nullptr);

    // A name on the preview, then the access sheet creates the binder.
    SearchDialog *rename = page->openRename();
    ASSERT_NE(rename, nullptr);
    auto *line = qobject_cast<QLineEdit *>(searchFieldEditor(rename));
    ASSERT_NE(line, nullptr);
    line->setText("رهن ویژه");
    QTest::mouseClick(searchFieldSubmit(rename), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().name == "رهن ویژه"; }, 5000));
    // The name takes the place of the two kinds on the preview instead of joining them.
    EXPECT_EQ(page->preview()->lines(), QStringList({"رهن ویژه"}));

    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    SearchDialog *sheet = front<SearchDialog>();
    ASSERT_NE(sheet, nullptr);
    MultiSelectList *list = multiSelectListOf(sheet);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->options().size(), 2u);
    EXPECT_EQ(list->options()[1].title, "مشاور سوم");
    EXPECT_FALSE(list->options()[0].selected);
    list->setSelected(1, true);
    // Confirming the sheet is what sends the new binder; no further button is pressed after it.
    list->confirm();

    // The page goes and the binder stands before the pseudo-binders.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->findChild<BinderEditorPage *>() == nullptr; }, 10000));
    // The wall grows from three entries to four: A, the new binder, the phone book and the add
    // tile. The new one is therefore at index 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wall->state().binders.size() == 4u; }, 5000));
    const Kelvaro &made = wall->state().binders[1].kelvaro;
    EXPECT_EQ(made.name, "رهن ویژه");
    EXPECT_EQ(made.color, 12);
    EXPECT_EQ(wall->state().binders[2].kelvaro.color, contactsTile);
    EXPECT_EQ(wall->state().binders[3].kelvaro.color, addBinderTile);
    const Json sent = requestsTo("/v1/kelvaro");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["body"]["access"], Json::array({"u3"}));
    EXPECT_EQ(sent[0]["body"]["trade_id"], 2);
    // The kinds are not part of this list, the trade kind being sent as trade_id. The removed
    // district has left no trace, so the price range is the one entry.
    EXPECT_EQ(
        sent[0]["body"]["filter"],
        Json::parse(R"([{"key":"price.price_1","value":{"value_1":"900000000","value_2":"1000000000"}}])"));
    // A keeps position 0 in the stored cabinet and the new binder is put behind it at 1.
    EXPECT_EQ(rowsOf(s).back().second, 1);
}

TEST_F(EditorPageTest, ClosingOnTheFirstColourWallLeavesWithoutABinder) {
    Shelves s = shelf("s1");
    KelvaroPage *cabinet = openCabinet(s.id);
    ASSERT_NE(cabinet, nullptr);
    BinderEditorPage *page = openEditorFrom(cabinet);
    ASSERT_NE(page, nullptr);
    // The call answers that the page may be left but does not close it by itself; the Escape key
    // on the next line does that.
    EXPECT_TRUE(page->backAction());
    QTest::keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->findChild<BinderEditorPage *>() == nullptr; }, 5000));
    EXPECT_TRUE(requestsTo("/v1/kelvaro").empty());
}

// Works on the holder and the filter dialogs directly, without the page's drop-downs. The three
// events bring the state to a flat for sale, and the card lookup further down uses the same pair,
// 1 and 50.
TEST_F(EditorPageTest, DialogsOfCardsAndInputsNoLongerStoredSendNothing) {
    Shelves s = shelf("s1");
    KelvaroPage *cabinet = openCabinet(s.id);
    ASSERT_NE(cabinet, nullptr);
    BinderEditorPage *page = openEditorFrom(cabinet);
    ASSERT_NE(page, nullptr);
    BinderEditorHolder *h = page->holder();
    h->add(BinderColorChosen{2});
    h->add(BinderTradeTypeChosen{1, "فروش"});
    h->add(BinderPropertyTypeChosen{50, "آپارتمان"});
    // Taken after the three events. Comparing with it later shows that none of the empty submits
    // in between changed the state.
    const int before = emitted;

    // Neither id is in the store. The dialog still opens, with no fields and no chips, and its
    // submit closes it without adding a filter.
    for (const QString &id : {QString("input#999"), QString("card#999999")}) {
        SearchDialog *d = dispatchBinderFilterChoice(page, h, id);
        ASSERT_NE(d, nullptr) << id.toStdString();
        auto *body = d->findChild<AddBinderFilterBody *>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->lowerField(), nullptr);
        EXPECT_EQ(body->chipCount(), 0);
        body->submit();
        ASSERT_TRUE(gone(d));
    }

    // A card's options: one chosen at a time; nothing chosen sends nothing.
    const auto cards = loadFormCards(local.entityBox<FormRepository>(), 1, 50);
    const auto card =
        std::find_if(cards.begin(), cards.end(), [](const FormCard &c) { return c.title == "وضعیت"; });
    ASSERT_NE(card, cards.end());
    // The id is taken from the card found by its title, so the test does not depend on the number
    // the form data gives it.
    SearchDialog *d = dispatchBinderFilterChoice(page, h, "card#" + QString::number(card->id));
    auto *body = d->findChild<AddBinderFilterBody *>();
    ASSERT_TRUE(body && body->cardMode());
    EXPECT_EQ(body->chipCount(), 3);
    EXPECT_EQ(body->columns(), 3);
    body->submit();
    ASSERT_TRUE(gone(d));
    EXPECT_EQ(emitted, before);

    d = dispatchBinderFilterChoice(page, h, "card#" + QString::number(card->id));
    body = d->findChild<AddBinderFilterBody *>();
    QTest::mouseClick(body->chip(0), Qt::LeftButton);
    QTest::mouseClick(body->chip(2), Qt::LeftButton);
    EXPECT_FALSE(body->chip(0)->isChosen());
    EXPECT_TRUE(body->chip(2)->isChosen());
    body->submit();
    ASSERT_TRUE(gone(d));
    // Two kinds and this one card. The value and title come from the third chip alone, since
    // choosing it released the first.
    ASSERT_EQ(h->state().filters.size(), 3u);
    EXPECT_EQ(h->state().filters[2].key, "condition");
    EXPECT_EQ(h->state().filters[2].value.value1, "12");
    EXPECT_EQ(h->state().filters[2].title, "بازسازی شده");

    // The year range opens as years: fields take no typing.
    d = dispatchBinderFilterChoice(page, h, "input#10");
    body = d->findChild<AddBinderFilterBody *>();
    ASSERT_TRUE(body && body->lowerField());
    EXPECT_TRUE(body->lowerField()->isReadOnly());
    // setText also works on a read-only field, where key presses would be ignored. The range from
    // 1400 to 1390 is reversed, so the dialog must stay open; correcting the upper year alone is
    // then enough.
    body->lowerField()->setText("1400");
    body->upperField()->setText("1390");
    body->submit();
    EXPECT_FALSE(d->isClosing());
    body->upperField()->setText("1402");
    body->submit();
    ASSERT_TRUE(gone(d));
    EXPECT_EQ(h->state().filters.back().key, "info.build_year");
    EXPECT_EQ(h->state().filters.back().title, "سال ساخت 1400 تا 1402");

    // Dates: a single day gives its first and last millisecond.
    d = dispatchBinderFilterChoice(page, h, "card#-5");
    body = d->findChild<AddBinderFilterBody *>();
    ASSERT_TRUE(body && body->lowerField());
    body->lowerField()->setText("1402/01/05");
    body->upperField()->setText("1402/01/05");
    body->submit();
    ASSERT_TRUE(gone(d));
    const FilterItem date = h->state().filters.back();
    EXPECT_EQ(date.key, "date");
    EXPECT_EQ(date.title, "تاریخ 1402/01/05 تا 1402/01/05");
    // The expected value is computed rather than written out, because local midnight falls on
    // another millisecond in another time zone.
    EXPECT_EQ(date.value.value1, QString::number(JalaliDate(1402, 1, 5).localMidnightMillis()));
}

}  // namespace
}  // namespace kelvaro::test
