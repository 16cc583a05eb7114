#pragma once
// The arguments the home desk and the agency page open the cabinet editor `shelves` and the
// activity report `report` with, under the query key "query", with their texts, readers and
// openers.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "common/navigation.h"
#include "network/api_client.h"

namespace kelvaro::routes {

struct FirstCabinetQuery {
    bool first_shelves = false;              // the account has no cabinet yet
    std::optional<std::int64_t> shelves_id;  // local id of the cabinet to edit

    // first_shelves, then shelves_id when set.
    Json toJson() const;
    // A missing first_shelves reads as false; a value of the wrong kind throws JsonTypeError.
    static FirstCabinetQuery fromJson(const Json &map);
};

struct UserIdQuery {
    std::optional<std::int64_t> user_id;  // local id of a User

    Json toJson() const;
    // user_id of another type than an integer throws JsonTypeError.
    static UserIdQuery fromJson(const Json &map);
};

QString routeText(const FirstCabinetQuery &query);
QString routeText(const UserIdQuery &query);

// None (with a log line) when the text is not the route's JSON object.
std::optional<FirstCabinetQuery> readCabinetEditorRoute(const QString &text);
std::optional<UserIdQuery> readReportRoute(const QString &text);

PageQuery cabinetEditorQuery(const FirstCabinetQuery &query);

bool openCabinetEditor(QWidget *from, const FirstCabinetQuery &query, PageCallbacks callbacks = {});
bool openReport(QWidget *from, const UserIdQuery &query, PageCallbacks callbacks = {});

}  // namespace kelvaro::routes
