// The panel page offscreen: the tabs, the template dialogs with their placeholders and line
// breaks, the provider dialog and the bulk dialog with its number list; what reaches the
// stand-in is read from its log.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "common/widgets/app_text.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/segmented_tabs.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "console_capture.h"
#include "features/sms_provider/sms_panel_page.h"
#include "features/sms_provider/sms_template_text.h"
#include "sms_fixture.h"

using namespace kelvaro;
using namespace kelvaro::sms;
using namespace kelvaro::test;

namespace {

template <class T = QWidget>
T *named(QWidget *root, const char *name) {
    return root ? root->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

template <class T = QWidget>
QList<T *> allNamed(QWidget *root, const char *name) {
    return root ? root->findChildren<T *>(QString::fromLatin1(name)) : QList<T *>();
}

void tap(QWidget *w) {
    ASSERT_NE(w, nullptr);
    auto *t = qobject_cast<Tappable *>(w);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->onTap);
    t->onTap();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QString subjectOf(QWidget *card) {
    auto *t = named<AppText>(card, "templateSubject");
    return t ? t->fullText() : QString();
}

}  // namespace

TEST(SmsTemplateText, PlaceholdersMapBothWays) {
    EXPECT_EQ(placeholdersToLabels(QStringLiteral("[gender] [ownerName] [ownerName] [x]")),
              QStringLiteral("[آقا/خانم] [نام مالک] [نام مالک] [x]"));
    EXPECT_EQ(placeholdersToKeys(QStringLiteral("[نام مالک] و [کدفایل] نام مالک")),
              QStringLiteral("[ownerName] و [fileCode] نام مالک"));
    for (const SmsPlaceholder &p : smsTemplatePlaceholders()) {
        const QString key = QLatin1Char('[') + p.key + QLatin1Char(']');
        EXPECT_EQ(placeholdersToKeys(placeholdersToLabels(key)), key);
    }
}

TEST(SmsTemplateText, LineBreaksAreNormalised) {
    struct Case {
        QString text;
        int caret;
        QString want;
        int wantCaret;
    };
    const std::vector<Case> cases{
        {QStringLiteral("a\n"), 2, QStringLiteral("a\r\n"), 3},
        {QStringLiteral("\n"), 1, QStringLiteral("\r\n"), 2},
        {QStringLiteral("a\r\n\n"), 4, QStringLiteral("a\r\n \r\n"), 6},
        {QStringLiteral("a\nb\n"), 2, QStringLiteral("a\r\nb\r\n"), 3},  // the later CR comes after the caret
        {QStringLiteral("\r\n\r\n\r\n"), 6, QStringLiteral("\r\n \r\n\r\n"), 7},
        {QStringLiteral("x\r\n \r\n\n"), 7, QStringLiteral("x\r\n \r\n \r\n"), 9},
    };
    for (const Case &c : cases) {
        const NormalisedText n = normaliseLineBreaks(c.text, c.caret);
        EXPECT_EQ(n.text, c.want) << c.text.toStdString();
        EXPECT_EQ(n.caret, c.wantCaret) << c.text.toStdString();
    }
}

TEST(SmsTemplateText, TheEditInputKeepsCrLfInItsModel) {
    QPlainTextEdit edit;
    TemplateTextBinding binding(&edit, true);
    binding.setText(QStringLiteral("ab"));
    edit.show();
    edit.setFocus();
    ConsoleCapture console;
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, QStringLiteral("c"));
    EXPECT_EQ(binding.text(), QStringLiteral("ab\r\n \r\nc"));
    EXPECT_EQ(console.starting(QStringLiteral("Enter key pressed!")).size(), 2);
    // Backspace over the typed letter (the caret then follows a line feed again) and a break.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(binding.text(), QStringLiteral("ab\r\n "));
    // A stored text with CR LF shows one break per pair and edits keep the pairs.
    binding.setText(QStringLiteral("x\r\ny"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("x\ny"));
    QTest::keyClicks(&edit, QStringLiteral("z"));
    EXPECT_EQ(binding.text(), QStringLiteral("x\r\nyz"));
    // A selection is replaced by the placeholder and the caret goes after it.
    QTextCursor c = edit.textCursor();
    c.setPosition(2);
    c.setPosition(3, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
    binding.insertAtCaret(QStringLiteral("[نام مالک]"));
    EXPECT_EQ(binding.text(), QStringLiteral("x\r\n[نام مالک]z"));
    EXPECT_EQ(binding.caret(), 3 + 10);
}

TEST(SmsNumbers, ListsHoldNoDuplicates) {
    QStringList list;
    EXPECT_EQ(appendNumbers(list, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}), 2);
    EXPECT_EQ(appendNumbers(list, {QStringLiteral("2"), QStringLiteral("3")}), 1);
    EXPECT_TRUE(prependNumber(list, QStringLiteral("9")));
    EXPECT_FALSE(prependNumber(list, QStringLiteral("3")));
    EXPECT_FALSE(prependNumber(list, QString()));
    EXPECT_EQ(list, (QStringList{QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

class SmsPageTest : public SmsTest {
protected:
    void SetUp() override {
        SmsTest::SetUp();
        host.resize(1000, 760);
        host.show();
    }
    void TearDown() override {
        page.reset();
        SmsTest::TearDown();
    }

    SmsPanelPage *open() {
        SmsPanelPageServices s;
        s.local = &local;
        s.hub = &hub;
        s.showError = [this](const QString &t) { toasts << t; };
        s.contactMobiles = [this](std::int64_t kind) { return contacts.value(kind); };
        page = std::make_unique<SmsPanelPage>(s, &host);
        page->resize(host.size());
        page->show();
        EXPECT_TRUE(waitUntil([&] { return page->holder()->state().status == SmsPanelStatus::normal; }));
        QCoreApplication::processEvents();
        return page.get();
    }
    SearchDialog *dialog() { return page->openDialog(); }
    QWidget *body() { return dialog() ? dialog()->content() : nullptr; }
    bool waitTemplates(std::size_t n) {
        return waitUntil([&] { return page->holder()->state().templates.size() == n; });
    }
    void waitClosed() { EXPECT_TRUE(waitUntil([&] { return dialog() == nullptr; })); }

    QWidget host;
    std::unique_ptr<SmsPanelPage> page;
    QMap<std::int64_t, QStringList> contacts;
};

TEST_F(SmsPageTest, TabsListTemplatesByType) {
    seedPanel(Json::array(), Json::array({tpl("p", "شخصی", "x", 10), tpl("d3", "سه", "y", 3),
                                          tpl("d", "بی نوع", "z", nullptr), tpl("u", "دوازده", "w", 12)}));
    open();
    EXPECT_EQ(page->activeLine()->fullText(), kActivePanelPrefix + kNoPanelText + QLatin1Char(' '));
    QStringList shown;
    for (QWidget *card : page->templateCards()) shown << subjectOf(card);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("سه"), QStringLiteral("بی نوع")}));
    page->showTab(1);
    QCoreApplication::processEvents();
    shown.clear();
    for (QWidget *card : page->templateCards()) shown << subjectOf(card);
    EXPECT_EQ(shown, QStringList{QStringLiteral("شخصی")});
    // Personal cards carry edit, delete and send; default ones only edit.
    EXPECT_NE(named(page->templateCards().front(), "sendTemplate"), nullptr);
}

TEST_F(SmsPageTest, EditingADefaultTemplateShowsLabelsAndSavesKeys) {
    seedPanel(Json::array(), Json::array({tpl("d1", "قالب", "سلام [ownerName]", 2), tpl("p1", "من", "[ownerName]", 10)}));
    open();
    auto *content = named<AppText>(page->templateCards().front(), "templateContent");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->fullText(), QStringLiteral("سلام [نام مالک]"));
    tap(named(page->templateCards().front(), "editTemplate"));
    ASSERT_NE(body(), nullptr);
    EXPECT_EQ(dialog()->options().title, QStringLiteral("ویرایش قالب پیامک"));
    EXPECT_EQ(allNamed(body(), "placeholderButton").size(), int(smsTemplatePlaceholders().size()));
    auto *edit = named<AppTextField>(body(), "contentInput")->textEdit();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("سلام [نام مالک]"));
    // A placeholder button at the end, a typed label, and two Enters.
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    tap(allNamed(body(), "placeholderButton").at(4));  // fileCode
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Return);
    edit->insertPlainText(QStringLiteral("[نام مشاور]"));
    tap(named(body(), "saveTemplate"));
    waitClosed();
    ASSERT_TRUE(waitUntil([&] { return lastSmsRequest()["method"] == "PUT"; }));
    const Json r = lastSmsRequest();
    EXPECT_EQ(r["arrivedPath"], "/v1/sms-provider/config/template/d1");
    EXPECT_EQ(r["body"]["content"], "سلام [ownerName][fileCode]\r\n \r\n[agentName]");
    EXPECT_EQ(r["body"]["type"], 2);
    EXPECT_EQ(r["body"]["subject"], "قالب");

    // A personal template: no placeholder buttons, its content as stored.
    page->showTab(1);
    QCoreApplication::processEvents();
    tap(named(page->templateCards().front(), "editTemplate"));
    ASSERT_NE(body(), nullptr);
    EXPECT_TRUE(allNamed(body(), "placeholderButton").isEmpty());
    EXPECT_EQ(named<AppTextField>(body(), "contentInput")->textEdit()->toPlainText(), QStringLiteral("[نام مالک]"));
}

TEST_F(SmsPageTest, NewAndDeletedTemplates) {
    seedPanel(Json::array(), Json::array({tpl("p1", "یک", "x", 10)}));
    open();
    // An empty subject: the dialog closes and the toast follows.
    tap(named(page.get(), "addTemplateButton"));
    ASSERT_NE(body(), nullptr);
    EXPECT_EQ(dialog()->options().title, QStringLiteral("قالب پیامک جدید"));
    EXPECT_TRUE(allNamed(body(), "placeholderButton").isEmpty());
    tap(named(body(), "saveTemplate"));
    waitClosed();
    EXPECT_EQ(toasts, QStringList{kEmptySubjectText});

    tap(named(page.get(), "addTemplateButton"));
    named<AppTextField>(body(), "subjectInput")->lineEdit()->setText(QStringLiteral("دو"));
    auto *edit = named<AppTextField>(body(), "contentInput")->textEdit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("a"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("b"));
    tap(named(body(), "saveTemplate"));
    ASSERT_TRUE(waitTemplates(2));
    // No rewriting in the new-template input.
    EXPECT_EQ(lastSmsRequest()["body"]["content"], "a\nb");
    page->showTab(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(page->templateCards().size(), 2);

    tap(named(page->templateCards().front(), "deleteTemplate"));
    tap(named(body(), "cancelDelete"));
    waitClosed();
    tap(named(page->templateCards().front(), "deleteTemplate"));
    tap(named(body(), "confirmDelete"));
    ASSERT_TRUE(waitTemplates(1));
    EXPECT_EQ(lastSmsRequest()["arrivedPath"], "/v1/sms-provider/config/template/p1");
    EXPECT_EQ(page->templateCards().size(), 1);
}

TEST_F(SmsPageTest, ProviderDialogChoosesAndSaves) {
    seedPanel(Json::parse(R"([{"provider": 2, "username": "old-user", "password": "old-pass", "sender": "2000",
        "updatedAt": 9}, {"provider": 1, "token": "tk", "sender": "1000", "updatedAt": 3}])"),
              Json::array());
    open();
    EXPECT_EQ(page->activeLine()->fullText(), kActivePanelPrefix + QStringLiteral("ملی پیامک "));
    tap(named(page.get(), "providerSettingsButton"));
    ASSERT_NE(body(), nullptr);
    const auto rows = allNamed(body(), "providerRow");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(named(rows[0], "activeCheck"), nullptr);
    EXPECT_NE(named(rows[1], "activeCheck"), nullptr);  // the greatest updatedAt, not the first

    // The account provider: user name, masked password and sender, refilled.
    tap(rows[1]);
    ASSERT_TRUE(waitUntil([&] { return named(body(), "usernameInput") != nullptr; }));
    EXPECT_EQ(named(body(), "apiKeyInput"), nullptr);
    EXPECT_EQ(named<AppTextField>(body(), "usernameInput")->lineEdit()->text(), QStringLiteral("old-user"));
    auto *pass = named<AppTextField>(body(), "passwordInput")->lineEdit();
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pass->text(), QStringLiteral("old-pass"));
    dialog()->close();
    waitClosed();

    // The token provider: only the masked key and the sender.
    tap(named(page.get(), "providerSettingsButton"));
    tap(allNamed(body(), "providerRow")[0]);
    ASSERT_TRUE(waitUntil([&] { return named(body(), "apiKeyInput") != nullptr; }));
    EXPECT_EQ(named(body(), "usernameInput"), nullptr);
    auto *key = named<AppTextField>(body(), "apiKeyInput")->lineEdit();
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    EXPECT_EQ(key->text(), QStringLiteral("tk"));
    key->setText(QStringLiteral("fresh-key"));
    named<AppTextField>(body(), "senderInput")->lineEdit()->setText(QString());
    tap(named(body(), "saveProviderSettings"));
    waitClosed();
    EXPECT_EQ(toasts, QStringList{kEmptySenderText});

    tap(named(page.get(), "providerSettingsButton"));
    tap(allNamed(body(), "providerRow")[0]);
    ASSERT_TRUE(waitUntil([&] { return named(body(), "senderInput") != nullptr; }));
    named<AppTextField>(body(), "apiKeyInput")->lineEdit()->setText(QStringLiteral("fresh-key"));
    tap(named(body(), "saveProviderSettings"));
    ASSERT_TRUE(waitUntil([&] { return page->holder()->state().activeProviderId == 1; }));
    Json saved;
    for (const Json &r : smsRequests()) {
        if (r["method"] == "POST") saved = r;
    }
    EXPECT_EQ(saved["raw"], R"({"provider":1,"token":"fresh-key","sender":"1000"})");
    EXPECT_EQ(page->activeLine()->fullText(), kActivePanelPrefix + QStringLiteral("کاوه نگار "));
    // The check now sits on the saved provider.
    tap(named(page.get(), "providerSettingsButton"));
    EXPECT_NE(named(allNamed(body(), "providerRow")[0], "activeCheck"), nullptr);
}

TEST_F(SmsPageTest, ProviderWithoutSettingsShowsEmptyInputs) {
    seedPanel(Json::array(), Json::array());
    open();
    page->chooseProvider(SmsProvider{2, std::nullopt, QStringLiteral("x")});
    EXPECT_FALSE(page->tokenProvider());
    EXPECT_TRUE(page->username().isEmpty() && page->password().isEmpty() && page->sender().isEmpty());
    EXPECT_EQ(page->chosenProvider(), 2);
}

TEST_F(SmsPageTest, BulkDialogGathersNumbersAndSends) {
    seedPanel(Json::parse(R"([{"provider": 1, "token": "tk", "sender": "1000", "updatedAt": 3}])"),
              Json::array({tpl("p1", "یک", "[ownerName] سلام\r\nخوش آمدید", 10)}));
    contacts[1] = {QStringLiteral("09120000011"), QStringLiteral("09120000012")};
    contacts[6] = {QStringLiteral("09120000012"), QStringLiteral("09120000013")};
    open();
    page->showTab(1);
    QCoreApplication::processEvents();
    tap(named(page->templateCards().front(), "sendTemplate"));
    ASSERT_NE(body(), nullptr);
    EXPECT_EQ(dialog()->options().title, QStringLiteral("ارسال پیامک انبوه"));
    auto count = [&] { return named<AppText>(body(), "numberCount")->fullText(); };
    EXPECT_EQ(count(), kNumberCountPrefix + QStringLiteral("0"));
    EXPECT_EQ(named(body(), "showNumbers"), nullptr);
    // The text opens as stored, placeholders included.
    EXPECT_EQ(named<AppTextField>(body(), "bulkTextInput")->textEdit()->toPlainText(),
              QStringLiteral("[ownerName] سلام\nخوش آمدید"));

    const auto roles = allNamed(body(), "roleButton");
    ASSERT_EQ(roles.size(), 6);
    tap(roles[0]);
    tap(allNamed(body(), "roleButton")[0]);  // twice: each seller once
    tap(allNamed(body(), "roleButton")[3]);  // tenants: one is a seller already
    EXPECT_EQ(page->numbers(), (QStringList{QStringLiteral("09120000011"), QStringLiteral("09120000012"),
                                            QStringLiteral("09120000013")}));
    auto *number = named<SearchInput>(body(), "numberInput")->lineEdit();
    number->setText(QStringLiteral("09350000001"));
    QTest::keyClick(number, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return page->numbers().size() == 4; }));
    number = named<SearchInput>(body(), "numberInput")->lineEdit();
    EXPECT_TRUE(number->text().isEmpty());
    number->setText(QStringLiteral("09120000012"));
    QTest::keyClick(number, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return named<SearchInput>(body(), "numberInput")->text().isEmpty(); }));
    EXPECT_EQ(page->numbers().front(), QStringLiteral("09350000001"));
    EXPECT_EQ(page->numbers().size(), 4);
    EXPECT_EQ(count(), kNumberCountPrefix + QStringLiteral("4"));

    // The number list: search, then delete; the count follows at once.
    tap(named(body(), "showNumbers"));
    ASSERT_TRUE(waitUntil([&] { return page->numberListDialog() != nullptr; }));
    auto *list = named<PhoneNumberListView>(page->numberListDialog(), "phoneNumberList");
    ASSERT_NE(list, nullptr);
    list->search()->lineEdit()->setText(QStringLiteral("0013"));
    EXPECT_EQ(list->shown(), QStringList{QStringLiteral("09120000013")});
    list->remove(QStringLiteral("09120000013"));
    EXPECT_TRUE(list->shown().isEmpty());
    EXPECT_EQ(count(), kNumberCountPrefix + QStringLiteral("3"));
    page->numberListDialog()->close();

    tap(named(body(), "sendBulk"));
    waitClosed();
    ASSERT_TRUE(waitUntil([&] { return !sentLog().empty(); }));
    const Json sent = sentLog().back();
    EXPECT_EQ(sent["provider"], 1);
    EXPECT_EQ(sent["to"], Json::parse(R"(["09350000001", "09120000011", "09120000012"])"));
    EXPECT_EQ(sent["message"], "[ownerName] سلام\r\nخوش آمدید");
}
