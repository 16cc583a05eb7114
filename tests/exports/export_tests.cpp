// The phone-book vCard and the two workbooks, written from a real store and read back: the
// vCard byte for byte with a fixed clock, the workbooks through libzip and an XML reader.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/db/agency_rights.h"
#include "export_fixture.h"
#include "features/settings/export_common.h"
#include "features/settings/spreadsheet_export.h"
#include "features/settings/vcard_export.h"
#include "run_task.h"
#include "workbook_reader.h"

using namespace kelvaro;
using namespace kelvaro::settings;
using namespace kelvaro::test;

namespace {

constexpr std::chrono::milliseconds kNoPause{0};

QByteArray readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// 1403/01/01 (20 March 2024), 09:05:07.250 local time.
QDateTime fixedNow() {
    return QDateTime(QDate(2024, 3, 20), QTime(9, 5, 7, 250));
}

TEST(ExportTexts, FileStemsAndPercentages) {
    EXPECT_EQ(exportFileStem("contacts_", fixedNow()), "contacts_1403-01-01_9_5");
    EXPECT_EQ(exportFileStem("files_", QDateTime(QDate(2025, 3, 20), QTime(23, 59))), "files_1403-12-30_23_59");
    EXPECT_EQ(exportFileStem("files_", QDateTime(QDate(2024, 10, 1), QTime(0, 0))), "files_1403-07-10_0_0");

    struct Case {
        std::int64_t done, total;
        const char *vcard, *sheet;
        double fraction;
    };
    const Case cases[] = {
        {0, 0, "0 %", "0 %", 0},           // an empty book: no 0/0
        {1, 3, "33.33 %", "33 %", 1.0 / 3},  // rounded down, two decimals
        {2, 3, "66.66 %", "66 %", 2.0 / 3},
        {1, 8, "12.5 %", "12 %", 0.125},   // trailing zero dropped
        {1, 4, "25 %", "25 %", 0.25},      // trailing point dropped
        {3, 3, "100 %", "100 %", 1},
        {7, 5, "140 %", "100 %", 1},       // rows of several kinds: the bar and the sheet text stop at the end
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.total));
        EXPECT_EQ(vcardPercentText(c.done, c.total), c.vcard);
        EXPECT_EQ(spreadsheetPercentText(c.done, c.total), c.sheet);
        EXPECT_DOUBLE_EQ(progressFraction(c.done, c.total), c.fraction);
    }
}

TEST(ExportTexts, VcardEscaping) {
    const std::pair<std::optional<QString>, QString> cases[] = {
        {std::nullopt, ""},
        {QString(), ""},
        {"a,b", "a\\,b"},
        {"a;b", "a\\;b"},
        {"a\\b", "a\\\\b"},              // a backslash is doubled first
        {"a\\nb", "a\\\\nb"},            // so a name holding "\n" is not read as a line break
        {"a\r\nb", "a\\nb"},             // CR LF is one line break
        {"a\rb", "a\\nb"},               // a raw CR would end the property early
        {"a\nb", "a\\nb"},
        {"x\\,;\n", "x\\\\\\,\\;\\n"},
    };
    for (const auto &[in, out] : cases) EXPECT_EQ(vcardEscape(in), out) << in.value_or("<none>").toStdString();
}

TEST(ExportTexts, SheetNames) {
    const QSet<QString> taken = {"آپارتمان", "sheet"};
    const QString longTitle = QString(40, QChar(0x0628));
    struct Case {
        QString title;
        QString name;
    };
    const Case cases[] = {
        {"ویلا", "ویلا"},
        {"آپارتمان", "آپارتمان (2)"},
        {"a/b:c*d?e[f]g\\h", "a_b_c_d_e_f_g_h"},
        {"'quoted'", "quoted"},
        {"", "Sheet (2)"},  // the fallback, itself taken (case-blind)
        {longTitle, QString(31, QChar(0x0628))},
    };
    for (const Case &c : cases) EXPECT_EQ(sheetNameFor(c.title, taken), c.name) << c.title.toStdString();
    QSet<QString> full = {QString(31, QChar(0x0628)).toLower()};
    const QString repeated = sheetNameFor(longTitle, full);
    EXPECT_EQ(repeated, QString(27, QChar(0x0628)) + " (2)");
    EXPECT_LE(repeated.size(), 31);
}

class VcardExport : public ExportStore {
protected:
    VcardExportResult run() {
        return runTask(exportContactsVcard(local, documents, [] { return fixedNow(); }, {}, kNoPause));
    }
};

TEST_F(VcardExport, GoldenBytesOverTheEdgeCases) {
    const db::User owner = signIn(independent());
    seedForm();
    db::Contact seller = contact(owner, "علی رضا محمدی", {"1"}, "09120000001");
    seller.mobile2 = "";  // an empty text counts as present
    seller.phone = "021-555";
    seller.job = "شغل";
    seller.address = "نشانی";
    local.entityBox<sync::ContactRepository>().box<db::Contact>().put(seller);
    contact(owner, "مینا, احمدی", {"6"});
    contact(owner, "", {"18"});
    file(owner, 1, 50, 7, std::nullopt, seller);
    file(owner, 1, 51, 8, std::nullopt, seller);  // a later file of another kind does not count

    const VcardExportResult result = run();
    ASSERT_TRUE(result.path);
    EXPECT_EQ(*result.path, documents + "/kelvaro/contacts_1403-01-01_9_5.vcf");
    const QByteArray expected = QStringLiteral(
        // By full name: the nameless contact first.
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN;CHARSET=UTF-8: -   - کلوارو\r\n"
        "N;CHARSET=UTF-8: -   - کلوارو;;;;\r\nREV:2024-03-20T09:05:07.250\r\nEND:VCARD\r\n"
        // Three words: all in FN, two in N; the kind of the first customer file.
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN;CHARSET=UTF-8:علی رضا محمدی\r\n"
        "N;CHARSET=UTF-8:رضا - فروشنده آپارتمان - کلوارو;علی;;;\r\n"
        "TEL;TYPE=CELL:09120000001\r\nTEL;TYPE=CELL:\r\nTEL;TYPE=HOME,VOICE:021-555\r\n"
        "REV:2024-03-20T09:05:07.250\r\nEND:VCARD\r\n"
        // A comma is escaped; no file: two blanks before the dash.
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN;CHARSET=UTF-8:مینا\\, احمدی\r\n"
        "N;CHARSET=UTF-8:احمدی - مستاجر  - کلوارو;مینا\\,;;;\r\n"
        "REV:2024-03-20T09:05:07.250\r\nEND:VCARD\r\n")
                                   .toUtf8();
    EXPECT_EQ(readAll(*result.path), expected);
    EXPECT_FALSE(readAll(*result.path).contains("شغل"));
}

TEST_F(VcardExport, FormattedNameFallsBackToTheParts) {
    VCard card;
    card.firstName = "a";
    card.familyName = "b";
    EXPECT_TRUE(vcardText(card, fixedNow()).contains("FN;CHARSET=UTF-8:a b\r\n"));
    card.familyName.clear();
    EXPECT_TRUE(vcardText(card, fixedNow()).contains("FN;CHARSET=UTF-8:a\r\n"));
}

TEST_F(VcardExport, PagesOfAHundredAndTheSameMinuteOverwrites) {
    const db::User owner = signIn(independent());
    for (int i = 0; i < 100; ++i) contact(owner, QString("n%1").arg(i, 3, 10, QChar('0')), {"5"});
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    VcardExportResult first = runTask(exportContactsVcard(
        local, documents, [] { return fixedNow(); },
        [&](std::int64_t d, std::int64_t t) { reports.emplace_back(d, t); }, kNoPause));
    ASSERT_TRUE(first.path);
    EXPECT_EQ(first.contacts, 100);
    ASSERT_EQ(reports.size(), 100u);
    EXPECT_EQ(reports.back(), std::make_pair(std::int64_t(100), std::int64_t(100)));
    EXPECT_EQ(readAll(*first.path).count("BEGIN:VCARD"), 100);

    contact(owner, "zzz", {"5"});
    const VcardExportResult second = run();
    ASSERT_TRUE(second.path);
    EXPECT_EQ(*second.path, *first.path);
    EXPECT_EQ(readAll(*second.path).count("BEGIN:VCARD"), 101);
    EXPECT_EQ(QDir(documents + "/kelvaro").entryList(QDir::Files).size(), 1);
}

TEST_F(VcardExport, AnEmptyBookWritesAnEmptyFile) {
    signIn(independent());
    const VcardExportResult result = run();
    ASSERT_TRUE(result.path);
    EXPECT_TRUE(readAll(*result.path).isEmpty());
}

TEST_F(VcardExport, AFailedWriteKeepsTheEarlierFile) {
    const db::User owner = signIn(independent());
    contact(owner, "a", {"1"});
    const VcardExportResult first = run();
    ASSERT_TRUE(first.path);
    const QByteArray before = readAll(*first.path);
    // The folder can no longer take the save file's temporary.
    QFile::setPermissions(documents + "/kelvaro", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool rootIgnoresModes = QFileInfo(documents + "/kelvaro").isWritable();
    contact(owner, "b", {"1"});
    const VcardExportResult second = run();
    QFile::setPermissions(documents + "/kelvaro", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!rootIgnoresModes) {
        EXPECT_FALSE(second.path);
        EXPECT_EQ(readAll(*first.path), before);
    }

    // No documents folder can be made: a file stands where it should be.
    QFile blocker(dir.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const VcardExportResult none =
        runTask(exportContactsVcard(local, dir.path() + "/blocked", [] { return fixedNow(); }, {}, kNoPause));
    EXPECT_FALSE(none.path);
    EXPECT_FALSE(runTask(exportContactsVcard(local, QString(), [] { return fixedNow(); }, {}, kNoPause)).path);
}

TEST(ExportPacing, PausesOnlyAtTheMarksAndAfterTheInterval) {
    // A long interval: only the first row pauses.
    ExportPacer slow(100, {}, std::chrono::hours(1));
    for (int i = 0; i < 100; ++i) runTask(slow.rowDone());
    EXPECT_EQ(slow.pauses(), 1);
    // No interval: row 1 and every 25th.
    ExportPacer fast(100, {}, kNoPause);
    for (int i = 0; i < 100; ++i) runTask(fast.rowDone());
    EXPECT_EQ(fast.pauses(), 5);
    EXPECT_EQ(fast.done(), 100);
}

class SpreadsheetExport : public ExportStore {
protected:
    std::vector<ReadSheet> files(std::optional<QString> *path = nullptr) {
        const SpreadsheetExportResult r = runTask(exportFilesSpreadsheet(local, documents, fixedNow(), {}, kNoPause));
        EXPECT_TRUE(r.path);
        if (!r.path) return {};
        if (path) *path = r.path;
        auto sheets = readWorkbook(*r.path);
        EXPECT_TRUE(sheets);
        return sheets.value_or(std::vector<ReadSheet>{});
    }
};

TEST_F(SpreadsheetExport, PhonesSheetsHeadersAndBlankContacts) {
    const db::User owner = signIn(independent());
    db::Contact a = contact(owner, "الف", {"1"}, "0912");
    a.job = "بنا";
    a.address = "تهران";
    a.phone2 = "021";
    local.entityBox<sync::ContactRepository>().box<db::Contact>().put(a);
    db::Contact blank = contact(owner, "  ", {"1"}, " ");
    (void)blank;
    contact(owner, "ب", {"1"});
    contact(owner, "پ", {"17"});

    const SpreadsheetExportResult r = runTask(exportPhonesSpreadsheet(local, documents, fixedNow(), {}, kNoPause));
    ASSERT_TRUE(r.path);
    EXPECT_EQ(*r.path, documents + "/files/contacts_1403-01-01_9_5.xlsx");
    const auto sheets = readWorkbook(*r.path);
    ASSERT_TRUE(sheets);
    QStringList names;
    for (const auto &s : *sheets) names << s.name;
    EXPECT_EQ(names, QStringList({"فروشندگان", "موجرین", "مستاجران", "خریداران", "نگهبانان", "متفرقه"}));
    const ReadSheet &sellers = sheets->front();
    EXPECT_TRUE(sellers.rightToLeft);
    EXPECT_EQ(sellers.row(0), QStringList({"نام و نام خانوادگی", "تلفن همراه", "شماره ثابت", "شماره همراه 2",
                                           "شماره ثابت 2", "شغل", "آدرس"}));
    EXPECT_EQ(sellers.row(1), QStringList({"الف", "0912", "", "", "021", "بنا", "تهران"}));
    // The contact of blanks takes no row; the next one takes row 2.
    EXPECT_EQ(sellers.at(2, 0), "ب");
    EXPECT_EQ(sellers.rowCount(), 3);
    EXPECT_EQ(sheets->at(4).at(1, 0), "پ");
    EXPECT_EQ(sheets->at(1).rowCount(), 1);
}

TEST_F(SpreadsheetExport, FilesSheetsColumnsAndRows) {
    const db::User owner = signIn(independent());
    seedForm();
    db::Contact seller = contact(owner, "مالک", {"1"}, "09121111111");
    seller.mobile2 = "09122222222";
    seller.phone2 = "0213333";
    local.entityBox<sync::ContactRepository>().box<db::Contact>().put(seller);
    db::File sale = file(owner, 1, 50, 101, std::nullopt, seller);
    sale.area = 120;
    sale.districtNames = "ونک#,#,#,#پونک#,#,#,#";
    sale.toggles = QStringList({"facility.10", "facility.11"});
    sale.description = "توضیح";
    db::City tehran;
    tehran.title = QStringLiteral("تهران");
    sale.cityId.setTargetId(local.entityBox<sync::FileRepository>().box<db::City>().put(tehran));
    put(sale);
    file(owner, 1, 51, 102);  // a villa: no cards, no row, no gap
    db::File request = file(owner, 5, 50, 103);
    request.toggles = QStringList({"facility.11"});
    request.recycleBin = true;  // the bin is exported too
    put(request);
    db::File archived = file(owner, 9, 50, 104);  // archived sale: folded to the sale's cards
    archived.draft = true;
    put(archived);

    const auto sheets = files();
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, "آپارتمان");
    EXPECT_EQ(sheets[1].name, "ویلا");
    EXPECT_TRUE(sheets[0].rightToLeft);
    // No members: no registrar column; the form columns from column 3, first inputs of each card
    // first, second mobile and phone left out.
    EXPECT_EQ(sheets[0].row(0), QStringList({"کد فایل", "تاریخ", "نوع معامله", "متراژ", "کد", "محله", "نام مالک",
                                             "موبایل مالک", "شهر", "ویژگی ها", "توضیحات"}));
    // The city column holds the title of the file's city.
    EXPECT_EQ(sheets[0].row(1), QStringList({"101", "1403/01/01", "فروش", "120", "", "ونک پونک ", "مالک",
                                             "09121111111", "تهران", "آسانسور , انباری", "توضیح"}));
    EXPECT_EQ(sheets[0].row(2), QStringList({"103", "1403/01/01", "متقاضی خرید", "", "103", "", "", "", "",
                                             "انباری بخواهد"}));
    EXPECT_EQ(sheets[0].at(3, 2), "بایگانی فروش");
    EXPECT_EQ(sheets[0].rowCount(), 4);
    EXPECT_EQ(sheets[1].rowCount(), 1);
    for (const auto &[row, cells] : sheets[0].cells)
        for (const auto &[column, text] : cells) {
            EXPECT_NE(text, "09122222222");
            EXPECT_NE(text, "0213333");
        }
}

TEST_F(SpreadsheetExport, RegistrarColumnAndMembersRights) {
    const db::User owner = signIn(independent());
    seedForm();
    const db::User agent = member(owner, "m1", "مشاور یک");
    const db::User other = member(owner, "m2", "مشاور دو");
    const db::Contact seller = contact(owner, "مالک", {"1"}, "09121111111");
    file(owner, 1, 50, 1, agent.id, seller);
    file(owner, 1, 50, 2, other.id, seller);
    file(owner, 1, 50, 3, std::nullopt, seller);

    // The manager: every file, with the registrar ("مدیر" for none).
    auto sheets = files();
    ASSERT_FALSE(sheets.empty());
    EXPECT_EQ(sheets[0].at(0, 3), "ثبت کننده");
    EXPECT_EQ(sheets[0].at(0, 4), "متراژ");
    EXPECT_EQ(sheets[0].at(1, 3), "مشاور یک");
    EXPECT_EQ(sheets[0].at(3, 3), "مدیر");
    EXPECT_EQ(sheets[0].rowCount(), 4);
    EXPECT_EQ(exportableFileCount(local), 3);

    // A member without the sensitive right: only its own files, no contact columns, and no
    // registrar column (the account is no independent one).
    signIn(*users().box<db::User>().get(agent.id));
    sheets = files();
    ASSERT_FALSE(sheets.empty());
    EXPECT_EQ(sheets[0].at(0, 3), "متراژ");
    EXPECT_EQ(sheets[0].rowCount(), 2);
    EXPECT_EQ(sheets[0].at(1, 0), "1");
    const int nameColumn = int(sheets[0].row(0).indexOf("نام مالک"));
    ASSERT_GE(nameColumn, 0);
    EXPECT_EQ(sheets[0].at(1, nameColumn), "");
    EXPECT_EQ(sheets[0].at(1, nameColumn + 1), "");
    EXPECT_EQ(exportableFileCount(local), 1);

    // With the right the contact columns come back.
    db::User trusted = *users().box<db::User>().get(agent.id);
    trusted.access = std::int64_t(db::AgencyAccessRight::sensitiveInfo);
    signIn(trusted);
    sheets = files();
    ASSERT_FALSE(sheets.empty());
    EXPECT_EQ(sheets[0].at(1, nameColumn), "مالک");
}

TEST_F(SpreadsheetExport, AFailedWriteKeepsTheEarlierWorkbook) {
    const db::User owner = signIn(independent());
    seedForm();
    file(owner, 1, 50, 1);
    std::optional<QString> path;
    files(&path);
    ASSERT_TRUE(path);
    const QByteArray before = readAll(*path);
    // A folder where the temporary workbook would go: the write fails.
    const QFileInfo info(*path);
    ASSERT_TRUE(QDir().mkpath(info.absolutePath() + "/." + info.fileName() + ".part"));
    file(owner, 1, 50, 2);
    const SpreadsheetExportResult r = runTask(exportFilesSpreadsheet(local, documents, fixedNow(), {}, kNoPause));
    EXPECT_FALSE(r.path);
    EXPECT_FALSE(r.noFolder);
    EXPECT_EQ(readAll(*path), before);

    QFile blocker(dir.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const SpreadsheetExportResult none =
        runTask(exportPhonesSpreadsheet(local, dir.path() + "/blocked", fixedNow(), {}, kNoPause));
    EXPECT_FALSE(none.path);
    EXPECT_TRUE(none.noFolder);
}

TEST_F(SpreadsheetExport, AWorkbookLeftHalfWrittenIsRemovedByTheNextExport) {
    const db::User owner = signIn(independent());
    seedForm();
    file(owner, 1, 50, 1);
    std::optional<QString> path;
    files(&path);
    ASSERT_TRUE(path);
    const QString folder = QFileInfo(*path).absolutePath();
    const QString stale = folder + "/.files_1400_01_01.xlsx.part";
    QFile left(stale);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("PK half");
    left.close();
    const SpreadsheetExportResult r = runTask(exportPhonesSpreadsheet(local, documents, fixedNow(), {}, kNoPause));
    ASSERT_TRUE(r.path);
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QDir(folder).entryList({".*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(SpreadsheetExport, LongCellsAreCutAndAnEmptyStoreFinishes) {
    const db::User owner = signIn(independent());
    seedForm();
    db::File f = file(owner, 1, 50, 1);
    f.description = QString(40000, QChar('x'));
    put(f);
    auto sheets = files();
    ASSERT_FALSE(sheets.empty());
    EXPECT_EQ(sheets[0].at(1, int(sheets[0].row(0).indexOf("توضیحات"))).size(), kMaxCellText);

    // Nobody signed in: nothing counted, the kinds' sheets with their headers only.
    sync::signOutCurrentUser(local);
    std::int64_t lastTotal = -1;
    const SpreadsheetExportResult r = runTask(exportFilesSpreadsheet(
        local, documents, fixedNow(), [&](std::int64_t, std::int64_t t) { lastTotal = t; }, kNoPause));
    ASSERT_TRUE(r.path);
    EXPECT_EQ(lastTotal, -1);  // no row was reported
    const auto empty = readWorkbook(*r.path);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->front().rowCount(), 1);
}

// Writes a workbook of both kinds where the spreadsheet program check of the build expects it.
TEST_F(SpreadsheetExport, SampleForTheSpreadsheetProgram) {
    const QString target = qEnvironmentVariable("KELVARO_SAMPLE_WORKBOOK");
    if (target.isEmpty()) GTEST_SKIP() << "no sample requested";
    const db::User owner = signIn(independent());
    seedForm();
    db::File f = file(owner, 1, 50, 1, std::nullopt, contact(owner, "مالک", {"1"}, "0912"));
    f.description = "توضیح";
    put(f);
    std::optional<QString> path;
    files(&path);
    ASSERT_TRUE(path);
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(*path, target));
}

}  // namespace
