/*
 * Turns a file item, the list's state and the stored settings into the plain values a card or
 * table row draws: colours, sizes, marks, measurement pairs, price rows, footer and notes summary.
 * currentCardLook reads the settings into a FileCardLook, and the functions that take a look then
 * work from that value without reading the store. Where a background can take the label's colour,
 * night is tested first and the template comes last. The content functions work from the item, and
 * those that follow its relations catch a failing read and return a default or what they have
 * gathered.
 */
#include "features/shared/file_card_looks.h"

#include <QtDebug>
#include <set>

#include "common/color_utils.h"
#include "common/jalali.h"
#include "common/text_format.h"
#include "common/widgets/file_looks.h"
#include "common/widgets/palette.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_rules.h"
#include "data/sync/file_texts.h"
#include "data/sync/store_access.h"

namespace kelvaro::file_views {

namespace {

const QString kNightCard = QStringLiteral("#222e3a");

QString shade50(const FileCardLook &look) {
    return look.cardTemplate ? look.cardTemplate->shade50 : QString();
}
QString shade100(const FileCardLook &look) {
    return look.cardTemplate ? look.cardTemplate->shade100 : QString();
}

// An index outside the swatch list, negative or too large, falls back to the first swatch, so the
// list must never be empty.
QColor swatchShade(std::int64_t label, int level) {
    const auto swatches = themeColorSwatches();
    const int index = labelSwatchIndex(label);
    if (index < 0 || index >= static_cast<int>(swatches.size())) return swatches.front().shade(level);
    return swatches.at(static_cast<std::size_t>(index)).shade(level);
}

// Tests the folded trade code, so a raw code above 8 can count as a request too when it folds into
// 5 to 8.
bool isRequest(std::int64_t trade) {
    const std::int64_t t = foldedTrade(trade);
    return t >= 5 && t <= 8;
}

}  // namespace

// The night flag is set before the store is read, so it survives a failure. The settings are taken
// one at a time: if the template's read throws, fileColor has already been taken and stays.
FileCardLook currentCardLook(sync::LocalStore &local) {
    FileCardLook look;
    look.night = nightMode();
    try {
        const db::Settings settings = sync::getSettings(local.entityBox<sync::SettingsRepository>());
        look.fileColor = settings.fileColor;
        if (const auto t = settings.fileItemTemplateId.target()) look.cardTemplate = *t;
    } catch (const std::exception &e) {
        // Without stored settings the cards take the defaults.
        qWarning().noquote() << "card look: settings not read:" << e.what();
    }
    return look;
}

// The order of the tests is the rule: a not suitable visit beats selection, selection beats the
// bin, and the bin beats the label and template colours. A selected file in the bin therefore
// still looks selected, while a selected file marked not suitable stays grey.
QColor cardBackgroundColor(const FileCardLook &look, bool binned, bool selected,
                           const std::optional<db::VisitResult> &visit, std::int64_t label) {
    const bool notSuitable = visit == db::VisitResult::notSuitable;
    if (!notSuitable && selected) {
        return look.night ? scaleHexColor(kNightCard, 0.2) : scaleHexColor(shade50(look), 0.8);
    }
    if (!notSuitable && !binned && look.fileColor && !look.night) return labelColor(label);
    if (!notSuitable && !binned) {
        if (look.night) return parseHexColor(kNightCard);
        return parseHexColor(look.cardTemplate ? look.cardTemplate->shade50 : QStringLiteral("#e3f2fd"));
    }
    // Only a not suitable file, or an unselected one in the bin, gets this far; both share the
    // grey.
    return look.night ? QColor(0x37, 0x47, 0x4F) : QColor(0xF5, 0xF5, 0xF5);
}

// Selection is tested ahead of the bin flag, as in cardBackgroundColor, so the tint and the
// background agree on a selected file in the bin. The visit result plays no part here.
QColor fileCardTint(const FileCardLook &look, bool inBinFlag, bool selected, std::int64_t label) {
    if (!selected && inBinFlag) return look.night ? QColor(0x26, 0x32, 0x38) : QColor(0xEE, 0xEE, 0xEE);
    if (!selected) {
        if (look.night) return QColor(0x0E, 0x16, 0x23, 0x80);
        // Night has already returned, so labelTintColor gives its day shade of 100 here.
        if (look.fileColor) return labelTintColor(look, label);
        QString digits = shade100(look);
        // The '#' has to go before the 80 is put in front of the digits: a shade of "#bbdefb" is
        // parsed as "#80bbdefb". The night tint above carries the same 0x80 as its alpha.
        digits.remove(QLatin1Char('#'));
        return parseHexColor(QStringLiteral("#80") + digits);
    }
    return look.night ? scaleHexColor(QStringLiteral("#0e1623"), 0.2) : scaleHexColor(shade100(look), 0.8);
}

// By night the stronger 300 shade is darkened, by day the pale 100 shade is used as it is.
// fileCardTint and rowCellColors call this only after their night cases have returned.
QColor labelTintColor(const FileCardLook &look, std::int64_t label) {
    return look.night ? darkenColor(swatchShade(label, 300), 0.6) : swatchShade(label, 100);
}

QColor hiddenNameColor(const FileCardLook &look) {
    return look.night ? scaleHexColor(QStringLiteral("#e1e1e1"), 0.4) : scaleHexColor(shade100(look), 0.9);
}

QColor accentColor(const FileCardLook &look) {
    if (look.night) return Qt::white;
    return parseHexColor(look.cardTemplate ? look.cardTemplate->textColor : QString());
}

double baseFontSize(const FileCardLook &look) {
    return look.cardTemplate ? static_cast<double>(look.cardTemplate->valueTextSize) : 20.0;
}

QColor cardLabelColor(const FileCardLook &look) {
    if (look.night) return QColor(0xB0, 0xBE, 0xC5);
    return parseHexColor(look.cardTemplate ? look.cardTemplate->titleColor : QString());
}

double cardLabelFontSize(const FileCardLook &look) {
    return look.cardTemplate ? static_cast<double>(look.cardTemplate->titleTextSize) : 18.0;
}

double cardCornerRadius(const FileCardLook &look) {
    return look.cardTemplate ? static_cast<double>(look.cardTemplate->cornerRadius) : 10.0;
}

bool templateIsRow(const FileCardLook &look) {
    return look.cardTemplate && look.cardTemplate->isRow;
}

// A draft shows the draft text only until it has a code: with autoCode 0 it is the draft text,
// with autoCode 12 the normal code text.
QString cardCodeText(const db::FileItem &item) {
    if (item.file.draft && item.file.autoCode <= 0) return kDraftCodeText;
    return sync::fileCodeText(item);
}

// Label 3 and unlisted numbers take the blue of the default case. fileLabelImageName switches on
// the same numbers, so a label added here needs a case there too, or its colour and its image will
// differ.
QColor fileLabelColor(std::int64_t label) {
    switch (label) {
        case 1:
            return QColor(0xAD, 0x14, 0x57);
        case 2:
            return QColor(0x6A, 0x1B, 0x9A);
        case 4:
            return QColor(0x2E, 0x7D, 0x32);
        case 5:
            return QColor(0xF9, 0xA8, 0x25);
        case 6:
            return QColor(0xEF, 0x6C, 0x00);
        default:
            return QColor(0x15, 0x65, 0xC0);
    }
}

// Gives the row's two cell colours, chosen in the order selected, greyed, night, label colour,
// template. Because night comes before fileColor, label colours appear in rows by day only.
RowCellColors rowCellColors(const FileCardLook &look, bool greyed, bool selected, std::int64_t label) {
    if (selected) {
        if (look.night) return {scaleHexColor(kNightCard, 0.2), scaleHexColor(kNightCard, 0.4)};
        return {QColor(0xB0, 0xBE, 0xC5), QColor(0xCF, 0xD8, 0xDC)};
    }
    if (greyed) {
        if (look.night) return {QColor(0x37, 0x47, 0x4F), scaleHexColor(QStringLiteral("#37474f"), 1.2)};
        return {QColor(0xCF, 0xD8, 0xDC), QColor(0xEC, 0xEF, 0xF1)};
    }
    if (look.night) return {QColor(0x22, 0x2E, 0x3A), scaleHexColor(kNightCard, 1.2)};
    if (look.fileColor) return {labelTintColor(look, label), labelColor(label)};
    const QColor plain =
        parseHexColor(look.cardTemplate ? look.cardTemplate->shade50 : QStringLiteral("#e3f2fd"));
    // Without label colours both cells get the same shade, so an ordinary day row shows no
    // contrast between them.
    return {plain, plain};
}

QColor cardSurfaceColor(const FileCardLook &look) {
    return look.night ? QColor(0x1A, 0x22, 0x2D) : QColor(0xFF, 0xFF, 0xFF);
}

QColor cardPrimaryTextColor(const FileCardLook &look) {
    return look.night ? QColor(0x6A, 0xBF, 0xFF) : QColor(0x0D, 0x47, 0xA1);
}

QString fileLabelImageName(const FileCardLook &look, std::int64_t label) {
    QString word;
    switch (label) {
        case 1:
            word = QStringLiteral("red");
            break;
        case 2:
            word = QStringLiteral("purple");
            break;
        case 4:
            word = QStringLiteral("green");
            break;
        case 5:
            word = QStringLiteral("yellow");
            break;
        case 6:
            word = QStringLiteral("orange");
            break;
        default:
            word = QStringLiteral("blue");
    }
    QString name = QStringLiteral("label/img_file_label_") + word;
    if (!look.night) name += QStringLiteral("_day");
    return name;
}

// Only the exact text "true" counts as set; an empty text or any other spelling reads as not set.
bool fileConditionOption(const db::FileItem &item, const QString &key) {
    return sync::fileInfoText(item, key, QStringLiteral("condition")) == QLatin1String("true");
}

// Separates no number from zero: " 2 " gives 2 and "0" gives 0, while an empty text or "2.5" gives
// none. Callers that want a parking mark must therefore also test for more than 0.
std::optional<std::int64_t> fileParkingCount(const db::FileItem &item) {
    bool ok = false;
    const qlonglong n =
        sync::fileInfoText(item, QStringLiteral("num_parking"), QStringLiteral("info")).trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return static_cast<std::int64_t>(n);
}

bool fileHasElevator(const db::FileItem &item) {
    return sync::fileInfoText(item, QStringLiteral("250"), QStringLiteral("joints")) == QLatin1String("true");
}

// fileCardMeasures repeats this condition for its floor pair, written there as below 5, so a
// change here belongs there as well.
bool hasFloorCell(const db::File &file) {
    return (file.propertyType == 50 || file.propertyType == 54) && foldedTrade(file.tradeType) <= 4;
}

bool showsRooms(std::int64_t propertyType) {
    static const std::set<std::int64_t> kTypes{50, 51, 52, 54, 56, 57, 59};
    return kTypes.count(propertyType) > 0;
}

// A file without a notSeen list counts as seen, whoever the user is.
bool isFileUnseenBy(const db::FileItem &item, const std::optional<db::User> &user) {
    if (!item.file.notSeen) return false;
    const QString id = user ? user->serverId.value_or(QString()) : QString();
    return item.file.notSeen->contains(id);
}

bool isPinnedByUser(const db::FileItem &item, const QString &userServerId) {
    return item.file.pin && !item.file.pin->isEmpty() && item.file.pin->contains(userServerId);
}

int fileAge(const db::FileItem &item, qint64 nowMillis) {
    const int year = JalaliDate::fromMillis(nowMillis).year();
    bool ok = false;
    const int built = fileBuildYear(item).trimmed().toInt(&ok);
    // An empty or unreadable build year is replaced by the current year, which makes the age 0. In
    // year 1403 a file built in 1395 is 8 years old, and one without a build year is 0.
    return year - (ok ? built : year);
}

// The stored cover is used only when the file has documents, and it is not checked against them.
// Otherwise the first document that is neither mp4 nor aac is taken: "a.mp4", "b.jpg" gives
// "b.jpg". The endings are compared case-sensitively, and a file with only such media has no
// cover.
QString fileCoverUrl(const db::FileItem &item) {
    const auto &docs = item.file.documents;
    if (!docs || docs->isEmpty()) return {};
    if (item.file.cover && !item.file.cover->isEmpty()) return *item.file.cover;
    for (const QString &doc : *docs) {
        if (!doc.endsWith(QLatin1String("mp4")) && !doc.endsWith(QLatin1String("aac"))) return doc;
    }
    return {};
}

// A notes relation that cannot be read counts as no notes, and unlike the other reads here this
// failure is not logged.
bool fileHasNotes(const db::File &file) {
    try {
        return !file.notes.empty();
    } catch (const std::exception &) {
        return false;
    }
}

// Access must be positively confirmed: no account, or a check that throws, gives false and the
// customer stays hidden.
bool listSeesCustomer(const FileListState &state, const db::File &file) {
    if (!state.account) return false;
    try {
        return sync::fileAccessCheck(*state.account, file);
    } catch (const std::exception &e) {
        qWarning().noquote() << "file access not read:" << e.what();
        return false;
    }
}

// In a bin list each file counts as binned, even one whose own recycleBin flag is not set.
bool inBin(const FileListState &state, const db::File &file) {
    return state.status == FileListStatus::binMode || file.recycleBin;
}

// The marks are returned in the order they are added, so moving a block changes their order on the
// card. The visit mark needs a match list and the counterpart mark needs any other list, so one
// card never has both.
std::vector<FileCardMark> fileCardMarks(const FileListState &state, const db::FileItem &item) {
    const db::File &f = item.file;
    const QColor red(0xF4, 0x43, 0x36);
    const QColor orange(0xFF, 0x98, 0x00);
    const QColor blue(0x15, 0x65, 0xC0);
    std::vector<FileCardMark> marks;
    if (state.pageType == FileListPageType::match && f.tradeType <= 8 && item.visitResult) {
        switch (*item.visitResult) {
            case db::VisitResult::notSuitable:
                marks.push_back({AppIcon::emoticonSad, red, false});
                break;
            case db::VisitResult::visited:
                marks.push_back({AppIcon::eye, red, false});
                break;
            case db::VisitResult::partPaid:
                marks.push_back({AppIcon::cash, red, false});
                break;
            // An unknown result adds no mark. The switch has no default, so a new VisitResult
            // value needs its own case to show anything.
            case db::VisitResult::unknown:
                break;
        }
    }
    // The raw trade code is compared here, not the folded one. A file not counted yet and a file
    // with a count of 0 both go without the mark.
    if (f.tradeType <= 8 && state.pageType != FileListPageType::match && state.status != FileListStatus::binMode &&
        f.matchCount && *f.matchCount >= 1) {
        marks.push_back({isRequest(f.tradeType) ? AppIcon::attachment : AppIcon::clipboardAccount, red, true});
    }
    if (fileConditionOption(item, QStringLiteral("720"))) {
        marks.push_back({AppIcon::accountHardHat, QColor(0x67, 0x3A, 0xB7), true});
    }
    if (sync::isRentConvertible(item)) marks.push_back({AppIcon::syncIcon, orange, true});
    if (fileConditionOption(item, QStringLiteral("707"))) marks.push_back({AppIcon::swapVertical, orange, true});
    if (fileConditionOption(item, QStringLiteral("705"))) {
        marks.push_back({AppIcon::book, QColor(0x4C, 0xAF, 0x50), true});
    }
    const QString userId = state.account ? state.account->account.serverId.value_or(QString()) : QString();
    if (state.account && isPinnedByUser(item, userId)) marks.push_back({AppIcon::pin, red, true});
    if (f.isPrivate) marks.push_back({AppIcon::fileLock, QColor(0x00, 0x69, 0x5C), true});
    if (f.adStatus == db::AdStatus::published) marks.push_back({AppIcon::televisionClassic, blue, true});
    if (const auto parking = fileParkingCount(item); parking && *parking > 0) {
        marks.push_back({AppIcon::parking, blue, true});
    }
    if (fileHasElevator(item)) marks.push_back({AppIcon::elevatorPassenger, QColor(0x6D, 0x4C, 0x41), false});
    return marks;
}

// Gives at most three pairs, always in the order area, rooms, floor. A pair whose value is empty
// is left out, so callers cannot find a pair by its position.
std::vector<FileCardPair> fileCardMeasures(const db::FileItem &item) {
    const db::File &f = item.file;
    std::vector<FileCardPair> pairs;
    if (f.tradeType != 7) {
        const QString area = fileMainArea(item);
        if (!area.isEmpty()) pairs.push_back({area, QStringLiteral("متری"), true});
    }
    if (showsRooms(f.propertyType)) {
        const QString rooms = fileRoomCount(item);
        if (!rooms.isEmpty()) {
            // Property type 54 labels the same count as rooms; the other types label it as
            // bedrooms.
            pairs.push_back({rooms, f.propertyType == 54 ? QStringLiteral("اتاق") : QStringLiteral("خواب"), true});
        }
    }
    if ((f.propertyType == 50 || f.propertyType == 54) && foldedTrade(f.tradeType) < 5) {
        const QString floor = fileFloor(item);
        if (!floor.isEmpty()) pairs.push_back({floor, QStringLiteral("طبقه"), false});
    }
    return pairs;
}

// Only the labels depend on the trade code; both prices are always formatted and returned. The
// code is compared unfolded, so codes 8 apart are listed together: 2 and 10, 3 and 11, 7 and 15.
// Trade 14 gets the deposit and rent labels, while trade 1 keeps the defaults for price per metre
// and total.
std::pair<FilePriceRow, FilePriceRow> filePriceRows(const db::FileItem &item) {
    const std::int64_t t = item.file.tradeType;
    QString first = QStringLiteral("متری");
    QString second = QStringLiteral("کل");
    if (t == 2 || t == 6 || t == 10 || t == 14) {
        first = QStringLiteral("رهن");
        second = QStringLiteral("اجاره");
    } else if (t == 3 || t == 11) {
        first = QStringLiteral("بلاعوض");
        second = QStringLiteral("مبلغ");
    } else if (t == 7 || t == 15) {
        // The first row loses only its label; its amount is still filled in below.
        first = QString();
        second = QStringLiteral("مبلغ");
    }
    return {FilePriceRow{first, formatThousands(sync::filePrimaryPrice(item))},
            FilePriceRow{second, formatThousands(sync::fileSecondaryPrice(item))}};
}

FileCardFooter fileCardFooter(const FileListState &state, const db::FileItem &item) {
    FileCardFooter footer;
    // Set before the try block, so the date is still shown when the users cannot be read.
    footer.date = jalaliDateText(item.file.date);
    try {
        if (state.account && state.account->account.id != 0 && state.agencyHasMembers) {
            const db::User owning = sync::managingAccountOf(*state.account);
            const auto owner = item.file.userId.target();
            // The test of owning.serverId matters because two unset optionals compare equal:
            // without it, an owner and a managing account that both lack a server id would pass as
            // the same user.
            footer.showsAgent = owner && owning.serverId && owner->serverId == owning.serverId;
        }
        if (const auto agent = item.file.agentId.target()) {
            footer.picture = agent->image.value_or(QString());
            footer.name = agent->fullName.value_or(QString());
        } else {
            // Without an agent the owner's picture is shown beside the fixed manager title, not
            // beside the owner's name.
            if (const auto owner = item.file.userId.target()) footer.picture = owner->image.value_or(QString());
            footer.name = QStringLiteral("مدیر");
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "card footer: users not read:" << e.what();
    }
    return footer;
}

// Gives the index of each author's first note, in note order. Missing notes and notes without a
// user share the author id 0 and so yield one entry together: authors 7, 7, none, 9, none give 0,
// 2, 3. If a read throws, the indexes found up to then are returned.
std::vector<int> distinctNoteAuthorIndexes(const db::File &file) {
    std::vector<int> out;
    std::set<db::Id> seen;
    try {
        const auto &notes = file.notes.items();
        for (int i = 0; i < static_cast<int>(notes.size()); ++i) {
            const auto &note = notes.at(static_cast<std::size_t>(i));
            db::Id author = 0;
            if (note) {
                const auto user = note->userId.target();
                author = user ? user->id : 0;
            }
            if (seen.insert(author).second) out.push_back(i);
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "note authors not read:" << e.what();
    }
    return out;
}

// The count covers all notes, while the pictures stop at three different authors: five notes by
// four authors give a count of 5 and three pictures.
FileNotesSummary fileNotesSummary(const db::File &file) {
    FileNotesSummary summary;
    try {
        const auto &notes = file.notes.items();
        summary.count = static_cast<int>(notes.size());
        for (const int index : distinctNoteAuthorIndexes(file)) {
            if (summary.authorPictures.size() == 3) break;
            // The indexes were made from this same notes list, which is what keeps them in range
            // here.
            const auto &note = notes.at(static_cast<std::size_t>(index));
            const auto user = note ? note->userId.target() : nullptr;
            // An author without a picture still adds an empty entry, so the author keeps a place
            // among the three.
            summary.authorPictures.push_back(user ? user->image.value_or(QString()) : QString());
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "notes not read:" << e.what();
    }
    return summary;
}

}  // namespace kelvaro::file_views
