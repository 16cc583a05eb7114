/*
 * Exports contacts and property files as .xlsx workbooks through libxlsxwriter. Both exports are
 * coroutines on the same path: count the records for the progress report, choose a target, write
 * sheet by sheet to a temporary file, then close it and rename it into place. The pacer is awaited
 * after each record, which is where they can pause. The writer remembers its first failure, skips
 * later cells and reports it on closing, so the exports don't check single writes. Rows must be
 * written from top to bottom, because the workbook runs in constant-memory mode.
 */
#include "features/settings/spreadsheet_export.h"

#include <xlsxwriter.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <map>
#include <system_error>

#include "common/jalali.h"
#include "data/db/json_maps.h"
#include "data/db/query_properties.h"
#include "data/sync/account_scope.h"
#include "data/sync/contact_service.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/file_rules.h"
#include "data/sync/file_texts.h"
#include "data/sync/local_store.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/store_access.h"

namespace kelvaro::settings {

namespace {

// Upper limit of files read from the store at a time. The read loop also takes a batch smaller
// than this as the last one.
constexpr std::uint64_t kFileBatch = 500;

// Length counts UTF-16 units, as QString does. Cutting "ab" plus an emoji (4 units) to 3 would
// keep half of the emoji, so the cut moves back to 2 and "ab" remains.
QString cutToLength(const QString &text, int length) {
    if (text.size() <= length) return text;
    int cut = length;
    // Never half a surrogate pair.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate()) --cut;
    return text.left(cut);
}

// Missing, empty and whitespace-only values count as the same.
bool isBlankAfterTrim(const std::optional<QString> &value) {
    return !value || value->trimmed().isEmpty();
}

QString textOf(const std::optional<QString> &value) {
    return value.value_or(QString());
}

// A temporary name beside the target, so the rename never crosses file systems.
QString temporaryPathFor(const QString &path) {
    const QFileInfo info(path);
    // For "files_x.xlsx" this gives ".files_x.xlsx.part". The clean-up in workbookPathFor()
    // searches for this pattern, so the two have to change together.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

// Uses the error-code form of rename, so a failure comes back as false instead of an exception. An
// earlier workbook at the target then stays, and the temporary file is deleted.
bool replaceWithTemporary(const QString &temporary, const QString &path) {
    std::error_code error;
    // Replaces an earlier file of the same name in one step.
    std::filesystem::rename(std::filesystem::path(temporary.toStdString()), std::filesystem::path(path.toStdString()),
                            error);
    if (error) {
        qWarning().noquote() << "the workbook could not be moved into place:" << QString::fromStdString(error.message());
        QFile::remove(temporary);
        return false;
    }
    return true;
}

// The final name and the name written to until the workbook is complete.
struct OpenedWorkbook {
    QString path;
    QString temporary;
};

// Gives no value when the export folder isn't available; the exports then report noFolder.
std::optional<OpenedWorkbook> workbookPathFor(const QString &documents, const QString &prefix, const QDateTime &now) {
    const std::optional<QString> folder = exportFolderIn(documents, QStringLiteral("files"));
    if (!folder) return std::nullopt;
    // A workbook left half-written by an export that was killed: one export runs at a time.
    const QDir exports(*folder);
    // Names that start with a dot are hidden on Unix, hence the Hidden flag. This has to run
    // before the writer opens its own temporary file, which matches the same pattern.
    for (const QString &stale :
         exports.entryList({QStringLiteral(".*.xlsx.part")}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(exports.filePath(stale));
    OpenedWorkbook opened;
    opened.path = *folder + exportFileStem(prefix, now) + QStringLiteral(".xlsx");
    opened.temporary = temporaryPathFor(opened.path);
    return opened;
}

// Closes the workbook and puts it in place; the path, or none when anything failed.
std::optional<QString> finishWorkbook(SpreadsheetWriter &writer, const OpenedWorkbook &opened) {
    // Closing comes before the rename because libxlsxwriter puts the .xlsx file together only when
    // the workbook is closed. A false result also covers a cell or sheet that failed earlier, so
    // an incomplete workbook is deleted even if it could be written.
    const bool written = writer.close();
    if (!written) {
        QFile::remove(opened.temporary);
        return std::nullopt;
    }
    if (!replaceWithTemporary(opened.temporary, opened.path)) return std::nullopt;
    return opened.path;
}

}  // namespace

// Makes a title fit Excel's rules for sheet names: no reserved characters, no apostrophe at either
// end, limited length, and unique regardless of case. A title with nothing left takes the
// fallback, which is then made unique like the others.
QString sheetNameFor(const QString &title, const QSet<QString> &takenLowerCase, const QString &fallback) {
    QString name = title;
    for (QChar &c : name) {
        if (c == u'[' || c == u']' || c == u':' || c == u'*' || c == u'?' || c == u'/' || c == u'\\') c = u'_';
    }
    while (name.startsWith(QLatin1Char('\''))) name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\''))) name.chop(1);
    name = cutToLength(name.trimmed(), LXW_SHEETNAME_MAX);
    if (name.isEmpty()) name = fallback;
    QString candidate = name;
    // Numbering starts at 2: with "flat" taken, "Flat" becomes "Flat (2)", then "Flat (3)". The
    // base is shortened to make room for the suffix. With a limit of 31, a name of 31 units keeps
    // 27 and gains the 4 of " (2)".
    for (int n = 2; takenLowerCase.contains(candidate.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        candidate = cutToLength(name, LXW_SHEETNAME_MAX - int(suffix.size())) + suffix;
    }
    return candidate;
}

// Constant-memory mode keeps just the current row of a sheet in memory and flushes it once a later
// row begins. Callers therefore have to finish a row before moving on, though its cells may come
// in any column order.
SpreadsheetWriter::SpreadsheetWriter(const QString &path) {
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    book_ = workbook_new_opt(file.constData(), &options);
    ok_ = book_ != nullptr;
}

SpreadsheetWriter::~SpreadsheetWriter() {
    // A workbook that was never closed still owns its temporary files.
    if (book_ != nullptr) workbook_close(book_);
}

// Returns the index that setCell() and setRightToLeft() expect, counted from 0, or -1 on failure.
// Both ignore -1, so callers can pass the result on unchecked.
int SpreadsheetWriter::addSheet(const QString &title) {
    if (!ok_) return -1;
    QString name = sheetNameFor(title, names_);
    QByteArray utf8 = name.toUtf8();
    if (workbook_validate_sheet_name(book_, utf8.constData()) != LXW_NO_ERROR) {
        // What the rules above let through and the library still refuses: a plain name.
        name = sheetNameFor(QStringLiteral("Sheet"), names_);
        utf8 = name.toUtf8();
        if (workbook_validate_sheet_name(book_, utf8.constData()) != LXW_NO_ERROR) {
            ok_ = false;
            return -1;
        }
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book_, utf8.constData());
    if (sheet == nullptr) {
        ok_ = false;
        return -1;
    }
    // Stored in lower case because sheetNameFor() looks names up that way.
    names_.insert(name.toLower());
    sheets_.push_back(sheet);
    return int(sheets_.size()) - 1;
}

// Empty text writes no cell at all. Longer text is cut first, because the library refuses overlong
// strings and a single refused cell makes the whole export fail.
void SpreadsheetWriter::setCell(int sheet, int row, int column, const QString &text) {
    if (!ok_ || sheet < 0 || sheet >= int(sheets_.size()) || text.isEmpty()) return;
    const QByteArray utf8 = cutToLength(text, kMaxCellText).toUtf8();
    const lxw_error error = worksheet_write_string(sheets_[std::size_t(sheet)], lxw_row_t(row),
                                                   lxw_col_t(column), utf8.constData(), nullptr);
    if (error != LXW_NO_ERROR) {
        qWarning().noquote() << "a workbook cell was refused:" << lxw_strerror(error);
        ok_ = false;
    }
}

void SpreadsheetWriter::setRightToLeft(int sheet) {
    if (sheet < 0 || sheet >= int(sheets_.size())) return;
    worksheet_right_to_left(sheets_[std::size_t(sheet)]);
}

// Returns true only if every earlier step succeeded as well as the final write. A second call
// returns false.
bool SpreadsheetWriter::close() {
    if (book_ == nullptr) return false;
    // workbook_close frees the workbook even when it reports an error, so the pointer is cleared
    // in the same step and the destructor can't close it again. The sheet pointers die with it,
    // which is why sheet calls have to come before this.
    const lxw_error error = workbook_close(std::exchange(book_, nullptr));
    if (error != LXW_NO_ERROR) {
        qWarning().noquote() << "the workbook could not be written:" << lxw_strerror(error);
        ok_ = false;
    }
    return ok_;
}

// ---- Phones -------------------------------------------------------------------------------

QCoro::Task<SpreadsheetExportResult> exportPhonesSpreadsheet(sync::LocalStore &local, QString documents,
                                                             QDateTime now, ExportPacer::Report report,
                                                             std::chrono::milliseconds pauseInterval) {
    // The folder and the time are taken by value and live in the coroutine across its pauses. The
    // store is a reference and has to outlive the task.
    SpreadsheetExportResult result;
    const sync::ContactLocalSource contacts(local);
    ExportPacer pacer(std::int64_t(contacts.countContactsOfAccount()), std::move(report), pauseInterval);
    const std::optional<OpenedWorkbook> opened = workbookPathFor(documents, QStringLiteral("contacts_"), now);
    if (!opened) {
        result.noFolder = true;
        co_return result;
    }
    SpreadsheetWriter writer(opened->temporary);
    // The number beside each title selects the contacts for that sheet; the order here is the
    // order of the sheets.
    static const std::pair<const char *, std::int64_t> kSheets[] = {
        {"فروشندگان", 1}, {"موجرین", 2}, {"مستاجران", 6}, {"خریداران", 5}, {"نگهبانان", 17}, {"متفرقه", 18}};
    // These seven headings and the seven values read per contact below share their column numbers,
    // so both lists have to change together.
    static const char *const kHeaders[] = {"نام و نام خانوادگی", "تلفن همراه", "شماره ثابت", "شماره همراه 2",
                                           "شماره ثابت 2",       "شغل",        "آدرس"};
    for (const auto &[title, kind] : kSheets) {
        const int sheet = writer.addSheet(QString::fromUtf8(title));
        for (int c = 0; c < 7; ++c) writer.setCell(sheet, 0, c, QString::fromUtf8(kHeaders[c]));
        // Row 0 holds the headings. The row number moves on only after a contact was written, so
        // blank ones leave no gap: full, blank, full land on rows 1 and 2.
        int row = 1;
        for (const db::Contact &contact : contacts.contactsOfKind(kind)) {
            const std::optional<QString> values[] = {contact.fullName, contact.mobile, contact.phone, contact.mobile2,
                                                     contact.phone2,   contact.job,    contact.address};
            bool blank = true;
            for (const auto &value : values) blank = blank && isBlankAfterTrim(value);
            if (!blank) {
                for (int c = 0; c < 7; ++c) writer.setCell(sheet, row, c, textOf(values[c]));
                ++row;
            }
            // Reported for blank contacts too, since the total was counted in contacts and not in
            // written rows.
            co_await pacer.rowDone();
        }
        writer.setRightToLeft(sheet);
    }
    // A failed write leaves the path empty without setting noFolder, so the caller can tell the
    // two cases apart.
    result.path = finishWorkbook(writer, *opened);
    co_return result;
}

// ---- Files --------------------------------------------------------------------------------

namespace {

// Who is exporting and what they may see, worked out once before the first row is written.
struct FileExportScope {
    std::optional<db::User> me;
    std::optional<db::User> owner;
    bool manager = false;
    bool sensitive = false;
    bool withAgentColumn = false;
};

FileExportScope fileExportScope(sync::LocalStore &local) {
    FileExportScope scope;
    const sync::FileRepository &files = local.entityBox<sync::FileRepository>();
    scope.me = sync::currentUser(local);
    scope.owner = sync::currentOwnerUser(local);
    // Without a signed-in user the flags stay false, the most restrictive setting.
    if (!scope.me) return scope;
    scope.manager = files.isManagerRole(scope.me);
    scope.sensitive = sync::canSeeSensitiveInfo(files, scope.me);
    const sync::AccountScope account = sync::currentAccount(local);
    scope.withAgentColumn = sync::isIndependentAccount(account) && sync::agencyHasMembers(account);
    return scope;
}

// The count and the sheets both select through this condition, so the progress total and the
// rights rule can't drift apart. For user 7 under owner 3 it asks for userId 3 and agentId 7; for
// a manager it asks for userId 3 alone.
store::Condition exportedFiles(const FileExportScope &scope) {
    const auto &p = db::fileProps();
    store::Condition condition = p.userId.equals(scope.owner ? std::int64_t(scope.owner->id) : 0);
    // Rights: without the manager role only one's own files leave the store.
    if (!scope.manager) condition = condition && p.agentId.equals(scope.me ? std::int64_t(scope.me->id) : -1);
    return condition;
}

// Decides which of a toggle's two titles is exported: trade 6 takes requestTitle, trade 9 takes
// title.
bool isRequestTrade(std::int64_t trade) {
    return (trade >= 5 && trade <= 8) || (trade >= 13 && trade <= 16);
}

// Inputs with these keys get neither a column nor a cell. An input without a key isn't hidden.
bool isHiddenInput(const db::FormInput &input) {
    const QString key = input.key.value_or(QString());
    return key == u"mobile_2" || key == u"phone_2";
}

bool isUntitled(const db::FormCard &card) {
    return !card.title || card.title->isEmpty();
}

// The form columns of a property kind: the untitled cards' inputs taken first of each card,
// then second of each, and so on; one column per distinct title.
QStringList formColumnsOf(const sync::FormRepository &forms, std::int64_t kind) {
    const auto box = forms.box<db::FormCard>();
    store::Query query = box.query(db::formCardProps().propertyType.equals(kind));
    std::vector<std::pair<std::int64_t, std::vector<std::shared_ptr<db::FormInput>>>> cards;
    std::size_t longest = 0;
    for (const db::FormCard &card : box.find(query)) {
        if (!isUntitled(card)) continue;
        cards.emplace_back(card.tradeType.value_or(0), card.inputs.items());
        longest = std::max(longest, cards.back().second.size());
    }
    QStringList columns;
    // Walks by position first and by card second. Cards with the titles [a, b] and [a, c, d] give
    // a, then b and c, then d: the second a is a duplicate, and the shorter card drops out at
    // position 2.
    for (std::size_t i = 0; i < longest; ++i) {
        for (const auto &[trade, inputs] : cards) {
            if (i >= inputs.size() || !inputs[i] || isHiddenInput(*inputs[i])) continue;
            // The title depends on the trade, so one input can add several columns. The export
            // looks cells up with the same function, which is what makes the titles match.
            const QString title = sync::inputTitleForTrade(*inputs[i], trade);
            if (!title.isEmpty() && !columns.contains(title)) columns << title;
        }
    }
    return columns;
}

}  // namespace

// Uses the same scope and condition as the export itself, so it gives the total that the export
// reports against. Without an owner it is 0.
std::int64_t exportableFileCount(sync::LocalStore &local) {
    const FileExportScope scope = fileExportScope(local);
    if (!scope.owner) return 0;
    return std::int64_t(local.entityBox<sync::FileRepository>().box<db::File>().count(exportedFiles(scope)));
}

QCoro::Task<SpreadsheetExportResult> exportFilesSpreadsheet(sync::LocalStore &local, QString documents,
                                                            QDateTime now, ExportPacer::Report report,
                                                            std::chrono::milliseconds pauseInterval) {
    SpreadsheetExportResult result;
    const FileExportScope scope = fileExportScope(local);
    const auto files = local.entityBox<sync::FileRepository>().box<db::File>();
    const sync::FormRepository &forms = local.entityBox<sync::FormRepository>();
    // Without an owner the total is 0 and no files are read, but the workbook is still made, with
    // headings only.
    const std::int64_t total = scope.owner ? std::int64_t(files.count(exportedFiles(scope))) : 0;
    ExportPacer pacer(total, std::move(report), pauseInterval);
    const std::optional<OpenedWorkbook> opened = workbookPathFor(documents, QStringLiteral("files_"), now);
    if (!opened) {
        result.noFolder = true;
        co_return result;
    }
    SpreadsheetWriter writer(opened->temporary);
    const auto &p = db::fileProps();

    // One sheet per property option, in the order they are loaded; the option's key is the
    // property type its files are selected by.
    for (const db::FormToggle &kind : sync::loadOptionsByParentKey(forms, QStringLiteral("property"))) {
        const std::int64_t kindCode = kind.key.value_or(0);
        const int sheet = writer.addSheet(kind.title.value_or(QString()));
        QStringList header = {QStringLiteral("کد فایل"), QStringLiteral("تاریخ"), QStringLiteral("نوع معامله")};
        if (scope.withAgentColumn) header << QStringLiteral("ثبت کننده");
        // Column numbers come from the header as it grows. With the agent column and 10 form
        // columns, the form takes 4 to 13, the features 14 and the description 15. Without the
        // agent column everything after the trade moves one to the left.
        const int firstFormColumn = int(header.size());
        const QStringList formColumns = formColumnsOf(forms, kindCode);
        header << formColumns;
        const int featuresColumn = int(header.size());
        header << QStringLiteral("ویژگی ها") << QStringLiteral("توضیحات");
        for (int c = 0; c < header.size(); ++c) writer.setCell(sheet, 0, c, header[c]);
        std::map<QString, int> columnOf;
        for (int i = 0; i < formColumns.size(); ++i) columnOf[formColumns[i]] = firstFormColumn + i;

        // Form cards per trade, read once per sheet.
        std::map<std::int64_t, std::vector<db::FormCard>> cardsByTrade;
        std::map<db::Id, QString> cityTitles;
        int row = 1;
        if (scope.owner) {
            // 1200 files are read as 500, 500 and 200, and the short batch ends the loop. With
            // exactly 1000 a third, empty read ends it. The fixed order by id is needed because
            // offsets into an unordered result could repeat or miss files.
            for (std::uint64_t offset = 0;; offset += kFileBatch) {
                store::Query query = files.query(exportedFiles(scope) && p.propertyType.equals(kindCode));
                query.orderBy(p.id).offset(offset).limit(kFileBatch);
                const std::vector<db::File> batch = files.find(query);
                for (const db::File &file : batch) {
                    const db::FileItem item{file};
                    auto cached = cardsByTrade.find(file.tradeType);
                    if (cached == cardsByTrade.end())
                        cached = cardsByTrade.emplace(file.tradeType, sync::loadFormCards(forms, file.tradeType, kindCode))
                                     .first;
                    const std::vector<db::FormCard> &cards = cached->second;
                    // A file whose trade has no form for this property kind gets no row, but it
                    // still counts as progress because the total includes it.
                    if (cards.empty()) {
                        co_await pacer.rowDone();
                        continue;
                    }
                    writer.setCell(sheet, row, 0, sync::fileCodeText(item));
                    writer.setCell(sheet, row, 1, jalaliDateText(file.date));
                    writer.setCell(sheet, row, 2, sync::fileTradeTypeName(item));
                    if (scope.withAgentColumn) {
                        const auto agent = file.agentId.target();
                        // Column 3 is where the header placed the agent. A file without an agent
                        // names the manager instead.
                        writer.setCell(sheet, row, 3, agent ? agent->fullName.value_or(QString()) : QStringLiteral("مدیر"));
                    }
                    // The first card supplies the values for the form columns; the cards after it
                    // supply the features further down.
                    for (const auto &input : cards.front().inputs.items()) {
                        if (!input || isHiddenInput(*input)) continue;
                        const auto column = columnOf.find(sync::inputTitleForTrade(*input, file.tradeType));
                        if (column == columnOf.end()) continue;
                        // Dropping contact details leaves just the cell empty. The column and its
                        // heading stay, so the layout is the same for every member.
                        const QString group = input->parentKey.value_or(QString());
                        // Members without the sensitive-information right get no contact details.
                        if ((group == u"customer" || group == u"guard") && !scope.sensitive) continue;
                        QString value;
                        if (group == u"district") {
                            value = file.districtNames.value_or(QString());
                            // District names are stored as one text with this separator:
                            // "A#,#,#,#B" becomes "A B".
                            value.replace(QStringLiteral("#,#,#,#"), QStringLiteral(" "));
                        } else if (input->key == u"city") {
                            // The city is a link, not a field: its title, read once per city.
                            const db::Id cityId = file.cityId.targetId();
                            auto known = cityTitles.find(cityId);
                            if (known == cityTitles.end())
                                known = cityTitles.emplace(cityId, sync::fileCityName(item)).first;
                            value = known->second;
                        } else {
                            value = sync::fileFieldText(item, *input);
                        }
                        // Inputs with the same title share a column. A later non-empty text
                        // replaces an earlier one, while an empty text writes nothing and leaves
                        // it in place.
                        writer.setCell(sheet, row, column->second, value);
                    }
                    QStringList features;
                    const bool request = isRequestTrade(file.tradeType);
                    // Starts at 1 because the first card was used for the form columns above.
                    for (std::size_t c = 1; c < cards.size(); ++c) {
                        for (const auto &toggle : cards[c].toggles.items()) {
                            // A toggle is listed when its value for this file is exactly the text
                            // "true"; other values leave it out.
                            if (!toggle || sync::fileRangeText(item, *toggle) != u"true") continue;
                            const QString title = (request ? toggle->requestTitle : toggle->title).value_or(QString());
                            if (!title.isEmpty()) features << title;
                        }
                    }
                    // With no features the joined text is empty and the cell isn't written.
                    writer.setCell(sheet, row, featuresColumn, features.join(QStringLiteral(" , ")));
                    writer.setCell(sheet, row, featuresColumn + 1, sync::fileDescription(item));
                    // Moves on only once the row is complete, as an earlier row can't be written
                    // to again.
                    ++row;
                    co_await pacer.rowDone();
                }
                if (batch.size() < kFileBatch) break;
            }
        }
        // Set per sheet, including sheets that hold nothing but headings.
        writer.setRightToLeft(sheet);
    }
    // A cell or sheet that failed above takes effect here: closing reports it, the temporary file
    // is removed and the path stays empty.
    result.path = finishWorkbook(writer, *opened);
    co_return result;
}

}  // namespace kelvaro::settings
