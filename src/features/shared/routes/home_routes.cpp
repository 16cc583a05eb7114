/*
 * Writes and reads the query texts of the cabinet editor and report routes, and opens both pages.
 * A record becomes JSON through toJson, then text through routeText, and is passed to openPage
 * under the key "query"; the read functions take the text back through fromJson. Each route's name
 * is spelled out both where it is opened and where it is read, so the two must stay the same.
 */
#include "features/shared/routes/home_routes.h"

#include "data/sync/import/json_readers.h"
#include "features/shared/routes/route_text.h"

namespace kelvaro::routes {

using namespace ::kelvaro::sync;

namespace {

const QString kQuery = QStringLiteral("query");

}  // namespace

// The flag is written even when false, the id only when set:
// {"first_shelves":true,"shelves_id":7}.
Json FirstCabinetQuery::toJson() const {
    Json map{{"first_shelves", first_shelves}};
    if (shelves_id) map["shelves_id"] = *shelves_id;
    return map;
}

// A missing flag reads as false, and a null id counts as not set.
FirstCabinetQuery FirstCabinetQuery::fromJson(const Json &map) {
    if (!map.is_object()) throw JsonTypeError("cabinet query is not an object");
    FirstCabinetQuery query;
    query.first_shelves = jsonBool(map, "first_shelves").value_or(false);
    // Any number is cut to a whole one.
    if (jsonHas(map, "shelves_id") && !jsonValue(map, "shelves_id")->is_null())
        query.shelves_id = jsonGetWholeNumber(map, "shelves_id");
    return query;
}

Json UserIdQuery::toJson() const {
    Json map = Json::object();
    if (user_id) map["user_id"] = *user_id;
    return map;
}

// Stricter than the cabinet's reader: 7.0 is refused here because it is stored as a floating-point
// number. The test for a missing or null key has to come before the value is dereferenced.
UserIdQuery UserIdQuery::fromJson(const Json &map) {
    if (!map.is_object()) throw JsonTypeError("user id query is not an object");
    UserIdQuery q;
    if (!jsonHas(map, "user_id") || jsonValue(map, "user_id")->is_null()) return q;
    const Json &v = *jsonValue(map, "user_id");
    if (!v.is_number_integer()) throw JsonTypeError("user_id is not an integer");
    q.user_id = v.get<std::int64_t>();
    return q;
}

QString routeText(const FirstCabinetQuery &query) {
    return routeJsonText(query.toJson());
}
QString routeText(const UserIdQuery &query) {
    return routeJsonText(query.toJson());
}

std::optional<FirstCabinetQuery> readCabinetEditorRoute(const QString &text) {
    return readRoute<FirstCabinetQuery>("shelves", text, &FirstCabinetQuery::fromJson);
}

std::optional<UserIdQuery> readReportRoute(const QString &text) {
    return readRoute<UserIdQuery>("report", text, &UserIdQuery::fromJson);
}

PageQuery cabinetEditorQuery(const FirstCabinetQuery &query) {
    return {{kQuery, routeText(query)}};
}

bool openCabinetEditor(QWidget *from, const FirstCabinetQuery &query, PageCallbacks callbacks) {
    return openPage(from, QStringLiteral("shelves"), cabinetEditorQuery(query), std::move(callbacks));
}

bool openReport(QWidget *from, const UserIdQuery &query, PageCallbacks callbacks) {
    return openPage(from, QStringLiteral("report"), {{kQuery, routeText(query)}}, std::move(callbacks));
}

}  // namespace kelvaro::routes
