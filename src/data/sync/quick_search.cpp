#include "data/sync/quick_search.h"

#include "common/app_folders.h"
#include "common/digits.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

namespace {

db::FilterItem entry(const char *key, const QString &value1, std::optional<QString> value2 = std::nullopt) {
    db::FilterItem item;
    item.key = QString::fromLatin1(key);
    item.value.value1 = value1;
    item.value.value2 = std::move(value2);
    item.enabled = true;
    return item;
}

// Every trade code, offers and requests, live and archived.
db::FilterItem allTrades() {
    return entry("trade_ref", QStringLiteral("1"), QStringLiteral("16"));
}

QString jsonText(const db::Json &json) {
    return QString::fromStdString(json.dump());
}

}  // namespace

std::optional<db::File> findFileByCode(const FileRepository &files, const QString &text) {
    return findRecordByIdText(files, toAsciiDigits(text.trimmed()));
}

FileListArgs freeTextSearchArgs(const QString &text) {
    FileListArgs args;
    args.filters = {entry("quick_search", text), allTrades()};
    args.pageTitle = QStringLiteral("نتایج جستجو \"") + text + QLatin1Char('"');
    args.removeWhenDelete = true;
    args.isFiltered = true;
    return args;
}

FileListArgs buildCodeSearchFilter(const QString &identifier) {
    FileListArgs args;
    args.filters = {entry("code.manual", identifier), allTrades(), entry("ignore_delete", QStringLiteral("true"))};
    args.pageTitle = QStringLiteral("فایل های شناسه ") + identifier;
    args.isFiltered = true;
    args.lottieAnimation = assetsFolder() + QStringLiteral("/image/placeholder/kelvaro_empty.webp");
    return args;
}

FileDetailsArgs foundFileDetailsArgs(Id fileId) {
    FileDetailsArgs args;
    args.fileId = fileId;
    return args;
}

FileFilterArgs advancedSearchArgs() {
    FileFilterArgs args;
    args.canChangeTrade = true;
    return args;
}

QMap<QString, QString> fileListQuery(const FileListArgs &args) {
    return {{QStringLiteral("query"), jsonText(args.toRouteMap())}};
}

QMap<QString, QString> fileDetailsQuery(const FileDetailsArgs &args) {
    return {{QStringLiteral("params"), jsonText(args.toRouteMap())}};
}

QMap<QString, QString> fileFilterQuery(const FileFilterArgs &args) {
    return {{QStringLiteral("query"), jsonText(args.toJson())}};
}

}  // namespace kelvaro::sync
