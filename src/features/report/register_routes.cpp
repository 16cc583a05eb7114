/*
 * Maps the route `report` to a new ActivityReportPage for each call of the factory; an argument
 * that is not a string gives an empty query.
 */
#include "features/report/register_routes.h"

#include "features/report/activity_report_page.h"

namespace kelvaro::report {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("report"), [context](const RouteArgument &argument) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&argument)) query = *text;
        return new report::ActivityReportPage(*context->local, query);
    });
}

}  // namespace kelvaro::report
