// Route arguments: a location matched in both routers, its argument read by the route's rule,
// and the JSON arguments read as the file pages and the note and task editors read them. A
// value written into a location by the openers reads back exactly as it was given.

#include <QUrlQuery>
#include <cstdlib>
#include <variant>

#include "app/routes.h"
#include "common/navigation.h"
#include "features/shared/routes/open_routes.h"
#include "fuzz_support.h"

namespace {

// The pages' one reader of each route's text: it gives none for what it cannot read and never throws.
void readJsonArgument(const QString &route, const QString &text) {
    using namespace kelvaro::routes;
    if (route == QLatin1String("file_list")) readFileListRoute(text);
    if (route == QLatin1String("file_details")) readFileDetailsRoute(text);
    if (route == QLatin1String("filter")) readFilterRoute(text);
    if (route == QLatin1String("file_log")) readFileLogRoute(text);
    if (route == QLatin1String("file")) readFileEditorRoute(text);
    if (route == QLatin1String("note_create")) readNoteEditorRoute(text);
    if (route == QLatin1String("task_create")) readTaskEditorRoute(text);
}

// What the routers read back of a value: Qt's decoding of a query turns each byte of a Unicode
// noncharacter (U+FDD0 to U+FDEF, and the last two of every plane) into U+FFFD. No other text
// changes on the way.
QString asReadBack(const QString &value) {
    QString out;
    for (const char32_t c : value.toUcs4()) {
        if (QChar::isNonCharacter(c)) {
            out += QString(c > 0xFFFF ? 4 : 3, QChar::ReplacementCharacter);
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    kelvaro::fuzz::startProcess(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace kelvaro;
    using namespace kelvaro::app;
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const RouterKind kind : {RouterKind::single, RouterKind::desktopTab}) {
        const RouteEntry *route = matchRoute(kind, input);
        if (route == nullptr) continue;
        const RouteArgument argument = readRouteArgument(*route, queryOfLocation(input));
        describeArgument(argument);
        if (const QString *text = std::get_if<QString>(&argument))
            readJsonArgument(QString::fromLatin1(route->name), *text);
    }
    // The input as the value of every kind of route argument, through the openers' writer.
    for (const char *name : {"file_list", "file_details", "map"}) {
        const RouteEntry *route = routeByName(QString::fromLatin1(name));
        const QString key = QString::fromLatin1(route->parameter);
        const QString location = locationWithQuery(routePath(*route, RouterKind::desktopTab), {{key, input}});
        if (matchRoute(RouterKind::desktopTab, location) != route) std::abort();
        const RouteArgument argument = readRouteArgument(*route, queryOfLocation(location));
        const QString *back = std::get_if<QString>(&argument);
        if (back == nullptr || *back != asReadBack(input)) std::abort();
        readJsonArgument(QString::fromLatin1(name), *back);
    }
    return 0;
}
