#pragma once
// Where a feature puts its routes' pages. Each feature's register_routes.h names one function
// that the app calls once at start-up with this table and the ScreenContext:
//
//   void registerReportRoutes(RouteTable &routes, const ScreenContextRef &context) {
//       routes.add(QStringLiteral("report"), [context](const RouteArgument &argument) -> QWidget * {...});
//   }

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <variant>

namespace kelvaro {

// The argument the router read from a location for its route (the route's own text rule).
using RouteArgument = std::variant<std::monostate, QString, std::optional<QString>, std::optional<qint64>, bool>;
using RoutePageBuilder = std::function<QWidget *(const RouteArgument &argument)>;

class RouteTable {
public:
    virtual ~RouteTable() = default;
    virtual void add(const QString &name, RoutePageBuilder builder) = 0;
};

}  // namespace kelvaro
