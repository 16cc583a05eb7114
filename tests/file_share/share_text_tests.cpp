// The share text of fixture files, compared whole: the owner's contacts never reach it.

#include <QClipboard>
#include <QGuiApplication>

#include "common/jalali.h"
#include "common/widgets/toast.h"
#include "data/sync/file_record/share_text.h"
#include "features/file_details/file_share_actions.h"
#include "file_record_fixture.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

// Builds files in the local store and compares the whole share text, line breaks included, so a
// contact that slips in fails the comparison just as a missing line does. The usual path is: store
// the accounts, load the current user, fill a FileItem with set and toggleFileInfoField, write it
// with putRecordCascade, then call shareText. That order matters, because shareText reads the file
// back by id and takes the account as it is at that moment. The last test follows the finished
// text to the clipboard and the share sheet.
class ShareTextTest : public FileRecordTest {
protected:
    void SetUp() override {
        FileRecordTest::SetUp();
        loadForms();
    }
    // A user with personal information, stored and read back bound to the store.
    User personWith(User u, PersonalInfo info) {
        u.infoId.setTarget(info);
        box<User>().put(u);
        return *box<User>().get(u.id);
    }
    // The file is fetched again from the store, so changes made after putRecordCascade do not
    // show, and a file that was not stored cannot be used.
    QString shareText(const File &f) {
        return buildFileShareText(FileItem{*box<File>().get(f.id)}, currentAccount(*local), *local);
    }
    // The tuples are written group, key, text, but setFileField takes the key before the group;
    // swapping them there would file the values under the wrong names.
    static void set(FileItem &item, std::vector<std::tuple<QString, QString, QString>> values) {
        for (const auto &[group, key, text] : values) setFileField(item, key, group, text);
    }
    // Carries only the parent and the key, so the labels expected in the text have to come from
    // somewhere else than the toggle.
    static FormToggle toggle(const QString &parent, std::int64_t key) {
        FormToggle t;
        t.parentKey = parent;
        t.key = key;
        return t;
    }
    // Noon in Tehran and anywhere near it: the same Jalali day.
    static constexpr std::int64_t kDate = 1700049600000;
};

TEST_F(ShareTextTest, ASaleWithEveryKindOfValue) {
    City tehran;
    tehran.serverId = "c-1";
    tehran.title = "تهران";
    box<City>().put(tehran);
    User me = *box<User>().get(owner.id);
    me.fullName = "علی رضایی";
    me.businessName = "املاک آفتاب";
    me.description = "ده سال سابقه";
    // The city has to be stored first, as its id is used here.
    me.cityId.setTargetId(tehran.id);
    PersonalInfo info;
    info.mobile1 = "09121110000";
    info.email = "ali@aftab.ir";
    info.telegram = "@aftab";
    info.address = "خیابان ولیعصر";
    me = personWith(me, info);
    // Loaded after the profile is stored, so that the text is built with the new name, business
    // and contacts.
    loadCurrentUser(*local);

    FileItem item;
    item.file.tradeType = 1;
    item.file.propertyType = 50;
    item.file.date = kDate;
    // The names are parted by #,#,#,#, and the closing one adds no empty name: the text shows the
    // two districts with a space between them, after the city and an underscore.
    item.file.districtNames = QString("ونک#,#,#,#پونک#,#,#,#");
    set(item, {{"code", "auto", "1201"},
               {"code", "manual", "A-12"},
               {"customer", "name_family", "مریم احمدی"},
               {"customer", "mobile_1", "09120000001"},
               {"guard", "name_family", "حسن"},
               {"info", "address", "کوچه پنجم، پلاک ۷"},
               {"meter", "home", "120"},
               {"info", "build_year", "1398"},
               {"info", "room", "0"},
               {"info", "floor_space", "12.50"},
               {"info", "floor_one", "3"},
               {"price", "price_1", "40000000"},
               {"price", "price_2", "4800000000"},
               {"price", "loan", "300000000"},
               {"tenant", "name", "رضا"},
               {"tenant", "phone", "09350000000"},
               {"info", "desc", "نورگیر و دنج"}});
    for (const auto &[group, key] : std::vector<std::pair<QString, std::int64_t>>{
             {"condition", 701}, {"condition", 12}, {"condition", 13}, {"facilities", 1}})
        toggleFileInfoField(item, toggle(group, key), true);
    putRecordCascade(files(), item.file);

    // Checked on its own first, so a wrong day is reported as that and not inside a long text
    // difference.
    ASSERT_EQ(jalaliDateText(kDate), "1402/08/24");
    // The names and numbers of the customer, guard and tenant and the street address were all
    // filled in above, and none may appear; the contacts at the end are the account's own. Values
    // are tidied on the way: 12.50 becomes 12.5, 40000000 becomes 40,000,000, and a room count of
    // 0 gives no line.
    EXPECT_EQ(shareText(item.file),
              "#تهران_ونک پونک \n\n"
              "#کد_فایل_1201\n"
              "#شناسه_فایل_A-12\n"
              "تاریخ:1402/08/24\n"
              "#فروش_آپارتمان\n"
              "متراژ 120\n"
              "سال ساخت 1398\n"
              "زیربنا 12.5\n"
              "\nوضعیت : مستاجر دارد,بازسازی شده,بازسازی کامل"
              "\nامکانات : آسانسور"
              "\nطبقه : طبقه 3"
              "\n"
              "نورگیر و دنج"
              "مبلغ وام : 300,000,000"
              "\n\nمبلغ متری :40,000,000 تومان\nمبلغ کل :4,800,000,000 تومان\n\n\n\n"
              "\nاملاک آفتاب"
              "\nکارشناس : علی رضایی"
              "\nتلفن همراه : 09121110000"
              "\nآدرس ایمیل : ali@aftab.ir"
              "\nتلگرام : @aftab"
              "\nآدرس دفتر : خیابان ولیعصر"
              "\nده سال سابقه"
              "\n");
}

TEST_F(ShareTextTest, ARequestOfAnAgentsColleagueWithoutPrices) {
    // Makes both people agents under the same owner, so they differ only in name and contacts.
    const auto agentOfOwner = [&](const QString &serverId, const QString &name, PersonalInfo info) {
        User u = account(serverId, AccountKind::agent, owner.id, AgencyUserType::agent);
        u.fullName = name;
        return personWith(u, std::move(info));
    };
    User member =
        agentOfOwner("u-sara", "سارا",
                     PersonalInfo("sara@aftab.ir", {}, {}, "09350000001", {}, {}, {}, {}, "sara.home", {}));
    setCurrentUser(repo<UserRepository>(), member);
    box<User>().put(member);
    loadCurrentUser(*local);
    // This agent is not the current user; the file points to him through agentId, so the text has
    // two accounts to draw on.
    const User colleague = agentOfOwner(
        "u-kaveh", "کاوه",
        PersonalInfo("kaveh@aftab.ir", {}, {}, "09010000001", "09010000002", {}, {}, {}, {}, {}));

    FileItem item;
    item.file.tradeType = 13;  // an archived buy request reads as a buy request
    item.file.propertyType = 50;
    item.file.date = kDate;
    // Set on the file itself, not through the code group; with no manual code there is one code
    // line instead of two.
    item.file.autoCode = 55;
    item.file.districtNames = QString("ونک#,#,#,#");
    item.file.agentId.setTargetId(colleague.id);
    set(item, {{"customer", "name_family", "مریم"}, {"meter", "home", "80.0"}, {"info", "room", "0"}});
    toggleFileInfoField(item, toggle("facilities", 2), true);
    toggleFileInfoField(item, toggle("direction", 1), true);
    putRecordCascade(files(), item.file);

    // The closing lines mix both accounts: name and two mobile numbers from the file's agent,
    // e-mail and Instagram from the current user. His e-mail and her mobile number are left out.
    // The area 80.0 reads 80, and without a city the first line starts with the district.
    EXPECT_EQ(shareText(item.file),
              "#ونک \n\n"
              "#کد_فایل_55\n"
              "تاریخ:1402/08/24\n"
              "#بایگانی_متقاضی_خرید_آپارتمان\n"
              "حداقل متراژ 80\n"
              "\nامکانات : انباری"
              "\nجهت : شمالی باشد"
              "\n"
              "\n\nمبلغ متری : تومان\nمبلغ کل : تومان\n\n\n\n"
              "\nکارشناس : کاوه"
              "\nتلفن همراه : 09010000001"
              "\nتلفن همراه : 09010000002"
              "\nآدرس ایمیل : sara@aftab.ir"
              "\nاینستاگرام : sara.home"
              "\n");
}

TEST_F(ShareTextTest, AFileOfATypeWithoutCardsHasNoValueLines) {
    // The form has cards for every type its chips offer: this kind's are taken away.
    auto cards = box<FormCard>();
    const auto &p = formCardProps();
    for (const FormCard &c : cards.find(p.tradeType.equals(4) && p.propertyType.equals(60))) cards.remove(c.id);
    // Makes sure the cards are really gone; otherwise the text below would be checked under the
    // wrong condition.
    ASSERT_EQ(cards.count(p.tradeType.equals(4) && p.propertyType.equals(60)), 0u);
    FileItem item;
    item.file.tradeType = 4;
    item.file.propertyType = 60;
    item.file.date = kDate;
    putRecordCascade(files(), item.file);
    // With no values at all the frame remains: a bare # for the place, code 0, the date, the type
    // and price labels without amounts.
    EXPECT_EQ(shareText(item.file),
              "#\n\n#کد_فایل_0\nتاریخ:1402/08/24\n#پیش_فروش_باغ\n"
              "\n\nمبلغ متری : تومان\nمبلغ کل : تومان\n\n\n\n\n");
}

TEST_F(ShareTextTest, CopyPutsTheTextOnTheClipboardWithTheCopiedToast) {
    // Takes the place of the real share sheet and keeps each text, so the test can tell one
    // hand-over from two.
    struct Recorder : platform::ShareSheet {
        QStringList texts;
        void shareText(const QString &text) override { texts << text; }
    } sheet;
    kelvaro::test::useShareSheet(&sheet);
    QWidget host;
    host.resize(800, 600);
    host.show();
    kelvaro::test::useToastHost(&host);

    FileItem item;
    item.file.tradeType = 2;
    item.file.propertyType = 50;
    item.file.date = kDate;
    putRecordCascade(files(), item.file);
    FileShareSheetData data{item, currentAccount(*local), local.get()};
    // The expected text comes from the same builder, so this test is about where the text goes;
    // its wording is checked in the tests above.
    const QString text = buildFileShareText(item, data.scope, *local);
    copyFileShareText(&host, data);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    // Copying also hands the same text to the share sheet, once.
    EXPECT_EQ(sheet.texts, QStringList{text});
    ASSERT_EQ(host.findChildren<ToastOverlay *>().size(), 1);
    EXPECT_EQ(host.findChild<ToastOverlay *>()->text(), kCopiedMessage);

    // Host and sheet are locals of this test, so the hooks must let go of them before the scope
    // ends.
    kelvaro::test::useToastHost(nullptr);
    kelvaro::test::useShareSheet(nullptr);
}

}  // namespace
}  // namespace kelvaro::test
